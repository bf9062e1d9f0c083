/*
 * Prepares a telephone number for the modem in three steps: dialledNumber shortens it, dialRefusal
 * checks that result, and dialCommand wraps it without any check of its own, so it must come last.
 */
#include "viewer/outside/dial_command.h"

#include <algorithm>

namespace viewer::outside {

namespace {

bool endsACommand(char byte) {
  // Byte 0xBB, for example, becomes 0x3B, the semicolon, and is refused.
  const int low = static_cast<unsigned char>(byte) & 0x7F;
  return low < 0x20 || low == 0x7F || low == ';';
}

}  // namespace

std::string dialledNumber(std::string_view number, std::string_view areaCode) {
  const std::size_t lastSpace = number.rfind(' ');
  if (areaCode.empty() || lastSpace == std::string_view::npos) return std::string(number);
  // With area code 305, "1 305 555-1234" becomes "1 555-1234".
  const std::size_t code = number.substr(0, lastSpace).find(areaCode);
  if (code == std::string_view::npos) return std::string(number);
  return std::string(number.substr(0, code)).append(number.substr(lastSpace + 1));
}

std::optional<std::string> dialRefusal(std::string_view number) {
  if (number.size() > MaxDialledLength) return "Number too long to dial: at most 70 characters";
  if (std::any_of(number.begin(), number.end(), endsACommand)) return "Number holds a character that can't be dialled";
  return std::nullopt;
}

std::string dialCommand(char method, std::string_view number) {
  return std::string("AT D ").append(1, method).append(" ").append(number).append(";\r");
}

}  // namespace viewer::outside
