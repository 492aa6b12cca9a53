// DataHandler: obtains the common configuration file for XMLLoadHandler, with the per-app override
// merged in by the IP-location rule (app_override.h). One per XMLLoadHandler, on the same object,
// created with it; XMLLoadHandler calls LoadData once per run.
//
// LoadData makes three requests strictly one after another, each finished before the next starts,
// all on the main loop (the frame loop never waits for them):
//   1. GetLocation: the geolocation service; IPIN becomes whether the answer names India. A failed
//      request leaves IPIN as it was, false at first: the player counts as outside India.
//   2. DownloadTestXml: the per-app file; IsDone says whether it was fetched, MyNode is its
//      "GameData". A failed fetch leaves the common file unmerged.
//   3. The common file, parsed and, when IsDone, merged by SetValues.
// A request that does not finish within the net service's limits (net.connect_timeout_s,
// net.total_timeout_s) has failed.
//
// The call ends in one of three ways (LoadDataResult):
//   - a document: the common file, merged when the override applies;
//   - none: the common file could not be fetched (FinalXmlDoc of an earlier call is handed back;
//     there is none on the first);
//   - an error: the per-app file or the common file is not well-formed XML, or an override that is
//     due lacks one of its values. Nothing is to be applied then; after a per-app file that is not
//     well-formed (appFileUnreadable) the rotations restart on their built-in values.
//
// Failures are logged with the "config: " prefix: fetch failures at information level, errors at
// warning level. IsShowDebugs adds the step-by-step lines.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include <pugixml.hpp>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/net/web_request.h"
#include "game/config/config_addresses.h"
#include "game/config/config_error.h"

namespace kickramp {

struct LoadDataResult {
  std::shared_ptr<pugi::xml_document> document;  // null: none
  std::optional<ConfigError> error;              // set: the call failed
  bool appFileUnreadable = false;                // the error is the per-app file's XML
};

// What LoadData hands back: co_await it from a timed routine to get the result once all three
// requests are done. Stopped with its DataHandler (destroyed or deactivated), it yields none.
class XmlDocumentLoad {
 public:
  XmlDocumentLoad(kr::RoutineHandle steps, std::shared_ptr<LoadDataResult> result)
      : steps_(std::move(steps)), result_(std::move(result)) {}
  bool Done() const { return steps_.Done(); }
  const LoadDataResult& Result() const { return *result_; }

  bool await_ready() const noexcept { return steps_.Done(); }
  void await_suspend(std::coroutine_handle<kr::Routine::promise_type> h) { steps_.await_suspend(h); }
  LoadDataResult await_resume() const { return *result_; }

 private:
  kr::RoutineHandle steps_;
  std::shared_ptr<LoadDataResult> result_;
};

class DataHandler : public kr::Component {
 public:
  // The per-app base URL when created; the per-app file's address once DownloadTestXml ran.
  std::string xmlUrl;
  pugi::xml_node MyNode;        // "GameData" of the per-app file, when one was fetched
  pugi::xml_node MainNodeNew;   // "GameData" of the common file
  std::shared_ptr<pugi::xml_document> FinalXmlDoc;  // the document handed back; none at first
  bool IsDone = false;          // the per-app file was fetched
  bool IPIN = false;            // the location answer named India
  int IPCheck = 0;              // the per-app file's IP switch
  bool IsShowDebugs = false;    // step-by-step log lines; they carry no behaviour

  void OnCreate() override;

  // `XMLLink` is the common file's address. With `LoadLocalXml` the common file is the copy that
  // ships with the game (content/server/ads2018/allcomman.xml) instead of a fetch; this game
  // always fetches. Refused (a result of none at once) while the object is inactive.
  XmlDocumentLoad LoadData(std::string XMLLink, bool LoadLocalXml);
  kr::Routine GetLocation();
  kr::Routine DownloadTestXml();
  // The IP rule on FinalXmlDoc (app_override.h). An error when a due override cannot be made.
  std::optional<ConfigError> SetValues();

  // The content path of the built-in copy of the common file.
  static constexpr const char* kBuiltInCommonFile = "server/ads2018/allcomman.xml";

 private:
  kr::Routine LoadDataSteps(std::string XMLLink, bool LoadLocalXml, std::shared_ptr<LoadDataResult> out);
  kr::WebRequest FetchText(const std::string& url);
  void Debug(const std::string& line);

  ConfigAddresses addresses_;
  std::string commonUrl_;                          // the common file's address, for errors
  std::shared_ptr<pugi::xml_document> appDoc_;     // owns MyNode
  std::optional<ConfigError> appFileError_;        // the per-app file does not parse
};

}  // namespace kickramp
