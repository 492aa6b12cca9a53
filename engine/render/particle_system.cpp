/*
 * Works out particles from the clock instead of storing them. Play() and Stop() only record cycles
 * of start and stop times; ForEachAlive() derives from these which particles exist at a given
 * moment and hands each one's emission time and hashed id to its caller. AliveCount() and
 * CollectParticles() both go through it, so they agree for equal arguments.
 */
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "engine/render/renderer.h"

namespace kr {

KR_REGISTER_COMPONENT(ParticleSystem) {
  KR_FIELD(playOnAwake);
  KR_FIELD(looping);
  KR_FIELD(duration);
  KR_FIELD(rate);
  KR_FIELD(burst);
  KR_FIELD(lifetime);
  KR_FIELD(speed);
  KR_FIELD(size);
  KR_FIELD(color);
  KR_FIELD(spreadAngle);
  KR_FIELD(gravity);
  KR_FIELD(maxParticles);
  KR_FIELD(seed);
  KR_OP(Play);
  KR_OP(Stop);
  KR_OP(IsPlaying);
}

namespace {

constexpr double kForever = std::numeric_limits<double>::infinity();

std::uint64_t Mix(std::uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

// Keeps the top 24 bits, which a float holds exactly, so the result cannot round up to 1.
float Unit(std::uint64_t h) { return float(h >> 40) / float(1ull << 24); }  // [0, 1)

}  // namespace

double ParticleSystem::Now() const { return GetEngine().GetTime().time; }

// A cycle started at 10 with duration 5 ends at 15, or at 12 if stopped then. A negative duration
// counts as zero.
double ParticleSystem::EmissionEnd(const Cycle& c) const {
  return looping ? c.stop : std::min(c.stop, c.start + double(std::max(0.0f, duration)));
}

bool ParticleSystem::IsPlaying() const {
  if (!playing_ || cycles_.empty()) return false;
  if (looping) return true;
  const Cycle& c = cycles_.back();
  return Now() < EmissionEnd(c) + double(std::max(0.0f, lifetime));
}

void ParticleSystem::Play() {
  if (IsPlaying()) return;
  double now = Now();
  double life = double(std::max(0.0f, lifetime));
  // Cycles with particles still alive stay, so those fade out while the new cycle emits.
  std::erase_if(cycles_, [&](const Cycle& c) { return EmissionEnd(c) + life <= now; });
  cycles_.push_back({now, kForever});
  playing_ = true;
}

void ParticleSystem::Stop() {
  double now = Now();
  // The comparison keeps the first stop time: a second Stop() must not prolong the emission.
  if (!cycles_.empty() && cycles_.back().stop > now) cycles_.back().stop = now;
  playing_ = false;
}

// Calls f(emitTime, id) for each live particle, newest first, until maxParticles were kept.
template <class F>
void ParticleSystem::ForEachAlive(double now, float keepFraction, F&& f) const {
  // Also rejects NaN, and protects the division by lifetime in CollectParticles().
  if (!(lifetime > 0)) return;
  const double life = lifetime;
  const int cap = maxParticles > 0 ? maxParticles : 0;
  int kept = 0;
  // The choice hangs on the id alone, so a particle is not kept in one frame and dropped in the
  // next.
  auto keep = [&](std::uint64_t id) { return keepFraction >= 1.0f || Unit(Mix(id ^ 0xA5A5ull)) < keepFraction; };
  for (std::size_t ci = cycles_.size(); ci-- > 0 && kept < cap;) {
    const Cycle& c = cycles_[ci];
    const double end = EmissionEnd(c);
    const std::uint64_t cycleKey = Mix(std::uint64_t(std::uint32_t(seed)) * 1315423911ull + ci);
    if (rate > 0) {
      double limit = std::min(end, now);
      long long kmax = (long long)std::floor((limit - c.start) * double(rate));
      // Starting at the oldest possible survivor bounds the loop by lifetime, not by time played.
      // With rate 10, lifetime 1, start 0 and now 2.5, k runs from 25 down to 15; 15 has age 1 and
      // is skipped below, leaving 10.
      long long kmin = (long long)std::ceil((now - life - c.start) * double(rate));
      if (kmin < 0) kmin = 0;
      for (long long k = kmax; k >= kmin && kept < cap; --k) {
        double t = c.start + double(k) / double(rate);
        if (t >= end || t > now || now - t >= life) continue;
        // Odd offsets here and even ones for the burst keep their ids apart.
        std::uint64_t id = Mix(cycleKey + std::uint64_t(k) * 2 + 1);
        if (!keep(id)) continue;
        f(t, id);
        ++kept;
      }
    }
    if (burst > 0 && now >= c.start && now - c.start < life && c.start < end + 1e-12)
      for (int b = 0; b < burst && kept < cap; ++b) {
        std::uint64_t id = Mix(cycleKey + std::uint64_t(b) * 2);
        if (!keep(id)) continue;
        f(c.start, id);
        ++kept;
      }
  }
}

std::size_t ParticleSystem::AliveCount(double now, float keepFraction) const {
  std::size_t n = 0;
  ForEachAlive(now, keepFraction, [&](double, std::uint64_t) { ++n; });
  return n;
}

void ParticleSystem::CollectParticles(double now, float keepFraction, std::vector<Particle>& out) const {
  const Mat4& world = GetObject().LocalToWorld();
  const float cosSpread = std::cos(std::clamp(spreadAngle, 0.0f, 180.0f) * kDeg2Rad);
  ForEachAlive(now, keepFraction, [&](double t, std::uint64_t id) {
    float age = float(now - t);
    // A direction uniform over the spherical cap around +y.
    float cz = 1.0f - Unit(Mix(id + 1)) * (1.0f - cosSpread);
    float sz = std::sqrt(std::max(0.0f, 1.0f - cz * cz));
    float phi = 2 * kPi * Unit(Mix(id + 2));
    Vec3 dir{sz * std::cos(phi), cz, sz * std::sin(phi)};
    Vec3 p = world.TransformPoint(dir * (speed * age));
    // Applied after the transform, so the emitter's rotation and scale do not affect the fall.
    p.y -= 0.5f * gravity * age * age;
    Color c = color;
    c.a *= 1.0f - age / lifetime;
    out.push_back({p, c, size});
  });
}

void ParticleSystem::OnActivate() {
  if (auto* r = GetEngine().GetService<Renderer>()) r->Add(*this);
  if (playOnAwake) Play();
}

void ParticleSystem::OnDeactivate() {
  // Forgetting the cycles keeps old particles from reappearing on reactivation.
  cycles_.clear();
  playing_ = false;
  if (auto* r = GetEngine().GetService<Renderer>()) r->Remove(*this);
}

}  // namespace kr
