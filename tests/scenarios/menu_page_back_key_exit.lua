-- On "MenuPage" the device back key opens the exit prompt of the persistent ad object over the
-- menu; a second press, or NO, closes it and the menu goes on; YES leaves the game.
local menu = require('lib.menu')
Launch{fresh = true}
SetPref('IsGotWelcomeGift', 'true')  -- past the first run: the start goes straight to the menu
Launch()
WaitForScene('MenuPage', 15)
-- The menu ad opens over the first menu; it goes first.
menu.CloseMenuAd()
AdvanceFrames(1)
local exit = FindComponent('ExitPopHandler')
local prompt = exit.ExitInNoNet
CheckEq(prompt.Active, false, 'hidden until the back key')

PressBack()
AdvanceFrames(1)
CheckEq(prompt.Active, true, 'the back key opens the exit prompt')
CheckEq(SceneName(), 'MenuPage')
Advance(1.2)
CheckEq(WhyNotClickable(exit.NoBtn), '', 'its buttons have grown in')
PressBack()
AdvanceFrames(1)
CheckEq(prompt.Active, false, 'a second press closes it')
Click('PlayButton')
CheckEq(Find('/UI/Pages/CarSelection').ActiveInHierarchy, true, 'the menu goes on')
Advance(1.9)
Click('/UI/Pages/CarSelection/BackButton')
CheckEq(Find('/UI/Pages/MainMenu').ActiveInHierarchy, true)

PressBack()
AdvanceFrames(1)
Advance(1.2)
Click(exit.NoBtn)
CheckEq(prompt.Active, false, 'NO closes it')
CheckEq(QuitRequested(), false)

PressBack()
AdvanceFrames(1)
Advance(1.2)
Click(exit.YesBtn)
CheckContains(HostCalls()[#HostCalls()].method, 'finish', 'YES leaves the game')
