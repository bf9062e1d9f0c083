// The dial command of a telephone link: the number as the reader's area code leaves it, checked
// to fit the command and to hold nothing that the modem would read as the end of a command.
// Pure text: nothing here touches the port.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace viewer::outside {

// The longest number that "AT D T " and ";\r" leave room for in a 79-character command.
inline constexpr std::size_t MaxDialledLength = 70;

// The area-code rule. When number has a space and areaCode is found before its last space, the
// number dialled is what stands before the area code followed by what stands after the last
// space; otherwise it is number as written.
std::string dialledNumber(std::string_view number, std::string_view areaCode);

// Why number cannot be dialled, as the user is told it, or nullopt when it can: it is longer than
// MaxDialledLength, or holds a control character or a semicolon (with the top bit ignored, as a
// seven-bit modem ignores it), which would end the dial command early and let the rest of the
// number run as commands of its own.
std::optional<std::string> dialRefusal(std::string_view number);

// "AT D %c %s;\r" with method and number: the semicolon brings the modem back to command mode
// after dialling, as for a voice call.
std::string dialCommand(char method, std::string_view number);

}  // namespace viewer::outside
