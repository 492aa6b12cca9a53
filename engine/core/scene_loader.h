// Scene and template files: JSON with comments. Engine-internal; game code loads scenes through
// Engine::LoadScene / Instantiate.
//
// A scene file:   { "objects": [ OBJECT, ... ] }
// A template file: { "object": OBJECT }
// OBJECT:
//   { "name": "Bar", "tag": "Player", "layer": 0, "active": true, "survives": false,
//     "position": [x, y, z], "rotation": [pitch, yaw, roll] (degrees) or [x, y, z, w],
//     "scale": [x, y, z] or s,
//     "components": [ { "type": "Image", "enabled": true, "<field>": value, ... } ],
//     "children": [ OBJECT, ... ] }
// or an instance of a template:
//   { "template": "templates/button.json", "name": ..., "position": ...,   (root keys override)
//     "components": [ ... ]        (fields merge into the template's component of that type,
//                                   other types are added),
//     "children": [ ... ]          (appended),
//     "overrides": { "Label:Text.text": "Play", "Icon:active": false } }
//                                  (a path below the root, ":" then Type.field or "active")
// Field values: numbers, bools, strings, enums by name, [x, y] / [x, y, z] vectors, colours as
// [r, g, b(, a)] or "#rrggbb(aa)", object references as paths, component references as the path of
// their object, asset references as content paths, event lists as
// [ { "target": PATH, "op": "OnButtonClick", "arg": "Play", "component": "Type" (optional) } ],
// lists as arrays. A path "/A/B" starts at the scene roots; any other path is relative to the
// object that holds the component ("." itself, ".." its parent).
#pragma once

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/engine.h"

namespace kr {

// Template files parsed for the scene being built and what it instantiates while it runs; the
// engine drops them at the next scene switch (Engine::SwitchTo), so a scene's templates are not
// held through the next one.
struct TemplateCache {
  std::unordered_map<std::string, nlohmann::json> objects;  // content path -> the template's root object
};

class SceneBuild {
 public:
  // Parses and expands the file (templates, overrides). Errors are collected, not thrown.
  SceneBuild(Engine& e, std::string contentPath, bool isTemplate);
  ~SceneBuild();

  bool Parsed() const;
  // Builds up to `budget` objects; true when every object is built and references are resolved.
  bool Step(int budget);
  int Total() const;
  int Built() const;
  const std::vector<SceneFileError>& Errors() const;
  // The built roots, detached and inactive-in-world; ownership passes to the caller.
  std::vector<std::unique_ptr<Object>> TakeRoots();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace kr
