// The PC key codes: an ordinary key is its character (1 to 255); a cursor, function or Alt key is
// its BIOS scan code + 128. Every back end delivers keys in this form.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform::key {

inline constexpr int Backspace = 8;
inline constexpr int Tab = 9;
inline constexpr int Enter = 13;
inline constexpr int Escape = 27;
inline constexpr int Space = 32;
inline constexpr int CtrlC = 3;
inline constexpr int CtrlD = 4;
inline constexpr int CtrlE = 5;
inline constexpr int CtrlJ = 10;
inline constexpr int CtrlL = 12;
inline constexpr int CtrlR = 18;
inline constexpr int CtrlS = 19;
inline constexpr int CtrlT = 20;
inline constexpr int CtrlX = 24;
inline constexpr int CtrlY = 25;
inline constexpr int CtrlZ = 26;
inline constexpr int AltX = 173;
inline constexpr int F1 = 187;
inline constexpr int F2 = 188;
inline constexpr int F3 = 189;
inline constexpr int F4 = 190;
inline constexpr int F5 = 191;
inline constexpr int F6 = 192;
inline constexpr int F7 = 193;
inline constexpr int F8 = 194;
inline constexpr int F9 = 195;
inline constexpr int F10 = 196;
inline constexpr int Home = 199;
inline constexpr int Up = 200;
inline constexpr int PgUp = 201;
inline constexpr int Left = 203;
inline constexpr int Right = 205;
inline constexpr int End = 207;
inline constexpr int Down = 208;
inline constexpr int PgDn = 209;
inline constexpr int Ins = 210;
inline constexpr int Del = 211;
inline constexpr int CtrlLeft = 243;
inline constexpr int CtrlRight = 244;
inline constexpr int CtrlHome = 247;

// Names that tests write and read back: "Down", "F1", "Ctrl+Home", "Enter", "a".
std::string keyName(int code);
std::optional<int> keyFromName(std::string_view name);

}  // namespace platform::key
