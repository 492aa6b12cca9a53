-- Where a level starts and which scene comes back, by the way the player gets there. Only the resume
-- offer keeps the checkpoint reached; a level button (also after a finish body, which ends a run
-- without resetting the index), the next-level button, a replay and a retry start at the first. The
-- pages that restart a level reload the level being played, never the generic "InGame".
-- time-limit: 120
Launch{fresh = true}
SetPref('UnlockedLevels', 5)
-- No banners: the pages' medium rectangle would take some of the presses meant for their buttons.
SetAdPolicy('primary.banner.policy', 'no_fill')

local function Play(scene)
  WaitForScene(scene, 10)
  AdvanceFrames(1)
  Advance(0.5)
end

local function Press(path)
  WaitUntil(function() return IsClickable(path) end, 5, path .. ' clickable')
  Click(path)
end

local function Start(level)
  SetPref('SelectedLevel', level)
  LoadScene('InGame' .. level)
  Play('InGame' .. level)
  if level == 1 then
    -- Level 1 opens on its help page, then the control choice.
    Press('/InGameUI/Pages/Help/GotIt')
    Press('/InGameUI/ControlSelection/Panel/Done')
  end
end

-- Checkpoints 1 and 2 of the level being played.
local function ReachSecondCheckpoint()
  local car = FindWithTag('Player')
  EnterTrigger('CheckpointTrigger 1', car)
  Advance(0.1)
  EnterTrigger('CheckpointTrigger 2', car)
  Advance(0.1)
  CheckEq(Static.LevelManager.currentCheckPoint, 2, 'two checkpoints reached')
end

local function LevelButton(n)
  WaitForScene('MenuPage', 10)
  AdvanceFrames(1)
  FindComponent('MenuManager'):ShowMenu(2)
  Advance(1.9)
  -- The menu ad may open over the menu first; it is closed.
  local button, close = 'Level (' .. n .. ')', '/PromoCanvas/MenuAdPage/Picture/Close'
  WaitUntil(function() return IsClickable(button) or IsClickable(close) end, 5, 'the level page or the menu ad')
  if IsClickable(close) then Click(close) end
  Press(button)
end

-- The resume offer's button plays a rewarded video; watched to the end, it resumes.
local function Resume()
  Press('/InGameUI/Pages/ResumeOffer/Continue')
  WaitUntil(function() return ShownAd() ~= nil end, 5, 'the rewarded video')
  FinishAd()
end

-- `old`: an object of the scene left, which must be gone first (the same level comes back).
local function StartsAt(old, scene, index, how)
  WaitUntil(function() return not old:Exists() end, 10, how .. ': the level unloads')
  Play(scene)
  local car = FindWithTag('Player')
  local lm = FindComponent('LevelManager')
  CheckEq(Static.LevelManager.currentCheckPoint, index, how)
  CheckNear(car.Position, lm.checkPoints[index + 1].Position, 0.7, how .. ': the vehicle at checkpoint ' .. index)
end

-- Checkpoint start by way of entry.
local entries = {
  {how = 'a level button after a finish body', from = 3, scene = 'InGame4', index = 0,
   go = function()
     EnterTrigger(FindWithTag('Finish'), FindWithTag('Player'))
     Advance(3)
     CheckEq(Static.LevelManager.currentCheckPoint, 2, 'the finish body leaves the index')
     LoadScene('MenuPage')
     LevelButton(4)
   end},
  {how = 'the next-level button', from = 1, scene = 'InGame4', index = 0,
   go = function()
     FindComponent('GameManager'):LevelCompleteCall()
     Press('/InGameUI/Pages/LevelComplete/Next')
     LevelButton(4)
   end},
  {how = 'the resume offer', from = 3, scene = 'InGame3', index = 2,
   go = function()
     FindComponent('GameManager'):CallReview()
     Resume()
   end},
}
for _, e in ipairs(entries) do
  Start(e.from)
  ReachSecondCheckpoint()
  local old = FindComponent('LevelManager').Object
  e.go()
  StartsAt(old, e.scene, e.index, e.how)
end

-- Reload target by page: each restart of level 1 comes back to "InGame1".
local restarts = {
  {page = 'resume offer', index = 2, open = function(gm) gm:CallReview() end, press = Resume},
  {page = 'level complete', button = '/InGameUI/Pages/LevelComplete/Replay', index = 0,
   open = function(gm) gm:LevelCompleteCall() end},
  {page = 'level failed', button = '/InGameUI/Pages/LevelFailed/Retry', index = 0,
   open = function(gm)
     gm:CallReview()
     Press('/InGameUI/Pages/ResumeOffer/NoThanks')
   end},
  {page = 'pause', button = '/InGameUI/Pages/Pause/Retry', index = 0,
   open = function(gm) gm:PauseGame() end},
}
for _, r in ipairs(restarts) do
  Start(1)
  ReachSecondCheckpoint()
  local old = FindComponent('LevelManager').Object
  r.open(FindComponent('GameManager'))
  if r.press then r.press() else Press(r.button) end
  StartsAt(old, 'InGame1', r.index, r.page)
  CheckEq(SceneName(), 'InGame1', r.page .. ' reloads the level being played')
end
CheckNoLog('has no checkpoint')
