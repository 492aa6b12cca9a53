// Cameras: each enabled camera draws, after its shadow map, the moving pieces, the static batches,
// the sky, the particles and then every transparent piece from far to near.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/render/bounds.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/internal/renderer_impl.h"

namespace kr {

namespace {

// Copies the upper-left 3x3 of a column-major 4x4 and drops the translation: out[5] (column 1, row
// 2) comes from m.m[6].
void Mat3From(const Mat4& m, float out[9]) {
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 3; ++r) out[c * 3 + r] = m.m[c * 4 + r];
}

}  // namespace

// firstIndex counts indices, while GL wants a byte offset into the bound index buffer: with 2-byte
// indices, 300 becomes byte 600. An empty range returns before it can count as a draw call.
void Renderer::Impl::DrawElements(const GpuMesh& m, std::uint32_t firstIndex, std::uint32_t count) {
  if (!count) return;
  gl.BindVertexArray(m.vao);
  gl.DrawElements(GL_TRIANGLES, GLsizei(count), m.indexType, reinterpret_cast<void*>(std::uintptr_t(firstIndex) * m.IndexBytes()));
  ++stats.drawCalls;
  stats.triangles += count / 3;
}

// Sets uniforms of the lit program, which must already be current. `who` only supplies the object
// path that goes with the texture request.
void Renderer::Impl::BindMaterial(const Material& m, const MeshRenderer& who) {
  gl.Uniform4f(lit.color, m.color.r, m.color.g, m.color.b, m.color.a);
  gl.Uniform2f(lit.uvScale, m.textureScale.x, m.textureScale.y);
  gl.Uniform2f(lit.uvOffset, m.textureOffset.x, m.textureOffset.y);
  GLuint tex = whiteTex;
  if (!m.texture.empty()) tex = TextureId(ContentTexture(m.texture, "MeshRenderer.texture on " + who.GetObject().Path(), true));
  gl.Uniform1i(lit.textured, tex != whiteTex ? 1 : 0);
  gl.ActiveTexture(GL_TEXTURE0);
  gl.BindTexture(GL_TEXTURE_2D, tex);
}

void Renderer::Impl::DrawCamera(Camera& cam) {
  const QualityLevelInfo& q = Quality();
  const Light* light = MainLight();
  const Vec3 camPos = cam.GetObject().Position();
  const float aspect = float(scene.width) / float(scene.height);
  const Mat4 viewProj = cam.ProjectionMatrix(aspect) * cam.ViewMatrix();
  const Frustum frustum = Frustum::FromViewProjection(viewProj);

  // Mode 0 is no shadows, 1 a single lookup, 2 the filtered one. If any condition below fails, the
  // shadow pass is skipped and the mode stays 0.
  Mat4 lightVP;
  int shadowMode = 0;
  if (light && q.shadows && light->shadows && shadow.fbo && light->intensity > 0) {
    lightVP = RenderShadows(cam, *light, q);
    shadowMode = q.softShadows ? 2 : 1;
  }
  // Must follow RenderShadows: it binds the scene framebuffer and sets its viewport for everything
  // drawn below.
  ClearCamera(cam);
  SetLitPass(viewProj, camPos, lightVP, shadowMode);

  auto visible = [&](const BoundingSphere& s, int layer) {
    if (!frustum.Intersects(s)) return false;
    float cull = cam.CullDistance(layer);
    // Measures to the near side of the sphere, so a large piece stays until all of it is beyond
    // the limit: centre at 120 m, radius 30, limit 100 gives 90 and is kept. A limit at or past
    // the far plane needs no test, as the frustum already ends there.
    return cull >= cam.farClipPlane || Distance(camPos, s.centre) - s.radius <= cull;
  };

  // Batch vertices were moved to world space when they were merged, so batches draw with an
  // identity model matrix.
  const Mat4 identity;
  float identity3[9];
  Mat3From(identity, identity3);
  std::vector<BlendedPiece> blended;

  auto drawBatch = [&](const Batch& b) {
    bool drew = false;
    stats.culled += DrawBatchRuns(
        b, [&](std::size_t i) { return visible(b.ranges[i].bounds, b.members[i]->GetObject().Layer()); },
        [&] {
          gl.UniformMatrix4fv(lit.model, 1, GL_FALSE, identity.m);
          gl.UniformMatrix3fv(lit.normalMat, 1, GL_FALSE, identity3);
          // All members share the material; the first one only lends its path.
          BindMaterial(b.material, *b.members.front());
          drew = true;
        });
    if (drew) ++stats.staticBatches;
  };

  // Moving pieces (the vehicles) first: they stand in front of most of the course.
  for (MeshRenderer* r : renderers) {
    // Besides moving pieces, this loop draws static ones that once moved: left_batch_ keeps them
    // out of new batches, so their batch_ stays -1.
    if (r->batch_ >= 0) continue;
    const CachedMesh& m = MeshOf(*r);
    BoundingSphere s = TransformBounds(m.Data().boundsMin, m.Data().boundsMax, r->GetObject().LocalToWorld());
    if (!visible(s, r->GetObject().Layer())) {
      ++stats.culled;
      continue;
    }
    if (r->GetMaterial().Transparent())
      blended.push_back({Distance(camPos, s.centre), nullptr, 0, r});
    else
      DrawRenderer(*r, camPos);
  }

  for (const Batch& b : batches) {
    // A transparent batch is split into its members, so each can be sorted by distance among the
    // other blended pieces; each still draws from the merged buffer through its own index range.
    if (b.material.Transparent()) {
      for (std::size_t i = 0; i < b.members.size(); ++i)
        if (visible(b.ranges[i].bounds, b.members[i]->GetObject().Layer()))
          blended.push_back({Distance(camPos, b.ranges[i].bounds.centre), &b, i, nullptr});
        else
          ++stats.culled;
      continue;
    }
    drawBatch(b);
  }
  if (cam.clearFlags == CameraClear::Skybox) DrawSky(viewProj.Inverse(), Env());
  DrawParticles(cam, viewProj);
  DrawBlended(blended, camPos);
  gl.Disable(GL_CULL_FACE);
}

void Renderer::Impl::ClearCamera(const Camera& cam) {
  gl.BindFramebuffer(GL_FRAMEBUFFER, scene.fbo);
  gl.Viewport(0, 0, scene.width, scene.height);
  gl.Enable(GL_DEPTH_TEST);
  gl.DepthFunc(GL_LEQUAL);
  // glClear obeys the depth mask, so writing must be on before the clears below.
  gl.DepthMask(GL_TRUE);
  switch (cam.clearFlags) {
    case CameraClear::SolidColor:
      gl.ClearColor(cam.backgroundColor.r, cam.backgroundColor.g, cam.backgroundColor.b, 1);
      gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    // Colour is left alone because DrawCamera draws the sky later, after the opaque pieces.
    case CameraClear::Skybox: gl.Clear(GL_DEPTH_BUFFER_BIT); break;
    case CameraClear::DepthOnly: gl.Clear(GL_DEPTH_BUFFER_BIT); break;
    case CameraClear::Nothing: break;
  }
}

// Sets what stays the same for a whole camera; model matrix and material follow per draw. Texture
// unit 0 holds the material's texture and unit 1 the shadow map. With no main light the light
// colour is black, leaving the direction a mere placeholder.
void Renderer::Impl::SetLitPass(const Mat4& viewProj, const Vec3& camPos, const Mat4& lightViewProj, int shadowMode) {
  const RenderSettings& env = Env();
  const Light* light = MainLight();
  gl.UseProgram(lit.id);
  gl.UniformMatrix4fv(lit.viewProj, 1, GL_FALSE, viewProj.m);
  gl.UniformMatrix4fv(lit.lightViewProj, 1, GL_FALSE, lightViewProj.m);
  gl.Uniform1i(lit.tex, 0);
  gl.Uniform1i(lit.shadowMap, 1);
  gl.Uniform1i(lit.shadowMode, shadowMode);
  gl.Uniform1f(lit.shadowTexel, shadow.size ? 1.0f / float(shadow.size) : 0.0f);
  gl.ActiveTexture(GL_TEXTURE1);
  // The shadow sampler gets a texture even when shadows are off.
  gl.BindTexture(GL_TEXTURE_2D, shadowMode ? shadow.tex : dummyShadow);
  // Back to unit 0, so later binds do not replace the shadow map.
  gl.ActiveTexture(GL_TEXTURE0);
  Vec3 ld = light ? light->Direction() : Vec3{0, -1, 0};
  Color lc = light ? light->color * light->intensity : Color::Black();
  gl.Uniform3f(lit.lightDir, ld.x, ld.y, ld.z);
  gl.Uniform3f(lit.lightColor, lc.r, lc.g, lc.b);
  gl.Uniform3f(lit.ambSky, env.ambientSkyColor.r, env.ambientSkyColor.g, env.ambientSkyColor.b);
  gl.Uniform3f(lit.ambEquator, env.ambientEquatorColor.r, env.ambientEquatorColor.g, env.ambientEquatorColor.b);
  gl.Uniform3f(lit.ambGround, env.ambientGroundColor.r, env.ambientGroundColor.g, env.ambientGroundColor.b);
  gl.Uniform3f(lit.cameraPos, camPos.x, camPos.y, camPos.z);
  gl.Uniform1i(lit.fogOn, env.fog ? 1 : 0);
  gl.Uniform3f(lit.fogColor, env.fogColor.r, env.fogColor.g, env.fogColor.b);
  gl.Uniform2f(lit.fogRange, env.fogStart, env.fogEnd);
  gl.Enable(GL_CULL_FACE);
  gl.CullFace(GL_BACK);
  // Meshes wind counter-clockwise about their normals in our left-handed (+z forward) space,
  // which shows as clockwise on screen.
  gl.FrontFace(GL_CW);
}

// Picks the level of detail from size and distance, unlike batches, which use the quality level's.
// The bounds come from the full mesh, so the choice does not depend on the level drawn. The lit
// program must be current.
void Renderer::Impl::DrawRenderer(MeshRenderer& r, const Vec3& camPos) {
  const CachedMesh& full = MeshOf(r);
  const Mat4& world = r.GetObject().LocalToWorld();
  BoundingSphere bs = TransformBounds(full.Data().boundsMin, full.Data().boundsMax, world);
  const CachedMesh& m = AtLod(full, LodForSize(bs.radius, Distance(bs.centre, camPos)));
  float nm[9];
  Mat3From(NormalMatrix(world), nm);
  gl.UniformMatrix4fv(lit.model, 1, GL_FALSE, world.m);
  gl.UniformMatrix3fv(lit.normalMat, 1, GL_FALSE, nm);
  BindMaterial(r.GetMaterial(), r);
  DrawElements(GpuOf(m), 0, std::uint32_t(m.Data().indices.size()));
}

void Renderer::Impl::DrawBlended(std::vector<BlendedPiece>& pieces, const Vec3& camPos) {
  if (pieces.empty()) return;
  // Farthest first, since each piece blends over what is already in the frame.
  std::sort(pieces.begin(), pieces.end(), [](const BlendedPiece& a, const BlendedPiece& b) { return a.distance > b.distance; });
  const Mat4 identity;
  float identity3[9];
  Mat3From(identity, identity3);
  // The sky and particles were drawn since SetLitPass. Its uniform values are kept in the program
  // object, so making it current again is enough to have them back.
  gl.UseProgram(lit.id);
  gl.Enable(GL_BLEND);
  // Alpha has its own factors so that an opaque frame stays opaque: a source alpha of 0.5 over 1
  // gives 0.5 + 1 * 0.5 = 1.
  gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // Blended pieces are still hidden by opaque ones in front, but write no depth, so they cannot
  // hide each other.
  gl.DepthMask(GL_FALSE);
  gl.Enable(GL_CULL_FACE);
  for (const BlendedPiece& d : pieces) {
    if (d.renderer) {
      DrawRenderer(*d.renderer, camPos);
      continue;
    }
    gl.UniformMatrix4fv(lit.model, 1, GL_FALSE, identity.m);
    gl.UniformMatrix3fv(lit.normalMat, 1, GL_FALSE, identity3);
    BindMaterial(d.batch->material, *d.batch->members[d.member]);
    DrawElements(d.batch->gpu, d.batch->ranges[d.member].firstIndex, d.batch->ranges[d.member].indexCount);
  }
  gl.DepthMask(GL_TRUE);
  gl.Disable(GL_BLEND);
}

}  // namespace kr
