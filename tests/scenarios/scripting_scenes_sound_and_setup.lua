-- The scripting calls for building scenes, sound records, the frame rate, load progress and what
-- a later launch finds: a fixture scene and template beside this script, sounds by clip and source,
-- a 30 Hz run, a reminder and a cached file seeded before a launch.
local menu = require('lib.menu')

-- A scene outside the scene list, and a template instantiated into it.
LoadSceneFile('fixtures/sound_room.json', 'SoundRoom')
CheckEq(SceneName(), 'SoundRoom')
CheckEq(SceneIndex(), -1, 'a fixture scene has no place in the scene list')
local hum = Find('Hum').AudioSource
Check(hum:IsPlaying(), 'the looping sound starts with the scene')
local starts = SoundStarts('engine_loop')
CheckEq(#starts, 1)
CheckEq(starts[1].source, '/Hum')
CheckNear(starts[1].volume, 0.5, 1e-6)
CheckEq(starts[1].loop, true)

local stand = Find('Stand')
local beeper = Instantiate('fixtures/beeper.json', {parent = stand, position = Vec3(1, 2, 3)})
CheckEq(beeper.Path, '/Stand/Beeper')
CheckNear(beeper.Position.y, 2, 1e-5)
beeper.AudioSource:PlayOneShot('sounds/pickup.wav')
local shot = SoundStarts('pickup')[1]
CheckEq(shot.source, '/Stand/Beeper')
CheckEq(shot.oneShot, true)
CheckNear(shot.time, GameTime(), 1e-9, 'the record carries the game time of the start')

local log = stand:AddComponent('AudioSource')
CheckEq(log.TypeName, 'AudioSource')
CheckNotNil(stand:Component('AudioSource'))
beeper:Destroy()
AdvanceFrames(1)
CheckEq(beeper:Exists(), false, 'the object went at the end of the frame')

-- Playback position and the master volume.
local before = hum:Time()
Advance(0.5)
CheckNear(hum:Time() - before, 0.5, 0.02, 'the source played half a second on')
SetListenerVolume(0.25)
CheckNear(ListenerVolume(), 0.25, 1e-6)
SetListenerVolume(1)

-- A 30 Hz run: a second of frames is 30 frames and a second of game time.
SetFrameRate(30)
CheckNear(FrameRate(), 30, 1e-9)
local frames, game = FrameCount(), GameTime()
Advance(1)
CheckEq(FrameCount() - frames, 30)
CheckNear(GameTime() - game, 1, 1e-6)
-- Counted frame by frame (the wait asks before each frame): 30 frames to the next game second.
local asked, start = 0, GameTime()
WaitUntil(function()
  asked = asked + 1
  return GameTime() - start >= 1 - 1e-9
end, 2, 'a game second')
CheckEq(asked - 1, 30, 'frames counted one by one')
SetFrameRate(60)

-- Seeded before a launch: a reminder and a cached file are there when the game starts again.
ScheduleNotification{id = 7, delay = 3600, title = 'Come back', message = 'Your coins wait', data = 'Reward'}
WriteDataFile('GameVideoFileName_0.mp4', 'not really a video')
-- The first scene's reminder scheduler rebuilds the schedule at every start unless told not to.
SetPref('Stopnotification', 1)
Launch()
local found = false
for _, n in ipairs(ScheduledNotifications()) do
  if n.id == 7 and n.data == 'Reward' then found = true end
end
Check(found, 'the seeded reminder survives the launch')
CheckEq(ReadDataFile('GameVideoFileName_0.mp4'), 'not really a video')

menu.ToTheMenu()

-- A background load's progress is readable while it runs.
Static.Loading.LevelToLoad = 'InGame1'
LoadScene('Loading')
local seen = nil
WaitUntil(function()
  local p = LoadProgress()
  if p ~= nil and p > 0 and p < 1 then seen = p end
  return SceneName() == 'InGame1'
end, 20, 'level 1 to load through the loading page')
CheckNotNil(seen, 'the load reported progress between 0 and 1 while it ran')

-- Frame costs: one main-thread CPU time per frame once recording started.
CheckEq(#FrameCpuTimes(), 0, 'the first call starts the recording')
AdvanceFrames(5)
local cpu = FrameCpuTimes()
CheckEq(#cpu, 5)
for _, ms in ipairs(cpu) do CheckGe(ms, 0) end
CheckEq(#FrameCpuTimes(), 0, 'taken once')
