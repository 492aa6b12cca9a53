// The game's process-wide state starts again at every launch a script makes: each mutable static is
// declared through KR_STATIC or KR_INSTANCE_SLOT, which register its reset. A static declared by
// hand would keep the last run's value across a launch, so the sources are checked for one.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "engine/script/script_statics.h"
#include "game/engagement/rate_pop_handler.h"

namespace {

TEST(StaticState, EveryMutableStaticIsDeclaredThroughTheMacros) {
  // A static data member or variable that is neither const nor constexpr; functions have a '('.
  const std::regex bare(R"(^\s*static\s+(inline\s+)?(?!const\b|constexpr\b|inline\b)[^(]*[;={])");
  std::string found;
  for (const auto& f : std::filesystem::recursive_directory_iterator(std::string(KR_SOURCE_DIR) + "/game")) {
    const std::string ext = f.path().extension().string();
    if (ext != ".h" && ext != ".cpp") continue;
    std::ifstream in(f.path());
    int n = 0;
    for (std::string line; std::getline(in, line);) {
      ++n;
      if (std::regex_search(line, bare)) found += "\n  " + f.path().string() + ":" + std::to_string(n) + ": " + line;
    }
  }
  EXPECT_TRUE(found.empty()) << "declare these with KR_STATIC or KR_INSTANCE_SLOT:" << found;
}

TEST(StaticState, ALaunchDropsTheRatingEventsListeners) {
  int token = kickramp::RatePopHandler::RateSuccessCallBack.Add([] {});
  ASSERT_TRUE(kickramp::RatePopHandler::RateSuccessCallBack.HasListeners());
  kr::ScriptStatics::Global().ResetAll();
  EXPECT_FALSE(kickramp::RatePopHandler::RateSuccessCallBack.HasListeners());
  kickramp::RatePopHandler::RateSuccessCallBack.Remove(token);
}

}  // namespace
