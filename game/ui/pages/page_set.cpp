/*
 * Turns the scene's text rows into parsed steps and runs them against the pages, the shared game
 * state and the controller. Press parses the rows once, finds the first match and passes it to
 * Run, which does the instant steps itself and starts routines for the delayed ones. Page names
 * become indices into the page list during parsing. Problems repeats the parsing without keeping
 * its result and also checks the called operations, so faults can be reported before any press. A
 * "back" step re-enters Run with the return row of the state it took off the stack.
 */
#include "game/ui/pages/page_set.h"

#include <cstdlib>
#include <set>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/value.h"
#include "game/state/static_variables.h"
#include "game/ui/effects/button_click_animation.h"
#include "game/ui/effects/page_anim_handler.h"
#include "game/ui/effects/pop_up_animation_handler.h"

namespace kickramp {

KR_REGISTER_COMPONENT(PageSet) {
  KR_FIELDS(pages, entryStates, transitions, obj_PlusButton, plusShownWith, plusHiddenWith);
  KR_OP(SetPlusButtonState);
}

namespace {

// The operation `op` of `c`'s registered type, or null.
const kr::OpInfo* OpOf(const kr::Component& c, const std::string& op) {
  const kr::TypeRegistry& reg = kr::TypeRegistry::Global();
  const kr::ComponentType* t = reg.TypeOf(c);
  return t ? reg.FindOp(*t, op) : nullptr;
}

// The written argument `text` as the kind `op` takes; false with `error` when it does not fit.
bool ArgumentFor(const kr::OpInfo& op, const PageStep& step, kr::Value& out, std::string& error) {
  // A step without a value fits only an operation that takes nothing, whether declared as a single
  // argument or as a list.
  if (!step.hasArg) {
    if (op.arg == kr::ArgKind::None && op.args.empty()) return true;
    error = "operation " + step.op + " takes an argument";
    return false;
  }
  const std::string& a = step.arg;
  char* end = nullptr;
  switch (op.arg) {
    case kr::ArgKind::Float: {
      const double d = std::strtod(a.c_str(), &end);
      // The whole word must be consumed: "1.5x" stops at the x and is refused. The empty check is
      // needed because strtod also leaves end at the terminator for an empty string.
      if (end && *end == '\0' && !a.empty()) { out = kr::Value(d); return true; }
      break;
    }
    case kr::ArgKind::Int: {
      const long long i = std::strtoll(a.c_str(), &end, 10);
      // Base 10 and whole numbers only; "1.5" stops at the point and does not fit.
      if (end && *end == '\0' && !a.empty()) { out = kr::Value(i); return true; }
      break;
    }
    case kr::ArgKind::Bool:
      if (a == "true" || a == "false") { out = kr::Value(a == "true"); return true; }
      break;
    case kr::ArgKind::String: out = kr::Value(a); return true;
    default: break;
  }
  error = "operation " + step.op + " does not take \"" + a + "\"";
  return false;
}

}  // namespace

// Faults are only logged. The set stays in use with the rows that do parse.
void PageSet::OnCreate() {
  for (const std::string& p : Problems()) Log().Error("PageSet " + GetObject().Path() + ": " + p);
}

void PageSet::Read() {
  read_ = true;
  rows_.clear();
  for (const std::string& row : transitions) {
    PageTransition t;
    std::string err;
    // The error text is dropped on purpose of this step: OnCreate has already logged the same
    // fault through Problems.
    if (ParsePageTransition(row, [this](const std::string& n) { return IndexOf(n); }, t, err)) rows_.push_back(std::move(t));
  }
}

std::vector<std::string> PageSet::Problems() const {
  std::vector<std::string> out;
  // The two lists are matched by index, so a length mismatch leaves some page without a state or
  // some state without a page.
  if (entryStates.size() != pages.size())
    out.push_back("field entryStates: " + std::to_string(entryStates.size()) + " states for " +
                  std::to_string(pages.size()) + " pages");
  std::set<std::string> names;
  for (std::size_t i = 0; i < pages.size(); ++i) {
    const kr::Object* p = pages[i].Get();
    // Rows find pages by object name and the look-up stops at the first hit, so a second page of
    // the same name could not be reached from a row.
    if (!p) out.push_back("field pages: element " + std::to_string(i) + " is unset");
    else if (!names.insert(p->Name()).second) out.push_back("field pages: two pages are named \"" + p->Name() + "\"");
  }
  for (std::size_t i = 0; i < transitions.size(); ++i) {
    const std::string where = "field transitions: row " + std::to_string(i) + " \"" + transitions[i] + "\": ";
    PageTransition t;
    std::string err;
    if (!ParsePageTransition(transitions[i], [this](const std::string& n) { return IndexOf(n); }, t, err)) {
      out.push_back(where + err);
      continue;
    }
    for (const PageStep& s : t.steps) {
      if (s.kind != PageStep::Kind::Call) continue;
      // The controller is a component beside the set; one of them must have the operation.
      const kr::OpInfo* op = nullptr;
      // Takes the first component beside the set that has the operation. The set itself is passed
      // over, since calls go to the controller and not to the set.
      for (std::size_t c = 0; c < GetObject().ComponentCount() && !op; ++c)
        if (const kr::Component* comp = GetObject().ComponentAt(c); comp != this) op = OpOf(*comp, s.op);
      kr::Value arg;
      if (!op) out.push_back(where + "no component beside the set has an operation " + s.op);
      else if (s.scheduled && (op->arg != kr::ArgKind::None || !op->args.empty() || !op->noArg))
        out.push_back(where + "a scheduled call needs an operation without argument or result, " + s.op + " is not one");
      else if (!s.scheduled && !ArgumentFor(*op, s, arg, err)) out.push_back(where + err);
    }
  }
  return out;
}

int PageSet::IndexOf(const kr::Object* page) const {
  if (!page) return -1;
  for (std::size_t i = 0; i < pages.size(); ++i)
    if (pages[i].Get() == page) return static_cast<int>(i);
  return -1;
}

int PageSet::IndexOf(const std::string& name) const {
  for (std::size_t i = 0; i < pages.size(); ++i)
    if (const kr::Object* p = pages[i].Get(); p && p->Name() == name) return static_cast<int>(i);
  return -1;
}

// The first match in table order wins, so a "*" row placed above a row for a specific state hides
// it for the same button. A "*" row also matches while the state is None.
const PageTransition* PageSet::Find(eGameState state, const std::string& button) const {
  for (const PageTransition& t : rows_)
    if ((t.anyState || t.state == state) && t.button == button) return &t;
  return nullptr;
}

const PageTransition* PageSet::Press(kr::Component& controller, const std::string& button) {
  if (!read_) Read();
  // Kept from before the run, so that a "push" step after a "state" step still remembers where the
  // button was pressed.
  const eGameState state = StaticVariables::mGameState;
  const PageTransition* row = Find(state, button);
  if (row) Run(controller, *row, state);
  // Points into rows_, which is filled only once, at the first press.
  return row;
}

// Steps run in order, but delayed ones are only started, not waited for. Their delays all count
// from the press: with "close A 0, open B 0.5", B opens after 0.5 s however long A's exit lasts.
void PageSet::Run(kr::Component& controller, const PageTransition& row, eGameState pressedIn) {
  using K = PageStep::Kind;
  for (const PageStep& s : row.steps) {
    // A negative index means the step has no page and yields an empty reference.
    const kr::Ref<kr::Object> page = s.page >= 0 ? pages[static_cast<std::size_t>(s.page)] : kr::Ref<kr::Object>();
    switch (s.kind) {
      case K::State: StaticVariables::mGameState = s.state; break;
      case K::Push: Push(pressedIn); break;
      case K::Back: {
        // With nothing remembered the step does nothing, and the row goes on with its next step.
        if (back_.empty()) break;
        const eGameState to = back_.back();
        // Taken off the stack before the return row runs, so a "push" or "back" in that row works
        // on the stack without this entry. A state with no return row is still used up.
        back_.pop_back();
        if (const PageTransition* ret = Find(to, kReturnButton)) Run(controller, *ret, to);
        break;
      }
      case K::Open: StartRoutine(Open(kr::Ref<PageSet>(this), page, s.delay)); break;
      case K::Close: StartRoutine(Close(kr::Ref<PageSet>(this), page, s.delay)); break;
      case K::Show:
      case K::Hide:
        if (s.atOnce) Show(page, s.kind == K::Show);
        else StartRoutine(Showing(page, s.kind == K::Show, s.delay));
        break;
      case K::Switch: Switch(page); break;
      case K::Call: Call(controller, s); break;
    }
  }
}

void PageSet::Call(kr::Component& controller, const PageStep& step) {
  // A scheduled call goes by name and carries neither argument nor result, which is why Problems
  // accepts only operations without them.
  if (step.scheduled) {
    controller.Invoke(step.op, step.delay);
    return;
  }
  const kr::OpInfo* op = OpOf(controller, step.op);
  kr::Value arg, result;
  std::string err;
  if (!op) err = "the controller has no operation " + step.op;
  else if (ArgumentFor(*op, step, arg, err) && op->call(controller, arg, result, err)) return;
  // Reached when the operation is missing, the argument does not fit or the call itself fails; a
  // successful call has returned above.
  Log().Error("PageSet " + GetObject().Path() + ": " + err);
}

void PageSet::Push(eGameState state) {
  back_.push_back(state);
  // At a depth of 16, the 17th push drops the first state and keeps the latest 16.
  if (back_.size() > kBackDepth) back_.erase(back_.begin());
}

// Static, so that nothing in the routine's frame points at the set except the Ref, which is
// checked after the wait.
kr::Routine PageSet::Open(kr::Ref<PageSet> set, kr::Ref<kr::Object> page, float delay) {
  co_await kr::WaitSeconds(delay);
  if (PageSet* s = set.Get()) s->Enter(page);
}

kr::Routine PageSet::Close(kr::Ref<PageSet> set, kr::Ref<kr::Object> page, float delay) {
  co_await kr::WaitSeconds(delay);
  // Both references are resolved only after the wait, since the set or the page may have been
  // destroyed in the meantime.
  PageSet* s = set.Get();
  kr::Object* p = page.Get();
  if (s && p) LeavePage(*s, *p);
}

void PageSet::Enter(const kr::Ref<kr::Object>& page) {
  // Set before the page is looked at, so rows for the page being left stop matching at once.
  StaticVariables::mGameState = eGameState::None;
  kr::Object* p = page.Get();
  auto listed = [p](const std::vector<kr::Ref<kr::Object>>& l) {
    for (const auto& r : l)
      if (p && r.Get() == p) return true;
    return false;
  };
  // The shown list is tested first and wins for a page in both lists; a page in neither leaves the
  // button as it is.
  if (listed(plusShownWith)) SetPlusButtonState(true);
  else if (listed(plusHiddenWith)) SetPlusButtonState(false);
  if (!p) return;
  const int i = IndexOf(p);
  // The second test covers a page beyond the end of a shorter entryStates list, which would
  // otherwise be read out of range.
  if (i < 0 || static_cast<std::size_t>(i) >= entryStates.size()) {
    Log().Error("PageSet " + GetObject().Path() + ": " + p->Path() + " is not one of its pages");
    return;
  }
  EnterPage(*this, *p, entryStates[static_cast<std::size_t>(i)]);
}

kr::Routine PageSet::Showing(kr::Ref<kr::Object> page, bool shown, float delay) {
  co_await kr::WaitSeconds(delay);
  Show(page, shown);
}

void PageSet::Show(const kr::Ref<kr::Object>& object, bool shown) {
  if (kr::Object* o = object.Get()) o->SetActive(shown);
}

// Works by scale alone: the pages are not deactivated and the game state is not touched, so a row
// that should change state needs its own "state" step.
void PageSet::Switch(const kr::Ref<kr::Object>& page) {
  for (const kr::Ref<kr::Object>& ref : pages) {
    kr::Object* p = ref.Get();
    if (!p) continue;
    if (auto* anim = p->GetComponent<PageAnimHandler>()) anim->Call_TweenOut();
    // The target page is scaled to zero here too, so its scale of one has to be set after this
    // loop.
    p->SetLocalScale(kr::Vec3::Zero());
  }
  if (kr::Object* p = page.Get()) {
    p->SetLocalScale(kr::Vec3::One());
    if (auto* anim = p->GetComponent<PageAnimHandler>()) anim->Call_TweenIn();
  }
}

void PageSet::ShowOnly(const std::vector<kr::Ref<kr::Object>>& list, int index) {
  for (std::size_t i = 0; i < list.size(); ++i) Show(list[i], static_cast<int>(i) == index);
}

void PageSet::SetPlusButtonState(bool Visibility) {
  kr::Object* plus = obj_PlusButton.Get();
  // With no button set, the parent's animation is left alone as well.
  if (!plus) return;
  plus->SetActive(Visibility);
  if (kr::Object* parent = plus->Parent())
    if (auto* anim = parent->GetComponent<ButtonClickAnimation>()) anim->SetEnabled(Visibility);
}

}  // namespace kickramp
