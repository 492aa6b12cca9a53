-- The scripting check scene: physics events on demand, fields by their own names, the game's
-- static state, time and the preference store across a relaunch.
LoadScene('TestScript')
AdvanceFrames(2)   -- colliders join the physics world at the first step

local zone = Find('Zone').TriggerLog
local car = FindWithTag('Player')
EnterTrigger('Zone', car)
CheckEq(zone.enterCount, 1, 'the zone saw the car enter')
CheckEq(zone.lastOther, 'Car')
Advance(1)
LeaveTrigger('Zone', car)
CheckEq(zone.exitCount, 1)

Collide(car, 'Wall', {point = Vec3(0, 0.5, 5.5), velocity = Vec3(0, 0, 20)})
CheckEq(car.TriggerLog.collisionCount, 1)
CheckLog('collision: /Car <- Wall')

car.RigidBody.velocity = Vec3(5, 0, 0)
Advance(1)
CheckNear(car.Position.x, 5, 0.2, 'the car moved 5 m sideways in a second')

CheckEq(Static.StaticVariables.mGameState, 'None')
Static.StaticVariables.mGameState = 'GamePlay'
CheckEq(Static.StaticVariables.mGameState, 'GamePlay')

SetPref('TotalMoney', 250)
Launch()
CheckEq(SceneIndex(), 0, 'a launch starts on the first scene')
CheckEq(Static.StaticVariables.mGameState, 'None', 'static state starts over')
CheckPref('TotalMoney', 250)
