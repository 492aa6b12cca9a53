/*
 * Splits playback between a worker thread, which decodes into a short queue, and the main loop,
 * which takes frames out of it in Update. Prepare starts a worker, and StopWorker ends it before
 * another file, a failure or the destructor goes on. The two sides share the Worker fields under
 * its mutex and wake each other through one condition variable. Each seek raises a serial number
 * that travels with the frames, so pictures from before the seek are recognised and dropped.
 */
#include "engine/video/video_player.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/content_files.h"
#include "engine/core/log.h"
#include "engine/video/video_decoder.h"

namespace kr {

namespace {
// Bounds memory as well as lead: a 1920x1080 RGBA frame takes 8,294,400 bytes, so four of them
// hold about 33 MB.
constexpr std::size_t kFramesAhead = 4;   // decoded frames waiting for their time
constexpr std::size_t kSpareBuffers = 6;  // pixel buffers kept for reuse
}  // namespace

const char* VideoStateName(VideoState s) {
  switch (s) {
    case VideoState::Idle: return "idle";
    case VideoState::Preparing: return "preparing";
    case VideoState::Ready: return "ready";
    case VideoState::Playing: return "playing";
    case VideoState::Finished: return "finished";
    case VideoState::Failed: return "failed";
  }
  return "?";
}

// The decoding thread and what it shares with the main loop. Everything below `m` is guarded by
// it; the decoder itself belongs to the thread alone.
struct VideoPlayer::Worker {
  struct Item {
    bool end = false;  // end of the stream; `time` is when the last frame stops showing
    int serial = 0;
    double time = 0;
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
  };

  std::string path;
  std::shared_ptr<const std::string> bytes;  // the whole file when it comes from the content archive
  std::thread thread;

  std::mutex m;
  std::condition_variable cv;
  bool quit = false;
  bool looping = false;
  bool seekPending = false;
  double seekTo = 0;
  int seekSerial = 0;
  std::deque<Item> queue;
  std::vector<std::vector<std::uint8_t>> pool;
  bool infoReady = false;
  VideoInfo info;
  bool failed = false;
  std::string error;
  int damaged = 0;

  // Call with `m` held. Buffers without storage, such as those of end markers, are not worth
  // keeping, and past the limit the buffer is simply not pooled.
  void Recycle(std::vector<std::uint8_t>&& buf) {
    if (pool.size() < kSpareBuffers && buf.capacity() > 0) pool.push_back(std::move(buf));
  }
  // Takes `m` itself, so it must not be called with the lock held.
  void SetFailed(const std::string& e) {
    std::lock_guard lk(m);
    failed = true;
    error = e;
  }
  void Run();
};

void VideoPlayer::Worker::Run() {
  VideoDecoder dec;
  std::string err;
  if (!(bytes ? dec.OpenBytes(bytes, path, err) : dec.Open(path, err))) {
    SetFailed(err);
    return;
  }
  {
    std::lock_guard lk(m);
    info = dec.Info();
    infoReady = true;
  }
  // Used to time the end marker: at 25 fps a last frame at 9.96 s stops showing at 10.0 s. An
  // unknown rate counts as 30 fps.
  const double interval = dec.Info().frameRate > 0 ? 1.0 / dec.Info().frameRate : 1.0 / 30.0;
  int serial = 0;
  bool atEnd = false;
  double lastTime = 0;
  VideoFrame f;
  for (;;) {
    enum { kDecode, kSeek, kRestart } action = kDecode;
    double target = 0;
    {
      std::unique_lock lk(m);
      // Before the end the worker sleeps while the queue is full; after it, only looping, a seek
      // or quitting wakes it.
      cv.wait(lk, [&] { return quit || seekPending || (atEnd ? looping : queue.size() < kFramesAhead); });
      if (quit) return;
      if (seekPending) {
        action = kSeek;
        target = seekTo;
        // Several seeks made before the worker wakes collapse into the last one. Frames decoded
        // from here on carry its serial.
        serial = seekSerial;
        seekPending = false;
        for (auto& it : queue) Recycle(std::move(it.rgba));
        queue.clear();
      } else if (atEnd) {
        action = kRestart;
      }
      // Takes a spare buffer while the lock is held; the decoding below runs without the lock, so
      // Update is not kept waiting by it.
      if (f.rgba.capacity() == 0 && !pool.empty()) {
        f.rgba = std::move(pool.back());
        pool.pop_back();
      }
    }
    if (action != kDecode) {
      if (!dec.Seek(action == kSeek ? target : 0)) {
        SetFailed(dec.Error());
        return;
      }
      atEnd = false;
      continue;
    }
    if (dec.Next(f)) {
      lastTime = f.time;
      std::lock_guard lk(m);
      // A seek requested during the decoding makes this frame stale, so it is left out and the
      // next pass seeks.
      if (!seekPending) queue.push_back({false, serial, f.time, f.width, f.height, std::move(f.rgba)});
      f.rgba = {};
      continue;
    }
    // Next also returns false at the normal end; only a non-empty error is a failure.
    if (!dec.Error().empty()) {
      SetFailed(dec.Error());
      return;
    }
    std::lock_guard lk(m);
    damaged = dec.DamagedPackets();
    if (!seekPending) queue.push_back({true, serial, lastTime + interval, 0, 0, {}});
    atEnd = true;
  }
}

VideoPlayer::VideoPlayer(Logger& log, const ContentFiles* content)
    : log_(log), content_(content), texture_(std::make_shared<Texture>()) {}

VideoPlayer::~VideoPlayer() { StopWorker(); }

// Joins before freeing the Worker, because the thread uses it through a bare pointer. Quit is
// looked at only between decoding steps, so the join waits for an open, seek or decode in
// progress.
void VideoPlayer::StopWorker() {
  if (!worker_) return;
  {
    std::lock_guard lk(worker_->m);
    worker_->quit = true;
  }
  worker_->cv.notify_all();
  if (worker_->thread.joinable()) worker_->thread.join();
  worker_.reset();
}

// Clears a pending Play(), so Play() has to come after Prepare(). The looping choice is kept, and
// the texture keeps its old picture until the new file's first frame is presented.
void VideoPlayer::Prepare(const std::string& path) {
  StopWorker();
  source_ = path;
  texture_->name = path;
  state_ = VideoState::Preparing;
  error_.clear();
  play_when_prepared_ = false;
  show_next_ = true;
  serial_ = 0;
  clock_ = 0;
  duration_ = 0;
  width_ = height_ = 0;
  frame_interval_ = 0;
  frames_shown_ = 0;
  loops_ = 0;
  worker_ = std::make_unique<Worker>();
  worker_->path = path;
  // The archive is read on the main loop only; the worker gets the bytes.
  if (content_ && content_->Holds(path) && std::string_view(content_->Kind()) == "archive") {
    auto bytes = std::make_shared<std::string>();
    std::string err;
    if (content_->Read(path, *bytes, err)) worker_->bytes = std::move(bytes);
  }
  worker_->looping = looping_;
  // Started last: the thread reads the path and the bytes without the lock, so they must be set
  // before it runs.
  worker_->thread = std::thread([w = worker_.get()] { w->Run(); });
}

// Must be called without the worker's lock, which StopWorker takes. The worker is gone afterwards.
void VideoPlayer::Fail(const std::string& error) {
  state_ = VideoState::Failed;
  error_ = error;
  log_.Error("video: " + error);
  StopWorker();
}

// Raising the serial makes the frames already queued stale at once, before the worker has reacted.
// Time() also answers with the target straight away.
void VideoPlayer::RequestSeek(double seconds) {
  ++serial_;
  clock_ = seconds;
  show_next_ = true;
  if (!worker_) return;
  {
    std::lock_guard lk(worker_->m);
    worker_->seekPending = true;
    worker_->seekTo = seconds;
    worker_->seekSerial = serial_;
  }
  worker_->cv.notify_all();
}

void VideoPlayer::Play() {
  switch (state_) {
    case VideoState::Idle: log_.Warning("video: Play() with nothing prepared"); break;
    case VideoState::Preparing: play_when_prepared_ = true; break;
    case VideoState::Ready: state_ = VideoState::Playing; break;
    case VideoState::Playing: break;
    case VideoState::Finished:
      RequestSeek(0);
      state_ = VideoState::Playing;
      break;
    case VideoState::Failed: log_.Warning("video: cannot play " + source_ + ": " + error_); break;
  }
}

void VideoPlayer::Pause() {
  if (state_ == VideoState::Playing) state_ = VideoState::Ready;
  play_when_prepared_ = false;
}

// While the file is still being prepared, this only cancels a pending Play().
void VideoPlayer::Stop() {
  play_when_prepared_ = false;
  if (!IsPrepared()) return;
  RequestSeek(0);
  state_ = VideoState::Ready;
}

void VideoPlayer::SetLooping(bool loop) {
  looping_ = loop;
  if (!worker_) return;
  {
    std::lock_guard lk(worker_->m);
    worker_->looping = loop;
  }
  worker_->cv.notify_all();
}

// In a 10 s clip at 25 fps, Seek(60) goes to 9.96. Until Update has taken over the duration, only
// negative times are clamped.
void VideoPlayer::Seek(double seconds) {
  if (state_ == VideoState::Idle || state_ == VideoState::Failed) return;
  seconds = std::max(0.0, seconds);
  // The last frame starts one frame interval before the end.
  if (duration_ > 0) seconds = std::min(seconds, std::max(0.0, duration_ - frame_interval_));
  RequestSeek(seconds);
  if (state_ == VideoState::Finished) state_ = VideoState::Ready;
}

// Items from before the last seek are not counted, since Update will drop them.
std::size_t VideoPlayer::Buffered() const {
  if (!worker_) return 0;
  std::lock_guard lk(worker_->m);
  return std::size_t(std::count_if(worker_->queue.begin(), worker_->queue.end(),
                                   [&](const Worker::Item& it) { return it.serial == serial_; }));
}

// Changes the player's state from what the worker has queued. Everything read from the worker
// happens under one lock; the state changes and the log calls follow after it is released, because
// Fail takes the lock again and destroys the worker.
void VideoPlayer::Update(double seconds) {
  if (!worker_) return;
  Worker& w = *worker_;
  std::string failure;
  bool presented = false;
  bool finished = false;
  int damaged = 0;
  {
    std::lock_guard lk(w.m);
    if (w.failed) {
      failure = w.error;
    } else {
      if (state_ == VideoState::Preparing && w.infoReady) {
        duration_ = w.info.duration;
        width_ = w.info.width;
        height_ = w.info.height;
        frame_interval_ = w.info.frameRate > 0 ? 1.0 / w.info.frameRate : 0;
      }
      const bool playing = state_ == VideoState::Playing;
      if (playing) clock_ += seconds;
      Worker::Item shown;
      while (!w.queue.empty()) {
        Worker::Item& it = w.queue.front();
        if (it.serial != serial_) {
          w.Recycle(std::move(it.rgba));
          w.queue.pop_front();
          continue;
        }
        if (it.end) {
          // The last picture stays up for its own interval: the marker is taken only when the
          // clock reaches its time.
          if (!playing || clock_ < it.time) break;
          const double end = it.time;
          w.queue.pop_front();
          if (looping_) {
            // The overshoot carries into the next pass: with the end at 10 s and the clock at
            // 10.05, the new pass starts at 0.05.
            clock_ = std::max(0.0, clock_ - end);
            ++loops_;
            continue;
          }
          clock_ = end;
          finished = true;
          damaged = w.damaged;
          break;
        }
        // After a prepare or a seek the first frame is taken whatever its time. Otherwise frames
        // are taken only while playing and once they are due.
        if (!(show_next_ || (playing && it.time <= clock_))) break;
        // An earlier due frame is replaced before it reaches the texture: if three fall due in one
        // update, only the third is shown and counted.
        if (presented) w.Recycle(std::move(shown.rgba));
        shown = std::move(it);
        w.queue.pop_front();
        presented = true;
        if (show_next_) {
          show_next_ = false;
          if (!playing) break;
        }
      }
      if (presented) {
        if (texture_->Width() == shown.width && texture_->Height() == shown.height) {
          // Swapping sends the texture's previous buffer to the pool, so steady playback reuses
          // memory. Recycle needs the lock, hence the work is done here.
          std::swap(texture_->MutablePixels(), shown.rgba);
          w.Recycle(std::move(shown.rgba));
        } else {
          texture_->SetPixels(shown.width, shown.height, std::move(shown.rgba));
        }
        ++frames_shown_;
      }
    }
  }
  // The frames taken out may have made room in the queue the worker is waiting on.
  w.cv.notify_all();

  if (!failure.empty()) {
    Fail(failure);
    return;
  }
  // Preparing ends with the first picture and not when the file is open, so the texture is filled
  // by the time the state says ready.
  if (state_ == VideoState::Preparing && presented) state_ = play_when_prepared_ ? VideoState::Playing : VideoState::Ready;
  if (finished) {
    state_ = VideoState::Finished;
    if (damaged > 0)
      log_.Warning("video: " + source_ + ": " + std::to_string(damaged) + " damaged packets were skipped");
  }
}

}  // namespace kr
