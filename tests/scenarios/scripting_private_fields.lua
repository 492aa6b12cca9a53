-- Private state a component keeps for itself is reached by its own name like the fields a scene
-- sets: a script reads it to check a run and writes it to set a case up.
local menu = require('lib.menu')
menu.ToTheMenu()
LoadScene('InGame1')
Advance(1)
local gm = Static.GameManager._instance
CheckEq(gm.isLevelComplete, false, 'a level just begun')
CheckEq(gm.canHit, true)

-- A level already failed cannot be completed: the completion call leaves everything as it was.
local unlocked = Pref('UnlockedLevels')
gm.isLevelFailed = true
gm:LevelCompleteCall()
CheckEq(gm.isLevelComplete, false, 'a failed level stays uncompleted')
CheckEq(Pref('UnlockedLevels'), unlocked)

gm.isLevelFailed = false
gm:LevelCompleteCall()
CheckEq(gm.isLevelComplete, true, 'the completion sets its private flag')
