// Shadows: one depth map from the main light over the area in front of the camera, snapped to whole
// texels so its edges hold still while the camera moves.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/render/bounds.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"

#include "engine/render/internal/renderer_impl.h"

namespace kr {

namespace {

// Orthographic projection for a view that looks along +z (our view convention), depth n..f.
Mat4 OrthoForward(float halfSize, float n, float f) {
  Mat4 r;
  r.m[0] = 1 / halfSize;
  r.m[5] = 1 / halfSize;
  // Depth n lands on -1 and f on +1: with n = 0 and f = 10 the scale is 0.2 and the offset -1, so
  // a depth of 10 gives 1. The scale is positive because the view looks along +z.
  r.m[10] = 2 / (f - n);
  r.m[14] = -(f + n) / (f - n);
  return r;
}

}  // namespace

void Renderer::Impl::FreeShadowMap() {
  if (shadow.fbo) gl.DeleteFramebuffers(1, &shadow.fbo);
  if (shadow.tex) gl.DeleteTextures(1, &shadow.tex);
  shadow = {};
}

bool Renderer::Impl::MakeShadowMap(int size, bool blend) {
  FreeShadowMap();
  // SyncTargets compares the size and blend kept here to decide whether the map must be made
  // again.
  shadow.size = size;
  shadow.blend = blend;
  gl.GenTextures(1, &shadow.tex);
  gl.BindTexture(GL_TEXTURE_2D, shadow.tex);
  gl.TexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
  // With the comparison mode below, linear filtering mixes the pass or fail results of
  // neighbouring texels, which softens the edge.
  const GLint filter = blend ? GL_LINEAR : GL_NEAREST;
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  gl.GenFramebuffers(1, &shadow.fbo);
  gl.BindFramebuffer(GL_FRAMEBUFFER, shadow.fbo);
  gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadow.tex, 0);
  const GLenum none = GL_NONE;
  // There is no colour attachment, and desktop GL can call the framebuffer incomplete if a colour
  // buffer is still selected.
  gl.DrawBuffers(1, &none);
  gl.ReadBuffer(GL_NONE);
  bool ok = gl.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  if (!ok) engine->Log().Error("render: shadow map of " + std::to_string(size) + " texels is incomplete; shadows off");
  return ok;
}

// Draws the casters into the shadow map and returns the matrix they were drawn with. MakeShadowMap
// must have run, since shadow.size divides the texel size.
Mat4 Renderer::Impl::RenderShadows(Camera& cam, const Light& light, const QualityLevelInfo& q) {
  const Object& co = cam.GetObject();
  Vec3 dir = light.Direction();
  if (dir.LengthSq() < 1e-6f) dir = {0, -1, 0};
  const float half = q.shadowDistance * 0.5f;
  Vec3 centre = co.Position() + co.Forward() * half;
  // The up vector must not be parallel to the light, so a nearly vertical light takes z instead of
  // y.
  Vec3 up = std::fabs(dir.y) > 0.99f ? Vec3{0, 0, 1} : Vec3{0, 1, 0};
  Quat rot = Quat::LookRotation(dir, up);
  // Snap the centre to whole shadow texels in light space so edges do not crawl as the camera moves.
  const float texel = (2 * half) / float(shadow.size);
  Vec3 local = rot.Inverse() * centre;
  // With a distance of 64 and 1024 texels, a texel is 0.0625, and an x of 10.1 drops to 161
  // texels, or 10.0625. The depth axis needs no snapping, as moving along it does not shift the
  // texels.
  local.x = std::floor(local.x / texel) * texel;
  local.y = std::floor(local.y / texel) * texel;
  centre = rot * local;
  const float reach = std::max(200.0f, q.shadowDistance * 2);  // casters above and behind the area
  // The eye stands reach behind the centre and the far plane is at twice that, so the centre sits
  // midway in depth. A distance of 60 gives a reach of 200 and depths from 0.1 to 400.
  Mat4 view = Mat4::TRS(centre - dir * reach, rot, Vec3::One()).Inverse();
  Mat4 lightVP = OrthoForward(half, 0.1f, reach * 2) * view;
  // A sphere round a cube of half side 1 needs a radius of about 1.732, so 1.75 takes in the
  // corners.
  BoundingSphere area{centre, half * 1.75f};

  gl.BindFramebuffer(GL_FRAMEBUFFER, shadow.fbo);
  gl.Viewport(0, 0, shadow.size, shadow.size);
  gl.Enable(GL_DEPTH_TEST);
  gl.DepthFunc(GL_LEQUAL);
  gl.DepthMask(GL_TRUE);
  gl.Clear(GL_DEPTH_BUFFER_BIT);
  gl.UseProgram(depth.id);
  gl.UniformMatrix4fv(depth.lightViewProj, 1, GL_FALSE, lightVP.m);
  gl.Disable(GL_CULL_FACE);  // thin one-sided pieces (planes) still cast
  gl.Enable(GL_POLYGON_OFFSET_FILL);
  // Pushes stored depths away from the light, more on steep slopes, so that surfaces do not shadow
  // themselves.
  gl.PolygonOffset(2.0f, 4.0f);
  // Batches are drawn without a transform of their own, so their vertices and range bounds count
  // as world space.
  const Mat4 identity;
  gl.UniformMatrix4fv(depth.model, 1, GL_FALSE, identity.m);
  auto inArea = [&](const BoundingSphere& s) { return Distance(s.centre, area.centre) <= s.radius + area.radius; };
  for (const Batch& b : batches) {
    if (!b.material.castShadows || b.material.Transparent()) continue;
    DrawBatchRuns(b, [&](std::size_t i) { return inArea(b.ranges[i].bounds); }, [] {});
  }
  for (MeshRenderer* r : renderers) {
    // Renderers in a batch were dealt with in the loop above.
    if (r->batch_ >= 0 || !r->CastShadows() || r->GetMaterial().Transparent()) continue;
    const CachedMesh& full = MeshOf(*r);
    const Mat4& world = r->GetObject().LocalToWorld();
    BoundingSphere s = TransformBounds(full.Data().boundsMin, full.Data().boundsMax, world);
    if (!inArea(s)) continue;
    // The level is chosen by distance from the viewing camera, not the light, and then moved one
    // step further along the list.
    const CachedMesh& m = AtLod(full, LodForSize(s.radius, Distance(s.centre, cam.GetObject().Position())) + 1);
    gl.UniformMatrix4fv(depth.model, 1, GL_FALSE, world.m);
    DrawElements(GpuOf(m), 0, std::uint32_t(m.Data().indices.size()));
  }
  gl.Disable(GL_POLYGON_OFFSET_FILL);
  return lightVP;
}

}  // namespace kr
