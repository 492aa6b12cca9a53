// Fitting a picture inside an area without distorting it (full-screen video, letterboxed).
#pragma once

namespace kr {

struct FitRect {
  float x = 0, y = 0, w = 0, h = 0;  // in the area's units, origin top left
};

// The largest rectangle with the content's aspect ratio that fits the area, centred. Empty when
// either size is not positive.
inline FitRect FitInside(int contentW, int contentH, int areaW, int areaH) {
  if (contentW <= 0 || contentH <= 0 || areaW <= 0 || areaH <= 0) return {};
  const float scaleW = float(areaW) / float(contentW);
  const float scaleH = float(areaH) / float(contentH);
  const float s = scaleW < scaleH ? scaleW : scaleH;
  FitRect r;
  r.w = float(contentW) * s;
  r.h = float(contentH) * s;
  r.x = (float(areaW) - r.w) * 0.5f;
  r.y = (float(areaH) - r.h) * 0.5f;
  return r;
}

}  // namespace kr
