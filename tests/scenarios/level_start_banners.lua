-- time-limit: 60
-- A player's first level: from the welcome page through the menu to level 1. The level controller
-- tells the ad orchestration that a level started (its first-visit marker "1_Start") and shows the
-- standard banner at the top centre; pausing swaps it for the medium rectangle at the top left,
-- resuming swaps back. The banners are the simulated primary network's, 1 dp = 2 px here.
local menu = require('lib.menu')
local function only_banner(width, height, what)
  local banners = Banners()
  CheckEq(#banners, 1, what .. ': one banner')
  CheckEq(banners[1].width, width, what .. ': width')
  CheckEq(banners[1].height, height, what .. ': height')
  return banners[1]
end

Launch{fresh = true}
WaitUntil(function() return IsClickable('Accept') end, 5, 'the welcome page')
Click('Accept')
WaitForScene('MenuPage', 6)
-- The menu ad opens over the first menu; its close button grows in 2.5 s after it shows.
menu.CloseMenuAd()
Click('PlayButton')
Advance(1.9)
Click('GotItButton')
Click('SelectButton')
Advance(1.9)
CheckNil(Pref('1_Start'))
Click('Level (1)')
WaitForScene('InGame1', 20)
Advance(1)

CheckPref('1_Start', 1)
local top = only_banner(640, 100, 'at the level start')
local w = ScreenSize()
CheckEq(top.x, (w - 640) / 2, 'the standard banner sits at the top centre')
CheckEq(top.y, 0)

-- Level 1 opens with its help page and the control choice; then the HUD's pause button.
Click('/InGameUI/Pages/Help/GotIt')
Advance(0.5)
Click('/InGameUI/ControlSelection/Panel/Done')
Advance(0.5)
Click('/InGameUI/Hud/PauseButton')
Advance(0.1)
CheckEq(TimeScale(), 0)
local medium = only_banner(600, 500, 'on pause')
CheckEq(medium.x, 0, 'the medium rectangle sits at the top left')
CheckEq(medium.y, 0)

Click('/InGameUI/Pages/Pause/Resume')
CheckEq(TimeScale(), 1)
Advance(0.1)
CheckEq(#Banners(), 0, 'the standard banner follows 0.2 s after the medium one went')
Advance(0.2)
only_banner(640, 100, 'after resuming')
CheckNoLog('Internal Advertisement Got Error')
