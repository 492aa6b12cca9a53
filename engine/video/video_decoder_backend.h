// VideoDecoderBackend: the decoder over FFmpeg, which lives in the plugin "ffmpeg"
// (engine/video/ffmpeg) so that FFmpeg is loaded only once a video is opened. VideoDecoder is the
// face the engine uses; the contract of every call is the one VideoDecoder documents.
#pragma once

#include <memory>
#include <string>

#include "engine/video/video_decoder.h"

namespace kr {

class VideoDecoderBackend {
 public:
  virtual ~VideoDecoderBackend() = default;
  virtual bool Open(const std::string& path, std::string& error) = 0;
  virtual bool OpenBytes(std::shared_ptr<const std::string> bytes, const std::string& name, std::string& error) = 0;
  virtual const VideoInfo& Info() const = 0;
  virtual bool Next(VideoFrame& out) = 0;
  virtual bool Seek(double seconds) = 0;
  virtual const std::string& Error() const = 0;
  virtual int DamagedPackets() const = 0;
};

// The plugin's entry point: a new decoder, owned by the caller.
using MakeVideoDecoderBackendFn = VideoDecoderBackend* (*)();
inline constexpr const char* kVideoPlugin = "ffmpeg";
inline constexpr const char* kMakeVideoDecoderBackend = "KrMakeVideoDecoderBackend";

}  // namespace kr
