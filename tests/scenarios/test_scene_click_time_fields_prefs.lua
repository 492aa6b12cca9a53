-- The scripting check scene end to end: load it, click a button through the pointer, advance
-- time, read fields and the preference store, and see why the other buttons cannot be clicked.
LoadScene('TestScript')
CheckEq(Find('Status').Text.text, 'Ready')

Click('Start')
CheckEq(Find('Status').Text.text, 'Started', 'the click ran the button\'s listener')

local t0 = GameTime()
Advance(2.5)
CheckNear(GameTime() - t0, 2.5, 1e-6)

CheckEq(WhyNotClickable('Locked'), 'not interactable')
CheckEq(WhyNotClickable('Covered'), 'covered by /Canvas/Popup')
Find('Popup').Active = false
Click('Covered')
CheckEq(Find('/Canvas/Status').Text.text, 'Covered')

SetPref('TotalMoney', 150)
SetPref('SoundOn', 'true')
Launch()
CheckPref('TotalMoney', 150)
CheckEq(Pref('SoundOn'), 'true')
CheckNil(Pref('Never'))
