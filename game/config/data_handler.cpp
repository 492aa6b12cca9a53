/*
 * Runs the three downloads as coroutines and leaves their outcome in a result object shared with
 * the caller's handle. The location and per-app steps store what they learn in members, which
 * SetValues later reads to decide on the merge and carry it out. The order therefore matters: both
 * steps must end before the common document is merged. Each early exit leaves the result's
 * document empty, except a failed fetch of the common file, which passes on FinalXmlDoc.
 */
#include "game/config/data_handler.h"

#include <fstream>
#include <iterator>

#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "engine/net/net.h"
#include "game/config/app_override.h"

namespace kickramp {

namespace {

constexpr const char* kLog = "config: ";

// Parses `text` into a new document; an error naming `url` when it is not well-formed.
std::shared_ptr<pugi::xml_document> Parse(const std::string& text, const std::string& url,
                                          std::optional<ConfigError>& error) {
  auto doc = std::make_shared<pugi::xml_document>();
  // load_buffer parses its own copy of the data, so the document stays valid after `text` is gone.
  const pugi::xml_parse_result r = doc->load_buffer(text.data(), text.size());
  if (r) return doc;
  error = ConfigError{url, "", "",
                      std::string("is not well-formed XML: ") + r.description() + " at byte " + std::to_string(r.offset)};
  return nullptr;
}

}  // namespace

void DataHandler::OnCreate() {
  addresses_ = ConfigAddresses::FromSettings(GetEngine().GetSettings(), GetEngine().GetPaths(), &Log());
  xmlUrl = addresses_.appUrl;
}

void DataHandler::Debug(const std::string& line) {
  if (IsShowDebugs) Log().Info(kLog + line);
}

// Without a net service an empty request comes back; the callers see that it did not succeed and
// use Valid to choose the log text.
kr::WebRequest DataHandler::FetchText(const std::string& url) {
  if (kr::Net* net = GetEngine().GetService<kr::Net>()) return net->GetText(url);
  Log().Info(std::string(kLog) + "GET " + url + ": no net service is installed");
  return {};
}

XmlDocumentLoad DataHandler::LoadData(std::string XMLLink, bool LoadLocalXml) {
  // Shared by the coroutine and the returned handle, so the result can still be read after either
  // one has gone.
  auto result = std::make_shared<LoadDataResult>();
  kr::RoutineHandle steps = StartRoutine(LoadDataSteps(std::move(XMLLink), LoadLocalXml, result));
  return XmlDocumentLoad(std::move(steps), std::move(result));
}

kr::Routine DataHandler::LoadDataSteps(std::string XMLLink, bool LoadLocalXml, std::shared_ptr<LoadDataResult> out) {
  commonUrl_ = XMLLink;
  co_await StartRoutine(GetLocation());
  co_await StartRoutine(DownloadTestXml());
  // An unreadable per-app file ends the call before the common file is requested; the flag tells
  // the caller this case from the other errors.
  if (appFileError_) {
    Log().Warning(kLog + appFileError_->Describe());
    out->error = appFileError_;
    out->appFileUnreadable = true;
    co_return;
  }

  std::string text;
  if (LoadLocalXml) {
    commonUrl_ = GetEngine().GetPaths().Content(kBuiltInCommonFile);
    std::string readError;
    const bool read = GetEngine().Content().Read(kBuiltInCommonFile, text, readError);
    std::optional<ConfigError> parseError;
    FinalXmlDoc = read ? Parse(text, commonUrl_, parseError) : nullptr;
    // The built-in copy goes no further when it is unusable: the caller gets none.
    if (!FinalXmlDoc) {
      Log().Warning(kLog + (parseError ? parseError->Describe() : commonUrl_ + ": cannot be read"));
      co_return;
    }
  } else {
    kr::WebRequest r = co_await FetchText(XMLLink);
    if (!r.Succeeded()) {
      Log().Info(kLog + (r.Valid() ? r.Error() : "GET " + XMLLink + ": not requested"));
      // FinalXmlDoc has not been touched in this call, so it is still the document of an earlier
      // call, or null on the first.
      out->document = FinalXmlDoc;
      co_return;
    }
    std::optional<ConfigError> parseError;
    // Replaces the previous document even when parsing fails, in which case the member becomes
    // null.
    FinalXmlDoc = Parse(r.Text(), XMLLink, parseError);
    if (!FinalXmlDoc) {
      Log().Warning(kLog + parseError->Describe());
      out->error = parseError;
      co_return;
    }
  }
  // With no per-app file there is nothing to merge, and the common document goes out as it was
  // parsed.
  if (IsDone) {
    if (std::optional<ConfigError> e = SetValues()) {
      Log().Warning(kLog + e->Describe());
      out->error = e;
      co_return;
    }
  }
  Debug("common file " + commonUrl_ + (IsDone ? " merged with " + xmlUrl : " used as it is"));
  out->document = FinalXmlDoc;
}

kr::Routine DataHandler::GetLocation() {
  const std::string url = addresses_.LocationQueryUrl();
  kr::WebRequest r = co_await FetchText(url);
  if (!r.Succeeded()) {
    Log().Info(kLog + (r.Valid() ? r.Error() : "GET " + url + ": not requested") +
               "; the location stays as it was");
    co_return;
  }
  // Assigned only after a successful answer, so a failed request keeps the previous location.
  IPIN = LocationIsIndia(r.Text());
  Debug(std::string("location answer ") + (IPIN ? "names" : "does not name") + " India");
}

kr::Routine DataHandler::DownloadTestXml() {
  // From the base each time, so a second call asks for the same file.
  xmlUrl = addresses_.AppFileUrl(ApplicationId(GetEngine()));
  // Clears the error of an earlier call, which would otherwise stop this one in LoadDataSteps.
  appFileError_.reset();
  kr::WebRequest r = co_await FetchText(xmlUrl);
  if (!r.Succeeded()) {
    // appDoc_ and MyNode may still hold an earlier call's file here; the false flag keeps
    // LoadDataSteps from merging it.
    IsDone = false;
    Log().Info(kLog + (r.Valid() ? r.Error() : "GET " + xmlUrl + ": not requested") +
               "; the common file applies unmerged");
    co_return;
  }
  // Means fetched, not parsed: a malformed file also sets it, and appFileError_ carries that
  // failure.
  IsDone = true;
  appDoc_ = Parse(r.Text(), xmlUrl, appFileError_);
  // A node is only a handle into its document. Replacing appDoc_ can free the old tree, so MyNode
  // has to be set again straight afterwards, to a null node when parsing failed.
  MyNode = appDoc_ ? appDoc_->child("GameData") : pugi::xml_node();
  Debug("per-app file " + xmlUrl + " fetched");
}

std::optional<ConfigError> DataHandler::SetValues() {
  // MainNodeNew points into FinalXmlDoc, so it is valid only while that document lives, and a
  // merge through it changes the document that LoadData hands out.
  MainNodeNew = FinalXmlDoc ? FinalXmlDoc->child("GameData") : pugi::xml_node();
  if (!MainNodeNew) return ConfigError{commonUrl_, "GameData", "", "is missing (the root element of the common file)"};
  if (!MyNode) return ConfigError{xmlUrl, "GameData", "", "is missing (the root element of the per-app file)"};
  // The switch is read before the other override values, so a file whose override does not apply
  // is not failed for lacking them.
  if (std::optional<ConfigError> e = ReadIpSwitch(MyNode, xmlUrl, IPCheck)) return e;
  if (!OverrideApplies(IPCheck, IPIN)) {
    Debug("IP rule: located in India with the switch on; the common rotations stay");
    return std::nullopt;
  }
  // All values are collected before the merge begins, so an error in reading them leaves the
  // common document unmerged.
  AppOverride values;
  if (std::optional<ConfigError> e = ReadAppOverride(MyNode, xmlUrl, values)) return e;
  return MergeAppOverride(MainNodeNew, commonUrl_, values);
}

KR_REGISTER_COMPONENT(DataHandler) {
  KR_FIELDS(xmlUrl, IsDone, IPIN, IPCheck, IsShowDebugs);
}

}  // namespace kickramp
