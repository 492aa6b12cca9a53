-- The daily bonus scene pays day 1 at once and records the claim; the same day it sends the player
-- straight back to the menu; a day later it pays day 2, which the claim button, laid out on the
-- second tile, collects; the check mark then sits on that tile.
local menu = require('lib.menu')
Launch{fresh = true}
SetPref('IsGotWelcomeGift', 'true')  -- past the first run: the start goes straight to the menu
SetClock('2026-03-10 12:00:00')
Launch()
WaitForScene('MenuPage', 15)
LoadScene('pubg dailybonus')
AdvanceFrames(2)
CheckPref('TotalMoney', 100)
CheckPref('CurrentDayCount', 1)
CheckEq(Find('/UI/Calendar/ClaimBtn').LocalPosition.x, -389, 'claim button on the first tile')
-- The menu ad opens over the first menu and survives scene loads; its close button grows in 2.5 s
-- after it shows.
menu.CloseMenuAd()
Click('ClaimBtn')
Check(Find('/UI/Calendar/r1', true).Active, 'the first tile is marked')
Advance(2)
CheckPref('Previousvalue', 1)
CheckPref('CallTheDailyBonus', 0)

LoadScene('pubg dailybonus')
WaitForScene('MenuPage', 10)
CheckPref('TotalMoney', 100)

SetClock('2026-03-11 12:00:00')
LoadScene('pubg dailybonus')
AdvanceFrames(2)
CheckEq(SceneName(), 'pubg dailybonus')
CheckPref('TotalMoney', 300)
CheckPref('CurrentDayCount', 2)
Check(Find('/UI/Calendar/b0', true).Active, 'the first day shows as collected')
-- Where the interface lays them out, as drawn.
local function Laid(path) ScreenCenter(path) return Find(path).LocalPosition end
CheckNear(Laid('/UI/Calendar/ClaimBtn'), Vec3(-192, 102, 0), 0.01, 'claim button on the second tile')
Click('ClaimBtn')
AdvanceFrames(1)
CheckNear(Laid('/UI/Calendar/RightMark'), Vec3(-195, 83, 0), 0.01, 'the check mark on the second tile')
Advance(2)
CheckPref('Previousvalue', 2)
