/*
 * Parses one text row into a state, a button name and a list of steps. The row is cut at its first
 * colon, the right side at commas, and each piece into words for ParseStep. The first fault ends
 * the parse with a message, and page names are resolved through the caller's look-up function.
 */
#include "game/ui/pages/page_transition.h"

#include <charconv>
#include <sstream>

#include "engine/core/registry.h"

namespace kickramp {

namespace {

// Runs of whitespace count as one separator, so extra spaces in a row do no harm.
std::vector<std::string> Words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

std::vector<std::string> SplitSteps(const std::string& text) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : text) {
    if (c == ',') {
      out.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  // The last piece is added even when empty. "a," gives "a" and "", so a trailing comma or a row
  // with no steps is reported as an empty step.
  out.push_back(cur);
  return out;
}

bool StateNamed(const std::string& name, eGameState& out, std::string& error) {
  const kr::EnumInfo* e = kr::TypeRegistry::Global().Enum(typeid(eGameState));
  int v = 0;
  if (!e || !e->ValueOf(name, v)) {
    error = "\"" + name + "\" is not a game state";
    return false;
  }
  out = static_cast<eGameState>(v);
  return true;
}

bool Seconds(const std::string& word, float& out, std::string& error) {
  const char* end = word.data() + word.size();
  auto [p, ec] = std::from_chars(word.data(), end, out);
  // The whole word must be a number, so "0.5s" fails. The negated comparison refuses NaN as well
  // as negative values.
  if (ec != std::errc() || p != end || !(out >= 0)) {
    error = "\"" + word + "\" is not a delay in seconds";
    return false;
  }
  return true;
}

bool ParseStep(const std::vector<std::string>& w, const std::function<int(const std::string&)>& pageIndex,
               PageStep& s, std::string& error) {
  using K = PageStep::Kind;
  // The caller passes at least one word; an empty list would be read out of range here.
  const std::string& verb = w[0];
  auto arity = [&](std::size_t n) {
    if (w.size() == n) return true;
    // The count n includes the verb, so the message names one less: arity(3) reports 2 words.
    error = "step \"" + verb + "\" takes " + std::to_string(n - 1) + " word(s)";
    return false;
  };
  if (verb == "state") {
    s.kind = K::State;
    return arity(2) && StateNamed(w[1], s.state, error);
  }
  if (verb == "push" || verb == "back") {
    s.kind = verb == "push" ? K::Push : K::Back;
    return arity(1);
  }
  if (verb == "open" || verb == "close" || verb == "show" || verb == "hide") {
    s.kind = verb == "open" ? K::Open : verb == "close" ? K::Close : verb == "show" ? K::Show : K::Hide;
    // "hide Shop" acts at once, while "hide Shop 0.3" waits. "open" and "close" need their delay
    // written out.
    s.atOnce = (s.kind == K::Show || s.kind == K::Hide) && w.size() == 2;
    // Also makes sure w[1] exists before it is read below.
    if (!s.atOnce && !arity(3)) return false;
    s.page = pageIndex(w[1]);
    if (s.page < 0) {
      error = "\"" + w[1] + "\" is not a page of the set";
      return false;
    }
    return s.atOnce || Seconds(w[2], s.delay, error);
  }
  if (verb == "switch") {
    s.kind = K::Switch;
    if (!arity(2)) return false;
    s.page = pageIndex(w[1]);
    if (s.page >= 0) return true;
    error = "\"" + w[1] + "\" is not a page of the set";
    return false;
  }
  if (verb == "call") {
    s.kind = K::Call;
    if (w.size() == 2) {
      s.op = w[1];
      return true;
    }
    // The value after "with" is a single word, so it can hold neither spaces nor commas.
    if (w.size() == 4 && (w[2] == "after" || w[2] == "with")) {
      s.op = w[1];
      if (w[2] == "with") {
        s.hasArg = true;
        s.arg = w[3];
        return true;
      }
      s.scheduled = true;
      return Seconds(w[3], s.delay, error);
    }
    error = "step \"call\" reads \"call Op\", \"call Op after d\" or \"call Op with V\"";
    return false;
  }
  error = "unknown step \"" + verb + "\"";
  return false;
}

}  // namespace

bool ParsePageTransition(const std::string& row, const std::function<int(const std::string&)>& pageIndex,
                         PageTransition& out, std::string& error) {
  // Only the first colon separates, so a later one can be part of a step's value.
  const std::size_t colon = row.find(':');
  if (colon == std::string::npos) {
    error = "expected \"State Button: steps\"";
    return false;
  }
  const std::vector<std::string> head = Words(row.substr(0, colon));
  if (head.size() != 2) {
    error = "expected a state and one button name before \":\"";
    return false;
  }
  PageTransition t;
  t.anyState = head[0] == "*";
  if (!t.anyState && !StateNamed(head[0], t.state, error)) return false;
  t.button = head[1];
  for (const std::string& text : SplitSteps(row.substr(colon + 1))) {
    const std::vector<std::string> w = Words(text);
    if (w.empty()) {
      error = "an empty step";
      return false;
    }
    PageStep s;
    if (!ParseStep(w, pageIndex, s, error)) return false;
    t.steps.push_back(std::move(s));
  }
  // Written only on success; a row that fails leaves the caller's object untouched.
  out = std::move(t);
  return true;
}

}  // namespace kickramp
