/*
 * Checks how cameras and quality settings turn raw values into usable ones. Camera tests place a
 * component in a small render world and look at its cull distances and at the repairs made when it
 * becomes active. Quality tests need only a Settings object: they cover clamping of the level, the
 * order in which sources of the graphics memory figure win, and the rule that costs do not fall as
 * the level rises.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/quality_settings.h"
#include "render_world.h"

namespace kr {
namespace {

using test::RenderWorld;

TEST(Camera, LayerCullDistancesFallBackToTheFarClip) {
  RenderWorld w;
  Object* o = w.E().CreateObject("Cam");
  auto* cam = o->AddComponent<Camera>();
  cam->farClipPlane = 300;
  // There is one entry per layer, and 0 means that the layer has no distance of its own.
  std::vector<float> d(32, 0.0f);
  d[25] = 20;
  d[31] = 500;  // beyond the far clip: the far clip wins
  cam->SetLayerCullDistances(d);
  EXPECT_FLOAT_EQ(cam->CullDistance(0), 300);
  EXPECT_FLOAT_EQ(cam->CullDistance(25), 20);
  EXPECT_FLOAT_EQ(cam->CullDistance(31), 300);
  EXPECT_FLOAT_EQ(cam->CullDistance(40), 300);  // no such layer
  // Entries of 0 are resolved when asked for, so layer 0 follows the new far clip without the list
  // being set again.
  cam->SetFarClipPlane(100);
  EXPECT_FLOAT_EQ(cam->CullDistance(0), 100);
}

TEST(Camera, BadSceneValuesAreReportedWithObjectAndFieldAndRepaired) {
  RenderWorld w;
  Object* o = w.E().CreateObject("Cam");
  // The object is inactive while the fields are filled in, so that the checks run on the bad
  // values when it is activated.
  o->SetActive(false);
  auto* cam = o->AddComponent<Camera>();
  cam->layerCullDistances = {10, 20, 30};
  cam->nearClipPlane = -1;
  cam->fieldOfView = 0;
  o->SetActive(true);
  EXPECT_TRUE(w.E().Log().Contains("Camera.layerCullDistances on /Cam: expected 32 distances, got 3"));
  EXPECT_TRUE(w.E().Log().Contains("Camera.nearClipPlane on /Cam"));
  EXPECT_TRUE(w.E().Log().Contains("Camera.fieldOfView on /Cam"));
  // A short list is extended and not thrown away: entry 1 keeps its 20, and entry 5, which was
  // absent, falls back to the far clip.
  ASSERT_EQ(cam->layerCullDistances.size(), 32u);
  EXPECT_FLOAT_EQ(cam->CullDistance(1), 20);
  EXPECT_FLOAT_EQ(cam->CullDistance(5), cam->farClipPlane);
  EXPECT_GT(cam->nearClipPlane, 0);
  // An angle of 0 is raised to 1 degree.
  EXPECT_FLOAT_EQ(cam->FieldOfView(), 1);
}

TEST(QualitySettings, LevelsClampAndMemoryFallsBackToTheSetting) {
  Settings s;
  s.SetInt("render.quality", 9);
  s.SetInt("render.graphics_memory_mb", 512);
  QualitySettings q(s);
  EXPECT_EQ(q.GetQualityLevel(), 5);
  q.SetQualityLevel(-3);
  EXPECT_EQ(q.GetQualityLevel(), 0);
  EXPECT_EQ(q.GraphicsMemoryMB(), 512);
  EXPECT_FALSE(q.GraphicsMemoryFromDriver());
  q.SetDriverGraphicsMemory(2048);
  EXPECT_EQ(q.GraphicsMemoryMB(), 2048);
  q.SetDriverGraphicsMemory(0);  // driver silent again: the setting
  EXPECT_EQ(q.GraphicsMemoryMB(), 512);
  EXPECT_EQ(QualitySettings(Settings{}).GraphicsMemoryMB(), QualitySettings::kDefaultMemoryMB);
}

// Which memory the game sees: the device setting beats the driver, and a software rasteriser is
// low-end whatever it reports (llvmpipe reports the machine's RAM).
TEST(QualitySettings, DeviceSettingAndSoftwareRasteriserDecideTheMemory) {
  // A hostSetting of 0 means that the device sets nothing. A software renderer is then capped at
  // 512: 24000 becomes 512, 256 stays, and a silent driver gives 512 where real hardware would get
  // the default. Any other hostSetting wins even over the cap, as the 2048 row shows.
  struct Case {
    int hostSetting;
    int driverMb;
    const char* renderer;
    int expected;
  } cases[] = {
      {0, 24000, "AMD Radeon RX 580", 24000},
      {0, 24000, "Mesa, llvmpipe (LLVM 15.0.6, 256 bits), 4.5 (Core Profile) Mesa 22.3.6", 512},
      {0, 256, "softpipe", 256},
      {0, 0, "swrast", 512},
      {512, 24000, "AMD Radeon RX 580", 512},
      {2048, 24000, "llvmpipe", 2048},
      {0, 0, "AMD Radeon RX 580", QualitySettings::kDefaultMemoryMB},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.renderer) + " setting " + std::to_string(c.hostSetting));
    Settings s;
    s.SetInt("host.graphics_memory_mb", c.hostSetting);
    QualitySettings q(s);
    q.SetDriverGraphicsMemory(c.driverMb, QualitySettings::IsSoftwareRenderer(c.renderer));
    EXPECT_EQ(q.GraphicsMemoryMB(), c.expected);
  }
}

TEST(QualitySettings, EachLevelCostsAtLeastAsMuchAsTheOneBelow) {
  // Compares neighbours only, which is enough to order the whole range. Equal costs are allowed
  // between two levels.
  for (int i = 1; i < QualitySettings::kLevelCount; ++i) {
    const QualityLevelInfo &lo = QualitySettings::Level(i - 1), &hi = QualitySettings::Level(i);
    SCOPED_TRACE(hi.name);
    // These are booleans, so the check means that shadows, once on at some level, stay on at the
    // levels above.
    EXPECT_GE(hi.shadows, lo.shadows);
    EXPECT_GE(hi.shadowMapSize, lo.shadowMapSize);
    EXPECT_GE(hi.shadowDistance, lo.shadowDistance);
    EXPECT_GE(hi.particleFraction, lo.particleFraction);
    EXPECT_GE(hi.resolutionScale, lo.resolutionScale);
    EXPECT_GE(hi.msaaSamples, lo.msaaSamples);
    EXPECT_GE(hi.blendShadowTexels, lo.blendShadowTexels);
  }
  // The ends differ in every cost.
  const QualityLevelInfo &bottom = QualitySettings::Level(0), &top = QualitySettings::Level(5);
  EXPECT_FALSE(bottom.shadows);
  EXPECT_TRUE(top.shadows);
  EXPECT_LT(bottom.particleFraction, top.particleFraction);
  EXPECT_LT(bottom.resolutionScale, top.resolutionScale);
}

}  // namespace
}  // namespace kr
