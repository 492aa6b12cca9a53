-- A fresh start: the first scene carries the persistent sound player, the configuration loader and
-- the ad orchestration, reads the bundled configuration, and opens the menu (scene number 1). On a
-- first run with no welcome page in the scene the menu waits for its menu ad at most 4 s; once the
-- terms are accepted, a later launch opens it as soon as the configuration or the menu ad is there.
Launch{fresh = true}
CheckEq(SceneIndex(), 0)
CheckNotNil(TryFindComponent('SoundsHandler'), 'the sound player is there from the first scene')
WaitForScene(SceneNames()[2], 6)
CheckEq(SceneIndex(), 1, 'the menu is scene number 1')
CheckGe(GameTime(), 4, 'a first run waited for the menu ad the whole 4 s')
CheckNotNil(TryFindComponent('SoundsHandler'), 'the sound player survived the load')
CheckEq(#FindAllComponents('SoundsHandler'), 1, 'and there is only one')
CheckNotNil(TryFindComponent('XMLLoadHandler'), 'the configuration loader survived the load')
local ads = FindComponent('AdManager')
CheckEq(ads.Object.Name, 'AdManager')
CheckEq(ads.SessionCount, 1, 'the first launch is launch 1')
CheckPref('SessionCount', 1)
Check(ads.IsMenuLoaded, 'the ad manager opened the menu')
Check(not Find('LoadingCanvas', true).Active, 'the loading overlay is gone with the menu on screen')
Check(not ScreenSleepAllowed(), 'the screen stays on while the app runs')
CheckEq(#FindAllComponents('AdManager'), 1)
CheckEq(LogCount('opening the menu scene'), 1)
CheckNoLog('Internal Advertisement Got Error')

SetPref('IsGotWelcomeGift', 'true')
Launch()
WaitForScene(SceneNames()[2], 6)
CheckLt(GameTime(), 4, 'with the terms accepted the configuration or the menu ad opens the menu')
CheckEq(FindComponent('AdManager').SessionCount, 2)
CheckPref('SessionCount', 2)
CheckNoLog('Internal Advertisement Got Error')
