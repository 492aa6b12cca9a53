-- The page-state menu's daily bonus pop-up in "F_Menu": due on a first run, it opens over the main
-- menu about a second after the menu shows, with day 1's tile and the countdown to midnight; its
-- claim pays the day's coins (the coin bar follows) and it does not come back the same day. A visit
-- on the next day offers day 2; a day missed starts over at day 1, and closing it pays nothing.
local menu = require('lib.menu')
Launch{fresh = true}
SetPref('IsGotWelcomeGift', 'true')  -- past the first run: the start goes straight to the menu
SetClock('2026-03-10 21:30:00')
Launch()
WaitForScene('MenuPage', 15)
-- The menu ad opens over the first menu and survives scene loads; its close button grows in 2.5 s
-- after it shows.
menu.CloseMenuAd()

local function OpenMenu()
  LoadScene('F_Menu')
  WaitUntil(function() return Static.StaticVariables.mGameState == 'Menu' end, 5, 'the main menu')
end
local function WaitPopUp()
  WaitUntil(function() return IsClickable('/UI/DailyBonusPage/Panel/Claim') and IsClickable('/UI/DailyBonusPage/Panel/Close') end,
            3, 'the daily bonus pop-up')
end
local function TileShown()
  local shown = {}
  for day = 1, 6 do
    if Find('/UI/DailyBonusPage/Panel/Day' .. day, true).Active then shown[#shown + 1] = day end
  end
  return shown
end

LoadScene('F_Menu')
local shownAt = GameTime()
AdvanceFrames(1)
CheckEq(Find('/UI/CoinBar/Coins').Text.text, '0', 'the coin bar shows the page-state balance')
WaitUntil(function() return Find('/UI/DailyBonusPage', true).Active end, 3, 'the daily bonus pop-up')
CheckNear(GameTime() - shownAt, 1.0, 0.1, 'a second after the main menu starts to show')
WaitPopUp()
CheckEq(Static.StaticVariables.mGameState, 'Menu', 'the pop-up leaves the state at Menu')
CheckEq(TileShown(), {1}, 'day 1 of the streak')
CheckEq(Find('/UI/DailyBonusPage/Panel/Timer').Text.text, 'Bonus Ends in\n02:30:00')
CheckEq(WhyNotClickable('/UI/MenuPage/Settings'), 'covered by /UI/DailyBonusPage/Panel')

Click('/UI/DailyBonusPage/Panel/Claim')
CheckPref('_TotalCoins', 500)
CheckPref('IsDailyBonusClaimed', 1)
AdvanceFrames(1)
CheckEq(Find('/UI/CoinBar/Coins').Text.text, '500')
Advance(0.4)
CheckEq(Find('/UI/DailyBonusPage', true).Active, false, 'closed after the claim')
Click('/UI/MenuPage/Settings')
WaitUntil(function() return Static.StaticVariables.mGameState == 'Settings' end, 5, 'the settings page')

-- Back the same day: nothing is due.
OpenMenu()
Advance(3)
CheckEq(Find('/UI/DailyBonusPage', true).Active, false, 'claimed today')

-- The next evening: day 2 pays 1000.
SetClock('2026-03-11 20:00:00')
OpenMenu()
WaitPopUp()
CheckEq(TileShown(), {2})
Click('/UI/DailyBonusPage/Panel/Claim')
CheckPref('_TotalCoins', 1500)

-- A day missed: the streak starts over; CLOSE keeps the coins as they are.
SetClock('2026-03-13 09:00:00')
OpenMenu()
WaitPopUp()
CheckEq(TileShown(), {1}, 'a missed day starts over')
Click('/UI/DailyBonusPage/Panel/Close')
Advance(0.4)
CheckEq(Find('/UI/DailyBonusPage', true).Active, false)
CheckPref('_TotalCoins', 1500)
CheckEq(Static.StaticVariables.mGameState, 'Menu')

-- The coin bar follows the balance whoever changes it.
SetPref('_TotalCoins', 4200)
AdvanceFrames(1)
CheckEq(Find('/UI/CoinBar/Coins').Text.text, '4200')

-- MORE GAMES opens the more-games list of the ad object over the menu; its close button closes it.
Click('/UI/MenuPage/MoreGames')
AdvanceFrames(1)
local list = Find('/PromoCanvas/MoreGamesList', true)
CheckEq(list.ActiveInHierarchy, true, 'the more-games list')
Click(list:Child('Panel/Close'))
AdvanceFrames(1)
CheckEq(list.ActiveInHierarchy, false)

-- GARAGE on the main menu leads to the garage.
Click('/UI/MenuPage/Garage')
WaitForScene('LoadingScene', 2)
WaitForScene('Garage', 10)
