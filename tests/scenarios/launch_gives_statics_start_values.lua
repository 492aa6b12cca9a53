-- A launch is a new process: every static the game keeps for the process starts again from its
-- start value, whatever the run before left in it.
local cases = {
  -- static, what the run leaves in it, its start value
  {'DailyBonusScript.isDailyBonusAvaliable', true, false},
  {'UIManager.defaultpage', 'Store', ''},
  {'UIManager.present', 'Pause', ''},
  {'UIManager.prevpage', 'Menu', ''},
  {'CamForTS.clickCount', 7, 0},
  {'MenuManager.fromLevelComplete', true, false},
  {'MenuManager.DefaultMenu', 'Store', 'MainMenu'},
  {'LevelManager.currentCheckPoint', 3, 0},
  {'LevelManager.resumeScene', 'InGame2', ''},
  {'Loading.LevelToLoad', 'InGame4', 'InGame'},
  {'StaticVariables.mGameState', 'GamePlay', 'None'},
  {'StaticVariables.str_SceneToLoad', 'F_Upgrade', 'MenuScene'},
  {'StaticVariables.IsShowCameraInStart', false, true},
}

local function Split(name)
  local class, field = name:match('^(.-)%.(.+)$')
  return class, field
end

Launch{fresh = true}
for _, c in ipairs(cases) do
  local class, field = Split(c[1])
  Static[class][field] = c[2]
  CheckEq(Static[class][field], c[2], c[1] .. ' takes the value')
end

Launch()
for _, c in ipairs(cases) do
  local class, field = Split(c[1])
  CheckEq(Static[class][field], c[3], c[1] .. ' after the launch')
end
