/*
 * Registers the AdPageType enumerators with the engine's registry as pairs of name and number. The
 * list repeats the enum in the header, so a page that is added or renumbered has to change in
 * both.
 */
#include "game/ads/ad_page_type.h"

#include "engine/core/registry.h"

namespace kickramp {

KR_REGISTER_ENUM(AdPageType, {{"Menu", 0},
                              {"LvlSelection", 1},
                              {"Upgrade", 2},
                              {"InGame", 3},
                              {"Requestad", 4},
                              {"LC", 5},
                              {"LF", 6},
                              {"PreLF", 7},
                              {"PLFToLF", 8},
                              {"PLFToGame", 9},
                              {"PauseReset", 10},
                              {"LCPage", 11},
                              {"LFPage", 12}});

}  // namespace kickramp
