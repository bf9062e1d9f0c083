/*
 * Builds the text of each record as a plain string and leaves the writing to the callers. The
 * records that name a document all get the name from recordPath.
 */
#include "viewer/userfiles/records.h"

namespace viewer {

std::string recordPath(std::string_view path, std::string_view currentDir) {
  if (path.find_first_of(":\\/") != std::string_view::npos) return std::string(path);
  std::string full(currentDir);
  // "/docs" and "A.TXT" give "/docs/A.TXT"; a directory that already ends in "/" gets no second
  // one, and an empty one gives "/A.TXT".
  if (full.empty() || full.back() != '/') full += '/';
  full += path;
  return full;
}

std::string trackRecord(std::string_view path, std::string_view currentDir, std::string_view event) {
  return "<" + recordPath(path, currentDir) + "> " + std::string(event) + "\r\n";
}

std::string trackSeparator() { return std::string(30, '=') + "\r\n"; }

std::string bookmarkRecord(const Document& document, std::string_view currentDir) {
  const std::string text =
      document.lines.empty() ? std::string("\r\n") : std::string(document.line(document.first()).text);
  return "<" + recordPath(document.path, currentDir) + "> " + text;
}

std::string flagRecord(std::string_view text) { return std::string(text) + "\r\n"; }

std::string clipRecord(const Document& document, std::string_view currentDir, std::int32_t first,
                       std::int32_t last) {
  std::string clip = "\r\n==== <" + recordPath(document.path, currentDir) + ">\r\n";
  // When first is NoLine, or lies after last, the loop ends at once and the record is the heading
  // alone.
  for (std::int32_t i = first; i <= last && i != NoLine; ++i) clip += document.line(i).text;
  return clip;
}

}  // namespace viewer
