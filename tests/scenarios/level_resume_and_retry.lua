-- The resume offer and what follows it in level 1: the fail trigger opens it; resuming reloads the
-- level with the checkpoint kept, so the vehicle restarts at the last checkpoint; retry and home
-- start over from checkpoint 0; the run fails only from the resume offer.
Launch{fresh = true}
SetPref('SelectedLevel', 1)
SetPref('UnlockedLevels', 1)

local car, gm, ui, lm
-- `level` nil: the scene that has just loaded.
local function Enter(level)
  if level then LoadScene(level) end
  AdvanceFrames(1)
  car = FindWithTag('Player')
  gm = FindComponent('GameManager')
  ui = FindComponent('InGameUiRoot')
  lm = FindComponent('LevelManager')
  Advance(0.5)
end
local function FailZone() return Find('/Level/Course/Pieces/11 fail/LevelFail') end

Enter('InGame1')
EnterTrigger('CheckpointTrigger 1', car)
Advance(0.1)
CheckEq(Static.LevelManager.currentCheckPoint, 1)
CheckNil(TryFind('CheckpointTrigger 1'), 'a counted checkpoint is removed')
EnterTrigger('CheckpointTrigger 2', car)
Advance(0.1)
CheckEq(Static.LevelManager.currentCheckPoint, 2)

-- A fail without the resume offer is ignored.
gm:LevelFailedCall()
CheckEq(ui:PageVisible(1), false)
CheckEq(gm:IsLevelFailed(), false)

-- The side fail zone of level 1 opens the resume offer.
EnterTrigger(FailZone(), car)
Advance(0.1)
CheckEq(ui:PageVisible(2), true, 'the resume offer')
CheckEq(ui:HudVisible(), false)

-- Resuming loads the level again through "Loading" with the checkpoint kept.
-- Level 1's help page and then the control choice still cover it: closed first, as a player would.
Click('/InGameUI/Pages/Help/GotIt')
Click('/InGameUI/ControlSelection/Panel/Done')
Click('/InGameUI/Pages/ResumeOffer/Continue')
WaitUntil(function() return ShownAd() ~= nil end, 5, 'the rewarded video')
FinishAd()
WaitForScene('Loading', 2)
CheckEq(Static.Loading.LevelToLoad, 'InGame1', 'the level being played')
WaitForScene('InGame1', 10)
Enter()
CheckEq(Static.LevelManager.currentCheckPoint, 2)
CheckNear(car.Position, lm.checkPoints[3].Position, 0.7, 'the vehicle restarts at checkpoint 2')
CheckEq(ui:PageVisible(2), false, 'a new run')

-- Pause, then retry: the level starts over from checkpoint 0.
gm:PauseGame()
CheckEq(TimeScale(), 0)
CheckEq(ui:PageVisible(3), true, 'the pause page')
gm:RetryGame()
AdvanceFrames(1)
CheckEq(SceneName(), 'InGame1')
CheckEq(TimeScale(), 1)
AdvanceFrames(1)
car = FindWithTag('Player')
lm = FindComponent('LevelManager')
Advance(0.5)
CheckEq(Static.LevelManager.currentCheckPoint, 0)
CheckNear(car.Position, lm.checkPoints[1].Position, 0.7, 'retry starts at checkpoint 0')

-- Crashes cost health at most once every 3 s; empty health opens the resume offer.
gm = FindComponent('GameManager')
ui = FindComponent('InGameUiRoot')
gm:CheckPlayerHealth()
Advance(1)
gm:CheckPlayerHealth()
CheckEq(gm.playerHealth, 2, 'a crash within 3 s of the last costs nothing')
Advance(2.1)
gm:CheckPlayerHealth()
Advance(3.1)
gm:CheckPlayerHealth()
CheckEq(gm.playerHealth, 0)
CheckEq(ui:PageVisible(2), true, 'empty health opens the resume offer')

-- The resume offer's way out fails the run; the failed page leads home.
EnterTrigger('CheckpointTrigger 1', car)
Advance(0.1)
gm:LevelFailedCall()
CheckEq(ui:PageVisible(1), true, 'the level-failed page')
CheckEq(Static.LevelManager.currentCheckPoint, 0, 'failure resets the checkpoint')
gm:LevelCompleteCall()
CheckEq(gm:IsLevelComplete(), false, 'nothing completes a failed run')
gm:Home()
WaitForScene('MenuPage', 10)
CheckEq(Static.Loading.LevelToLoad, 'MenuPage')
