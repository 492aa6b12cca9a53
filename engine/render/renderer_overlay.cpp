// Overlay: the interface's quads over the finished 3D frame, in list order, one call per run of
// quads that share a texture and a clip rectangle.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/render/internal/renderer_impl.h"

namespace kr {

// Packs the screen's quads into one vertex buffer and blends them over the finished frame.
// Vertices keep list order and the draw loop never reorders, so a later quad lies over an earlier
// one. EnsureQuadIndices and UploadScratch must both run before the loop, which only indexes into
// what they stored. Blending and the scissor test are off again on leaving.
void Renderer::Impl::DrawOverlay() {
  if (!screen || screen->overlay.quads.empty()) return;
  const auto& quads = screen->overlay.quads;
  stats.overlayQuads = int(quads.size());
  floatScratch.clear();
  floatScratch.reserve(quads.size() * 4 * kOverlayFloats);
  for (const OverlayQuad& q : quads)
    for (int i = 0; i < 4; ++i)
      floatScratch.insert(floatScratch.end(),
                          {q.p[i].x, q.p[i].y, q.uv[i].x, q.uv[i].y, q.color.r, q.color.g, q.color.b, q.color.a});
  EnsureQuadIndices(quads.size());
  UploadScratch(overlayVbo, overlayVertexCapacity);

  // When SyncTargets has freed this target its fbo is 0, which is the window's own framebuffer.
  gl.BindFramebuffer(GL_FRAMEBUFFER, final.fbo);
  gl.Viewport(0, 0, width, height);
  gl.Disable(GL_DEPTH_TEST);
  gl.Disable(GL_CULL_FACE);
  gl.Enable(GL_BLEND);
  gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  gl.UseProgram(overlay.id);
  gl.Uniform2f(overlay.screen, float(width), float(height));
  gl.Uniform1i(overlay.tex, 0);
  gl.ActiveTexture(GL_TEXTURE0);
  gl.BindVertexArray(overlayVao);

  // Consecutive quads with the same texture and clip go out in one call.
  std::size_t start = 0;
  while (start < quads.size()) {
    const OverlayQuad& head = quads[start];
    std::size_t end = start + 1;
    while (end < quads.size() && quads[end].texture == head.texture &&
           std::memcmp(quads[end].clip, head.clip, sizeof head.clip) == 0)
      ++end;
    // A negative clip width means no clipping; a width of 0 still clips and hides the whole run.
    if (head.clip[2] >= 0) {
      gl.Enable(GL_SCISSOR_TEST);
      int x = int(std::floor(head.clip[0])), w = int(std::ceil(head.clip[2]));
      // Clips count y from the top, GL from the bottom: at height 720, a clip at y 100 with height
      // 50 starts at 720 - 100 - 50 = 570.
      int h = int(std::ceil(head.clip[3])), y = height - int(std::floor(head.clip[1])) - h;
      gl.Scissor(x, y, std::max(w, 0), std::max(h, 0));
    } else {
      gl.Disable(GL_SCISSOR_TEST);
    }
    gl.BindTexture(GL_TEXTURE_2D, TextureId(head.texture));
    // Each quad owns six indices, so a run of quads 3 and 4 draws 12 indices from byte 3 * 6 * 4 =
    // 72.
    gl.DrawElements(GL_TRIANGLES, GLsizei((end - start) * 6), GL_UNSIGNED_INT,
                    reinterpret_cast<void*>(start * 6 * sizeof(std::uint32_t)));
    ++stats.drawCalls;
    stats.triangles += (end - start) * 2;
    start = end;
  }
  gl.Disable(GL_SCISSOR_TEST);
  gl.Disable(GL_BLEND);
}

}  // namespace kr
