-- One level driven by the autopilot from a fresh install to its finish, chosen by the environment:
-- KR_AUTOPILOT_LEVEL = "session N" or "page N", and KR_AUTOPILOT_VEHICLE (default 0) picks the
-- vehicle by its place in the vehicle list. A level-session level ends in its parking bay, which
-- pays the level's score plus 150 into "TotalMoney" and unlocks the next level; the finish time is
-- printed for the record.
local autopilot = require('autopilot')
local family, number = (os.getenv('KR_AUTOPILOT_LEVEL') or 'session 1'):match('^(%a+) (%d+)$')
number = tonumber(number)
local vehicle = tonumber(os.getenv('KR_AUTOPILOT_VEHICLE') or '0')
Check(family == 'session' or family == 'page', 'KR_AUTOPILOT_LEVEL names a family and a number')

Launch{fresh = true}
if family == 'session' then
  SetPref('SelectedLevel', number)
  SetPref('UnlockedLevels', number)
  SetPref('SelectedVehicle', vehicle)
  LoadScene('InGame' .. number)
  autopilot.StartPlay()
  local gm = FindComponent('GameManager')
  local lm = FindComponent('LevelManager')
  local score = lm.levelScore
  local seconds = autopilot.Drive{done = function() return gm:IsLevelComplete() end}
  CheckEq(gm:IsLevelComplete(), true, 'the level is complete')
  Advance(0.5)
  CheckEq(Pref('UnlockedLevels'), number + 1, 'the next level is unlocked')
  CheckEq(Pref('TotalMoney'), score + 150, 'the level-complete page paid the level score and the bonus')
  print(string.format('AUTOPILOT session %d vehicle %d finished in %.1f s', number, vehicle, seconds))
end

if family == 'page' then
  -- The page-state path: the game scene opens on the vehicle page; PLAY sends the driver to the
  -- door and play begins; a finish body ends the run on the results page, which pays into the
  -- page-state balance and unlocks the next level.
  SetPref('SC_CurrentSelectedLevel', number)
  SetPref('_UnlockedLevel', number)
  LoadScene('F_Game_New')
  WaitUntil(function() return IsClickable('/InGameUI/VehicleSelection/Panel/Play') end, 20, 'the PLAY button')
  Click('/InGameUI/VehicleSelection/Panel/Play')
  WaitUntil(function() return Static.StaticVariables.mGameState == 'GamePlay' end, 20, 'play to begin')
  autopilot.StartPlay()
  local seconds = autopilot.Drive{done = function() return Static.StaticVariables.mGameState ~= 'GamePlay' end}
  WaitUntil(function() return Find('/InGameUI/PageResults', true).ActiveInHierarchy end, 15, 'the results page')
  local handler = FindComponent('InGameUIHandler')
  WaitUntil(function() return PrefInt('_TotalCoins', 0) > 0 end, 10, 'the results to pay')
  local paid = PrefInt('_TotalCoins', 0)
  WaitUntil(function() return handler.txt_Rewards.text == tostring(paid) end, 10,
            'the results total to count up to the ' .. paid .. ' coins paid')
  CheckEq(PrefInt('_UnlockedLevel', 1), math.min(number + 1, Static.StaticVariables.iTotalLevels),
          'the next page-state level is unlocked')
  print(string.format('AUTOPILOT page %d vehicle %d finished in %.1f s', number, vehicle, seconds))
end
