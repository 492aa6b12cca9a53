// Test fixtures that build a page controller in code take the shipped transition table, so the
// tests check the moves a player gets: the PageSet of a content file, with its page names mapped
// onto the fixture's own objects.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "engine/core/json_text.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "game/ui/pages/page_set.h"

namespace kickramp::test {

// Fills `set` from the first PageSet in `file` (a content path) whose pages include `firstPage`
// (empty: the first PageSet); `named` gives the fixture's object for a page's object name.
inline void UseShippedPageSet(PageSet& set, const std::string& file,
                              const std::function<kr::Object*(const std::string&)>& named,
                              const std::string& firstPage = "") {
  std::ifstream in(std::string(KR_SOURCE_DIR) + "/content/" + file);
  std::stringstream text;
  text << in.rdbuf();
  nlohmann::json doc;
  std::string err;
  ASSERT_TRUE(kr::ParseJsonText(text.str(), doc, err)) << file << ": " << err;
  const nlohmann::json* found = nullptr;
  std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& j) {
    if (found) return;
    if (j.is_object()) {
      if (j.value("type", std::string()) == "PageSet" && j.contains("pages") &&
          (firstPage.empty() || (!j["pages"].empty() && j["pages"][0] == firstPage))) {
        found = &j;
        return;
      }
      for (const auto& [k, v] : j.items()) walk(v);
    } else if (j.is_array()) {
      for (const auto& v : j) walk(v);
    }
  };
  walk(doc);
  ASSERT_NE(found, nullptr) << file << " has no PageSet";
  auto object = [&](const nlohmann::json& path) {
    const std::string p = path.get<std::string>();
    kr::Object* o = named(p.substr(p.rfind('/') + 1));
    EXPECT_NE(o, nullptr) << "the fixture has no page " << p;
    return kr::Ref<kr::Object>(o);
  };
  auto objects = [&](const char* field) {
    std::vector<kr::Ref<kr::Object>> out;
    if (found->contains(field))
      for (const auto& p : (*found)[field]) out.push_back(object(p));
    return out;
  };
  set.pages = objects("pages");
  set.plusShownWith = objects("plusShownWith");
  set.plusHiddenWith = objects("plusHiddenWith");
  const kr::EnumInfo* states = kr::TypeRegistry::Global().Enum(typeid(eGameState));
  ASSERT_NE(states, nullptr);
  set.entryStates.clear();
  for (const auto& s : (*found)["entryStates"]) {
    int v = 0;
    ASSERT_TRUE(states->ValueOf(s.get<std::string>(), v)) << s;
    set.entryStates.push_back(static_cast<eGameState>(v));
  }
  set.transitions = (*found)["transitions"].get<std::vector<std::string>>();
}

}  // namespace kickramp::test
