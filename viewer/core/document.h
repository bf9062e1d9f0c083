// The one document on screen: its kind, its display lines (or, for a screen image, the image too),
// where the cursor and the page stand, and the name it was opened by.
#pragma once

#include <cstdint>
#include <string>

#include "platform/terminal/screen_image.h"
#include "viewer/core/line_store.h"
#include "viewer/core/text_encoding.h"

namespace viewer {

enum class DocKind : std::int16_t { None = 0, Text = 1, Screen = 2, Picture = 3, Glossary = 4 };

inline constexpr int PageLines = 24;
// No line: the lines are numbered from 0.
inline constexpr std::int32_t NoLine = -1;

// Where the cursor stands in a document: its line, the columns of the link on it (-1, -1 for
// none) and whether it is shown. The default names no place: the page display chooses one.
struct CursorPlace {
  std::int32_t line = NoLine;
  int linkStart = -1;
  int linkEnd = -1;
  bool cursorActive = false;
};

struct Document {
  DocKind kind = DocKind::None;
  LineStore lines;
  // What the file of a Text document was written in; its lines hold CP437 bytes either way.
  TextEncoding encoding = TextEncoding::Cp437;
  // The full image of a Screen document, characters and attributes.
  platform::ScreenImage loadedImage;

  std::int32_t cursorLine = NoLine;
  std::int32_t top = NoLine;
  std::int32_t bottom = NoLine;
  std::int32_t markFirst = NoLine;
  std::int32_t markLast = NoLine;
  std::int32_t markAnchor = NoLine;
  // Columns of the current link's delimiters in cursorLine (or of a search match), -1 for none.
  int linkStart = -1;
  int linkEnd = -1;
  // Text column shown in screen column 0.
  int columnOffset = 0;
  // Set while another part of the reader keeps its own text on the status row.
  bool statusOff = false;
  bool cursorActive = false;
  // The name the document was opened by; for a glossary entry, the key found.
  std::string path;

  std::int32_t first() const { return lines.empty() ? NoLine : 0; }
  std::int32_t last() const { return lines.count() - 1; }
  TextLine line(std::int32_t index) const { return lines.line(index); }
};

// Up to n lines on (or back), stopping at the last (or first) line; NoLine stays NoLine.
std::int32_t lineForward(const Document& document, std::int32_t line, std::int32_t n);
std::int32_t lineBack(const Document& document, std::int32_t line, std::int32_t n);

}  // namespace viewer
