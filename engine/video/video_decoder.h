// VideoDecoder: reads the video stream of a local file (FFmpeg) frame by frame into RGBA8.
// Blocking and single-threaded: VideoPlayer runs it on its worker thread; tools and tests call it
// directly. FFmpeg is loaded the first time a decoder is made (engine/core/plugin.h); when it
// cannot be, Open says why. The decoder is drained at the end of the stream, so every frame the file holds comes
// out, B-frames and the codec's delay included.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kr {

struct VideoInfo {
  int width = 0, height = 0;  // pixels
  double duration = 0;        // seconds; 0 when the file does not say
  double frameRate = 0;       // frames per second; 0 when unknown
  long long frameCount = 0;   // as the container declares; 0 when it does not
};

struct VideoFrame {
  double time = 0;  // presentation time in seconds from the start of the stream
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;  // top row first; the buffer is reused between calls
};

class VideoDecoderBackend;

class VideoDecoder {
 public:
  VideoDecoder();
  ~VideoDecoder();
  VideoDecoder(const VideoDecoder&) = delete;
  VideoDecoder& operator=(const VideoDecoder&) = delete;

  // False with `error` naming the file when it is missing, not a video, has no decodable video
  // stream, or is shorter than its own index says (a cut download).
  bool Open(const std::string& path, std::string& error);
  // The same from a whole file held in memory (a video inside the content archive); `name` names
  // it in errors. The decoder shares the bytes for its life.
  bool OpenBytes(std::shared_ptr<const std::string> bytes, const std::string& name, std::string& error);
  const VideoInfo& Info() const;

  // The next frame in presentation order. False at the end of the stream (Error() empty) or when
  // decoding cannot go on (Error() says why, naming the file).
  bool Next(VideoFrame& out);
  // Positions so that the next frame is the first at or after `seconds`. False with Error().
  bool Seek(double seconds);

  const std::string& Error() const;
  // Packets the codec rejected and skipped (a damaged file that still plays).
  int DamagedPackets() const;

 private:
  std::unique_ptr<VideoDecoderBackend> backend_;  // null when the plugin could not be loaded
  std::string load_error_;
  VideoInfo no_info_;
};

}  // namespace kr
