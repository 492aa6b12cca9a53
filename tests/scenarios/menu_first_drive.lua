-- A fresh install: the start-up opens "MenuPage" on its main menu with the menu's defaults stored;
-- PLAY leads to the vehicle page (behind the loading overlay, with the first-visit hint), a car is
-- bought with "TotalMoney" and chosen, and the level page starts level 1 through "Loading" with it.
Launch{fresh = true}
-- Where the first scene carries the welcome page, a first run waits on it until the terms are accepted.
WaitUntil(function() return SceneName() == 'MenuPage' or (TryFind('Accept') ~= nil and IsClickable('Accept')) end, 15,
          'the menu or the welcome page')
if SceneName() ~= 'MenuPage' then Click('Accept') end
WaitForScene('MenuPage', 10)
AdvanceFrames(1)  -- the menu starts in its first frame
CheckPref('soundKey', 'true')
CheckPref('musicKey', 'true')
CheckPref('UnlockedLevels', 1)
CheckPref('DinoUnlocked0', 'true')
CheckEq(ScreenSleepAllowed(), false, 'the screen never dims in the game')
CheckEq(Find('/UI/Pages/MainMenu').ActiveInHierarchy, true)
CheckEq(Find('/UI/Pages/CarSelection').ActiveInHierarchy, false)
CheckEq(Find('/Turntable/MenuCar').Active, true)
CheckPref('MenuEvent', 1)  -- the ad manager heard of the menu
CheckNil(Pref('UpgradeEvent'))
Advance(0.5)
CheckEq(#Banners(), 1, 'the menu shows the banner')

-- The menu ad opens over the first menu and survives scene loads; its close button grows in 2.5 s
-- after it shows.
WaitUntil(function() return IsClickable('/PromoCanvas/MenuAdPage/Picture/Close') end, 5, 'the menu ad close button')
Click('/PromoCanvas/MenuAdPage/Picture/Close')
Click('PlayButton')
CheckPref('UpgradeEvent', 1)
CheckEq(Find('/Turntable/MenuCar').Active, false, 'the vehicle page shows its own cars')
CheckEq(WhyNotClickable('NextButton'), 'covered by /UI/LoadingPage')
Advance(1.9)
CheckEq(Find('/UI/LoadingPage').Active, false)
CheckEq(Find('/UI/Pages/CarSelection/Hint').Active, true, 'the hint on the first visit')
CheckPref('isFirstTimePlay', 'true')
Click('GotItButton')
CheckPref('accepted', 1)
CheckEq(Find('/Turntable/AllVsCars/Rocket').Active, true)

-- The Brute costs 1500 coins: 1000 are not enough, 1600 are.
SetPref('TotalMoney', 1000)
Click('NextButton')
local page = FindComponent('VehicleSelection')
CheckEq(page:CurrentIndex(), 1)
CheckEq(Find('/Turntable/AllVsCars/Brute').Active, true)
CheckEq(Find('/Turntable/AllVsCars/Rocket').Active, false)
CheckEq(Find('/UI/Pages/CarSelection/Coins/TotalCash').Text.text, '1000')
CheckEq(Find('/UI/Pages/CarSelection/PricePatch/Price').Text.text, '1500')
CheckEq(WhyNotClickable('SelectButton'), 'inactive', 'a locked car cannot be chosen')
Click('BuyButton')
CheckLog('Not Enough Money')
CheckNil(Pref('DinoUnlocked1'))
CheckPref('TotalMoney', 1000)
SetPref('TotalMoney', 1600)
Click('BuyButton')
CheckPref('DinoUnlocked1', 'true')
CheckPref('TotalMoney', 100)
CheckEq(Find('/UI/Pages/CarSelection/Coins/TotalCash').Text.text, '100')
CheckEq(WhyNotClickable('BuyButton'), 'inactive')
Advance(1)
CheckNear(Find('/UI/Pages/CarSelection/Stats/Speed/Track/Fill').Image.fillAmount, 0.05, 0.001, 'the Brute speed bar')

Click('SelectButton')
CheckPref('SelectedVehicle', 1)
CheckPref('LevelSelectionEvent', 1)
Advance(1.9)
CheckEq(Find('/UI/Pages/LevelSelection').ActiveInHierarchy, true)
CheckEq(Find('/UI/Pages/LevelSelection/Levels/Viewport/Content').LocalPosition.x, -580, 'level 1 in the middle')
CheckEq(Find('Level (1)'):Child('Lock').Image.Enabled, false)
CheckEq(Find('Level (2)'):Child('Lock').Image.Enabled, true)
Click('Level (2)')
Advance(0.2)
CheckEq(SceneName(), 'MenuPage', 'a locked level loads nothing')
CheckLog('cannot load this level')

Click('Level (1)')
CheckPref('SelectedLevel', 1)
WaitForScene('Loading', 2)
WaitForScene('InGame1', 10)
Advance(0.5)
CheckEq(FindWithTag('Player').Name, 'Brute', 'the car chosen in the menu')
