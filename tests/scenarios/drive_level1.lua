-- Level 1 driven from the start to the parking bay with the player's own input: the help page and
-- the control choice are closed with the pointer, throttle and steering go in through the input
-- axes as a gamepad stick gives them, the follow camera stays behind the vehicle all the way, and
-- entering the bay front first completes the level.
-- time-limit: 300
local drive = require('lib.drive')
Launch{fresh = true}
SetPref('SelectedLevel', 1)
SetPref('UnlockedLevels', 1)
LoadScene('InGame1')
Advance(0.5)

-- Level 1 opens on the help page; closing it brings the HUD and the control choice.
CheckEq(Find('/InGameUI/Pages/Help', true).Active, true, 'level 1 opens on the help page')
CheckEq(Find('/InGameUI/Hud', true).Active, false, 'the HUD waits behind the help page')
CheckEq(Static.StaticVariables.mGameState, 'GamePlay')
Click('/InGameUI/Pages/Help/GotIt')
Advance(0.1)
CheckEq(Find('/InGameUI/Hud').Active, true, 'the HUD after the help page')
CheckEq(Find('/InGameUI/ControlSelection', true).Active, true, 'the control choice after the help page')
Click('/InGameUI/ControlSelection/Panel/Done')
Advance(0.1)
CheckEq(Find('/InGameUI/ControlSelection', true).Active, false)

-- The holder shows the stored vehicle (none stored: the first) at checkpoint 0, and the camera
-- chases it.
local car = FindWithTag('Player')
CheckEq(car.Name, 'Rocket', 'the vehicle stored under "SelectedVehicle"')
local lm = FindComponent('LevelManager')
local gm = FindComponent('GameManager')
local cam = FindComponent('CameraSmoothFollow')
CheckNear(car.Position, lm.checkPoints[1].Position, 0.7, 'the vehicle starts at checkpoint 0')
CheckEq(cam.target.Path, car.Path, 'the camera follows the vehicle')
CheckEq(cam.mMode, 'MoveCamera')
local health = Find('/InGameUI/Hud/Health/HealthFill').Image

-- The HUD's buttons: the camera button cycles the three views back to the chase view; pause holds
-- the game until resume.
for _, mode in ipairs({'CP1', 'CP2', 'MoveCamera'}) do
  Click('/InGameUI/Hud/CameraButton')
  CheckEq(cam.mMode, mode, 'the camera button cycles the views')
end
CheckEq(cam.distance, 7)
CheckEq(cam.height, 3)
Click('/InGameUI/Hud/PauseButton')
Advance(0.1)
CheckEq(Find('/InGameUI/Pages/Pause', true).Active, true, 'the pause page')
CheckEq(TimeScale(), 0)
Click('/InGameUI/Pages/Pause/Resume')
Advance(0.1)
CheckEq(TimeScale(), 1)
CheckEq(Find('/InGameUI/Hud').Active, true, 'the HUD after the pause')

local camera = cam.Object
local farthest = 0
-- A plain line follower on the stick: steer towards the target, hold a cruising speed.
local function DriveTo(target, cruise, radius)
  WaitUntil(function()
    local d = (camera.Position - car.Position)
    farthest = math.max(farthest, math.sqrt(d.x * d.x + d.y * d.y + d.z * d.z))
    return gm:IsLevelComplete() or drive.Steer(car, target, cruise, radius)
  end, 90, 'the vehicle to reach ' .. string.format('(%.0f, %.0f)', target.x, target.z))
end

DriveTo(lm.checkPoints[2].Position, 70, 6)
CheckEq(Static.LevelManager.currentCheckPoint, 1, 'the first checkpoint counted')
DriveTo(lm.checkPoints[3].Position, 70, 6)
CheckEq(Static.LevelManager.currentCheckPoint, 2, 'the second checkpoint counted')
CheckEq(Pref('bluePrintCount'), 100, 'the blueprint box on the road paid')
CheckEq(Find('/InGameUI/Hud/BluePrints/Count').Text.text, '100', 'the HUD counts the blueprints')
CheckEq(gm.playerHealth, 3, 'a clean drive costs no health')
CheckNear(health.fillAmount, 1, 0.001)

-- Into the bay, slowly, front first.
local bay = Find('ParkingBay')
local p = bay.Position
local yaw = math.rad(bay.EulerAngles.y)
DriveTo(Vec3(p.x - math.sin(yaw) * 14, p.y, p.z - math.cos(yaw) * 14), 40, 3)
DriveTo(Vec3(p.x + math.sin(yaw) * 6, p.y, p.z + math.cos(yaw) * 6), 15, 1)
SetAxis('Horizontal', 0)
SetAxis('Vertical', 0)

CheckEq(gm:IsLevelComplete(), true, 'the level is complete')
CheckEq(Find('/InGameUI/Pages/LevelComplete', true).Active, true, 'the level-complete page')
CheckEq(Find('/InGameUI/Hud', true).Active, false, 'the HUD is hidden')
CheckEq(Pref('UnlockedLevels'), 2, 'level 1 was the highest unlocked')
CheckEq(Static.LevelManager.currentCheckPoint, 0, 'completion resets the checkpoint')
CheckLt(farthest, 30, 'the camera stayed close behind the vehicle')
CheckLog('+++ FrontMarker')
