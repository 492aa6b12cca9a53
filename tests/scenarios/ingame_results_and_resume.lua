-- The finish results of the page flow in level 1, then the resume offer running out: the results
-- count up and pay the page-state balance "_TotalCoins" once, their Menu button leaves for "F_Menu";
-- the resume offer counts down per frame, fails the run and its Retry starts over from checkpoint 0.
Launch{fresh = true}
-- A first run holds the first scene on the welcome page until its terms are accepted.
WaitUntil(function() return IsClickable('Accept') end, 5, 'the welcome page')
Click('Accept')
WaitForScene('MenuPage', 15)
SetPref('SelectedLevel', 1)
SetPref('UnlockedLevels', 1)
SetPref('_TotalCoins', 10)
SetPref('SC_CurrentSelectedLevel', 4)
SetPref('_UnlockedLevel', 4)
LoadScene('InGame1')
AdvanceFrames(1)
local handler = FindComponent('InGameUIHandler')
Advance(0.5)
CheckEq(Static.StaticVariables.mGameState, 'GamePlay')

-- The finish body: the vehicle sets the state to None and the results open.
handler:UpdateAirTime(2.345)
handler._damageVal = 37
Static.StaticVariables.mGameState = 'None'
handler:StartLCPage(0)
Advance(0.1)
CheckEq(Find('/InGameUI/Results').Active, true, 'the results page')
CheckEq(Find('/InGameUI/Hud').Active, false, 'the in-game panel is hidden')
CheckEq(Find('/InGameUI/Results/Panel/AirTime').Text.text, '02.345 sec')
handler:OnButtonClick('Menu')
CheckEq(Static.StaticVariables.str_SceneToLoad, 'MenuScene', 'a press while the page grows in is ignored')
Advance(2.5)
CheckEq(Static.StaticVariables.mGameState, 'LevelWin')
CheckEq(Find('/InGameUI/Results/Panel/LevelsRewards').Text.text, '1400')
CheckEq(Find('/InGameUI/Results/Panel/AirTimeRewards').Text.text, '235')
CheckEq(Find('/InGameUI/Results/Panel/DestructionRewards').Text.text, '555')
CheckEq(Find('/InGameUI/Results/Panel/Rewards').Text.text, '2190')
CheckEq(Pref('_TotalCoins'), 10 + 2190, 'paid once')
CheckEq(Pref('_UnlockedLevel'), 5, 'the highest unlocked level was finished')

-- The resume offer: 15 at 0.05 a frame is 300 frames.
local gm = FindComponent('GameManager')
local ui = FindComponent('InGameUiRoot')
Static.LevelManager.currentCheckPoint = 1
gm:CallReview()
AdvanceFrames(280)
CheckEq(ui:PageVisible(2), true, 'still counting down')
AdvanceFrames(25)
CheckEq(ui:PageVisible(2), false, 'the offer ran out')
CheckEq(ui:PageVisible(1), true, 'the level-failed page')
CheckEq(Static.LevelManager.currentCheckPoint, 0, 'a failed run starts over')
Find('/InGameUI/Pages/LevelFailed').LevelFailed:RetryGame()
CheckEq(Find('/InGameUI/LoadingCover').Active, true)
WaitForScene('Loading', 5)
WaitForScene('InGame1', 10)
