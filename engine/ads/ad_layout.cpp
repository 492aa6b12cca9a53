/*
 * Computes pixel rectangles for banners and full-screen ad pages from the screen size alone, and
 * the screen edges that banners take up. Sizes in dp are multiplied by one scale, taken from the
 * shorter screen side, so proportions hold in either orientation. Nothing here keeps state.
 */
#include "engine/ads/ad_layout.h"

#include <algorithm>

namespace kr {

float AdDpScale(int screenWidth, int screenHeight) {
  int shorter = std::min(screenWidth, screenHeight);
  // A screen without area gets scale 1, which keeps later sizes from collapsing to zero.
  return shorter > 0 ? float(shorter) / 360.0f : 1.0f;
}

PixelRect BannerRect(AdSize size, AdPosition position, int screenWidth, int screenHeight) {
  const float s = AdDpScale(screenWidth, screenHeight);
  const float w = float(size.width) * s, h = float(size.height) * s;
  const float W = float(screenWidth), H = float(screenHeight);
  const float centreX = (W - w) * 0.5f, right = W - w, bottom = H - h;
  switch (position) {
    case AdPosition::Top: return {centreX, 0, w, h};
    case AdPosition::Bottom: return {centreX, bottom, w, h};
    case AdPosition::TopLeft: return {0, 0, w, h};
    case AdPosition::TopRight: return {right, 0, w, h};
    case AdPosition::BottomLeft: return {0, bottom, w, h};
    case AdPosition::BottomRight: return {right, bottom, w, h};
    case AdPosition::Center: return {centreX, (H - h) * 0.5f, w, h};
  }
  return {centreX, 0, w, h};
}

PixelRect BannerCloseRect(const PixelRect& banner, float dpScale) {
  // The 45% cap keeps the control inside the upper half of very thin banners.
  const float side = std::min(16 * dpScale, banner.h * 0.45f), margin = 2 * dpScale;
  return {banner.x + banner.w - margin - side, banner.y + margin, side, side};
}

ScreenInsets ReservedEdges(const std::vector<PixelRect>& banners, int screenWidth, int screenHeight) {
  const float W = float(screenWidth), H = float(screenHeight);
  constexpr float kTouch = 0.5f;  // pixels: a banner this close to an edge touches it
  ScreenInsets out;
  for (const PixelRect& r : banners) {
    // (band depth, area it takes, which edge)
    struct Band {
      float depth, area;
      float* edge;
    };
    // A null edge means no candidate yet, so the first touching edge is taken whatever its area.
    Band best{0, 0, nullptr};
    auto consider = [&](bool touches, float depth, float across, float* edge) {
      if (!touches || depth <= 0) return;
      const float area = depth * across;
      // On 1280 x 720, a 600 x 500 banner at the top left costs 500 * 1280 = 640000 along the top
      // but 600 * 720 = 432000 down the left, so left wins with depth 600. Ties keep the edge
      // considered first.
      if (!best.edge || area < best.area) best = {depth, area, edge};
    };
    consider(r.y <= kTouch, r.y + r.h, W, &out.top);
    consider(r.y + r.h >= H - kTouch, H - r.y, W, &out.bottom);
    consider(r.x <= kTouch, r.x + r.w, H, &out.left);
    consider(r.x + r.w >= W - kTouch, W - r.x, H, &out.right);
    // Banners sharing an edge overlap in one band, so the deepest counts, not the sum.
    if (best.edge) *best.edge = std::max(*best.edge, best.depth);
  }
  return out;
}

AdPageLayout PageLayout(int screenWidth, int screenHeight) {
  const float s = AdDpScale(screenWidth, screenHeight);
  const float W = float(screenWidth), H = float(screenHeight);
  AdPageLayout l;
  l.screen = {0, 0, W, H};
  const float margin = 12 * s, button = 36 * s, bar = 6 * s, titleH = 28 * s;
  l.close = {W - margin - button, margin, button, button};
  l.progressTrack = {0, H - bar, W, bar};
  l.title = {margin, margin, std::max(0.0f, l.close.x - 2 * margin), titleH};
  // At scale 2 the ad starts at 24 + 56 + 24 = 104, below the close button, which ends at 96.
  const float top = l.title.y + titleH + margin;
  const float bottomEdge = l.progressTrack.y - margin;
  l.ad = {W * 0.1f, top, W * 0.8f, std::max(0.0f, bottomEdge - top)};
  return l;
}

}  // namespace kr
