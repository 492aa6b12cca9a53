// The render check: scenes drawn offscreen, written to PNG, read back and looked at by pixel.
// Skipped (with the reason) only where no OpenGL context can be made.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/image_file.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_settings.h"
#include "render_world.h"

namespace kr {
namespace {

// The 40-pixel square at (10, 10) of the overlay, drawn with `t`.
OverlayQuad SquareQuad(TexturePtr t) {
  OverlayQuad q;
  q.p[0] = {10, 10};
  q.p[1] = {50, 10};
  q.p[2] = {50, 50};
  q.p[3] = {10, 50};
  q.texture = std::move(t);
  return q;
}

using test::Near;
using test::PixelAt;
using test::RenderWorld;
using test::Rgb;

Camera* MakeCamera(Engine& e, Vec3 pos, Vec3 euler, CameraClear clear = CameraClear::SolidColor,
                   Color background = {0, 0, 1, 1}, const char* name = "Cam") {
  Object* o = e.CreateObject(name);
  o->SetLocalPosition(pos);
  o->SetLocalEulerAngles(euler);
  auto* c = o->AddComponent<Camera>();
  c->clearFlags = clear;
  c->backgroundColor = background;
  return c;
}

Light* MakeLight(Engine& e, Vec3 euler, float intensity) {
  Object* o = e.CreateObject("Sun");
  o->SetLocalEulerAngles(euler);
  auto* l = o->AddComponent<Light>();
  l->intensity = intensity;
  return l;
}

RenderSettings* MakeEnvironment(Engine& e, float ambient) {
  auto* s = e.CreateObject("Environment")->AddComponent<RenderSettings>();
  Color a{ambient, ambient, ambient, 1};
  s->SetAmbientColors(a, a, a);
  return s;
}

MeshRenderer* MakeMesh(Engine& e, const char* name, MeshKind kind, Vec3 pos, Vec3 size, Color color,
                       bool isStatic = false) {
  Object* o = e.CreateObject(name);
  o->SetLocalPosition(pos);
  auto* r = o->AddComponent<MeshRenderer>();
  MeshShape s;
  s.kind = kind;
  s.size = size;
  r->SetShape(s);
  r->SetColor(color);
  r->SetStatic(isStatic);
  return r;
}

// Window pixel (top-left origin) of a world point seen by `cam`.
void ToPixel(const Camera& cam, const Texture& img, Vec3 world, int& x, int& y) {
  Mat4 vp = cam.ProjectionMatrix(float(img.Width()) / float(img.Height())) * cam.ViewMatrix();
  const float* m = vp.m;
  float cx = m[0] * world.x + m[4] * world.y + m[8] * world.z + m[12];
  float cy = m[1] * world.x + m[5] * world.y + m[9] * world.z + m[13];
  float cw = m[3] * world.x + m[7] * world.y + m[11] * world.z + m[15];
  x = int((cx / cw * 0.5f + 0.5f) * float(img.Width()));
  y = int((0.5f - cy / cw * 0.5f) * float(img.Height()));
}

TEST(RenderCheck, LitBoxShowsItsFrontFaceOverTheClearColour) {
  RenderWorld w;
  KR_REQUIRE_GL(w);
  MakeCamera(w.E(), {0, 0, -5}, {0, 0, 0});
  MakeLight(w.E(), {0, 0, 0}, 0.5f);  // travels +z: straight onto the face towards the camera
  MakeEnvironment(w.E(), 0.2f);
  MakeMesh(w.E(), "Box", MeshKind::Box, {0, 0, 0}, {2, 2, 2}, {1, 0, 0});
  Texture img = w.Shot();
  ASSERT_EQ(img.Width(), 320);
  ASSERT_EQ(img.Height(), 180);
  // Ambient 0.2 + light 0.5 on the front face. A wrong winding would cull it and show the inside
  // of the back face (ambient only, 51).
  EXPECT_TRUE(Near(PixelAt(img, 160, 90), {179, 0, 0}));
  EXPECT_TRUE(Near(PixelAt(img, 2, 2), {0, 0, 255}));
  EXPECT_EQ(w.Screen().width, 320);
  EXPECT_EQ(w.Screen().height, 180);
  EXPECT_GE(w.R()->Stats().drawCalls, 1);
}

TEST(RenderCheck, SkyGradientAndFog) {
  RenderWorld w;
  KR_REQUIRE_GL(w);
  MakeCamera(w.E(), {0, 0, 0}, {0, 0, 0}, CameraClear::Skybox);
  RenderSettings* env = MakeEnvironment(w.E(), 1.0f);
  env->skyTopColor = {0, 0, 1, 1};
  env->skyHorizonColor = {1, 1, 1, 1};
  env->skyBottomColor = {0, 0, 0, 1};
  env->fog = true;
  env->fogColor = {0, 1, 0, 1};
  env->fogStart = 10;
  env->fogEnd = 50;
  MakeMesh(w.E(), "Far Box", MeshKind::Box, {0, 0, 100}, {2, 2, 2}, {1, 1, 1});
  Texture img = w.Shot();
  // Looking level: the horizon colour across the middle (left of the box); straight up the
  // middle column, half way to the top colour at the top edge (30 degrees up, sin 30 = 0.5) and
  // half way to the bottom colour at the bottom edge.
  EXPECT_TRUE(Near(PixelAt(img, 20, 90), {255, 255, 255}, 3));
  EXPECT_TRUE(Near(PixelAt(img, 160, 0), {128, 128, 255}, 4));
  EXPECT_TRUE(Near(PixelAt(img, 160, 179), {128, 128, 128}, 4));
  // 100 m away with fog complete at 50 m: only the fog colour is left.
  EXPECT_TRUE(Near(PixelAt(img, 160, 90), {0, 255, 0}));
}

TEST(RenderCheck, CamerasDrawInDepthOrderAndDisabledOnesDoNot) {
  RenderWorld w;
  KR_REQUIRE_GL(w);
  MakeEnvironment(w.E(), 1.0f);
  MakeMesh(w.E(), "Box", MeshKind::Box, {0, 0, 0}, {1, 1, 1}, {1, 0, 0});
  // The base camera clears to green; the overlay camera keeps the colour and draws the box on top.
  Camera* base = MakeCamera(w.E(), {0, 0, -50}, {0, 0, 0}, CameraClear::SolidColor, {0, 1, 0, 1}, "Base");
  Camera* top = MakeCamera(w.E(), {0, 0, -3}, {0, 0, 0}, CameraClear::DepthOnly, {}, "Top");
  base->depth = 0;
  top->depth = 5;
  Texture img = w.Shot();
  EXPECT_TRUE(Near(PixelAt(img, 160, 90), {255, 0, 0}));  // the near camera's large box
  EXPECT_TRUE(Near(PixelAt(img, 2, 2), {0, 255, 0}));
  EXPECT_EQ(w.R()->Stats().cameras, 2);

  // Reversed order: the clearing camera draws last and hides the other's work, except its own
  // distant view of the box, which is small.
  top->depth = -1;
  img = w.Shot();
  EXPECT_TRUE(Near(PixelAt(img, 160, 90), {255, 0, 0}));
  EXPECT_TRUE(Near(PixelAt(img, 160 + 20, 90), {0, 255, 0}));

  base->SetEnabled(false);
  top->depth = 5;
  img = w.Shot();
  EXPECT_EQ(w.R()->Stats().cameras, 1);
  EXPECT_TRUE(Near(PixelAt(img, 2, 2), {0, 0, 0}));  // nothing cleared to green
  EXPECT_TRUE(Near(PixelAt(img, 160, 90), {255, 0, 0}));
}

TEST(RenderCheck, LayerCullDistancesAndFarClip) {
  RenderWorld w;
  KR_REQUIRE_GL(w);
  MakeEnvironment(w.E(), 1.0f);
  Camera* cam = MakeCamera(w.E(), {0, 0, 0}, {0, 0, 0});
  MeshRenderer* box = MakeMesh(w.E(), "Sign", MeshKind::Box, {0, 0, 25}, {2, 2, 2}, {1, 1, 1});
  box->GetObject().SetLayer(25);
  std::vector<float> d(32, 0.0f);
  d[25] = 20;
  cam->SetLayerCullDistances(d);
  EXPECT_TRUE(Near(PixelAt(w.Shot(), 160, 90), {0, 0, 255}));
  EXPECT_GE(w.R()->Stats().culled, 1);
  d[25] = 30;
  cam->SetLayerCullDistances(d);
  EXPECT_TRUE(Near(PixelAt(w.Shot(), 160, 90), {255, 255, 255}));
  // A layer without its own distance follows the far clip plane.
  box->GetObject().SetLayer(0);
  cam->SetFarClipPlane(20);
  EXPECT_TRUE(Near(PixelAt(w.Shot(), 160, 90), {0, 0, 255}));
}

TEST(RenderCheck, TextureAndMainTextureOffset) {
  RenderWorld w;
  KR_REQUIRE_GL(w);
  // Eight texels across: dark left half, light right half (texel centres stay pure under filtering).
  Texture split(8, 1);
  auto& px = split.MutablePixels();
  for (int x = 0; x < 8; ++x)
    for (int c = 0; c < 3; ++c) px[std::size_t(x) * 4 + c] = x < 4 ? 20 : 230;
  for (int x = 0; x < 8; ++x) px[std::size_t(x) * 4 + 3] = 255;
  w.WritePng("textures/split.png", split);
  MakeEnvironment(w.E(), 1.0f);
  Camera* cam = MakeCamera(w.E(), {0, 0, -4.5f}, {0, 0, 0});
  MeshRenderer* wall = MakeMesh(w.E(), "Wall", MeshKind::Box, {0, 0, 0}, {4, 4, 1}, {1, 1, 1});
  wall->SetTextureAsset(AssetRef{"textures/split.png"});
  Texture img = w.Shot();
  int lx, rx, y;
  ToPixel(*cam, img, {-1, 0, -0.5f}, lx, y);
  ToPixel(*cam, img, {1, 0, -0.5f}, rx, y);
  Rgb left = PixelAt(img, lx, y), right = PixelAt(img, rx, y);
  EXPECT_TRUE(Near(left, {20, 20, 20}) || Near(left, {230, 230, 230})) << left;
  EXPECT_GT(std::abs(left.r - right.r), 180) << left << " " << right;
  // Half a texture along u swaps the halves; a whole one (not wrapped by us) shows them as before.
  wall->SetTextureOffset({0.5f, 0});
  img = w.Shot();
  EXPECT_TRUE(Near(PixelAt(img, lx, y), right));
  EXPECT_TRUE(Near(PixelAt(img, rx, y), left));
  wall->SetTextureOffset({7.0f, 0});
  img = w.Shot();
  EXPECT_TRUE(Near(PixelAt(img, lx, y), left));
}

TEST(RenderCheck, OverlayDrawsOverTheSceneInWindowPixels) {
  RenderWorld w;
  KR_REQUIRE_GL(w);
  MakeEnvironment(w.E(), 1.0f);
  MakeCamera(w.E(), {0, 0, -3}, {0, 0, 0});
  MakeMesh(w.E(), "Box", MeshKind::Box, {0, 0, 0}, {2, 2, 2}, {1, 0, 0});
  auto quad = [](float x, float y, float wd, float h, Color c) {
    OverlayQuad q;
    q.p[0] = {x, y};
    q.p[1] = {x + wd, y};
    q.p[2] = {x + wd, y + h};
    q.p[3] = {x, y + h};
    q.color = c;
    return q;
  };
  auto& quads = w.Screen().overlay.quads;
  quads.push_back(quad(150, 80, 20, 20, {1, 1, 0, 1}));       // over the box
  quads.push_back(quad(10, 10, 60, 30, {1, 1, 1, 0.5f}));     // half transparent over the clear colour
  OverlayQuad clipped = quad(100, 140, 100, 30, {0, 1, 0, 1});
  clipped.clip[0] = 100;
  clipped.clip[1] = 140;
  clipped.clip[2] = 40;
  clipped.clip[3] = 30;
  quads.push_back(clipped);
  auto tex = std::make_shared<Texture>(2, 2);
  auto& tp = tex->MutablePixels();
  for (std::size_t i = 0; i < tp.size(); i += 4) {
    tp[i] = 255;
    tp[i + 1] = 128;
    tp[i + 2] = 0;
    tp[i + 3] = 255;
  }
  OverlayQuad textured = quad(250, 10, 40, 40, {1, 1, 1, 1});
  textured.texture = tex;
  quads.push_back(textured);

  Texture img = w.Shot();
  EXPECT_TRUE(Near(PixelAt(img, 160, 90), {255, 255, 0}));
  EXPECT_TRUE(Near(PixelAt(img, 40, 25), {128, 128, 255}, 4));
  EXPECT_TRUE(Near(PixelAt(img, 120, 155), {0, 255, 0}));
  EXPECT_TRUE(Near(PixelAt(img, 170, 155), {255, 0, 0}));  // outside the clip rectangle: the box
  EXPECT_TRUE(Near(PixelAt(img, 270, 30), {255, 128, 0}));
  EXPECT_EQ(w.R()->Stats().overlayQuads, 4);

  // A texture whose pixels change is uploaded again.
  for (std::size_t i = 0; i < tp.size(); i += 4) tp[i] = 0;
  tex->Touch();
  img = w.Shot();
  EXPECT_TRUE(Near(PixelAt(img, 270, 30), {0, 128, 0}));
}

// A picture decoded from a file gives its pixels up once uploaded, is decoded again where it is
// uploaded anew (another renderer's context, or the same one after it sat undrawn long enough to
// give its GPU copy up too), and forgets the file once its pixels change.
TEST(RenderCheck, FilePictureDropsItsPixelsOnceUploadedAndIsDecodedAgainWhenNeeded) {
  auto picture = std::make_shared<Texture>();
  {
    RenderWorld files;
    Texture orange(256, 256);  // large enough to give its GPU copy up when idle
    auto& op = orange.MutablePixels();
    for (std::size_t i = 0; i < op.size(); i += 4) op[i] = 255, op[i + 1] = 128, op[i + 3] = 255;
    std::string err, path = files.TempDir() + "/orange.png";
    ASSERT_TRUE(WritePngFile(path, orange, err)) << err;
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_TRUE(DecodeImage(bytes.data(), bytes.size(), path, *picture, err)) << err;
    picture->KeepImageFile(std::make_shared<const std::string>(std::move(bytes)));
  }
  auto draw = [&](Rgb expected, bool idleBetween) {
    RenderWorld w;
    if (!w.R()) GTEST_SKIP() << w.GlError();
    MakeCamera(w.E(), {0, 0, -3}, {0, 0, 0});
    const OverlayQuad q = SquareQuad(picture);
    w.Screen().overlay.quads.push_back(q);
    Texture img = w.Shot();
    EXPECT_TRUE(Near(PixelAt(img, 30, 30), expected));
    if (!idleBetween) return;
    w.Screen().overlay.quads.clear();
    for (int i = 0; i < 1000; ++i) w.R()->RenderFrame();
    EXPECT_EQ(picture->gpuId, 0u) << "an idle picture keeps its GPU copy";
    w.Screen().overlay.quads.push_back(q);
    img = w.Shot();
    EXPECT_TRUE(Near(PixelAt(img, 30, 30), expected));
  };
  for (int context = 0; context < 2; ++context) {
    SCOPED_TRACE(context);
    draw({255, 128, 0}, context == 0);
    EXPECT_FALSE(picture->PixelsHeld());
  }
  auto& px = picture->MutablePixels();  // decoded again to be changed
  ASSERT_EQ(px.size(), 256u * 256u * 4u);
  for (std::size_t i = 0; i < px.size(); i += 4) px[i] = 0;
  draw({0, 128, 0}, false);
  EXPECT_TRUE(picture->PixelsHeld());
}

// At a scene switch a picture unseen for a second, or not drawn in the scene that ends, gives its
// GPU copy up whatever its size, one the last scene drew in its final frames keeps it, and what the
// new scene's interface shows is uploaded then rather than by the first frame.
TEST(RenderCheck, SceneSwitchFreesUnseenPicturesAndUploadsTheNewInterface) {
  RenderWorld w;
  if (!w.R()) GTEST_SKIP() << w.GlError();
  MakeCamera(w.E(), {0, 0, -3}, {0, 0, 0});
  auto icon = [](std::uint8_t red) {
    auto t = std::make_shared<Texture>(8, 8);
    auto fill = [red](int width, int height, std::vector<std::uint8_t>& rgba) {
      rgba.assign(std::size_t(width) * std::size_t(height) * 4, 255);
      for (std::size_t i = 0; i < rgba.size(); i += 4) rgba[i] = red;
      return true;
    };
    fill(8, 8, t->MutablePixels());
    t->KeepSource(fill);
    return t;
  };
  const auto quad = SquareQuad;
  TexturePtr unseen = icon(0), recent = icon(100), next = icon(200);
  w.Screen().overlay.quads = {quad(unseen)};
  w.R()->RenderFrame();
  w.Screen().overlay.quads = {quad(recent)};
  for (int i = 0; i < 90; ++i) w.R()->RenderFrame();
  ASSERT_NE(unseen->gpuId, 0u);
  ASSERT_NE(recent->gpuId, 0u);
  w.Screen().overlay.quads = {quad(next)};  // the new scene's interface, as the ui service filled it
  w.R()->AfterSceneSwitch();
  EXPECT_EQ(unseen->gpuId, 0u) << "a picture unseen for 90 frames outlives the switch on the GPU";
  EXPECT_NE(recent->gpuId, 0u) << "a picture of the last scene's final frames lost its GPU copy";
  EXPECT_NE(next->gpuId, 0u) << "the new interface's picture waits for the first frame";
  EXPECT_FALSE(next->PixelsHeld());
  w.Screen().overlay.quads = {quad(unseen)};  // shown again: made and uploaded anew
  Texture img = w.Shot();
  EXPECT_TRUE(Near(PixelAt(img, 30, 30), {0, 255, 255}));

  // A short scene between two (a loading scene of ten frames): what only the scene before it drew
  // goes at the next switch, however recently.
  w.R()->AfterSceneSwitch();
  w.Screen().overlay.quads = {quad(next)};
  for (int i = 0; i < 10; ++i) w.R()->RenderFrame();
  w.Screen().overlay.quads.clear();
  w.R()->AfterSceneSwitch();
  EXPECT_EQ(unseen->gpuId, 0u) << "a picture the ending scene never drew outlives the switch on the GPU";
  EXPECT_NE(next->gpuId, 0u);
}

TEST(RenderCheck, StaticPiecesMergeAndAMovedPieceLeavesItsBatch) {
  RenderWorld w;
  KR_REQUIRE_GL(w);
  MakeEnvironment(w.E(), 1.0f);
  Camera* cam = MakeCamera(w.E(), {0, 0, 0}, {0, 0, 0});
  const Color colours[3] = {{1, 0, 0}, {0, 1, 0}, {1, 1, 1}};
  std::vector<MeshRenderer*> pieces;
  for (int i = 0; i < 300; ++i) {
    float x = float(i % 20) - 9.5f, y = float(i / 20) - 7.0f;
    pieces.push_back(MakeMesh(w.E(), "Piece", MeshKind::Box, {x, y, 20}, {0.5f, 0.5f, 0.5f}, colours[i % 3], true));
  }
  w.E().Frame(1.0 / 60.0);
  w.R()->RenderFrame();
  const RenderStats& st = w.R()->Stats();
  EXPECT_EQ(st.staticBatches, 3);
  EXPECT_LE(st.drawCalls, 3);
  EXPECT_EQ(st.culled, 0);

  MeshRenderer* moved = pieces[0];  // red, bottom left of the grid
  Texture before = w.Shot();
  int ox, oy;
  ToPixel(*cam, before, moved->GetObject().Position(), ox, oy);
  EXPECT_TRUE(Near(PixelAt(before, ox, oy), {255, 0, 0}));

  moved->GetObject().SetLocalPosition({0, 0, 5});
  Texture after = w.Shot();
  int nx, ny;
  ToPixel(*cam, after, {0, 0, 5}, nx, ny);
  EXPECT_TRUE(Near(PixelAt(after, nx, ny), {255, 0, 0}));
  EXPECT_TRUE(Near(PixelAt(after, ox, oy), {0, 0, 255}));  // not baked at the old place any more
  EXPECT_EQ(w.R()->Stats().staticBatches, 3);

  // A deactivated piece is gone from the picture too.
  pieces[1]->GetObject().SetActive(false);
  int gx, gy;
  ToPixel(*cam, after, pieces[1]->GetObject().Position(), gx, gy);
  EXPECT_TRUE(Near(PixelAt(w.Shot(), gx, gy), {0, 0, 255}));
}

TEST(RenderCheck, ShadowsAndResolutionFollowTheQualityLevel) {
  RenderWorld w;
  KR_REQUIRE_GL(w);
  MakeEnvironment(w.E(), 0.3f);
  MakeLight(w.E(), {90, 0, 0}, 0.6f);  // straight down
  Camera* cam = MakeCamera(w.E(), {0, 6, -10}, {0, 0, 0});
  cam->GetObject().LookAt({0, 0, 0});
  MakeMesh(w.E(), "Ground", MeshKind::Plane, {0, 0, 0}, {40, 1, 40}, {1, 1, 1}, true);
  MakeMesh(w.E(), "Slab", MeshKind::Box, {0, 3, 0}, {2, 0.5f, 2}, {1, 0, 0});

  w.Quality().SetQualityLevel(3);
  Texture img = w.Shot();
  int sx, sy, lx, ly;
  ToPixel(*cam, img, {0, 0, 0}, sx, sy);
  ToPixel(*cam, img, {4, 0, 0}, lx, ly);
  EXPECT_TRUE(Near(PixelAt(img, sx, sy), {77, 77, 77}, 4));     // ambient only under the slab
  EXPECT_TRUE(Near(PixelAt(img, lx, ly), {230, 230, 230}, 4));  // ambient + light beside it

  w.Quality().SetQualityLevel(0);
  img = w.Shot();
  EXPECT_EQ(img.Width(), 320);  // a half-resolution 3D frame still fills the whole image
  EXPECT_EQ(img.Height(), 180);
  EXPECT_TRUE(Near(PixelAt(img, sx, sy), {230, 230, 230}, 4));  // no shadows at the lowest level
  EXPECT_TRUE(Near(PixelAt(img, lx, ly), {230, 230, 230}, 4));

  w.Quality().SetQualityLevel(5);  // soft shadows and multisampling
  img = w.Shot();
  EXPECT_TRUE(Near(PixelAt(img, sx, sy), {77, 77, 77}, 4));
}

TEST(RenderCheck, ParticlesDrawAndThinOutAtLowQuality) {
  RenderWorld w;
  KR_REQUIRE_GL(w);
  MakeCamera(w.E(), {0, 0, -5}, {0, 0, 0});
  Object* o = w.E().CreateObject("Burst");
  o->SetActive(false);
  auto* p = o->AddComponent<ParticleSystem>();
  p->rate = 0;
  p->burst = 200;
  p->lifetime = 100;
  p->speed = 0;
  p->size = 2;
  p->color = {1, 1, 0, 1};
  o->SetActive(true);
  w.Quality().SetQualityLevel(3);
  Texture img = w.Shot();
  EXPECT_EQ(w.R()->Stats().particles, 200);
  EXPECT_TRUE(Near(PixelAt(img, 160, 90), {255, 255, 0}));
  w.Quality().SetQualityLevel(0);
  w.R()->RenderFrame();
  EXPECT_NEAR(w.R()->Stats().particles, 50, 20);
  p->Stop();
  w.E().Frame(1.0 / 60.0);
  EXPECT_FALSE(p->IsPlaying());
}

TEST(RenderCheck, UnreadableTextureIsReportedAndTheColourStillDraws) {
  RenderWorld w;
  KR_REQUIRE_GL(w);
  w.Write("textures/broken.png", "not a png at all");
  MakeEnvironment(w.E(), 1.0f);
  MakeCamera(w.E(), {0, 0, -5}, {0, 0, 0});
  MeshRenderer* box = MakeMesh(w.E(), "Bad Box", MeshKind::Box, {0, 0, 0}, {2, 2, 2}, {0, 1, 0});
  box->SetTextureAsset(AssetRef{"textures/broken.png"});
  Texture img = w.Shot();
  EXPECT_TRUE(Near(PixelAt(img, 160, 90), {0, 255, 0}));
  EXPECT_TRUE(w.E().Log().Contains("MeshRenderer.texture on /Bad Box"));
  EXPECT_TRUE(w.E().Log().Contains("textures/broken.png"));
  w.Shot();
  EXPECT_EQ(w.E().Log().CountContaining("textures/broken.png"), 1u);  // once, not every frame
}

TEST(RenderCheck, TestRenderSceneFromItsFile) {
  RenderWorld w(std::string(KR_SOURCE_DIR) + "/content");
  KR_REQUIRE_GL(w);
  ASSERT_TRUE(w.E().LoadSceneNow("TestRender"));
  w.Frames(30);
  Texture img = w.Shot();
  for (const LogLine& l : w.E().Log().Lines()) EXPECT_NE(l.level, LogLevel::Error) << l.text;
  Rgb sky = PixelAt(img, 160, 3), box = PixelAt(img, 160, 100), ground = PixelAt(img, 160, 175);
  EXPECT_GT(sky.b, sky.r + 20) << "sky " << sky;
  EXPECT_GT(box.r, 2 * box.g) << "box " << box;
  EXPECT_GT(box.r, 2 * box.b) << "box " << box;
  EXPECT_GT(ground.g, ground.r + 20) << "ground " << ground;
  EXPECT_GT(ground.g, ground.b + 20) << "ground " << ground;
  EXPECT_GT(w.R()->Stats().particles, 0);
}

}  // namespace
}  // namespace kr
