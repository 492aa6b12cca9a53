-- A phone's life in level 1, driven with the on-screen buttons: two fingers at once hold the gas
-- and steer; going to the background opens the level's own pause page and holds game time,
-- silences the music and commits the preference store to its file; coming back brings the music
-- back and leaves the level on its pause page until the player resumes it. In the menus coming
-- back runs on at once.
-- time-limit: 120
SetSetting('vehicle.mobile_input', true)
Launch{fresh = true}
SetPref('SelectedLevel', 1)
SetPref('UnlockedLevels', 1)
LoadScene('InGame1')
Advance(0.5)
Click('/InGameUI/Pages/Help/GotIt')
Advance(0.1)
Click('/InGameUI/ControlSelection/Panel/ButtonsChoice')
Click('/InGameUI/ControlSelection/Panel/Done')
Advance(0.2)

-- Two fingers on two controls at once: both count, and lifting one leaves the other held.
local car = FindWithTag('Player').VehiclePhysicsController
BeginTouch(0, ScreenCenter('Gas'))
BeginTouch(1, ScreenCenter('Right'))
Advance(0.5)
CheckEq(#Touches(), 2, 'two fingers down')
CheckEq(car.throttle, 1, 'the gas under the first finger')
CheckGt(car.steer, 0.5, 'the right button under the second finger')
EndTouch(1, ScreenCenter('Right'))
Advance(0.5)
CheckNear(car.steer, 0, 1e-4, 'the steering springs back when its finger lifts')
CheckEq(car.throttle, 1, 'the gas stays held by the other finger')
EndTouch(0, ScreenCenter('Gas'))
Advance(0.1)
CheckEq(car.throttle, 0)

-- To the background while driving.
local music = Find('/SoundsHandler/BGMusic').AudioSource
SetPref('PhoneLifeMarker', 'written-just-before-the-home-key')
CheckEq(string.find(ReadDataFile('prefs.sqlite'), 'written-just-before-the-home-key', 1, true), nil,
        'a fresh value waits in the write-ahead log')
SendToBackground()
CheckEq(InBackground(), true)
Check(string.find(ReadDataFile('prefs.sqlite'), 'written-just-before-the-home-key', 1, true) ~= nil,
      'the store was committed to its file')
CheckEq(TimeScale(), 0, 'game time stops')
CheckEq(Find('/InGameUI/Pages/Pause', true).Active, true, 'the level opens its pause page')
local held, at = music:Time(), GameTime()
Advance(1)
CheckNear(music:Time(), held, 1e-6, 'the music is silent in the background')
CheckNear(GameTime(), at, 1e-6, 'no game time passes in the background')

-- Back: the music plays on, the level waits on its pause page for the player.
BringToForeground()
CheckEq(InBackground(), false)
Advance(0.5)
CheckGt(music:Time(), held + 0.3, 'the music plays again')
CheckEq(TimeScale(), 0, 'the level stays paused')
Click('/InGameUI/Pages/Pause/Resume')
Advance(0.1)
CheckEq(TimeScale(), 1, 'the pause page resumes the level')
CheckEq(Find('/InGameUI/Hud').Active, true)

-- A level already paused by the player stays paused across the trip.
Click('/InGameUI/Hud/PauseButton')
SendToBackground()
BringToForeground()
CheckEq(TimeScale(), 0)
CheckEq(Find('/InGameUI/Pages/Pause', true).Active, true)

-- In the menus game time comes back with the app.
LoadScene('MenuPage')
Advance(0.5)
CheckEq(TimeScale(), 1)
SendToBackground()
CheckEq(TimeScale(), 0)
BringToForeground()
CheckEq(TimeScale(), 1, 'menus run on after the trip')

-- A display cut-out along the left edge (landscape): the interface lays itself out beside it, so
-- the left steering button moves clear of the cut-out and keeps working under a finger.
LoadScene('InGame1')
Advance(0.5)
local leftBefore = ScreenCenter('/InGameUI/Hud/DriveControls/Left').x
SetSetting('ui.safe_area_left', 150)
Launch()
SetPref('SelectedLevel', 1)
LoadScene('InGame1')
Advance(0.5)
Click('/InGameUI/Pages/Help/GotIt')
Advance(0.1)
Click('/InGameUI/ControlSelection/Panel/Done')
Advance(0.2)
local left = ScreenCenter('/InGameUI/Hud/DriveControls/Left')
CheckGt(left.x, leftBefore + 60, 'the left button moves out of the cut-out')
BeginTouch(2, left)
Advance(0.5)
CheckLt(FindWithTag('Player').VehiclePhysicsController.steer, -0.5, 'the moved left button steers under a finger')
EndTouch(2, left)
