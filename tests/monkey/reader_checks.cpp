/*
 * Looks for the first broken rule in the reader's state and returns it as text, or an empty string
 * when all hold. The terminal is checked before the document, and the document's kind decides
 * which further checks apply. Nothing is changed, so the checks can run after each key.
 */
#include "tests/monkey/reader_checks.h"

#include "viewer/console/screen.h"

namespace monkey {
namespace {

using viewer::DocKind;

std::string checkTerminal(const MonkeyTerminal& terminal) {
  if (!terminal.cursorFault().empty()) return terminal.cursorFault();
  if (terminal.handedOver()) return "the terminal was not taken back";
  if (terminal.usesWhileHandedOver() > 0) return "the terminal was used while another program had it";
  return {};
}

// The page stands inside the document and the cursor line on the page.
std::string checkPlace(const viewer::Document& d) {
  if (d.lines.empty()) return "the document has no lines";
  // Top and bottom are both inclusive line numbers. With last() at 30, page 10-30 passes and page
  // 10-32 is reported.
  if (d.top < 0 || d.top > d.bottom || d.bottom > d.last()) {
    return "page " + std::to_string(d.top) + "-" + std::to_string(d.bottom) + " of " + std::to_string(d.lines.count());
  }
  // NoLine means that no cursor line is set, which is valid on any page.
  if (d.cursorLine != viewer::NoLine && (d.cursorLine < d.top || d.cursorLine > d.bottom)) {
    return "cursor line " + std::to_string(d.cursorLine) + " off page " + std::to_string(d.top) + "-" +
           std::to_string(d.bottom);
  }
  return {};
}

std::string checkStatusRow(const viewer::Document& d, const MonkeyTerminal& terminal) {
  if (d.statusOff) return {};
  // Compares columns 7 to 13; substr throws if the row text is shorter than 7 characters.
  if (terminal.rowText(viewer::StatusRow).substr(7, 7) != "Screen ") {
    return "the status row is not shown: \"" + terminal.rowText(viewer::StatusRow) + "\"";
  }
  return {};
}

std::string checkDocument(const viewer::Viewer& reader, const MonkeyTerminal& terminal) {
  const viewer::Document& d = reader.currentDocument;
  switch (d.kind) {
    case DocKind::None:
      return "no current document";
    case DocKind::Picture:
      if (!terminal.pictureShown()) return "the picture " + d.path + " is current but not shown";
      return {};
    // A screen image skips the page and status row checks but still gets the two display checks
    // after the switch.
    case DocKind::Screen:
      break;
    case DocKind::Text:
    case DocKind::Glossary:
      if (std::string fault = checkPlace(d); !fault.empty()) return d.path + ": " + fault;
      if (std::string fault = checkStatusRow(d, terminal); !fault.empty()) return d.path + ": " + fault;
      break;
  }
  if (terminal.pictureShown()) return "a picture is shown over " + d.path;
  // What the user sees is what the reader believes it shows.
  if (terminal.display().bytes != reader.screen().image.bytes) return d.path + ": the display differs from the screen image";
  return {};
}

}  // namespace

std::string checkReader(const viewer::Viewer& reader, const MonkeyTerminal& terminal) {
  if (std::string fault = checkTerminal(terminal); !fault.empty()) return fault;
  return checkDocument(reader, terminal);
}

}  // namespace monkey
