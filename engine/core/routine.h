// Timed routines: C++20 coroutines started on a component.
//
//   kr::Routine Blink() {
//     co_await kr::WaitSeconds(0.5);        // game seconds (stalls at time scale 0)
//     co_await kr::WaitRealSeconds(1.0);    // real seconds
//     co_await kr::NextFrame();
//     co_await kr::WaitUntil([this] { return ready; });
//     co_await other;                       // a RoutineHandle: until that routine ends
//     co_await loadHandle;                  // a SceneLoadHandle: until the load has switched
//   }
//   StartRoutine(Blink());
//
// A routine runs synchronously up to its first co_await when started. It is resumed by the
// engine after every OnFrame of a frame, in the order routines were started. It stops for good
// when its owner component is destroyed or the owner's object is deactivated; its frame is then
// destroyed and never resumed. Starting one on an inactive object is refused with a warning.
#pragma once

#include <coroutine>
#include <functional>
#include <memory>

namespace kr {

class Component;
struct SceneLoadOp;

struct RoutineWait {
  enum class Kind { None, Frame, GameTime, RealTime, Until, Routine, SceneLoad };
  Kind kind = Kind::None;
  double until = 0;           // GameTime / RealTime deadline
  long long frame = 0;        // Frame: resume when frameCount > this
  std::function<bool()> pred; // Until
  std::shared_ptr<struct RoutineState> other;  // Routine
  std::shared_ptr<SceneLoadOp> load;           // SceneLoad
  bool armed = false;         // deadlines are relative until the scheduler arms them
};

struct RoutineState {
  std::coroutine_handle<> handle;
  Component* owner = nullptr;
  RoutineWait wait;
  bool done = false;
  bool running = false;  // inside resume: destruction is deferred until it suspends
  bool stopRequested = false;
  void* promise = nullptr;
};

class Routine {
 public:
  struct promise_type {
    RoutineState* state = nullptr;  // set when started
    RoutineWait pending;            // filled by awaitables before the first start
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
    RoutineWait& Wait() { return state ? state->wait : pending; }
  };

  Routine() = default;
  explicit Routine(std::coroutine_handle<promise_type> h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = o.h_;
      o.h_ = {};
    }
    return *this;
  }
  ~Routine() {
    if (h_) h_.destroy();
  }
  std::coroutine_handle<promise_type> Release() {
    auto h = h_;
    h_ = {};
    return h;
  }

 private:
  std::coroutine_handle<promise_type> h_;
};

// Handle to a started routine. Empty when the start was refused.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::shared_ptr<RoutineState> s) : s_(std::move(s)) {}
  bool Valid() const { return s_ != nullptr; }
  bool Done() const { return !s_ || s_->done; }
  const std::shared_ptr<RoutineState>& State() const { return s_; }

  bool await_ready() const noexcept { return Done(); }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) {
    auto& w = h.promise().Wait();
    w = {};
    w.kind = RoutineWait::Kind::Routine;
    w.other = s_;
  }
  void await_resume() const noexcept {}

 private:
  std::shared_ptr<RoutineState> s_;
};

namespace detail {
struct WaitAwaiter {
  RoutineWait w;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) { h.promise().Wait() = std::move(w); }
  void await_resume() const noexcept {}
};
}  // namespace detail

// Deadlines are filled in by the scheduler from the times at suspension (see Engine).
inline detail::WaitAwaiter WaitSeconds(double s) { return {{RoutineWait::Kind::GameTime, s, 0, {}, {}, {}}}; }
inline detail::WaitAwaiter WaitRealSeconds(double s) { return {{RoutineWait::Kind::RealTime, s, 0, {}, {}, {}}}; }
inline detail::WaitAwaiter NextFrame() { return {{RoutineWait::Kind::Frame, 0, 1, {}, {}, {}}}; }
inline detail::WaitAwaiter WaitFrames(long long n) { return {{RoutineWait::Kind::Frame, 0, n, {}, {}, {}}}; }
inline detail::WaitAwaiter WaitUntil(std::function<bool()> pred) {
  return {{RoutineWait::Kind::Until, 0, 0, std::move(pred), {}, {}}};
}

}  // namespace kr
