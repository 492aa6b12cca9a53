/*
 * Forwards each call to a backend made by the plugin. When the plugin's entry point cannot be
 * found, the backend stays null and the calls answer from load_error_ and no_info_ instead.
 */
#include "engine/video/video_decoder.h"

#include "engine/core/plugin.h"
#include "engine/video/video_decoder_backend.h"

namespace kr {

VideoDecoder::VideoDecoder() {
  std::string why;
  // The symbol is untyped, so the cast must match the signature declared beside its name in the
  // backend header.
  if (auto make = reinterpret_cast<MakeVideoDecoderBackendFn>(FindPluginSymbol(kVideoPlugin, kMakeVideoDecoderBackend, why)))
    backend_.reset(make());
  else
    load_error_ = "video decoding is not available: " + why;
}

VideoDecoder::~VideoDecoder() = default;

bool VideoDecoder::Open(const std::string& path, std::string& error) {
  if (!backend_) {
    error = path + ": " + load_error_;
    return false;
  }
  return backend_->Open(path, error);
}

bool VideoDecoder::OpenBytes(std::shared_ptr<const std::string> bytes, const std::string& name, std::string& error) {
  if (!backend_) {
    error = name + ": " + load_error_;
    return false;
  }
  return backend_->OpenBytes(std::move(bytes), name, error);
}

const VideoInfo& VideoDecoder::Info() const { return backend_ ? backend_->Info() : no_info_; }
// Without a backend this returns false while Error() is not empty, so a caller does not mistake it
// for the end of the stream.
bool VideoDecoder::Next(VideoFrame& out) { return backend_ && backend_->Next(out); }
bool VideoDecoder::Seek(double seconds) { return backend_ && backend_->Seek(seconds); }
const std::string& VideoDecoder::Error() const { return backend_ ? backend_->Error() : load_error_; }
int VideoDecoder::DamagedPackets() const { return backend_ ? backend_->DamagedPackets() : 0; }

}  // namespace kr
