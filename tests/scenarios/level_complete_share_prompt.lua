-- time-limit: 90
-- After level 4, one of the configured sharing levels ("ShareInLvls" 4_8_12 of the bundled common
-- file), the level-complete page's Next button tells the ad orchestration, which raises the share
-- prompt of the persistent ad object 1 s later. The prompt carries the social panel (the next
-- network to follow), the like button and the subscribe button; sharing is answered once.
local menu = require('lib.menu')
Launch{fresh = true}
WaitUntil(function() return IsClickable('Accept') end, 5, 'the welcome page')
Click('Accept')
WaitForScene('MenuPage', 6)
WaitUntil(function() return FindComponent('XMLLoadHandler').IsXmlDataLoaded end, 5, 'the common file to be read')
-- The menu ad opens over the first menu; its close button grows in 2.5 s after it shows.
menu.CloseMenuAd()
local ads = FindComponent('AdManager')
CheckContains(ads.SharingPopInLevels, 4)

SetPref('SelectedLevel', 4)
SetPref('UnlockedLevels', 4)
LoadScene('InGame4')
Advance(1)  -- the level start's banner is up
FindComponent('GameManager'):LevelCompleteCall()
WaitUntil(function() return IsClickable('/InGameUI/Pages/LevelComplete/Next') end, 5, 'the level-complete page')
WaitUntil(function() return #Banners() == 1 and Banners()[1].width == 600 end, 3,
          'the level-complete page to swap the banner for the medium rectangle')

local prompt = Find('/AdManager/PopUpCanvas/SharePopUp')
Click('/InGameUI/Pages/LevelComplete/Next')
Advance(0.8)
CheckEq(prompt.ActiveInHierarchy, false, 'the prompt waits its 1 s')
Advance(0.5)
CheckEq(prompt.ActiveInHierarchy, true, 'the share prompt after the level')
Check(Find('/AdManager/PopUpCanvas/SharePopUp/Panel/SocialPanel/FacebookBtn').ActiveInHierarchy,
      'the social panel offers the first network')
CheckEq(PrefInt('ScocialBtnType', 0), 1)

Click('/AdManager/PopUpCanvas/SharePopUp/Panel/Like')
CheckPref('FBlikeEvent', 1)
Click('/AdManager/PopUpCanvas/SharePopUp/Panel/Share')
CheckPref('IsFBShared', 'true')
CheckEq(prompt.ActiveInHierarchy, false, 'sharing closes the prompt')
CheckNoLog('Internal Advertisement Got Error')
