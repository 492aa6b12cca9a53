// The enumerations shared across the game's subsystems. Underlying type int; the numeric values are
// part of the game's vocabulary (scene files and scripts may use either the names or the numbers),
// so they never change.
#pragma once

namespace kickramp {

// Current interface / play state of both page families. GamePlay means that driving is live.
enum class eGameState : int {
  None = 0,
  Menu = 1,
  LevelSelection = 2,
  VehicleSelection = 3,
  Settings = 4,
  Store = 5,
  Shop = 6,
  GamePlay = 7,
  Pause = 8,
  LevelFailed = 9,
  LevelWin = 10,
  Theme = 11,
  SpecialOffer = 12,
  TimeAttack = 13,
  Rate = 14,
  Share = 15,
  TimeAttackComplete = 16,
  ResumeLevel = 17,
  FreeCash = 18,
  ModeSelection = 19,
};

// Play mode chosen in the menu.
enum class eMODE : int { None = 0, Levels = 1, FreeRoam = 2 };

// Control scheme in force in the game scene. Tilt steering has no value of its own.
enum class eCONTROLS : int { None = 0, Steering = 1, Button = 2 };

// Device class chosen from the graphics memory.
enum class eDEVICEQUALITY : int { None = 0, Low = 1, Medium = 2, HighEnd = 3 };

// Background music sources of the persistent sound player.
enum class eBGSoundSource : int { Menu = 0, GamePlay = 1, Upgrade = 2, NOSound = 3 };

// Effect sounds of the persistent sound player. ArrowHit is the landing sound after a jump.
enum class eEffectSoundSource : int {
  noSound = 0,
  Button = 1,
  LevelFail = 2,
  LevelComplete = 3,
  ArrowPull = 4,
  ArrowHit = 5,
  ArrowRelease = 6,
  LevelFailResume = 7,
};

// Decoration of a finish body; the finish camera picks its showcase by it.
enum class FinishType : int { None = 0, BasketBall = 1, Dinosaur = 2, Toilet = 3 };

// How the finish camera moves.
enum class eCAMERA_MODE : int { FreeHand = 0, Static = 1 };

}  // namespace kickramp
