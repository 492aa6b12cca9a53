-- A player resumes a level through a rewarded video and doubles a level's coins through another:
-- level 1 fails in its side fail zone after checkpoint 2; a skipped video leaves the resume offer
-- counting down, a video watched to the end reloads the level at checkpoint 2. Then the finish
-- results' 2X button pays the total once more after a completed video.
local menu = require('lib.menu')
Launch{fresh = true}
SetAdPolicy('primary.rewarded', {latency_s = 0.1, auto_close = false})
SetAdPolicy('secondary.rewarded', {latency_s = 0.1, auto_close = false})
menu.ToTheMenu()
menu.CloseMenuAd()
SetPref('SelectedLevel', 1)
SetPref('_TotalCoins', 0)

local car, ui, lm
-- `level` nil: the scene that has just loaded.
local function Enter(level)
  if level then LoadScene(level) end
  AdvanceFrames(1)
  car = FindWithTag('Player')
  ui = FindComponent('InGameUiRoot')
  lm = FindComponent('LevelManager')
  Advance(0.5)
  -- Level 1 opens on its help page, and then a first run asks for the steering.
  if ui:PageVisible(4) then Click('/InGameUI/Pages/Help/GotIt') end
  Advance(0.1)
  if Find('/InGameUI/ControlSelection', true).Active then Click('/InGameUI/ControlSelection/Panel/Done') end
  Advance(0.1)
end

Enter('InGame1')
EnterTrigger('CheckpointTrigger 1', car)
Advance(0.1)
EnterTrigger('CheckpointTrigger 2', car)
Advance(0.1)
CheckEq(Static.LevelManager.currentCheckPoint, 2)
EnterTrigger(Find('/Level/Course/Pieces/11 fail/LevelFail'), car)
Advance(0.1)
CheckEq(ui:PageVisible(2), true, 'the resume offer')

-- The rotation's first rewarded turn is the primary network's; skipping it gives nothing.
local offer = Find('/InGameUI/Pages/ResumeOffer').SavePointPopUp
Click('/InGameUI/Pages/ResumeOffer/Continue')
WaitUntil(function() return ShownAd() ~= nil end, 2, 'the first rewarded video')
CheckEq(ShownAd().slot, 'primary.rewarded')
SkipAd()
AdvanceFrames(2)
CheckEq(ui:PageVisible(2), true, 'a skipped video leaves the offer up')
local left = offer.saveTime
AdvanceFrames(5)
CheckLt(offer.saveTime, left, 'and its countdown running')

-- The next turn is the secondary network's; watched to the end, the level reloads at checkpoint 2.
Click('/InGameUI/Pages/ResumeOffer/Continue')
WaitUntil(function() return ShownAd() ~= nil end, 2, 'the second rewarded video')
CheckEq(ShownAd().slot, 'secondary.rewarded')
FinishAd()
WaitForScene('Loading', 2)
WaitForScene('InGame1', 10)
Enter()
CheckEq(Static.LevelManager.currentCheckPoint, 2)
CheckNear(car.Position, lm.checkPoints[3].Position, 0.7, 'the vehicle restarts at checkpoint 2')
CheckEq(ui:PageVisible(2), false, 'the level goes on')

-- The finish results pay their total; 2X and a completed video pay it once more.
local handler = FindComponent('InGameUIHandler')
handler:UpdateAirTime(1.5)
Static.StaticVariables.mGameState = 'None'
handler:StartLCPage(0)
WaitUntil(function() return Static.StaticVariables.mGameState == 'LevelWin' end, 5, 'the results')
Advance(1.6)
local total = tonumber(Find('/InGameUI/Results/Panel/Rewards').Text.text)
CheckGt(total, 0)
CheckEq(Pref('_TotalCoins'), total, 'the results paid their total')
Click('/InGameUI/Results/Panel/2X')
WaitUntil(function() return ShownAd() ~= nil end, 2, 'the double-coins video')
FinishAd()
AdvanceFrames(3)
CheckEq(Pref('_TotalCoins'), 2 * total, 'doubled')
CheckEq(Find('/InGameUI/Results/Panel/2X').Active, false, 'the button is gone')
Advance(1.6)
CheckEq(Find('/InGameUI/Results/Panel/Rewards').Text.text, tostring(2 * total))
