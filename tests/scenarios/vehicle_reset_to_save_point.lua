-- The way back onto the course: a vehicle on its roof beside the road is put back by the HUD's RESET
-- button (before any save point: at the checkpoint it started from) and by the R key (after a save
-- point: there), each after a short pause in which it stands still; outside play both do nothing.
-- time-limit: 60
Launch{fresh = true}
SetPref('SelectedLevel', 1)
SetPref('UnlockedLevels', 1)
LoadScene('InGame1')
Advance(0.5)
Click('/InGameUI/Pages/Help/GotIt')
Advance(0.1)
Click('/InGameUI/ControlSelection/Panel/Done')
Advance(0.2)
CheckEq(Static.StaticVariables.mGameState, 'GamePlay')

local car = FindWithTag('Player')
local body = car.RigidBody
local lm = FindComponent('LevelManager')
local holder = FindComponent('InGameCarHandler')
local recovery = FindComponent('VehicleRecovery')
local function Upended(at)
  car.Position = at
  car.Rotation = Euler(0, 40, 180)
  body.velocity = Vec3(3, 0, 2)
end
local function Upright() return math.abs(car.EulerAngles.z) < 1 and math.abs(car.EulerAngles.x) < 1 end

-- No save point yet: RESET puts it back at the start checkpoint after the pause.
CheckNil(holder.Savepoint)
Upended(lm.checkPoints[1].Position + Vec3(9, 1, 30))
Click('/InGameUI/Hud/ResetButton')
Advance(0.3)
CheckEq(recovery:Recovering(), true, 'the pause before the vehicle is put back')
CheckEq(body.isKinematic, true, 'the vehicle stands still during the pause')
Click('/InGameUI/Hud/ResetButton')  -- a second press during the pause changes nothing
Advance(0.4)
CheckEq(recovery:Recovering(), false)
CheckNear(car.Position, lm.checkPoints[1].Position, 0.3, 'back at the checkpoint it started from')
Check(Upright(), 'on its wheels, facing along the road')
CheckEq(body.isKinematic, false, 'free to drive again')
local v = body.velocity
CheckLt(math.sqrt(v.x * v.x + v.z * v.z), 0.5, 'it starts again from rest')

-- Past the save point the R key puts it back there, on the road and facing along it.
local save = Find('SavePoint')
EnterTrigger(save, car)
LeaveTrigger(save, car)
CheckEq(holder.Savepoint, save, 'the save point was recorded')
Upended(save.Position + Vec3(-8, 2, 15))
TapKey('R')
Advance(0.3)
CheckEq(body.isKinematic, true)
Advance(0.5)
CheckNear(car.Position, save.Position, 0.3, 'back at the save point')
Check(Upright(), 'upright at the save point')
CheckLt(math.abs(car.Position.y - save.Position.y), 0.7, 'at road height, not dropped from the top of the volume')
Advance(1)
CheckLt((car.Position - save.Position):Length(), 1, 'it stays put on the road')

-- Paused, the key does nothing.
Click('/InGameUI/Hud/PauseButton')
Advance(0.1)
local where = car.Position
car.Position = where + Vec3(5, 0, 0)
TapKey('R')
Advance(0.1)
CheckEq(recovery:Recovering(), false, 'no recovery outside play')
CheckNear(car.Position, where + Vec3(5, 0, 0), 0.01)
