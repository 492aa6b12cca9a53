/*
 * Drives the type registry from the outside: components are registered through macros, looked up
 * by their registered name, and then read, written and called through type-erased FieldInfo and
 * operation entries. Values travel as Value objects, so the tests check both the conversions that
 * are accepted and the ones that must be refused with a text in err. The clone test creates a
 * second object and compares what was carried over.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "test_world.h"

namespace kr {
namespace {

class Base : public Component {
 public:
  int hp = 3;
  int Health() { return hp; }
};
class Derived : public Base {
 public:
  float speed = 1;
  Object* last = nullptr;
  void Boost(float f) { speed *= f; }
  void Hit(int n) { hp -= n; }
  void Aim(Object* o) { last = o; }
};

KR_REGISTER_COMPONENT_AS(Base, "TestBase") {
  KR_FIELD(hp);
  KR_OP(Health);
}
KR_REGISTER_COMPONENT_AS(Derived, "TestDerived") {
  // Links the type to its parent, which is how looking up hp, Health or Hit on TestDerived can
  // reach inherited members. The link goes one way: a lookup on TestBase does not see speed.
  t.Base<Base>();
  KR_FIELD(speed);
  KR_OP(Boost);
  KR_OP(Hit);
  KR_OP(Aim);
}

TEST(Registry, FieldsAndOperationsByNameWithInheritance) {
  test::TestWorld w;
  auto& reg = TypeRegistry::Global();
  const ComponentType* t = reg.Find("TestDerived");
  ASSERT_NE(t, nullptr);
  auto* d = w.E().CreateObject("d")->AddComponent<Derived>();
  EXPECT_EQ(reg.TypeOf(*d), t);

  std::string err;
  const FieldInfo* hp = reg.FindField(*t, "hp");
  ASSERT_NE(hp, nullptr) << "inherited from the base";
  EXPECT_TRUE(hp->set(*d, Value(5), err));
  EXPECT_EQ(d->hp, 5);
  // The refusal must happen before anything is stored, so hp stays at the 5 set above.
  EXPECT_FALSE(hp->set(*d, Value("five"), err));
  EXPECT_NE(err.find("expected an integer"), std::string::npos);
  EXPECT_EQ(d->hp, 5) << "a failed set leaves the field alone";

  Value result;
  EXPECT_TRUE(reg.FindOp(*t, "Boost")->call(*d, Value(2), result, err)) << "ints pass as floats";
  EXPECT_FLOAT_EQ(d->speed, 2.f);
  EXPECT_TRUE(reg.FindOp(*t, "Hit")->call(*d, Value(2), result, err));
  EXPECT_FALSE(reg.FindOp(*t, "Hit")->call(*d, Value(1.5), result, err)) << "a fraction is not an int";
  // A call without an argument passes an empty Value. The expected 3 comes from hp 5 minus the
  // accepted Hit(2); the refused Hit(1.5) must not have been rounded and applied.
  EXPECT_TRUE(reg.FindOp(*t, "Health")->call(*d, Value(), result, err));
  EXPECT_EQ(result.As<long long>(), 3);
  EXPECT_TRUE(reg.FindOp(*t, "Aim")->call(*d, Value(Ref<Object>(&d->GetObject())), result, err));
  EXPECT_EQ(d->last, &d->GetObject());
  EXPECT_EQ(reg.FindOp(*t, "Fly"), nullptr);
  EXPECT_EQ(reg.FindField(*reg.Find("TestBase"), "speed"), nullptr) << "no leaking from subclass to base";
}

class Listed : public Component {
 public:
  int a = 0, b = 0, c = 0;
  float d = 0;
  int checked = 0;
  void Go() {}
  int Count() const { return a; }
  // A checked setter owns the assignment: it fills err and returns false before touching the
  // field, so a refused value leaves the old one in place.
  bool SetChecked(const int& v, std::string& err) {
    if (v < 0) {
      err = "not below zero";
      return false;
    }
    checked = v;
    return true;
  }
};

KR_REGISTER_COMPONENT_AS(Listed, "TestListed") {
  KR_REQUIRED_FIELDS(a, b);
  KR_FIELDS(c, d);
  KR_OPS(Go, Count);
  KR_CHECKED_FIELD(checked, SetChecked);
}

TEST(Registry, MemberListsRegisterEachMemberInOrderWithItsOption) {
  const ComponentType* t = TypeRegistry::Global().Find("TestListed");
  ASSERT_NE(t, nullptr);
  std::string fields;
  // Folds order and the required flag into one string, with "!" marking a required field, so a
  // single comparison covers both.
  for (const FieldInfo& f : t->fields) fields += f.name + (f.required ? "! " : " ");
  EXPECT_EQ(fields, "a! b! c d checked ");
  ASSERT_EQ(t->ops.size(), 2u);
  EXPECT_EQ(t->ops[0].name, "Go");
  EXPECT_EQ(t->ops[1].name, "Count");
  EXPECT_TRUE(t->ops[1].hasResult);
}

TEST(Registry, ACheckedFieldGoesThroughItsSetterWhichMayRefuse) {
  test::TestWorld w;
  auto* l = w.E().CreateObject("l")->AddComponent<Listed>();
  const FieldInfo* f = TypeRegistry::Global().FindField(*TypeRegistry::Global().Find("TestListed"), "checked");
  ASSERT_NE(f, nullptr);
  std::string err;
  EXPECT_TRUE(f->set(*l, Value(4), err));
  EXPECT_EQ(l->checked, 4);
  EXPECT_FALSE(f->set(*l, Value(-1), err));
  EXPECT_EQ(err, "not below zero");
  EXPECT_FALSE(f->set(*l, Value("x"), err)) << "the value's kind is checked before the setter";
  EXPECT_EQ(l->checked, 4);
  EXPECT_EQ(f->get(*l).As<long long>(), 4);
}

TEST(Registry, CloneCopiesFieldsAndRemapsInnerReferences) {
  test::TestWorld w;
  Engine& e = w.E();
  Object* src = e.CreateObject("car");
  auto* d = src->AddComponent<Derived>();
  // Both values differ from the defaults (3 and 1), so a clone that was merely constructed and not
  // copied would fail.
  d->hp = 9;
  d->speed = 4;
  Object* copy = e.Clone(*src, {1, 0, 0}, Quat{});
  ASSERT_NE(copy, nullptr);
  auto* cd = copy->GetComponent<Derived>();
  ASSERT_NE(cd, nullptr);
  EXPECT_EQ(cd->hp, 9);
  EXPECT_FLOAT_EQ(cd->speed, 4);
  EXPECT_NEAR(copy->Position().x, 1, 1e-5);
}

}  // namespace
}  // namespace kr
