-- The input calls on level 1 and the menu's level page: the accelerometer steers on the tilt
-- scheme until the script gives it back; the keyboard's arrow keys drive through the axes; a
-- finger the system cancels lets go of the gas; the mouse wheel scrolls the level list.
local menu = require('lib.menu')
SetSetting('vehicle.mobile_input', true)
Launch{fresh = true}
SetPref('SelectedLevel', 1)
SetPref('UnlockedLevels', 1)
LoadScene('InGame1')
Advance(0.5)
Click('/InGameUI/Pages/Help/GotIt')
Advance(0.1)
Click('/InGameUI/ControlSelection/Panel/Done')
Advance(0.2)
CheckEq(Pref('sv_iprefControls'), 0, 'a fresh install steers by tilt')
local car = FindWithTag('Player').VehiclePhysicsController
CheckEq(#FindAllWithTag('Player'), 1, 'one vehicle drives')

SetTilt(0.4, 0, -0.9)
Advance(0.3)
CheckGt(car.steer, 0.3, 'tilted right: steering right')
ClearTilt()
Advance(0.3)
CheckNear(car.steer, 0, 1e-4, 'the device lies flat again')

PressKey('Up')
Advance(0.3)
CheckEq(KeyHeld('Up'), true)
CheckGt(Axis('Vertical'), 0.5, 'the up key drives the vertical axis')
CheckGt(car.throttle, 0.5)
ReleaseKey('Up')
AdvanceFrames(1)
CheckEq(KeyHeld('Up'), false)
Advance(0.5)
CheckLt(Axis('Vertical'), 0.1, 'the axis falls back once the key is up')

-- The buttons scheme: a finger on the gas that the system cancels lets go of it.
Launch()
LoadScene('InGame1')
Advance(0.5)
Click('/InGameUI/Pages/Help/GotIt')
Advance(0.1)
Click('/InGameUI/ControlSelection/Panel/ButtonsChoice')
Click('/InGameUI/ControlSelection/Panel/Done')
Advance(0.2)
car = FindWithTag('Player').VehiclePhysicsController
local gas = ScreenCenter('Gas')
BeginTouch(3, gas)
Advance(0.2)
CheckEq(car.throttle, 1)
MoveTouch(3, gas.x + 4, gas.y)
AdvanceFrames(1)
CheckEq(Touches()[1].phase, 'Moved')
CheckEq(car.throttle, 1, 'a finger that slides on the button keeps it')
CancelTouch(3)
AdvanceFrames(1)
CheckEq(Touches()[1].phase, 'Canceled')
AdvanceFrames(1)
CheckEq(#Touches(), 0)
Advance(0.1)
CheckEq(car.throttle, 0, 'a cancelled finger lets go')

-- The wheel over the garage's level list scrolls it.
SetSetting('vehicle.mobile_input', false)
SetPref('IsGotWelcomeGift', 'true')
Launch()
WaitForScene('MenuPage', 15)
menu.CloseMenuAd()
Click('GarageButton')
WaitForScene('Garage', 12)
Advance(0.5)
Find('/UI/LevelsPage', true).Active = true
Advance(0.5)
local list = Find('/UI/LevelsPage/Levels').ScrollRect
local before = list.content.anchoredPosition
MovePointer(ScreenCenter(list.Object))
ScrollPointer(0, -3)
AdvanceFrames(1)
CheckNe(list.content.anchoredPosition, before, 'the wheel moved the list')
