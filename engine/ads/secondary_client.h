// The secondary ad network's client, as the game sees it: a support check, initialisation with a
// game identifier, readiness, and showing by placement with a result callback. The network loads
// its ads by itself once initialised, and loads the next one after each showing.
// AdsService::Secondary() hands out the simulated network behind this interface.
//
// The result callback runs on the main loop during AdsService::Update, after Show has returned,
// exactly once per Show call.
#pragma once

#include <functional>
#include <string>

namespace kr {

enum class ShowResult { Failed, Skipped, Finished };

const char* ShowResultName(ShowResult r);  // "failed", "skipped", "finished"

struct ShowOptions {
  std::function<void(ShowResult)> resultCallback;
};

class SecondaryAdsClient {
 public:
  virtual ~SecondaryAdsClient() = default;

  virtual bool IsSupported() const = 0;
  // Once per run; later calls are ignored. Does nothing when the platform is not supported.
  virtual void Initialize(const std::string& gameId) = 0;
  virtual bool IsInitialized() const = 0;
  // The default placement, or a named one. False before initialisation and for unknown placements.
  virtual bool IsReady() const = 0;
  virtual bool IsReady(const std::string& placementId) const = 0;
  // Shows the default placement, or a named one. A placement that is not ready, unknown or not
  // initialised reports Failed without showing anything.
  virtual void Show(const ShowOptions& options) = 0;
  virtual void Show(const std::string& placementId, const ShowOptions& options) = 0;
};

}  // namespace kr
