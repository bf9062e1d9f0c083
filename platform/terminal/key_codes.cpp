/*
 * Turns key codes into readable names and back. Both directions search one table first, then take
 * a printable character as its own name; what is left is written as a number after "#", so a code
 * from 1 to 255 without a table entry, such as F7 as "#193", still survives the round trip.
 */
#include "platform/terminal/key_codes.h"

#include <array>
#include <utility>

namespace platform::key {
namespace {

constexpr std::array<std::pair<int, std::string_view>, 35> names = {{
    {Backspace, "Backspace"}, {Tab, "Tab"},         {Enter, "Enter"},
    {Escape, "Esc"},          {Space, "Space"},     {CtrlC, "Ctrl+C"},
    {CtrlD, "Ctrl+D"},        {CtrlE, "Ctrl+E"},    {CtrlJ, "Ctrl+J"},
    {CtrlR, "Ctrl+R"},        {CtrlS, "Ctrl+S"},    {CtrlT, "Ctrl+T"},
    {CtrlX, "Ctrl+X"},        {CtrlY, "Ctrl+Y"},    {CtrlZ, "Ctrl+Z"},
    {AltX, "Alt+X"},          {F1, "F1"},           {F2, "F2"},
    {F5, "F5"},               {F6, "F6"},           {Home, "Home"},
    {Up, "Up"},               {PgUp, "PgUp"},       {Left, "Left"},
    {Right, "Right"},         {End, "End"},         {Down, "Down"},
    {PgDn, "PgDn"},           {Ins, "Ins"},         {Del, "Del"},
    {CtrlLeft, "Ctrl+Left"},  {CtrlRight, "Ctrl+Right"}, {CtrlHome, "Ctrl+Home"},
    {F3, "F3"},               {F4, "F4"},
}};

}  // namespace

std::string keyName(int code) {
  for (const auto& [value, name] : names) {
    if (value == code) return std::string(name);
  }
  if (code > 32 && code < 127) return std::string(1, static_cast<char>(code));
  return "#" + std::to_string(code);
}

std::optional<int> keyFromName(std::string_view name) {
  for (const auto& [value, text] : names) {
    if (text == name) return value;
  }
  // The cast keeps a byte above 127 positive. A lone "#" also ends here, as character 35.
  if (name.size() == 1) return static_cast<unsigned char>(name[0]);
  if (name.size() > 1 && name[0] == '#') {
    int value = 0;
    for (char c : name.substr(1)) {
      if (c < '0' || c > '9') return std::nullopt;
      value = value * 10 + (c - '0');
      // Checked at each digit, so a long number stops before value can overflow.
      if (value > 255) return std::nullopt;
    }
    return value;
  }
  return std::nullopt;
}

}  // namespace platform::key
