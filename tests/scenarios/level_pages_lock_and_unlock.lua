-- The level pages show what is open and refuse what is locked, on each path's own progress:
-- "MenuPage" by "UnlockedLevels", the page-state menu's carousel and the showroom's level list by
-- "_UnlockedLevel". Progress made later opens the next level the next time the page is built.
local menu = require('lib.menu')
Launch{fresh = true}
SetPref('IsGotWelcomeGift', 'true')  -- past the first run: the start goes straight to the menu
Launch()
WaitForScene('MenuPage', 15)
-- The menu ad opens over the first menu and survives scene loads; its close button grows in 2.5 s
-- after it shows.
menu.CloseMenuAd()
AdvanceFrames(1)

local function OpenLevelPage()
  Click('PlayButton')
  Advance(1.9)
  if TryFind('GotItButton') then Click('GotItButton') end  -- the hint of the first visit
  Click('SelectButton')
  Advance(1.9)
end
local function Locked(n) return Find('Level (' .. n .. ')'):Child('Lock').Image.Enabled end

-- MenuPage: level 1 open, level 2 locked and refused.
OpenLevelPage()
CheckEq({Locked(1), Locked(2), Locked(5)}, {false, true, true})
Click('Level (2)')
Advance(0.2)
CheckEq(SceneName(), 'MenuPage', 'a locked level loads nothing')
CheckNil(Pref('SelectedLevel'))
-- Level 1 completed ("UnlockedLevels" raised): the rebuilt page opens level 2.
SetPref('UnlockedLevels', 2)
Static.Loading.LevelToLoad = 'MenuPage'
LoadScene('Loading')
WaitForScene('MenuPage', 10)
AdvanceFrames(1)
OpenLevelPage()
CheckEq({Locked(1), Locked(2), Locked(3)}, {false, false, true})

-- The page-state carousel: swiping to a locked level greys PLAY and refuses it; back on an open
-- level it is green and pressable. Every centred level is saved as the selection at once.
SetPref('_UnlockedLevel', 2)
LoadScene('F_Menu')
local function State() return Static.StaticVariables.mGameState end
WaitUntil(function() return State() == 'Menu' end, 5, 'the main menu')
Advance(1.5)
if Find('/UI/DailyBonusPage', true).Active then Click('/UI/DailyBonusPage/Panel/Close') end
WaitUntil(function() return IsClickable('/UI/MenuPage/Play') end, 5, 'PLAY')
Click('/UI/MenuPage/Play')
WaitUntil(function() return State() == 'LevelSelection' end, 5, 'the level page')
local carousel = FindComponent('SwipeSelector')
local function Swipe(dx)
  local w, h = ScreenSize()
  MovePointer(w / 2, h / 2)
  PressPointer()
  for i = 1, 10 do
    AdvanceFrames(1)
    MovePointer(w / 2 + dx * i / 10, h / 2)
  end
  AdvanceFrames(1)
  ReleasePointer()
  Advance(0.5)
end
local play = '/UI/LevelsPage/PlayBtn'
Swipe(-400)
CheckEq(carousel.currentValue, 1)
CheckPref('SC_CurrentSelectedLevel', 2)
CheckEq(Find(play).Image.color, Color(0, 1, 0, 1), 'level 2 is open')
Swipe(-400)
CheckEq(carousel.currentValue, 2)
CheckPref('SC_CurrentSelectedLevel', 3)
CheckEq(Find(play).Image.color, Color(0.5, 0.5, 0.5, 0.5), 'level 3 is locked')
CheckEq(WhyNotClickable(play), 'not interactable')
Swipe(400)
CheckEq(carousel.currentValue, 1)
CheckEq(Find(play).Image.color, Color(0, 1, 0, 1))
Check(IsClickable(play), 'pressable again')

-- The showroom's level list: level 3 locked, its press refused; level 2 plays.
Static.StaticVariables.str_SceneToLoad = 'F_Upgrade'
LoadScene('LoadingScene')
WaitForScene('F_Upgrade', 10)
Advance(1.5)
Click('/UI/Buttons/Play')
Advance(1)
local list = '/UI/LevelSelectPage/Panel/Scroll/Content/'
CheckEq(Find(list .. 'Level 2/Lock', true).Active, false)
CheckEq(Find(list .. 'Level 3/Lock').Active, true)
Click(list .. 'Level 3')
CheckLog('---- This is Locked Level 3')
Advance(0.2)
CheckEq(SceneName(), 'F_Upgrade')
Click(list .. 'Level 2')
CheckPref('SC_CurrentSelectedLevel', 2)
WaitForScene('LoadingScene', 2)
WaitForScene('F_Game_New', 10)
