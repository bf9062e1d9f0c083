// The reader's settings: what CONFIG.ND holds, with the built-in defaults. The display attributes
// themselves live in the screen (DisplayAttributes); `colours` mirrors them for the file.
#pragma once

#include <array>
#include <string>

#include "viewer/core/links.h"

namespace viewer {

// The program's title as the exit question shows it: at most 25 characters, ending in " - ".
inline constexpr std::string_view ProgramTitle = "Pagewalk - ";
inline constexpr std::string_view DefaultHeader = "Plain text, linked";
inline constexpr std::string_view ExitQuestion = " - Exit (Y/N)";

struct Settings {
  std::string header{DefaultHeader};
  std::string exitPrompt = std::string(ProgramTitle) + std::string(DefaultHeader) +
                           std::string(ExitQuestion);
  std::string editor;
  char trackMode = 'N';
  int comPort = 0;
  char dialMethod = 'T';
  std::string areaCode;
  Delimiters delimiters;
  std::string overlayParameter;
  bool overlayOn = false;
  // Text, highlight and status: background then foreground each.
  std::array<int, 6> colours{};
};

}  // namespace viewer
