// AdSimulation: the machinery both simulated networks share, internal to engine/ads: the policies,
// the seeded fill decisions, real-time timers, the queue of events waiting for the main loop, the
// journal, the one full-screen page and the banner views. AdsService owns one and advances it in
// its Update; the simulated clients post into it.
//
// Time: everything counts real seconds (Time::unscaledDeltaTime), from the frame after the request
// on, so a 0.5 s load asked for in any hook of frame N resolves 30 frames later at 60 frames a
// second, whatever the time scale.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/ads/ad_policy.h"
#include "engine/ads/primary_client.h"

namespace kr {

class Logger;
class Settings;
struct Time;

// One banner view as the network draws it. Shared by the caller's view object and the simulation,
// so a view dropped by its caller is forgotten at the next Advance.
struct SimBanner {
  AdSize size;
  AdPosition position = AdPosition::Top;
  bool loaded = false;
  bool visible = true;
  bool alive = true;
  std::function<void()> tapped;  // posts the view's tap events
};

// The full-screen ad page now open.
struct SimPage {
  AdSlot slot = AdSlot::PrimaryInterstitial;
  std::string placement;     // secondary network: the placement shown
  double lengthSeconds = 0;  // fixed when the page opened
  double elapsedSeconds = 0;
  bool lockedUntilEnd = false;  // the close button works only once the ad has completed
  bool completed = false;       // watched to the end (or finished by a script)
  long long openedFrame = 0;
  // Hooks of the client that opened it. complete: the ad has been watched to its end (post the
  // reward). closed: the page has gone, `completed` tells how it ended. tapped: the ad was tapped.
  std::function<void()> complete;
  std::function<void(bool completed)> closed;
  std::function<void()> tapped;
};

class AdSimulation {
 public:
  AdSimulation(Logger& log, const Settings& settings, const Time& time);

  Logger& Log() { return log_; }

  // --- policies ---
  const AdPolicy& Policy(AdSlot slot) const { return policies_[std::size_t(slot)]; }
  void SetPolicy(AdSlot slot, AdPolicy policy);
  // Runs after every SetPolicy (the secondary network restarts a placement waiting for a fill).
  std::function<void(AdSlot)> onPolicyChanged;
  // Seeds each slot's own stream of fill decisions, so one slot's loads do not shift another's.
  void SetSeed(std::uint64_t seed);
  // The slot's policy decides; only AdFill::Rate draws from the slot's stream.
  bool DecideFill(AdSlot slot);
  // The primary network answers loads only once initialised.
  bool PrimaryInitialized() const { return primary_initialized_; }
  void SetPrimaryInitialized() { primary_initialized_ = true; }
  bool SecondarySupported() const { return secondary_supported_; }
  double SecondaryRetrySeconds() const { return secondary_retry_s_; }

  // --- timers and events ---
  using TimerId = std::uint64_t;
  // `due` runs during a later Advance, once `seconds` of real time have passed.
  TimerId StartTimer(double seconds, std::function<void()> due);
  void CancelTimer(TimerId id);
  // Queues an event for the next delivery. `deliver` returns false when its receiver has gone;
  // only delivered events are journaled ("primary.interstitial.loaded").
  void Post(std::string name, std::function<bool()> deliver);
  // One frame: due timers, the page clock, then every queued event in order, including those that
  // handlers queue while being called.
  void Advance();

  const std::vector<std::string>& Journal() const { return journal_; }
  // Game seconds at which each journal entry was delivered, in step with Journal().
  const std::vector<double>& JournalTimes() const { return journal_times_; }
  void ClearJournal() {
    journal_.clear();
    journal_times_.clear();
  }

  // A load the game asked for, whatever its outcome ("primary.interstitial" and the unit id).
  struct LoadRequest {
    std::string slot;
    std::string unit;
    double time = 0;  // game seconds
  };
  void NoteLoadRequest(AdSlot slot, std::string unit);
  const std::vector<LoadRequest>& LoadRequests() const { return requests_; }
  void ClearLoadRequests() { requests_.clear(); }

  // --- the full-screen page ---
  const SimPage* Page() const { return page_ ? &*page_ : nullptr; }
  // False (and nothing opens) while another page is open.
  bool OpenPage(SimPage page);
  // The close button: refused while locked. Closing before the end counts as not completed.
  bool PressClose();
  // Watched to the end now, then closed.
  bool FinishPage();
  // Closed now, before the end unless it had already completed.
  bool SkipPage();
  void TapPage();

  // --- banners ---
  void AddBanner(std::shared_ptr<SimBanner> banner) { banners_.push_back(std::move(banner)); }
  const std::vector<std::shared_ptr<SimBanner>>& Banners() const { return banners_; }

 private:
  struct Timer {
    TimerId id;
    double remaining;
    long long startFrame;
    std::function<void()> due;
  };
  struct Event {
    std::string name;
    std::function<bool()> deliver;
  };
  void AdvancePage(double dt);
  void Complete();
  void Close();
  void Deliver();

  Logger& log_;
  const Time& time_;
  AdPolicy policies_[kAdSlotCount];
  std::uint64_t rng_[kAdSlotCount] = {};
  bool primary_initialized_ = false;
  bool secondary_supported_ = true;
  double secondary_retry_s_ = 5;

  std::vector<Timer> timers_;
  TimerId last_timer_ = 0;
  std::deque<Event> queue_;
  std::vector<std::string> journal_;
  std::vector<double> journal_times_;
  std::vector<LoadRequest> requests_;
  std::unique_ptr<SimPage> page_;
  std::vector<std::shared_ptr<SimBanner>> banners_;
};

}  // namespace kr
