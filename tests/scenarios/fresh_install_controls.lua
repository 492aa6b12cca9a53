-- A fresh install with on-screen controls and no stored control scheme starts on tilt and stores 0;
-- play beginning (ControlsSet) then finds 0 and changes nothing, on level 1 (whose HUD waits behind
-- the help page) as on a later level. The HUD's toggle then goes from tilt to the wheel state.
SetSetting('vehicle.mobile_input', true)
local rows = {
  {level = 1, help = true},
  {level = 2, help = false},
}
for _, r in ipairs(rows) do
  Launch{fresh = true}
  SetPref('UnlockedLevels', 2)
  SetPref('SelectedLevel', r.level)
  LoadScene('InGame' .. r.level)
  AdvanceFrames(1)
  Advance(0.5)
  local what = 'level ' .. r.level
  if r.help then
    Click('/InGameUI/Pages/Help/GotIt')
    Advance(0.1)
    Click('/InGameUI/ControlSelection/Panel/Done')
    Advance(0.1)
  end
  CheckEq(Pref('sv_iprefControls'), 0, what .. ': tilt stored')
  CheckEq(Static.StaticVariables.mControlState, 'None', what .. ': tilt has no state of its own')
  Click('/InGameUI/Hud/ControlToggle')
  CheckEq(Pref('sv_iprefControls'), 2, what .. ': the toggle from tilt stores 2')
  CheckEq(Static.StaticVariables.mControlState, 'Steering', what)
end
