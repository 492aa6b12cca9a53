-- The level buttons of "MenuPage": a locked level loads nothing, an unlocked one stores
-- "SelectedLevel" and loads its level through "Loading"; "InGame" builds the stored level's course.
-- The lucky box of level 2 is collected once per install.
Launch{fresh = true}
SetPref('UnlockedLevels', 2)
LoadScene('MenuPage')
AdvanceFrames(1)
-- The level buttons sit on the menu's level page, which opens after the menu's loading overlay.
FindComponent('MenuManager'):ShowMenu(2)
Advance(1.9)
CheckEq(Find('Level (3)'):Child('Lock').Image.Enabled, true, 'level 3 shows its lock')
CheckEq(Find('Level (2)'):Child('Lock').Image.Enabled, false)
Click('Level (3)')
Advance(0.5)
CheckEq(SceneName(), 'MenuPage', 'a locked level loads nothing')
CheckNil(Pref('SelectedLevel'))
CheckLog('cannot load this level')

Click('Level (2)')
CheckEq(Pref('SelectedLevel'), 2)
WaitForScene('Loading', 2)
WaitForScene('InGame2', 10)
AdvanceFrames(1)
local ui = FindComponent('InGameUiRoot')
Advance(0.5)
CheckEq(FindComponent('LevelManager').levelScore, 750, 'the course of level 2')

-- Collect level 2's lucky box.
local box = Find('LuckyBox')
CheckEq(box.SurpriseBox:IsLuckyBox(), true)
EnterTrigger(box, FindWithTag('Player'))
Advance(0.1)
CheckEq(Pref('2ndCar1'), 1)
CheckEq(Pref('DinoUnlocked1'), 'true')
CheckEq(ui:PageVisible(7), true, 'the coins pop-up')
Advance(2.1)
CheckEq(ui:PageVisible(7), false)

-- The next launch: "InGame" builds the stored level, and its lucky box is gone from the start.
Launch()
LoadScene('InGame')
Advance(0.2)
CheckEq(FindComponent('LevelManager').levelScore, 750, 'level 2 by the stored SelectedLevel')
CheckNil(TryFind('LuckyBox'), 'the collected box stays gone')
CheckNotNil(TryFind('CollectableObjectLuckyBox'))
