// AdEvent: one event of an ad object (loaded, failed to load, closed, ...), shaped like the events of
// the networks' own clients: any number of handlers are attached, and every one of them is called
// when the event fires. Events fire only from AdsService::Update, on the main loop, never from
// inside the call that caused them (LoadAd, Show, Hide).
//
//   interstitial->OnAdClosed += [this] { HandleOnAdClosed(); };
//
// A handler may destroy the ad object that owns the event, attach or remove handlers: the event
// calls the handlers it had when it fired, from a copy, and touches nothing of its own afterwards.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace kr {

template <class... Args>
class AdEvent {
 public:
  using Handler = std::function<void(Args...)>;

  // Returns an id for Remove; ids start at 1 and are never reused by this event.
  std::uint64_t Add(Handler handler) {
    handlers_.push_back({++last_id_, std::move(handler)});
    return last_id_;
  }
  AdEvent& operator+=(Handler handler) {
    Add(std::move(handler));
    return *this;
  }
  void Remove(std::uint64_t id) {
    std::erase_if(handlers_, [id](const Entry& e) { return e.id == id; });
  }
  void Clear() { handlers_.clear(); }
  std::size_t HandlerCount() const { return handlers_.size(); }

  // Called by the simulated networks only.
  void Invoke(Args... args) const {
    std::vector<Entry> calling = handlers_;
    for (const Entry& e : calling)
      if (e.handler) e.handler(args...);
  }

 private:
  struct Entry {
    std::uint64_t id;
    Handler handler;
  };
  std::vector<Entry> handlers_;
  std::uint64_t last_id_ = 0;
};

}  // namespace kr
