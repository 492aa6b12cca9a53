-- A player's way into a level for the memory figure: the game's start to the menu (accepting the
-- welcome page of a first run), the menu ad closed, a few seconds on the menu, then PLAY, the first
-- car, and level 5 from the level page through the loading scene, and ten seconds of the level.
-- The game the process started is the one measured (no Launch: a second game in the same process
-- would count twice). Run under an X server and read the peak resident set, for example through
-- bench_memory (a fresh data folder) or
--   xvfb-run -a -s '-screen 0 1280x720x24' /usr/bin/time -v build/release/app/kickramp --script tools/perf/menu_then_level.lua
-- time-limit: 120
WaitUntil(function() return SceneName() == 'MenuPage' or (TryFind('Accept') ~= nil and IsClickable('Accept')) end, 30,
          'the menu or the welcome page')
if SceneName() ~= 'MenuPage' then Click('Accept') end
WaitForScene('MenuPage', 30)
SetPref('UnlockedLevels', 5)
WaitUntil(function() return IsClickable('/PromoCanvas/MenuAdPage/Picture/Close') end, 10, 'the menu ad close button')
Click('/PromoCanvas/MenuAdPage/Picture/Close')
Advance(3)
Click('PlayButton')
Advance(1.9)
if IsClickable('GotItButton') then Click('GotItButton') end
Click('SelectButton')
Advance(1.9)
Click('Level (5)')
WaitForScene('Loading', 2)
WaitForScene('InGame5', 30)
Advance(10)
