// VideoPlayer: plays a local video file into a texture.
//
// Prepare() returns at once; a worker thread opens the file and decodes a few frames ahead. What
// the game sees (prepared, playing, finished, failed, the current frame) changes only in Update(),
// on the main loop, so a routine can wait "one frame at a time until prepared". A missing, cut or
// corrupt file ends in the failed state with Error() naming the file; it never throws or crashes.
//
// Playback follows the time given to Update() (the Video service passes real frame time, so the
// picture does not slow down in slow motion). Frames that fall due together are skipped to the
// latest; the texture keeps the last frame shown after Stop() and at the end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/surface/texture.h"

namespace kr {

class Logger;

enum class VideoState {
  Idle,       // nothing prepared
  Preparing,  // the file is being opened; Play() now starts once it is prepared
  Ready,      // prepared and not playing (paused, stopped or seeked)
  Playing,
  Finished,   // played to the end without looping; Play() starts over
  Failed,     // see Error()
};

const char* VideoStateName(VideoState s);

class ContentFiles;

class VideoPlayer {
 public:
  // `log` (and `content`, when given) must outlive the player; failures are logged there as
  // errors. A path inside the content is read through `content`.
  explicit VideoPlayer(Logger& log, const ContentFiles* content = nullptr);
  // Stops and joins the worker.
  ~VideoPlayer();
  VideoPlayer(const VideoPlayer&) = delete;
  VideoPlayer& operator=(const VideoPlayer&) = delete;

  // Starts opening `path` (a file system path), replacing whatever was prepared. Time goes back
  // to 0 and the first frame is shown once prepared.
  void Prepare(const std::string& path);
  const std::string& Source() const { return source_; }

  VideoState State() const { return state_; }
  bool IsPrepared() const { return state_ == VideoState::Ready || state_ == VideoState::Playing || state_ == VideoState::Finished; }
  bool IsPlaying() const { return state_ == VideoState::Playing; }
  bool IsFinished() const { return state_ == VideoState::Finished; }
  bool HasFailed() const { return state_ == VideoState::Failed; }
  const std::string& Error() const { return error_; }

  void Play();
  void Pause();
  // Halts playback and rewinds to the start; the file stays prepared.
  void Stop();
  void SetLooping(bool loop);
  bool IsLooping() const { return looping_; }
  // Moves to `seconds` (clamped to the clip); the first frame at or after it is shown as soon as it
  // is decoded, playing or not.
  void Seek(double seconds);

  double Time() const { return clock_; }        // seconds into the clip
  double Duration() const { return duration_; } // seconds; known once prepared
  int Width() const { return width_; }
  int Height() const { return height_; }
  // The picture. The same texture for the player's whole life, so an image can hold it.
  const TexturePtr& GetTexture() const { return texture_; }

  long long FramesShown() const { return frames_shown_; }
  // Decoded frames (and the end of the stream) waiting for their time: the worker's lead.
  std::size_t Buffered() const;
  int LoopsCompleted() const { return loops_; }

  // Main loop: takes the worker's news and advances playback by `seconds`.
  void Update(double seconds);

 private:
  struct Worker;
  void StopWorker();
  void RequestSeek(double seconds);
  void Fail(const std::string& error);

  Logger& log_;
  const ContentFiles* content_;
  std::unique_ptr<Worker> worker_;
  std::string source_;
  VideoState state_ = VideoState::Idle;
  std::string error_;
  bool looping_ = false;
  bool play_when_prepared_ = false;
  bool show_next_ = false;  // present the next decoded frame even when not playing (prepare, seek)
  int serial_ = 0;          // bumped by every seek; older frames are dropped
  double clock_ = 0;
  double duration_ = 0;
  double frame_interval_ = 0;
  int width_ = 0, height_ = 0;
  long long frames_shown_ = 0;
  int loops_ = 0;
  TexturePtr texture_;
};

}  // namespace kr
