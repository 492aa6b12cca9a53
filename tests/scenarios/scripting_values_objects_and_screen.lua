-- time-limit: 60
-- draws: gl
-- Values, object lookups and the screen on level 1: vectors and rotations as the game stores
-- them, the scene's roots and outline, the registered statics, children and components of an
-- object, time scaled against real time, and an offscreen run that draws, presents and writes
-- a picture.
SetSetting('render.offscreen', true)
Launch{fresh = true}
SetPref('SelectedLevel', 1)
SetPref('UnlockedLevels', 1)
LoadScene('InGame1')
Advance(0.5)

local car = FindWithTag('Player')
car.Rotation = Quat(0, 0, 0, 1)
CheckNear(car.EulerAngles, Vec3(0, 0, 0), 1e-3, 'the unit rotation faces along z')
car.Rotation = Euler(0, 90, 0)
CheckNear(car.EulerAngles.y, 90, 1e-3)
local size = Vec2(ScreenSize())
CheckGe(size.x, size.y, 'a landscape screen')
CheckLe(ScreenCenter('/InGameUI/Pages/Help/GotIt').x, size.x)
CheckNe(car.Position, Vec3(0, 0, 0))

-- The scene's roots and its outline name the level's parts.
local names = {}
for _, r in ipairs(Roots()) do names[#names + 1] = r.Name end
CheckContains(names, 'InGameUI')
CheckContains(Tree(car), 'VehiclePhysicsController')
CheckContains(StaticNames(), 'StaticVariables.mGameState')

-- An object's children and components.
local ui = Find('InGameUI')
CheckNil(ui:TryChild('NoSuchPage'))
CheckNotNil(ui:TryChild('Pages/Pause'))
local types = {}
for _, c in ipairs(car:Components()) do types[#types + 1] = c.TypeName end
CheckContains(types, 'VehiclePhysicsController')

-- Game time follows the time scale; real time does not.
local g, r = GameTime(), RealTime()
SetTimeScale(0.5)
Advance(1)
CheckNear(GameTime() - g, 0.5, 1e-3)
CheckNear(RealTime() - r, 1, 1e-3)
SetTimeScale(1)

-- The offscreen run draws without a window: nothing is presented, the 3D resolution is the
-- quality level's share, and a picture is written.
PresentIntervals()
Advance(1)
CheckEq(#PresentIntervals(), 0, 'no window presents its frames')
CheckGe(ResolutionScale(), 0.5)
CheckLe(ResolutionScale(), 1)
local file = DataDir() .. '/level1.png'
Screenshot(file)
CheckEq(DataFileExists('level1.png'), true)
CheckEq(ReadDataFile('level1.png'):sub(2, 4), 'PNG')
