-- The cross-promotion on a fresh machine with no network beyond the bundled configuration server:
-- the menu ad opens over the first menu with its picture; the main menu's "More games" button opens
-- the more-games list on one promoted game, whose tile opens that game's store page through the
-- host (recorded, not opened), as does the fixed store-page button; each opening shows the next
-- game.
local menu = require('lib.menu')
Launch{fresh = true}
menu.ToTheMenu()

-- The menu ad: the first menu-ad picture of the category's file, on the persistent ad object.
WaitUntil(function() return Find('/PromoCanvas/MenuAdPage', true).Active end, 5, 'the menu ad')
CheckEq(Find('/PromoCanvas/MenuAdPage').MenuAdPageHandler:HasPicture(), true, 'with its picture')
CheckEq(IsClickable('/PromoCanvas/MenuAdPage/Picture/Close'), false, 'no way out at first')
menu.CloseMenuAd()
CheckEq(Find('/PromoCanvas/MenuAdPage', true).Active, false)

-- The more-games list is built once its pictures have arrived.
WaitUntil(function() return FindComponent('MoreGamesHandler', true).IsCreatedMGList end, 5, 'the more-games list')
ClearHostRecords()
Click('MoreGamesListBtn')
CheckEq(Find('/PromoCanvas/MoreGamesList', true).Active, true, 'the list opens')
CheckEq(Find('/PromoCanvas/MoreGamesList/Panel/Tiles/Tile1').Active, true, 'on the first game')
CheckEq(Find('/PromoCanvas/MoreGamesList/Panel/Tiles/Tile2', true).Active, false)
Click('/PromoCanvas/MoreGamesList/Panel/Tiles/Tile1')
CheckEq(OpenedLinks()[1], 'market://details?id=com.kickramp.monstertrucks', 'its store page')
Click('/PromoCanvas/MoreGamesList/Panel/StorePage')
CheckEq(OpenedLinks()[2], 'market://search?q=pub:Farrowind', "the publisher's store page")
Click('/PromoCanvas/MoreGamesList/Panel/Close')
CheckEq(Find('/PromoCanvas/MoreGamesList', true).Active, false)

Click('MoreGamesListBtn')
CheckEq(Find('/PromoCanvas/MoreGamesList/Panel/Tiles/Tile2').Active, true, 'the next opening shows the next game')
Click('/PromoCanvas/MoreGamesList/Panel/Tiles/Tile2')
CheckEq(OpenedLinks()[3], 'market://details?id=com.kickramp.skyjumper')
CheckEq(#OpenedLinks(), 3)
