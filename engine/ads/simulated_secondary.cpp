/*
 * Keeps two ad placements supplied and shows them on request. Initialize starts a cycle for both:
 * Load waits the latency, then either posts the event that makes the placement ready or sets a
 * retry timer that calls Load again. Show consumes a ready ad, and the page's close hook posts the
 * result and starts the next Load. Refused showings go through Fail, so their result also arrives
 * as a queued event.
 */
#include "engine/ads/simulated_secondary.h"

#include <algorithm>
#include <cctype>

#include "engine/core/log.h"

namespace kr {

const char* ShowResultName(ShowResult r) {
  switch (r) {
    case ShowResult::Failed: return "failed";
    case ShowResult::Skipped: return "skipped";
    case ShowResult::Finished: return "finished";
  }
  return "failed";
}

SimulatedSecondaryClient::SimulatedSecondaryClient(std::shared_ptr<AdSimulation> sim) : sim_(std::move(sim)) {
  // The hook captures `this` while the simulation is shared and may live longer, so the destructor
  // has to clear it.
  sim_->onPolicyChanged = [this](AdSlot slot) { PolicyChanged(slot); };
}

SimulatedSecondaryClient::~SimulatedSecondaryClient() { sim_->onPolicyChanged = nullptr; }

bool SimulatedSecondaryClient::IsSupported() const { return sim_->SecondarySupported(); }

void SimulatedSecondaryClient::Initialize(const std::string& gameId) {
  if (!IsSupported()) {
    sim_->Log().Warning("ads: the secondary network is not supported on this platform (ads.secondary.supported)");
    return;
  }
  if (initialized_) {
    sim_->Log().Info("ads: secondary network already initialised; ignored");
    return;
  }
  // The id must be non-empty and all digits, so "12a4" draws the warning, but initialisation goes
  // on regardless. The lambda takes unsigned char because std::isdigit is undefined for negative
  // values.
  if (gameId.empty() || !std::all_of(gameId.begin(), gameId.end(), [](unsigned char c) { return std::isdigit(c); }))
    sim_->Log().Warning("ads: secondary network: game id \"" + gameId + "\" is not a decimal number");
  initialized_ = true;
  sim_->Post("secondary.initialized", [] { return true; });
  for (Placement& p : placements_) Load(p);
}

// Compares with the names in the current policies, so a renamed placement is found under its new
// name at once. If both had the same name, the first, the interstitial, would win.
SimulatedSecondaryClient::Placement* SimulatedSecondaryClient::Find(const std::string& placementId) {
  for (Placement& p : placements_)
    if (sim_->Policy(p.slot).placement == placementId) return &p;
  return nullptr;
}

const SimulatedSecondaryClient::Placement* SimulatedSecondaryClient::Find(const std::string& placementId) const {
  return const_cast<SimulatedSecondaryClient*>(this)->Find(placementId);
}

bool SimulatedSecondaryClient::IsReady() const { return IsReady(sim_->Policy(AdSlot::SecondaryInterstitial).placement); }

bool SimulatedSecondaryClient::IsReady(const std::string& placementId) const {
  const Placement* p = initialized_ ? Find(placementId) : nullptr;
  return p && p->ready;
}

// Starts a new cycle and drops whatever the placement had ready. The callbacks can keep a pointer
// to the placement because `placements_` is a fixed array inside the client.
void SimulatedSecondaryClient::Load(Placement& p) {
  sim_->NoteLoadRequest(p.slot, sim_->Policy(p.slot).placement);
  p.ready = false;
  p.loading = true;
  p.retry = 0;
  Placement* pp = &p;
  sim_->StartTimer(sim_->Policy(p.slot).latencySeconds, [this, pp] {
    pp->loading = false;
    const std::string slot = AdSlotName(pp->slot);
    if (sim_->DecideFill(pp->slot)) {
      sim_->Post(slot + ".ready", [pp] {
        pp->ready = true;
        return true;
      });
      return;
    }
    sim_->Post(slot + ".no_fill", [] { return true; });
    // `retry` is non-zero only from here until the next Load, which is how PolicyChanged
    // recognises a placement waiting after no fill.
    pp->retry = sim_->StartTimer(sim_->SecondaryRetrySeconds(), [this, pp] { Load(*pp); });
  });
}

void SimulatedSecondaryClient::PolicyChanged(AdSlot slot) {
  if (!initialized_) return;
  for (Placement& p : placements_)
    if (p.slot == slot && p.retry != 0) {
      // Without the cancel, the old retry would later start a second load cycle beside the new
      // one. A placement still in its latency is left alone, since it asks for its fill at the end
      // anyway.
      sim_->CancelTimer(p.retry);
      Load(p);
    }
}

void SimulatedSecondaryClient::Show(const ShowOptions& options) {
  Show(sim_->Policy(AdSlot::SecondaryInterstitial).placement, options);
}

void SimulatedSecondaryClient::Fail(const std::string& journalName, const std::string& why, const ShowOptions& options) {
  sim_->Log().Info("ads: " + journalName + ": " + why);
  // Copied because `options` belongs to the caller and may be gone when the event runs.
  auto callback = options.resultCallback;
  sim_->Post(journalName, [callback] {
    if (callback) callback(ShowResult::Failed);
    return true;
  });
}

// Each path leads to one posted result: the refusals through Fail, a real showing through the
// page's close hook. The checks run from the lasting causes to the momentary ones, and the first
// that applies gives the logged reason.
void SimulatedSecondaryClient::Show(const std::string& placementId, const ShowOptions& options) {
  Placement* p = Find(placementId);
  if (!p) return Fail("secondary.failed", "no placement \"" + placementId + "\"", options);
  const std::string slot = AdSlotName(p->slot);
  if (!IsSupported()) return Fail(slot + ".failed", "not supported on this platform", options);
  if (!initialized_) return Fail(slot + ".failed", "not initialised", options);
  if (!p->ready) return Fail(slot + ".failed", "no ad ready", options);
  if (sim_->Page()) return Fail(slot + ".failed", "another ad is on screen", options);
  if (sim_->Policy(p->slot).outcome == AdOutcome::Failed) {
    // The ad is spent by the failed showing; the network fetches another.
    Load(*p);
    return Fail(slot + ".failed", "the show failed (outcome \"failed\")", options);
  }

  auto callback = options.resultCallback;
  SimPage page;
  page.slot = p->slot;
  page.placement = placementId;
  page.lengthSeconds = sim_->Policy(p->slot).lengthSeconds;
  // A page closed before completion reports Skipped, not Failed. The result is posted before Load
  // starts the next cycle, which clears `ready` again.
  page.closed = [this, p, slot, callback](bool completed) {
    const ShowResult result = completed ? ShowResult::Finished : ShowResult::Skipped;
    sim_->Post(slot + "." + ShowResultName(result), [callback, result] {
      if (callback) callback(result);
      return true;
    });
    Load(*p);
  };
  sim_->OpenPage(std::move(page));
  p->ready = false;
  sim_->Post(slot + ".started", [] { return true; });
}

}  // namespace kr
