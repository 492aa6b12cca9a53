#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/render/particle_system.h"
#include "render_world.h"

namespace kr {
namespace {

using test::RenderWorld;

ParticleSystem* MakeSystem(Engine& e, bool playOnAwake = true) {
  Object* o = e.CreateObject("Sparks");
  o->SetActive(false);
  auto* p = o->AddComponent<ParticleSystem>();
  p->playOnAwake = playOnAwake;
  return p;
}

double Now(Engine& e) { return e.GetTime().time; }

TEST(ParticleSystem, BurstWithoutLoopingPlaysUntilItsLastParticleDies) {
  RenderWorld w;
  ParticleSystem* p = MakeSystem(w.E());
  p->looping = false;
  p->duration = 0.5f;
  p->rate = 0;
  p->burst = 40;
  p->lifetime = 1.0f;
  p->GetObject().SetActive(true);
  EXPECT_TRUE(p->IsPlaying());
  EXPECT_EQ(p->AliveCount(Now(w.E()), 1.0f), 40u);
  w.Frames(61);  // just over 1 s: the burst's lifetime is over, duration + lifetime (1.5 s) is not
  EXPECT_EQ(p->AliveCount(Now(w.E()), 1.0f), 0u);
  EXPECT_TRUE(p->IsPlaying());
  w.Frames(30);
  EXPECT_FALSE(p->IsPlaying());
  // Finished, so Play starts a new burst.
  p->Play();
  EXPECT_TRUE(p->IsPlaying());
  EXPECT_EQ(p->AliveCount(Now(w.E()), 1.0f), 40u);
}

TEST(ParticleSystem, ContinuousEmissionKeepsRateTimesLifetimeAlive) {
  RenderWorld w;
  ParticleSystem* p = MakeSystem(w.E());
  p->rate = 30;
  p->lifetime = 2;
  p->GetObject().SetActive(true);
  w.Frames(60);
  EXPECT_NEAR(double(p->AliveCount(Now(w.E()), 1.0f)), 30, 1.5);  // 1 s in: still filling
  w.Frames(120);
  EXPECT_NEAR(double(p->AliveCount(Now(w.E()), 1.0f)), 60, 1.5);
  // Lower quality thins the same particles out evenly.
  EXPECT_NEAR(double(p->AliveCount(Now(w.E()), 0.25f)), 15, 8);
  p->maxParticles = 10;
  EXPECT_EQ(p->AliveCount(Now(w.E()), 1.0f), 10u);
}

TEST(ParticleSystem, StopEndsPlayingAtOnceWhileLiveParticlesFade) {
  RenderWorld w;
  ParticleSystem* p = MakeSystem(w.E());
  p->rate = 20;
  p->lifetime = 1;
  p->GetObject().SetActive(true);
  w.Frames(60);
  p->Stop();
  EXPECT_FALSE(p->IsPlaying());
  std::size_t atStop = p->AliveCount(Now(w.E()), 1.0f);
  EXPECT_GT(atStop, 10u);
  w.Frames(30);
  std::size_t later = p->AliveCount(Now(w.E()), 1.0f);
  EXPECT_LT(later, atStop);  // none emitted since the stop
  EXPECT_GT(later, 0u);
  w.Frames(31);
  EXPECT_EQ(p->AliveCount(Now(w.E()), 1.0f), 0u);
}

TEST(ParticleSystem, PlayOnAwakeActivationAndGameTime) {
  RenderWorld w;
  ParticleSystem* idle = MakeSystem(w.E(), false);
  idle->GetObject().SetActive(true);
  EXPECT_FALSE(idle->IsPlaying());
  idle->Play();
  idle->Play();  // already playing: no second cycle
  EXPECT_TRUE(idle->IsPlaying());

  ParticleSystem* p = MakeSystem(w.E());
  p->burst = 5;
  p->rate = 0;
  p->lifetime = 0.5f;
  p->speed = 2;
  p->spreadAngle = 0;
  p->GetObject().SetLocalPosition({1, 2, 3});
  p->GetObject().SetActive(true);
  // Time scale 0 freezes particles: they run on game time.
  w.E().SetTimeScale(0);
  w.Frames(30);
  std::vector<ParticleSystem::Particle> out;
  p->CollectParticles(Now(w.E()), 1.0f, out);
  ASSERT_EQ(out.size(), 5u);
  EXPECT_NEAR(out[0].position.y, 2, 1e-5f);
  w.E().SetTimeScale(1);
  w.Frames(15);  // 0.25 s at 2 m/s straight up (no spread)
  out.clear();
  p->CollectParticles(Now(w.E()), 1.0f, out);
  ASSERT_EQ(out.size(), 5u);
  EXPECT_NEAR(out[0].position.y, 2.5f, 0.02f);
  EXPECT_NEAR(out[0].position.x, 1, 1e-4f);
  EXPECT_NEAR(out[0].color.a, 0.5f, 0.05f);  // half its life gone

  // Deactivation clears the system.
  p->GetObject().SetActive(false);
  EXPECT_FALSE(p->IsPlaying());
  EXPECT_EQ(p->AliveCount(Now(w.E()), 1.0f), 0u);
}

}  // namespace
}  // namespace kr
