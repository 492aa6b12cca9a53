-- A fresh install starts with an empty preference store, a relaunch keeps it, and a second
-- fresh install empties it again.
Launch{fresh = true}
CheckNil(Pref('TotalMoney'), 'a fresh install has no coins stored')
SetPref('TotalMoney', 300)
SetPref('SoundOn', 'true')
Launch()
CheckPref('TotalMoney', 300)
CheckEq(Pref('SoundOn'), 'true')
CheckEq(FrameCount(), 0, 'a launch is a new process')
Advance(2)
CheckEq(FrameCount(), 120)
Launch{fresh = true}
CheckNil(Pref('TotalMoney'))
