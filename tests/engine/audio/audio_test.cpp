/*
 * Builds small WAV files in memory and checks sound from the file header up to the device. The
 * first tests read clip lengths and errors directly. The AudioTest fixture then runs sources and
 * the service on a silent backend, whose record of started voices shows the clip, volume and pan a
 * device would have been given, while engine frames move the voices' time on. The last tests put a
 * deferred backend in front of such a recorder, or of no device at all, and call its Update by
 * hand.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_service.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/clip_info.h"
#include "engine/audio/deferred_audio_backend.h"
#include "engine/audio/silent_audio_backend.h"
#include "engine/core/engine.h"

namespace kr {
namespace {

// Low byte first, as RIFF files store numbers: 22050 (0x5622) becomes 22 56.
void Put16(std::string& s, int v) { s += char(v & 255); s += char((v >> 8) & 255); }
void Put32(std::string& s, std::uint32_t v) { for (int i = 0; i < 4; ++i) s += char((v >> (8 * i)) & 255); }

// A WAV file of `frames` silent frames.
std::string Wav(int format, int channels, int rate, int bits, int frames, bool withData = true) {
  // Bytes per frame: 4 for 16-bit stereo. The 4-bit mono file of the rejection test comes to 0, so
  // its data chunk is empty and its format code must be what gets it refused.
  int block = channels * bits / 8;
  std::string fmt;
  Put16(fmt, format);
  Put16(fmt, channels);
  Put32(fmt, std::uint32_t(rate));
  Put32(fmt, std::uint32_t(rate * block));
  Put16(fmt, block);
  Put16(fmt, bits);
  std::string body = "WAVEfmt ";
  Put32(body, std::uint32_t(fmt.size()));
  body += fmt;
  if (withData) {
    body += "data";
    Put32(body, std::uint32_t(frames * block));
    body += std::string(std::size_t(frames * block), '\0');
  }
  std::string s = "RIFF";
  // The RIFF size counts what follows the size field, from "WAVE" on, which is exactly `body`.
  Put32(s, std::uint32_t(body.size()));
  return s + body;
}

// Owns a fresh folder under /tmp and removes it with everything in it on destruction, so it has to
// outlive whatever still reads from it.
class TempDir {
 public:
  TempDir() {
    char t[] = "/tmp/kr_audio_test_XXXXXX";
    // mkdtemp writes the final name over the X's, which is why `t` is a writable array and not a
    // pointer to a literal.
    dir = mkdtemp(t);
  }
  ~TempDir() { std::filesystem::remove_all(dir); }
  std::string Write(const std::string& rel, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(dir + "/" + rel).parent_path());
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before a caller opens the returned path.
    std::ofstream(dir + "/" + rel, std::ios::binary) << bytes;
    return dir + "/" + rel;
  }
  std::string dir;
};

TEST(ClipInfo, ReadsLengthsOfWavFormats) {
  TempDir d;
  struct Case {
    const char* what;
    int format, channels, rate, bits, frames;
    double seconds;
  } cases[] = {
      {"mono 16-bit", 1, 1, 22050, 16, 11025, 0.5},
      {"stereo 8-bit", 1, 2, 8000, 8, 16000, 2.0},
      {"float stereo", 3, 2, 48000, 32, 12000, 0.25},
      {"empty", 1, 1, 44100, 16, 0, 0.0},
  };
  for (auto& c : cases) {
    ClipInfo info;
    std::string err;
    ASSERT_TRUE(ReadClipInfo(d.Write("a.wav", Wav(c.format, c.channels, c.rate, c.bits, c.frames)), info, err)) << c.what << ": " << err;
    EXPECT_DOUBLE_EQ(info.seconds, c.seconds) << c.what;
    EXPECT_EQ(info.channels, c.channels) << c.what;
  }
}

TEST(ClipInfo, RejectsWhatADeviceCouldNotPlay) {
  TempDir d;
  struct Case {
    const char* what;
    std::string bytes;
    const char* error;
  } cases[] = {
      {"text", "hello there, not a sound", "neither a WAV nor an Ogg"},
      {"compressed", Wav(2, 1, 22050, 4, 100), "not PCM"},
      {"no samples", Wav(1, 1, 22050, 16, 0, false), "no data chunk"},
      {"not wave", "RIFF\x04\0\0\0AVI ", "not WAVE"},
      {"ogg of another codec", std::string("OggS\0\x02", 6) + std::string(20, '\0') + std::string("\x01", 1) + "\x01OpusHead" + std::string(20, '\0'),
       "without a Vorbis stream"},
  };
  for (auto& c : cases) {
    ClipInfo info;
    std::string err;
    EXPECT_FALSE(ReadClipInfo(d.Write("bad.bin", c.bytes), info, err)) << c.what;
    EXPECT_NE(err.find(c.error), std::string::npos) << c.what << ": " << err;
  }
  ClipInfo info;
  std::string err;
  EXPECT_FALSE(ReadClipInfo(d.dir + "/missing.wav", info, err));
}

TEST(ClipInfo, ReadsTheLengthOfAnOggVorbisFile) {
  const std::string file = std::string(KR_SOURCE_DIR) + "/content/sounds/music_menu.ogg";
  // The test is skipped, not failed, where the content has no such file.
  if (!std::filesystem::exists(file)) GTEST_SKIP() << "no Ogg content yet";
  ClipInfo info;
  std::string err;
  ASSERT_TRUE(ReadClipInfo(file, info, err)) << err;
  EXPECT_GT(info.sampleRate, 0);
  EXPECT_GT(info.seconds, 1.0);
  EXPECT_LT(info.seconds, 60.0);
}

class AudioTest : public ::testing::Test {
 protected:
  // The clips are written before the service exists, and their lengths are what the frame counts
  // in the tests below are reckoned from.
  AudioTest() : engine(Paths{dir.dir, dir.dir, dir.dir, dir.dir}, Settings{}) {
    engine.Log().SetConsoleLevel(LogLevel::Off);
    dir.Write("sounds/click.wav", Wav(1, 1, 22050, 16, 2205));  // 0.1 s
    dir.Write("sounds/loop.wav", Wav(1, 1, 22050, 16, 22050));  // 1 s
    dir.Write("sounds/broken.wav", "RIFF....junk");
    audio = engine.AddService(std::make_unique<AudioService>(engine, std::make_unique<SilentAudioBackend>()));
    // The service now owns the backend; this pointer is only for looking at what was played.
    silent = audio->Silent();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(1.0 / 60.0);
  }
  // The object stays inactive until the clip and `playOnAwake` are set, because activation is what
  // makes the source read them and play.
  AudioSource* Source(const char* clip, bool playOnAwake, bool active = true) {
    Object* o = engine.CreateObject("Speaker");
    o->SetActive(false);
    auto* s = o->AddComponent<AudioSource>();
    s->clip = AssetRef{clip};
    s->playOnAwake = playOnAwake;
    o->SetActive(active);
    return s;
  }
  // Declared before `engine`, so the folder is made first, its path can go into the engine's
  // Paths, and it is removed only after the engine is gone.
  TempDir dir;
  Engine engine;
  AudioService* audio;
  SilentAudioBackend* silent;
};

TEST_F(AudioTest, MissingAndBrokenClipsPlayNothingAndAreLoggedOnce) {
  EXPECT_EQ(audio->LoadClip("sounds/none.wav"), nullptr);
  EXPECT_EQ(audio->LoadClip("sounds/none.wav"), nullptr);
  // The second load fails as quietly as the first did loudly, so a missing sound asked for often
  // does not fill the log.
  EXPECT_EQ(engine.Log().CountContaining("sounds/none.wav: no such sound file"), 1u);
  EXPECT_EQ(audio->LoadClip("sounds/broken.wav"), nullptr);
  EXPECT_TRUE(engine.Log().Contains("sounds/broken.wav: "));
  EXPECT_EQ(audio->LoadClip(""), nullptr);

  AudioSource* s = Source("sounds/broken.wav", true);
  EXPECT_FALSE(s->IsPlaying());
  EXPECT_TRUE(silent->Plays().empty());
  // The same clip object serves every user.
  EXPECT_EQ(audio->LoadClip("sounds/click.wav"), audio->LoadClip("sounds/click.wav"));
}

TEST_F(AudioTest, SourcePlaysOnAwakeUntilTheClipEnds) {
  AudioSource* s = Source("sounds/click.wav", true);
  ASSERT_EQ(silent->Plays().size(), 1u);
  EXPECT_EQ(silent->Plays()[0].clip, "sounds/click.wav");
  EXPECT_FALSE(silent->Plays()[0].loop);
  EXPECT_TRUE(s->IsPlaying());
  Frames(5);  // 0.083 s of a 0.1 s clip
  EXPECT_TRUE(s->IsPlaying());
  // Seven frames make 0.117 s, past the end of the 0.1 s clip.
  Frames(2);
  EXPECT_FALSE(s->IsPlaying());

  // Each activation plays again; deactivation stops.
  AudioSource* music = Source("sounds/loop.wav", false);
  music->loop = true;
  music->Play();
  // Three seconds, or three rounds of the 1 s clip.
  Frames(180);
  EXPECT_TRUE(music->IsPlaying());
  music->GetObject().SetActive(false);
  EXPECT_FALSE(music->IsPlaying());
  EXPECT_EQ(silent->LiveVoices(), 0);
  s->GetObject().SetActive(false);
  s->GetObject().SetActive(true);
  // One play from waking up and one from being activated again.
  EXPECT_EQ(silent->CountPlays("sounds/click.wav"), 2u);
}

TEST_F(AudioTest, PauseStopAndRestart) {
  AudioSource* s = Source("sounds/loop.wav", false);
  EXPECT_FALSE(s->IsPlaying());
  s->Play();
  Frames(30);
  s->Pause();
  EXPECT_FALSE(s->IsPlaying());
  Frames(60);  // paused time does not count
  s->UnPause();
  EXPECT_TRUE(s->IsPlaying());
  // 30 + 25 frames are 0.917 s of the 1 s clip. Had the 60 paused frames counted, it would have
  // ended by now.
  Frames(25);
  EXPECT_TRUE(s->IsPlaying());
  // 65 unpaused frames, or 1.083 s, so the clip is over.
  Frames(10);
  EXPECT_FALSE(s->IsPlaying());
  s->Play();
  s->Play();  // restarts: one voice, two starts
  EXPECT_EQ(silent->LiveVoices(), 1);
  // The first Play and the two just made; resuming from a pause starts no new voice.
  EXPECT_EQ(silent->CountPlays("sounds/loop.wav"), 3u);
  s->Stop();
  EXPECT_FALSE(s->IsPlaying());
}

TEST_F(AudioTest, MasterVolumeScalesNewAndPlayingSounds) {
  AudioSource* s = Source("sounds/loop.wav", false);
  s->SetVolume(0.8f);
  audio->SetMasterVolume(0.5f);
  s->Play();
  ASSERT_EQ(silent->Plays().size(), 1u);
  // The source's 0.8 times the master's 0.5.
  EXPECT_FLOAT_EQ(silent->Plays()[0].volume, 0.4f);
  audio->SetMasterVolume(0);
  VoiceId live = 0;
  // The source does not give out its voice id here, so the test looks through the first few ids
  // for one that reports a volume. A negative volume is taken to mean no such voice.
  for (VoiceId v = 1; v < 10 && !live; ++v)
    if (silent->VoiceVolume(v) >= 0) live = v;
  ASSERT_NE(live, 0u);
  EXPECT_FLOAT_EQ(silent->VoiceVolume(live), 0.0f);
  EXPECT_TRUE(s->IsPlaying());  // silent, still playing
  // Above the range, so it is held at 1 and the voice returns to the source's own 0.8.
  audio->SetMasterVolume(1.7f);
  EXPECT_FLOAT_EQ(audio->MasterVolume(), 1.0f);
  EXPECT_FLOAT_EQ(silent->VoiceVolume(live), 0.8f);
  s->SetMute(true);
  EXPECT_FLOAT_EQ(silent->VoiceVolume(live), 0.0f);
  s->SetMute(false);
  s->SetVolume(0.25f);
  EXPECT_FLOAT_EQ(silent->VoiceVolume(live), 0.25f);
}

TEST_F(AudioTest, OneShotsOverlapAndStopWithTheSource) {
  AudioSource* s = Source("sounds/loop.wav", false);
  s->SetVolume(0.5f);
  s->PlayOneShot(AssetRef{"sounds/click.wav"});
  s->PlayOneShot(AssetRef{"sounds/click.wav"}, 0.5f);
  EXPECT_EQ(silent->LiveVoices(), 2);
  EXPECT_FALSE(s->IsPlaying());  // one-shots are not the source's clip
  // The one-shot's scale multiplies the source's volume: 0.5 * 0.5.
  EXPECT_FLOAT_EQ(silent->Plays()[1].volume, 0.25f);
  s->Stop();
  EXPECT_EQ(silent->LiveVoices(), 0);
}

TEST_F(AudioTest, ClipAtPointIsAttenuatedAndPannedByTheListener) {
  AudioClipPtr clip = audio->LoadClip("sounds/click.wav");
  audio->PlayClipAtPoint(clip, {10, 0, 0});
  ASSERT_EQ(silent->Plays().size(), 1u);
  EXPECT_FLOAT_EQ(silent->Plays()[0].volume, 1.0f);  // no listener: as given
  EXPECT_TRUE(silent->Plays()[0].atPoint);

  Object* ears = engine.CreateObject("Camera");
  ears->AddComponent<AudioListener>();
  // The listener stands at the origin. Volume is 1 / distance, held at 1 within the first metre,
  // so 4 m gives 0.25 and 20 m gives 0.05. Pan follows the sideways direction and is 0 straight
  // ahead or behind.
  struct Case {
    Vec3 at;
    float volume, pan;
  } cases[] = {
      {{10, 0, 0}, 0.1f, 1.0f},    // 10 m to the right
      {{-4, 0, 0}, 0.25f, -1.0f},  // 4 m to the left
      {{0, 0, 0.5f}, 1.0f, 0.0f},  // inside the full-volume metre, ahead
      {{0, 0, -20}, 0.05f, 0.0f},  // behind
  };
  for (auto& c : cases) {
    audio->PlayClipAtPoint(clip, c.at, 1);
    EXPECT_NEAR(silent->Plays().back().volume, c.volume, 1e-5) << c.at.x << "," << c.at.z;
    EXPECT_NEAR(silent->Plays().back().pan, c.pan, 1e-5) << c.at.x << "," << c.at.z;
    EXPECT_EQ(silent->Plays().back().position, c.at);
  }
  audio->SetMasterVolume(0.5f);
  audio->PlayClipAtPoint(clip, {2, 0, 0}, 0.8f);
  // Distance, own volume and master all multiply: 1/2 * 0.8 * 0.5 = 0.2.
  EXPECT_NEAR(silent->Plays().back().volume, 0.2f, 1e-5);

  // A listener on an inactive object no longer counts.
  ears->SetActive(false);
  EXPECT_EQ(audio->Listener(), nullptr);
}

// The sound card opened after the first frame: a recording backend stands in for the device.
TEST(DeferredAudioBackendTest, VoicesStartedBeforeTheDeviceOpensPlayOnItAfterwards) {
  Logger log;
  auto* device = new SilentAudioBackend;
  // The opener wraps the raw pointer in a unique_ptr, so it may run only once; a second call would
  // give the device two owners. The test keeps `device` just to look at it.
  DeferredAudioBackend audio(log, [&](std::string&) { return std::unique_ptr<AudioBackend>(device); });
  std::string error;
  double length = 0;
  auto make = [&](const std::string& path, int frames) {
    // Load fills in `length`, so it has to be a statement of its own before the clip is built from
    // that value.
    auto data = audio.Load(Wav(1, 2, 44100, 16, frames), path, length, error);
    return std::make_shared<AudioClip>(path, length, std::move(data));
  };
  AudioClipPtr music = make("music.wav", 44100), click = make("click.wav", 441), paused = make("paused.wav", 44100);
  EXPECT_EQ(audio.Load("not a sound", "broken.wav", length, error), nullptr);
  EXPECT_NE(error.find("broken.wav"), std::string::npos) << error;

  // One request is reused and changed between the starts, so each voice must keep the values it
  // was started with. The paused sound takes over volume 1 and no loop from the click.
  VoiceRequest r;
  r.clip = music.get(), r.volume = 0.5f, r.loop = true;
  VoiceId m = audio.Start(r);
  r.clip = click.get(), r.volume = 1, r.loop = false;
  VoiceId c = audio.Start(r);
  r.clip = paused.get();
  VoiceId p = audio.Start(r);
  audio.SetPaused(p, true);
  audio.Update(0.02);  // the first frame: nothing is opened yet
  EXPECT_FALSE(audio.Tried());
  EXPECT_EQ(audio.State(c), VoiceState::Stopped) << "the 10 ms click ended while the device was closed";
  EXPECT_EQ(audio.State(m), VoiceState::Playing);

  // The second update opens the device and starts on it the voices that are still alive.
  audio.Update(0.02);
  ASSERT_TRUE(audio.Tried());
  EXPECT_EQ(audio.Device(), device);
  ASSERT_EQ(device->Plays().size(), 2u) << "the music and the paused sound, not the click that ended";
  EXPECT_EQ(device->Plays()[0].clip, "music.wav");
  EXPECT_FLOAT_EQ(device->Plays()[0].volume, 0.5f);
  EXPECT_TRUE(device->Plays()[0].loop);
  EXPECT_EQ(audio.State(m), VoiceState::Playing);
  EXPECT_EQ(audio.State(p), VoiceState::Paused);
  audio.SetVolume(m, 0.25f);
  EXPECT_FLOAT_EQ(device->VoiceVolume(1), 0.25f) << "the same voice id reaches the device's voice";
  audio.Stop(m);
  // The paused voice is still live on the device; only the music has gone.
  EXPECT_EQ(device->LiveVoices(), 1);

  // After the open, clips go to the device and voices start on it at once.
  AudioClipPtr late = make("late.wav", 44100);
  r.clip = late.get();
  EXPECT_NE(audio.State(audio.Start(r)), VoiceState::Stopped);
  EXPECT_EQ(device->CountPlays("late.wav"), 1u);
}

TEST(DeferredAudioBackendTest, ADeviceThatCannotOpenLeavesTheRunSilentAndKeepingTime) {
  Logger log;
  int opens = 0;
  // The opener reports failure by returning null and giving the reason in `why`.
  DeferredAudioBackend audio(log, [&](std::string& why) {
    ++opens;
    why = "no sound card";
    return std::unique_ptr<AudioBackend>();
  });
  std::string error;
  double length = 0;
  // The length is given outright, 100 frames at 1000 Hz. Arguments are evaluated in no fixed
  // order, so `length` could be read here before Load has set it.
  auto clip = std::make_shared<AudioClip>("a.wav", 0.1, audio.Load(Wav(1, 1, 1000, 16, 100), "a.wav", length, error));
  VoiceRequest r;
  r.clip = clip.get();
  VoiceId v = audio.Start(r);
  audio.OpenNow();
  audio.Update(0.05);
  EXPECT_EQ(opens, 1);
  EXPECT_TRUE(log.Contains("audio: no sound card; the game runs silent"));
  EXPECT_EQ(audio.State(v), VoiceState::Playing);
  // 0.11 s in total, past the clip's 0.1 s.
  audio.Update(0.06);
  EXPECT_EQ(audio.State(v), VoiceState::Stopped) << "a voice still ends when its clip would have";
  EXPECT_NE(audio.Start(r), 0u) << "later sounds start silently, without a no-free-voice miss";
  // Neither the updates nor the later start tried to open the device again.
  EXPECT_EQ(opens, 1);
}

}  // namespace
}  // namespace kr
