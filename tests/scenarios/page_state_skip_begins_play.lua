-- The skip button of a page-state level's selection page begins play through the page flow: the
-- HUD shows, the vehicle's door object is hidden, and level 1 (only) shows its help panel.
local rows = {
  {level = 1, help = true},
  {level = 2, help = false},
}
for _, r in ipairs(rows) do
  Launch{fresh = true}
  WaitUntil(function() return IsClickable('Accept') end, 5, 'the welcome page')
  Click('Accept')
  WaitForScene(SceneNames()[2], 10)
  SetPref('SC_CurrentSelectedLevel', r.level)
  Static.StaticVariables.str_SceneToLoad = 'Levels'
  LoadScene('LoadingScene')
  WaitForScene('Levels', 15)
  AdvanceFrames(2)
  CheckEq(Static.StaticVariables.mGameState, 'VehicleSelection')
  local door = FindWithTag('Player'):Child('Door')
  door.Active = true  -- open, as the get-in sequence leaves it
  -- The menu ad may open over the page first; it is closed.
  local skip, close = '/InGameUI/VehicleSelection/Skip', '/PromoCanvas/MenuAdPage/Picture/Close'
  WaitUntil(function() return IsClickable(skip) or IsClickable(close) end, 5, 'the skip button or the menu ad')
  if IsClickable(close) then Click(close) end
  WaitUntil(function() return IsClickable(skip) end, 5, 'the skip button')
  Click(skip)
  local what = 'level ' .. r.level
  CheckEq(Static.StaticVariables.mGameState, 'GamePlay', what .. ': play begins')
  CheckEq(Find('/InGameUI/Pages/Help', true).Active, r.help, what .. ': the help panel')
  CheckEq(door.Active, false, what .. ': the door object is hidden')
  CheckEq(Find('/InGameUI/Hud').Active, true, what .. ': the HUD')
end
