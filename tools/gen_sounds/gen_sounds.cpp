// gen_sounds: synthesises the game's sound effects and music loops as 16-bit mono WAV files.
//
//   gen_sounds OUTDIR
//
// Everything is computed from fixed seeds, so a run gives the same bytes every time. Music loops
// are written with their tails wrapped around to the start, so they repeat without a seam.
// make_sounds.sh runs this and turns the music into Ogg Vorbis for content/sounds.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 22050;  // Hz; plenty for a phone speaker
constexpr double kTau = 6.283185307179586;

using Buffer = std::vector<double>;

// A small generator that carries its whole state, so the same seed repeats the same samples and a
// copy continues on its own without disturbing the original.
struct Noise {
  std::uint32_t state;
  explicit Noise(std::uint32_t seed) : state(seed) {}
  double Next() {  // -1..1
    // Relies on unsigned arithmetic wrapping at 32 bits, which the language guarantees.
    state = state * 1664525u + 1013904223u;
    // Drops the low 8 bits, the least random ones in this kind of generator. The remaining 24
    // divided by 2^23 run from 0 to just under 2, so the result stays below 1.
    return (state >> 8) / double(1 << 23) - 1.0;
  }
};

// Each 12 semitones double the frequency: 12 gives 880 Hz and -9 about 261.6 Hz.
double Note(int semitonesFromA4) { return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0); }

// Adds `f(t)` for `seconds` at `start`; a looped buffer wraps what runs past its end.
void Add(Buffer& b, double start, double seconds, bool wrap, const std::function<double(double)>& f) {
  // `f` gets the time since its own start, not since the start of the buffer, so the same sound
  // can be placed anywhere.
  int n = int(seconds * kRate), s0 = int(start * kRate);
  for (int i = 0; i < n; ++i) {
    int at = s0 + i;
    if (wrap) at %= int(b.size());
    else if (at >= int(b.size())) break;
    // Adds to what is there, so overlapping sounds mix. The sum may pass 1 and is brought back by
    // Normalise at the end.
    b[std::size_t(at)] += f(double(i) / kRate);
  }
}

// Rises in a straight line to 1, then falls to about 0.37 for each further `decay` seconds. The
// short rise avoids a click at the start.
double Envelope(double t, double attack, double decay) {
  if (t < attack) return t / attack;
  return std::exp(-(t - attack) / decay);
}

void Normalise(Buffer& b, double peak) {
  double m = 0;
  for (double v : b) m = std::max(m, std::fabs(v));
  // A silent buffer is left alone, as its peak of zero cannot be divided by.
  if (m > 0)
    for (double& v : b) v *= peak / m;
}

// A gentle one-pole low-pass, for noise that should rumble rather than hiss.
void LowPass(Buffer& b, double cutoffHz) {
  // `a` is the share of the way the output moves towards each new sample: about 0.23 at 900 Hz. A
  // lower cutoff makes it smaller and the sound duller.
  double a = 1 - std::exp(-kTau * cutoffHz / kRate), y = 0;
  for (double& v : b) v = y += a * (v - y);
}

bool WriteWav(const std::string& path, const Buffer& b) {
  std::ofstream out(path, std::ios::binary);
  if (!out) return false;
  // These write the number's bytes as they lie in memory, which is the low byte first that WAV
  // needs when the machine is little-endian.
  auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  std::uint32_t bytes = std::uint32_t(b.size() * 2);
  out.write("RIFF", 4);
  // The size counts what follows this field: the 44 byte header less its first 8, plus the
  // samples.
  u32(36 + bytes);
  out.write("WAVEfmt ", 8);
  // The format block: its own length of 16, then plain PCM, one channel, the rate, bytes per
  // second, bytes per sample and bits per sample. Stereo or another depth would change several of
  // these together.
  u32(16);
  u16(1);
  u16(1);
  u32(kRate);
  u32(kRate * 2);
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(bytes);
  // The clamp comes before the conversion, so a loud sample flattens at 32767 instead of wrapping
  // to the opposite sign.
  for (double v : b) u16(std::uint16_t(std::int16_t(std::lround(std::clamp(v, -1.0, 1.0) * 32767))));
  return bool(out);
}

Buffer Seconds(double s) { return Buffer(std::size_t(s * kRate), 0.0); }

// --- effects ---

Buffer Button() {
  Buffer b = Seconds(0.09);
  Add(b, 0, 0.09, false, [](double t) {
    // As `f` is multiplied by t, the pitch heard climbs twice as fast as `f` itself: from 900 to
    // 2300 Hz, not 1600.
    double f = 900 + 700 * t / 0.09;
    return std::sin(kTau * f * t) * Envelope(t, 0.002, 0.02);
  });
  Normalise(b, 0.8);
  return b;
}

Buffer Arpeggio(const std::vector<int>& notes, double step, double ring) {
  // The last note starts one step before the final `ring` and lasts ring + step, so it ends
  // exactly with the buffer. Four notes at 0.11 with a ring of 0.6 take 1.04 s.
  Buffer b = Seconds(step * double(notes.size()) + ring);
  for (std::size_t i = 0; i < notes.size(); ++i) {
    double f = Note(notes[i]);
    Add(b, step * double(i), ring + step, false, [f, ring](double t) {
      return (std::sin(kTau * f * t) + 0.3 * std::sin(kTau * 2 * f * t)) * Envelope(t, 0.005, ring / 3);
    });
  }
  Normalise(b, 0.8);
  return b;
}

Buffer Impact(double pitch, std::uint32_t seed, double seconds) {
  Buffer b = Seconds(seconds);
  Noise n(seed);
  Buffer noise = Seconds(seconds);
  for (double& v : noise) v = n.Next();
  // The noise is filtered before its envelope is applied, so the filter does not soften the sharp
  // onset.
  LowPass(noise, 900);
  for (std::size_t i = 0; i < b.size(); ++i) {
    double t = double(i) / kRate;
    // The pitch slides down during the sound, ending at a fifth of `pitch`: 90 Hz falls to 18.
    double body = std::sin(kTau * pitch * t * (1 - 0.4 * t / seconds)) * Envelope(t, 0.001, seconds / 5);
    b[i] = body + 1.5 * noise[i] * Envelope(t, 0.001, seconds / 8);
  }
  Normalise(b, 0.9);
  return b;
}

Buffer Swoosh(bool rising, double seconds, std::uint32_t seed) {
  Buffer b = Seconds(seconds);
  Noise n(seed);
  double y = 0;
  for (std::size_t i = 0; i < b.size(); ++i) {
    double u = double(i) / double(b.size());
    double cutoff = rising ? 300 + 3000 * u : 3300 - 3000 * u;
    double a = 1 - std::exp(-kTau * cutoff / kRate);
    // The filter is written out here because LowPass has a fixed cutoff, while this one moves with
    // each sample, from 300 to 3300 Hz when rising.
    y += a * (n.Next() - y);
    b[i] = y * std::sin(kTau / 2 * u);  // swells and fades
  }
  Normalise(b, 0.7);
  return b;
}

Buffer Explosion() {
  Buffer b = Seconds(1.4);
  Noise n(7);
  for (std::size_t i = 0; i < b.size(); ++i) b[i] = n.Next() * Envelope(double(i) / kRate, 0.004, 0.35);
  LowPass(b, 500);
  LowPass(b, 900);
  // The thump is added after the filtering, which therefore dulls only the noise. Its pitch falls
  // from 60 Hz to 24 over the 0.6 s.
  Add(b, 0, 0.6, false, [](double t) { return 0.6 * std::sin(kTau * (60 - 30 * t) * t) * Envelope(t, 0.002, 0.2); });
  Normalise(b, 0.95);
  return b;
}

Buffer Roar(double base, std::uint32_t seed) {
  Buffer b = Seconds(1.1);
  Noise n(seed);
  double phase = 0;
  for (std::size_t i = 0; i < b.size(); ++i) {
    double t = double(i) / kRate;
    double f = base * (1 + 0.25 * std::sin(kTau * 0.9 * t)) * (1 + 0.03 * std::sin(kTau * 23 * t));
    // The frequency wobbles, so the phase is summed step by step. Using f * t would swing the
    // pitch more and more as t grows.
    phase += f / kRate;
    double saw = 2 * (phase - std::floor(phase)) - 1;
    // Fades in over 0.15 s and out over the last 0.3 s. The 1.1 must equal the buffer's length, or
    // the end clicks.
    double shape = std::min(1.0, t / 0.15) * std::min(1.0, (1.1 - t) / 0.3);
    b[i] = (0.7 * saw + 0.5 * n.Next()) * shape;
  }
  LowPass(b, 1200);
  Normalise(b, 0.9);
  return b;
}

Buffer Scream(double base) {
  Buffer b = Seconds(0.9);
  Add(b, 0, 0.9, false, [base](double t) {
    double f = base * (1 + 0.5 * t) * (1 + 0.04 * std::sin(kTau * 7 * t));
    double shape = std::min(1.0, t / 0.05) * std::min(1.0, (0.9 - t) / 0.25);
    // The overtones sit slightly off 2 and 3 times the base, which makes them drift against it and
    // sound rough.
    return (std::sin(kTau * f * t) + 0.4 * std::sin(kTau * 2.01 * f * t) + 0.2 * std::sin(kTau * 3.02 * f * t)) * shape;
  });
  Normalise(b, 0.8);
  return b;
}

Buffer EngineLoop() {
  // 1 s holding whole cycles of every partial, so the loop point is invisible.
  Buffer b = Seconds(1.0);
  for (std::size_t i = 0; i < b.size(); ++i) {
    double t = double(i) / kRate;
    b[i] = std::sin(kTau * 55 * t) + 0.6 * std::sin(kTau * 110 * t) + 0.3 * std::sin(kTau * 165 * t) +
           0.25 * std::sin(kTau * 27 * t) * std::sin(kTau * 220 * t);
  }
  Normalise(b, 0.6);
  return b;
}

// --- music ---

struct Song {
  double bpm;
  std::vector<std::vector<int>> chords;  // one per bar, semitones from A4
  int arpeggioOctave;
  bool drums;
  // Four beats to a bar: four bars at 110 bpm last about 8.73 s.
  double seconds() const { return 60.0 / bpm * 4 * double(chords.size()); }
};

Buffer Music(const Song& s, bool loop, std::uint32_t seed) {
  // A loop gets no extra time, since its tails wrap to the start; a piece played once gets 1.5 s
  // for them to die away.
  Buffer b = Seconds(s.seconds() + (loop ? 0 : 1.5));
  double beat = 60.0 / s.bpm;
  Noise n(seed);
  for (std::size_t bar = 0; bar < s.chords.size(); ++bar) {
    const auto& ch = s.chords[bar];
    double t0 = double(bar) * 4 * beat;
    // Pad: the chord, soft and long.
    for (int note : ch) {
      double f = Note(note);
      Add(b, t0, 4 * beat + 0.6, loop, [f, beat](double t) {
        // Swells over 0.3 s, holds to the end of the bar, then fades during the extra 0.6 s, which
        // overlaps the next chord.
        double shape = std::min(1.0, t / 0.3) * std::exp(-std::max(0.0, t - 4 * beat) / 0.2);
        return 0.12 * (std::sin(kTau * f * t) + 0.5 * std::sin(kTau * 1.003 * f * t)) * shape;
      });
    }
    // Bass on every beat.
    double bassF = Note(ch[0] - 24);
    for (int k = 0; k < 4; ++k)
      Add(b, t0 + k * beat, beat, loop, [bassF](double t) { return 0.35 * std::sin(kTau * bassF * t) * Envelope(t, 0.01, 0.25); });
    // Arpeggio in eighths.
    for (int k = 0; k < 8; ++k) {
      // Steps through the chord and starts again: three notes over eight eighths give 0, 1, 2, 0,
      // 1, 2, 0, 1. A chord must not be empty, as the remainder would divide by zero.
      double f = Note(ch[std::size_t(k) % ch.size()] + 12 * s.arpeggioOctave);
      Add(b, t0 + k * beat / 2, beat, loop, [f](double t) {
        return 0.14 * (std::sin(kTau * f * t) + 0.25 * std::sin(kTau * 3 * f * t)) * Envelope(t, 0.004, 0.12);
      });
    }
    if (!s.drums) continue;
    for (int k = 0; k < 4; ++k) {
      double at = t0 + k * beat;
      if (k % 2 == 0)
        Add(b, at, 0.3, loop, [](double t) { return 0.6 * std::sin(kTau * (110 - 70 * std::min(t, 0.1) * 10) * t) * Envelope(t, 0.001, 0.08); });
      else {
        // The seed depends on bar and beat, so these hits differ from each other, while the seed
        // of `hn` depends on the beat alone and repeats in every bar.
        std::uint32_t st = seed + std::uint32_t(bar * 4 + std::size_t(k));
        Noise sn(st);
        // `mutable` lets the lambda advance its own copy of the generator from one sample to the
        // next.
        Add(b, at, 0.2, loop, [sn](double t) mutable { return 0.25 * sn.Next() * Envelope(t, 0.001, 0.05); });
      }
      Noise hn(seed * 31 + std::uint32_t(k));
      Add(b, at + beat / 2, 0.05, loop, [hn](double t) mutable { return 0.08 * hn.Next() * Envelope(t, 0.0005, 0.01); });
    }
  }
  (void)n;
  // Has to come last, because the overlapping and wrapped parts decide the true peak.
  Normalise(b, 0.85);
  return b;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: gen_sounds OUTDIR\n");
    return 2;
  }
  std::string dir = argv[1];
  // Chords as semitones from A4: C major -3, A minor -12, F major -16, G major -14 ...
  const std::vector<int> C{-9, -5, -2}, Am{-12, -9, -5}, F{-16, -12, -9}, G{-14, -10, -7}, Em{-17, -14, -10}, Dm{-19, -16, -12};
  // All sounds are computed while this array is filled, before the first file is written.
  struct Out {
    const char* name;
    Buffer data;
  } outs[] = {
      {"button.wav", Button()},
      {"level_complete.wav", Arpeggio({3, 7, 10, 15}, 0.11, 0.6)},
      {"level_fail.wav", Arpeggio({3, -2, -6, -9}, 0.18, 0.5)},
      {"level_fail_resume.wav", Arpeggio({8, 3, 8, 3}, 0.12, 0.2)},
      {"arrow_pull.wav", Swoosh(true, 0.45, 11)},
      {"arrow_release.wav", Swoosh(false, 0.3, 12)},
      {"arrow_hit_1.wav", Impact(90, 21, 0.3)},
      {"arrow_hit_2.wav", Impact(70, 22, 0.35)},
      {"arrow_hit_3.wav", Impact(120, 23, 0.25)},
      {"checkpoint.wav", Arpeggio({15, 22}, 0.08, 0.5)},
      {"pickup.wav", Arpeggio({10, 15, 22}, 0.05, 0.2)},
      {"menu_page.wav", Swoosh(false, 0.25, 13)},
      {"explosion.wav", Explosion()},
      {"crash.wav", Impact(180, 31, 0.6)},
      {"roar_1.wav", Roar(70, 41)},
      {"roar_2.wav", Roar(55, 42)},
      {"scream_1.wav", Scream(620)},
      {"scream_2.wav", Scream(520)},
      {"engine_loop.wav", EngineLoop()},
      {"music_menu.wav", Music({110, {C, Am, F, G}, 1, false}, true, 101)},
      {"music_gameplay.wav", Music({132, {Am, F, C, G}, 1, true}, true, 102)},
      {"music_upgrade.wav", Music({100, {F, G, Em, Am}, 0, false}, true, 103)},
      {"music_level_complete.wav", Music({140, {C, F, G, C}, 2, true}, false, 104)},
      {"music_level_failed.wav", Music({80, {Am, Dm, Em, Am}, 0, false}, false, 105)},
  };
  // The folder must exist already. The first file that fails ends the run with 1, and those
  // written before it remain.
  for (auto& o : outs) {
    std::string path = dir + "/" + o.name;
    if (!WriteWav(path, o.data)) {
      std::fprintf(stderr, "gen_sounds: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
