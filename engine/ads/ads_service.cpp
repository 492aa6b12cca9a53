/*
 * Connects the ad simulation to the frame loop, the screen and the pointer. Calls on policies, the
 * journal and the shown ad pass straight to the shared simulation, which the two network clients
 * also use. Each frame BeginFrame turns pointer actions into taps and closes, Update lets the
 * simulation advance, and EndFrame draws whatever it then holds. Hit testing and drawing compute
 * their rectangles from the same layout functions and screen size, so what is drawn is also what
 * can be clicked. Banner rectangles are not stored but worked out anew on each use, which lets
 * them follow a resized window.
 */
#include "engine/ads/ads_service.h"

#include <algorithm>
#include <cmath>

#include "engine/ads/ad_simulation.h"
#include "engine/ads/simulated_primary.h"
#include "engine/ads/simulated_secondary.h"
#include "engine/core/engine.h"
#include "engine/input/input_service.h"
#include "engine/surface/screen.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_service.h"

namespace kr {

namespace {

constexpr Color kPrimaryColour{0.12f, 0.40f, 0.85f};
constexpr Color kSecondaryColour{0.93f, 0.50f, 0.12f};
constexpr Color kRewardStripe{1.0f, 0.82f, 0.25f};
constexpr Color kBackdrop{0.04f, 0.04f, 0.06f};
constexpr Color kStrip{0.16f, 0.16f, 0.20f};

// Corners run top left, top right, bottom right, bottom left, with y growing downwards. Bar keeps
// the same order before its turn.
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
  // Both vectors are half extents from the centre. With length 20, thickness 4 and no turn,
  // `along` is (10, 0) and `across` is (0, 2), so the corners lie at (-10, -2), (10, -2), (10, 2)
  // and (-10, 2) from `c`.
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

// Sizes stop at zero, so a rectangle 3 pixels wide inset by 2 becomes empty instead of getting a
// width of -1.
PixelRect Inset(const PixelRect& r, float by) {
  return {r.x + by, r.y + by, std::max(0.0f, r.w - 2 * by), std::max(0.0f, r.h - 2 * by)};
}

Color NetworkColour(AdSlot slot) { return IsSecondary(slot) ? kSecondaryColour : kPrimaryColour; }

const char* NetworkName(AdSlot slot) { return IsSecondary(slot) ? "Secondary network" : "Primary network"; }

const char* KindName(AdSlot slot) {
  switch (slot) {
    case AdSlot::PrimaryInterstitial:
    case AdSlot::SecondaryInterstitial: return "Interstitial";
    case AdSlot::PrimaryRewarded:
    case AdSlot::SecondaryRewarded: return "Rewarded video";
    case AdSlot::PrimaryBanner: return "Banner";
  }
  return "Ad";
}

// A cross of two bars in `r`.
void Cross(std::vector<OverlayQuad>& out, const PixelRect& r, Color colour) {
  const Vec2 centre{r.x + r.w * 0.5f, r.y + r.h * 0.5f};
  // Both measures come from the width alone: a box 100 pixels wide gets bars of 75 by 12. Callers
  // pass the close control's box, or an inset of it.
  const float arm = r.w * 0.75f, thick = r.w * 0.12f;
  out.push_back(Bar(centre, arm, thick, kPi / 4, colour));
  out.push_back(Bar(centre, arm, thick, -kPi / 4, colour));
}

// Compares exactly, without a tolerance, because EndFrame uses it to recognise its own untouched
// copies from the frame before. A quad that differs in corners, texture coordinates, clip, colour
// or texture counts as someone else's.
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

// Defined here because the header only declares the client classes, and destroying a unique_ptr
// needs the complete type.
AdsService::~AdsService() = default;

PrimaryAdsClient& AdsService::Primary() { return *primary_; }
SecondaryAdsClient& AdsService::Secondary() { return *secondary_; }

const AdPolicy& AdsService::Policy(AdSlot slot) const { return sim_->Policy(slot); }
void AdsService::SetPolicy(AdSlot slot, AdPolicy policy) { sim_->SetPolicy(slot, std::move(policy)); }
void AdsService::SetSeed(std::uint64_t seed) { sim_->SetSeed(seed); }

bool AdsService::SetPolicyValue(std::string_view key, const Settings::Value& value, std::string& error) {
  std::string_view rest = key;
  if (rest.starts_with("ads.")) rest.remove_prefix(4);
  // Splits at the last dot, since slot names contain one themselves:
  // "ads.primary.interstitial.fill_rate" gives the slot "primary.interstitial" and the field
  // "fill_rate". A key without any dot is refused below.
  const std::size_t dot = rest.rfind('.');
  AdSlot slot;
  if (dot == std::string_view::npos || !ParseAdSlot(rest.substr(0, dot), slot)) {
    error = "ads." + std::string(rest) +
            ": unknown key; expected <slot>.<field> with a slot of primary.interstitial, primary.rewarded, "
            "primary.banner, secondary.interstitial or secondary.rewarded";
    return false;
  }
  // Edits a copy, so a refused value never reaches the simulation and onPolicyChanged runs only
  // for a change that was accepted.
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
  // The same condition that PressClose tests and Draw uses for the button's colour; the three have
  // to change together.
  s.closeAvailable = !page->lockedUntilEnd || page->completed;
  return s;
}

AdsService::ScreenSize AdsService::Screen() const {
  // Without a ScreenInfo the default size stands in, so banner rectangles and ClickAt still work
  // in a run that has no window.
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

// An index past the end reads as not taken, which also covers frames with no input service or no
// actions, where the list stays empty.
bool AdsService::TookPointerAction(std::size_t index) const { return index < took_.size() && took_[index]; }

bool AdsService::ClickAt(Vec2 p) {
  const ScreenSize screen = Screen();
  // An open page takes the click wherever it lands, even outside both the ad and the close button,
  // so nothing falls through to a banner or the game beneath. A press on a locked close button is
  // taken as well, though it closes nothing.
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
    const PixelRect rect = BannerRect(b.size, b.position, screen.width, screen.height);
    if (!rect.Contains(p)) continue;
    // The close control lies within the area tested as the banner, so it is checked first;
    // otherwise dismissing a banner would count as a tap on the ad.
    if (BannerCloseRect(rect, AdDpScale(screen.width, screen.height)).Contains(p)) {
      (*it)->visible = false;  // dismissed by the player until the game shows it again
      engine_.Log().Info("ads: banner closed by its close control");
    } else if (b.tapped) {
      b.tapped();
    }
    return true;
  }
  return false;
}

void AdsService::BeginFrame() {
  // Checked every frame because the service may appear after this one was built. A hook that is
  // already set is left alone, so the function is installed once and afterwards reads the banners
  // live whenever it is called.
  if (auto* screen = engine_.GetService<ScreenInfo>(); screen && !screen->reservedEdges) {
    // The simulation is shared, so the screen may outlive this service and still ask.
    std::weak_ptr<AdSimulation> sim = sim_;
    screen->reservedEdges = [sim](int width, int height) {
      std::vector<PixelRect> shown;
      if (auto s = sim.lock())
        for (const auto& b : s->Banners())
          if (b->alive && b->loaded && b->visible) shown.push_back(BannerRect(b->size, b->position, width, height));
      return ReservedEdges(shown, width, height);
    };
  }
  ReadPointer();
}

void AdsService::ReadPointer() {
  // Cleared before the early returns, so the marks of an earlier frame cannot be read against this
  // frame's actions.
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
    // Who owns a gesture is settled at its press and looked up by pointer id, so several fingers
    // can be down at once, some on an ad and some on the game.
    auto gesture = gesture_on_ad_.find(a.pointerId);
    const bool onAd = gesture != gesture_on_ad_.end();
    switch (a.kind) {
      case PointerAction::Kind::Down:
        // A press that misses every ad leaves no entry, so the gesture stays with the game even if
        // it later ends over a banner.
        if (CoversPoint(p)) {
          gesture_on_ad_[a.pointerId] = true;
          took_[i] = true;
        }
        break;
      case PointerAction::Kind::Up:
        if (onAd) {
          gesture_on_ad_.erase(gesture);
          took_[i] = true;
          // The click counts at the point of release. A press on a banner that is let go elsewhere
          // is still taken, but ClickAt finds no ad there and does nothing, unless a page is open.
          ClickAt(p);
        } else {
          // The press was not on an ad, yet a page may have opened while the pointer was down. The
          // release is then withheld from the game, but it does not click the page.
          took_[i] = BlocksPointerInput();
        }
        break;
      case PointerAction::Kind::Cancel:
        // A cancelled gesture is forgotten without a click. Leaving its entry behind would make a
        // later release with the same pointer id look like the end of a press on an ad.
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
  // Emptied only after the comparison above, which needs last frame's quads.
  appended_.clear();
  Draw(appended_, {screen->width, screen->height});
  labels_.EndFrame();
  // Noted before the insert, as the place where this frame's ad quads begin. With 40 interface
  // quads and 6 ad quads it is 40; if the next frame still finds 46 with the same last six, the
  // list is cut back to 40 before new ones go in.
  appended_at_ = quads.size();
  quads.insert(quads.end(), appended_.begin(), appended_.end());
}

void AdsService::Label(std::vector<OverlayQuad>& out, const std::string& text, bool bold, float pixelSize,
                       const PixelRect& box, float alignX, Color colour) const {
  auto* ui = engine_.GetService<UiService>();
  // Runs that draw nothing rasterise no text, as the interface does.
  if (!ui || !ui->Drawing()) return;
  TexturePtr t = labels_.Get(ui->FontFor(bold ? FontStyle::Bold : FontStyle::Normal), text, int(std::lround(pixelSize)));
  if (!t) return;
  const float w = float(t->Width()), h = float(t->Height());
  // Shrinks but never enlarges, by one factor for both directions so letters keep their
  // proportions. Text of 200 by 20 in a box of 100 by 16 gets min(1, 0.5, 0.8) = 0.5 and is drawn
  // at 100 by 10.
  const float fit = std::min({1.0f, box.w / w, box.h / h});
  const PixelRect at{box.x + (box.w - w * fit) * alignX, box.y + (box.h - h * fit) * 0.5f, w * fit, h * fit};
  OverlayQuad q = Quad(at, colour);
  q.texture = std::move(t);
  out.push_back(std::move(q));
}

void AdsService::DrawBanner(std::vector<OverlayQuad>& out, const VisibleBanner& b, float dp) const {
  out.push_back(Quad(b.rect, Color::White()));
  // The white quad beneath stays visible as a border 2 dp wide. Quads are appended from back to
  // front throughout, so moving one changes what covers what.
  const PixelRect inner = Inset(b.rect, 2 * dp);
  out.push_back(Quad(inner, kPrimaryColour));
  const bool medium = b.size == AdSize::MediumRectangle();
  const std::string slot = medium ? "Medium rectangle " : "Banner ";
  const std::string size = std::to_string(b.size.width) + " x " + std::to_string(b.size.height);
  // The "Ad" badge in the top left corner.
  const PixelRect badge{inner.x, inner.y, 18 * dp, 11 * dp};
  out.push_back(Quad(badge, kRewardStripe));
  Label(out, "Ad", true, 8 * dp, Inset(badge, 1 * dp), 0.5f, kBackdrop);
  const PixelRect close = BannerCloseRect(b.rect, dp);
  if (medium) {
    const PixelRect art = {inner.x + 16 * dp, inner.y + 30 * dp, inner.w - 32 * dp, inner.h * 0.45f};
    out.push_back(Quad(art, Lerp(kPrimaryColour, Color::White(), 0.35f)));
    Label(out, "Test ad", true, 30 * dp, art, 0.5f, Color::White());
    Label(out, NetworkName(AdSlot::PrimaryBanner), false, 14 * dp,
          {inner.x, art.y + art.h + 8 * dp, inner.w, 18 * dp}, 0.5f, Color::White());
    Label(out, slot + size, false, 12 * dp, {inner.x, art.y + art.h + 30 * dp, inner.w, 16 * dp}, 0.5f,
          Color::White());
  } else {
    // The text gets what remains between the badge and the close control, so a narrow banner
    // shrinks its labels rather than running them under either.
    const float left = badge.x + badge.w + 6 * dp, right = close.x - 4 * dp;
    Label(out, "Test ad", true, 18 * dp, {left, inner.y + 2 * dp, right - left, 22 * dp}, 0, Color::White());
    Label(out, std::string(NetworkName(AdSlot::PrimaryBanner)) + "  |  " + slot + size, false, 10 * dp,
          {left, inner.y + 25 * dp, right - left, 14 * dp}, 0, Color::White());
  }
  out.push_back(Quad(close, Color::White()));
  Cross(out, Inset(close, close.w * 0.1f), kBackdrop);
}

void AdsService::Draw(std::vector<OverlayQuad>& out, ScreenSize screen) const {
  const float dp = AdDpScale(screen.width, screen.height);
  // Banners go in first, so an open page, whose backdrop follows, covers them.
  for (const VisibleBanner& b : VisibleBanners()) DrawBanner(out, b, dp);

  const SimPage* page = sim_->Page();
  if (!page) return;
  const AdPageLayout l = PageLayout(screen.width, screen.height);
  const Color network = NetworkColour(page->slot);
  out.push_back(Quad(l.screen, kBackdrop));
  out.push_back(Quad(l.ad, network));
  out.push_back(Quad(Inset(l.ad, 16 * dp), Lerp(network, Color::White(), 0.35f)));
  if (page->slot == AdSlot::PrimaryRewarded || page->slot == AdSlot::SecondaryRewarded)
    out.push_back(Quad({l.ad.x, l.ad.y + l.ad.h * 0.85f, l.ad.w, l.ad.h * 0.15f}, kRewardStripe));

  // The creative: "Test ad" over the network and the slot.
  const PixelRect art = Inset(l.ad, 16 * dp);
  Label(out, "Test ad", true, 56 * dp, {art.x, art.y + art.h * 0.22f, art.w, art.h * 0.3f}, 0.5f, Color::White());
  Label(out, std::string(NetworkName(page->slot)) + "  |  " + KindName(page->slot), false, 20 * dp,
        {art.x, art.y + art.h * 0.56f, art.w, 26 * dp}, 0.5f, Color::White());
  const std::string slotLine = "Slot " + std::string(AdSlotName(page->slot)) +
                               (page->placement.empty() ? std::string() : ", placement " + page->placement);
  Label(out, slotLine, false, 14 * dp, {art.x, art.y + art.h * 0.56f + 30 * dp, art.w, 20 * dp}, 0.5f,
        Color::White());

  // The title strip: the network's colour as a swatch, the label, the countdown.
  out.push_back(Quad(l.title, kStrip));
  out.push_back(Quad({l.title.x, l.title.y, l.title.h, l.title.h}, network));
  const bool rewarded = page->slot == AdSlot::PrimaryRewarded || page->slot == AdSlot::SecondaryRewarded;
  const double left = std::max(0.0, page->lengthSeconds - page->elapsedSeconds);
  // Rounds up, so 4.2 seconds left reads "5 s" and the last fraction of a second still reads "1
  // s", never "0 s". A page finished early by a script shows the final text too, through
  // `completed`.
  const std::string countdown = page->completed || left <= 0
                                    ? (rewarded ? "Reward granted" : "Ad complete")
                                    : (rewarded ? "Reward in " : "Ends in ") + std::to_string(int(std::ceil(left))) + " s";
  const PixelRect text{l.title.x + l.title.h + 8 * dp, l.title.y, l.title.w - l.title.h - 16 * dp, l.title.h};
  Label(out, std::string("Test ad  |  ") + NetworkName(page->slot) + "  |  " + KindName(page->slot), true, 13 * dp,
        {text.x, text.y, text.w * 0.65f, text.h}, 0, Color::White());
  Label(out, countdown, false, 13 * dp, {text.x + text.w * 0.65f, text.y, text.w * 0.35f, text.h}, 1, Color::White());

  // A page of zero length counts as full, which avoids dividing by zero; the clamp below keeps the
  // bar inside its track.
  const double progress = page->lengthSeconds > 0 ? page->elapsedSeconds / page->lengthSeconds : 1.0;
  out.push_back(Quad(l.progressTrack, kStrip));
  out.push_back(Quad({l.progressTrack.x, l.progressTrack.y, l.progressTrack.w * float(std::clamp(progress, 0.0, 1.0)),
                      l.progressTrack.h},
                     Color::White()));

  const bool available = !page->lockedUntilEnd || page->completed;
  const Color button = available ? Color::White() : Color{0.45f, 0.45f, 0.45f, 0.7f};
  const Color cross = available ? kBackdrop : Color{0.25f, 0.25f, 0.25f, 0.7f};
  out.push_back(Quad(l.close, button));
  Cross(out, l.close, cross);
}

}  // namespace kr
