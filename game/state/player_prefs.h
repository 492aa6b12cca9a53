// The game's way to the preference store: the engine's Prefs service.
//
// The app installs the store before the first scene loads. A run without one (a tool, a test that
// does not need saved progress) gets a store that lives in memory for the rest of that engine's
// life, and one error line says so; progress is then not kept across launches, but nothing fails.
#pragma once

namespace kr {
class Engine;
class Prefs;
}  // namespace kr

namespace kickramp {

kr::Prefs& PlayerPrefs(kr::Engine& engine);

}  // namespace kickramp
