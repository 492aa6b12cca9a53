/*
 * Finds the channels, sample rate and length of a sound from its headers, without decoding any
 * samples. ReadClipInfo loads the whole file and passes it to ParseClipInfo, which picks the WAV
 * or Ogg reader by the first four bytes, not by the file name.
 */
#include "engine/audio/clip_info.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace kr {

namespace {

// Little-endian. The top byte is widened to unsigned before the shift, since shifting it as an int
// could reach the sign bit.
std::uint32_t U32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24); }
std::uint16_t U16(const unsigned char* p) { return std::uint16_t(p[0] | (p[1] << 8)); }

bool ReadWav(const std::vector<unsigned char>& b, ClipInfo& out, std::string& error) {
  if (b.size() < 12 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) {
    error = "a RIFF file but not WAVE";
    return false;
  }
  std::size_t pos = 12;
  int format = -1, bits = 0, blockAlign = 0;
  bool haveData = false;
  std::uint32_t dataBytes = 0;
  while (pos + 8 <= b.size()) {
    std::uint32_t size = U32(b.data() + pos + 4);
    const unsigned char* body = b.data() + pos + 8;
    if (std::memcmp(b.data() + pos, "fmt ", 4) == 0) {
      // Checks both the declared size and the bytes really there, because the reads below reach 16
      // bytes into the body.
      if (size < 16 || pos + 8 + 16 > b.size()) { error = "truncated fmt chunk"; return false; }
      format = U16(body);
      out.channels = U16(body + 2);
      out.sampleRate = static_cast<int>(U32(body + 4));
      blockAlign = U16(body + 12);
      bits = U16(body + 14);
    } else if (std::memcmp(b.data() + pos, "data", 4) == 0) {
      haveData = true;
      // A writer that did not know the length leaves it too large; count what is there.
      dataBytes = static_cast<std::uint32_t>(std::min<std::size_t>(size, b.size() - pos - 8));
    }
    // Chunks are padded to an even length: one of 5 bytes advances by 8 + 5 + 1 = 14.
    pos += 8 + size + (size & 1);
  }
  if (format < 0) { error = "no fmt chunk"; return false; }
  if (format != 1 && format != 3 && format != 0xFFFE) {
    error = "sample format " + std::to_string(format) + " is not PCM";
    return false;
  }
  if (out.channels < 1 || out.sampleRate < 1 || blockAlign < 1 || bits < 8) { error = "bad fmt chunk"; return false; }
  if (!haveData) { error = "no data chunk"; return false; }
  // Whole frames over the rate: 176400 bytes at 4 bytes per frame are 44100 frames, one second at
  // 44100 Hz.
  out.seconds = double(dataBytes / std::uint32_t(blockAlign)) / out.sampleRate;
  return true;
}

bool ReadOgg(const std::vector<unsigned char>& b, ClipInfo& out, std::string& error) {
  if (b.size() < 28) { error = "truncated Ogg page"; return false; }
  std::size_t segments = b[26];
  // The fixed page header is 27 bytes, the last of them the length of the segment table that
  // follows; the first packet starts after both.
  std::size_t packet = 27 + segments;
  if (packet + 16 > b.size()) { error = "truncated Ogg page"; return false; }
  if (b[packet] != 1 || std::memcmp(b.data() + packet + 1, "vorbis", 6) != 0) {
    error = "an Ogg file without a Vorbis stream";
    return false;
  }
  out.channels = b[packet + 11];
  out.sampleRate = static_cast<int>(U32(b.data() + packet + 12));
  if (out.channels < 1 || out.sampleRate < 1) { error = "bad Vorbis header"; return false; }
  // The granule position of the last page is the number of frames in the stream.
  for (std::size_t i = b.size() - 27; i-- > 0;) {
    if (std::memcmp(b.data() + i, "OggS", 4) != 0) continue;
    // A 64-bit little-endian value read as two halves; 88200 at 44100 Hz gives 2 seconds.
    std::uint64_t granule = U32(b.data() + i + 6) | (std::uint64_t(U32(b.data() + i + 10)) << 32);
    out.seconds = double(granule) / out.sampleRate;
    return true;
  }
  error = "no last Ogg page";
  return false;
}

}  // namespace

bool ReadClipInfo(const std::string& file, ClipInfo& out, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot open the file";
    return false;
  }
  // Binary mode matters here, since text mode can alter bytes on some platforms.
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return ParseClipInfo(bytes, out, error);
}

bool ParseClipInfo(const std::string& text, ClipInfo& out, std::string& error) {
  std::vector<unsigned char> bytes(text.begin(), text.end());
  // Clears values from an earlier call; after a failure `out` may still be partly filled.
  out = {};
  if (bytes.size() >= 4 && std::memcmp(bytes.data(), "RIFF", 4) == 0) return ReadWav(bytes, out, error);
  if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0) return ReadOgg(bytes, out, error);
  error = "neither a WAV nor an Ogg Vorbis file";
  return false;
}

}  // namespace kr
