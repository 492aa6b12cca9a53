-- Steps many scenarios share on the way into the game: local menu = require('lib.menu')
local M = {}

-- From a launch to the level-session menu "MenuPage": a first run shows the welcome page on the
-- first scene and waits until its terms are accepted; a later launch goes straight on.
function M.ToTheMenu()
  WaitUntil(function() return SceneName() == 'MenuPage' or (TryFind('Accept') ~= nil and IsClickable('Accept')) end, 15,
            'the menu or the welcome page')
  if SceneName() ~= 'MenuPage' then Click('Accept') end
  WaitForScene('MenuPage', 10)
end

-- Closes the menu ad that opens over the first menu, once its close button has grown in.
function M.CloseMenuAd(timeoutSeconds)
  WaitUntil(function() return IsClickable('/PromoCanvas/MenuAdPage/Picture/Close') end, timeoutSeconds or 5,
            'the menu ad close button')
  Click('/PromoCanvas/MenuAdPage/Picture/Close')
end

return M
