/*
 * Runs the level's scenery components in a small game world and checks what they leave behind on
 * engine objects and services. The quality tests feed in a graphics memory size and read back a
 * shared device class and the quality level. The theme tests store a level number or select a
 * theme, then look at rain, sky, ambient colours and sun. The cloud and texture tests set a speed
 * or duration, let time run, and compare the position or offset with a value worked out by hand.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/prefs/prefs.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/quality_settings.h"
#include "engine/render/render_settings.h"
#include "game/level/scenery_cloud_move.h"
#include "game/level/scenery_cloud_movement.h"
#include "game/level/scenery_quality_settings_in_game.h"
#include "game/level/scenery_theme_manager.h"
#include "game/level/scenery_uv_mapping.h"
#include "game/state/pref_keys.h"
#include "game/state/static_variables.h"
#include "tests/game/game_world.h"

namespace kickramp {
namespace {

// --- quality follows the device ---

class QualityFromMemory : public ::testing::Test {
 protected:
  // The device class is static and outlives w_, so without this reset the HighEnd or None left by
  // a test would carry over into the next test in the same process.
  ~QualityFromMemory() override { StaticVariables::mDeviceQuality = eDEVICEQUALITY::Low; }
  test::GameWorld w_;
};

TEST_F(QualityFromMemory, DeviceClassAndLevelFollowTheGraphicsMemory) {
  struct Case {
    int mb;
    eDEVICEQUALITY quality;
    int level;
  };
  // Each limit is tried on both sides: 512 is still Low and 513 already Medium, 1024 is still
  // Medium and 1025 already HighEnd.
  const Case cases[] = {
      {128, eDEVICEQUALITY::Low, 0},     {512, eDEVICEQUALITY::Low, 0},
      {513, eDEVICEQUALITY::Medium, 3},  {1024, eDEVICEQUALITY::Medium, 3},
      {1025, eDEVICEQUALITY::HighEnd, 5}, {8192, eDEVICEQUALITY::HighEnd, 5},
  };
  kr::Engine& e = w_.E();
  auto* quality = e.AddService(std::make_unique<kr::QualitySettings>(e.GetSettings()));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mb);
    EXPECT_EQ(QualitySettingsInGame::DeviceQualityFor(c.mb), c.quality);
    quality->SetDriverGraphicsMemory(c.mb);
    // Level 1 and class None are results no case expects, so a component that did nothing would
    // fail instead of passing on the previous round's values.
    quality->SetQualityLevel(1);
    StaticVariables::mDeviceQuality = eDEVICEQUALITY::None;
    e.CreateObject("Quality")->AddComponent<QualitySettingsInGame>();
    // Set already when the level's objects are made (inside its load), before its first frame.
    EXPECT_EQ(StaticVariables::mDeviceQuality, c.quality);
    EXPECT_EQ(quality->GetQualityLevel(), c.level);
    // Reading the level again after a frame shows that nothing run later, such as a first-frame
    // start, overrides it.
    w_.Frames(1);
    EXPECT_EQ(quality->GetQualityLevel(), c.level);
  }
}

TEST_F(QualityFromMemory, NoDeviceClassLeavesTheLevelAlone) {
  kr::Engine& e = w_.E();
  auto* quality = e.AddService(std::make_unique<kr::QualitySettings>(e.GetSettings()));
  auto* q = e.CreateObject("Quality")->AddComponent<QualitySettingsInGame>();
  // Set after the component exists, because creating it already picks a level. No device class
  // maps to 2, so a write by SetQualitySettings would show.
  quality->SetQualityLevel(2);
  StaticVariables::mDeviceQuality = eDEVICEQUALITY::None;
  q->SetQualitySettings();
  EXPECT_EQ(quality->GetQualityLevel(), 2);
}

// --- rain and sky follow the level ---

class Theme : public ::testing::Test {
 protected:
  Theme() {
    kr::Engine& e = w_.E();
    look_ = e.CreateObject("Environment")->AddComponent<kr::RenderSettings>();
    sun_ = e.CreateObject("Sun")->AddComponent<kr::Light>();
    kr::Object* o = e.CreateObject("Theme");
    rain_ = e.CreateObject("Rain", o);
    // Hidden from the start, so finding the rain active later proves that the theme turned it on.
    rain_->SetActive(false);
    theme_ = o->AddComponent<ThemeManager>();
    theme_->rain = rain_;
    theme_->directionLight = sun_;
    theme_->skyBoxes = {kr::AssetRef{"textures/dusk_sky.png"}, kr::AssetRef{"textures/night_sky.png"}};
  }
  test::GameWorld w_;
  kr::RenderSettings* look_;
  kr::Light* sun_;
  kr::Object* rain_;
  ThemeManager* theme_;
};

TEST_F(Theme, RainShowsOnTheRainyLevelsOnly) {
  EXPECT_FALSE(ThemeManager::IsRainyLevel(0));
  for (int level = 1; level <= 12; ++level) {
    const bool rainy = level == 3 || level == 5 || level == 7 || level == 10;
    EXPECT_EQ(ThemeManager::IsRainyLevel(level), rainy) << level;
  }
}

TEST_F(Theme, StartShowsTheRainOfTheStoredLevel) {
  // Stored before the first frame, because the theme, already created by the fixture, looks the
  // level up when it starts.
  keys::SelectedLevel.Set(w_.P(), 5);
  w_.Frames(1);
  EXPECT_TRUE(rain_->ActiveSelf());
}

TEST_F(Theme, StartLeavesTheRainHiddenOnADryLevel) {
  keys::SelectedLevel.Set(w_.P(), 6);
  w_.Frames(1);
  EXPECT_FALSE(rain_->ActiveSelf());
}

TEST_F(Theme, OnlyThemeOneChangesSkyAmbientAndSun) {
  const kr::Color sky = look_->ambientSkyColor;
  for (int other : {0, 2, -1}) {
    theme_->SelectTheme(other);
    EXPECT_TRUE(look_->skyMaterial.Empty()) << other;
    EXPECT_EQ(look_->ambientSkyColor, sky) << other;
    EXPECT_EQ(sun_->color, kr::Color::White()) << other;
  }
  // Has to come before theme 1 is selected, as that call is expected to log this very text.
  EXPECT_FALSE(w_.E().Log().Contains("theme 2"));
  theme_->SelectTheme(1);
  EXPECT_TRUE(w_.E().Log().Contains("theme 2"));
  // Theme 1 takes the first entry of skyBoxes, not the one at index 1.
  EXPECT_EQ(look_->skyMaterial.path, "textures/dusk_sky.png");
  const kr::Color dusk{0.5f, 0.4f, 0.3f, 1};
  EXPECT_EQ(look_->ambientSkyColor, dusk);
  EXPECT_EQ(look_->ambientEquatorColor, dusk);
  EXPECT_EQ(look_->ambientGroundColor, dusk);
  // The sun has a colour of its own: its green is 0.301 where the ambient colours have 0.4.
  EXPECT_EQ(sun_->color, (kr::Color{0.5f, 0.301f, 0.3f, 1}));
}

TEST(ThemeWithoutLook, ThemeOneGivesASceneWithoutRenderSettingsOne) {
  test::GameWorld w;
  auto* theme = w.E().CreateObject("Theme")->AddComponent<ThemeManager>();
  theme->SelectTheme(1);  // no sky list, no light: only the ambient colours
  auto* look = w.E().FindFirst<kr::RenderSettings>();
  // An assertion that ends the test, since the lines below dereference look.
  ASSERT_NE(look, nullptr);
  EXPECT_TRUE(look->skyMaterial.Empty());
  EXPECT_EQ(look->ambientGroundColor, (kr::Color{0.5f, 0.4f, 0.3f, 1}));
}

// --- clouds drift, textures scroll ---

TEST(Clouds, CloudMoveDriftsAlongItsOwnLeftAtItsSpeed) {
  test::GameWorld w;
  kr::Object* cloud = w.E().CreateObject("Cloud");
  cloud->SetPosition({10, 50, 0});
  cloud->SetEulerAngles({0, 90, 0});  // its left now points along world +z
  cloud->AddComponent<CloudMove>()->Speed = 3;
  w.Seconds(2.0);
  const kr::Vec3 p = cloud->Position();
  EXPECT_NEAR(p.x, 10, 1e-3);
  EXPECT_NEAR(p.y, 50, 1e-3);
  // 3 units per second for 2 s gives 6; the tolerance of 0.06 leaves room for 0.02 s of frame
  // stepping.
  EXPECT_NEAR(p.z, 6.0, 0.06);
}

TEST(Clouds, CloudMovementGlidesToItsTargetAndStartsOver) {
  test::GameWorld w;
  kr::Object* cloud = w.E().CreateObject("Cloud");
  cloud->SetLocalPosition({10, 40, 5});
  auto* m = cloud->AddComponent<CloudMovement>();
  // From x = 10 to -10 in 2 s is 10 units per second: 0 after 1 s, and after 2.5 s the second
  // glide is 0.5 s in, at 10 - 5 = 5.
  m->mf_Time = 2;
  m->mf_Moveto = -10;
  w.Seconds(1.0);
  EXPECT_NEAR(cloud->LocalPosition().x, 0, 0.3);  // linear: half way
  w.Seconds(1.5);
  EXPECT_NEAR(cloud->LocalPosition().x, 5, 0.4);  // a quarter into the second glide
  EXPECT_FLOAT_EQ(cloud->LocalPosition().y, 40);
  EXPECT_FLOAT_EQ(cloud->LocalPosition().z, 5);
}

TEST(TextureScroll, OffsetGrowsAlongVAtTheRateAndKeepsU) {
  struct Case {
    float speed;
    double seconds;
    double timeScale;
  };
  // The second case reaches 2.0 * 1.5 = 3, where wrapping would show; the third scrolls backwards;
  // the last gets only 1 s of game time out of 2 s.
  for (const Case c : {Case{0.5f, 1.0, 1.0}, Case{2.0f, 1.5, 1.0}, Case{-1.0f, 1.0, 1.0}, Case{1.0f, 2.0, 0.5}}) {
    SCOPED_TRACE(c.speed);
    test::GameWorld w;
    w.E().SetTimeScale(c.timeScale);
    kr::Object* strip = w.E().CreateObject("Strip");
    auto* r = strip->AddComponent<kr::MeshRenderer>();
    r->SetTextureOffset({0.25f, 0.7f});
    strip->AddComponent<UVMapping>()->speedOfMapping = c.speed;
    w.Seconds(c.seconds);
    const double gameSeconds = w.E().GetTime().time;
    EXPECT_NEAR(gameSeconds, c.seconds * c.timeScale, 0.02);
    // v starts from 0, not from the material's v, and is not wrapped into [0, 1).
    EXPECT_FLOAT_EQ(r->TextureOffset().x, 0.25f);
    EXPECT_NEAR(r->TextureOffset().y, c.speed * gameSeconds, 0.02);
  }
}

}  // namespace
}  // namespace kickramp
