// Notifynow: the local reminders. At every creation (each start of the app in the scene that holds
// it) it asks the scheduler which notification opened the app, shows the reward pop-up 2 s later
// when that was a "Reward" reminder, and, unless "Stopnotification" is 1, cancels what is scheduled
// and schedules one reminder per entry of the text table.
//
// Entries, indexed together: Allnotificaiontexts[i], AllTimervalueinhrs[i] hours, and the callback
// data "Reward" for indices 0 and 1, "General" after. Each start schedules the entries from the
// stored "Notificationtimerindex" (0 when absent) to the last one, each at its own delay, so a
// default install has every reminder pending at once.
#pragma once

#include <array>
#include <random>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/script/script_statics.h"

namespace kickramp {

class Notifynow : public kr::Component {
  KR_REGISTRY_ACCESS;

 public:
  static constexpr double kRewardPageDelaySeconds = 2.0;
  static constexpr std::array<int, 14> kTimerHours = {24, 72, 168, 216, 264, 312, 360,
                                                      408, 456, 504, 552, 600, 648, 696};
  KR_INSTANCE_SLOT(Notifynow, Instance, {.fill = kr::kAtCreate});

  std::vector<std::string> Allnotificaiontexts;

  // "Reward" for entries 0 and 1, "General" for the others.
  static const char* EntryKind(int index);

  void OnCreate() override;
  // Schedules the entry prepared in Notificationindexvalue, Timervalueinhrs and content.
  void SetNotifications(std::string NotificationType);
  void OpenRewardPage();

 private:
  void ScheduleEntries();

  std::string content = "Open now and play game!";
  std::array<int, 14> AllTimervalueinhrs = kTimerHours;
  int Timervalueinhrs = 10;
  int Notificationindexvalue = 0;
  std::mt19937 ids_{std::random_device{}()};
};

}  // namespace kickramp
