-- time-limit: 30
-- Opened from a reward reminder: the first scene's reminder scheduler rebuilds the fourteen
-- reminders and, 2 s later, the reward pop-up of the ad object drops in over the welcome page;
-- its claim button gives way to the continue button, which closes it. A general reminder opens
-- no pop-up.
SetOpenedFromNotification('Reward')
Launch{fresh = true}
local popup = Find('/AdManager/PopUpCanvas/NotificationReward')
CheckEq(#ScheduledNotifications(), 14, 'the reminders are rescheduled at the start')
CheckEq(ScheduledNotifications()[1].data, 'Reward')
Advance(1.5)
CheckEq(popup.ActiveInHierarchy, false, 'the pop-up waits 2 s')
Advance(1)
CheckEq(popup.ActiveInHierarchy, true, 'the reward pop-up')
Click('/AdManager/PopUpCanvas/NotificationReward/Panel/Claim')
-- The claim pays through the coin rewards, whose pop-up says so over it.
WaitUntil(function() return IsClickable('/RewardsCanvas/CoinsClaimPopUp/Panel/Close') end, 5, 'the coin-claim pop-up')
Click('/RewardsCanvas/CoinsClaimPopUp/Panel/Close')
Advance(0.5)
Click('/AdManager/PopUpCanvas/NotificationReward/Panel/Continue')
CheckEq(popup.ActiveInHierarchy, false, 'continue closes it')
Check(Find('/AdManager/PopUpCanvas/WelcomePage').ActiveInHierarchy, 'the welcome page still waits under it')

SetOpenedFromNotification('General')
Launch()
Advance(3)
CheckEq(Find('/AdManager/PopUpCanvas/NotificationReward', true).ActiveInHierarchy, false, 'no pop-up for a general reminder')
CheckLog('------ No Reward For this Notification')
