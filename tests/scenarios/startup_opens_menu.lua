-- A fresh start: the first scene carries the persistent sound player and the configuration
-- loader, reads the bundled configuration, and opens the menu (scene number 1) after a moment.
Launch{fresh = true}
CheckEq(SceneIndex(), 0)
CheckNotNil(TryFindComponent('SoundsHandler'), 'the sound player is there from the first scene')
WaitForScene(SceneNames()[2], 5)
CheckEq(SceneIndex(), 1, 'the menu is scene number 1')
CheckNotNil(TryFindComponent('SoundsHandler'), 'the sound player survived the load')
CheckEq(#FindAllComponents('SoundsHandler'), 1, 'and there is only one')
CheckNotNil(TryFindComponent('XMLLoadHandler'), 'the configuration loader survived the load')
CheckNoLog('Internal Advertisement Got Error')
