-- The garage, the page-state family's front menu: reached from "MenuPage", its main page and
-- settings switch by their page tweens; QUICK RACE swaps the arena for the vehicle carousel, whose
-- SELECT opens the level list, and a tap on a level races it in "InGame" with the carousel's
-- vehicle. SHOWROOM, STUNT TOUR and BACK lead to "F_Upgrade", "MenuScene" and "MenuPage".
local menu = require('lib.menu')
Launch{fresh = true}
SetPref('IsGotWelcomeGift', 'true')  -- past the first run: the start goes straight to the menu
Launch()
WaitForScene('MenuPage', 15)
-- The menu ad opens over the first menu and survives scene loads; its close button grows in 2.5 s
-- after it shows.
menu.CloseMenuAd()
AdvanceFrames(1)
CheckPref('UnlockedLevels', 1)

local function OpenGarage()
  Click('GarageButton')
  WaitForScene('LoadingScene', 2)
  WaitForScene('Garage', 10)
  Advance(0.5)
end
local function Scale(path) return Find(path, true).LocalScale.x end

OpenGarage()
CheckPref('UnlockedLevels', 20, 'every level-session level opens')
CheckPref('sv_iprefControls', 2, 'arrow buttons')
CheckEq(Static.StaticVariables.isShowLevelsPage, true)
CheckEq(Scale('/UI/MainPage'), 1)
CheckEq(Scale('/UI/SettingsPage'), 0)
CheckEq(FindWithTag('MainCamera').Name, 'ChaseCamera')

-- Settings and back; the sound switch and its label.
Click('/UI/MainPage/Settings')
CheckEq(Scale('/UI/MainPage'), 0)
CheckEq(Scale('/UI/SettingsPage'), 1)
Advance(0.5)
Click('/UI/SettingsPage/Panel/Sound')
Advance(0.2)
CheckPref('SC_Sound', 0)
CheckEq(Find('/UI/SettingsPage/Panel/Sound/SoundOff').Active, true)
CheckEq(Find('/UI/SettingsPage/Panel/Sound/SoundOn', true).Active, false)
Click('/UI/SettingsPage/Panel/Back')
Advance(0.5)
CheckEq(Scale('/UI/MainPage'), 1)

-- The carousel: vehicle 1 (the Brute) is free, vehicle 2 (the Buggy) costs 3000.
Click('/UI/MainPage/QuickRace')
CheckEq(Find('/UI/CarouselPage').Active, true)
CheckEq(Find('/UI/MainPage', true).Active, false)
CheckEq(Find('/MenuSet', true).Active, false, 'the arena gives way to the carousel set')
CheckEq(Find('/CarouselSet').Active, true)
CheckPref('DinoUnlocked1', 'true')
CheckEq(Find('/CarouselSet/Podium/Brute').Active, true)
CheckEq(Find('/UI/CarouselPage/Names/Brute').Active, true)
Check(IsClickable('/UI/CarouselPage/Select'), 'an owned vehicle is chosen at once')
Click('/UI/CarouselPage/Prev')
CheckEq(FindComponent('CarSelection').CurIndex, 1, 'the carousel stops at its first vehicle')
Click('/UI/CarouselPage/Next')
CheckEq(Find('/CarouselSet/Podium/Buggy').Active, true)
CheckEq(Find('/CarouselSet/Podium/Brute', true).Active, false)
CheckEq(Find('/UI/CarouselPage/PricePatch/Price').Text.text, '3000')
CheckEq(Find('/UI/CarouselPage/Lock').Active, true)
CheckEq(WhyNotClickable('/UI/CarouselPage/Select'), 'inactive', 'a locked vehicle cannot be chosen')
SetPref('TotalMoney', 2999)
Click('/UI/CarouselPage/Buy')
CheckPref('TotalMoney', 2999)
CheckNil(Pref('DinoUnlocked2'))
SetPref('TotalMoney', 3500)
Click('/UI/CarouselPage/Buy')
CheckPref('TotalMoney', 500)
CheckPref('DinoUnlocked2', 'true')
CheckEq(Find('/UI/CarouselPage/Money/Amount').Text.text, '500')
-- Eleven vehicles on the carousel (vehicles 1 to 11 of vehicles.json); it stops at the last.
for _ = 1, 10 do Click('/UI/CarouselPage/Next') end
CheckEq(FindComponent('CarSelection').CurIndex, 11, 'and at its last')
CheckEq(Find('/CarouselSet/Podium/Blaze').Active, true, 'vehicle 11 of the list')
CheckEq(Find('/UI/CarouselPage/Names/Blaze').Active, true)
CheckNil(TryFind('/CarouselSet/Podium/Nova', true), 'vehicle 12 is not on the carousel')
for _ = 1, 9 do Click('/UI/CarouselPage/Prev') end
CheckEq(FindComponent('CarSelection').CurIndex, 2, 'back on the bought Buggy')

-- The viewpoint buttons glide the camera to their viewpoint.
Click('/UI/CarouselPage/Views/View1')
Advance(3)
local view = Find('/CarouselSet/CameraRig/Viewpoints/View1').Position
CheckNear(Find('/CarouselSet/CameraRig/ShowroomCamera').Position, view + Vec3(0.5, 0, 0), 0.05)

-- Back to the main page and in again: the main page comes back with its entrance.
Click('/UI/CarouselPage/Back')
Advance(0.5)
Check(IsClickable('/UI/MainPage/QuickRace'), 'the main page is back')
CheckEq(Find('/MenuSet').Active, true)
Click('/UI/MainPage/QuickRace')

-- SELECT opens the level list, where every level is open here; a tap races it.
Click('/UI/CarouselPage/Select')
CheckEq(Find('/UI/LevelsPage').Active, true)
CheckEq(Find('/CarouselSet', true).Active, false)
CheckPref('SelectedCar', 1)
AdvanceFrames(1)  -- the list's buttons start with their first frame
CheckEq(Find('/UI/LevelsPage/Levels/Content/Level (3)/Number').Text.text, '3')
CheckEq(Find('/UI/LevelsPage/Levels/Content/Level (20)/Lock', true).Active, false, 'all twenty open')
Click('/UI/LevelsPage/Back')
CheckEq(Find('/UI/CarouselPage').Active, true)
Click('/UI/CarouselPage/Select')
AdvanceFrames(1)
-- The list starts scrolled to the player's progress (20 of 25 levels): race the first level in view.
local pick
for n = 1, 20 do
  if IsClickable('/UI/LevelsPage/Levels/Content/Level (' .. n .. ')') then pick = n break end
end
CheckNotNil(pick, 'a level in view')
CheckGt(pick, 1, 'scrolled on from level 1')
Click('/UI/LevelsPage/Levels/Content/Level (' .. pick .. ')')
CheckPref('SelectedLevel', pick)
CheckPref('SelectedVehicle', 2)
WaitForScene('Loading', 2)
WaitForScene('InGame', 10)
Advance(0.5)
CheckEq(FindWithTag('Player').Name, 'Buggy', 'the vehicle chosen on the carousel')

-- The other ways out of the garage.
Static.Loading.LevelToLoad = 'MenuPage'
LoadScene('Loading')
WaitForScene('MenuPage', 10)
OpenGarage()
Click('/UI/MainPage/Back')
WaitForScene('Loading', 2)
WaitForScene('MenuPage', 10)
OpenGarage()
Click('/UI/MainPage/Showroom')
WaitForScene('LoadingScene', 2)
WaitForScene('F_Upgrade', 10)
Static.StaticVariables.str_SceneToLoad = 'Garage'
LoadScene('LoadingScene')
WaitForScene('Garage', 10)
Advance(0.5)
Click('/UI/MainPage/StuntTour')
WaitForScene('LoadingScene', 2)
WaitForScene('MenuScene', 10)
