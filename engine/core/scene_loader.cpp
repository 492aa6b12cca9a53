/*
 * Builds the object tree of a scene or template file in stages. Constructing a SceneBuild reads
 * the file and expands its templates into one JSON document. Step then creates objects from an
 * explicit stack, up to a budget per call, and the call that empties the stack also fills in the
 * fields that refer to other objects. The stack and the pending references hold pointers into the
 * document, so it must not change while they are in use. Errors found while parsing prevent the
 * build, whereas those recorded later leave it running. TakeRoots finally hands the objects to the
 * caller.
 */
#include "engine/core/scene_loader.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unordered_set>

#include "engine/core/json_text.h"
#include "engine/core/registry.h"

namespace kr {

using json = nlohmann::json;

namespace {

// Expand reports a key outside this set as an error, and one such error stops the whole build, so
// a new object key has to be added here before files can use it.
const std::unordered_set<std::string> kObjectKeys = {"name",  "tag",      "layer",    "active",     "survives", "position",
                                                     "rotation", "scale", "components", "children", "template", "overrides"};

// On a failed read the reader's own message is replaced by a fixed text; on a syntax error the
// parser's message is kept.
bool ReadJsonFile(const ContentFiles& content, const std::string& path, json& out, std::string& err) {
  std::string text;
  if (!content.Read(path, text, err)) {
    err = "cannot open file";
    return false;
  }
  return ParseJsonText(text, out, err);
}

bool ParseColor(const json& j, Color& c, std::string& err) {
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') { err = "colour must be #rrggbb or #rrggbbaa"; return false; }
    // i is where a digit pair starts after the '#'. "#ff8000" gives 255/255 = 1, 128/255 = about
    // 0.502 and 0, with alpha 1 because there is no fourth pair. stoi throws when it finds no hex
    // digits, which the catch below turns into an error message.
    auto hex = [&](int i) { return std::stoi(s.substr(i, 2), nullptr, 16) / 255.0f; };
    try {
      c = {hex(1), hex(3), hex(5), s.size() == 9 ? hex(7) : 1.0f};
    } catch (...) { err = "bad hex colour"; return false; }
    return true;
  }
  if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
    for (auto& x : j)
      if (!x.is_number()) { err = "colour components must be numbers"; return false; }
    // Array components are taken as written, without scaling or a range check, unlike the hex
    // form, which is divided by 255.
    c = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() == 4 ? j[3].get<float>() : 1.0f};
    return true;
  }
  err = "expected a colour ([r, g, b(, a)] or \"#rrggbb\")";
  return false;
}

// The array must have exactly n elements, and out must have room for them. When a later element is
// not a number the earlier ones are already written, so callers may use out only after a true
// result.
bool ParseFloats(const json& j, std::size_t n, float* out, std::string& err, const char* what) {
  if (!j.is_array() || j.size() != n) { err = std::string("expected ") + what; return false; }
  for (std::size_t i = 0; i < n; ++i) {
    if (!j[i].is_number()) { err = std::string("expected ") + what; return false; }
    out[i] = j[i].get<float>();
  }
  return true;
}

// Keeps error messages short: text over 60 bytes is cut to 57 plus three dots, which makes 60
// again.
std::string Describe(const json& j) {
  std::string s = j.dump();
  if (s.size() > 60) s = s.substr(0, 57) + "...";
  return s;
}

}  // namespace


struct SceneBuild::Impl {
  Engine& e;
  std::string file;
  bool isTemplate;
  bool parsed = false;
  json doc;  // expanded objects array
  std::vector<SceneFileError> errors;

  // An object still to be created. node points into doc, a null parent makes the object a root,
  // and parentPath serves only to name the object in errors.
  struct Task {
    const json* node;
    Object* parent;
    std::string parentPath;
  };
  // Last in, first out. Siblings are pushed in reverse, so objects are created in file order, and
  // each parent exists before its children are popped.
  std::vector<Task> stack;
  std::vector<std::unique_ptr<Object>> roots;
  // A field value that names other objects, kept until all of them have been created. value points
  // into doc, and comp is a Ref so that Resolve can skip a component that no longer exists.
  struct PendingRef {
    Ref<Component> comp;
    const FieldInfo* field;
    const json* value;
    std::string objPath, typeName;
  };
  std::vector<PendingRef> refs;
  int total = 0, built = 0;
  bool resolved = false;

  Impl(Engine& eng, std::string f, bool tpl) : e(eng), file(std::move(f)), isTemplate(tpl) {}

  void Error(const std::string& objPath, const std::string& field, const std::string& msg) {
    errors.push_back({file, objPath, field, msg});
  }

  // Returns the template's "object" part as the file has it, with nested templates not yet
  // expanded. The result belongs to the engine's cache, so callers must copy it before changing
  // anything. Failures are not cached, so the next use reads the file again.
  const json* LoadTemplate(const std::string& path, const std::string& where, std::string& err) {
    auto& cache = e.Templates().objects;
    auto it = cache.find(path);
    if (it != cache.end()) return &it->second;
    json j;
    if (!ReadJsonFile(e.Content(), path, j, err)) { err = "template " + path + ": " + err; return nullptr; }
    if (!j.is_object() || !j.contains("object") || !j["object"].is_object()) {
      err = "template " + path + ": expected { \"object\": { ... } }";
      return nullptr;
    }
    return &(cache[path] = std::move(j["object"]));
  }

  // Walks down by child name, taking the first child that matches at each level, and gives null as
  // soon as a part is missing. Empty parts and "." stay on the current node, so "" returns node
  // itself, and "Arm/Hand" looks for Arm in node and then for Hand in Arm.
  static json* FindChild(json& node, const std::string& path) {
    json* cur = &node;
    std::size_t start = 0;
    while (start <= path.size() && cur) {
      std::size_t slash = path.find('/', start);
      std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
      if (!part.empty() && part != ".") {
        json* next = nullptr;
        if (cur->contains("children") && (*cur)["children"].is_array())
          for (auto& c : (*cur)["children"])
            if (c.is_object() && c.value("name", std::string()) == part) { next = &c; break; }
        cur = next;
      }
      if (slash == std::string::npos) break;
      start = slash + 1;
    }
    return cur;
  }

  // Replaces template instances by their expanded content, depth first.
  bool Expand(json& node, const std::string& where, int depth) {
    // depth grows with every level of children as well as with every template, and 24 is the last
    // level accepted. Without this limit a template that includes itself would recurse until the
    // stack ran out.
    if (depth > 24) { Error(where, "template", "templates nest too deep (a template includes itself?)"); return false; }
    if (!node.is_object()) { Error(where, "", "an object must be a JSON object, got " + Describe(node)); return false; }
    // Unknown keys are recorded without returning, so one parse can report several of them.
    for (auto& [k, v] : node.items())
      if (!kObjectKeys.count(k)) Error(where, k, "unknown key \"" + k + "\"");
    if (node.contains("template")) {
      if (!node["template"].is_string()) { Error(where, "template", "expected a content path"); return false; }
      std::string path = node["template"].get<std::string>();
      std::string err;
      const json* tpl = LoadTemplate(path, where, err);
      if (!tpl) { Error(where, "template", err); return false; }
      // Works on a copy, so the cached template stays unchanged for the next instance. The keys
      // below then replace the template's values whole: a template at [0, 1, 0] whose instance
      // says [5, 0, 0] ends up at [5, 0, 0].
      json inst = *tpl;
      for (const char* k : {"name", "tag", "layer", "active", "survives", "position", "rotation", "scale"})
        if (node.contains(k)) inst[k] = node[k];
      std::string instPath = where;
      // The template's own content is expanded before the instance's additions are applied. This
      // lets overrides reach objects that come from templates nested inside it.
      if (!Expand(inst, instPath, depth + 1)) return false;
      if (node.contains("components")) {
        if (!node["components"].is_array()) { Error(where, "components", "expected an array"); return false; }
        if (!inst.contains("components")) inst["components"] = json::array();
        for (auto& c : node["components"]) {
          if (!c.is_object() || !c.contains("type")) { Error(where, "components", "a component needs a \"type\""); continue; }
          bool merged = false;
          // Components are matched by type, and the first match is updated field by field. With
          // range 5 and power 1 in the template, an instance that gives only power 3 ends with
          // range 5 and power 3. A type the template lacks is appended instead.
          for (auto& tc : inst["components"])
            if (tc.value("type", std::string()) == c["type"].get<std::string>()) {
              for (auto& [k, v] : c.items()) tc[k] = v;
              merged = true;
              break;
            }
          if (!merged) inst["components"].push_back(c);
        }
      }
      if (node.contains("children")) {
        if (!node["children"].is_array()) { Error(where, "children", "expected an array"); return false; }
        if (!inst.contains("children")) inst["children"] = json::array();
        for (auto& c : node["children"]) {
          // Instance children are added after the template's and are not merged by name. A child
          // that fails to expand is left out, and its error has already been recorded.
          json copy = c;
          std::string cname = copy.is_object() ? copy.value("name", std::string("?")) : "?";
          if (Expand(copy, where + "/" + cname, depth + 1)) inst["children"].push_back(std::move(copy));
        }
      }
      if (node.contains("overrides")) {
        if (!node["overrides"].is_object()) { Error(where, "overrides", "expected an object"); return false; }
        // Overrides come after the added components and children, so they can address those too. A
        // key such as "Arm/Hand:Lamp.range" splits at the first colon into the path "Arm/Hand" and
        // "Lamp.range", and that splits at the dot into type and field. An empty path, as in
        // ":active", means the instance itself. nlohmann's default object iterates in sorted key
        // order, and a changed name counts at once for the paths that follow.
        for (auto& [key, val] : node["overrides"].items()) {
          auto colon = key.find(':');
          if (colon == std::string::npos) { Error(where, "overrides", "\"" + key + "\" needs PATH:Type.field or PATH:active"); continue; }
          std::string cpath = key.substr(0, colon), what = key.substr(colon + 1);
          json* target = FindChild(inst, cpath);
          if (!target) { Error(where, "overrides", "no object \"" + cpath + "\" in template " + path); continue; }
          if (what == "active" || what == "name" || what == "tag" || what == "position" || what == "rotation" || what == "scale") {
            (*target)[what] = val;
            continue;
          }
          auto dot = what.find('.');
          if (dot == std::string::npos) { Error(where, "overrides", "\"" + key + "\" needs Type.field"); continue; }
          std::string type = what.substr(0, dot), field = what.substr(dot + 1);
          json* comp = nullptr;
          if (target->contains("components"))
            for (auto& c : (*target)["components"])
              if (c.value("type", std::string()) == type) { comp = &c; break; }
          // An override changes a component that is already there and does not create one. The
          // field name is not checked here; BuildComponent reports it if the type has no such
          // field.
          if (!comp) { Error(where, "overrides", "no component " + type + " on \"" + cpath + "\" in template " + path); continue; }
          (*comp)[field] = val;
        }
      }
      // The expanded copy takes the node's place, so Count and BuildOne need to know nothing about
      // templates.
      node = std::move(inst);
      return true;
    }
    if (node.contains("children")) {
      if (!node["children"].is_array()) { Error(where, "children", "expected an array"); return false; }
      for (auto& c : node["children"]) {
        std::string cname = c.is_object() ? c.value("name", std::string("?")) : "?";
        // The result can be ignored because each failing path in Expand has recorded an error, and
        // Parse tests the error list before going on.
        Expand(c, where + "/" + cname, depth + 1);
      }
    }
    return true;
  }

  // Counts the node and all its descendants, which is the number of times BuildOne will run for
  // it. A node with two children, one of which has a child, gives 4.
  static int Count(const json& node) {
    int n = 1;
    if (node.contains("children"))
      for (auto& c : node["children"]) n += Count(c);
    return n;
  }

  void Parse() {
    json j;
    std::string err;
    // An absolute path is a scene file outside the content folder (a script's fixture); what it
    // names inside (templates, assets) is still content.
    if (!ReadJsonFile(e.Content(), file, j, err)) { Error("", "", err); return; }
    json objects = json::array();
    if (isTemplate) {
      if (!j.is_object() || !j.contains("object")) { Error("", "", "a template file needs { \"object\": { ... } }"); return; }
      objects.push_back(j["object"]);
    } else {
      if (!j.is_object() || !j.contains("objects") || !j["objects"].is_array()) {
        Error("", "", "a scene file needs { \"objects\": [ ... ] }");
        return;
      }
      for (auto& [k, v] : j.items())
        if (k != "objects") Error("", k, "unknown key \"" + k + "\"");
      objects = j["objects"];
    }
    for (auto& o : objects) {
      std::string name = o.is_object() ? o.value("name", std::string("?")) : "?";
      Expand(o, "/" + name, 0);
    }
    // Stops before any object exists: parsed stays false, which makes Step return at once.
    if (!errors.empty()) return;
    doc = std::move(objects);
    // doc has to be in its final place before pointers to its elements are taken. For objects A
    // and B the stack becomes B, A: A is popped first and its children land above B, so A's whole
    // subtree is finished before B starts.
    for (auto it = doc.rbegin(); it != doc.rend(); ++it) stack.push_back({&*it, nullptr, ""});
    for (auto& o : doc) total += Count(o);
    parsed = true;
  }

  // These values name objects that may come later in the file, so they cannot be converted while
  // the tree is still growing. A list is judged by the kind of its elements.
  bool NeedsResolve(const FieldInfo& f) {
    auto refKind = [](FieldKind k) {
      return k == FieldKind::ObjectRef || k == FieldKind::ComponentRef || k == FieldKind::Event;
    };
    return refKind(f.kind) || (f.kind == FieldKind::List && refKind(f.elem));
  }

  // A leading slash picks a root by name: "/Level/Door" yields the root Level and the rest "Door",
  // and "/Level" alone yields the root itself. Other paths are looked up from owner. Null means
  // empty or not found, which callers report as unresolved.
  Object* ResolvePath(const std::string& path, Object* owner) {
    if (path.empty()) return nullptr;
    if (path[0] == '/') {
      std::size_t slash = path.find('/', 1);
      std::string rootName = path.substr(1, slash == std::string::npos ? std::string::npos : slash - 1);
      std::string rest = slash == std::string::npos ? "" : path.substr(slash + 1);
      // Roots of this build are tried before the engine's, so a file's reference prefers its own
      // object to one of the same name already present. The first root with the name decides, even
      // when the rest of the path is missing below it.
      for (auto& r : roots)
        if (r->Name() == rootName) return rest.empty() ? r.get() : r->Find(rest);
      for (std::size_t i = 0; i < e.RootCount(); ++i) {
        Object* r = e.Root(i);
        if (!r->IsDestroyed() && r->Name() == rootName) return rest.empty() ? r : r->Find(rest);
      }
      return nullptr;
    }
    return owner->Find(path);
  }

  // An enumeration value by its name or its number.
  bool ConvertEnum(const FieldInfo& f, const json& j, Value& out, std::string& err) {
    const EnumInfo* ei = TypeRegistry::Global().Enum(f.enumType);
    // A number is taken without looking at the enum's values, so it also works for an enum type
    // that is not registered.
    if (j.is_number_integer()) { out = Value(j.get<long long>()); return true; }
    if (!j.is_string()) { err = "expected an enum name, got " + Describe(j); return false; }
    int v;
    if (!ei) { err = "enum type is not registered"; return false; }
    if (!ei->ValueOf(j.get<std::string>(), v)) {
      err = "\"" + j.get<std::string>() + "\" is not a value of " + ei->name;
      return false;
    }
    out = Value((long long)v);
    return true;
  }

  // A component on the object at path `j` whose type is the field's.
  bool ConvertComponentRef(const FieldInfo& f, const json& j, Object* owner, Value& out, std::string& err) {
    const TypeRegistry& reg = TypeRegistry::Global();
    if (j.is_null()) { out = Value(Ref<Component>()); return true; }
    if (!j.is_string()) { err = "expected an object path, got " + Describe(j); return false; }
    Object* o = ResolvePath(j.get<std::string>(), owner);
    if (!o) { err = "reference \"" + j.get<std::string>() + "\" does not resolve"; return false; }
    const ComponentType* want = reg.Find(f.refType);
    Component* c = nullptr;
    // The first matching component in the object's order wins. want plays no part in the match and
    // only supplies a name for the error.
    for (std::size_t i = 0; i < o->ComponentCount() && !c; ++i)
      if (detail::ComponentMatches(*o->ComponentAt(i), f.refType)) c = o->ComponentAt(i);
    if (!c) {
      err = "object \"" + j.get<std::string>() + "\" has no " + (want ? want->name : std::string("component of the field's type"));
      return false;
    }
    out = Value(Ref<Component>(c));
    return true;
  }

  // An event's calls: each a target path, an operation of a component there and its argument.
  // `passes`: the kind of value the event gives the calls wired without an argument.
  bool ConvertCalls(const json& j, Object* owner, ArgKind passes, Value& out, std::string& err) {
    const TypeRegistry& reg = TypeRegistry::Global();
    if (!j.is_array()) { err = "expected a list of calls"; return false; }
    ValueList calls;
    for (auto& c : j) {
      if (!c.is_object() || !c.contains("target") || !c.contains("op") || !c["target"].is_string() || !c["op"].is_string()) {
        err = "a call needs \"target\" and \"op\" strings";
        return false;
      }
      std::string tpath = c["target"].get<std::string>(), op = c["op"].get<std::string>();
      Object* o = ResolvePath(tpath, owner);
      if (!o) { err = "call target \"" + tpath + "\" does not resolve"; return false; }
      // The optional "component" key narrows the search to one type. Without it the first
      // component that offers the operation is taken, so the key is needed to reach a later one
      // with the same operation.
      std::string wantType = c.value("component", std::string());
      Component* target = nullptr;
      const OpInfo* opInfo = nullptr;
      for (std::size_t i = 0; i < o->ComponentCount() && !target; ++i) {
        Component* cand = o->ComponentAt(i);
        const ComponentType* ct = reg.TypeOf(*cand);
        if (!ct || (!wantType.empty() && ct->name != wantType)) continue;
        if (const OpInfo* oi = reg.FindOp(*ct, op)) { target = cand; opInfo = oi; }
      }
      if (!target) { err = "no component on \"" + tpath + "\" has an operation " + op; return false; }
      Value arg;
      if (c.contains("arg")) {
        const json& a = c["arg"];
        if (a.is_string()) arg = Value(a.get<std::string>());
        else if (a.is_boolean()) arg = Value(a.get<bool>());
        else if (a.is_number_integer()) arg = Value(a.get<long long>());
        else if (a.is_number()) arg = Value(a.get<double>());
        else { err = "call argument must be a string, number or bool"; return false; }
        // For an operation that takes an object, the string is a path and not text, and it is
        // resolved from the object that holds the event.
        if (opInfo->arg == ArgKind::Object && a.is_string()) {
          Object* ao = ResolvePath(a.get<std::string>(), owner);
          if (!ao) { err = "call argument \"" + a.get<std::string>() + "\" does not resolve"; return false; }
          arg = Value(Ref<Object>(ao));
        }
      } else if (opInfo->arg != ArgKind::None && opInfo->arg != passes) {
        // Leaving out "arg" is accepted only when the operation takes nothing or takes the very
        // kind of value the event passes.
        err = "operation " + op + " takes an argument (" + ArgKindName(opInfo->arg) + ")" +
              (passes == ArgKind::None ? std::string() : std::string(" and the event passes ") + ArgKindName(passes));
        return false;
      }
      // Each call is stored as component, operation name, argument, in that order, and the setter
      // of an event field has to expect this layout. arg stays a default Value when none was
      // written.
      calls.push_back(Value(ValueList{Value(Ref<Component>(target)), Value(op), arg}));
    }
    out = Value(std::move(calls));
    return true;
  }

  // Turns JSON into a Value of the given kind. kind is passed apart from f because list elements
  // use f.elem while still needing f's enum and reference types. out is assigned only on success;
  // otherwise err holds the reason.
  bool Convert(FieldKind kind, const FieldInfo& f, const json& j, Object* owner, Value& out, std::string& err) {
    switch (kind) {
      case FieldKind::Int:
        if (!j.is_number_integer()) { err = "expected an integer, got " + Describe(j); return false; }
        out = Value(j.get<long long>());
        return true;
      case FieldKind::Float:
        if (!j.is_number()) { err = "expected a number, got " + Describe(j); return false; }
        out = Value(j.get<double>());
        return true;
      case FieldKind::Bool:
        if (!j.is_boolean()) { err = "expected true or false, got " + Describe(j); return false; }
        out = Value(j.get<bool>());
        return true;
      case FieldKind::String:
        if (!j.is_string()) { err = "expected a string, got " + Describe(j); return false; }
        out = Value(j.get<std::string>());
        return true;
      case FieldKind::Enum:
        return ConvertEnum(f, j, out, err);
      case FieldKind::Vec2: {
        float v[2];
        if (!ParseFloats(j, 2, v, err, "[x, y]")) return false;
        out = Value(Vec2{v[0], v[1]});
        return true;
      }
      case FieldKind::Vec3: {
        float v[3];
        if (!ParseFloats(j, 3, v, err, "[x, y, z]")) return false;
        out = Value(Vec3{v[0], v[1], v[2]});
        return true;
      }
      case FieldKind::Quat: {
        float v[4];
        // The length decides the form: three numbers are Euler angles, four are quaternion
        // components, which are normalised.
        if (j.is_array() && j.size() == 3) {
          if (!ParseFloats(j, 3, v, err, "[pitch, yaw, roll]")) return false;
          out = Value(Quat::Euler({v[0], v[1], v[2]}));
          return true;
        }
        if (!ParseFloats(j, 4, v, err, "[x, y, z, w] or Euler degrees")) return false;
        out = Value(Quat{v[0], v[1], v[2], v[3]}.Normalized());
        return true;
      }
      case FieldKind::Color: {
        Color c;
        if (!ParseColor(j, c, err)) return false;
        out = Value(c);
        return true;
      }
      case FieldKind::Asset: {
        if (!j.is_string()) { err = "expected a content path, got " + Describe(j); return false; }
        std::string p = j.get<std::string>();
        // An empty path is accepted and means no asset. Any other must exist in the content, so a
        // missing asset is reported with its object and field during the build.
        if (!p.empty() && !e.Content().Exists(p)) {
          err = "asset \"" + p + "\" does not exist";
          return false;
        }
        out = Value(AssetRef{p});
        return true;
      }
      case FieldKind::ObjectRef: {
        if (j.is_null()) { out = Value(Ref<Object>()); return true; }
        if (!j.is_string()) { err = "expected an object path, got " + Describe(j); return false; }
        Object* o = ResolvePath(j.get<std::string>(), owner);
        if (!o) { err = "reference \"" + j.get<std::string>() + "\" does not resolve"; return false; }
        out = Value(Ref<Object>(o));
        return true;
      }
      case FieldKind::ComponentRef:
        return ConvertComponentRef(f, j, owner, out, err);
      case FieldKind::Function:
        err = "a function cannot be written in a scene file";
        return false;
      case FieldKind::Event:
        return ConvertCalls(j, owner, f.eventArg, out, err);
      case FieldKind::List: {
        if (!j.is_array()) { err = "expected a list, got " + Describe(j); return false; }
        ValueList l;
        for (std::size_t i = 0; i < j.size(); ++i) {
          Value v;
          // The element's position is put in front of its message, for example "element 2:
          // expected a number, got true".
          if (!Convert(f.elem, f, j[i], owner, v, err)) { err = "element " + std::to_string(i) + ": " + err; return false; }
          l.push_back(std::move(v));
        }
        out = Value(std::move(l));
        return true;
      }
    }
    err = "unsupported field kind";
    return false;
  }

  // Creates one object and queues its children. A bad value is recorded and skipped, so the object
  // still comes into being with whatever it had for that property.
  void BuildOne(const Task& t) {
    const json& n = *t.node;
    std::string name = n.value("name", std::string("Object"));
    std::string path = t.parentPath + "/" + name;
    Object* o;
    if (t.parent) {
      o = e.NewObject(name, t.parent, false);
    } else {
      // A root is owned by roots until TakeRoots; the raw pointer o remains valid when the vector
      // grows because the object itself does not move.
      roots.push_back(e.NewDetached(name));
      o = roots.back().get();
    }
    auto bad = [&](const char* key, const std::string& msg) { Error(path, key, msg); };
    if (n.contains("tag")) {
      if (n["tag"].is_string()) o->SetTag(n["tag"].get<std::string>());
      else bad("tag", "expected a string");
    }
    if (n.contains("layer")) {
      if (n["layer"].is_number_integer() && n["layer"].get<int>() >= 0 && n["layer"].get<int>() < 32) o->SetLayer(n["layer"].get<int>());
      else bad("layer", "expected an integer 0..31");
    }
    if (n.contains("active")) {
      if (n["active"].is_boolean()) o->SetActive(n["active"].get<bool>());
      else bad("active", "expected true or false");
    }
    if (n.contains("survives")) {
      if (n["survives"].is_boolean()) o->SetSurvivesSceneLoad(n["survives"].get<bool>());
      else bad("survives", "expected true or false");
    }
    std::string err;
    float v[4];
    if (n.contains("position")) {
      if (ParseFloats(n["position"], 3, v, err, "[x, y, z]")) o->SetLocalPosition({v[0], v[1], v[2]});
      else bad("position", err);
    }
    if (n.contains("rotation")) {
      const json& r = n["rotation"];
      // A list of four that contains something other than a number falls through to the next test,
      // fails there on its length and gets the message that names both forms.
      if (r.is_array() && r.size() == 4 && ParseFloats(r, 4, v, err, "[x, y, z, w]")) o->SetLocalRotation({v[0], v[1], v[2], v[3]});
      else if (ParseFloats(r, 3, v, err, "[pitch, yaw, roll] degrees or [x, y, z, w]")) o->SetLocalEulerAngles({v[0], v[1], v[2]});
      else bad("rotation", err);
    }
    if (n.contains("scale")) {
      const json& s = n["scale"];
      // A single number scales all three axes: 2 becomes (2, 2, 2).
      if (s.is_number()) o->SetLocalScale(Vec3::One() * s.get<float>());
      else if (ParseFloats(s, 3, v, err, "[x, y, z] or a number")) o->SetLocalScale({v[0], v[1], v[2]});
      else bad("scale", err);
    }
    if (n.contains("components")) {
      if (!n["components"].is_array()) bad("components", "expected an array");
      else
        for (const json& c : n["components"]) BuildComponent(o, path, c);
    }
    if (n.contains("children") && n["children"].is_array()) {
      const json& ch = n["children"];
      // The children wait until o exists, since each task carries it as the parent.
      for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back({&*it, o, path});
    }
    ++built;
  }

  void BuildComponent(Object* o, const std::string& path, const json& c) {
    const TypeRegistry& reg = TypeRegistry::Global();
    if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
      Error(path, "components", "a component needs a \"type\" string");
      return;
    }
    std::string tname = c["type"].get<std::string>();
    const ComponentType* t = reg.Find(tname);
    if (!t) { Error(path, tname, "unknown component " + tname); return; }
    if (!t->create) { Error(path, tname, "component " + tname + " cannot be created from a file"); return; }
    // enabled is read ahead of the other fields because AddComponent needs it at creation; the
    // loop below then skips the key.
    bool enabled = true;
    if (c.contains("enabled")) {
      if (c["enabled"].is_boolean()) enabled = c["enabled"].get<bool>();
      else Error(path, tname + ".enabled", "expected true or false");
    }
    Component* comp = o->AddComponent(*t, enabled);
    for (auto& [k, val] : c.items()) {
      if (k == "type" || k == "enabled") continue;
      const FieldInfo* f = reg.FindField(*t, k);
      std::string fname = tname + "." + k;
      if (!f) { Error(path, fname, "unknown field " + k + " of " + tname); continue; }
      if (NeedsResolve(*f)) {
        // Set aside for Resolve, so these fields are assigned after the plain ones, whatever their
        // place in the file. val refers to an element of doc, which makes its address usable
        // later.
        refs.push_back({Ref<Component>(comp), f, &val, path, tname});
        continue;
      }
      Value v;
      std::string err;
      // The setter runs only when the conversion succeeded, and it can refuse the value with a
      // message of its own.
      if (!Convert(f->kind, *f, val, o, v, err) || !f->set(*comp, v, err)) Error(path, fname, err);
    }
  }

  // Runs once, when the stack is empty and every object of the file can be found. Relative paths
  // start at the object that holds the component.
  void Resolve() {
    for (auto& r : refs) {
      Component* comp = r.comp.Get();
      if (!comp) continue;
      Value v;
      std::string err;
      std::string fname = r.typeName + "." + r.field->name;
      if (!Convert(r.field->kind, *r.field, *r.value, &comp->GetObject(), v, err) || !r.field->set(*comp, v, err))
        Error(r.objPath, fname, err);
    }
    refs.clear();
    resolved = true;
  }
};

// Created on first use and shared by the builds of this engine, so a template read by one build is
// reused by the next.
TemplateCache& Engine::Templates() {
  if (!template_cache_) template_cache_ = std::make_unique<TemplateCache>();
  return *template_cache_;
}

// All reading and template expansion happens here, in one go; only the creation of objects is
// spread over calls to Step. Callers learn from Parsed and Errors whether it worked.
SceneBuild::SceneBuild(Engine& e, std::string contentPath, bool isTemplate)
    : impl_(std::make_unique<Impl>(e, std::move(contentPath), isTemplate)) {
  impl_->Parse();
}
SceneBuild::~SceneBuild() = default;

bool SceneBuild::Parsed() const { return impl_->parsed; }
int SceneBuild::Total() const { return impl_->total; }
int SceneBuild::Built() const { return impl_->built; }
const std::vector<SceneFileError>& SceneBuild::Errors() const { return impl_->errors; }

// Returns true when nothing is left to do, which includes a file that failed to parse, so callers
// must look at Errors as well. With 250 objects and a budget of 100, the results are false, false,
// true. Resolving references happens in the last call and does not count against the budget.
bool SceneBuild::Step(int budget) {
  if (!impl_->parsed) return true;
  while (budget-- > 0 && !impl_->stack.empty()) {
    // The task is copied out before the pop, because BuildOne pushes children onto the same vector
    // and a reference into it would dangle.
    Impl::Task t = impl_->stack.back();
    impl_->stack.pop_back();
    impl_->BuildOne(t);
  }
  if (!impl_->stack.empty()) return false;
  if (!impl_->resolved) impl_->Resolve();
  return true;
}

// Ownership passes to the caller and roots is left empty. Call it only after Step has returned
// true: Resolve searches roots, and waiting tasks hold raw pointers to parents inside these trees.
std::vector<std::unique_ptr<Object>> SceneBuild::TakeRoots() { return std::move(impl_->roots); }

}  // namespace kr
