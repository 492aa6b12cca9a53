// Particles: every live particle of every system as a camera-facing quad in one dynamic buffer,
// built once a frame and drawn by each camera.
#include <cstddef>
#include <vector>

#include "engine/render/camera.h"

#include "engine/render/internal/renderer_impl.h"

namespace kr {

// Expands the live particles into quads once, then draws that same buffer for each camera.
// BuildParticles has to come first: it fills particleVbo and sets particleQuadCount, from which
// DrawParticles takes its index count. The corners are stored as plain -1 to 1 offsets with no
// camera in them, and each draw supplies its own right and up vectors.
void Renderer::Impl::BuildParticles() {
  particleScratch.clear();
  const double now = engine->GetTime().time;
  const float keep = Quality().particleFraction;
  for (ParticleSystem* p : particleSystems)
    if (!p->cycles_.empty()) p->CollectParticles(now, keep, particleScratch);
  // Set before the early return, so a frame without particles leaves 0 here and DrawParticles does
  // not draw the previous buffer again.
  particleQuadCount = int(particleScratch.size());
  stats.particles = particleQuadCount;
  if (particleScratch.empty()) return;
  floatScratch.clear();
  floatScratch.reserve(particleScratch.size() * 4 * kParticleFloats);
  // Corners go round the quad, as the shared indices 0 1 2 and 0 2 3 expect.
  static constexpr float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  for (const ParticleSystem::Particle& pt : particleScratch)
    for (const auto& c : corners)
      floatScratch.insert(floatScratch.end(), {pt.position.x, pt.position.y, pt.position.z, c[0], c[1], pt.color.r,
                                               pt.color.g, pt.color.b, pt.color.a, pt.size});
  EnsureQuadIndices(particleScratch.size());
  UploadScratch(particleVbo, particleVertexCapacity);
}

void Renderer::Impl::DrawParticles(const Camera& cam, const Mat4& viewProj) {
  if (particleQuadCount == 0) return;
  const Object& o = cam.GetObject();
  Vec3 right = o.Right(), up = o.Up();
  gl.UseProgram(particle.id);
  gl.UniformMatrix4fv(particle.viewProj, 1, GL_FALSE, viewProj.m);
  gl.Uniform3f(particle.camRight, right.x, right.y, right.z);
  gl.Uniform3f(particle.camUp, up.x, up.y, up.z);
  gl.Enable(GL_BLEND);
  gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  gl.DepthMask(GL_FALSE);
  gl.Disable(GL_CULL_FACE);
  gl.BindVertexArray(particleVao);
  gl.DrawElements(GL_TRIANGLES, GLsizei(particleQuadCount * 6), GL_UNSIGNED_INT, nullptr);
  ++stats.drawCalls;
  stats.triangles += particleQuadCount * 2;
  // Depth clears obey this mask too, so leaving it off would make a later clear do nothing.
  gl.DepthMask(GL_TRUE);
  gl.Disable(GL_BLEND);
}

}  // namespace kr
