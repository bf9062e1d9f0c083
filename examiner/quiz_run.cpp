#include "examiner/quiz_run.h"

#include <array>
#include <initializer_list>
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

// A single-line frame around middle, each of its three rows after indent spaces; screenRows
// holds the three with their screen line ends, ready to show.
struct Box {
  std::string top, middle, bottom;
  std::string screenRows;
};

Box frame(std::size_t indent, std::string_view middle) {
  const std::string margin(indent, ' ');
  const std::string edge(middle.size(), '\xC4');
  Box box{margin + '\xDA' + edge + '\xBF', margin + '\xB3' + std::string(middle) + '\xB3',
          margin + '\xC0' + edge + '\xD9', {}};
  for (const std::string* row : {&box.top, &box.middle, &box.bottom}) {
    box.screenRows += *row;
    box.screenRows += ScreenLineEnd;
  }
  return box;
}

// The quiz's screen, with the line end of the screen.
class QuizScreen {
 public:
  explicit QuizScreen(platform::Teletype& teletype) : teletype_(teletype) {}
  // A line of the question file, its escapes carried out.
  void line(std::string_view text = {}) {
    printText(teletype_, text);
    teletype_.putText(ScreenLineEnd);
  }
  // A line of the quiz's own, in pieces. Like the line end and the frames, it holds no escape and
  // goes to the teletype as it stands.
  void ownLine(std::initializer_list<std::string_view> pieces) {
    for (const std::string_view piece : pieces) teletype_.putText(piece);
    teletype_.putText(ScreenLineEnd);
  }
  void box(const Box& box) { teletype_.putText(box.screenRows); }
  void clear() { clearScreen(teletype_); }
  platform::Teletype& teletype() { return teletype_; }

 private:
  platform::Teletype& teletype_;
};

// The pieces of the results file are handed over as they stand, none of them joined: only the
// title is outside text, and the spaces after it cannot continue an escape of its own.
void writeResultsHeading(ResultsFile& results, std::string_view title, const QuizDate& date) {
  static const Box heading = frame(26, " HYPERTEXT QUIZ RESULTS ");
  const std::string day = std::to_string(date.day) + '/' + std::to_string(date.month) + '/' +
                          std::to_string(date.year);
  results.append({heading.top, " ", FileLineEnd, heading.middle, " ", FileLineEnd, heading.bottom, " ",
                  FileLineEnd});
  results.append({title, "  ", FileLineEnd, FileLineEnd, FileLineEnd});
  results.append({"   Test taken on: ", day, "  ", FileLineEnd, " ", FileLineEnd});
  results.append({"   Your wrong answers suggest you should ", "reread the following files:  ",
                  FileLineEnd, " ", FileLineEnd});
}

void writeResultsScore(ResultsFile& results, int right) {
  results.append({FileLineEnd});
  if (right == QuestionCount) {
    results.append({"   You have no files to read this time! ", "   Congratulations on a perfect score! ",
                    FileLineEnd});
  }
  results.append({"   Your score this time was ", std::to_string(right), " out of 10. ", FileLineEnd});
}

struct Question {
  std::array<std::string, DisplayLines> display;
  std::string answer, rightReply, wrongReply, rereadName;
};

// Reads the next question into question, whose lines keep their room from the one before.
void readQuestion(QuestionReader& questions, Question& question) {
  for (std::string& line : question.display) questions.readQuestionLine(line);
  for (std::string* line : {&question.answer, &question.rightReply, &question.wrongReply, &question.rereadName}) {
    questions.readQuestionLine(*line);
  }
}

using Header = std::array<std::string, HeaderLines>;

// The introduction page; then the header, read before the key that starts the questions.
std::optional<Header> showIntroduction(QuizScreen& screen, QuestionReader& questions) {
  screen.clear();
  screen.line();
  screen.line();
  std::string line;
  for (int i = 0; i < IntroductionLines; ++i) {
    questions.readQuestionLine(line);
    screen.line(line);
  }
  Header header;
  for (std::string& headerLine : header) questions.readQuestionLine(headerLine);
  if (!screen.teletype().waitAnyKey()) return std::nullopt;
  screen.clear();
  return header;
}

// One question page: the answer typed at its fixed place and checked character for character;
// a wrong one names its document in the results file. nullopt when input ended.
// question is where it is read.
std::optional<bool> askQuestion(QuizScreen& screen, const Header& header, QuestionReader& questions,
                                ResultsFile& results, Question& question) {
  screen.line();
  for (const std::string& line : header) screen.line(line);
  readQuestion(questions, question);
  for (const std::string& line : question.display) screen.line(line);
  screen.line();
  screen.ownLine({AnswerPrompt});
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
  screen.ownLine({" You have now completed this quiz."});
  screen.ownLine({" Your score was ", std::to_string(right), " out of 10."});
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
  Question question;
  for (int tried = 1; tried <= QuestionCount; ++tried) {
    const std::optional<bool> answeredRight = askQuestion(screen, *header, questions, results, question);
    if (!answeredRight) return QuizOutcome::InputEnded;
    right += *answeredRight ? 1 : 0;
    screen.line();
    screen.ownLine({"   YOU'VE TRIED ", std::to_string(tried), " QUESTION(S) SO FAR"});
    screen.ownLine({"   YOU'VE GOTTEN ", std::to_string(right), " CORRECT"});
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
