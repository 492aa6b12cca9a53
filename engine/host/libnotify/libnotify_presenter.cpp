// The plugin "libnotify": notifications through the desktop's notification service.
#include "engine/core/plugin.h"
#include "engine/host/notification_presenter.h"

#include <libnotify/notify.h>

#include <filesystem>

namespace kr {

namespace {

// Connects to libnotify on the first Show and disconnects in the destructor, but only if the
// connection was made. A failed start leaves initialised_ false, so the next Show tries again.
class LibnotifyPresenter : public NotificationPresenter {
 public:
  explicit LibnotifyPresenter(std::string appName) : app_name_(std::move(appName)) {}
  ~LibnotifyPresenter() override {
    if (initialised_) notify_uninit();
  }

  bool Show(const ScheduledNotification& s, std::string& error) override {
    if (!initialised_) initialised_ = notify_init(app_name_.c_str());
    if (!initialised_) {
      error = "libnotify does not start";
      return false;
    }
    const LocalNotification& n = s.notification;
    std::error_code ec;
    // The `ec` overload turns an unreadable path into false, and the notification then goes out
    // without an icon.
    const bool icon = !n.largeIcon.empty() && std::filesystem::is_regular_file(n.largeIcon, ec);
    NotifyNotification* note =
        notify_notification_new(n.title.c_str(), n.message.c_str(), icon ? n.largeIcon.c_str() : nullptr);
    NotifyUrgency urgency = NOTIFY_URGENCY_NORMAL;
    if (n.importance == NotificationImportance::Min || n.importance == NotificationImportance::Low)
      urgency = NOTIFY_URGENCY_LOW;
    notify_notification_set_urgency(note, urgency);
    if (n.sound) notify_notification_set_hint_string(note, "sound-name", "message-new-instant");
    GError* err = nullptr;
    const bool shown = notify_notification_show(note, &err);
    if (!shown) {
      // libnotify may fail without filling in err, hence the fallback text. The message is copied
      // into `error` before g_error_free releases it.
      error = err ? err->message : "the notification service refused it";
      if (err) g_error_free(err);
    }
    // Drops only this process's reference to the object; a notification already shown stays on the
    // desktop.
    g_object_unref(G_OBJECT(note));
    return shown;
  }

 private:
  std::string app_name_;
  bool initialised_ = false;
};

}  // namespace
}  // namespace kr

// DesktopPresenter looks this function up by name and casts it to its MakeFn type unchecked, so
// name and signature must change on both sides together. The caller owns the returned object.
KR_PLUGIN_EXPORT kr::NotificationPresenter* KrMakeLibnotifyPresenter(const std::string& appName) {
  return new kr::LibnotifyPresenter(appName);
}
