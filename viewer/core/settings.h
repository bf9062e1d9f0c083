// The reader's settings: what CONFIG.ND holds, with the built-in defaults, which are these and
// nowhere else. The display attributes themselves live in the screen (DisplayAttributes);
// `colours` mirrors them for the file.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "viewer/core/links.h"

namespace viewer {

// The program's title as the exit question shows it: at most 25 characters, ending in " - ".
inline constexpr std::string_view ProgramTitle = "Pagewalk - ";
inline constexpr std::string_view DefaultHeader = "Plain text, linked";
inline constexpr std::string_view ExitQuestion = " - Exit (Y/N)";

// Text, highlight and status: background then foreground each.
inline constexpr std::size_t ColourCount = 6;

// The exit question's text for a header.
inline std::string exitPromptFor(std::string_view header) {
  std::string prompt;
  prompt.reserve(ProgramTitle.size() + header.size() + ExitQuestion.size());
  return prompt.append(ProgramTitle).append(header).append(ExitQuestion);
}

struct Settings {
  std::string header{DefaultHeader};
  std::string exitPrompt = exitPromptFor(DefaultHeader);
  std::string editor;
  char trackMode = 'N';
  int comPort = 0;
  char dialMethod = 'T';
  std::string areaCode;
  Delimiters delimiters;
  std::string overlayParameter;
  bool overlayOn = false;
  std::array<int, ColourCount> colours{};
};

}  // namespace viewer
