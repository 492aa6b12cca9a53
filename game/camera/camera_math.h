// Angle helpers of the cameras: interpolation and critically damped smoothing of headings in
// degrees, taking the short way round.
#pragma once

namespace kickramp {

// Signed shortest difference from `from` to `to`, in (-180, 180].
float DeltaAngle(float from, float to);
// From `a` towards `b` by t (clamped to [0, 1]) along the shorter arc.
float LerpAngle(float a, float b, float t);
// Eases `current` towards `target` with smoothing time `smoothTime` seconds over `dt` seconds;
// `velocity` (units per second) carries over between calls. dt 0 leaves `current` where it is.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt);
// SmoothDamp on headings in degrees, the shorter way round.
float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float dt);

}  // namespace kickramp
