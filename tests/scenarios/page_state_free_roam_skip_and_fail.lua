-- Free roam in "Game": the course with every kind of piece. SKIP INTRO on the selection page ends
-- the fly-through and begins play at once with the waiting vehicle, without the driver's get-in.
-- Driving into a fail zone ends the run on the fail results, which pay their smaller figures into
-- the page-state coins; GARAGE goes to the showroom "F_Upgrade" through "LoadingScene".
-- time-limit: 120
local menu = require('lib.menu')
Launch{fresh = true}
-- A first run holds the first scene on the welcome page until its terms are accepted.
WaitUntil(function() return IsClickable('Accept') end, 5, 'the welcome page')
Click('Accept')
WaitForScene(SceneNames()[2], 10)
-- The menu ad opens over the first menu and survives scene loads; its close button grows in 2.5 s
-- after it shows.
menu.CloseMenuAd()
Static.StaticVariables.mMode = 'FreeRoam'
Static.StaticVariables.str_SceneToLoad = 'Game'
LoadScene('LoadingScene')
WaitForScene('Game', 15)
AdvanceFrames(2)
CheckEq(FindComponent('LevelManager').levelScore, 1500, 'free roam plays the last course')
CheckEq(Static.StaticVariables.mGameState, 'VehicleSelection')
Advance(1)

Click('/InGameUI/VehicleSelection/Skip')
CheckEq(Static.StaticVariables.mGameState, 'GamePlay', 'play begins at once')
CheckEq(Find('/InGameUI/VehicleSelection', true).Active, false, 'the selection page is gone')
CheckEq(Find('/InGameUI/Hud').Active, true)
CheckEq(Find('/Level/Driver', true).Active, false, 'no get-in')
Advance(0.5)
local car = FindWithTag('Player')
CheckEq(FindComponent('CameraSmoothFollow').target.Path, car.Path, 'the camera follows the vehicle')
CheckEq(car.VehiclePhysicsController.canControl, true)

-- A fail zone of the course ends the run.
Advance(3)
local fail
for _, t in ipairs(FindAllComponents('CarTrigger')) do
  if t._triggerType == 'lfTrigger' then fail = t.Object break end
end
EnterTrigger(fail, car)
CheckEq(Static.StaticVariables.mGameState, 'None')
WaitUntil(function() return Static.StaticVariables.mGameState == 'LevelFailed' end, 4, 'the fail results')
CheckEq(Find('/InGameUI/PageResultsFail').Active, true)
Advance(2.2)
local function Figure(name) return tonumber(Find('/InGameUI/PageResultsFail/Panel/' .. name).Text.text) end
CheckEq(Figure('LevelsRewards'), 50, 'free roam: 50 whatever the level')
local seconds = FindComponent('InGameUIHandler')._damageVal
CheckEq(Figure('DestructionRewards'), seconds * 10)
CheckEq(Figure('Rewards'), Figure('LevelsRewards') + Figure('DestructionRewards') + Figure('AirTimeRewards'))
CheckPref('_TotalCoins', Figure('Rewards'))

Click('/InGameUI/PageResultsFail/Panel/Menu')
WaitForScene('F_Upgrade', 15)
CheckEq(Static.StaticVariables.isShowLevelsPage, false)
