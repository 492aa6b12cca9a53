-- Frame times of a driven level in a window: level 5 (rain, night theme) driven from checkpoint
-- to checkpoint for 30 s of wall time, then the figures of the window's present intervals.
-- Run under an X server, for example:
--   xvfb-run -s '-screen 0 1280x720x24' build/release/app/kickramp --script tools/perf/window_level.lua
-- Add --settings with `[render] adaptive_resolution = false` for the figures without adaptive
-- resolution.
-- time-limit: 600
Launch{fresh = true}
SetPref('SelectedLevel', 5)
SetPref('UnlockedLevels', 5)
LoadScene('InGame5')
Advance(0.5)

local car = FindWithTag('Player')
local lm = FindComponent('LevelManager')
local gm = FindComponent('GameManager')
local points = {}
for i = 1, #lm.checkPoints do points[#points + 1] = lm.checkPoints[i].Position end
points[#points + 1] = Find('ParkingBay').Position
local next = 2

PresentIntervals()
local start = os.time()
WaitUntil(function()
  if gm:IsLevelComplete() or next > #points then return os.time() - start >= 30 end
  local target = points[next]
  local p = car.Position
  local dx, dz = target.x - p.x, target.z - p.z
  if math.sqrt(dx * dx + dz * dz) < 8 then next = next + 1 end
  local heading = math.rad(car.EulerAngles.y)
  local err = math.atan(dx, dz) - heading
  err = math.atan(math.sin(err), math.cos(err))
  SetAxis('Horizontal', math.max(-1, math.min(1, err * 2.5)))
  SetAxis('Vertical', car.VehiclePhysicsController.currentSpeed < 70 and 0.7 or 0)
  return os.time() - start >= 30
end, 600, '30 s of driving')
SetAxis('Horizontal', 0)
SetAxis('Vertical', 0)

local ms = PresentIntervals()
table.sort(ms)
local over = 0
for _, t in ipairs(ms) do if t > 50 then over = over + 1 end end
local median = ms[(#ms + 1) // 2]
local p99 = ms[math.max(1, math.ceil(#ms * 0.99))]
print(string.format('frames %d in %d s, median %.1f fps (%.1f ms), p99 %.1f ms, over 50 ms %d, 3D resolution %.0f %%, quality level %d',
                    #ms, os.time() - start, 1000 / median, median, p99, over, ResolutionScale() * 100, QualityLevel()))
