// A teletype for the quiz's fuzz targets that keeps only what they check: the cursor, held on the
// 80 x 25 screen by the BIOS's rules, the answers typed from a fixed list and a key for every page
// around them (one more than there are answers: the introduction's). Unlike the tests'
// memory teletype it keeps no picture of the screen at each wait, which would cost more than the
// quiz itself.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <span>
#include <string>

#include "platform/terminal/teletype.h"

namespace quiz_fuzz {

class QuizTeletype final : public platform::Teletype {
 public:
  // answers must outlive the teletype.
  explicit QuizTeletype(std::span<const std::string> answers) : answers_(answers) {}

  // The harness's own bookkeeping, called for every character the quiz prints: left out of the
  // coverage, the comparison tracing and the address checks, which would cost more than the
  // quiz's own code.
  __attribute__((no_sanitize("coverage", "address"))) void putCharacter(std::uint8_t byte) override {
    advance(byte);
  }
  __attribute__((no_sanitize("coverage", "address"))) void putText(std::string_view text) override {
    for (const char c : text) advance(static_cast<std::uint8_t>(c));
  }
  void clearScreen() override { row_ = column_ = 0; }
  void moveCursor(int row, int column) override {
    row_ = std::clamp(row, 1, platform::TeletypeRows) - 1;
    column_ = std::clamp(column, 1, platform::TeletypeColumns) - 1;
  }
  bool waitAnyKey() override { return keys_++ <= answers_.size(); }
  std::optional<std::string> readLine(std::size_t maxLength) override {
    if (next_ == answers_.size()) return std::nullopt;
    std::string answer = answers_[next_++].substr(0, maxLength);
    row_ = std::min(row_ + 1, platform::TeletypeRows - 1);
    column_ = 0;
    return answer;
  }

  std::size_t characters() const { return characters_; }
  std::size_t answersTyped() const { return next_; }

 private:
  __attribute__((always_inline, no_sanitize("coverage", "address"))) void advance(std::uint8_t byte) {
    if (byte == 0x0D) {
      column_ = 0;
    } else if (byte == 0x08) {
      column_ = std::max(column_ - 1, 0);
    } else if (byte == 0x0A) {
      row_ = std::min(row_ + 1, platform::TeletypeRows - 1);
    } else if (byte != 0x07 && ++column_ == platform::TeletypeColumns) {
      column_ = 0;
      row_ = std::min(row_ + 1, platform::TeletypeRows - 1);
    }
    ++characters_;
  }

  std::span<const std::string> answers_;
  std::size_t next_ = 0;
  std::size_t keys_ = 0;
  int row_ = 0;
  int column_ = 0;
  std::size_t characters_ = 0;
};

}  // namespace quiz_fuzz
