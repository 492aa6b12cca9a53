// AdaptiveResolution: the share of the window's pixels the 3D frame is drawn at, lowered step by
// step while presented frames take longer than the frame budget and raised again when the larger
// frame is expected to fit. The interface is drawn over the scaled frame at full resolution, so
// only the 3D picture softens. Fed the interval between two presents of a window run.
//
// Decisions are taken on the median of a window of frames, so one slow frame (a load, a hitch)
// moves nothing; a step up is taken only when the current median, grown by the pixel count of the
// next step, still fits well inside the budget, so the scale does not swing between two steps.
//
// Setting: render.adaptive_resolution (true): false keeps the 3D frame at the quality level's size.
#pragma once

#include <array>
#include <cstddef>

namespace kr {

class AdaptiveResolution {
 public:
  static constexpr double kBudgetSeconds = 1.0 / 60.0;
  static constexpr float kMinScale = 0.5f;  // of the quality level's own scale, per side
  static constexpr std::size_t kWindowFrames = 12;
  // A step down needs the median above the budget by this factor; a step up needs the predicted
  // median below the budget by this one.
  static constexpr double kDownAbove = 1.05;
  static constexpr double kUpBelow = 0.85;

  explicit AdaptiveResolution(bool enabled = true) : enabled_(enabled) {}

  // One presented frame of `seconds`. True when Scale() changed.
  bool AddFrame(double seconds);
  // Forgets the frames seen so far (a scene switch: its frames say nothing of the next scene's).
  void Restart() { count_ = 0; }
  // In [kMinScale, 1]; 1 while disabled.
  float Scale() const { return scale_; }
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool on);

 private:
  bool enabled_;
  float scale_ = 1.0f;
  std::array<double, kWindowFrames> frames_{};
  std::size_t count_ = 0;
};

}  // namespace kr
