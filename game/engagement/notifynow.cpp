/*
 * Handles the local reminders when the component is created: it reacts to the one that opened the
 * app, then replaces the scheduled set. ScheduleEntries passes each entry to SetNotifications
 * through the members `content` and Timervalueinhrs, so these must be set before the call; only
 * the type is an argument. That type is stored as the notification's data, and "Reward" is the
 * word OnCreate looks for in OpenedFrom.
 */
#include "game/engagement/notifynow.h"

#include "engine/script/script_statics.h"

#include <limits>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/host/host.h"
#include "engine/host/notification_scheduler.h"
#include "engine/prefs/prefs.h"
#include "game/engagement/notification_reward_handler.h"
#include "game/state/player_prefs.h"
#include "game/state/pref_keys.h"

namespace kickramp {

KR_REGISTER_COMPONENT(Notifynow) {
  KR_FIELDS(Allnotificaiontexts, AllTimervalueinhrs, Notificationindexvalue, Timervalueinhrs, content);
  KR_OPS(SetNotifications, OpenRewardPage);
}

const char* Notifynow::EntryKind(int index) { return index <= 1 ? "Reward" : "General"; }

void Notifynow::OnCreate() {
  auto* scheduler = GetEngine().GetService<kr::NotificationScheduler>();
  if (scheduler && scheduler->OpenedFrom()) {
    if (*scheduler->OpenedFrom() == "Reward") {
      Log().Info("-------- Show Reward Popup");
      Invoke(&Notifynow::OpenRewardPage, kRewardPageDelaySeconds);
    } else {
      Log().Info("------ No Reward For this Notification");
    }
  }
  kr::Prefs& prefs = PlayerPrefs(GetEngine());
  // Tested after the reward check, so an app opened from a "Reward" reminder still shows the
  // pop-up when scheduling is stopped.
  if (keys::Stopnotification.Get(prefs) == 1) return;
  if (!scheduler) return;
  // Ids are drawn at random, so a new reminder would not replace an old one by its id; without
  // this, each creation would add another set.
  scheduler->CancelAll();
  ScheduleEntries();
}

void Notifynow::ScheduleEntries() {
  const int first = keys::Notificationtimerindex.Get(PlayerPrefs(GetEngine()));
  const int texts = static_cast<int>(Allnotificaiontexts.size());
  for (int k = 0; k < texts; ++k) {
    const int index = first + k;
    // Indices past the end are skipped and do not wrap to the front: with first = 2 and 5 texts, k
    // reaches index 6, but only 2, 3 and 4 are scheduled. A text without a matching timer is
    // skipped too.
    if (index < 0 || index >= texts || index >= static_cast<int>(AllTimervalueinhrs.size())) continue;
    Notificationindexvalue = index;
    Timervalueinhrs = AllTimervalueinhrs[static_cast<std::size_t>(index)];
    content = Allnotificaiontexts[static_cast<std::size_t>(index)];
    SetNotifications(EntryKind(index));
  }
}

void Notifynow::SetNotifications(std::string NotificationType) {
  auto* scheduler = GetEngine().GetService<kr::NotificationScheduler>();
  if (!scheduler) return;
  kr::LocalNotification n;
  n.id = std::uniform_int_distribution<int>(0, std::numeric_limits<int>::max() - 1)(ids_);
  // Hours to seconds: 24 gives 86400.
  n.delaySeconds = Timervalueinhrs * 3600.0;
  if (auto* host = GetEngine().GetService<kr::Host>()) n.title = host->Facts().productName;
  n.message = " " + content;
  n.sound = true;
  n.vibrate = true;
  n.vibrationPattern = {500, 500, 500, 500, 500, 500};
  n.ticker = "Ticker";
  n.light = true;
  n.lightColor = kr::Color{1, 0, 0, 1};
  n.lightOnMs = 1000;
  n.lightOffMs = 1000;
  n.smallIcon = "message";
  n.smallIconColor = kr::Color{0, 0.5f, 0, 1};
  n.largeIcon = "app_icon";
  n.data = std::move(NotificationType);
  n.timing = kr::NotificationTiming::Inexact;
  n.importance = kr::NotificationImportance::Max;
  scheduler->Schedule(n);
}

void Notifynow::OpenRewardPage() {
  // The instance is looked up when the delay has passed; without a pop-up in the scene nothing
  // opens.
  if (NotificationRewardHandler::Instance) NotificationRewardHandler::Instance->Open();
}

}  // namespace kickramp
