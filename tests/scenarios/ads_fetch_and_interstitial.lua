-- time-limit: 60
-- The game, pointed at the bundled server files served on loopback, fetches its configuration
-- over HTTP when it starts and applies it; then the ad network wrapper (scene TestAds) reads the
-- configuration's values and shows an interstitial of the primary network: on screen, its events
-- delivered, and the spent object replaced by a new one on the next request.

local function journaled(name)
  for _, entry in ipairs(AdJournal()) do
    if entry == name then return true end
  end
  return false
end

local base = ServeFixtures('../../content/server')
SetSetting('config.server_url', base .. '/')
SetSetting('config.app_url', base .. '/apps/')
SetSetting('config.location_url', base .. '/location')
SetAdPolicy('primary.interstitial', {latency_s = 0.2, length_s = 3, auto_close = false})
Launch()

-- The first scene's configuration loader: location check, per-app file, common file.
local config = FindComponent('XMLLoadHandler')
WaitUntil(function() return config.IsXmlDataLoaded end, 15, 'the common file to be read')
local asked = FixtureRequests()
CheckContains(asked, '/location/json', 'the location check')
CheckContains(asked, '/apps/com.kickramp.game.xml', 'the per-app file')
CheckContains(asked, '/ads2018/allcomman.xml', 'the common file')
CheckLog('config: common file ' .. base .. '/ads2018/allcomman.xml applied')
CheckNoLog('config: common file file://', 'the common file is not read from the bundled folder directly')

-- Outside India the per-app file's secondary game identifier applies, and the wrapper reads it.
LoadScene('TestAds')
local ads = Find('/TestAdsWrapper').AllAdsHandler
CheckEq(ads.SecondaryGameID, '1000002', 'the secondary game from the per-app file')
CheckEq(ads.IsThirdNetworkOn, 0, 'FBAds On="0"')
ads:InitSecondaryNetwork()
CheckLog('secondary network initialised with game 1000002')

-- The primary interstitial: requested, loaded, shown, its close button locked while it runs.
WaitUntil(function() return journaled('primary.initialized') end, 1, 'the wrapper to initialise the primary network')
ads:RequestPrimaryInterstitial()
WaitUntil(function() return journaled('primary.interstitial.loaded') end, 5, 'the interstitial to load')
ads:ShowPrimaryInterstitial()
AdvanceFrames(2)
local shown = ShownAd()
CheckNotNil(shown, 'an ad on screen')
CheckEq(shown.slot, 'primary.interstitial')
CheckEq(shown.closeAvailable, false, 'the close button while the ad runs')
Check(journaled('primary.interstitial.opening'), 'the opening event arrived')

Advance(3.2)
CheckEq(ShownAd().closeAvailable, true, 'the close button once the ad has run')
CloseAd()
AdvanceFrames(2)
CheckNil(ShownAd(), 'the page has gone')
Check(journaled('primary.interstitial.closed'), 'the closed event arrived')

-- The closed object is spent; the next request loads a new one, 0.2 s after it was asked for.
ClearAdJournal()
local askedAt = GameTime()
ads:RequestPrimaryInterstitial()
WaitUntil(function() return journaled('primary.interstitial.loaded') end, 5, 'a new interstitial to load')
local request = AdLoadRequests()[1]
CheckEq(request.slot, 'primary.interstitial')
CheckEq(request.unit, ads.PrimaryAdUnitID)
CheckNear(request.time, askedAt, 1e-9, 'the request is journaled when it is made')
local loaded = AdJournalTimed()[1]
CheckEq(loaded.event, 'primary.interstitial.loaded')
CheckNear(loaded.time - request.time, 0.2, 0.05, 'the fill arrives after the policy latency')
CheckNoLog('--------- Internal Advertisement Got Error =')
