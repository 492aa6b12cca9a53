/*
 * Plays the persistent sound player through real scene loads and simulated seconds, then reads
 * from the silent backend which clip started, how loud and whether it loops. Each test writes its
 * scenes in SetUp, launches the engine, puts the sound status in the store and only then loads the
 * scene that creates the player, because the player takes its first volumes from that status. From
 * there the tests call the player and compare recorded plays, source volumes and the number of
 * running tweens. The static SoundsHandler::Instance, the stored status and the tween service
 * carry state from one call to the next.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <set>
#include <string>

#include "engine/prefs/prefs.h"
#include "game/audio/listener_volume.h"
#include "game/audio/sounds_handler.h"
#include "game/state/static_variables.h"
#include "tests/game/audio/sound_world.h"

namespace kickramp {
namespace {

using test::SoundWorld;

constexpr const char* kPlayer = R"({ "template": "templates/audio/sounds_handler.json" })";

// The first scene with the persistent player, and two scenes to move to.
class SoundsHandlerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    w.Scene("Start", kPlayer);
    w.Scene("MenuPage", R"({ "name": "Menu" })");
    w.Scene("InGame", R"({ "name": "Level" })");
  }
  // Launches on the first scene with `storedStatus` under "SC_Sound" (none: the key is absent).
  SoundsHandler& Start(std::optional<int> storedStatus = std::nullopt) {
    w.Launch();
    // The store keeps its values over a relaunch, so without the DeleteKey branch a status from an
    // earlier case of the same test would still be read where none is wanted.
    if (storedStatus) StaticVariables::iSoundStatus(w.P(), *storedStatus);
    else w.P().DeleteKey(StaticVariables::str_SoundStatus);
    EXPECT_TRUE(w.E().LoadSceneNow("Start")) << w.Errors();
    // EXPECT rather than ASSERT, since gtest's ASSERT macros need a void function and this one
    // returns a reference.
    EXPECT_NE(SoundsHandler::Instance.Get(), nullptr);
    return *SoundsHandler::Instance;
  }
  // Needs a player that has its sources, as the pointer is dereferenced unchecked; the bare player
  // in the last test is not passed here.
  kr::AudioSource& Music(SoundsHandler& h) { return *h._BGSoundsource; }
  kr::AudioSource& Effects(SoundsHandler& h) { return *h._EffectsSoundssource; }
  // Needs at least one recorded play: back() on an empty list is undefined, so a test that may
  // have none checks Plays() first.
  const kr::AudioPlayRecord& LastPlay() { return w.Silent().Plays().back(); }

  SoundWorld w;
};

TEST_F(SoundsHandlerTest, MusicFadesInFromSilenceToTheLevelOfItsSceneKind) {
  struct Case {
    eBGSoundSource kind;
    int status;
    const char* clip;
    float level;
  };
  const Case cases[] = {
      {eBGSoundSource::Menu, 1, "sounds/music_menu.ogg", 0.5f},
      {eBGSoundSource::GamePlay, 1, "sounds/music_gameplay.ogg", 0.25f},
      {eBGSoundSource::Upgrade, 1, "sounds/music_upgrade.ogg", 0.5f},
      // Sound off: the clip still changes and plays, but the fade aims at silence.
      {eBGSoundSource::GamePlay, 0, "sounds/music_gameplay.ogg", 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clip + std::string(" at status ") + std::to_string(c.status));
    // Every case launches anew, so no kind is playing yet and OnChangeBGSound cannot take its
    // "already playing" path.
    SoundsHandler& h = Start(c.status);
    h.OnChangeBGSound(c.kind);
    ASSERT_FALSE(w.Silent().Plays().empty());
    EXPECT_EQ(LastPlay().clip, c.clip);
    EXPECT_TRUE(LastPlay().loop);
    // The volume recorded with the play is 0, so the source was silenced before the clip started
    // and no loud first frame is heard.
    EXPECT_EQ(LastPlay().volume, 0.0f);
    EXPECT_TRUE(Music(h).IsPlaying());
    EXPECT_EQ(h.GetState(), c.kind);
    // GetBGVolume gives the level the fade aims at, right away, while the source itself is still
    // at 0.
    EXPECT_EQ(h.GetBGVolume(), c.level);

    // The fade is linear over three seconds: for the menu, 1.5 s gives 0.25 of 0.5, and 3.1 s is
    // past the end, so the level is exact and the tween has removed itself.
    w.Seconds(1.5);
    EXPECT_NEAR(Music(h).Volume(), c.level / 2, 0.01f);
    w.Seconds(1.6);
    EXPECT_FLOAT_EQ(Music(h).Volume(), c.level);
    EXPECT_EQ(w.E().GetService<kr::TweenService>()->Count(), 0u);
  }
}

TEST_F(SoundsHandlerTest, AskingForTheKindAlreadyPlayingNeitherRestartsNorRefades) {
  SoundsHandler& h = Start();
  h.OnChangeBGSound(eBGSoundSource::Menu);
  // Four seconds outlast the first fade, so a tween counted after the second request could only be
  // a new one.
  w.Seconds(4);
  w.Load("MenuPage");
  h.OnChangeBGSound(eBGSoundSource::Menu);
  EXPECT_EQ(w.Silent().CountPlays("sounds/music_menu.ogg"), 1u);
  EXPECT_TRUE(Music(h).IsPlaying());
  EXPECT_EQ(w.E().GetService<kr::TweenService>()->Count(), 0u);
  EXPECT_FLOAT_EQ(Music(h).Volume(), 0.5f);
}

TEST_F(SoundsHandlerTest, ANewKindCutsOverAndALaterFadeIsNotFoughtByAnEarlierOne) {
  SoundsHandler& h = Start();
  h.OnChangeBGSound(eBGSoundSource::Menu);
  w.Seconds(4);
  h.OnChangeBGSound(eBGSoundSource::GamePlay);
  EXPECT_EQ(LastPlay().clip, "sounds/music_gameplay.ogg");
  EXPECT_EQ(w.Silent().LiveVoices(), 1);  // the menu track stopped with the switch
  w.Seconds(1);

  // Half-way into the driving music's fade the upgrade music takes over, from silence again.
  h.OnChangeBGSound(eBGSoundSource::Upgrade);
  EXPECT_EQ(Music(h).Volume(), 0.0f);
  w.Seconds(1.5);
  // A driving-music fade still running would be 2.5 s into its three here and write 0.25 * 2.5 /
  // 3, about 0.21, which the tolerance of 0.01 rejects.
  EXPECT_NEAR(Music(h).Volume(), 0.25f, 0.01f);
  w.Seconds(1.6);
  EXPECT_FLOAT_EQ(Music(h).Volume(), 0.5f);

  // NOSound stops the music and leaves no fade behind; asking for music again starts afresh.
  h.OnChangeBGSound(eBGSoundSource::Upgrade);
  // The Upgrade request just before this changes nothing, as that kind is already playing; NOSound
  // then has a finished fade to deal with, and the Menu request below gives it a running one.
  h.OnChangeBGSound(eBGSoundSource::NOSound);
  EXPECT_FALSE(Music(h).IsPlaying());
  EXPECT_EQ(w.Silent().LiveVoices(), 0);
  h.OnChangeBGSound(eBGSoundSource::Menu);
  h.OnChangeBGSound(eBGSoundSource::NOSound);
  w.Seconds(1);
  // Had the menu fade outlived NOSound, one second would have raised the volume to about 0.17.
  EXPECT_EQ(Music(h).Volume(), 0.0f);
  h.OnChangeBGSound(eBGSoundSource::Upgrade);
  // Two plays: the takeover and this last request. NOSound cleared the current kind, so the same
  // kind counts as new again.
  EXPECT_EQ(w.Silent().CountPlays("sounds/music_upgrade.ogg"), 2u);
}

TEST_F(SoundsHandlerTest, TheStoredStatusSetsTheVolumesAtCreation) {
  struct Case {
    int status;
    float effects, music;
  };
  for (const Case& c : {Case{1, 1.0f, 0.5f}, Case{0, 0.0f, 0.0f}}) {
    SCOPED_TRACE(c.status);
    SoundsHandler& h = Start(c.status);
    EXPECT_EQ(Effects(h).Volume(), c.effects);
    // With sound on, the music source stands at 0.5 before any kind has been asked for.
    EXPECT_EQ(Music(h).Volume(), c.music);
    EXPECT_EQ(h.GetBGVolume(), c.music);
  }
}

TEST_F(SoundsHandlerTest, TheToggleFlipsTheStoredStatusAndEveryVolumeFollows) {
  struct Case {
    std::optional<int> stored;  // none: never stored, reads 1
    int next;
  };
  // Anything but exactly 1 turns sound on.
  for (const Case& c : {Case{std::nullopt, 0}, Case{1, 0}, Case{0, 1}, Case{5, 1}, Case{-1, 1}}) {
    SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "absent");
    SoundsHandler& h = Start(c.stored);
    h.OnChangeBGSound(eBGSoundSource::Menu);
    w.Seconds(3.5);
    h.ChangeSoundState();
    EXPECT_EQ(StaticVariables::iSoundStatus(w.P()), c.next);
    EXPECT_EQ(Effects(h).Volume(), static_cast<float>(c.next));
    EXPECT_EQ(w.audio->MasterVolume(), static_cast<float>(c.next));
    // The music goes to 1 and not back to its scene level of 0.5, because the toggle writes the
    // same value to each volume.
    EXPECT_EQ(Music(h).Volume(), static_cast<float>(c.next));
    // With sound off the button clip is still played and recorded, only at volume 0.
    h.PlayButtonSound();
    EXPECT_EQ(LastPlay().clip, "sounds/button.wav");
    EXPECT_EQ(LastPlay().volume, static_cast<float>(c.next));
  }
}

TEST_F(SoundsHandlerTest, SwitchingSoundBackOnPlaysTheMusicAtFullVolumeUntilTheNextChange) {
  SoundsHandler& h = Start();
  h.OnChangeBGSound(eBGSoundSource::GamePlay);
  w.Seconds(1);
  h.ChangeSoundState();  // off, mid-fade
  w.Seconds(1);
  // Still 0 a second later: the toggle must end the running fade, which would otherwise have
  // reached about 0.17 by now.
  EXPECT_EQ(Music(h).Volume(), 0.0f);
  h.ChangeSoundState();  // on
  EXPECT_EQ(Music(h).Volume(), 1.0f);
  w.Seconds(3);
  EXPECT_EQ(Music(h).Volume(), 1.0f);
  h.OnChangeBGSound(eBGSoundSource::Menu);
  w.Seconds(3.5);
  EXPECT_EQ(Music(h).Volume(), 0.5f);

  // The page controllers restore the master volume from the stored status the same way.
  h.ChangeSoundState();
  // The stored status is 0 at this point, so a master volume of 1 disagrees with it and the 0
  // below can only come from the call.
  w.audio->SetMasterVolume(1);
  ApplySoundStatusToListener(w.E());
  EXPECT_EQ(w.audio->MasterVolume(), 0.0f);
}

TEST_F(SoundsHandlerTest, EachEffectFiresItsOwnClipOnce) {
  struct Case {
    eEffectSoundSource effect;
    const char* clip;  // null: nothing plays
  };
  const Case cases[] = {
      {eEffectSoundSource::noSound, nullptr},
      {eEffectSoundSource::Button, "sounds/button.wav"},
      {eEffectSoundSource::LevelFail, "sounds/level_fail.wav"},
      {eEffectSoundSource::LevelComplete, "sounds/level_complete.wav"},
      {eEffectSoundSource::ArrowPull, "sounds/arrow_pull.wav"},
      {eEffectSoundSource::ArrowRelease, "sounds/arrow_release.wav"},
      {eEffectSoundSource::LevelFailResume, "sounds/level_fail_resume.wav"},
      {static_cast<eEffectSoundSource>(8), nullptr},
      {static_cast<eEffectSoundSource>(-1), nullptr},
  };
  SoundsHandler& h = Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.effect));
    // Cleared for every case, so the size check counts the plays of this effect alone.
    w.Silent().ClearPlays();
    h.OnPlayEffect(c.effect);
    if (!c.clip) {
      EXPECT_TRUE(w.Silent().Plays().empty());
      continue;
    }
    ASSERT_EQ(w.Silent().Plays().size(), 1u);
    EXPECT_EQ(LastPlay().clip, c.clip);
    EXPECT_FALSE(LastPlay().loop);
    EXPECT_FALSE(LastPlay().atPoint);
  }
  // Effects overlap the music rather than replace it.
  h.OnChangeBGSound(eBGSoundSource::Menu);
  h.OnPlayEffect(eEffectSoundSource::Button);
  EXPECT_TRUE(Music(h).IsPlaying());
}

TEST_F(SoundsHandlerTest, LandingsPickEveryImpactVariantAndNothingElse) {
  SoundsHandler& h = Start();
  std::set<std::string> heard;
  // With even picks, the chance that 300 draws miss one of three variants is about 3 * (2/3)^300,
  // far too small to make the test flaky.
  for (int i = 0; i < 300; ++i) {
    h.OnPlayEffect(eEffectSoundSource::ArrowHit);
    heard.insert(LastPlay().clip);
  }
  EXPECT_EQ(w.Silent().Plays().size(), 300u);
  EXPECT_EQ(heard, (std::set<std::string>{"sounds/arrow_hit_1.wav", "sounds/arrow_hit_2.wav", "sounds/arrow_hit_3.wav"}));
}

TEST_F(SoundsHandlerTest, OnePlayerSurvivesEverySceneLoadAndAReloadedFirstSceneAddsNone) {
  SoundsHandler& h = Start();
  h.OnChangeBGSound(eBGSoundSource::Menu);
  w.Load("InGame");
  w.Load("MenuPage");
  EXPECT_EQ(SoundsHandler::Instance.Get(), &h);
  EXPECT_NE(w.E().FindByName("SoundsHandler"), nullptr);
  EXPECT_EQ(w.E().FindByName("Level"), nullptr);

  w.Load("Start");
  // One more frame lets the second player, created by the reloaded scene, be gone before the
  // players are counted.
  w.Frames(1);
  EXPECT_EQ(SoundsHandler::Instance.Get(), &h);
  EXPECT_EQ(w.E().FindAll<SoundsHandler>(true).size(), 1u);
  EXPECT_TRUE(w.E().Log().Contains("a SoundsHandler already plays"));
  // The running music was never interrupted, and the copy's volumes did not touch it.
  w.Seconds(4);
  EXPECT_EQ(w.Silent().CountPlays("sounds/music_menu.ogg"), 1u);
  EXPECT_TRUE(Music(h).IsPlaying());
  EXPECT_FLOAT_EQ(Music(h).Volume(), 0.5f);
}

TEST_F(SoundsHandlerTest, MissingClipsAndSourcesAreSkipped) {
  // One music clip only and no landing variants; the button clip goes missing after the load.
  w.Scene("Sparse", R"({ "template": "templates/audio/sounds_handler.json",
      "components": [ { "type": "SoundsHandler", "_BGSounds": [ "sounds/music_menu.ogg" ], "_ArrowHit": [] } ] })");
  w.Scene("Bare", R"({ "name": "Player", "components": [ { "type": "SoundsHandler" } ] })");
  w.Launch();
  ASSERT_TRUE(w.E().LoadSceneNow("Sparse")) << w.Errors();
  std::filesystem::remove(w.world.Content() + "/sounds/button.wav");
  SoundsHandler& h = *SoundsHandler::Instance;
  h.OnChangeBGSound(eBGSoundSource::Menu);
  // Upgrade has no entry in the one-clip list, so the request must stop the old track without
  // reading past the end of the list.
  h.OnChangeBGSound(eBGSoundSource::Upgrade);  // no clip: the menu track stops, nothing replaces it
  EXPECT_FALSE(Music(h).IsPlaying());
  h.OnChangeBGSound(static_cast<eBGSoundSource>(7));
  h.OnPlayEffect(eEffectSoundSource::Button);
  h.OnPlayEffect(eEffectSoundSource::Button);
  h.OnPlayEffect(eEffectSoundSource::ArrowHit);
  w.Seconds(3.5);
  EXPECT_EQ(w.Silent().Plays().size(), 1u);
  // Two requests for the missing clip leave one log line: the failure is reported once, not on
  // every press.
  EXPECT_EQ(w.E().Log().CountContaining("sounds/button.wav: no such sound file"), 1u);

  // A player without sources or clips accepts every call and plays nothing.
  w.Launch();
  ASSERT_TRUE(w.E().LoadSceneNow("Bare")) << w.Errors();
  SoundsHandler& bare = *SoundsHandler::Instance;
  bare.OnChangeBGSound(eBGSoundSource::GamePlay);
  bare.ChangeSoundState();
  bare.OnPlayEffect(eEffectSoundSource::LevelComplete);
  bare.OnPlayEffect(eEffectSoundSource::ArrowHit);
  w.Seconds(3.5);
  // Launch builds a new backend, so the menu play of the first half is not in this list.
  EXPECT_TRUE(w.Silent().Plays().empty());
  // The toggle stores 0 even though there is no source to silence.
  EXPECT_EQ(StaticVariables::iSoundStatus(w.P()), 0);
}

}  // namespace
}  // namespace kickramp
