-- The page that the advertising component's GoToPush opens greets the player and CONTINUE leads to
-- the menu "MenuPage" through "Loading".
local menu = require('lib.menu')
Launch{fresh = true}
SetPref('IsGotWelcomeGift', 'true')  -- past the first run: the start goes straight to the menu
Launch()
WaitForScene('MenuPage', 15)
-- The menu ad opens over the first menu and survives scene loads; its close button grows in 2.5 s
-- after it shows.
menu.CloseMenuAd()
FindComponent('AdManager'):GoToPush()
AdvanceFrames(1)
CheckEq(SceneName(), 'PushController')
Advance(1)
CheckEq(Find('/UI/Panel/Title').LocalScale, Vec3(1, 1, 1), 'the title has popped in')
Click('Continue')
WaitForScene('Loading', 2)
WaitForScene('MenuPage', 10)
