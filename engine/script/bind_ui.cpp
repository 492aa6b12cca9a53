// Clicking the interface the way a player does, through pointer events: Click, WhyNotClickable,
// IsClickable, ScreenCenter.
#include <lua.hpp>

#include <vector>

#include "engine/core/engine.h"
#include "engine/script/script_session.h"
#include "engine/script/script_values.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_service.h"

namespace kr {

namespace {

ScriptSession& S(lua_State* L) { return ScriptSession::From(L); }

UiService& Ui(lua_State* L) {
  auto* ui = S(L).GetEngine().GetService<UiService>();
  if (!ui) S(L).Broken(L, "this run has no interface service");
  return *ui;
}

void Named(Object& o, const std::string& name, std::vector<Object*>& out) {
  if (o.IsDestroyed()) return;
  if (o.Name() == name) out.push_back(&o);
  for (std::size_t i = 0; i < o.ChildCount(); ++i) Named(*o.Child(i), name, out);
}

std::string Paths(const std::vector<Object*>& list) {
  std::string s;
  for (Object* o : list) s += (s.empty() ? "" : ", ") + o->Path();
  return s;
}

// The element the argument names: a handle, a path, or a name. A name that several buttons carry
// means the one that can be clicked now; more than one of those is ambiguous. Raises otherwise.
Object& Element(lua_State* L, int idx, const char* call) {
  if (auto* h = ToObjectHandle(L, idx)) {
    if (!h->ref) S(L).Fail(L, std::string(call) + ": object " + h->path + " was destroyed");
    return *h->ref;
  }
  if (auto* c = ToComponentHandle(L, idx)) {
    if (!c->ref) S(L).Fail(L, std::string(call) + ": " + c->what + " was destroyed");
    return c->ref->GetObject();
  }
  std::string n = luaL_checkstring(L, idx);
  Engine& e = S(L).GetEngine();
  if (n.starts_with("/")) {
    Object* o = e.FindByPath(n);
    if (!o) S(L).Fail(L, std::string(call) + ": no object at \"" + n + "\"");
    return *o;
  }
  std::vector<Object*> all;
  for (std::size_t i = 0; i < e.RootCount(); ++i) Named(*e.Root(i), n, all);
  if (all.empty()) S(L).Fail(L, std::string(call) + ": no object named \"" + n + "\" in scene \"" + e.CurrentSceneName() + "\"");
  if (all.size() == 1) return *all.front();
  std::vector<Object*> controls, clickable;
  for (Object* o : all)
    if (o->GetComponent<Selectable>()) controls.push_back(o);
  if (controls.size() == 1) return *controls.front();
  UiService& ui = Ui(L);
  for (Object* o : controls.empty() ? all : controls)
    if (ui.WhyNotClickable(*o).empty()) clickable.push_back(o);
  if (clickable.size() == 1) return *clickable.front();
  if (clickable.empty()) {
    std::string why;
    for (Object* o : controls.empty() ? all : controls) why += "\n  " + o->Path() + ": " + ui.WhyNotClickable(*o);
    S(L).Fail(L, std::string(call) + ": none of the " + std::to_string(all.size()) + " objects named \"" + n +
                     "\" can be clicked:" + why);
  }
  S(L).Fail(L, std::string(call) + ": \"" + n + "\" is ambiguous: " + std::to_string(clickable.size()) +
                   " clickable buttons carry it (" + Paths(clickable) + "); name one by its path, or pass its object");
}

// Click(nameOrPath): moves the pointer to the element's centre, presses and releases it, and runs
// the frame in which the interface delivers the click. Fails, saying why, when a press there would
// not reach the element (inactive, not interactable, covered, off screen, ...).
int Click(lua_State* L) {
  UiService& ui = Ui(L);
  Object& o = Element(L, 1, "Click");
  std::string path = o.Path();
  std::string why = ui.Click(o);
  if (!why.empty()) S(L).Fail(L, "Click: " + path + " cannot be clicked: " + why);
  S(L).AdvanceFrames(L, 1);
  return 0;
}

int WhyNotClickable(lua_State* L) {
  UiService& ui = Ui(L);
  std::string why = ui.WhyNotClickable(Element(L, 1, "WhyNotClickable"));
  lua_pushlstring(L, why.data(), why.size());
  return 1;
}

int IsClickable(lua_State* L) {
  UiService& ui = Ui(L);
  lua_pushboolean(L, ui.WhyNotClickable(Element(L, 1, "IsClickable")).empty());
  return 1;
}

// ScreenCenter(nameOrPath) -> Vec2: the element's centre in screen pixels (origin bottom left),
// where a finger lands on it (BeginTouch). Fails when the element is not laid out on screen.
int ScreenCenter(lua_State* L) {
  UiService& ui = Ui(L);
  Object& o = Element(L, 1, "ScreenCenter");
  Vec2 c;
  if (!ui.ScreenCenter(o, c)) S(L).Fail(L, "ScreenCenter: " + o.Path() + " is not an interface element on screen");
  PushVec2(L, c);
  return 1;
}

}  // namespace

void BindUi(ScriptSession&, lua_State* L) {
  static const luaL_Reg kFns[] = {{"Click", Click}, {"WhyNotClickable", WhyNotClickable},
                                  {"IsClickable", IsClickable}, {"ScreenCenter", ScreenCenter},
                                  {nullptr, nullptr}};
  lua_pushglobaltable(L);
  luaL_setfuncs(L, kFns, 0);
  lua_pop(L, 1);
}

}  // namespace kr
