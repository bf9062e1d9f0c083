#include "examiner/quiz_run.h"

#include <array>
#include <optional>
#include <string>

#include "examiner/quiz_printer.h"
#include "examiner/quiz_text.h"
#include "examiner/results_file.h"

namespace examiner {
namespace {

constexpr int QuestionCount = 10;
constexpr int IntroductionLines = 21;
constexpr int HeaderLines = 3;
constexpr int DisplayLines = 7;


// A single-line frame around middle, each of its three rows after indent spaces.
struct Box {
  std::string top, middle, bottom;
};

Box frame(std::size_t indent, std::string_view middle) {
  const std::string margin(indent, ' ');
  const std::string edge(middle.size(), '\xC4');
  return {margin + '\xDA' + edge + '\xBF', margin + '\xB3' + std::string(middle) + '\xB3',
          margin + '\xC0' + edge + '\xD9'};
}

// The quiz's screen, with the line end of the screen.
class QuizScreen {
 public:
  explicit QuizScreen(platform::Teletype& teletype) : teletype_(teletype) {}
  void line(std::string_view text = {}) {
    printText(teletype_, text);
    printText(teletype_, ScreenLineEnd);
  }
  void box(const Box& box) {
    line(box.top);
    line(box.middle);
    line(box.bottom);
  }
  void clear() { clearScreen(teletype_); }
  platform::Teletype& teletype() { return teletype_; }

 private:
  platform::Teletype& teletype_;
};

std::string fileLine(std::string_view text) { return std::string(text) + std::string(FileLineEnd); }

void writeResultsHeading(ResultsFile& results, std::string_view title, const QuizDate& date) {
  static const Box heading = frame(26, " HYPERTEXT QUIZ RESULTS ");
  const std::string day = std::to_string(date.day) + '/' + std::to_string(date.month) + '/' +
                          std::to_string(date.year);
  results.append({fileLine(heading.top + ' '), fileLine(heading.middle + ' '),
                  fileLine(heading.bottom + ' ')});
  results.append({fileLine(std::string(title) + "  "), FileLineEnd, FileLineEnd});
  results.append({fileLine("   Test taken on: " + day + "  "), fileLine(" ")});
  results.append({"   Your wrong answers suggest you should ",
                  fileLine("reread the following files:  "), fileLine(" ")});
}

void writeResultsScore(ResultsFile& results, int right) {
  results.append({FileLineEnd});
  if (right == QuestionCount) {
    results.append({"   You have no files to read this time! ",
                    fileLine("   Congratulations on a perfect score! ")});
  }
  results.append({fileLine("   Your score this time was " + std::to_string(right) + " out of 10. ")});
}

struct Question {
  std::array<std::string, DisplayLines> display;
  std::string answer, rightReply, wrongReply, rereadName;
};

Question readQuestion(QuestionReader& questions) {
  Question question;
  for (std::string& line : question.display) line = questions.readQuestionLine();
  question.answer = questions.readQuestionLine();
  question.rightReply = questions.readQuestionLine();
  question.wrongReply = questions.readQuestionLine();
  question.rereadName = questions.readQuestionLine();
  return question;
}

using Header = std::array<std::string, HeaderLines>;

// The introduction page; then the header, read before the key that starts the questions.
std::optional<Header> showIntroduction(QuizScreen& screen, QuestionReader& questions) {
  screen.clear();
  screen.line();
  screen.line();
  for (int i = 0; i < IntroductionLines; ++i) screen.line(questions.readQuestionLine());
  Header header;
  for (std::string& line : header) line = questions.readQuestionLine();
  if (!screen.teletype().waitAnyKey()) return std::nullopt;
  screen.clear();
  return header;
}

// One question page: the answer typed at its fixed place and checked character for character;
// a wrong one names its document in the results file. nullopt when input ended.
std::optional<bool> askQuestion(QuizScreen& screen, const Header& header, QuestionReader& questions,
                                ResultsFile& results) {
  screen.line();
  for (const std::string& line : header) screen.line(line);
  const Question question = readQuestion(questions);
  for (const std::string& line : question.display) screen.line(line);
  screen.line();
  screen.line(AnswerPrompt);
  moveCursor(screen.teletype(), AnswerRow, AnswerColumn);
  const std::optional<std::string> typed = screen.teletype().readLine(TextLength);
  if (!typed) return std::nullopt;
  screen.line();
  const bool right = *typed == question.answer;
  if (right) {
    screen.line(question.rightReply);
  } else {
    screen.line(question.wrongReply);
    results.append({question.rereadName, " ", FileLineEnd});
  }
  return right;
}

void showClosing(QuizScreen& screen, const Header& header, int right) {
  screen.clear();
  screen.line();
  screen.line();
  for (const std::string& line : header) screen.line(line);
  screen.line();
  screen.line();
  screen.line(" You have now completed this quiz.");
  screen.line(" Your score was " + std::to_string(right) + " out of 10.");
  screen.line();
  static const Box returning = frame(15, " RETURNING TO HYPERTEXT ");
  screen.box(returning);
}

}  // namespace

QuizOutcome runQuiz(const Arguments& arguments, platform::Teletype& teletype,
                    QuestionReader& questions, const QuizDate& date) {
  QuizScreen screen(teletype);
  screen.clear();
  screen.line();
  // The frames never change: each is built once.
  static const Box settingUp = frame(22, " SETTING UP QUIZ, PLEASE WAIT ");
  screen.box(settingUp);

  questions.readQuestionLine(arguments[0]);  // the first line is the author's own
  const std::string title = questions.readQuestionLine();
  ResultsFile results(arguments[1]);
  results.startAfresh();
  writeResultsHeading(results, title, date);
  screen.clear();

  const std::optional<Header> header = showIntroduction(screen, questions);
  if (!header) return QuizOutcome::InputEnded;

  int right = 0;
  for (int tried = 1; tried <= QuestionCount; ++tried) {
    const std::optional<bool> answeredRight = askQuestion(screen, *header, questions, results);
    if (!answeredRight) return QuizOutcome::InputEnded;
    right += *answeredRight ? 1 : 0;
    screen.line();
    screen.line("   YOU'VE TRIED " + std::to_string(tried) + " QUESTION(S) SO FAR");
    screen.line("   YOU'VE GOTTEN " + std::to_string(right) + " CORRECT");
    screen.line();
    static const Box hitAnyKey = frame(24, " HIT ANY KEY TO CONTINUE  ");
    screen.box(hitAnyKey);
    if (!teletype.waitAnyKey()) return QuizOutcome::InputEnded;
    screen.clear();
  }

  showClosing(screen, *header, right);
  writeResultsScore(results, right);
  return QuizOutcome::Completed;
}

}  // namespace examiner
