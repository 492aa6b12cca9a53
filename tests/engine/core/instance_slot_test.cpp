// The instance slot follows its component's lifecycle by the slot's rule: which component holds it
// after each step of a small life (two components of one type on objects that come and go).
#include <gtest/gtest.h>

#include <string>

#include "engine/core/engine.h"
#include "engine/core/instance_slot.h"
#include "engine/core/object.h"
#include "test_world.h"

namespace kr {
namespace {

// One component type per rule: a slot belongs to its type. `found` is what the component's own
// hooks saw in the slot, so a fill that comes after the hook shows.
template <int N>
class Single : public Component {
 public:
  static InstanceSlot<Single>& Slot();
  std::string found;
  void OnCreate() override { found += Slot().Get() == this ? "C" : "c"; }
  void OnActivate() override { found += Slot().Get() == this ? "A" : "a"; }
  void OnStart() override { found += Slot().Get() == this ? "S" : "s"; }
};

#define KR_TEST_SLOT(N, ...)                                \
  template <>                                               \
  InstanceSlot<Single<N>>& Single<N>::Slot() {              \
    static InstanceSlot<Single<N>> slot{SlotRule __VA_ARGS__}; \
    return slot;                                            \
  }
KR_TEST_SLOT(0, {.fill = kAtCreate})
KR_TEST_SLOT(1, {.fill = kAtStart})
KR_TEST_SLOT(2, {.fillIfEmpty = kAtCreate})
KR_TEST_SLOT(3, {.fill = kAtCreate, .fillIfEmpty = kAtActivate, .clear = kAtDeactivate})
KR_TEST_SLOT(4, {.fillIfEmpty = kAtActivate, .clear = kAtDeactivate})
KR_TEST_SLOT(5, {.fill = kAtCreate | kAtActivate})
#undef KR_TEST_SLOT

// Steps: "a+" adds A on a new active object, "b+" adds B; "a-"/"b-" deactivate its object, "a^"/"b^"
// activate it again, "a!"/"b!" destroy it (and run the frame that does); "f" runs a frame.
// `holders`: who holds the slot after each step, "a", "b" or "-" for none. `seenA`: whether A's own
// hooks found A in the slot, in order (upper case yes, lower case no: Create, Activate, Start).
struct SlotCase {
  const char* rule;
  const char* steps;
  const char* holders;
  const char* seenA;
};

const SlotCase kCases[] = {
    {"fill at create: the newest holds it", "a+ f b+ f a!", "a a b b b", "CAS"},
    {"fill at start: empty until the first frame", "a+ f b+ f", "- a a b", "caS"},
    {"fill if empty at create: the first is kept", "a+ b+ f a! b-", "a a a - -", "CAS"},
    {"create, activate if empty, clear at deactivate", "a+ b+ a- a^ b- a- a^", "a b b b - - a", "CAaA"},
    {"activate if empty, clear at deactivate", "a+ b+ a- b- b^ a^", "a a - - b b", "cAa"},
    {"fill at create and activate", "a+ b+ a- a^ b!", "a b b a a", "CAAS"},
};

template <int N>
void RunCase(const SlotCase& c) {
  test::TestWorld w;
  Engine& e = w.E();
  Object* objs[2] = {nullptr, nullptr};
  Single<N>* comps[2] = {nullptr, nullptr};
  Single<N>::Slot().Reset();
  std::string holders, seenA;
  std::string steps = c.steps;
  for (std::size_t at = 0; at < steps.size();) {
    std::size_t end = steps.find(' ', at);
    if (end == std::string::npos) end = steps.size();
    std::string s = steps.substr(at, end - at);
    at = end + 1;
    int i = s[0] == 'b' ? 1 : 0;
    if (s == "f") e.Frame(1.0 / 60.0);
    else if (s[1] == '+') {
      objs[i] = e.CreateObject(i ? "b" : "a");
      comps[i] = objs[i]->AddComponent<Single<N>>();
    } else if (s[1] == '-') objs[i]->SetActive(false);
    else if (s[1] == '^') objs[i]->SetActive(true);
    else if (s[1] == '!') {
      if (i == 0) seenA = comps[0]->found;
      e.Destroy(objs[i]);
      e.Frame(1.0 / 60.0);
      objs[i] = nullptr;
      comps[i] = nullptr;
    }
    Component* held = Single<N>::Slot().Get();
    if (!holders.empty()) holders += ' ';
    holders += !held ? '-' : held == comps[0] ? 'a' : held == comps[1] ? 'b' : '?';
  }
  if (comps[0]) seenA = comps[0]->found;
  EXPECT_EQ(holders, c.holders) << c.rule;
  EXPECT_EQ(seenA, c.seenA) << c.rule;
}

TEST(InstanceSlot, FollowsTheLifecycleByItsRule) {
  RunCase<0>(kCases[0]);
  RunCase<1>(kCases[1]);
  RunCase<2>(kCases[2]);
  RunCase<3>(kCases[3]);
  RunCase<4>(kCases[4]);
  RunCase<5>(kCases[5]);
}

}  // namespace
}  // namespace kr
