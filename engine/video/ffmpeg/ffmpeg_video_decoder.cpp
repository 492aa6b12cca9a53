// The plugin "ffmpeg": VideoDecoderBackend over libavformat, libavcodec and libswscale.
#include "engine/core/plugin.h"
#include "engine/video/video_decoder_backend.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cmath>

namespace kr {

namespace {

// Bounds one RGBA frame to 8192 x 8192 x 4 bytes, which is 256 MiB.
constexpr int kMaxSide = 8192;

std::string AvError(int code) {
  char buf[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, buf, sizeof buf);
  return buf;
}

double Seconds(int64_t ts, AVRational tb) { return ts == AV_NOPTS_VALUE ? 0.0 : double(ts) * av_q2d(tb); }

}  // namespace

// A whole file in memory as FFmpeg's input: read and seek over the shared bytes.
struct MemoryInput {
  std::shared_ptr<const std::string> bytes;
  int64_t pos = 0;

  // Copies at most what is left and advances pos. The end is reported as AVERROR_EOF, because
  // FFmpeg does not take a return of 0 as the end of the data.
  static int Read(void* opaque, uint8_t* buf, int size) {
    auto* in = static_cast<MemoryInput*>(opaque);
    const int64_t left = int64_t(in->bytes->size()) - in->pos;
    if (left <= 0) return AVERROR_EOF;
    const int n = int(std::min<int64_t>(left, size));
    std::copy_n(in->bytes->data() + in->pos, n, buf);
    in->pos += n;
    return n;
  }
  // Returns the new position, or an error that leaves pos unchanged. A target equal to the size is
  // allowed; the next Read then reports the end.
  static int64_t Seek(void* opaque, int64_t offset, int whence) {
    auto* in = static_cast<MemoryInput*>(opaque);
    const int64_t size = int64_t(in->bytes->size());
    // With this flag FFmpeg only asks for the total size, so the position must not move.
    if (whence & AVSEEK_SIZE) return size;
    int64_t to = offset;
    // The mask drops extra flag bits that FFmpeg may add to whence, leaving only the origin of the
    // seek.
    if ((whence & 3) == SEEK_CUR) to = in->pos + offset;
    else if ((whence & 3) == SEEK_END) to = size + offset;
    if (to < 0 || to > size) return AVERROR(EINVAL);
    in->pos = to;
    return to;
  }
};

constexpr int kMemoryInputBuffer = 64 * 1024;

// Everything that belongs to one opened clip. Each open replaces the whole object, so no position,
// counter or error carries over from the previous clip. The destructor body runs Close before the
// members go, so the memory input outlives the io context that points to it.
struct DecoderState {
  std::string path;
  std::unique_ptr<MemoryInput> memory;
  AVIOContext* io = nullptr;  // ours when reading from memory; FFmpeg does not free a custom one
  std::string error;
  VideoInfo info;
  AVFormatContext* fmt = nullptr;
  AVCodecContext* codec = nullptr;
  AVPacket* pkt = nullptr;
  AVFrame* frame = nullptr;
  SwsContext* sws = nullptr;
  int stream = -1;
  AVRational tb{1, 1};
  double startTime = 0;
  double frameInterval = 1.0 / 30.0;
  double lastTime = -1;
  double skipBefore = -1;  // after a seek: frames before this time are decoded but not returned
  bool flushSent = false;
  long long framesOut = 0;
  long long framesDecoded = 0;  // since Open, skipped ones included
  int damaged = 0;

  ~DecoderState() { Close(); }
  // Can run more than once, since each pointer is null after its release: a failed open closes
  // here, and the destructor does so again. The format context goes before io because it reads
  // through it. The buffer is freed through io->buffer, as FFmpeg may have replaced the one first
  // handed over. The error text is kept.
  void Close() {
    sws_freeContext(sws);
    sws = nullptr;
    av_frame_free(&frame);
    av_packet_free(&pkt);
    avcodec_free_context(&codec);
    avformat_close_input(&fmt);
    if (io) av_freep(&io->buffer);
    avio_context_free(&io);
  }
  // Always returns false, so callers can record the message and leave in one statement.
  bool Fail(const std::string& what) {
    error = path + ": " + what;
    return false;
  }
  bool CheckIndexFitsFile();
  bool Convert(VideoFrame& out);
};

bool DecoderState::CheckIndexFitsFile() {
  // A container whose index was written first (MP4 with the index at the front) opens fine when cut
  // short; the index then points past the end of the file.
  int64_t size = fmt->pb ? avio_size(fmt->pb) : -1;
  // A source of unknown size cannot be checked, so it passes.
  if (size <= 0) return true;
  const AVStream* st = fmt->streams[stream];
  int n = avformat_index_get_entries_count(st);
  int64_t needed = 0;
  for (int i = 0; i < n; ++i) {
    const AVIndexEntry* e = avformat_index_get_entry(const_cast<AVStream*>(st), i);
    // Keeps the furthest end of any indexed packet: an entry at 9000 with 500 bytes needs 9500, so
    // a 9200 byte file is refused. Without index entries the need stays 0 and the file passes.
    if (e && e->pos >= 0) needed = std::max<int64_t>(needed, e->pos + e->size);
  }
  if (needed > size)
    return Fail("file is truncated: its index refers to byte " + std::to_string(needed) + " but it has " +
                std::to_string(size) + " bytes");
  return true;
}

// Open or OpenBytes comes first, then Next is called until it returns false; an empty Error then
// means the clip ended, and a set one means decoding failed. The references from Info and Error
// point into impl_, so they are invalid once another clip is opened.
class FfmpegVideoDecoder final : public VideoDecoderBackend {
 public:
  const VideoInfo& Info() const override { return impl_->info; }
  const std::string& Error() const override { return impl_->error; }
  int DamagedPackets() const override { return impl_->damaged; }
  bool Open(const std::string& path, std::string& error) override;
  bool OpenBytes(std::shared_ptr<const std::string> bytes, const std::string& name, std::string& error) override;
  bool Next(VideoFrame& out) override;
  bool Seek(double seconds) override;

 private:
  bool OpenInput(std::string& error);
  std::unique_ptr<DecoderState> impl_ = std::make_unique<DecoderState>();
};

bool FfmpegVideoDecoder::OpenBytes(std::shared_ptr<const std::string> bytes, const std::string& name, std::string& errorOut) {
  impl_ = std::make_unique<DecoderState>();
  DecoderState& m = *impl_;
  m.path = name;
  m.memory = std::make_unique<MemoryInput>();
  m.memory->bytes = std::move(bytes);
  // The buffer must come from av_malloc, because FFmpeg may free or reallocate it.
  auto* buffer = static_cast<unsigned char*>(av_malloc(kMemoryInputBuffer));
  m.io = buffer ? avio_alloc_context(buffer, kMemoryInputBuffer, 0, m.memory.get(), &MemoryInput::Read, nullptr,
                                     &MemoryInput::Seek)
                : nullptr;
  m.fmt = m.io ? avformat_alloc_context() : nullptr;
  if (!m.fmt) {
    // Without an io context nothing owns the buffer yet, so it is freed here; otherwise Close
    // frees it through io.
    if (!m.io) av_free(buffer);
    m.Fail("out of memory");
    errorOut = m.error;
    m.Close();
    return false;
  }
  // The context needs its reader before avformat_open_input runs, which would otherwise try to
  // open a file by name.
  m.fmt->pb = m.io;
  m.fmt->flags |= AVFMT_FLAG_CUSTOM_IO;
  return OpenInput(errorOut);
}

bool FfmpegVideoDecoder::Open(const std::string& path, std::string& errorOut) {
  impl_ = std::make_unique<DecoderState>();
  impl_->path = path;
  return OpenInput(errorOut);
}

// Shared second half of both opens: it expects impl_ to be fresh, with path set and, for memory
// input, fmt and io prepared. On failure the message is copied out and everything is closed, so
// codec is null and Next and Seek return false.
bool FfmpegVideoDecoder::OpenInput(std::string& errorOut) {
  DecoderState& m = *impl_;
  const std::string path = m.path;
  auto fail = [&](const std::string& what) {
    m.Fail(what);
    errorOut = m.error;
    m.Close();
    return false;
  };

  // On failure FFmpeg frees fmt and sets it to null, but leaves a custom io context alone; Close
  // handles both cases.
  int rc = avformat_open_input(&m.fmt, m.io ? nullptr : path.c_str(), nullptr, nullptr);
  if (rc < 0) return fail("cannot open: " + AvError(rc));
  rc = avformat_find_stream_info(m.fmt, nullptr);
  if (rc < 0) return fail("cannot read the stream information: " + AvError(rc));
  const AVCodec* dec = nullptr;
  m.stream = av_find_best_stream(m.fmt, AVMEDIA_TYPE_VIDEO, -1, -1, &dec, 0);
  if (m.stream < 0 || !dec) return fail("no decodable video stream");
  AVStream* st = m.fmt->streams[m.stream];
  m.tb = st->time_base;

  m.codec = avcodec_alloc_context3(dec);
  if (!m.codec) return fail("out of memory");
  rc = avcodec_parameters_to_context(m.codec, st->codecpar);
  if (rc < 0) return fail("bad codec parameters: " + AvError(rc));
  // The player already decodes on its own thread; one more keeps a large clip ahead of real time.
  m.codec->thread_count = 2;
  rc = avcodec_open2(m.codec, dec, nullptr);
  if (rc < 0) return fail(std::string("cannot open the ") + dec->name + " decoder: " + AvError(rc));

  VideoInfo& info = m.info;
  info.width = m.codec->width;
  info.height = m.codec->height;
  if (info.width <= 0 || info.height <= 0 || info.width > kMaxSide || info.height > kMaxSide)
    return fail("frame size " + std::to_string(info.width) + "x" + std::to_string(info.height) +
                " is outside 1.." + std::to_string(kMaxSide) + " pixels");
  AVRational rate = av_guess_frame_rate(m.fmt, st, nullptr);
  // A rate of 0 tells the caller it is unknown; frameInterval then keeps its default of 1/30 s.
  info.frameRate = rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 0;
  if (info.frameRate > 0) m.frameInterval = 1.0 / info.frameRate;
  // The stream's own length is preferred. The container's is counted in AV_TIME_BASE units,
  // microseconds, so 2500000 gives 2.5 s.
  if (st->duration != AV_NOPTS_VALUE && st->duration > 0)
    info.duration = Seconds(st->duration, m.tb);
  else if (m.fmt->duration > 0)
    info.duration = double(m.fmt->duration) / AV_TIME_BASE;
  info.frameCount = st->nb_frames;
  // Subtracted from frame times so that a clip starts near 0: a start of 9000 in a 1/90000 time
  // base is 0.1 s.
  m.startTime = st->start_time != AV_NOPTS_VALUE ? Seconds(st->start_time, m.tb) : 0;

  if (!m.CheckIndexFitsFile()) {
    errorOut = m.error;
    m.Close();
    return false;
  }
  m.pkt = av_packet_alloc();
  m.frame = av_frame_alloc();
  if (!m.pkt || !m.frame) return fail("out of memory");
  return true;
}

// Takes the size and pixel format from the frame itself, since either can change in mid-stream and
// differ from VideoInfo. The cached scaler is reused while they stay the same. Rows are tightly
// packed, so a frame 1920 wide has a stride of 7680 bytes.
bool DecoderState::Convert(VideoFrame& out) {
  const int w = frame->width, h = frame->height;
  if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) return Fail("decoded frame has a bad size");
  sws = sws_getCachedContext(sws, w, h, AVPixelFormat(frame->format), w, h, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr,
                             nullptr, nullptr);
  if (!sws) return Fail("cannot convert pixel format " + std::to_string(frame->format) + " to RGBA");
  out.width = w;
  out.height = h;
  out.rgba.resize(std::size_t(w) * std::size_t(h) * 4);
  uint8_t* dst[4] = {out.rgba.data(), nullptr, nullptr, nullptr};
  int dstStride[4] = {w * 4, 0, 0, 0};
  sws_scale(sws, frame->data, frame->linesize, 0, h, dst, dstStride);
  return true;
}

// Asks the codec for a frame first and feeds it a packet only when it wants input, since one
// packet may yield no frame or several. A recorded error makes further calls return false until
// Seek clears it.
bool FfmpegVideoDecoder::Next(VideoFrame& out) {
  DecoderState& m = *impl_;
  if (!m.codec || !m.error.empty()) return false;
  for (;;) {
    int rc = avcodec_receive_frame(m.codec, m.frame);
    if (rc == 0) {
      ++m.framesDecoded;
      double t = m.frame->best_effort_timestamp != AV_NOPTS_VALUE
                     ? Seconds(m.frame->best_effort_timestamp, m.tb) - m.startTime
                     : m.lastTime + m.frameInterval;
      // A seek lands on an earlier key frame: after seeking to 2.0 s from a key frame at 1.6 s,
      // the frames between are decoded, because later ones depend on them, but dropped. The
      // tolerance keeps a frame at 2.0 s from being lost to rounding.
      if (m.skipBefore >= 0 && t < m.skipBefore - 1e-6) {
        av_frame_unref(m.frame);
        continue;
      }
      m.skipBefore = -1;
      bool ok = m.Convert(out);
      av_frame_unref(m.frame);
      if (!ok) return false;
      out.time = t;
      m.lastTime = t;
      ++m.framesOut;
      return true;
    }
    if (rc == AVERROR_EOF) {
      // framesDecoded counts from the open and includes skipped frames, so a seek close to the end
      // that returns nothing still counts as a normal end once a frame has decoded.
      if (m.framesDecoded == 0)
        return m.Fail(m.damaged ? "no frame decodes (" + std::to_string(m.damaged) + " damaged packets)"
                                : "the video stream holds no frame");
      return false;
    }
    if (rc != AVERROR(EAGAIN)) return m.Fail("decoding failed: " + AvError(rc));

    // The codec wants input.
    if (m.flushSent) return m.Fail("the decoder did not finish after the end of the stream");
    rc = av_read_frame(m.fmt, m.pkt);
    if (rc == AVERROR_EOF) {
      avcodec_send_packet(m.codec, nullptr);  // drain: the codec hands out the frames it still holds
      m.flushSent = true;
      continue;
    }
    if (rc < 0) return m.Fail("cannot read: " + AvError(rc));
    // Packets of other streams, such as audio, come interleaved with the video and must be
    // released before the next read.
    if (m.pkt->stream_index != m.stream) {
      av_packet_unref(m.pkt);
      continue;
    }
    // The codec has just asked for input, so it has room for this packet. It keeps its own
    // reference to the data, so ours can be released before the result is checked.
    rc = avcodec_send_packet(m.codec, m.pkt);
    av_packet_unref(m.pkt);
    // One corrupt packet does not end playback; the count is reported by DamagedPackets and used
    // in the message when no frame decodes.
    if (rc == AVERROR_INVALIDDATA) {
      ++m.damaged;
      continue;
    }
    if (rc < 0) return m.Fail("decoding failed: " + AvError(rc));
  }
}

// Prepares the position only; the following Next decodes up to it. It also clears an earlier
// error, so playback can go on after a failure in Next.
bool FfmpegVideoDecoder::Seek(double seconds) {
  DecoderState& m = *impl_;
  if (!m.codec) return false;
  m.error.clear();
  if (seconds < 0) seconds = 0;
  // Converts clip time back to stream units by adding the start offset: 2.0 s with a 0.1 s start
  // in a 1/90000 time base is 189000.
  int64_t ts = int64_t(std::llround((seconds + m.startTime) / av_q2d(m.tb)));
  int rc = av_seek_frame(m.fmt, m.stream, ts, AVSEEK_FLAG_BACKWARD);
  if (rc < 0) return m.Fail("cannot seek to " + std::to_string(seconds) + " s: " + AvError(rc));
  // Drops frames held from the old position and ends the drained state, without which the codec
  // would refuse new packets after the end was reached.
  avcodec_flush_buffers(m.codec);
  m.flushSent = false;
  m.skipBefore = seconds;
  // A first frame without a timestamp then gets the requested time itself, so it is not skipped.
  m.lastTime = seconds - m.frameInterval;
  return true;
}

}  // namespace kr

// Hands out a new decoder with no clip open. Nothing here keeps the pointer, so the caller owns
// it.
KR_PLUGIN_EXPORT kr::VideoDecoderBackend* KrMakeVideoDecoderBackend() { return new kr::FfmpegVideoDecoder(); }
