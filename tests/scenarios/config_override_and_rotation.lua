-- time-limit: 60
-- The per-app override against the rotations in force after start-up, with the bundled server on
-- loopback. A per-app file that is not well-formed merges nothing: the built-in rotations (1_2_3)
-- stay in force and restart, so the secondary network (code 3) starts. A usable one outside India
-- replaces the rotations, and the secondary network starts only when a rotation in force holds 3.
local base = ServeFixtures('../../content/server')
SetSetting('config.server_url', base .. '/')
SetSetting('config.app_url', base .. '/apps/')
SetSetting('config.location_url', base .. '/location')

local rows = {
  {what = 'per-app file not well-formed', perApp = '<GameData><AdType RotationType="1"',
   interstitial = '1_2_3', rewarded = '1_2_3', secondary = true, log = 'com.kickramp.game.xml: is not well-formed XML'},
  {what = 'the bundled per-app file (2_3)', perApp = nil, interstitial = '2_3', rewarded = '2_3', secondary = true},
  {what = 'a per-app file without code 3',
   perApp = '<GameData><AdType RotationType="1_2" RotationRewardType="2"/><UnityAds ID="1000003"/></GameData>',
   interstitial = '1_2', rewarded = '2', secondary = false},
}
for _, r in ipairs(rows) do
  FixtureRoute('/apps/com.kickramp.game.xml', r.perApp and {body = r.perApp} or nil)
  local asked = #FixtureRequests()
  Launch()
  WaitUntil(function() return #FixtureRequests() >= asked + 3 end, 10, r.what .. ': the configuration requests')
  Advance(1)
  local ads = FindComponent('AdManager')
  CheckEq(table.concat(ads.RotationAdsList, '_'), r.interstitial, r.what .. ': interstitial rotation')
  CheckEq(table.concat(ads.RotationVideoAdsList, '_'), r.rewarded, r.what .. ': rewarded rotation')
  CheckEq(LogContains('secondary network initialised'), r.secondary, r.what .. ': the secondary network')
  if r.log then CheckLog(r.log) end
  ClearFixtureRoutes()
end
