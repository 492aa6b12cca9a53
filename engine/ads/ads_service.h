// AdsService: the ad networks of a run. It owns the simulated primary and secondary networks
// behind their client interfaces, advances their loads and ad timers in real seconds (ads are not
// slowed or stopped by the time scale), delivers every event and result on the main loop during
// Update, draws full-screen ad pages and banners over everything else, and takes pointer input
// that lands on them. Settings: the ads.* keys of docs/settings.md.
//
// Frame hooks:
//  - BeginFrame: pointer actions of this frame that land on an ad (InputService::PointerActions):
//    a click on the close button closes the page, a click elsewhere on a page or on a banner taps
//    the ad. While a page is open every pointer action is taken.
//  - Update: timers, then the queued events, in the order they arose.
//  - EndFrame: appends the banners and the page to ScreenInfo's overlay, after the interface has
//    filled it (install after the ui service, before render). Headless runs have no ScreenInfo
//    or no renderer: nothing is drawn, everything else runs the same.
//
// What it draws: test creatives, never a bare box. Every banner and full-screen ad carries "Test
// ad", the network and the slot, and a close control; a full-screen ad adds its countdown and a
// progress bar. The banner's close control hides that banner until the game shows it again.
//
// For scripts: policies per network and kind, the journal of delivered events, what is showing,
// and closing, finishing or skipping the ad on screen.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/ads/ad_labels.h"
#include "engine/ads/ad_layout.h"
#include "engine/ads/ad_policy.h"
#include "engine/ads/primary_client.h"
#include "engine/ads/secondary_client.h"
#include "engine/core/math.h"
#include "engine/core/service.h"
#include "engine/core/settings.h"
#include "engine/surface/overlay.h"

namespace kr {

class AdSimulation;
class Engine;
class SimulatedPrimaryClient;
class SimulatedSecondaryClient;

// The full-screen ad on screen.
struct ShownAd {
  AdSlot slot = AdSlot::PrimaryInterstitial;
  std::string placement;  // secondary network: the placement shown
  double elapsedSeconds = 0, lengthSeconds = 0;
  bool completed = false;       // watched to its end
  bool closeAvailable = false;  // the close button works now
};

struct VisibleBanner {
  AdSize size;
  AdPosition position = AdPosition::Top;
  PixelRect rect;  // window pixels, top left origin
};

class AdsService : public Service {
 public:
  explicit AdsService(Engine& engine);
  ~AdsService() override;
  AdsService(const AdsService&) = delete;
  AdsService& operator=(const AdsService&) = delete;

  PrimaryAdsClient& Primary();
  SecondaryAdsClient& Secondary();

  // --- policies ---
  const AdPolicy& Policy(AdSlot slot) const;
  void SetPolicy(AdSlot slot, AdPolicy policy);
  // One field by its settings key, with or without the leading "ads.":
  // SetPolicyValue("primary.interstitial.policy", std::string("no_fill"), error). False with an
  // error naming the key when the key or the value is bad; the policy is then unchanged.
  bool SetPolicyValue(std::string_view key, const Settings::Value& value, std::string& error);
  // Restarts every slot's stream of fill decisions from `seed`.
  void SetSeed(std::uint64_t seed);

  // --- what happened and what shows ---
  // Every delivered event, oldest first: "primary.interstitial.loaded", "secondary.rewarded.finished".
  const std::vector<std::string>& Journal() const;
  const AdSimulation& Simulation() const { return *sim_; }
  AdSimulation& Simulation() { return *sim_; }
  void ClearJournal();
  std::optional<ShownAd> Shown() const;
  std::vector<VisibleBanner> VisibleBanners() const;

  // --- acting on the shown ad (false when none shows) ---
  // The close button, as the player presses it: refused (false) while it is locked.
  bool CloseShownAd();
  // Watched to its end now (a rewarded video grants its reward), then closed.
  bool FinishShownAd();
  // Closed now, before its end: no reward, the secondary network reports skipped.
  bool SkipShownAd();

  // --- pointer, in window pixels with the origin top left ---
  // A full-screen ad is open: the game must take no pointer input.
  bool BlocksPointerInput() const;
  // The point is under an open page or a visible banner.
  bool CoversPoint(Vec2 windowPixel) const;
  // True when this frame's InputService::PointerActions()[index] landed on an ad and was taken by
  // it; the interface must not act on it.
  bool TookPointerAction(std::size_t index) const;
  // A click at the point, as BeginFrame handles one: close button, ad page or banner. True when
  // an ad took it.
  bool ClickAt(Vec2 windowPixel);

  void BeginFrame() override;
  void Update() override;
  void EndFrame() override;

 private:
  struct ScreenSize {
    int width, height;
  };
  ScreenSize Screen() const;
  void ReadPointer();
  void Draw(std::vector<OverlayQuad>& out, ScreenSize screen) const;
  void DrawBanner(std::vector<OverlayQuad>& out, const VisibleBanner& b, float dp) const;
  // A line of text fitted into `box` (shrunk when it does not fit), aligned left (0), centred
  // (0.5) or right (1); left out without a font.
  void Label(std::vector<OverlayQuad>& out, const std::string& text, bool bold, float pixelSize, const PixelRect& box,
             float alignX, Color colour) const;

  Engine& engine_;
  std::shared_ptr<AdSimulation> sim_;
  std::unique_ptr<SimulatedPrimaryClient> primary_;
  std::unique_ptr<SimulatedSecondaryClient> secondary_;

  // Pointer gestures that began on an ad: taken to their end. Key: PointerAction::pointerId.
  std::unordered_map<int, bool> gesture_on_ad_;
  std::vector<bool> took_;  // per PointerAction of this frame
  // What EndFrame appended last frame, to take it out again when nobody cleared the overlay.
  std::vector<OverlayQuad> appended_;
  mutable AdLabels labels_;
  std::size_t appended_at_ = 0;
};

}  // namespace kr
