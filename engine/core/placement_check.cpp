/*
 * Loads every listed scene, walks its object trees and follows the templates they name, to find
 * game component types nothing reaches and required fields left unset. Walk holds the shared
 * state: scenes go through File first, Tree notes the types met and queues template paths, and
 * Templates then drains the queue, which can grow while it runs. Only after that can the placed
 * names be compared with the registry.
 */
#include "engine/core/placement_check.h"

#include <algorithm>
#include <deque>
#include <functional>

#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/scene.h"
#include "engine/core/scene_loader.h"

namespace kr {

namespace {

bool IsTemplatePath(const std::string& p) {
  return p.rfind("templates/", 0) == 0 && p.size() > 5 && p.compare(p.size() - 5, 5, ".json") == 0;
}

// Numbers, bools and vectors fall to the default and never count as unset, since a zero cannot be
// told from a chosen value.
bool Unset(const FieldInfo& f, const Value& v) {
  switch (f.kind) {
    case FieldKind::ObjectRef:
      return !v.Is<Ref<Object>>() || !v.As<Ref<Object>>();
    case FieldKind::ComponentRef:
      return !v.Is<Ref<Component>>() || !v.As<Ref<Component>>();
    case FieldKind::Asset:
      return !v.Is<AssetRef>() || v.As<AssetRef>().Empty();
    case FieldKind::String:
      return !v.Is<std::string>() || v.As<std::string>().empty();
    case FieldKind::Event:  // its wired calls
      return !v.Is<ValueList>() || v.As<ValueList>().empty();
    case FieldKind::List: {
      if (!v.Is<ValueList>() || v.As<ValueList>().empty()) return true;
      // Elements are judged by these same rules under the list's element kind, so one null
      // reference among three makes the whole list unset.
      FieldInfo element = f;
      element.kind = f.elem;
      for (const Value& e : v.As<ValueList>())
        if (Unset(element, e)) return true;
      return false;
    }
    default:
      return false;
  }
}

void CollectTemplates(const Value& v, std::vector<std::string>& out) {
  if (v.Is<AssetRef>() && IsTemplatePath(v.As<AssetRef>().path)) out.push_back(v.As<AssetRef>().path);
  if (v.Is<ValueList>())
    for (const Value& e : v.As<ValueList>()) CollectTemplates(e, out);
}

class Walk {
 public:
  Walk(Engine& e, PlacementReport& r) : engine_(e), report_(r) {}

  void File(const std::string& contentPath, bool isTemplate) {
    // Marking the path before loading ends cycles: two templates that name each other are loaded
    // once each.
    if (!seen_.insert(contentPath).second) return;
    SceneBuild b(engine_, contentPath, isTemplate);
    b.Step(1 << 30);
    if (!b.Errors().empty()) return;
    auto roots = b.TakeRoots();
    for (auto& r : roots) Tree(contentPath, *r);
  }

  void Queue(const std::string& contentPath) { queue_.push_back(contentPath); }

  void Templates() {
    while (!queue_.empty()) {
      // A copy, because pop_front destroys the element before File uses the path.
      std::string t = queue_.front();
      queue_.pop_front();
      File(t, true);
    }
  }

  std::set<std::string> placed;

 private:
  void Tree(const std::string& file, Object& o) {
    const TypeRegistry& reg = TypeRegistry::Global();
    for (Component* c : o.GetComponents<Component>()) {
      const ComponentType* t = reg.TypeOf(*c);
      if (!t) continue;
      placed.insert(t->name);
      // A type's entry holds just the fields registered for it, so inherited ones are found by
      // climbing the bases. The bases' own names are not marked as placed.
      for (const ComponentType* k = t; k; k = reg.Base(*k)) {
        for (const std::string& p : k->instantiates) queue_.push_back(p);
        for (const std::string& n : k->adds) placed.insert(n);
        for (const FieldInfo& f : k->fields) {
          // Skips, before reading the value, fields that can neither yield a template path nor be
          // reported as unset.
          if (f.kind != FieldKind::Asset && f.kind != FieldKind::List && !f.required) continue;
          Value v = f.get(*c);
          std::vector<std::string> found;
          CollectTemplates(v, found);
          for (auto& p : found) queue_.push_back(p);
          if (f.required && Unset(f, v))
            report_.unsetReferences.push_back({file, o.Path(), t->name + "." + f.name, "required field is not set"});
        }
      }
    }
    for (std::size_t i = 0; i < o.ChildCount(); ++i) Tree(file, *o.Child(i));
  }

  Engine& engine_;
  PlacementReport& report_;
  std::set<std::string> seen_;
  std::deque<std::string> queue_;
};

}  // namespace

PlacementReport CheckPlacement(Engine& engine, const std::set<std::string>& exempt,
                               const std::vector<std::string>& listedTemplates) {
  PlacementReport report;
  Walk walk(engine, report);
  for (const SceneEntry& s : engine.Scenes().Entries()) walk.File(s.file, false);
  for (const std::string& t : listedTemplates) walk.Queue(t);
  walk.Templates();
  for (const ComponentType* t : TypeRegistry::Global().All()) {
    // A type without a create function cannot be built from a scene file, so it is not reported.
    if (t->origin != "game" || !t->create || exempt.count(t->name) || walk.placed.count(t->name)) continue;
    report.unplacedTypes.push_back(t->name);
  }
  std::sort(report.unplacedTypes.begin(), report.unplacedTypes.end());
  return report;
}

}  // namespace kr
