-- Level 1 driven to the parking bay: the level-complete page pays the level's score plus the 150
-- bonus into "TotalMoney" once, shows the figures, and its Next button returns through "Loading" to
-- "MenuPage" with the menu told that the player comes from a completed level.
-- time-limit: 240
Launch{fresh = true}
-- A first run holds the first scene on the welcome page until its terms are accepted.
WaitUntil(function() return IsClickable('Accept') end, 5, 'the welcome page')
Click('Accept')
-- The start-up leaves the first scene on its own; the level is opened once it has.
WaitForScene('MenuPage', 15)
SetPref('SelectedLevel', 1)
SetPref('UnlockedLevels', 1)
SetPref('TotalMoney', 40)
LoadScene('InGame1')
AdvanceFrames(1)

local car = FindWithTag('Player')
local gm = FindComponent('GameManager')
local ui = FindComponent('InGameUiRoot')
local lm = FindComponent('LevelManager')
local bay = Find('ParkingBay')
CheckEq(lm.levelScore, 500)
Advance(0.5)
CheckEq(Static.StaticVariables.mGameState, 'GamePlay', 'play begins at once in the level session')
-- The page buttons are called by operation: the persistent ad object's overlay may lie over them.
local root = FindComponent('InGameUiManager')
root:CloseHelp()
root:CloseControlSelectionPage()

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
DriveTo(lm.checkPoints[3].Position, 70, 6)
CheckEq(Pref('TotalMoney'), 40, 'nothing is paid on the way')
local p = bay.Position
local yaw = math.rad(bay.EulerAngles.y)
DriveTo(Vec3(p.x - math.sin(yaw) * 14, p.y, p.z - math.cos(yaw) * 14), 40, 3)
DriveTo(Vec3(p.x + math.sin(yaw) * 6, p.y, p.z + math.cos(yaw) * 6), 15, 1)
vpc.throttle = 0
vpc.brake = 1

CheckEq(gm:IsLevelComplete(), true, 'the level is complete')
CheckEq(ui:PageVisible(0), true, 'the level-complete page')
AdvanceFrames(2)
CheckEq(Pref('TotalMoney'), 40 + 500 + 150, 'the level score and the bonus are paid')
local page = '/InGameUI/Pages/LevelComplete'
CheckEq(Find(page .. '/Score').Text.text, '500')
CheckEq(Find(page .. '/Bonus').Text.text, '150')
CheckEq(Find(page .. '/Total').Text.text, '650')
CheckEq(Find(page .. '/Cash').Text.text, '690')
CheckEq(Find(page .. '/GameWin', true).Active, false, 'two levels unlocked: no win pop-up')

-- Shown again, the page pays nothing more.
Find(page).Active = false
AdvanceFrames(1)
Find(page).Active = true
AdvanceFrames(2)
CheckEq(Pref('TotalMoney'), 690, 'paid once')

Find(page).LevelComplete:OnNextClick()
CheckEq(Find('/InGameUI/LoadingCover').Active, true, 'the loading cover')
CheckEq(Static.MenuManager.fromLevelComplete, true)
CheckLog('level complete page, level 1')  -- reported to the ad manager of the first scene
WaitForScene('MenuPage', 10)
CheckEq(Static.Loading.LevelToLoad, 'MenuPage')
CheckEq(Pref('TotalMoney'), 690)
