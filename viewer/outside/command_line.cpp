/*
 * Builds the text of shell commands and runs none of it. commandLine makes the interpreter's line,
 * with the result of overlayOptions in front when the overlay is on. editorPreset joins editor and
 * document path and editorOfLine parts them again; both spell the path through shellWord, so the
 * two must be given the same path.
 */
#include "viewer/outside/command_line.h"

#include <algorithm>

namespace viewer::outside {
namespace {

bool plainWordCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' || c == '.' ||
         c == '_' || c == '-';
}

// The characters of text from at up to and including the next space, or to the end.
std::string_view throughNextSpace(std::string_view text, std::size_t at) {
  const std::size_t space = text.find(' ', at);
  return text.substr(at, space == std::string_view::npos ? std::string_view::npos : space - at + 1);
}

// A "-d" path: the last backslash of the rest of the parameter is left out when a space or the end
// follows it directly.
// copied is the start of rest.
std::string directoryOption(std::string_view copied, std::string_view rest) {
  std::string path(copied);
  const std::size_t last = rest.rfind('\\');
  if (last != std::string_view::npos && last < path.size() && (last + 1 == rest.size() || rest[last + 1] == ' ')) {
    path.erase(last, 1);
  }
  return path;
}

}  // namespace

std::string shellWord(std::string_view path) {
  std::string word(path);
  if (word.starts_with('-')) word.insert(0, "./");
  // An empty path must not leave here: it would vanish from the command, whereas '' stays an
  // argument.
  if (!word.empty() && std::all_of(word.begin(), word.end(), plainWordCharacter)) return word;
  std::string quoted = "'";
  for (const char c : word) {
    if (c == '\'') {
      // Nothing can be escaped inside single quotes, so they are closed, \' is added and they open
      // again: it's becomes 'it'\''s'.
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  return quoted + "'";
}

std::string overlayOptions(std::string_view parameter, std::string_view startDir) {
  std::string options;
  std::size_t at = 0;
  for (;;) {
    const std::size_t dash = parameter.find('-', at);
    if (dash == std::string_view::npos) return options;
    options += '-';
    std::size_t next = dash + 1;
    if (next < parameter.size() && parameter[next] == 'd') {
      options += 'd';
      ++next;
      if (next == parameter.size() || parameter[next] == ' ') {
        options += shellWord(startDir);
      } else {
        const std::string_view copied = throughNextSpace(parameter, next);
        options += directoryOption(copied, parameter.substr(next));
        next += copied.size();
      }
    } else {
      const std::string_view copied = throughNextSpace(parameter, next);
      options += copied;
      next += copied.size();
    }
    options += ' ';
    at = next;
  }
}

std::string commandLine(std::string_view command, const CommandSettings& settings) {
  // A blank command makes the search return npos, on which substr would throw; clamped to the
  // size, it gives an empty rest.
  const std::size_t start = std::min(command.find_first_not_of(' '), command.size());
  const std::string_view rest = command.substr(start);
  if (settings.overlayOn) {
    std::string line = "overlay " + overlayOptions(settings.overlayParameter, settings.startDir);
    if (!rest.empty()) line += " /c " + std::string(rest);
    return line;
  }
  return rest.empty() ? std::string(settings.interpreter) : std::string(rest);
}

std::string defaultEditor(const char* visual, const char* editor) {
  if (visual && *visual) return visual;
  if (editor && *editor) return editor;
  return "vi";
}

std::string editorPreset(std::string_view editor, std::string_view documentPath) {
  return std::string(editor) + " " + shellWord(documentPath);
}

std::string editorOfLine(std::string_view line, std::string_view documentPath) {
  const std::string tail = " " + shellWord(documentPath);
  // Matching the whole quoted path matters when it holds spaces: "vi 'my file'" gives "vi", where
  // the cut at the last space would leave "vi 'my".
  if (line.size() > tail.size() && line.ends_with(tail)) return std::string(line.substr(0, line.size() - tail.size()));
  const std::size_t space = line.rfind(' ');
  return std::string(space == std::string_view::npos ? line : line.substr(0, space));
}

}  // namespace viewer::outside
