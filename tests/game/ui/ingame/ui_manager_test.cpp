/*
 * Checks how the in-game UIManager switches its page objects, with a new engine world for each
 * test. The page methods are called through member pointers and judged by each page's own active
 * flag. UIManager::defaultpage is static and outlives a world, so the first test clears it at both
 * ends, while the second sets it and expects the start to use it up.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "game/ui/ingame/ui_manager.h"
#include "tests/game/game_world.h"

namespace kickramp {
namespace {

TEST(UIManagerTest, ExclusivePagesShowOneAndShowOnlyPagesStackOnTop) {
  test::GameWorld w;
  UIManager::defaultpage.clear();
  kr::Object* o = w.E().CreateObject("UIManager");
  auto* m = o->AddComponent<UIManager>();
  kr::Ref<kr::Object>* pages[] = {&m->Menu, &m->SelectLevel, &m->Upgrade, &m->Settings, &m->Store,
                                  &m->Pause, &m->LevelComplete, &m->LevelFail, &m->OtherPage};
  const char* names[] = {"Menu", "SelectLevel", "Upgrade", "Settings", "Store", "Pause", "LevelComplete", "LevelFail", "Other"};
  for (int i = 0; i < 9; ++i) *pages[i] = w.E().CreateObject(names[i]);
  EXPECT_EQ(UIManager::obj.Get(), m);

  struct Case {
    void (UIManager::*show)();
    int visible;
    bool clearsDefault;
  };
  for (const Case& c : {Case{&UIManager::ShowMenu, 0, true}, Case{&UIManager::ShowLevels, 1, true},
                        Case{&UIManager::ShowUpgrade, 2, false}, Case{&UIManager::ShowSettings, 3, true},
                        Case{&UIManager::ShowStore, 4, false}}) {
    // Refilled in each round, so the check below shows what this one call did to the string and
    // not what an earlier call left.
    UIManager::defaultpage = "levels";
    (m->*c.show)();
    for (int i = 0; i < 9; ++i) EXPECT_EQ((*pages[i])->ActiveSelf(), i == c.visible) << names[c.visible] << " / " << names[i];
    EXPECT_EQ(UIManager::defaultpage.empty(), c.clearsDefault) << names[c.visible];
  }
  // ShowStore was the last call of the loop, so Store is still visible here; pause and fail must
  // add to it, not replace it.
  m->ShowPause();
  m->ShowFail();
  EXPECT_TRUE(m->Store->ActiveSelf());
  EXPECT_TRUE(m->Pause->ActiveSelf());
  EXPECT_TRUE(m->LevelFail->ActiveSelf());
  UIManager::defaultpage.clear();
}

TEST(UIManagerTest, ADefaultPageOfLevelsOpensTheLevelPage) {
  test::GameWorld w;
  UIManager::defaultpage = "levels";
  kr::Object* menu = w.E().CreateObject("Menu");
  kr::Object* levels = w.E().CreateObject("SelectLevel");
  // The starting state is the reverse of the expected one, so both checks need a real switch.
  levels->SetActive(false);
  kr::Object* o = w.E().CreateObject("UIManager");
  o->SetActive(false);
  auto* m = o->AddComponent<UIManager>();
  m->Menu = menu;
  m->SelectLevel = levels;
  o->SetActive(true);  // created now, with its pages set
  EXPECT_TRUE(levels->ActiveSelf());
  EXPECT_FALSE(menu->ActiveSelf());
  EXPECT_TRUE(UIManager::defaultpage.empty());
}

}  // namespace
}  // namespace kickramp
