// DataHandler end to end: the location check, the per-app file and the common file over file URLs
// and over loopback HTTP, with the IP rule deciding the merge.
#include "game/config/data_handler.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "config_world.h"

namespace kickramp {
namespace {

using test::ConfigWorld;

// Its rotation 2_3_5 shares no text with the per-app 9_8, so the rotation alone tells whose values
// came back. It has no UnityAds element, so one found in the result was added by the merge.
constexpr const char* kCommon = R"(<?xml version="1.0"?>
<GameData>
  <PopUpLvls RateInLvls="2" ShareInLvls="3" Unlockupgradevideo="4"/>
  <AdType RotationType="2_3_5" RotationRewardType="2_3"/>
</GameData>)";

constexpr const char* kAppSwitchOn = R"(<GameData><IP On="1"/><AdType RotationType="9_8" RotationRewardType="9"/>
  <UnityAds ID="7777777"/></GameData>)";
// The same values as above without the IP element, which leaves the switch unset and makes the
// override due even in India.
constexpr const char* kAppNoSwitch = R"(<GameData><AdType RotationType="9_8" RotationRewardType="9"/>
  <UnityAds ID="7777777"/></GameData>)";

constexpr const char* kIndia = R"({"status":"success","country":"India","countryCode":"IN","query":"192.0.2.1"})";
constexpr const char* kElsewhere = R"({"status":"success","country":"Netherlands","timezone":"Europe/Amsterdam"})";
constexpr const char* kIndiaInTimeZone = R"({"country":"Nowhere","timezone":"India Standard Time"})";
constexpr const char* kIndiana = R"({"country":"United States","countryCode":"US","regionName":"Indiana","region":"IN"})";

struct Fetched {
  LoadDataResult result;
  // Belongs to the object created in the test's world, so it must not be used after that world is
  // gone.
  DataHandler* handler = nullptr;
};

Fetched Fetch(ConfigWorld& w) {
  kr::Object* o = w.E().CreateObject("AdManager");
  Fetched f;
  f.handler = o->AddComponent<DataHandler>();
  // LoadData returns a handle at once and the work proceeds while frames run, so the result is
  // read after Done() reports true. The false asks for the fetched common file and not for the
  // built-in copy.
  XmlDocumentLoad load = f.handler->LoadData(w.BaseUrl() + "ads2018/allcomman.xml", false);
  EXPECT_TRUE(w.RunUntil([&] { return load.Done(); }));
  f.result = load.Result();
  return f;
}

std::string Rotation(const LoadDataResult& r) {
  // "(none)" stands for no document at all. A document without AdType gives an empty string
  // instead, because pugixml returns empty nodes and attributes for what it does not find.
  return r.document ? r.document->child("GameData").child("AdType").attribute("RotationType").value() : "(none)";
}

// Collects every UnityAds identifier in document order. Since kCommon has none, an empty list
// means no merge and two entries would mean a double one.
std::vector<std::string> AppendedSecondaryIds(const LoadDataResult& r) {
  std::vector<std::string> ids;
  if (r.document)
    for (pugi::xml_node n : r.document->child("GameData").children("UnityAds")) ids.push_back(n.attribute("ID").value());
  return ids;
}

struct RuleCase {
  const char* name;
  const char* perApp;    // null: no per-app file on the server
  const char* location;  // null: the location service does not answer
  const char* rotation;  // in the document handed back
  bool merged;
};

TEST(DataHandlerFetch, TheIpRuleDecidesWhetherTheOverrideIsMerged) {
  const RuleCase cases[] = {
      {"switch on, in India: common values", kAppSwitchOn, kIndia, "2_3_5", false},
      {"switch on, elsewhere: override", kAppSwitchOn, kElsewhere, "9_8", true},
      {"India in a time zone is not the country", kAppSwitchOn, kIndiaInTimeZone, "9_8", true},
      {"Indiana is not India", kAppSwitchOn, kIndiana, "9_8", true},
      {"no switch: override for everyone", kAppNoSwitch, kIndia, "9_8", true},
      {"no per-app file: common for everyone", nullptr, kElsewhere, "2_3_5", false},
      {"location unreachable counts as elsewhere", kAppSwitchOn, nullptr, "9_8", true},
  };
  // The rules must not depend on the transport, so each case runs over file URLs and over HTTP, in
  // a world of its own.
  for (const bool loopback : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (loopback ? " (loopback)" : " (file URLs)"));
      ConfigWorld w;
      w.Write("ads2018/allcomman.xml", kCommon);
      // A null entry is simply not written, so the request for it fails. That is how a missing
      // per-app file and an unreachable location service are produced.
      if (c.perApp) w.Write("apps/com.kickramp.game.xml", c.perApp);
      if (c.location) w.Write("location/json", c.location);
      if (loopback) w.UseLoopback();
      else w.UseFileUrls();
      const Fetched f = Fetch(w);
      ASSERT_FALSE(f.result.error) << f.result.error->Describe();
      EXPECT_EQ(Rotation(f.result), c.rotation);
      EXPECT_EQ(AppendedSecondaryIds(f.result), c.merged ? std::vector<std::string>{"7777777"} : std::vector<std::string>{});
      // IsDone follows the per-app file and not the merge: in the first case the file is read but
      // its override is not applied, and IsDone is still expected to be true.
      EXPECT_EQ(f.handler->IsDone, c.perApp != nullptr);
      // The per-app address is set even when nothing can be fetched from it.
      EXPECT_EQ(f.handler->xmlUrl, w.BaseUrl() + "apps/com.kickramp.game.xml");
      EXPECT_EQ(f.handler->FinalXmlDoc, f.result.document);
    }
  }
}

TEST(DataHandlerFetch, TheThreeRequestsRunOneAfterAnother) {
  ConfigWorld w;
  w.Write("ads2018/allcomman.xml", kCommon);
  w.Write("apps/com.kickramp.game.xml", kAppSwitchOn);
  w.Write("location/json", kElsewhere);
  kr::FixtureServer& server = w.UseLoopback();
  // A slow location answer would let a later request overtake it if they ran side by side.
  server.SetOverride("/location/json", kr::FixtureOverride{std::nullopt, 0.3, std::nullopt, ""});
  const Fetched f = Fetch(w);
  ASSERT_TRUE(f.result.document);
  // Comparing the whole list also rules out repeated and additional requests, not just a wrong
  // order.
  EXPECT_EQ(server.Requests(),
            (std::vector<std::string>{"/location/json", "/apps/com.kickramp.game.xml", "/ads2018/allcomman.xml"}));
  EXPECT_FALSE(f.handler->IPIN);
}

struct FailureCase {
  const char* name;
  const char* perApp;
  const char* common;     // null: the server fails the common file (500)
  // False together with a null errorFile is the third outcome: neither a document nor an error, as
  // when the server fails the common file.
  bool document;          // a document comes back
  const char* errorFile;  // "apps" or "ads2018": which file the error names; null: no error
  const char* errorElement;
  // Tells whether loading got as far as the common file before it stopped.
  bool commonRequested;
  bool appFileUnreadable = false;
};

TEST(DataHandlerFetch, FailuresEndInNoneOrInAnErrorNamingTheFile) {
  // A per-app file that cannot be parsed stops the load before the common file is requested. One
  // that parses but has a wrong root, a bad switch or a missing identifier is noticed later, so
  // those errors name the per-app file although the common file has been requested too.
  const FailureCase cases[] = {
      {"failing common file: none", kAppSwitchOn, nullptr, false, nullptr, "", true},
      {"per-app file not XML: fails before the common file", "<GameData><IP On=\"1\">", kCommon, false, "apps", "", false, true},
      {"common file not XML", kAppSwitchOn, "<GameData><AdType", false, "ads2018", "", true},
      {"due override without identifier", R"(<GameData><AdType RotationType="9" RotationRewardType="9"/></GameData>)",
       kCommon, false, "apps", "UnityAds", true},
      {"per-app file of another root", R"(<Config/>)", kCommon, false, "apps", "GameData", true},
      {"bad IP switch", R"(<GameData><IP On="on"/></GameData>)", kCommon, false, "apps", "IP", true},
      {"common file without rotations to replace", kAppNoSwitch, "<GameData/>", false, "ads2018", "AdType", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ConfigWorld w;
    w.Write("apps/com.kickramp.game.xml", c.perApp);
    // A location outside India makes the override due whatever the switch says, so faults in its
    // values cannot go unnoticed.
    w.Write("location/json", kElsewhere);
    w.Write("ads2018/allcomman.xml", c.common ? c.common : kCommon);
    kr::FixtureServer& server = w.UseLoopback();
    // The common file exists on disk in this case as well; the forced status 500 is what makes it
    // fail.
    if (!c.common) server.SetOverride("/ads2018/allcomman.xml", kr::FixtureOverride{500, 0, std::nullopt, ""});
    const Fetched f = Fetch(w);
    EXPECT_EQ(f.result.document != nullptr, c.document);
    EXPECT_EQ(f.result.appFileUnreadable, c.appFileUnreadable);
    // Fatal on a mismatch, because the error is read through the optional below.
    ASSERT_EQ(f.result.error.has_value(), c.errorFile != nullptr);
    if (c.errorFile) {
      EXPECT_NE(f.result.error->file.find(c.errorFile), std::string::npos) << f.result.error->Describe();
      EXPECT_EQ(f.result.error->element, c.errorElement) << f.result.error->Describe();
      // The error is also written to the log, in the same words as in the result.
      EXPECT_TRUE(w.E().Log().Contains(f.result.error->Describe()));
    }
    const auto requests = server.Requests();
    // The count of 1 includes the case answered with 500, so a failed request is not repeated.
    EXPECT_EQ(std::count(requests.begin(), requests.end(), "/ads2018/allcomman.xml"), c.commonRequested ? 1 : 0);
  }
}

TEST(DataHandlerFetch, TheBuiltInCopyStandsInForTheFetchWhenAsked) {
  ConfigWorld w;
  w.Write("apps/com.kickramp.game.xml", kAppNoSwitch);
  w.UseFileUrls();
  kr::Object* o = w.E().CreateObject("AdManager");
  auto* d = o->AddComponent<DataHandler>();
  // The engine's content folder has no copy: none, and no common file is fetched.
  XmlDocumentLoad missing = d->LoadData(w.BaseUrl() + "ads2018/allcomman.xml", true);
  ASSERT_TRUE(w.RunUntil([&] { return missing.Done(); }));
  EXPECT_FALSE(missing.Result().document);
  // A missing copy gives neither a document nor an error, the same outcome as a failed fetch.
  EXPECT_FALSE(missing.Result().error);

  const std::string copy = w.E().GetPaths().Content(DataHandler::kBuiltInCommonFile);
  // The engine's content folder need not have the copy's subfolder yet, and opening the stream
  // would fail without it.
  std::filesystem::create_directories(std::filesystem::path(copy).parent_path());
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before the next load reads it.
  std::ofstream(copy) << kCommon;
  // Names under .invalid are reserved and never resolve, so a document can come only from the copy
  // just written.
  XmlDocumentLoad local = d->LoadData("http://unused.invalid/allcomman.xml", true);
  ASSERT_TRUE(w.RunUntil([&] { return local.Done(); }));
  ASSERT_TRUE(local.Result().document);
  // The copy says 2_3_5, so 9_8 shows that the per-app override is merged into the built-in copy
  // just as into a fetched file.
  EXPECT_EQ(Rotation(local.Result()), "9_8");
}

}  // namespace
}  // namespace kickramp
