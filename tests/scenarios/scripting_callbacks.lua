-- time-limit: 90
-- Operations that take a callback take a script function. The rewarded video's end calls it with
-- its reward flag, the rating request when the rate prompt closes (or at once when none is due),
-- the rate prompt's answer event with nothing. A function whose owner page or scene has gone is
-- dropped; the pop-up registry closes the rate prompt and so ends a waiting rating request.
local menu = require('lib.menu')
Launch{fresh = true}
SetPref('IsGotWelcomeGift', 'true')
Launch()
WaitForScene('MenuPage', 15)
menu.CloseMenuAd()
local ads = Static.AdManager.instance
SetPref('_TotalCoins', 100)

-- A rewarded video for a page that rewards the player itself: the function hears how it ended,
-- and the default video reward pays nothing.
local ends = {}
local function heard(rewarded) ends[#ends + 1] = rewarded end
ads:ShowRewardVideoWithCallback(heard)
WaitUntil(function() return ShownAd() ~= nil end, 5, 'the rewarded video')
FinishAd()
WaitUntil(function() return #ends == 1 end, 5, 'the end of the watched video')
CheckEq(ends[1], true)
ads:ShowRewardVideoWithCallback(heard)
WaitUntil(function() return ShownAd() ~= nil end, 5, 'the second video')
SkipAd()
WaitUntil(function() return #ends == 2 end, 5, 'the end of the skipped video')
CheckEq(ends[2], false)
CheckPref('_TotalCoins', 100, 'a video with a callback pays no default reward')

-- Handed over with an owner component that is gone when the video ends: dropped.
local stand = Instantiate('fixtures/beeper.json')
Advance(1)  -- the next network of the rotation loads its video
ads:ShowRewardVideoWithCallback(heard, stand.AudioSource)
WaitUntil(function() return ShownAd() ~= nil end, 5, 'the third video')
stand:Destroy()
AdvanceFrames(1)
FinishAd()
Advance(0.5)
CheckEq(#ends, 2, 'the owner has gone: its callback is not called')
CheckLog('the page that asked for the video is gone')

-- A rating request: with no prompt due for the level the function runs at once; with one due it
-- waits for the prompt to close, as the prompt's answer event does.
ads.IsAppReviewOn = 0
ads.RatingPopInLevels = {3}
SetPref('IsRated', 'false')
local done = 0
local function rated() done = done + 1 end
ads:ShowRatePopWithCallback(2, rated)
CheckEq(done, 1, 'no prompt for level 2: called at once')

local answers = 0
local token = Static.RatePopHandler.RateSuccessCallBack.Add(function() answers = answers + 1 end)
local prompt = Find('/AdManager/PopUpCanvas/RatePopUp', true)
ads:ShowRatePopWithCallback(3, rated)
WaitUntil(function() return prompt.ActiveInHierarchy end, 3, 'the rate prompt')
CheckEq(done, 1, 'waits for the prompt')
CheckEq(Static.AdManager.Checkanyactivepopupmethod(), true)
Click(prompt:Child('Panel/Star2'))
Click(prompt:Child('Panel/ThankYou'))
CheckEq(done, 2, 'the prompt closed')
CheckEq(answers, 1, 'the answer event')
Static.RatePopHandler.RateSuccessCallBack.Remove(token)

-- The pop-up registry closes the prompt, which ends the waiting request too.
SetPref('IsRated', 'false')
ads:ShowRatePopWithCallback(3, rated)
WaitUntil(function() return prompt.ActiveInHierarchy end, 3, 'the rate prompt again')
Static.AdManager.CloseAllactivepopups()
CheckEq(prompt.ActiveInHierarchy, false)
CheckEq(Static.AdManager.Checkanyactivepopupmethod(), false)
CheckEq(done, 3, 'closing every pop-up completes the request')
CheckEq(answers, 1, 'a removed listener hears nothing')

-- A function whose scene has ended is not called: the request waits on the persistent ad object
-- while the script moves on to another scene.
ads:ShowRatePopWithCallback(3, rated)
LoadScene('F_Menu')
Static.AdManager.CloseAllactivepopups()
CheckEq(done, 3, 'handed over in the last scene: dropped')
CheckLog('was called after the scene it was handed over in had ended; dropped')
