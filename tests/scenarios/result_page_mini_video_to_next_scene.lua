-- The mini video tile of a result page plays its clip, takes taps and goes with the page: a failed
-- level shows it, the level is played again and completed (its complete page shows a tile too), and
-- the next level loads and finishes on its results page. Each page's player stays with its tile until the page goes, however often the
-- clips were prepared. The tiles show from the second launch on, once the first has fetched the
-- clips.
local menu = require('lib.menu')
Launch{fresh = true}
menu.ToTheMenu()
Launch()
menu.ToTheMenu()
menu.CloseMenuAd()
SetPref('SelectedLevel', 2)
SetPref('UnlockedLevels', 2)

local function Tile(page) return Find('/InGameUI/Pages/' .. page .. '/MiniVideoAd') end
local function CloseAd()
  AdvanceFrames(3)
  if ShownAd() then SkipAd() AdvanceFrames(2) end
end

LoadScene('InGame2')
Advance(1)
CloseAd()
local fail
for _, c in ipairs(FindAllComponents('Collider')) do
  if c.Object.Name == 'LevelFail' then fail = c.Object break end
end
EnterTrigger(fail, FindWithTag('Player'))
Advance(0.5)
Click('/InGameUI/Pages/ResumeOffer/NoThanks')
Advance(3)
CheckEq(Tile('LevelFailed').MiniVideoAdController:IsShowing(), true, 'the failed page shows a mini video')
WaitUntil(function() return Tile('LevelFailed').MiniVideoAdController:IsPlaying() end, 60, 'its clip to play')
CheckEq(WhyNotClickable('/InGameUI/Pages/LevelFailed/MiniVideoAd/Tile'), '', 'a tap reaches the tile')

LoadScene('InGame2')
Advance(1)
CloseAd()
FindComponent('GameManager'):LevelCompleteCall()
Advance(4)
WaitUntil(function() return Tile('LevelComplete').MiniVideoAdController:IsPlaying() end, 60, 'the complete page\'s clip')
LoadScene('InGame3')
Advance(1)
CheckEq(SceneName(), 'InGame3')
-- The finish results page of the other family shows its tile above its backdrop.
FindComponent('InGameUIHandler'):StartLCPage(0)
WaitUntil(function() return Find('/InGameUI/Results/MiniVideoAd').MiniVideoAdController:IsPlaying() end, 60, 'the results page\'s clip')
CheckEq(WhyNotClickable('/InGameUI/Results/MiniVideoAd/Tile'), '', 'a tap reaches the results page\'s tile')
