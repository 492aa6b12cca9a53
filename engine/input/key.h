// Key: the keys the game and the automation read, named after the physical key (a layout-independent
// scan code, so WASD stays under the left hand on any keyboard layout).
// The device back key of a phone arrives as Escape, which is also the back key on a desktop.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kr {

enum class Key : std::uint8_t {
  None = 0,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
  Space, Enter, Escape, Backspace, Tab,
  Left, Right, Up, Down,
  LeftShift, RightShift, LeftCtrl, RightCtrl, LeftAlt, RightAlt,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Count
};

inline constexpr int kKeyCount = static_cast<int>(Key::Count);

// "A", "0", "Space", "Escape", "Left", "LeftShift", "F1" ... ; "None" for Key::None.
std::string KeyName(Key k);
// Case-insensitive inverse of KeyName; also accepts "Return" for Enter and "Back" for Escape.
// False when the name is not a key.
bool KeyFromName(std::string_view name, Key& out);

}  // namespace kr
