// The command lines that the D key, DOS links and the E key hand to the command interpreter.
// Pure text: nothing here runs anything.
#pragma once

#include <string>
#include <string_view>

namespace viewer::outside {

// path as one word for /bin/sh: as it is when it holds only letters, digits and /._-, else in
// single quotes; a path that starts with "-" gets "./" in front, so that no program takes it for
// an option.
std::string shellWord(std::string_view path);

// The overlay options made from the overlay parameter: each "-" option copied with one space
// after it, a bare "-d" given the start directory (as one shell word), the last backslash before
// the end of a "-d" path left out.
std::string overlayOptions(std::string_view parameter, std::string_view startDir);

struct CommandSettings {
  bool overlayOn = false;
  std::string_view overlayParameter;
  std::string_view startDir;
  // The command interpreter, run for an empty command without an overlay: an interactive shell.
  std::string_view interpreter;
};

// The line handed to `interpreter -c`: command (its leading spaces skipped), or the interpreter
// itself for an empty command; through "overlay" with its options when the overlay is on.
std::string commandLine(std::string_view command, const CommandSettings& settings);

// Where the editor comes from when the editor setting is empty: $VISUAL, else $EDITOR, else vi.
std::string defaultEditor(const char* visual, const char* editor);

// The preset of the "Editor:" prompt: the editor, a space, and the document's path as one word.
std::string editorPreset(std::string_view editor, std::string_view documentPath);

// The editor setting after the prompt gave line: line without the document's path when it still
// ends with it, else line cut at its last space (all of it when it has none).
std::string editorOfLine(std::string_view line, std::string_view documentPath);

}  // namespace viewer::outside
