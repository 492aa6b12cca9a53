/*
 * Builds the listed scenes and the JSON templates, walks their object trees and gathers what each
 * PageSet reports about itself, prefixed with file and object path.
 */
#include "game/ui/pages/page_set_check.h"

#include <functional>
#include <memory>

#include "engine/core/content_files.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/scene_loader.h"
#include "game/ui/pages/page_set.h"

namespace kickramp {

namespace {

void CheckFile(kr::Engine& engine, const std::string& file, bool isTemplate, std::vector<std::string>& out) {
  kr::SceneBuild build(engine, file, isTemplate);
  // A file that does not build is reported by the engine's own check.
  if (!build.Parsed() || !build.Step(1 << 30) || !build.Errors().empty()) return;
  // A std::function, because the lambda has to call itself by name to descend into the children.
  std::function<void(const kr::Object&)> walk = [&](const kr::Object& o) {
    for (const PageSet* set : o.GetComponents<PageSet>())
      for (const std::string& p : set->Problems()) out.push_back(file + ": object " + o.Path() + ": PageSet " + p);
    for (std::size_t i = 0; i < o.ChildCount(); ++i) walk(*o.Child(i));
  };
  for (const auto& root : build.TakeRoots()) walk(*root);
}

}  // namespace

std::vector<std::string> CheckGamePageSets(kr::Engine& engine) {
  std::vector<std::string> out;
  // The scene list has no count here; the first null entry ends the loop.
  for (int i = 0; const kr::SceneEntry* e = engine.Scenes().At(i); ++i) CheckFile(engine, e->file, false, out);
  // The length test keeps size() - 5 from wrapping below zero and skips a bare ".json". For
  // "a.json" the comparison starts at position 1.
  for (const std::string& f : engine.Content().List("templates"))
    if (f.size() > 5 && f.compare(f.size() - 5, 5, ".json") == 0) CheckFile(engine, f, true, out);
  return out;
}

}  // namespace kickramp
