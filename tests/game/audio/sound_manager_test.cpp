/*
 * Checks which sounds start, keep playing or stay silent, using a silent audio device that records
 * each play. The fixture stores the music and sound switches, loads a scene and hands back the
 * manager that scene created; the tests then call it by index and compare recorded clips, live
 * voices and log lines. The switches must be stored before the scene loads, because a game scene
 * decides on its music when the manager starts. The last test does the same for one-off sounds
 * played at a point in the world, where loudness depends on the distance to the listener.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <set>
#include <utility>
#include <string>

#include "engine/prefs/prefs.h"
#include "game/audio/sound_controller.h"
#include "game/audio/sound_manager.h"
#include "game/state/pref_keys.h"
#include "tests/game/audio/sound_world.h"

namespace kickramp {
namespace {

using test::SoundWorld;

// The scene object comes from a template, so the clip names and the order of the sources that the
// tests count on are set there and not here.
constexpr const char* kManager = R"({ "template": "templates/audio/sound_manager.json" })";

// Each test writes its scenes first and then calls Start, which may run many times in one test.
class SoundManagerTest : public ::testing::Test {
 protected:
  // Launches with the two switches stored as given (none: absent) and loads `scene`.
  SoundManager& Start(const std::string& scene, std::optional<std::string> musicKey, std::optional<std::string> soundKey) {
    // Every start is a new launch, and the recorded plays begin again from none. That is why a
    // loop can expect exactly one play in each case.
    w.Launch();
    for (auto [key, value] : {std::pair{"musicKey", musicKey}, std::pair{"soundKey", soundKey}}) {
      // An absent switch is a case of its own, so the key is deleted and not stored as false. This
      // also removes what an earlier case left behind.
      if (value) w.P().SetString(key, *value);
      else w.P().DeleteKey(key);
    }
    EXPECT_TRUE(w.E().LoadSceneNow(scene)) << w.Errors();
    w.Frames(1);  // the manager starts
    EXPECT_NE(SoundManager::_instance.Get(), nullptr);
    return *SoundManager::_instance;
  }
  SoundWorld w;
};

TEST(SoundManagerScene, OnlyTheGameSceneStartsItsMusicByItself) {
  struct Case {
    const char* name;
    bool game;
  };
  // A game scene is InGame alone or followed by digits only. The match is case-sensitive, and a
  // letter or a minus sign after the name rules it out.
  for (const Case& c : {Case{"InGame", true}, Case{"InGame3", true}, Case{"InGame12", true}, Case{"InGameX", false},
                        Case{"InGame-1", false}, Case{"ingame", false}, Case{"MenuPage", false}, Case{"", false}}) {
    EXPECT_EQ(SoundManager::IsGameScene(c.name), c.game) << c.name;
  }
}

TEST_F(SoundManagerTest, TheGameScenePlaysItsMusicAtTheStartWhenMusicIsOn) {
  w.Scene("InGame", kManager);
  w.Scene("InGame4", kManager);
  w.Scene("MenuPage", kManager);
  struct Case {
    const char* scene;
    std::optional<std::string> music;
    bool plays;
  };
  // Only the exact text true switches music on. An absent key counts as off, and so does TRUE in
  // capitals.
  const Case cases[] = {
      {"InGame", "true", true},
      {"InGame4", "true", true},
      {"MenuPage", "true", false},
      {"InGame", std::nullopt, false},
      {"InGame", "false", false},
      {"InGame", "TRUE", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.scene) + " musicKey=" + c.music.value_or("(absent)"));
    SoundManager& m = Start(c.scene, c.music, "true");
    EXPECT_EQ(w.Silent().CountPlays("sounds/music_gameplay.ogg"), c.plays ? 1u : 0u);
    EXPECT_EQ(m.bgMusic[0]->IsPlaying(), c.plays);
    EXPECT_EQ(w.E().Log().Contains("sound: music 0"), c.plays);
  }
}

TEST_F(SoundManagerTest, EachSwitchGatesOnlyItsOwnKindAndStoppingIsNeverGated) {
  w.Scene("MenuPage", kManager);
  struct Case {
    std::optional<std::string> music, sound;
  };
  const Case cases[] = {{"true", "true"}, {"true", "false"}, {"false", "true"}, {std::nullopt, std::nullopt}};
  for (const Case& c : cases) {
    SCOPED_TRACE("musicKey=" + c.music.value_or("(absent)") + " soundKey=" + c.sound.value_or("(absent)"));
    SoundManager& m = Start("MenuPage", c.music, c.sound);
    // An empty optional never equals a string, so an absent switch is expected to behave as off.
    const bool music = c.music == "true", sound = c.sound == "true";
    m.PlayMusic(1);
    m.PlayMusic(2);
    m.PlaySound(0);
    m.PlaySound(1);
    EXPECT_EQ(w.Silent().CountPlays("sounds/music_level_complete.ogg"), music ? 1u : 0u);
    EXPECT_EQ(w.Silent().CountPlays("sounds/music_level_failed.ogg"), music ? 1u : 0u);
    EXPECT_EQ(w.Silent().CountPlays("sounds/checkpoint.wav"), sound ? 1u : 0u);
    EXPECT_EQ(w.Silent().CountPlays("sounds/pickup.wav"), sound ? 1u : 0u);

    // Music started before the switch went off still stops.
    w.P().SetString("musicKey", "false");
    // Only the music switch was turned off after the music had started. If stopping were gated
    // too, both tracks would play on with no way to silence them.
    m.StopMusic(1);
    m.StopMusic(2);
    EXPECT_FALSE(m.bgMusic[1]->IsPlaying());
    EXPECT_FALSE(m.bgMusic[2]->IsPlaying());
  }
}

TEST_F(SoundManagerTest, TheLevelFlowStopsTheDrivingMusicForTheEndMusic) {
  w.Scene("InGame", kManager);
  SoundManager& m = Start("InGame", "true", "true");
  ASSERT_TRUE(m.bgMusic[0]->IsPlaying());
  m.StopMusic(0);
  m.PlayMusic(1);
  EXPECT_FALSE(m.bgMusic[0]->IsPlaying());
  EXPECT_TRUE(m.bgMusic[1]->IsPlaying());
  // One voice means that the driving music gave up its own when it stopped, and only the end music
  // is left.
  EXPECT_EQ(w.Silent().LiveVoices(), 1);
  // A checkpoint sound restarts its source rather than stacking copies.
  m.PlaySound(0);
  m.PlaySound(0);
  // Both calls are recorded as plays, but only two voices live: the end music and a single
  // checkpoint sound.
  EXPECT_EQ(w.Silent().CountPlays("sounds/checkpoint.wav"), 2u);
  EXPECT_EQ(w.Silent().LiveVoices(), 2);
}

TEST_F(SoundManagerTest, IndicesWithoutASourceAndMissingClipsPlayNothing) {
  // The scene cuts the sound list to one entry, so index 1 is already out of range. The music list
  // keeps the template's three, which makes 3 the first index past its end.
  w.Scene("MenuPage", R"({ "template": "templates/audio/sound_manager.json",
      "components": [ { "type": "SoundManager", "bgSounds": [ "CheckpointSound" ] } ] })");
  SoundManager& m = Start("MenuPage", "true", "true");
  // The menu does not start music by itself, so the file can still be removed before anything
  // plays it. Index 0 then has a source but no clip to load, which must give one log line and no
  // play.
  std::filesystem::remove(w.world.Content() + "/sounds/music_gameplay.ogg");
  for (int i : {-1, 3, 99}) {
    m.PlayMusic(i);
    m.StopMusic(i);
  }
  m.PlaySound(1);
  m.PlaySound(-1);
  m.PlayMusic(0);
  EXPECT_TRUE(w.Silent().Plays().empty());
  EXPECT_EQ(w.E().Log().CountContaining("sounds/music_gameplay.ogg: no such sound file"), 1u);
}

TEST_F(SoundManagerTest, TheInstanceIsTheManagerOfTheLoadedScene) {
  w.Scene("MenuPage", kManager);
  w.Scene("InGame", kManager);
  w.Scene("Empty", R"({ "name": "Nothing" })");
  // This reference is dead once the next scene has loaded. Only its address is compared after
  // that.
  SoundManager& menu = Start("MenuPage", "true", "true");
  w.Load("InGame");
  w.Frames(1);
  ASSERT_NE(SoundManager::_instance.Get(), nullptr);
  EXPECT_NE(SoundManager::_instance.Get(), &menu);
  // Leaving the scene leaves no dangling manager behind: callers see none and skip their sounds.
  w.Load("Empty");
  EXPECT_EQ(SoundManager::_instance.Get(), nullptr);
  EXPECT_EQ(w.Silent().LiveVoices(), 0);  // the driving music went with its scene
}

TEST(SoundControllerTest, ClipsPlayOnceWhereTheyHappen) {
  SoundWorld w;
  w.Scene("InGame", R"({ "template": "templates/audio/sound_controller.json" },
                       { "name": "Ears", "position": [0, 0, 0], "components": [ { "type": "AudioListener" } ] })");
  w.Scene("Bare", R"({ "name": "Sounds", "components": [ { "type": "SoundController" } ] })");
  w.Launch();
  ASSERT_TRUE(w.E().LoadSceneNow("InGame")) << w.Errors();
  ASSERT_NE(SoundController::instance.Get(), nullptr);
  SoundController& c = *SoundController::instance;

  // The listener is at the origin and the explosion 4 units away, so the expected volume is 1 / 4
  // = 0.25.
  c.PlayExplosionSound({4, 0, 0});
  ASSERT_EQ(w.Silent().Plays().size(), 1u);
  const kr::AudioPlayRecord& boom = w.Silent().Plays().back();
  EXPECT_EQ(boom.clip, "sounds/explosion.wav");
  EXPECT_TRUE(boom.atPoint);
  EXPECT_EQ(boom.position, (kr::Vec3{4, 0, 0}));
  EXPECT_NEAR(boom.volume, 0.25f, 1e-4f);  // 1 / distance beyond the first metre

  std::set<std::string> roars;
  // Both roars must turn up. If each call picks either clip with equal chance, missing one of them
  // in 100 calls is practically impossible.
  for (int i = 0; i < 100; ++i) {
    c.DinoRoarrrr({0, 0, 10});
    roars.insert(w.Silent().Plays().back().clip);
    EXPECT_TRUE(w.Silent().Plays().back().atPoint);
  }
  EXPECT_EQ(roars, (std::set<std::string>{"sounds/roar_1.wav", "sounds/roar_2.wav"}));

  // Without clips both calls are quiet.
  w.Launch();
  // The new launch has dropped the earlier plays, so the empty list at the end speaks only for the
  // controller without clips.
  ASSERT_TRUE(w.E().LoadSceneNow("Bare")) << w.Errors();
  SoundController::instance->PlayExplosionSound({});
  SoundController::instance->DinoRoarrrr({});
  EXPECT_TRUE(w.Silent().Plays().empty());
}

}  // namespace
}  // namespace kickramp
