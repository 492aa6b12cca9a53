-- Level 3 ends at a basketball-hoop finish body. The vehicle entering it hands the view from the
-- follow camera to the finish camera, which runs the game at half speed for one game second (two
-- real seconds) and plays the hoop's four bursts one every half game second; play ends once.
-- time-limit: 60
Launch{fresh = true}
SetPref('SelectedLevel', 3)
SetPref('UnlockedLevels', 3)
LoadScene('InGame3')
AdvanceFrames(1)
Advance(0.5)
CheckEq(Static.StaticVariables.mGameState, 'GamePlay')

local car = FindWithTag('Player')
local finish = FindWithTag('Finish')
local follow = FindWithTag('GameCamera').Camera
local fincam = FindComponent('FinishCameraHandler', true)
CheckEq(fincam.Object.Tag, 'FinishCam')
CheckEq(fincam.Object.ActiveInHierarchy, false, 'the finish camera waits hidden')
CheckEq(fincam.enum_finishType, 'BasketBall')
CheckEq(#fincam.mpart_arrayEffect, 4, 'the hoop has four effects')
CheckNear(TimeScale(), 1, 1e-9)

EnterTrigger(finish, car)
AdvanceFrames(1)
CheckEq(follow.Enabled, false, 'the follow camera is off')
CheckEq(fincam.Object.ActiveInHierarchy, true, 'the finish camera took over')
CheckNear(TimeScale(), 0.5, 1e-9, 'slow motion')
CheckEq(Static.StaticVariables.mGameState, 'None')
CheckEq(LogCount('---- Calling LC'), 1)

local t0 = GameTime()
Advance(1.8)
CheckNear(TimeScale(), 0.5, 1e-9, 'still slowed before the game second is up')
Advance(0.4)
CheckNear(TimeScale(), 1, 1e-9, 'the slow motion ended')
CheckNear(GameTime() - t0, 1.2, 0.05)
local fx = fincam.mpart_arrayEffect
CheckEq(fx[1]:IsPlaying(), true, 'the first burst (0.5 s) went off')
CheckEq(fx[2]:IsPlaying(), true, 'the second burst (1.0 s) went off')
CheckEq(fx[3]:IsPlaying(), false, 'the third burst waits for 1.5 s')
WaitUntil(function() return fx[4]:IsPlaying() end, 3, 'the last burst')
CheckNear(GameTime() - t0, 2.0, 0.05, 'the fourth burst at 2 game seconds')
