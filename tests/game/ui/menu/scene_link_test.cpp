// The links between the two families' menus: each goes through its target family's loading page
// with the target named where that page reads it; a target outside the scene list is reported with
// the object and field and loads nothing.
#include <gtest/gtest.h>

#include "game/flow/loading.h"
#include "game/state/static_variables.h"
#include "game/ui/menu/scene_link.h"
#include "tests/game/game_world.h"

namespace kickramp {
namespace {

// Writes a small menu scene with three links and a scene list, loads it, then opens links by
// object name and looks at where the engine ends up. A link that works leaves its target in a
// static string and moves to a loading page; one with an unlisted target leaves both the scene and
// the string as they were. Those strings are shared by the whole process, so each test puts them
// back when it ends.
class SceneLinks : public ::testing::Test {
 protected:
  void SetUp() override {
    w.Write("scenes/menu.json", R"({ "objects": [
      { "name": "ToShowroom", "components": [ { "type": "SceneLink", "str_SceneToLoad": "Showroom" } ] },
      { "name": "ToMenu", "components": [ { "type": "SceneLink", "str_SceneToLoad": "Menu", "mb_PageState": false } ] },
      { "name": "Astray", "components": [ { "type": "SceneLink", "str_SceneToLoad": "Nowhere" } ] } ] })");
    w.Write("scenes/empty.json", R"({ "objects": [ { "name": "Page" } ] })");
    w.Write("scenes/scenes.json", R"({ "scenes": [
      { "name": "Menu", "file": "scenes/menu.json" },
      { "name": "Loading", "file": "scenes/empty.json" },
      { "name": "LoadingScene", "file": "scenes/empty.json" },
      { "name": "Showroom", "file": "scenes/empty.json" } ] })");
    ASSERT_TRUE(w.E().LoadSceneNow("Menu"));
    w.Frames(1);
  }
  void TearDown() override {
    Loading::LevelToLoad = "InGame";
    StaticVariables::str_SceneToLoad = "MenuScene";
  }
  // Finds the object anew at each call, so no reference is kept across a scene load. It
  // dereferences what it finds, so the name must exist in the current scene.
  SceneLink& Link(const char* name) { return *w.E().Find(name)->GetComponent<SceneLink>(); }

  test::GameWorld w;
};

TEST_F(SceneLinks, EachFamilyIsEnteredThroughItsOwnLoadingPage) {
  struct Case {
    const char* link;
    const char* loadingPage;
    // Points at the live static, so it is read after the link has opened and not when the table is
    // built.
    const std::string* target;
  };
  const Case cases[] = {
      {"ToShowroom", "LoadingScene", &StaticVariables::str_SceneToLoad},
      {"ToMenu", "Loading", &Loading::LevelToLoad},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.link);
    ASSERT_TRUE(w.E().LoadSceneNow("Menu"));
    w.Frames(1);
    // Copied before the link opens: the loading page comes from scenes/empty.json, which holds
    // only an object named Page, so the link could not be found afterwards.
    const std::string target = Link(c.link).str_SceneToLoad;
    Link(c.link).OpenScene();
    w.Frames(1);
    EXPECT_EQ(w.E().CurrentSceneName(), c.loadingPage);
    EXPECT_EQ(*c.target, target);
  }
}

TEST_F(SceneLinks, ATargetOutsideTheSceneListIsReportedAndLoadsNothing) {
  // The message is already in the log after SetUp has loaded the scene and run a frame; it does
  // not wait for the link to be used.
  EXPECT_TRUE(w.E().Log().Contains("SceneLink on /Astray: str_SceneToLoad \"Nowhere\" is not in the scene list"));
  Link("Astray").OpenScene();
  w.Frames(1);
  EXPECT_EQ(w.E().CurrentSceneName(), "Menu");
  EXPECT_EQ(StaticVariables::str_SceneToLoad, "MenuScene");
}

}  // namespace
}  // namespace kickramp
