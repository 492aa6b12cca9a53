/*
 * Turns calls on interstitials, banner views and the shared rewarded video into timers, pages and
 * queued events of an AdSimulation. A load runs through StartLoad, a latency timer and a fill
 * decision, and ends in a posted event that sets or clears the loaded flag. Show hands a SimPage
 * to the simulation, and the page's hooks post the events that follow. Ad object and callbacks
 * meet in a reference-counted AdLink: the callbacks hold the link, not the object, and test its
 * `self` when they run. The network must be initialised before a load is started, or that load
 * fails.
 */
#include "engine/ads/simulated_primary.h"

#include "engine/core/log.h"

namespace kr {

namespace {

// What a primary ad object shares with the timers, events and page hooks it has in flight. The
// object clears `self` when its caller drops or destroys it; nothing is delivered after that.
template <class Ad>
struct AdLink {
  Ad* self = nullptr;
  bool loading = false;
  bool loaded = false;
  // The latest load's timer. It is not reset when the timer fires, so Destroy may pass CancelTimer
  // an id that has already run, or 0 when no load got as far as the timer.
  AdSimulation::TimerId timer = 0;
  std::shared_ptr<SimBanner> banner;  // banner views only: what the network draws
};

// Queues the failure instead of calling the handler, so LoadAd returns before OnAdFailedToLoad
// fires even when the cause is known at once. The loaded flags change inside the event, together
// with the callback. The message is captured by value because the event runs after this call has
// ended.
template <class Ad>
void PostFailedToLoad(AdSimulation& sim, const std::shared_ptr<AdLink<Ad>>& link, AdSlot slot, std::string message) {
  std::string name = std::string(AdSlotName(slot)) + ".failed_to_load";
  sim.Post(name, [&sim, link, name, message] {
    if (!link->self) return false;
    link->loaded = false;
    if (link->banner) link->banner->loaded = false;
    sim.Log().Info("ads: " + name + ": " + message);
    link->self->OnAdFailedToLoad.Invoke(AdFailedToLoadArgs{message});
    return true;
  });
}

// Common load path of the three ad kinds. The request is noted before the checks, so ignored and
// failing requests are noted too. Once a load really starts, an ad loaded earlier is given up:
// `loaded` goes false at once and a banner counts as not loaded until the new fill arrives.
template <class Ad>
void StartLoad(AdSimulation& sim, const std::shared_ptr<AdLink<Ad>>& link, AdSlot slot, const std::string& unitId) {
  if (!link->self) return;
  sim.NoteLoadRequest(slot, unitId);
  if (link->loading) {
    sim.Log().Info(std::string("ads: ") + AdSlotName(slot) + ": a load is already under way; this one is ignored");
    return;
  }
  if (!sim.PrimaryInitialized()) return PostFailedToLoad(sim, link, slot, "the primary network is not initialised");
  if (unitId.empty()) return PostFailedToLoad(sim, link, slot, "no ad unit id");
  link->loading = true;
  link->loaded = false;
  if (link->banner) link->banner->loaded = false;
  link->timer = sim.StartTimer(sim.Policy(slot).latencySeconds, [&sim, link, slot] {
    link->loading = false;
    // The latency was read when the load began, but the fill is decided here, after the wait.
    if (!sim.DecideFill(slot)) return PostFailedToLoad(sim, link, slot, "No fill");
    sim.Post(std::string(AdSlotName(slot)) + ".loaded", [link] {
      if (!link->self) return false;
      // Set before the handlers run, so that a handler of OnAdLoaded can call Show straight away.
      // IsLoaded stays false until this event is delivered, even though the fill is already
      // decided.
      link->loaded = true;
      if (link->banner) link->banner->loaded = true;
      link->self->OnAdLoaded.Invoke();
      return true;
    });
  });
}

// Queues one of the object's no-argument events, e.g. Notify(sim, link, slot, "closed", &Ad::OnAdClosed).
template <class Ad>
void Notify(AdSimulation& sim, const std::shared_ptr<AdLink<Ad>>& link, AdSlot slot, const char* what,
            AdEvent<> Ad::*event) {
  sim.Post(std::string(AdSlotName(slot)) + "." + what, [link, event] {
    // Tested on delivery, not when queued: an object destroyed in between gets no callback.
    if (!link->self) return false;
    (link->self->*event).Invoke();
    return true;
  });
}

// Holds the simulation weakly because the caller owns the ad and may keep it longer than the
// simulation lives; LoadAd and Show then do nothing.
class SimulatedInterstitial final : public PrimaryInterstitialAd {
 public:
  SimulatedInterstitial(std::weak_ptr<AdSimulation> sim, std::string unitId)
      : sim_(std::move(sim)), unit_(std::move(unitId)), link_(std::make_shared<AdLink<PrimaryInterstitialAd>>()) {
    link_->self = this;
  }
  ~SimulatedInterstitial() override { Destroy(); }

  void LoadAd(const AdRequest&) override {
    if (auto sim = sim_.lock()) StartLoad(*sim, link_, kSlot, unit_);
  }
  bool IsLoaded() const override { return link_->self && link_->loaded; }

  void Show() override {
    auto sim = sim_.lock();
    if (!sim || !link_->self) return;
    if (!link_->loaded) {
      sim->Log().Warning("ads: primary.interstitial: shown before it has loaded; nothing shows");
      return;
    }
    AdSimulation& s = *sim;
    // The hooks below capture this copy of the link rather than `this`, because the page can stay
    // open after the ad object is gone.
    auto link = link_;
    SimPage page;
    page.slot = kSlot;
    page.lengthSeconds = s.Policy(kSlot).lengthSeconds;
    page.lockedUntilEnd = true;
    page.closed = [&s, link](bool) { Notify(s, link, kSlot, "closed", &PrimaryInterstitialAd::OnAdClosed); };
    page.tapped = [&s, link] {
      Notify(s, link, kSlot, "left_application", &PrimaryInterstitialAd::OnAdLeavingApplication);
    };
    // When the page cannot open, `loaded` is left as it is, so the same ad can be shown later
    // without another load.
    if (!s.OpenPage(std::move(page))) {
      s.Log().Warning("ads: primary.interstitial: another ad is on screen; nothing shows");
      return;
    }
    // Spends the load once the page is really open; a second Show needs a new LoadAd first.
    link_->loaded = false;
    Notify(s, link_, kSlot, "opening", &PrimaryInterstitialAd::OnAdOpening);
  }

  // Runs from the caller and again from the destructor; the second run stops at the null `self`.
  // Clearing `self` silences events already queued, and cancelling the timer ends a load still
  // waiting out its latency.
  void Destroy() override {
    if (!link_->self) return;
    link_->self = nullptr;
    link_->loaded = false;
    link_->loading = false;
    if (auto sim = sim_.lock()) sim->CancelTimer(link_->timer);
  }

 private:
  static constexpr AdSlot kSlot = AdSlot::PrimaryInterstitial;
  std::weak_ptr<AdSimulation> sim_;
  std::string unit_;
  std::shared_ptr<AdLink<PrimaryInterstitialAd>> link_;
};

// Shares a SimBanner with the simulation: load events set its `loaded`, Show and Hide set its
// `visible`. The two flags are independent, so hiding a banner does not undo its load. A view
// created after the simulation is gone has a banner that is registered nowhere.
class SimulatedBannerView final : public PrimaryBannerView {
 public:
  SimulatedBannerView(std::weak_ptr<AdSimulation> sim, std::string unitId, AdSize size, AdPosition position)
      : sim_(std::move(sim)), unit_(std::move(unitId)), link_(std::make_shared<AdLink<PrimaryBannerView>>()) {
    link_->self = this;
    link_->banner = std::make_shared<SimBanner>();
    link_->banner->size = size;
    link_->banner->position = position;
    if (auto s = sim_.lock()) {
      // A plain pointer, so that the banner's hook does not keep the simulation alive.
      AdSimulation* raw = s.get();
      auto link = link_;
      link_->banner->tapped = [raw, link] {
        // A tap opens no page here, so the whole visit is queued in one go, in the order the game
        // expects: opening, left_application, closed.
        Notify(*raw, link, kSlot, "opening", &PrimaryBannerView::OnAdOpening);
        Notify(*raw, link, kSlot, "left_application", &PrimaryBannerView::OnAdLeavingApplication);
        Notify(*raw, link, kSlot, "closed", &PrimaryBannerView::OnAdClosed);
      };
      s->AddBanner(link_->banner);
    }
  }
  ~SimulatedBannerView() override { Destroy(); }

  void LoadAd(const AdRequest&) override {
    if (auto sim = sim_.lock()) StartLoad(*sim, link_, kSlot, unit_);
  }
  void Show() override {
    if (link_->self) link_->banner->visible = true;
  }
  void Hide() override {
    if (link_->self) link_->banner->visible = false;
  }
  void Destroy() override {
    if (!link_->self) return;
    link_->self = nullptr;
    link_->banner->alive = false;
    link_->banner->tapped = nullptr;  // it holds the link: break the cycle
    if (auto sim = sim_.lock()) sim->CancelTimer(link_->timer);
  }

 private:
  static constexpr AdSlot kSlot = AdSlot::PrimaryBanner;
  std::weak_ptr<AdSimulation> sim_;
  std::string unit_;
  std::shared_ptr<AdLink<PrimaryBannerView>> link_;
};

}  // namespace

// Can hold the simulation by plain reference because the client that owns this object also holds a
// share of it. The destructor cancels no timer; clearing `self` is what keeps late events from
// being delivered. The ad unit id comes with each load and is not stored.
class SimulatedRewardedVideo final : public PrimaryRewardedVideo {
 public:
  explicit SimulatedRewardedVideo(AdSimulation& sim) : sim_(sim), link_(std::make_shared<AdLink<PrimaryRewardedVideo>>()) {
    link_->self = this;
  }
  ~SimulatedRewardedVideo() override { link_->self = nullptr; }

  void LoadAd(const AdRequest&, const std::string& adUnitId) override { StartLoad(sim_, link_, kSlot, adUnitId); }
  bool IsLoaded() const override { return link_->loaded; }

  void Show() override {
    if (!link_->loaded) {
      sim_.Log().Warning("ads: primary.rewarded: shown before it has loaded; nothing shows");
      return;
    }
    AdSimulation& s = sim_;
    auto link = link_;
    SimPage page;
    page.slot = kSlot;
    page.lengthSeconds = s.Policy(kSlot).lengthSeconds;
    page.complete = [&s, link] {
      // The reward is what the policy says at the moment the video ends.
      const AdPolicy& p = s.Policy(kSlot);
      Reward reward{p.rewardType, p.rewardAmount};
      // The reward is copied into the event, so a policy change between the end of the video and
      // the delivery does not alter it.
      s.Post("primary.rewarded.rewarded", [link, reward] {
        if (!link->self) return false;
        link->self->OnAdRewarded.Invoke(reward);
        return true;
      });
    };
    page.closed = [&s, link](bool) { Notify(s, link, kSlot, "closed", &PrimaryRewardedVideo::OnAdClosed); };
    page.tapped = [&s, link] {
      Notify(s, link, kSlot, "left_application", &PrimaryRewardedVideo::OnAdLeavingApplication);
    };
    if (!s.OpenPage(std::move(page))) {
      s.Log().Warning("ads: primary.rewarded: another ad is on screen; nothing shows");
      return;
    }
    link_->loaded = false;
    Notify(s, link_, kSlot, "opening", &PrimaryRewardedVideo::OnAdOpening);
    Notify(s, link_, kSlot, "started", &PrimaryRewardedVideo::OnAdStarted);
  }

 private:
  static constexpr AdSlot kSlot = AdSlot::PrimaryRewarded;
  AdSimulation& sim_;
  std::shared_ptr<AdLink<PrimaryRewardedVideo>> link_;
};

// `rewarded_` is built from the member `sim_`, as the parameter has been moved from by then. This
// relies on `sim_` being declared before `rewarded_` in the class; that order also destroys the
// video first.
SimulatedPrimaryClient::SimulatedPrimaryClient(std::shared_ptr<AdSimulation> sim)
    : sim_(std::move(sim)), rewarded_(std::make_unique<SimulatedRewardedVideo>(*sim_)) {}

// Defined here, where SimulatedRewardedVideo is a complete type; the header only forward-declares
// it, and unique_ptr needs the full type to delete it.
SimulatedPrimaryClient::~SimulatedPrimaryClient() = default;

void SimulatedPrimaryClient::Initialize(const std::string& appId) {
  if (sim_->PrimaryInitialized()) {
    sim_->Log().Info("ads: primary network already initialised; ignored");
    return;
  }
  if (appId.empty()) sim_->Log().Warning("ads: primary network initialised without an identifier");
  // Takes effect at once, so a LoadAd right after Initialize is accepted before the
  // "primary.initialized" event is delivered. An empty identifier is only warned about.
  sim_->SetPrimaryInitialized();
  sim_->Post("primary.initialized", [] { return true; });
}

std::unique_ptr<PrimaryInterstitialAd> SimulatedPrimaryClient::NewInterstitial(const std::string& adUnitId) {
  return std::make_unique<SimulatedInterstitial>(sim_, adUnitId);
}

PrimaryRewardedVideo& SimulatedPrimaryClient::RewardedVideo() { return *rewarded_; }

std::unique_ptr<PrimaryBannerView> SimulatedPrimaryClient::NewBannerView(const std::string& adUnitId, AdSize size,
                                                                         AdPosition position) {
  return std::make_unique<SimulatedBannerView>(sim_, adUnitId, size, position);
}

}  // namespace kr
