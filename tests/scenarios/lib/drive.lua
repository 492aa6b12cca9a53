-- A plain line follower on the input axes, for scenarios that drive: local drive = require('lib.drive')
local M = {}

-- One frame's input towards `target`: steer at it and hold `cruise` km/h. Returns true once the
-- vehicle is within `radius` metres of it (on the ground plane).
function M.Steer(car, target, cruise, radius)
  local dx, dz = target.x - car.Position.x, target.z - car.Position.z
  if math.sqrt(dx * dx + dz * dz) < radius then return true end
  local heading = math.rad(car.EulerAngles.y)
  local want = math.atan(dx, dz)
  local err = math.atan(math.sin(want - heading), math.cos(want - heading))
  SetAxis('Horizontal', math.max(-1, math.min(1, err * 2.5)))
  local speed = car.VehiclePhysicsController.currentSpeed
  if speed < cruise then SetAxis('Vertical', 0.7)
  elseif speed > cruise + 15 then SetAxis('Vertical', -0.5)
  else SetAxis('Vertical', 0) end
  return false
end

return M
