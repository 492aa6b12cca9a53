-- The first frames after a level load in a window: from the menu into level 5 through the loading
-- page as a player goes (the process's first level load), then a retry of it (the same load again).
-- For the 30 frames after each load it prints the largest interval between the window's presents
-- and the largest main-thread CPU time of a frame, beside the steady frame (the median of the last
-- 20 of them). Run under an X server, for example:
--   xvfb-run -a -s '-screen 0 1280x720x24' build/release/app/kickramp --script tools/perf/first_frames.lua
-- time-limit: 300
Launch{fresh = true}
-- A first run waits on the welcome page until its terms are accepted.
WaitUntil(function() return SceneName() == 'MenuPage' or (TryFind('Accept') ~= nil and IsClickable('Accept')) end, 30,
          'the menu or the welcome page')
if SceneName() ~= 'MenuPage' then Click('Accept') end
WaitForScene('MenuPage', 30)
SetPref('UnlockedLevels', 5)
FrameCpuTimes()  -- start recording

local function Largest(list, from, to)
  local most = 0
  for i = from, math.min(to, #list) do most = math.max(most, list[i]) end
  return most
end

local function Median(list, from, to)
  local part = {}
  for i = from, math.min(to, #list) do part[#part + 1] = list[i] end
  table.sort(part)
  return part[(#part + 1) // 2] or 0
end

-- Loads level 5 from the scene there is now and returns the figures of the 30 frames after it.
local function LoadAndMeasure()
  SetPref('SelectedLevel', 5)
  Static.Loading.LevelToLoad = 'InGame5'
  LoadScene('Loading')
  WaitForScene('InGame5', 60)
  PresentIntervals()
  FrameCpuTimes()
  AdvanceFrames(30)
  local intervals, cpu = PresentIntervals(), FrameCpuTimes()
  return Largest(intervals, 1, 10), Largest(cpu, 1, 10), Median(cpu, 11, 30)
end

local i1, c1, s1 = LoadAndMeasure()
local i2, c2, s2 = LoadAndMeasure()
print(string.format('first load: largest interval %.1f ms, largest CPU %.1f ms, steady CPU %.1f ms; ' ..
                    'retry: largest interval %.1f ms, largest CPU %.1f ms, steady CPU %.1f ms',
                    i1, c1, s1, i2, c2, s2))
