// A PC teletype held in memory for the quiz's tests: an 80 x 25 grid of CP437 bytes with the
// BIOS's cursor rules, and the bytes typed from a script, taken as the terminal's keyboard takes
// them. When the script runs out, input ends, as a Ctrl+C would end it, so a test that forgets a
// key stops instead of hanging.
#pragma once

#include <array>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "platform/terminal/teletype.h"

namespace examiner_test {

using Grid = std::array<std::string, platform::TeletypeRows>;

class MemoryTeletype final : public platform::Teletype {
 public:
  // With keepScreens false the screens at key waits and clears are not kept: a fuzz run prints
  // thousands of clears, and only the screen it ends with is looked at.
  explicit MemoryTeletype(bool keepScreens = true);

  void putCharacter(std::uint8_t byte) override;
  void clearScreen() override;
  void moveCursor(int row, int column) override;
  bool waitAnyKey() override;
  std::optional<std::string> readLine(std::size_t maxLength) override;

  // Script: bytes typed, arriving together as one read of the terminal would give them.
  void type(std::string_view bytes) { typed_.emplace_back(bytes); }
  // Script: a gap in the typing, longer than the rest of a key may take to arrive.
  void pause() { typed_.emplace_back(); }

  // Row r (counted from 1), 80 bytes.
  const std::string& row(int r) const { return grid_[r - 1]; }
  // Row r without its trailing blanks.
  std::string text(int r) const;
  // 1-based cursor position.
  int cursorRow() const { return row_ + 1; }
  int cursorColumn() const { return column_ + 1; }
  int bells() const { return bells_; }
  int clears() const { return clears_; }

  // The screen as it stood at each key wait and each typed line, in order.
  const std::vector<Grid>& shownAtWaits() const { return shown_; }
  // The screen as it stood just before each clear, in order.
  const std::vector<Grid>& shownAtClears() const { return cleared_; }
  // The 1-based cursor positions at which the typed lines were read.
  const std::vector<std::pair<int, int>>& answerPositions() const { return answerPositions_; }

 private:
  void lineFeed();

  Grid grid_;
  bool keepScreens_;
  int row_ = 0;
  int column_ = 0;
  int bells_ = 0;
  int clears_ = 0;
  std::deque<std::string> typed_;
  platform::TeletypeKeyboard keyboard_;
  std::vector<Grid> shown_;
  std::vector<Grid> cleared_;
  std::vector<std::pair<int, int>> answerPositions_;
};

// The keys of a whole run: a key for the introduction page, then each answer with Enter and a key
// to go on.
std::string keysOfRun(const std::vector<std::string>& answers);

// A grid row (counted from 1) without its trailing blanks.
std::string trimmedRow(const Grid& grid, int r);

}  // namespace examiner_test
