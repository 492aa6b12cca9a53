// Names of the shared enumerations for scene files, scripts and messages.
#include "game/state/game_enums.h"

#include "engine/core/registry.h"

namespace kickramp {

// The table repeats the header's enumerators by hand, names and numbers alike, so a new state
// needs an entry in both places. A number that differed here would make a scene naming the state
// mean something other than the code does.
KR_REGISTER_ENUM(eGameState, {{"None", 0},
                              {"Menu", 1},
                              {"LevelSelection", 2},
                              {"VehicleSelection", 3},
                              {"Settings", 4},
                              {"Store", 5},
                              {"Shop", 6},
                              {"GamePlay", 7},
                              {"Pause", 8},
                              {"LevelFailed", 9},
                              {"LevelWin", 10},
                              {"Theme", 11},
                              {"SpecialOffer", 12},
                              {"TimeAttack", 13},
                              {"Rate", 14},
                              {"Share", 15},
                              {"TimeAttackComplete", 16},
                              {"ResumeLevel", 17},
                              {"FreeCash", 18},
                              {"ModeSelection", 19}});
KR_REGISTER_ENUM(eMODE, {{"None", 0}, {"Levels", 1}, {"FreeRoam", 2}});
// These are not the numbers of the stored "sv_iprefControls" setting: 0 means tilt there, but None
// here.
KR_REGISTER_ENUM(eCONTROLS, {{"None", 0}, {"Steering", 1}, {"Button", 2}});
KR_REGISTER_ENUM(eDEVICEQUALITY, {{"None", 0}, {"Low", 1}, {"Medium", 2}, {"HighEnd", 3}});
// Zero is a real source here, Menu; silence is NOSound, 3. A zero value therefore does not mean
// "nothing", as it does in the effect sounds below.
KR_REGISTER_ENUM(eBGSoundSource, {{"Menu", 0}, {"GamePlay", 1}, {"Upgrade", 2}, {"NOSound", 3}});
// The silent entry is spelled noSound and is 0, unlike NOSound in the table above, so the two
// names cannot be swapped.
KR_REGISTER_ENUM(eEffectSoundSource, {{"noSound", 0},
                                      {"Button", 1},
                                      {"LevelFail", 2},
                                      {"LevelComplete", 3},
                                      {"ArrowPull", 4},
                                      {"ArrowHit", 5},
                                      {"ArrowRelease", 6},
                                      {"LevelFailResume", 7}});
KR_REGISTER_ENUM(FinishType, {{"None", 0}, {"BasketBall", 1}, {"Dinosaur", 2}, {"Toilet", 3}});
// There is no None entry: a zero value selects FreeHand.
KR_REGISTER_ENUM(eCAMERA_MODE, {{"FreeHand", 0}, {"Static", 1}});

}  // namespace kickramp
