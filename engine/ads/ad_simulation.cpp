/*
 * Runs the shared state behind both simulated networks: one frame-driven clock, one event queue
 * and at most one open page. A load draws its fill decision from the slot's own random stream and
 * waits on a timer; timer callbacks and page hooks can post events, which Advance hands out last.
 * Advance therefore has to run once a frame, since it measures time by the current frame's delta.
 * Timers and pages remember the frame they began in, so that frame's delta is not charged to them.
 * Settings problems are gathered while constructing and logged together.
 */
#include "engine/ads/ad_simulation.h"

#include <algorithm>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/settings.h"
#include "engine/core/time.h"

namespace kr {

namespace {

// splitmix64: a tiny generator whose output is the same on every platform and standard library,
// so a seed names the same fill decisions everywhere.
std::uint64_t NextRandom(std::uint64_t& state) {
  std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// Keeps the top 53 bits, as many as a double holds exactly, and scales them by 2^-53. The result
// is at least 0 and below 1, so DecideFill's `<` makes a rate of 1 fill every time and a rate of 0
// never.
double UnitInterval(std::uint64_t& state) { return double(NextRandom(state) >> 11) * 0x1.0p-53; }

}  // namespace

AdSimulation::AdSimulation(Logger& log, const Settings& settings, const Time& time) : log_(log), time_(time) {
  std::vector<std::string> errors;
  for (int s = 0; s < kAdSlotCount; ++s) policies_[s] = ReadPolicy(AdSlot(s), settings, errors);
  CheckUnknownAdKeys(settings, errors);
  secondary_supported_ = settings.GetBool("ads.secondary.supported", true);
  double retry = settings.GetFloat("ads.secondary.retry_s", 5);
  if (retry > 0) {
    secondary_retry_s_ = retry;
  } else {
    errors.push_back("ads.secondary.retry_s: must be above 0; using its default");
  }
  SetSeed(std::uint64_t(settings.GetInt("ads.seed", 1)));
  for (const std::string& e : errors) log_.Error("settings: " + e);
}

void AdSimulation::SetPolicy(AdSlot slot, AdPolicy policy) {
  policies_[std::size_t(slot)] = std::move(policy);
  if (onPolicyChanged) onPolicyChanged(slot);
}

void AdSimulation::SetSeed(std::uint64_t seed) {
  for (int s = 0; s < kAdSlotCount; ++s) {
    // Multiplying by s + 1 rather than s gives the first slot a nonzero factor too, so the five
    // streams start from different states whatever the seed.
    std::uint64_t mix = seed ^ (0xA24BAED4963EE407ull * std::uint64_t(s + 1));
    rng_[s] = NextRandom(mix);
  }
}

bool AdSimulation::DecideFill(AdSlot slot) {
  const AdPolicy& p = Policy(slot);
  switch (p.fill) {
    case AdFill::Fill: return true;
    case AdFill::NoFill: return false;
    case AdFill::Rate: return UnitInterval(rng_[std::size_t(slot)]) < p.fillRate;
  }
  return false;
}

AdSimulation::TimerId AdSimulation::StartTimer(double seconds, std::function<void()> due) {
  timers_.push_back({++last_timer_, seconds, time_.frameCount, std::move(due)});
  return last_timer_;
}

void AdSimulation::CancelTimer(TimerId id) {
  // Only empties the callback; the entry stays until Advance sweeps it, so a cancel never shifts
  // the list. An unknown id changes nothing.
  for (Timer& t : timers_)
    if (t.id == id) t.due = nullptr;
}

void AdSimulation::Post(std::string name, std::function<bool()> deliver) {
  queue_.push_back({std::move(name), std::move(deliver)});
}

void AdSimulation::Advance() {
  const double dt = time_.unscaledDeltaTime;
  // Due timers run after the walk, so the timers they start (a retry) count from the next frame.
  std::vector<std::function<void()>> due;
  for (Timer& t : timers_) {
    if (!t.due || t.startFrame == time_.frameCount) continue;
    t.remaining -= dt;
    // The tolerance absorbs rounding: thirty steps of 1/60 s may leave a sliver of a 0.5 s timer,
    // which would cost one more frame. The exchange empties the entry, so the sweep below removes
    // it.
    if (t.remaining <= 1e-9) due.push_back(std::exchange(t.due, nullptr));
  }
  std::erase_if(timers_, [](const Timer& t) { return !t.due; });
  for (auto& f : due) f();

  // Timers, then the page, then delivery: events posted by either of the first two reach their
  // receivers in this same frame.
  AdvancePage(dt);
  std::erase_if(banners_, [](const std::shared_ptr<SimBanner>& b) { return !b->alive; });
  Deliver();
}

void AdSimulation::NoteLoadRequest(AdSlot slot, std::string unit) {
  requests_.push_back({AdSlotName(slot), std::move(unit), time_.time});
}

void AdSimulation::Deliver() {
  while (!queue_.empty()) {
    Event e = std::move(queue_.front());
    queue_.pop_front();
    if (e.deliver && e.deliver()) {
      log_.Info("ads: " + e.name);
      journal_.push_back(std::move(e.name));
      journal_times_.push_back(time_.time);
    }
  }
}

void AdSimulation::AdvancePage(double dt) {
  if (!page_ || page_->openedFrame == time_.frameCount || page_->completed) return;
  page_->elapsedSeconds = std::min(page_->lengthSeconds, page_->elapsedSeconds + dt);
  if (page_->elapsedSeconds < page_->lengthSeconds - 1e-9) return;
  // The viewer's time is up; the policy as it stands now says how the viewing ends.
  const AdPolicy& p = Policy(page_->slot);
  if (p.outcome == AdOutcome::Skipped) {
    Close();
    return;
  }
  Complete();
  if (p.autoClose) Close();
}

bool AdSimulation::OpenPage(SimPage page) {
  if (page_) return false;
  page.openedFrame = time_.frameCount;
  page.elapsedSeconds = 0;
  page.completed = false;
  page_ = std::make_unique<SimPage>(std::move(page));
  return true;
}

void AdSimulation::Complete() {
  if (!page_ || page_->completed) return;
  page_->completed = true;
  page_->elapsedSeconds = page_->lengthSeconds;
  if (page_->complete) page_->complete();
}

void AdSimulation::Close() {
  if (!page_) return;
  // Taking the page out before calling the hook means the hook sees no open page and may open the
  // next one, and a nested Close does nothing.
  std::unique_ptr<SimPage> closing = std::move(page_);
  if (closing->closed) closing->closed(closing->completed);
}

bool AdSimulation::PressClose() {
  if (!page_ || (page_->lockedUntilEnd && !page_->completed)) return false;
  Close();
  return true;
}

bool AdSimulation::FinishPage() {
  if (!page_) return false;
  Complete();
  Close();
  return true;
}

bool AdSimulation::SkipPage() {
  if (!page_) return false;
  Close();
  return true;
}

void AdSimulation::TapPage() {
  if (page_ && page_->tapped) page_->tapped();
}

}  // namespace kr
