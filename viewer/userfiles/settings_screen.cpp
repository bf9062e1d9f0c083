/*
 * Runs a modal colour editor on a working copy of the colour numbers. Keys change the copy, and
 * the sample page is repainted from it, while the screen's own attributes stay untouched until run
 * returns true. settingsScreen then stores the three packed attributes, derives the settings'
 * colour numbers from them and brings the document back.
 */
#include "viewer/userfiles/settings_screen.h"

#include <array>
#include <string>

#include "viewer/userfiles/config_file.h"
#include "viewer/userfiles/redisplay.h"

namespace viewer {
namespace {

constexpr std::string_view SampleLink = "<FILENAME -Search_String>";
constexpr int SampleRow = 2;
constexpr int SampleColumn = 29;
constexpr std::string_view SelectKeys = "\x18/\x19: ";
constexpr std::string_view ColourKeys = "     Color: \x1a/\x1b/Spacebar     Other: Enter/ESC";
constexpr int Items = static_cast<int>(ColourCount);

class ColourChooser {
 public:
  explicit ColourChooser(Viewer& viewer) : viewer_(viewer), screen_(viewer.screen()) {
    // The numbers are derived from the attributes before they are copied, so editing starts from
    // the colours in use.
    deriveColours(viewer.settings, screen_.attrs);
    colours_ = viewer.settings.colours;
  }

  // The loop of the screen; true when it ended with Enter.
  bool run() {
    drawAll();
    screen_.refreshAll();
    for (;;) {
      const int code = viewer_.keyboard().waitKey();
      // An end request is tested before the key is looked at, so it leaves as Esc does and no
      // colour is taken.
      if (viewer_.keyboard().endRequested() || code == key::Escape) return false;
      if (code == key::Enter) return true;
      handle(code);
    }
  }

  // background * 16 + foreground of pair 0 (text), 1 (highlight) or 2 (status).
  std::uint8_t pairAttr(int pair) const {
    // Each pair holds its background first: pair 1 reads items 2 and 3, and background 1 with
    // foreground 14 gives 1 * 16 + 14 = 30.
    return static_cast<std::uint8_t>(colours_[2 * pair] * 16 + colours_[2 * pair + 1]);
  }

 private:
  void handle(int code) {
    int& colour = colours_[static_cast<std::size_t>(item_)];
    switch (code) {
      case key::Up:
        // Adding Items before the subtraction keeps the remainder from going negative: Up from
        // item 0 gives (0 + 6 - 1) % 6 = 5.
        item_ = (item_ + Items - 1) % Items;
        drawStatus();
        return;
      case key::Down:
        item_ = (item_ + 1) % Items;
        drawStatus();
        return;
      case key::Left: colour = (colour + 15) % 16; break;
      case key::Right: colour = (colour + 1) % 16; break;
      // Space switches between the two halves of the range: 3 becomes 11, and 11 becomes 3 again.
      case key::Space: colour = colour >= 8 ? colour - 8 : colour + 8; break;
      default: viewer_.keyboard().beep(); return;
    }
    showChange();
  }

  void showChange() {
    const int pair = item_ / 2;
    if (pair == 0) {
      // Painting whole rows also recolours the sample link, so the link must be drawn again before
      // the refresh.
      for (int row = 0; row < PageLines; ++row) screen_.paintAttr(pairAttr(0), row, 0, 79);
      drawSample();
      screen_.refreshRows(0, PageLines);
    } else if (pair == 1) {
      drawSample();
      screen_.refreshRows(SampleRow, 1);
    }
    // The status row shows the changed number, so it is redrawn for each pair; for pair 2 it is
    // itself the sample.
    drawStatus();
  }

  void drawAll() {
    std::string row;
    // Ten times eight characters fill the 80 columns.
    for (int i = 0; i < 10; ++i) row += "Text    ";
    for (int r = 0; r < PageLines; ++r) screen_.putText(row, r, 0, pairAttr(0));
    drawSample();
    drawStatusRow();
  }

  void drawSample() { screen_.putText(SampleLink, SampleRow, SampleColumn, pairAttr(1)); }

  void drawStatusRow() {
    const int number = colours_[static_cast<std::size_t>(item_)];
    const std::string text = std::string(SelectKeys) + " " + std::to_string(number) + "  " +
                             std::string(colourLabel(item_)) + std::string(ColourKeys);
    const std::uint8_t attr = pairAttr(2);
    // A cell carries its attribute in the high byte and its character in the low one. Blanking the
    // row first removes what a longer label left behind.
    screen_.fillCells(static_cast<std::uint16_t>(attr << 8 | ' '), StatusRow, 0, 80);
    screen_.putText(std::string_view(text).substr(0, 80), StatusRow, 0, attr);
  }

  void drawStatus() {
    drawStatusRow();
    screen_.refreshRows(StatusRow, 1);
  }

  Viewer& viewer_;
  Screen& screen_;
  std::array<int, ColourCount> colours_{};
  int item_ = 0;
};

}  // namespace

void settingsScreen(Viewer& viewer) {
  ColourChooser chooser(viewer);
  if (chooser.run()) {
    DisplayAttributes& attrs = viewer.screen().attrs;
    attrs.textAttr = chooser.pairAttr(0);
    attrs.highlightAttr = chooser.pairAttr(1);
    attrs.statusAttr = chooser.pairAttr(2);
  }
  // After Esc the attributes are unchanged, so this gives the old numbers again.
  deriveColours(viewer.settings, viewer.screen().attrs);
  redisplayDocument(viewer);
}

}  // namespace viewer
