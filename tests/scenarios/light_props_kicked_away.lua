-- Level 6 starts with soccer balls and bowling pins on the road: standing, they have no body; the
-- vehicle that hits one gives it a body and kicks it away along its own velocity.
LoadScene('InGame6')
Advance(1)
local ball = Find('SoccerBall 0')
local pin = Find('BowlingPin 1')
CheckNil(ball:Component('RigidBody'), 'a standing ball has no body of its own')
CheckNil(pin:Component('RigidBody'))
local car = FindWithTag('Player')
local start = ball.Position
car.RigidBody.velocity = Vec3(0, 0, 20)   -- the vehicle's own speed is what kicks
Collide(car, ball, {point = start, velocity = Vec3(0, 0, 20)})
Collide(car, pin, {point = pin.Position, velocity = Vec3(0, 0, 20)})
AdvanceFrames(2)
CheckNotNil(ball:Component('RigidBody'), 'the hit gave the ball a body')
CheckNotNil(pin:Component('RigidBody'), 'and the pin')
Advance(0.5)
CheckGt((ball.Position - start):Length(), 1, 'the ball was kicked away')
