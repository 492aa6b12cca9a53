-- time-limit: 60
-- The device, store and log calls against the shipped start: the clock the game reads, the
-- network it can reach, the graphics memory it sizes its quality by, notifications, the
-- preference store and data folder, the log and settings, the fixture server and the ad seed.
local menu = require('lib.menu')

-- The clock: pinned, shifted, and given back to the device.
SetClock('2026-12-22 09:00:00')
local d = LocalDate()
CheckEq({d.year, d.month, d.day, d.hour, d.weekday}, {2026, 12, 22, 9, 2}, 'a Tuesday morning')
ClearClock()
local now = Now()
CheckGt(now - os.time{year = 2026, month = 12, day = 22, hour = 9}, 0, 'the device clock again')
SetClockOffset(3600)
CheckNear(Now() - now, 3600, 5, 'an hour ahead of the device')
ClearClock()

-- The network: offline, the first scene cannot read the configuration; back online it can.
GoOffline()
CheckEq(Reachability(), 'none')
Launch{fresh = true}
menu.ToTheMenu()
CheckEq(Static.AdManager.instance:isWifi_OR_Data_Availble(), false)
GoOnline()
SetReachability('carrier')
CheckEq(Reachability(), 'carrier')
CheckEq(Static.AdManager.instance:isWifi_OR_Data_Availble(), true)
SetReachability('auto')

-- The graphics memory the device reports chooses the quality level at the next launch.
SetGraphicsMemory(512)
Launch()
CheckEq(GraphicsMemory(), 512)

-- Notifications: the one the app was opened from, and one that falls due during the run.
SetOpenedFromNotification('Reward')
Launch()
CheckEq(OpenedFromNotification(), 'Reward')
SetOpenedFromNotification(nil)
ScheduleNotification{id = 11, delay = 60, title = 'Kickramp', message = ' Your coins wait', data = 'General'}
SetClockOffset(120)  -- two minutes on
Advance(1)
ClearClock()
local shown = ShownNotifications()
CheckEq(shown[#shown].id, 11)
CheckEq(shown[#shown].data, 'General')

-- The preference store in its own types.
SetPrefFloat('MusicLevel', 1)
CheckEq(math.type(PrefFloat('MusicLevel')), 'float')
CheckEq(PrefFloat('NoSuchKey', 0.5), 0.5)
SetPref('SoundOn', 'false')
CheckEq(PrefString('SoundOn'), 'false')
CheckEq(HasPref('SoundOn'), true)
CheckContains(PrefKeys(), 'MusicLevel')
DeletePref('SoundOn')
CheckEq(HasPref('SoundOn'), false)

-- The data folder holds the store's file; a fresh start empties the store.
CheckEq(DataFileExists('prefs.sqlite'), true)
CheckContains(DataFiles(), 'prefs.sqlite')
CheckNe(DataDir(), '')
DeleteAllPrefs()
CheckEq(#PrefKeys(), 0)

-- The log of this launch, and the settings in force.
ClearLog()
Log('reached the store checks')
CheckEq(#LogSearch('reached the store'), 1)
CheckEq(LogLines()[#LogLines()].level, 'info')
CheckEq(#LogLines('error'), 0, 'nothing failed since the log was cleared')
SetSetting('render.quality', 2)
CheckEq(Setting('render.quality'), 2)

-- The fixture server: a file beside the script at a known URL, then stopped.
local base = ServeFixtures('fixtures')
CheckEq(FixtureUrl('/beeper.json'), base .. '/beeper.json')
StopFixtures()

-- The ad seed restarts the fill decisions of a rate policy: the same seed, the same answers.
SetAdPolicy('primary.interstitial', {policy = 'rate', fill_rate = 0.5, latency_s = 0.1})
local function FirstAnswers()
  SetAdSeed(7)
  Launch()
  Advance(6)
  local out = {}
  for _, e in ipairs(AdJournal()) do
    if e:find('interstitial', 1, true) then out[#out + 1] = e end
  end
  return out
end
local first = FirstAnswers()
CheckGt(#first, 0, 'the launch asked for interstitials')
CheckEq(FirstAnswers(), first, 'a seed gives the same fills')

-- A sound record cleared is empty until the next sound.
ClearSoundStarts()
CheckEq(#SoundStarts(), 0)
