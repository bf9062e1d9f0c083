// A teletype for the quiz's fuzz targets that keeps only what they check: the answers typed from a
// fixed list and a key for every page around them (one more than there are answers: the
// introduction's). What is printed is dropped unread: the targets check nothing on the screen, and
// following the cursor through the few thousand characters of every run cost more than the quiz's
// own code.
#pragma once

#include <span>
#include <string>

#include "platform/terminal/teletype.h"

namespace quiz_fuzz {

class QuizTeletype final : public platform::Teletype {
 public:
  // answers must outlive the teletype.
  explicit QuizTeletype(std::span<const std::string> answers) : answers_(answers) {}

  void putCharacter(std::uint8_t) override {}
  void putText(std::string_view) override {}
  void clearScreen() override {}
  void moveCursor(int, int) override {}
  bool waitAnyKey() override { return keys_++ <= answers_.size(); }
  std::optional<std::string> readLine(std::size_t maxLength) override {
    if (next_ == answers_.size()) return std::nullopt;
    return answers_[next_++].substr(0, maxLength);
  }

  std::size_t answersTyped() const { return next_; }

 private:
  std::span<const std::string> answers_;
  std::size_t next_ = 0;
  std::size_t keys_ = 0;
};

}  // namespace quiz_fuzz
