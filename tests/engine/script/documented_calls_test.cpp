// The calls docs/scripting.md documents, read from its headings ("### Find(nameOrPath), TryFind(...)")
// and its handle tables ("`:Child(path)`"): each is shown in its section's example, is a call the
// scripting session has, and is run by some scenario script in tests/scenarios. A call documented
// without an example, or that no scenario uses, fails here.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "script_world.h"

namespace kr {
namespace {

std::string ReadText(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

struct DocumentedCall {
  std::string name;     // "Find", or ":Child" for a method of a handle
  std::string section;  // the text of its section, heading to the next heading
};

// Leaves out what stands between brackets: the arguments of "Find(nameOrPath, includeInactive)".
std::string WithoutArguments(const std::string& s) {
  std::string out;
  int depth = 0;
  for (char c : s) {
    if (c == '(' || c == '{') ++depth;
    else if (c == ')' || c == '}') --depth;
    else if (depth == 0) out += c;
  }
  return out;
}

// A heading names calls when every item of its comma (or "and") list is a bare name, "a:Name" or
// a dotted path; a prose heading ("Time limit", "Object handles") names none.
std::vector<std::string> CallsOfHeading(std::string heading) {
  if (auto arrow = heading.find(" -> "); arrow != std::string::npos) heading.resize(arrow);
  const std::string bare = std::regex_replace(WithoutArguments(heading), std::regex(" and "), ",");
  static const std::regex item(R"(\s*([A-Za-z_]\w*)(:\w+|(\.\w+)+)?\s*)");
  std::vector<std::string> calls;
  std::stringstream in(bare);
  for (std::string part; std::getline(in, part, ',');) {
    std::smatch m;
    if (!std::regex_match(part, m, item)) return {};
    if (m[3].matched) continue;  // Static.Class.field: state, not a call
    calls.push_back(m[2].matched ? m[2].str() : m[1].str());
  }
  return calls;
}

std::vector<DocumentedCall> DocumentedCalls(const std::string& doc) {
  std::vector<DocumentedCall> calls;
  std::vector<std::string> sections;
  std::string current;
  std::stringstream in(doc);
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with("#")) {
      sections.push_back(current);
      current.clear();
    }
    current += line + "\n";
  }
  sections.push_back(current);
  auto known = [&](const std::string& n) {
    for (const auto& c : calls)
      if (c.name == n) return true;
    return false;
  };
  for (const std::string& s : sections) {
    if (s.starts_with("### "))
      for (const std::string& n : CallsOfHeading(s.substr(4, s.find('\n') - 4)))
        if (!known(n)) calls.push_back({n, s});
    static const std::regex method(R"(`:(\w+)\()");
    for (std::sregex_iterator it(s.begin(), s.end(), method), end; it != end; ++it)
      if (!known(":" + (*it)[1].str())) calls.push_back({":" + (*it)[1].str(), s});
  }
  return calls;
}

// A use of the call in Lua code: "Name(", "Name{", "Name'" (a call without brackets), or for a
// method ":Name(".
bool Uses(const std::string& lua, const std::string& call) {
  const std::string name = call[0] == ':' ? call.substr(1) : call;
  const std::string before = call[0] == ':' ? ":" : R"((^|[^\w.:]))";
  return std::regex_search(lua, std::regex(before + name + R"(\s*[({'"])"));
}

// The code of the ```lua blocks of a text.
std::string LuaBlocks(const std::string& text) {
  std::string code;
  static const std::regex block(R"(```lua\n([\s\S]*?)```)");
  for (std::sregex_iterator it(text.begin(), text.end(), block), end; it != end; ++it) code += (*it)[1].str() + "\n";
  return code;
}

class DocumentedCalls_ : public ::testing::Test {
 protected:
  void SetUp() override {
    doc = ReadText(std::string(KR_SOURCE_DIR) + "/docs/scripting.md");
    ASSERT_FALSE(doc.empty());
    calls = DocumentedCalls(doc);
    for (const auto& e : std::filesystem::recursive_directory_iterator(std::string(KR_SOURCE_DIR) + "/tests/scenarios"))
      if (e.path().extension() == ".lua") scenarios += ReadText(e.path()) + "\n";
  }
  std::string doc, scenarios;
  std::vector<DocumentedCall> calls;
};

TEST(DocumentedCallsReader, ReadsCallsFromHeadingsAndNotFromProse) {
  struct Case {
    const char* heading;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {"Find(nameOrPath, includeInactive) and TryFind(nameOrPath, includeInactive)", {"Find", "TryFind"}},
      {"Instantiate(template, {position =, rotation =, parent =})", {"Instantiate"}},
      {"WaitUntil(predicate, timeoutSeconds, what) -> seconds waited", {"WaitUntil"}},
      {"CheckLt, CheckLe, CheckGt, CheckGe (actual, bound, what)", {"CheckLt", "CheckLe", "CheckGt", "CheckGe"}},
      {"Static.Class.field, StaticNames()", {"StaticNames"}},
      {"source:Time()", {":Time"}},
      {"Time limit", {}},
      {"Callbacks: a Lua function for an operation that takes one", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(CallsOfHeading(c.heading), c.calls) << c.heading;
  EXPECT_TRUE(Uses("local p = Find('Panel')", "Find"));
  EXPECT_TRUE(Uses("Launch{fresh = true}", "Launch"));
  EXPECT_FALSE(Uses("TryFind('Panel')", "Find"));
  EXPECT_FALSE(Uses("local Find = 1", "Find"));
  EXPECT_TRUE(Uses("hum:Time()", ":Time"));
  EXPECT_FALSE(Uses("GameTime()", ":Time"));
}

TEST_F(DocumentedCalls_, EachHasAnExampleAndAScenarioThatRunsIt) {
  ASSERT_GT(calls.size(), 100u) << "the reader found too few calls in docs/scripting.md";
  std::string noExample, noScenario;
  for (const DocumentedCall& c : calls) {
    if (!Uses(LuaBlocks(c.section), c.name)) noExample += "\n  " + c.name;
    if (!Uses(scenarios, c.name)) noScenario += "\n  " + c.name;
  }
  EXPECT_TRUE(noExample.empty()) << "documented without an example in their section:" << noExample;
  EXPECT_TRUE(noScenario.empty()) << "documented, but no scenario in tests/scenarios runs them:" << noScenario;
}

// Every documented global is a call of the session: reading it is no unknown name.
TEST_F(DocumentedCalls_, EachGlobalIsACallOfTheSession) {
  std::string script;
  for (const DocumentedCall& c : calls)
    if (c.name[0] != ':') script += "Check(type(" + c.name + ") == 'function', '" + c.name + " is a call')\n";
  test::ScriptWorld w;
  ScriptResult r = w.Run(script);
  EXPECT_EQ(r.exitCode, 0) << r.message;
}

}  // namespace
}  // namespace kr
