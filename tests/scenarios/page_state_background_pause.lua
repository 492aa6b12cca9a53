-- A phone's home key in the page-state game scenes ("F_Game_New", "Levels", "Game"): during play
-- the run stops on its pause page and the vehicle stands, however long the app is away; coming
-- back leaves it there until the player resumes. On the vehicle selection page the page only waits:
-- no pause page, and the page runs on with the app.
-- time-limit: 240
Launch{fresh = true}
WaitUntil(function() return IsClickable('Accept') end, 5, 'the welcome page')
Click('Accept')
WaitForScene(SceneNames()[2], 10)

for _, scene in ipairs({'F_Game_New', 'Levels', 'Game'}) do
  Static.StaticVariables.str_SceneToLoad = scene
  LoadScene('LoadingScene')
  WaitForScene(scene, 15)
  AdvanceFrames(2)

  -- Away from the selection page: time stands still while away and runs again on return.
  CheckEq(Static.StaticVariables.mGameState, 'VehicleSelection', scene)
  SendToBackground()
  CheckEq(TimeScale(), 0, scene .. ': time held on the selection page')
  BringToForeground()
  CheckEq(TimeScale(), 1, scene .. ': the selection page runs on')
  CheckEq(Static.StaticVariables.mGameState, 'VehicleSelection', scene .. ': still choosing')
  CheckEq(Find('/InGameUI/PausePage', true).Active, false, scene .. ': no pause page over the selection')

  local skip, close = '/InGameUI/VehicleSelection/Skip', '/PromoCanvas/MenuAdPage/Picture/Close'
  WaitUntil(function() return IsClickable(skip) or IsClickable(close) end, 5, scene .. ': the skip button or the menu ad')
  if IsClickable(close) then Click(close) end
  WaitUntil(function() return IsClickable(skip) end, 5, scene .. ': the skip button')
  Click(skip)
  CheckEq(Static.StaticVariables.mGameState, 'GamePlay', scene .. ': play begins')
  if Find('/InGameUI/Pages/Help', true).Active then Click('/InGameUI/Pages/Help/GotIt') end
  if Find('/InGameUI/ControlSelection', true).Active then Click('/InGameUI/ControlSelection/Panel/Done') end

  -- Driving when the app leaves: the pause page, and nothing moves while away, gas held or not.
  local car = FindWithTag('Player')
  SetAxis('Vertical', 1)
  Advance(1)
  SendToBackground()
  CheckEq(Static.StaticVariables.mGameState, 'Pause', scene .. ': the run pauses')
  CheckEq(Find('/InGameUI/PausePage').Active, true, scene .. ': on its pause page')
  CheckEq(TimeScale(), 0)
  local at, seconds, timer = car.Position, GameTime(), FindComponent('InGameUIHandler')._damageVal
  Advance(2)
  CheckNear(car.Position, at, 1e-4, scene .. ': the vehicle stands while away')
  CheckNear(GameTime(), seconds, 1e-6, scene .. ': no game time passes')
  BringToForeground()
  Advance(1)
  CheckEq(TimeScale(), 0, scene .. ': still paused on return')
  CheckNear(car.Position, at, 1e-4, scene .. ': the vehicle waits for the player')
  CheckEq(FindComponent('InGameUIHandler')._damageVal, timer, scene .. ': the play timer waits too')
  SetAxis('Vertical', 0)
  Click('/InGameUI/PausePage/Panel/Resume')
  CheckEq(TimeScale(), 1, scene .. ': resumed')
  CheckEq(Static.StaticVariables.mGameState, 'GamePlay')
  CheckEq(Find('/InGameUI/PausePage', true).Active, false)

  -- Paused by the player first: the trip changes nothing.
  Click('/InGameUI/Hud/PauseButton')
  WaitUntil(function() return Static.StaticVariables.mGameState == 'Pause' end, 2, scene .. ': the pause button')
  SendToBackground()
  BringToForeground()
  CheckEq(TimeScale(), 0, scene .. ': the player\'s pause holds')
  CheckEq(Static.StaticVariables.mGameState, 'Pause')
  Click('/InGameUI/PausePage/Panel/Resume')
  CheckEq(TimeScale(), 1)
end
