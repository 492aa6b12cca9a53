-- A page-state level as a player meets it: from "F_Menu" the level page starts level 1 through
-- "LoadingScene" into "Levels", which opens on the vehicle selection page while the intro camera
-- sweeps back over the course. PLAY sends the driver to the door; once the driver is in, play
-- begins. The vehicle is driven on the input axes into the parking bay, held there, and the results
-- page counts the level, air-time and destruction figures up and pays their sum into the
-- page-state coins. Its rate page leads back to "F_Menu" on the level page.
-- time-limit: 300
local drive = require('lib.drive')
local menu = require('lib.menu')
Launch{fresh = true}
SetPref('_TotalCoins', 100)

local function WaitState(state, seconds)
  WaitUntil(function() return Static.StaticVariables.mGameState == state end, seconds or 5, 'the state ' .. state)
end

-- A first run holds the first scene on the welcome page until its terms are accepted.
WaitUntil(function() return IsClickable('Accept') end, 5, 'the welcome page')
Click('Accept')
WaitForScene(SceneNames()[2], 10)
-- The menu ad opens over the first menu and survives scene loads; its close button grows in 2.5 s
-- after it shows.
menu.CloseMenuAd()
Static.StaticVariables.str_SceneToLoad = 'F_Menu'
LoadScene('LoadingScene')
WaitForScene('F_Menu', 10)
WaitState('Menu')
-- The day's bonus pop-up comes first on a first run; it is closed unclaimed.
WaitUntil(function() return IsClickable('/UI/DailyBonusPage/Panel/Close') end, 5, 'the daily bonus pop-up')
Click('/UI/DailyBonusPage/Panel/Close')
WaitUntil(function() return IsClickable('/UI/MenuPage/Play') end, 3, 'the main menu again')
Click('/UI/MenuPage/Play')
WaitState('LevelSelection')
Click('/UI/LevelsPage/PlayBtn')
WaitForScene('LoadingScene', 5)
WaitForScene('Levels', 15)
CheckEq(Static.StaticVariables.mMode, 'Levels')
AdvanceFrames(2)
CheckEq(FindComponent('LevelManager').levelScore, 500, 'the course of level 1')

-- The selection page, with the first fly-through of the launch behind it.
CheckEq(Static.StaticVariables.mGameState, 'VehicleSelection')
CheckEq(Find('/InGameUI/VehicleSelection').Active, true)
CheckEq(Find('/InGameUI/Hud', true).Active, false, 'the HUD waits for play')
local points = Find('/Level/LevelCameraPoints')
Check(points.ChildCount >= 2, 'the course gives the fly-through its points')
local cam = Find('/Level/CameraRig/MainCamera')
local rest = points:Child('Point ' .. (points.ChildCount - 1)).Position
Check((cam.Position - rest).y > 5, 'the camera starts high over the course')
Advance(1)
CheckEq(Find('/InGameUI/SelectionHeader/CoinBar/Coins').Text.text, '100', 'the coin bar shows the page-state coins')
CheckEq(Find('/InGameUI/SelectionHeader/CoinBar/Plus').Active, true)
Click('/InGameUI/VehicleSelection/Task/Ok')
CheckEq(Find('/InGameUI/VehicleSelection/Task', true).Active, false, 'the task is read and put away')

-- The coin shop from the selection page and back; a press during the change only clicks.
Click('/InGameUI/VehicleSelection/Panel/CoinShop')
CheckEq(Static.StaticVariables.mGameState, 'None')
WaitState('Shop')
CheckEq(Find('/InGameUI/SelectionHeader/CoinBar/Plus', true).Active, false, 'no plus button over the shop')
Click('/InGameUI/Shop/Panel/Back')
WaitState('VehicleSelection')
CheckEq(Find('/InGameUI/SelectionHeader/CoinBar/Plus').Active, true, 'the plus button is back with the selection page')

-- BUY with too few coins: the Brute (1000 coins) opens the shop instead.
Click('/InGameUI/VehicleSelection/Panel/Brute')
Click('/InGameUI/VehicleSelection/Panel/Buy')
WaitState('Shop')
CheckPref('_TotalCoins', 100)
Click('/InGameUI/Shop/Panel/Back')
WaitState('VehicleSelection')

-- The pace car has rolled up beside the start and left the stage; the start area flew in.
WaitUntil(function() return not Find('/Level/DriveIn/PaceCar', true).Active end, 5, 'the drive-in to end')
CheckNear(Find('/Level/DriveIn').Position.z, 0, 0.01, 'the drive-in ends at the start line')
CheckNear(Find('/Level/TrackFlyIn/Cones/Cone3').LocalScale, Vec3(1, 1, 1), 1e-3, 'the cones popped in')
CheckNear(Find('/Level/TrackFlyIn/StartGantry/Beam').LocalPosition.y, 7.2, 1e-3, 'the gantry beam flew home')

-- The vehicle waits out of the player's hands until play begins.
local car = FindWithTag('Player')
local parked = car.Position
SetAxis('Vertical', 1)
Advance(1)
SetAxis('Vertical', 0)
CheckNear(car.Position, parked, 0.05, 'no driving from the selection page')

-- PLAY: the driver walks to the door of the waiting vehicle and gets in.
local follow = FindComponent('CameraSmoothFollow')
Click('/InGameUI/VehicleSelection/Panel/Play')
Advance(0.7)
local driver = Find('/Level/Driver')
CheckEq(driver.Active, true, 'the driver at the door')
CheckNear(driver.Position, car:Child('DoorPos').Position, 0.2)
CheckEq(car:Child('Door').Active, true, 'the door is shown for the get-in')
CheckEq(follow.target.Path, car.Path, 'the follow camera took the vehicle')
CheckEq(Find('/InGameUI/VehicleSelection', true).Active, false)
CheckEq(Static.StaticVariables.mGameState, 'None')
Advance(2.5)
Check(math.abs(car:Child('Door').LocalEulerAngles.y) > 20, 'the door swings open')
WaitState('GamePlay', 4)
CheckEq(Find('/Level/Driver', true).Active, false, 'the driver is in')
CheckEq(car:Child('Door').Active, false)
CheckEq(Find('/InGameUI/Hud').Active, true, 'the HUD with play')
CheckEq(Find('/InGameUI/CoinShop', true).Active, false)
if Find('/InGameUI/Pages/Help', true).Active then Click('/InGameUI/Pages/Help/GotIt') end
if Find('/InGameUI/ControlSelection', true).Active then Click('/InGameUI/ControlSelection/Panel/Done') end

-- Pause and resume through the page flow.
Click('/InGameUI/Hud/PauseButton')
WaitState('Pause')
CheckEq(TimeScale(), 0)
CheckEq(Find('/InGameUI/PausePage').Active, true)
Click('/InGameUI/PausePage/Panel/Resume')
CheckEq(TimeScale(), 1)
CheckEq(Static.StaticVariables.mGameState, 'GamePlay')

-- Drive: a line follower on the stick, then slowly into the bay.
local lm = FindComponent('LevelManager')
local function DriveTo(target, cruise, radius)
  WaitUntil(function()
    return Static.StaticVariables.mGameState ~= 'GamePlay' or drive.Steer(car, target, cruise, radius)
  end, 90, 'the vehicle to reach ' .. string.format('(%.0f, %.0f)', target.x, target.z))
end
-- Along the middle of the road, slab by slab, so the turn is driven round and not cut.
for _, piece in ipairs(Find('/Level/Course/Pieces'):Children()) do
  for _, part in ipairs(piece:Children()) do
    if part.Name == 'Road' and not piece.Name:find('parking') and part.Position.z > car.Position.z + 5 then
      DriveTo(part.Position, 60, 6)
    end
  end
end
CheckEq(Static.LevelManager.currentCheckPoint, #lm.checkPoints - 1, 'every checkpoint counted on the way')
local bay = Find('ParkingBay')
local p = bay.Position
local yaw = math.rad(bay.EulerAngles.y)
DriveTo(Vec3(p.x - math.sin(yaw) * 14, p.y, p.z - math.cos(yaw) * 14), 40, 3)
DriveTo(Vec3(p.x + math.sin(yaw) * 5, p.y, p.z + math.cos(yaw) * 5), 15, 1.5)
SetAxis('Horizontal', 0)
SetAxis('Vertical', 0)
CheckLog('+++ FrontMarker')

-- The bay held for its time ends the run on the results page.
WaitState('LevelWin', 10)
CheckLog('course end reached')
CheckEq(Find('/InGameUI/PageResults').Active, true, 'the results page')
CheckEq(Find('/InGameUI/Hud', true).Active, false, 'the HUD gave way to the results')
CheckEq(Find('/InGameUI/CoinShop').Active, true, 'the coin buttons come with the results')
local flow = FindComponent('InGameUIHandler')
local seconds = flow._damageVal
Check(seconds > 5, 'whole seconds of play were counted')
Advance(2.2)
local function Figure(name) return tonumber(Find('/InGameUI/PageResults/Panel/' .. name).Text.text) end
CheckEq(Figure('LevelsRewards'), 1100, 'level 1: 100 x 1 + 1000')
CheckEq(Figure('DestructionRewards'), seconds * 15)
CheckEq(Figure('AirTimeRewards'), math.ceil(flow.i_AirtimeVal * 100 - 1e-6))
local total = Figure('LevelsRewards') + Figure('DestructionRewards') + Figure('AirTimeRewards')
CheckEq(Figure('Rewards'), total, 'the total is the sum')
CheckPref('_TotalCoins', 100 + total)
CheckPref('_UnlockedLevel', 2, 'level 2 is open')

-- RATE opens the rate page over the results; LATER goes on to the page-state menu, which opens on
-- its level page.
Click('/InGameUI/PageResults/Panel/RateUs')
WaitState('Rate')
CheckEq(Find('/InGameUI/Rate').Active, true)
Click('/InGameUI/Rate/Panel/RateLater')
WaitForScene('LoadingScene', 5)
WaitForScene('F_Menu', 15)
WaitState('LevelSelection', 5)
CheckEq(Static.StaticVariables.isShowLevelsPage, true)
