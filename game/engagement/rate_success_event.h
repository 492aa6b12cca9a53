// RateSuccessCheck: the event raised when the player has answered the rating prompt. Listeners are
// held for the process (the event is static on RatePopHandler), so they survive scene loads until
// they remove themselves with the token Add gave them.
#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace kickramp {

class RateSuccessCheck {
 public:
  using Listener = std::function<void()>;

  int Add(Listener l) {
    listeners_.emplace_back(++last_token_, std::move(l));
    return last_token_;
  }
  void Remove(int token) { std::erase_if(listeners_, [token](const auto& e) { return e.first == token; }); }
  bool HasListeners() const { return !listeners_.empty(); }
  // Calls a copy of the list, so a listener may remove itself.
  void Raise() const {
    auto copy = listeners_;
    for (auto& [token, l] : copy)
      if (l) l();
  }

 private:
  std::vector<std::pair<int, Listener>> listeners_;
  int last_token_ = 0;
};

}  // namespace kickramp
