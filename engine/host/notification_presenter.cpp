#include "engine/host/notification_presenter.h"

#include "engine/core/plugin.h"

namespace kr {

namespace {

// Most runs show no notification at all; libnotify and the desktop libraries under it are loaded
// for the first one.
class DesktopPresenter : public NotificationPresenter {
 public:
  explicit DesktopPresenter(std::string appName) : app_name_(std::move(appName)) {}

  bool Show(const ScheduledNotification& n, std::string& error) override {
    if (!loaded_) {
      using MakeFn = NotificationPresenter* (*)(const std::string&);
      if (auto make = reinterpret_cast<MakeFn>(FindPluginSymbol("libnotify", "KrMakeLibnotifyPresenter", load_error_)))
        libnotify_.reset(make(app_name_));
      loaded_ = true;
    }
    if (!libnotify_) {
      error = "desktop notifications are not available: " + load_error_;
      return false;
    }
    return libnotify_->Show(n, error);
  }

 private:
  std::string app_name_;
  bool loaded_ = false;
  std::unique_ptr<NotificationPresenter> libnotify_;
  std::string load_error_;
};

}  // namespace

std::unique_ptr<NotificationPresenter> MakeDesktopNotificationPresenter(const std::string& appName) {
  return std::make_unique<DesktopPresenter>(appName);
}

}  // namespace kr
