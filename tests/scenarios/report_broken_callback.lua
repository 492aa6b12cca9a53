-- expect-exit: 2
-- expect-output: report_broken_callback\.lua:13: attempt to index a nil value .local 'page'..stack traceback:
-- An error in a script function the game calls back is a broken script, reported at the line in
-- the function with its traceback, even though the game made the call: here the rewarded video's
-- end, during a frame.
local menu = require('lib.menu')
Launch{fresh = true}
SetPref('IsGotWelcomeGift', 'true')
Launch()
WaitForScene('MenuPage', 15)
menu.CloseMenuAd()
Static.AdManager.instance:ShowRewardVideoWithCallback(function(rewarded)
  local page = nil; return page.coins
end)
WaitUntil(function() return ShownAd() ~= nil end, 5, 'the rewarded video')
FinishAd()
Advance(1)
Fail('the callback should have stopped the script')
