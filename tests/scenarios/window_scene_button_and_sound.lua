-- The window check scene: a lit 3D scene with a canvas whose button reacts to the pointer and
-- plays a sound, with music under it.
LoadScene('TestWindow')
CheckEq(Find('/Canvas/Status').Text.text, 'Click the button')
Check(Find('/Sounds/Music').AudioSource:IsPlaying(), 'the music plays on its own')
Check(not Find('/Sounds/Horn').AudioSource:IsPlaying(), 'the horn waits for the button')
Check(FindComponent('Camera').Enabled, 'a camera draws the 3D scene')
CheckNotNil(TryFindComponent('Light'), 'the scene is lit')

Click('HornButton')
CheckEq(Find('/Canvas/Status').Text.text, 'Honk!', 'the click ran the button\'s listeners')
Check(Find('/Sounds/Horn').AudioSource:IsPlaying(), 'the click played the horn')
Advance(1)
