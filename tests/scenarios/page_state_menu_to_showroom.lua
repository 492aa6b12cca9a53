-- The page-state menu and showroom: "F_Menu" driven by its buttons (settings, the coin shop and
-- back, a press during a page change ignored, the level page), then through "LoadingScene" into
-- "F_Upgrade", where a vehicle is bought with the page-state coins, and back to the menu.
local menu = require('lib.menu')
Launch{fresh = true}
SetPref('_TotalCoins', 2000)

local function WaitState(state)
  WaitUntil(function() return Static.StaticVariables.mGameState == state end, 5, 'the state ' .. state)
end

-- A first run holds the first scene on the welcome page until its terms are accepted.
WaitUntil(function() return IsClickable('Accept') end, 5, 'the welcome page')
Click('Accept')
-- The start-up opens the menu scene number 1 on its own; the page-state menus are reached after it.
WaitForScene(SceneNames()[2], 10)
-- The menu ad opens over the first menu and survives scene loads; its close button grows in 2.5 s
-- after it shows.
menu.CloseMenuAd()

-- The loading page's first target in a run is the menu "MenuScene".
LoadScene('LoadingScene')
WaitForScene('MenuScene', 10)
WaitState('Menu')
-- A first run's daily bonus pops up over the main menu; claiming day 1 pays 500 page-state coins.
WaitUntil(function() return IsClickable('/UI/DailyBonusPage/Panel/Claim') end, 5, 'the daily bonus pop-up')
Click('/UI/DailyBonusPage/Panel/Claim')
CheckPref('_TotalCoins', 2500)

LoadScene('F_Menu')
WaitState('Menu')
Click('/UI/MenuPage/Settings')
CheckEq(Static.StaticVariables.mGameState, 'None', 'the page is changing')
WaitState('Settings')
CheckEq(Find('/UI/MenuPage', true).Active, false, 'the main menu closed')
Click('/UI/SettingsPage/Sounds')
Advance(0.2)
CheckPref('SC_Sound', 0)
CheckNear(ListenerVolume(), 0, 1e-6, 'sound off silences the listener')
CheckEq(Find('/UI/SettingsPage/Sounds/SoundOff').Active, true, 'the label says off')
CheckEq(Find('/UI/SettingsPage/Sounds/SoundOn', true).Active, false)
Click('/UI/SettingsPage/Sounds')
Advance(0.2)
CheckPref('SC_Sound', 1)
CheckNear(ListenerVolume(), 1, 1e-6, 'sound on brings the listener back')
CheckEq(Find('/UI/SettingsPage/Sounds/SoundOn').Active, true, 'and on again')
Click('/UI/SettingsPage/Arrows')
CheckPref('sv_iprefControls', 2)
Check(Find('/UI/SettingsPage/Arrows/Highlight').Active, 'the arrows are highlighted')

Click('/UI/SettingsPage/CoinShop')
WaitState('Shop')
CheckEq(Find('/UI/ShopPage/OfferCoins').Text.text, '1000')
Click('/UI/ShopPage/Back')
WaitState('Settings')
Click('/UI/SettingsPage/Back')
WaitState('Menu')

-- PLAY twice in a row opens the level page once; the second press found the state None.
Click('/UI/MenuPage/Play')
FindComponent('UIHandler'):OnButtonClick('Play')
WaitState('LevelSelection')
Advance(1)
CheckEq(Static.StaticVariables.mGameState, 'LevelSelection')
CheckEq(Find('/UI/LevelsPage/PlayBtn').Image.color, Color(0, 1, 0, 1), 'level 1 is open')

-- The showroom is reached through the loading page, as the page-state menus' play leads there.
Static.StaticVariables.str_SceneToLoad = 'F_Upgrade'
LoadScene('LoadingScene')
WaitForScene('F_Upgrade', 10)
Advance(1.5)
local um = FindComponent('UpgradeManager')
CheckEq(um.mi_VehicleID, 0)
CheckEq(Find('/UI/CoinBar/Coins').Text.text, '2500')
Check(Find('/UI/Buttons/Play').Active, 'vehicle 0 is owned')

Click('/UI/Buttons/Next')
Advance(1.2)
Check(Find('/UI/Buttons/Share').Active, 'vehicle 1 is given by sharing')
Click('/UI/Buttons/Next')
Advance(1.2)
CheckEq(um.mi_VehicleID, 2)
local shown = Find('/Turntable/AllCarsMainSet/Vehicles/Vehicle2')
CheckNear(Vec3(shown.Position.x, 0, shown.Position.z), Vec3(0, 0, 0), 0.05, 'vehicle 2 on the turntable centre')
CheckEq(Find('/Turntable/AllCarsMainSet/Vehicles/Vehicle1', true).Active, false, 'vehicle 1 slid out')
CheckEq(Find('/UI/Buttons/Buy/Cost').Text.text, '1000')
Click('/UI/Buttons/Buy')
CheckPref('_TotalCoins', 1500)
CheckEq(string.sub(Pref('strUnlockedVehicles'), 3, 3), '1', 'vehicle 2 owned')
CheckEq(#Pref('strUnlockedVehicles'), 37)
CheckEq(Find('/UI/CoinBar/Coins').Text.text, '1500')
Advance(1)
Check(Find('/UI/Buttons/Play').Active, 'PLAY replaced BUY')

-- PLAY opens the level list of the showroom: level 1 is open, level 2 still locked.
Click('/UI/Buttons/Play')
Advance(1)
CheckEq(Static.StaticVariables.IsShowCameraInStart, true)
CheckEq(Find('/UI/LevelSelectPage/Panel/Scroll/Content/Level 1/Lock', true).Active, false, 'level 1 open')
CheckEq(Find('/UI/LevelSelectPage/Panel/Scroll/Content/Level 2/Lock').Active, true, 'level 2 locked')
Click('/UI/LevelSelectPage/Panel/Back')
Advance(1)

Click('/UI/UpgradePage/UpBack')
WaitForScene('LoadingScene', 2)
WaitForScene('F_Menu', 10)
WaitState('Menu')
