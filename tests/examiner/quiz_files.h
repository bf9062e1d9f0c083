// Files for the quiz's tests: whole-file reads and writes, a question file built from its parts, and
// the results file written out by hand, byte for byte.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace examiner_test {

void writeFile(const std::string& path, const std::string& bytes);
// The whole file, or "<missing>" when it cannot be read.
std::string readFile(const std::string& path);
bool fileExists(const std::string& path);
// The names in a directory, sorted, without "." and "..".
std::vector<std::string> directoryNames(const std::string& path);

struct QuestionBlock {
  std::array<std::string, 7> display;
  std::string answer, rightReply, wrongReply, rereadName;
};

struct QuizParts {
  std::string comment = "quiz used by the tests";
  std::string title = "Test quiz";
  std::array<std::string, 21> introduction;
  std::array<std::string, 3> header;
  std::array<QuestionBlock, 10> questions;

  // Recognisable defaults: "Intro 1", "Header A", "Question 3", answer "3" (question k's correct
  // answer is k % 4 + 1), "Right 3", "Wrong 3", reread "DOC3.TXT".
  QuizParts();
  // The question file, lines ended by CR LF.
  std::string file() const;
};

// The results file that a run writes, built here independently of the program.
std::string resultsHeading(const std::string& title, const std::string& date);
std::string resultsEnding(int right);

}  // namespace examiner_test
