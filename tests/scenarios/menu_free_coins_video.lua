-- The menus' free-coins buttons: the garage's FREE COINS and the page-state coin shop's video each
-- play a rewarded video; watched to the end it pays 200 page-state coins, which the coin-claim
-- pop-up announces and the menu's coin bar shows. A video closed early pays nothing.
local menu = require('lib.menu')
Launch{fresh = true}
SetPref('IsGotWelcomeGift', 'true')  -- past the first run: the start goes straight to the menu
Launch()
WaitForScene('MenuPage', 15)
-- The menu ad opens over the first menu and survives scene loads.
menu.CloseMenuAd()
SetPref('_TotalCoins', 100)
SetPref('TotalMoney', 50)

local function Watch(button)
  Click(button)
  WaitUntil(function() return ShownAd() ~= nil end, 5, 'the rewarded video')
  CheckContains(ShownAd().slot, '.rewarded')
  FinishAd()
  WaitUntil(function() return Find('CoinsClaimPopUp', true).ActiveInHierarchy end, 5, 'the coin-claim pop-up')
  CheckEq(Find('CoinsClaimPopUp'):Child('Panel/Amount').Text.text, 'Your reward 200 Coins')
end
local function CloseClaim()
  local close = Find('CoinsClaimPopUp'):Child('Panel/Close')
  WaitUntil(function() return IsClickable(close) end, 5, 'the pop-up close button')
  Click(close)
end

Click('GarageButton')
WaitForScene('Garage', 12)
Advance(0.5)
Watch('/UI/MainPage/FreeCoins')
CheckPref('_TotalCoins', 300)
CheckPref('TotalMoney', 50, 'the level-session balance is not touched')
AdvanceFrames(1)
CheckEq(Find('/UI/MainPage/CoinBar/Coins').Text.text, '300')
CloseClaim()

-- The page-state coin shop, reached from the menu's coin bar. After the garage the menu opens on
-- its level page.
LoadScene('F_Menu')
WaitUntil(function() return Static.StaticVariables.mGameState == 'LevelSelection' end, 5, 'the level page')
WaitUntil(function() return IsClickable('/UI/CoinBar/Plus') end, 5, 'the coin bar')
Click('/UI/CoinBar/Plus')
WaitUntil(function() return Static.StaticVariables.mGameState == 'Shop' end, 5, 'the coin shop')
Watch('/UI/ShopPage/FreeVideo')
CheckPref('_TotalCoins', 500)
AdvanceFrames(1)
CheckEq(Find('/UI/CoinBar/Coins').Text.text, '500')

-- Closed before its end: nothing is paid.
CloseClaim()
Click('/UI/ShopPage/FreeVideo')
WaitUntil(function() return ShownAd() ~= nil end, 5, 'the rewarded video')
SkipAd()
Advance(1)
CheckPref('_TotalCoins', 500)
