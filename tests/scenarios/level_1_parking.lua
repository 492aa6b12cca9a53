-- Level 1 from a fresh install, driven from the start to the parking bay: the checkpoints count on
-- the way, the blueprint box pays, and entering the bay front first completes the level, raises
-- "UnlockedLevels" and shows the level-complete page.
-- time-limit: 240
Launch{fresh = true}
SetPref('SelectedLevel', 1)
SetPref('UnlockedLevels', 1)
LoadScene('InGame1')
-- The vehicle holder shows the selected vehicle when the interface root starts.
AdvanceFrames(1)

local car = FindWithTag('Player')
local gm = FindComponent('GameManager')
local ui = FindComponent('InGameUiRoot')
local lm = FindComponent('LevelManager')
local bay = Find('ParkingBay')
CheckEq(#lm.checkPoints, 3, 'checkpoints of level 1')
CheckEq(lm.levelScore, 500)
CheckEq(gm.playerHealth, 3)
Advance(0.5)
CheckNear(car.Position, lm.checkPoints[1].Position, 0.7, 'the vehicle starts at checkpoint 0')
CheckEq(Static.StaticVariables.mGameState, 'GamePlay')
CheckEq(gm.player, car, 'the level controller found the vehicle')

-- A plain line follower: steer towards the next target along the road, hold a cruising speed.
local vpc = car.VehiclePhysicsController
vpc.readInput = false
local function Flat(v) return v.x, v.z end
local function DriveTo(target, cruise, radius)
  WaitUntil(function()
    local cx, cz = Flat(car.Position)
    local tx, tz = Flat(target)
    local dx, dz = tx - cx, tz - cz
    if math.sqrt(dx * dx + dz * dz) < radius then return true end
    local heading = math.rad(car.EulerAngles.y)
    local want = math.atan(dx, dz)
    local err = math.atan(math.sin(want - heading), math.cos(want - heading))
    vpc.steer = math.max(-1, math.min(1, err * 2.5))
    local speed = vpc.currentSpeed
    vpc.throttle = speed < cruise and 0.6 or 0
    vpc.brake = speed > cruise + 15 and 0.5 or 0
    return gm:IsLevelComplete()
  end, 90, 'the vehicle to reach ' .. string.format('(%.0f, %.0f)', target.x, target.z))
end

DriveTo(lm.checkPoints[2].Position, 70, 6)
CheckEq(Static.LevelManager.currentCheckPoint, 1, 'the first checkpoint counted')
DriveTo(lm.checkPoints[3].Position, 70, 6)
CheckEq(Static.LevelManager.currentCheckPoint, 2, 'the second checkpoint counted')
CheckEq(Pref('bluePrintCount'), 100, 'the blueprint box on the road paid')

-- Into the bay, slowly, front first.
local p = bay.Position
local yaw = math.rad(bay.EulerAngles.y)
DriveTo(Vec3(p.x - math.sin(yaw) * 14, p.y, p.z - math.cos(yaw) * 14), 40, 3)
DriveTo(Vec3(p.x + math.sin(yaw) * 6, p.y, p.z + math.cos(yaw) * 6), 15, 1)
vpc.throttle = 0
vpc.brake = 1

CheckEq(gm:IsLevelComplete(), true, 'the level is complete')
CheckEq(bay.Parking.isParking, true)
CheckEq(Pref('UnlockedLevels'), 2, 'level 1 was the highest unlocked')
CheckEq(ui:PageVisible(0), true, 'the level-complete page')
CheckEq(ui:HudVisible(), false, 'the HUD is hidden')
CheckEq(car.RigidBody.isKinematic, true, 'the vehicle freezes in the bay')
CheckEq(Static.LevelManager.currentCheckPoint, 0, 'completion resets the checkpoint')
CheckLog('+++ FrontMarker')
