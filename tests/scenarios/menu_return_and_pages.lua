-- Back from a level: the level-complete page's next-level action opens the vehicle page (the menu
-- car gone), home opens the main menu; the level list moves to the player's progress; the store,
-- settings (switches, steering, privacy) and exit pages work.
local menu = require('lib.menu')
Launch{fresh = true}
-- Where the first scene carries the welcome page, a first run waits on it until the terms are accepted.
menu.ToTheMenu()
AdvanceFrames(1)  -- the menu starts in its first frame
SetPref('UnlockedLevels', 3)

Static.MenuManager.fromLevelComplete = true
Static.Loading.LevelToLoad = 'MenuPage'
LoadScene('Loading')
WaitForScene('MenuPage', 10)
AdvanceFrames(1)
CheckEq(Static.MenuManager.fromLevelComplete, false, 'the flag is used once')
CheckEq(Find('/UI/Pages/CarSelection').ActiveInHierarchy, true)
CheckEq(Find('/UI/Pages/MainMenu').ActiveInHierarchy, false)
CheckEq(Find('/Turntable/MenuCar').Active, false)
CheckEq(Find('/UI/LoadingPage').Active, true)
Advance(1.9)
CheckEq(Find('/UI/Pages/CarSelection/Hint').Active, true)
-- The menu ad opens over the first menu and survives scene loads; its close button grows in 2.5 s
-- after it shows.
menu.CloseMenuAd()
Click('GotItButton')
Click('SelectButton')
CheckPref('SelectedVehicle', 0)
Advance(1.9)
CheckEq(Find('/UI/Pages/LevelSelection/Levels/Viewport/Content').LocalPosition.x, 3 * -403 - 177)
CheckEq(Find('Level (3)'):Child('Lock').Image.Enabled, false)
CheckEq(Find('Level (4)'):Child('Lock').Image.Enabled, true)

-- Back to the vehicles, back to the main menu.
Click('BackButton')
Advance(1.9)
CheckEq(Find('/UI/Pages/CarSelection').ActiveInHierarchy, true)
CheckNil(TryFind('/UI/Pages/CarSelection/Hint', true), 'a dismissed hint is gone')
Click('BackButton')
CheckEq(Find('/UI/Pages/MainMenu').ActiveInHierarchy, true)
CheckEq(Find('/Turntable/MenuCar').Active, true)
CheckEq(Find('/Turntable/AllVsCars').Active, false)

-- The store, from the main menu and on to the cars.
Click('StoreButton')
CheckEq(Find('/UI/Pages/Store').ActiveInHierarchy, true)
CheckEq(Find('/UI/LoadingPage').Active, false, 'the store opens at once')
Click('CarsButton')
CheckEq(Find('/Turntable/MenuCar').Active, false)
Advance(1.9)
CheckEq(Find('/Turntable/AllVsCars/Rocket').Active, true)
CheckEq(WhyNotClickable('GetCoinsButton'), 'inactive', 'the Rocket is owned: no coins needed')
Click('NextButton')
Click('GetCoinsButton')
CheckEq(Find('/UI/Pages/Store').ActiveInHierarchy, true)
Click('MenuButton')
CheckEq(Find('/UI/Pages/MainMenu').ActiveInHierarchy, true)
CheckEq(Find('/Turntable/MenuCar').Active, true)
CheckEq(Find('/Turntable/AllVsCars').Active, false)

-- Settings: the two switches, the steering choice and the privacy pop-up.
Click('SettingsButton')
Click('/UI/Pages/Settings/Sound/Toggle')
CheckPref('soundKey', 'false')
Click('/UI/Pages/Settings/Music/Toggle')
CheckPref('musicKey', 'false')
Click('Wheel')
CheckPref('sv_iprefControls', 1)
CheckEq(Find('/UI/Pages/Settings/Wheel/Highlight').Active, true)
CheckEq(Find('/UI/Pages/Settings/Tilt/Highlight').Active, false)
Click('PrivacyButton')
CheckEq(Find('/UI/PrivacyPolicy').Active, true)
Click('/UI/PrivacyPolicy/Panel/Confirm')
CheckContains(OpenedLinks()[1], 'privacy')
Click('/UI/PrivacyPolicy/Panel/Cancel')
CheckEq(Find('/UI/PrivacyPolicy').Active, false)
Click('BackButton')

-- Home from a level opens the main menu.
Static.Loading.LevelToLoad = 'MenuPage'
LoadScene('Loading')
WaitForScene('MenuPage', 10)
AdvanceFrames(1)
CheckEq(Find('/UI/Pages/MainMenu').ActiveInHierarchy, true)
CheckEq(Find('/Turntable/MenuCar').Active, true)

-- The daily bonus button opens the daily bonus scene.
Click('DailyBonusButton')
WaitForScene('pubg dailybonus', 2)
Static.Loading.LevelToLoad = 'MenuPage'
LoadScene('Loading')
WaitForScene('MenuPage', 10)
AdvanceFrames(1)

-- The exit page: No keeps playing, Yes quits.
Click('ExitButton')
CheckEq(Find('/UI/ExitPage').Active, true)
Click('/UI/ExitPage/Panel/Cancel')
CheckEq(Find('/UI/ExitPage').Active, false)
CheckEq(QuitRequested(), false)
Click('ExitButton')
Click('/UI/ExitPage/Panel/Confirm')
CheckEq(QuitRequested(), true)
