#include "platform/terminal/sgr_mouse.h"

#include <array>
#include <charconv>

namespace platform {
namespace {

// Larger than any terminal, small enough that no sum overflows.
constexpr int LargestCoordinate = 100000;
constexpr int ModifierBits = 4 | 8 | 16;  // Shift, Meta, Ctrl: a click is a click with them too
constexpr int LeftButton = 0;
constexpr int WheelUpButton = 64;
constexpr int WheelDownButton = 65;

// Three decimal numbers separated by semicolons, nothing else.
std::optional<std::array<int, 3>> threeNumbers(std::string_view text) {
  std::array<int, 3> numbers{};
  const char* at = text.data();
  const char* end = text.data() + text.size();
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    if (i > 0) {
      if (at == end || *at != ';') return std::nullopt;
      ++at;
    }
    const auto [next, error] = std::from_chars(at, end, numbers[i]);
    if (error != std::errc{} || next == at || numbers[i] < 0 || numbers[i] > LargestCoordinate) return std::nullopt;
    at = next;
  }
  if (at != end) return std::nullopt;
  return numbers;
}

}  // namespace

std::optional<MouseEvent> sgrMouseEvent(std::string_view parameters, char final) {
  if (final != 'M') return std::nullopt;
  const auto numbers = threeNumbers(parameters);
  if (!numbers) return std::nullopt;
  const auto [button, column, row] = *numbers;
  if (column < 1 || row < 1) return std::nullopt;
  MouseEvent event{MouseAction::Click, row - 1, column - 1};
  switch (button & ~ModifierBits) {
    case LeftButton: event.action = MouseAction::Click; break;
    case WheelUpButton: event.action = MouseAction::WheelUp; break;
    case WheelDownButton: event.action = MouseAction::WheelDown; break;
    default: return std::nullopt;
  }
  return event;
}

}  // namespace platform
