// AdPageType: the page events the game reports to the ad manager (AdManager::RunActions), known in
// code as AdManager::PageType. The numbers are those scene files and scripts use. Pages without a
// caller in this game (PreLF, LCPage, LFPage) stay available to pages that report those events.
#pragma once

namespace kickramp {

enum class AdPageType : int {
  Menu = 0,          // the menu scene started: menu ad (slot 0), pre-loads
  LvlSelection = 1,  // the level-selection page opened: interstitial, menu ad (slot 1)
  Upgrade = 2,       // the vehicle and upgrade page opened: interstitial, menu ad (slot 2)
  InGame = 3,        // a level started: pre-load of the end-of-level interstitial
  Requestad = 4,     // nothing
  LC = 5,            // level complete: rate or share prompt, interstitial
  LF = 6,            // level failed: interstitial
  PreLF = 7,         // before level failed (the resume offer): interstitial
  PLFToLF = 8,       // nothing
  PLFToGame = 9,     // nothing
  PauseReset = 10,   // nothing
  LCPage = 11,       // the level-complete page: menu ad (slot 3)
  LFPage = 12,       // the level-failed page: menu ad (slot 4)
};

}  // namespace kickramp
