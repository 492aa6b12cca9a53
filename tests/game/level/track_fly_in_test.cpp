#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "game/level/scenery_tracks_tweener.h"
#include "tests/game/game_world.h"

namespace kickramp {
namespace {

TEST(TrackFlyInDelays, ListsStartInTheirOrder) {
  // Three pieces from above, then two from the left: 0.2, 0.3, 0.4, then 0.5, 0.6.
  EXPECT_DOUBLE_EQ(Trackstweener::MoveFromDelay(0), 0.2);
  EXPECT_DOUBLE_EQ(Trackstweener::MoveFromDelay(2), 0.4);
  EXPECT_DOUBLE_EQ(Trackstweener::FromLeftDelay(3, 0), 0.5);
  EXPECT_DOUBLE_EQ(Trackstweener::FromLeftDelay(3, 1), 0.6);
  EXPECT_DOUBLE_EQ(Trackstweener::ScaleFromDelay(1), 0.3);
  EXPECT_DOUBLE_EQ(Trackstweener::FromDownDelay(0), 1.2);
  EXPECT_DOUBLE_EQ(Trackstweener::FromDownDelay(2), 1.4);
  EXPECT_DOUBLE_EQ(Trackstweener::FromRightDelay(0), 0.6);
  EXPECT_DOUBLE_EQ(Trackstweener::FromRightDelay(2), 1.0);
}

// A track whose pieces stand under "Track" (which carries the Trackstweener and starts inactive),
// one or two per list; a null entry sits second in movefrom_obj.
class TrackFlyIn : public ::testing::Test {
 protected:
  TrackFlyIn() {
    kr::Engine& e = w_.E();
    track_ = e.CreateObject("Track");
    track_->SetActive(false);
    tw_ = track_->AddComponent<Trackstweener>();
    auto piece = [&](const char* name, kr::Vec3 p) {
      kr::Object* o = e.CreateObject(name, track_);
      o->SetLocalPosition(p);
      return o;
    };
    a_ = piece("A", {0, 0, 10});
    b_ = piece("B", {0, 0, 20});
    left_ = piece("Left", {5, 0, 30});
    grow_ = piece("Grow", {0, 1, 40});
    grow_->SetLocalScale({2, 2, 2});
    down_ = piece("Down", {0, 2, 50});
    right_ = piece("Right", {0, 0, 60});
    tw_->movefrom_obj = {a_, nullptr, b_};
    tw_->fromLeft_obj = {left_};
    tw_->scalefrom_obj = {grow_};
    tw_->fromDown_obj = {down_};
    tw_->fromRight_obj = {right_};
  }
  void ExpectAllHome() {
    EXPECT_EQ(a_->LocalPosition(), (kr::Vec3{0, 0, 10}));
    EXPECT_EQ(b_->LocalPosition(), (kr::Vec3{0, 0, 20}));
    EXPECT_EQ(left_->LocalPosition(), (kr::Vec3{5, 0, 30}));
    EXPECT_EQ(grow_->LocalScale(), (kr::Vec3{2, 2, 2}));
    EXPECT_EQ(down_->LocalPosition(), (kr::Vec3{0, 2, 50}));
    EXPECT_EQ(right_->LocalPosition(), (kr::Vec3{0, 0, 60}));
  }

  test::GameWorld w_;
  kr::Object* track_;
  Trackstweener* tw_;
  kr::Object *a_, *b_, *left_, *grow_, *down_, *right_;
};

TEST_F(TrackFlyIn, ActivationDisplacesEveryPieceAtOnceAndTheyLandInOrder) {
  track_->SetActive(true);
  EXPECT_EQ(a_->LocalPosition(), (kr::Vec3{0, 500, 10}));
  EXPECT_EQ(b_->LocalPosition(), (kr::Vec3{0, 500, 20}));
  EXPECT_EQ(left_->LocalPosition(), (kr::Vec3{-495, 0, 30}));
  EXPECT_EQ(grow_->LocalScale(), kr::Vec3::Zero());
  EXPECT_EQ(down_->LocalPosition(), (kr::Vec3{0, -498, 50}));
  EXPECT_EQ(right_->LocalPosition(), (kr::Vec3{1000, 0, 60}));
  EXPECT_TRUE(w_.E().Log().Contains("Down (0.00, 2.00, 50.00)"));  // where it stands, before the drop

  // At 0.35 s: A (0.2 s) is on its way, B waits for 0.4 s (the null entry took 0.3 s).
  w_.Seconds(0.35);
  EXPECT_LT(a_->LocalPosition().y, 500);
  EXPECT_GT(a_->LocalPosition().y, 0);
  EXPECT_FLOAT_EQ(b_->LocalPosition().y, 500);
  EXPECT_FLOAT_EQ(left_->LocalPosition().x, -495);  // waits for 0.5 s, after the three entries of movefrom_obj
  // At 0.8 s A has landed (0.2 + 0.5) and the piece from below still waits for 1.2 s.
  w_.Seconds(0.45);
  EXPECT_EQ(a_->LocalPosition(), (kr::Vec3{0, 0, 10}));
  EXPECT_FLOAT_EQ(down_->LocalPosition().y, -498);
  w_.Seconds(1.2);
  ExpectAllHome();
}

TEST_F(TrackFlyIn, ReactivationDuringTheFlyInStillLandsEveryPieceHome) {
  track_->SetActive(true);
  w_.Seconds(0.5);
  track_->SetActive(false);
  track_->SetActive(true);
  EXPECT_EQ(a_->LocalPosition(), (kr::Vec3{0, 500, 10}));
  w_.Seconds(2.5);
  ExpectAllHome();
}

}  // namespace
}  // namespace kickramp
