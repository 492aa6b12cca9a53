-- The documented names reach scripts: page routines, operations of two arguments, static properties
-- on the preference store, static arrays and the scene singletons.
local menu = require('lib.menu')
menu.ToTheMenu()
LoadScene('F_Menu')
Advance(1)
local ui = Static.UIHandler.Instance
CheckEq(ui.TypeName, 'UIHandler', 'the menu records itself')

-- A page routine started from a script runs as the dispatch starts it.
ui:ShowModesPage(0)
Advance(1)
CheckEq(Static.StaticVariables.mGameState, 'ModeSelection')

-- An operation of two arguments, an enum by name: the pop-up's entrance stores its state.
local popUp = FindComponent('PopUpAnimationHandler', true)
popUp:EntryAnimation('Settings', 0)
WaitUntil(function() return Static.StaticVariables.mGameState == 'Settings' end, 3, 'the entrance to finish')

-- Static properties on the preference store and a static array.
Static.StaticVariables.iTotalCoins = 1234
CheckPref('_TotalCoins', 1234)
CheckEq(Static.StaticVariables.iTotalCoins, 1234)
CheckEq(Static.StaticVariables._BuyCost[2], 1000)
CheckEq(#Static.StaticVariables._VideoCount, 10)

-- The persistent sound player's private state.
local sh = Static.SoundsHandler.Instance
CheckEq(sh.mState, 'Menu')
sh.BGVolume = 0.3
CheckNear(sh.BGVolume, 0.3, 1e-6)

-- The follow camera's mode change in a level.
LoadScene('InGame1')
Advance(0.5)
local cam = Static.CameraSmoothFollow._instance
cam:ChangeModeOfCamera('CP1', nil)
CheckEq(cam.mMode, 'CP1')
