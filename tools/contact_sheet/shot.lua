-- One picture for the contact sheet, chosen by the environment: KR_SHOT = "session N", "page N"
-- (the level a few seconds into an autopilot drive) or "vehicle I" (vehicle I of vehicles.json at
-- the start of level 1), written to KR_SHOT_FILE. Run by make.sh beside it.
package.path = os.getenv('KR_AUTOPILOT_DIR') .. '/?.lua;' .. package.path
local autopilot = require('autopilot')
local kind, n = os.getenv('KR_SHOT'):match('^(%a+) (%d+)$')
n = tonumber(n)
local file = os.getenv('KR_SHOT_FILE')
Launch{fresh = true}
local function DriveFor(seconds)
  local until_ = GameTime() + seconds
  autopilot.Drive{done = function() return GameTime() > until_ or Static.StaticVariables.mGameState ~= 'GamePlay' end}
end
if kind == 'session' then
  SetPref('SelectedLevel', n)
  SetPref('UnlockedLevels', n)
  LoadScene('InGame' .. n)
  autopilot.StartPlay()
  DriveFor(6)
elseif kind == 'page' then
  SetPref('SC_CurrentSelectedLevel', n)
  SetPref('_UnlockedLevel', n)
  LoadScene('F_Game_New')
  WaitUntil(function() return IsClickable('/InGameUI/VehicleSelection/Panel/Play') end, 20, 'the PLAY button')
  Click('/InGameUI/VehicleSelection/Panel/Play')
  WaitUntil(function() return Static.StaticVariables.mGameState == 'GamePlay' end, 20, 'play to begin')
  autopilot.StartPlay()
  DriveFor(6)
else
  SetPref('SelectedLevel', 1)
  SetPref('UnlockedLevels', 1)
  SetPref('SelectedVehicle', n)
  LoadScene('InGame1')
  autopilot.StartPlay()
  Advance(1.5)
end
Screenshot(file)
