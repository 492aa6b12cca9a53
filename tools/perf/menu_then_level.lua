-- A player's way into a level for the memory figure: the game's start to the menu (accepting the
-- welcome page of a first run), a few seconds there, then level 5 and ten seconds of it. The game
-- the process started is the one measured (no Launch: a second game in the same process would
-- count twice). Run under an X server and read the peak resident set, for example through
-- bench_memory (a fresh data folder) or
--   xvfb-run -a -s '-screen 0 1280x720x24' /usr/bin/time -v build/release/app/kickramp --script tools/perf/menu_then_level.lua
-- time-limit: 120
WaitUntil(function() return SceneName() == 'MenuPage' or (TryFind('Accept') ~= nil and IsClickable('Accept')) end, 30,
          'the menu or the welcome page')
if SceneName() ~= 'MenuPage' then Click('Accept') end
WaitForScene('MenuPage', 30)
Advance(5)
SetPref('SelectedLevel', 5)
SetPref('UnlockedLevels', 5)
LoadScene('InGame5')
Advance(10)
