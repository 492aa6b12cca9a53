#include "engine/ads/ads_service.h"

#include <algorithm>
#include <cmath>

#include "engine/ads/ad_simulation.h"
#include "engine/ads/simulated_primary.h"
#include "engine/ads/simulated_secondary.h"
#include "engine/core/engine.h"
#include "engine/input/input_service.h"
#include "engine/render/screen.h"

namespace kr {

namespace {

constexpr Color kPrimaryColour{0.12f, 0.40f, 0.85f};
constexpr Color kSecondaryColour{0.93f, 0.50f, 0.12f};
constexpr Color kRewardStripe{1.0f, 0.82f, 0.25f};
constexpr Color kBackdrop{0.04f, 0.04f, 0.06f};
constexpr Color kStrip{0.16f, 0.16f, 0.20f};

OverlayQuad Quad(const PixelRect& r, Color c) {
  OverlayQuad q;
  q.p[0] = {r.x, r.y};
  q.p[1] = {r.x + r.w, r.y};
  q.p[2] = {r.x + r.w, r.y + r.h};
  q.p[3] = {r.x, r.y + r.h};
  q.color = c;
  return q;
}

// A bar of `length` x `thickness` pixels centred on `c`, turned by `radians`.
OverlayQuad Bar(Vec2 c, float length, float thickness, float radians, Color colour) {
  const Vec2 along{std::cos(radians) * length * 0.5f, std::sin(radians) * length * 0.5f};
  const Vec2 across{-std::sin(radians) * thickness * 0.5f, std::cos(radians) * thickness * 0.5f};
  OverlayQuad q;
  q.p[0] = c - along - across;
  q.p[1] = c + along - across;
  q.p[2] = c + along + across;
  q.p[3] = c - along + across;
  q.color = colour;
  return q;
}

PixelRect Inset(const PixelRect& r, float by) {
  return {r.x + by, r.y + by, std::max(0.0f, r.w - 2 * by), std::max(0.0f, r.h - 2 * by)};
}

Color NetworkColour(AdSlot slot) { return IsSecondary(slot) ? kSecondaryColour : kPrimaryColour; }

bool SameQuad(const OverlayQuad& a, const OverlayQuad& b) {
  for (int i = 0; i < 4; ++i)
    if (!(a.p[i] == b.p[i]) || !(a.uv[i] == b.uv[i]) || a.clip[i] != b.clip[i]) return false;
  return a.color == b.color && a.texture == b.texture;
}

}  // namespace

AdsService::AdsService(Engine& engine)
    : engine_(engine), sim_(std::make_shared<AdSimulation>(engine.Log(), engine.GetSettings(), engine.GetTime())) {
  primary_ = std::make_unique<SimulatedPrimaryClient>(sim_);
  secondary_ = std::make_unique<SimulatedSecondaryClient>(sim_);
}

AdsService::~AdsService() = default;

PrimaryAdsClient& AdsService::Primary() { return *primary_; }
SecondaryAdsClient& AdsService::Secondary() { return *secondary_; }

const AdPolicy& AdsService::Policy(AdSlot slot) const { return sim_->Policy(slot); }
void AdsService::SetPolicy(AdSlot slot, AdPolicy policy) { sim_->SetPolicy(slot, std::move(policy)); }
void AdsService::SetSeed(std::uint64_t seed) { sim_->SetSeed(seed); }

bool AdsService::SetPolicyValue(std::string_view key, const Settings::Value& value, std::string& error) {
  std::string_view rest = key;
  if (rest.starts_with("ads.")) rest.remove_prefix(4);
  const std::size_t dot = rest.rfind('.');
  AdSlot slot;
  if (dot == std::string_view::npos || !ParseAdSlot(rest.substr(0, dot), slot)) {
    error = "ads." + std::string(rest) +
            ": unknown key; expected <slot>.<field> with a slot of primary.interstitial, primary.rewarded, "
            "primary.banner, secondary.interstitial or secondary.rewarded";
    return false;
  }
  AdPolicy policy = sim_->Policy(slot);
  if (!ApplyPolicyField(slot, rest.substr(dot + 1), value, policy, error)) return false;
  sim_->SetPolicy(slot, std::move(policy));
  return true;
}

const std::vector<std::string>& AdsService::Journal() const { return sim_->Journal(); }
void AdsService::ClearJournal() { sim_->ClearJournal(); }

std::optional<ShownAd> AdsService::Shown() const {
  const SimPage* page = sim_->Page();
  if (!page) return std::nullopt;
  ShownAd s;
  s.slot = page->slot;
  s.placement = page->placement;
  s.elapsedSeconds = page->elapsedSeconds;
  s.lengthSeconds = page->lengthSeconds;
  s.completed = page->completed;
  s.closeAvailable = !page->lockedUntilEnd || page->completed;
  return s;
}

AdsService::ScreenSize AdsService::Screen() const {
  if (const auto* screen = engine_.GetService<ScreenInfo>()) return {screen->width, screen->height};
  const ScreenInfo defaults;
  return {defaults.width, defaults.height};
}

std::vector<VisibleBanner> AdsService::VisibleBanners() const {
  const ScreenSize screen = Screen();
  std::vector<VisibleBanner> out;
  for (const auto& b : sim_->Banners())
    if (b->alive && b->loaded && b->visible)
      out.push_back({b->size, b->position, BannerRect(b->size, b->position, screen.width, screen.height)});
  return out;
}

bool AdsService::CloseShownAd() { return sim_->PressClose(); }
bool AdsService::FinishShownAd() { return sim_->FinishPage(); }
bool AdsService::SkipShownAd() { return sim_->SkipPage(); }

bool AdsService::BlocksPointerInput() const { return sim_->Page() != nullptr; }

bool AdsService::CoversPoint(Vec2 p) const {
  if (sim_->Page()) return true;
  for (const VisibleBanner& b : VisibleBanners())
    if (b.rect.Contains(p)) return true;
  return false;
}

bool AdsService::TookPointerAction(std::size_t index) const { return index < took_.size() && took_[index]; }

bool AdsService::ClickAt(Vec2 p) {
  const ScreenSize screen = Screen();
  if (sim_->Page()) {
    const AdPageLayout layout = PageLayout(screen.width, screen.height);
    if (layout.close.Contains(p)) {
      sim_->PressClose();
    } else if (layout.ad.Contains(p)) {
      sim_->TapPage();
    }
    return true;
  }
  // The banner made last lies on top.
  const auto& banners = sim_->Banners();
  for (auto it = banners.rbegin(); it != banners.rend(); ++it) {
    const SimBanner& b = **it;
    if (!b.alive || !b.loaded || !b.visible) continue;
    if (!BannerRect(b.size, b.position, screen.width, screen.height).Contains(p)) continue;
    if (b.tapped) b.tapped();
    return true;
  }
  return false;
}

void AdsService::BeginFrame() { ReadPointer(); }

void AdsService::ReadPointer() {
  took_.clear();
  auto* input = engine_.GetService<InputService>();
  if (!input) return;
  const auto& actions = input->PointerActions();
  if (actions.empty()) return;
  const float height = float(Screen().height);
  took_.assign(actions.size(), false);
  for (std::size_t i = 0; i < actions.size(); ++i) {
    const PointerAction& a = actions[i];
    // Input counts y up from the bottom edge; the overlay counts it down from the top.
    const Vec2 p{a.position.x, height - a.position.y};
    auto gesture = gesture_on_ad_.find(a.pointerId);
    const bool onAd = gesture != gesture_on_ad_.end();
    switch (a.kind) {
      case PointerAction::Kind::Down:
        if (CoversPoint(p)) {
          gesture_on_ad_[a.pointerId] = true;
          took_[i] = true;
        }
        break;
      case PointerAction::Kind::Up:
        if (onAd) {
          gesture_on_ad_.erase(gesture);
          took_[i] = true;
          ClickAt(p);
        } else {
          took_[i] = BlocksPointerInput();
        }
        break;
      case PointerAction::Kind::Cancel:
        if (onAd) gesture_on_ad_.erase(gesture);
        took_[i] = onAd || BlocksPointerInput();
        break;
      case PointerAction::Kind::Move:
      case PointerAction::Kind::Scroll:
        took_[i] = onAd || CoversPoint(p);
        break;
    }
  }
  // The interface acts only on actions nobody above it took.
  for (std::size_t i = 0; i < took_.size(); ++i)
    if (took_[i]) input->TakePointerAction(i);
}

void AdsService::Update() { sim_->Advance(); }

void AdsService::EndFrame() {
  auto* screen = engine_.GetService<ScreenInfo>();
  if (!screen) return;
  auto& quads = screen->overlay.quads;
  // The interface clears the overlay before it fills it. In a run without one, last frame's quads
  // are still there: take them out rather than pile them up.
  if (!appended_.empty() && quads.size() == appended_at_ + appended_.size() &&
      std::equal(appended_.begin(), appended_.end(), quads.begin() + std::ptrdiff_t(appended_at_), SameQuad))
    quads.resize(appended_at_);
  appended_.clear();
  Draw(appended_, {screen->width, screen->height});
  appended_at_ = quads.size();
  quads.insert(quads.end(), appended_.begin(), appended_.end());
}

void AdsService::Draw(std::vector<OverlayQuad>& out, ScreenSize screen) const {
  const float dp = AdDpScale(screen.width, screen.height);
  for (const VisibleBanner& b : VisibleBanners()) {
    out.push_back(Quad(b.rect, Color::White()));
    const PixelRect inner = Inset(b.rect, 2 * dp);
    out.push_back(Quad(inner, kPrimaryColour));
    out.push_back(Quad({inner.x, inner.y, 16 * dp, 10 * dp}, kRewardStripe));  // the "Ad" badge
  }

  const SimPage* page = sim_->Page();
  if (!page) return;
  const AdPageLayout l = PageLayout(screen.width, screen.height);
  const Color network = NetworkColour(page->slot);
  out.push_back(Quad(l.screen, kBackdrop));
  out.push_back(Quad(l.ad, network));
  out.push_back(Quad(Inset(l.ad, 16 * dp), Lerp(network, Color::White(), 0.35f)));
  if (page->slot == AdSlot::PrimaryRewarded || page->slot == AdSlot::SecondaryRewarded)
    out.push_back(Quad({l.ad.x, l.ad.y + l.ad.h * 0.85f, l.ad.w, l.ad.h * 0.15f}, kRewardStripe));

  // The title strip carries the network's colour as a swatch; the network's name and the
  // countdown are added as text once engine/ui has a text rasteriser.
  out.push_back(Quad(l.title, kStrip));
  out.push_back(Quad({l.title.x, l.title.y, l.title.h, l.title.h}, network));

  const double progress = page->lengthSeconds > 0 ? page->elapsedSeconds / page->lengthSeconds : 1.0;
  out.push_back(Quad(l.progressTrack, kStrip));
  out.push_back(Quad({l.progressTrack.x, l.progressTrack.y, l.progressTrack.w * float(std::clamp(progress, 0.0, 1.0)),
                      l.progressTrack.h},
                     Color::White()));

  const bool available = !page->lockedUntilEnd || page->completed;
  const Color button = available ? Color::White() : Color{0.45f, 0.45f, 0.45f, 0.7f};
  const Color cross = available ? kBackdrop : Color{0.25f, 0.25f, 0.25f, 0.7f};
  out.push_back(Quad(l.close, button));
  const Vec2 centre{l.close.x + l.close.w * 0.5f, l.close.y + l.close.h * 0.5f};
  const float arm = l.close.w * 0.75f, thick = l.close.w * 0.12f;
  out.push_back(Bar(centre, arm, thick, kPi / 4, cross));
  out.push_back(Bar(centre, arm, thick, -kPi / 4, cross));
}

}  // namespace kr
