-- The arcade car of the TestArcade scene on the player's path: the input axes drive it forward,
-- steer it right and brake it to a stop; and the scene's quality follows the graphics memory.
SetGraphicsMemory(2048)
Launch()
-- A first run holds the first scene on the welcome page until its terms are accepted.
WaitUntil(function() return IsClickable('Accept') end, 5, 'the welcome page')
Click('Accept')
-- The start-up leaves the first scene for the menu on its own; the test scene comes after that.
WaitForScene(SceneNames()[2], 8)
LoadScene('TestArcade')
AdvanceFrames(2)
CheckEq(QualityLevel(), 5, 'more than 1024 MB of graphics memory: the highest level')
CheckEq(Static.StaticVariables.mDeviceQuality, 'HighEnd')

local car = Find('/ArcadeCar')
local drive = car.GOdrive
Advance(0.5)
Check(drive:IsGrounded(), 'the car stands on the ground')
CheckNear(drive:MPH(), 0, 0.5, 'at rest')

SetAxis('Vertical', 1)
Advance(3)
Check(drive:MPH() > 40, 'full throttle for 3 s: past 40 mph, got ' .. drive:MPH())
Check(car.Position.z > 15, 'it went forward')
CheckNear(car.Position.x, 0, 0.5, 'and straight')

SetAxis('Horizontal', 1)
Advance(1)
Check(car.Position.x > 2, 'steering right takes it right')
SetAxis('Horizontal', 0)

-- At speed the reverse thrust builds up over the smoothing time (3 s) before it bites.
SetAxis('Vertical', -1)
Advance(1)
Check(drive:MPH() > 40, 'one second into the brake the car still runs, got ' .. drive:MPH())
Advance(4)
Check(drive:MPH() < 0, 'five seconds of reverse input: braked and reversing, got ' .. drive:MPH())
