#include "engine/render/adaptive_resolution.h"

#include <algorithm>
#include <cmath>

namespace kr {

void AdaptiveResolution::SetEnabled(bool on) {
  enabled_ = on;
  count_ = 0;
  if (!on) scale_ = 1.0f;
}

bool AdaptiveResolution::AddFrame(double seconds) {
  if (!enabled_) return false;
  frames_[count_++] = seconds;
  if (count_ < kWindowFrames) return false;
  count_ = 0;
  std::array<double, kWindowFrames> sorted = frames_;
  std::nth_element(sorted.begin(), sorted.begin() + kWindowFrames / 2, sorted.end());
  const double median = sorted[kWindowFrames / 2];
  // Steps are kept on a grid of tenths so repeated steps do not drift.
  const int tenths = int(std::lround(scale_ * 10));
  int next = tenths;
  if (median > kBudgetSeconds * kDownAbove) {
    next = std::max(tenths - 1, int(std::lround(kMinScale * 10)));
  } else if (tenths < 10) {
    // Drawing cost grows with the pixel count, the square of the scale.
    const double grow = double(tenths + 1) * (tenths + 1) / (double(tenths) * tenths);
    if (median * grow < kBudgetSeconds * kUpBelow) next = tenths + 1;
  }
  if (next == tenths) return false;
  scale_ = float(next) / 10.0f;
  return true;
}

}  // namespace kr
