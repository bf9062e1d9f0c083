/*
 * Checks the question file of a quiz in two passes. The first reads the lines through the quiz's
 * own reader and tests their count and the answer lines by position. The second runs the whole
 * quiz against a teletype held in memory and looks at where each answer prompt stood on the
 * screen. Each pass opens the file anew through a reader of its own, so neither depends on how far
 * the other has read.
 */
#include "tools/check/quiz_check.h"

#include <array>
#include <optional>

#include "examiner/question_reader.h"
#include "examiner/quiz_run.h"
#include "platform/system/input_file.h"
#include "platform/terminal/teletype.h"
#include "viewer/core/open_document.h"

namespace tools::check {
namespace {

constexpr int QuizLines = 136;
constexpr int FirstBlockLine = 27;
constexpr int BlockLines = 11;
constexpr int AnswerInBlock = 8;
constexpr int Questions = 10;

// Owns the open file, so the file lives as long as the reader keeps the source.
class DirectorySource final : public examiner::ByteSource {
 public:
  explicit DirectorySource(platform::InputFile file) : file_(std::move(file)) {}
  std::ptrdiff_t read(std::span<char> buffer) override { return file_.read(buffer); }

 private:
  platform::InputFile file_;
};

// The returned function holds a reference to directory, which must outlive every reader built on
// it. A file that cannot be opened gives a null source.
examiner::SourceOpener openerIn(const platform::DirectoryHandle& directory) {
  return [&directory](const std::string& name) -> std::unique_ptr<examiner::ByteSource> {
    std::optional<platform::InputFile> file = viewer::openByName(directory, name);
    if (!file) return nullptr;
    return std::make_unique<DirectorySource>(std::move(*file));
  };
}

// A PC teletype that only keeps the rows written, to see where each answer prompt stands. Every
// key is there at once and every answer is "1": the layout does not depend on them.
class LayoutTeletype final : public platform::Teletype {
 public:
  void putCharacter(std::uint8_t byte) override {
    switch (byte) {
      case 0x07: return;
      // Backspace moves left without erasing and stops at the first column; a line feed below
      // keeps the column, and only a carriage return resets it.
      case 0x08: column_ = column_ > 0 ? column_ - 1 : 0; return;
      case 0x0A: lineFeed(); return;
      case 0x0D: column_ = 0; return;
      default: break;
    }
    rows_[static_cast<std::size_t>(row_)][static_cast<std::size_t>(column_)] = static_cast<char>(byte);
    // The cursor wraps as soon as the last column is filled. A line exactly as wide as the screen
    // has thus already moved down before its own line end moves it down again, which shifts the
    // prompt.
    if (++column_ == platform::TeletypeColumns) {
      column_ = 0;
      lineFeed();
    }
  }
  void clearScreen() override {
    rows_.fill(blankRow());
    row_ = column_ = 0;
  }
  void moveCursor(int row, int column) override {
    // Callers count rows and columns from 1, the fields from 0; positions off the screen are
    // pulled to its edge.
    row_ = std::clamp(row, 1, platform::TeletypeRows) - 1;
    column_ = std::clamp(column, 1, platform::TeletypeColumns) - 1;
  }
  bool waitAnyKey() override { return true; }
  std::optional<std::string> readLine(std::size_t) override {
    // Noted at the moment of reading, because later output may scroll or clear the prompt away.
    promptRows_.push_back(promptRow());
    return "1";
  }

  // For each answer read, the row (from 1) that begins with the prompt; 0 when none does.
  const std::vector<int>& promptRows() const { return promptRows_; }

 private:
  using Row = std::array<char, platform::TeletypeColumns>;
  static Row blankRow() {
    Row row;
    row.fill(' ');
    return row;
  }
  void lineFeed() {
    if (row_ + 1 < platform::TeletypeRows) {
      ++row_;
      return;
    }
    // The top row is rotated to the bottom and blanked there, while row_ stays on the last row.
    std::rotate(rows_.begin(), rows_.begin() + 1, rows_.end());
    rows_.back() = blankRow();
  }
  int promptRow() const {
    // Searched from the top, so the uppermost matching row wins when an earlier prompt is still on
    // the screen.
    for (std::size_t r = 0; r < rows_.size(); ++r) {
      if (std::string_view(rows_[r].data(), rows_[r].size()).starts_with(examiner::AnswerPrompt)) {
        return static_cast<int>(r) + 1;
      }
    }
    return 0;
  }

  // Filled with spaces from the start, so the rows can be searched even before the first
  // clearScreen.
  std::array<Row, platform::TeletypeRows> rows_ = [] {
    std::array<Row, platform::TeletypeRows> rows;
    rows.fill(blankRow());
    return rows;
  }();
  int row_ = 0;
  int column_ = 0;
  std::vector<int> promptRows_;
};

// The lines of the question file that the quiz reads; fewer when the file ends early.
std::vector<std::string> readLayout(const platform::DirectoryHandle& directory) {
  examiner::QuestionReader reader(openerIn(directory));
  std::vector<std::string> lines;
  for (int n = 1; n <= QuizLines && !reader.endOfFile(); ++n) {
    // The file name goes with the first read only; the later ones pass an empty name.
    std::string line = reader.readQuestionLine(n == 1 ? QuestionFileName : std::string_view{});
    // The end of the file met before any byte of a line: that line is not there.
    if (reader.endOfFile() && line.empty()) break;
    lines.push_back(std::move(line));
  }
  return lines;
}

int questionStart(int question) { return FirstBlockLine + BlockLines * (question - 1); }

void checkPrompts(Findings& findings, const platform::DirectoryHandle& directory, const std::string& shown) {
  LayoutTeletype teletype;
  examiner::QuestionReader reader(openerIn(directory));
  examiner::Arguments arguments{};
  arguments[0] = std::string(QuestionFileName);  // and no results file: arguments[1] stays empty
  examiner::runQuiz(arguments, teletype, reader, {});
  const std::vector<int>& rows = teletype.promptRows();
  // The n-th answer read belongs to question n, so the index alone gives the question number.
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (rows[i] == examiner::AnswerRow) continue;
    const int question = static_cast<int>(i) + 1;
    const std::string where = rows[i] == 0 ? "is not on the screen" : "stands on row " + std::to_string(rows[i]);
    findings.error({shown, questionStart(question), 1},
                   "the answer prompt of question " + std::to_string(question) + " " + where + ", not row " +
                       std::to_string(examiner::AnswerRow) +
                       ": the answer is read after it only when no header or question line is wider than 79 columns");
  }
}

}  // namespace

void checkQuiz(Findings& findings, const SetPaths& paths, const platform::DirectoryHandle& directory,
               const Site& link) {
  const std::string shown = paths.shown(directory, QuestionFileName);
  // With no file to point into, the finding stands at the link that starts the quiz.
  if (!viewer::openByName(directory, QuestionFileName)) {
    findings.error(link, "the quiz has no " + std::string(QuestionFileName) + " here: it would show empty pages");
    return;
  }
  const std::vector<std::string> lines = readLayout(directory);
  if (static_cast<int>(lines.size()) < QuizLines) {
    findings.error({shown, static_cast<int>(lines.size()), 1},
                   "the file ends after line " + std::to_string(lines.size()) + ", but the quiz reads " +
                       std::to_string(QuizLines) + " lines: the rest read as empty");
  }
  for (int question = 1; question <= Questions; ++question) {
    const int line = questionStart(question) + AnswerInBlock - 1;
    if (line > static_cast<int>(lines.size())) break;
    const std::string& answer = lines[static_cast<std::size_t>(line - 1)];
    // Exactly one character is accepted, so "2" followed by a space is reported too.
    if (answer.size() != 1 || answer[0] < '1' || answer[0] > '4') {
      findings.error({shown, line, 1}, "the answer of question " + std::to_string(question) + " is '" + answer +
                                           "', not a number from 1 to 4");
    }
  }
  // Runs for a short file as well, since a quiz with missing lines still asks its questions.
  checkPrompts(findings, directory, shown);
}

}  // namespace tools::check
