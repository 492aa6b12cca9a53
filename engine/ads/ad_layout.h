// Where the simulated networks draw, in window pixels (origin top left, y down): banners at their
// size and anchor, and the parts of a full-screen ad page. Pure functions of the screen size, so
// drawing, pointer hit tests and tests agree.
//
// Banner sizes are in dp. A phone held in landscape is about 360 dp tall, so one dp is the
// shorter screen side / 360 pixels: a 1280 x 720 window draws the 320 x 50 banner as 640 x 100.
#pragma once

#include <vector>

#include "engine/ads/primary_client.h"
#include "engine/core/math.h"
#include "engine/surface/screen.h"

namespace kr {

struct PixelRect {
  float x = 0, y = 0, w = 0, h = 0;
  bool Contains(Vec2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
  bool operator==(const PixelRect&) const = default;
};

float AdDpScale(int screenWidth, int screenHeight);  // window pixels per dp

PixelRect BannerRect(AdSize size, AdPosition position, int screenWidth, int screenHeight);

// The close control in a banner's top right corner.
PixelRect BannerCloseRect(const PixelRect& banner, float dpScale);

// The bands of the screen's edges that the banners claim, so that the interface keeps out from
// under them. Each banner claims one band along an edge it touches: the one that leaves the most
// of the screen (the top-centre banner: its height across the top; the top-left medium rectangle:
// its width down the left side, since a page fits beside it at every aspect ratio but not below
// it). A banner that touches no edge claims nothing.
ScreenInsets ReservedEdges(const std::vector<PixelRect>& banners, int screenWidth, int screenHeight);

// A full-screen ad page: an opaque backdrop over the whole screen, the ad itself in the middle,
// a title strip above it (the network's name and the countdown), a close button in the top right
// corner and a progress bar along the bottom edge.
struct AdPageLayout {
  PixelRect screen, ad, title, close, progressTrack;
};

AdPageLayout PageLayout(int screenWidth, int screenHeight);

}  // namespace kr
