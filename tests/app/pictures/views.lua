-- The picture check's fixed views: the main menu, level 2 at its start and its level-complete page.
-- Run by tests/app/picture_check_test.cpp, with KR_PICTURE_DIR naming where the shots go.
local dir = os.getenv('KR_PICTURE_DIR')
Check(dir ~= nil and dir ~= '', 'KR_PICTURE_DIR names the folder for the shots')

Launch{fresh = true}
LoadScene('MenuPage')
Advance(3)
Screenshot(dir .. '/menu.png')

SetPref('SelectedLevel', 2)
SetPref('UnlockedLevels', 2)
LoadScene('InGame2')
Advance(6)
Screenshot(dir .. '/level.png')

FindComponent('GameManager'):LevelCompleteCall()
Advance(4)
Screenshot(dir .. '/result.png')
