-- Not a test: takes the screenshots of docs/gallery.md into docs/images/gallery/ with the test
-- autopilot beside it. Run from the repository root with tools/gallery.sh (headless, rendering on,
-- from a fresh install, no ads).
local autopilot = require('autopilot')
local dir = os.getenv('KR_GALLERY_DIR')
Check(dir ~= nil and dir ~= '', 'KR_GALLERY_DIR names the folder for the shots')
local function Shot(name) Screenshot(dir .. '/' .. name .. '.png') end

Launch{fresh = true}
-- The title card of a later launch started offline: the menu scene is built (the bar is full) and
-- waits for the configuration, at most 4 s.
SetPref('IsGotWelcomeGift', 'true')
GoOffline()
Launch()
Advance(1)
Shot('title')
GoOnline()
WaitForScene('MenuPage', 10)
LoadScene('MenuPage')
Advance(3)
-- The menu ad opens over the first menus of a run; the pictures are of the game's own pages.
if IsClickable('/PromoCanvas/MenuAdPage/Picture/Close') then
  Click('/PromoCanvas/MenuAdPage/Picture/Close')
  Advance(1)
end
Shot('menu')
Click('StoreButton')
Advance(1.5)
Shot('store')
Click('MenuButton')
Advance(1.5)
Click('SettingsButton')
Advance(1.5)
Shot('settings')

LoadScene('pubg dailybonus')
Advance(3)
Shot('daily_bonus')

LoadScene('F_Upgrade')
Advance(3)
Shot('showroom')

-- Each theme in play: a level of each, a few seconds into the drive.
local themes = {{'day', 1}, {'sunset', 12}, {'night_rain', 5}, {'desert', 2}, {'snow', 9}}
for _, t in ipairs(themes) do
  SetPref('SelectedLevel', t[2])
  SetPref('UnlockedLevels', t[2])
  LoadScene('InGame' .. t[2])
  autopilot.StartPlay()
  local t0 = GameTime()
  autopilot.Drive{done = function() return GameTime() - t0 > 7 end}
  Shot('theme_' .. t[1])
end

-- A jump: level 2 until the car has been in the air for a moment.
SetPref('SelectedLevel', 2)
LoadScene('InGame2')
autopilot.StartPlay()
local vc = FindWithTag('Player').VehicleController
local air, t0 = 0, GameTime()
autopilot.Drive{done = function()
  if vc:IsStartAirtime() then air = air + 1 else air = 0 end
  return air >= 12 or GameTime() - t0 > 90
end}
Shot('jump')

-- A crash: at speed, steer hard into the rail and look just after the hit.
SetPref('SelectedLevel', 1)
LoadScene('InGame1')
autopilot.StartPlay()
t0 = GameTime()
autopilot.Drive{done = function() return GameTime() - t0 > 5 end}
SetAxis('Vertical', 1)
SetAxis('Horizontal', 1)
Advance(0.9)
Shot('crash')
SetAxis('Horizontal', 0)

-- The finish camera and the results page of a page-state level with a finish body.
SetPref('SC_CurrentSelectedLevel', 2)
SetPref('_UnlockedLevel', 2)
LoadScene('F_Game_New')
WaitUntil(function() return IsClickable('/InGameUI/VehicleSelection/Panel/Play') end, 20, 'the PLAY button')
Click('/InGameUI/VehicleSelection/Panel/Play')
WaitUntil(function() return Static.StaticVariables.mGameState == 'GamePlay' end, 20, 'play to begin')
autopilot.StartPlay()
autopilot.Drive{done = function() return Static.StaticVariables.mGameState ~= 'GamePlay' end}
Advance(0.6)
Shot('finish_camera')
WaitUntil(function() return Find('/InGameUI/PageResults', true).ActiveInHierarchy end, 15, 'the results page')
Advance(3)
Shot('result')
