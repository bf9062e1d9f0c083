/*
 * Supplies the quiz tests with their input and the output they expect. A default set of numbered
 * parts is laid out as a question file of 136 lines, and a test may change single parts before it
 * asks for the text and writes it to disk. The heading and ending of the results are spelled out
 * literally, so they can be joined and compared with what a run left. Files are handled in binary,
 * which keeps CR LF as two bytes.
 */
#include "tests/examiner/quiz_files.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace examiner_test {

void writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return "<missing>";
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

bool fileExists(const std::string& path) {
  std::error_code ignored;
  return std::filesystem::exists(path, ignored);
}

// The iterator gives entries in no set order, so sorting is what lets tests compare the whole
// list.
std::vector<std::string> directoryNames(const std::string& path) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(path)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

QuizParts::QuizParts() {
  for (std::size_t i = 0; i < introduction.size(); ++i) introduction[i] = "Intro " + std::to_string(i + 1);
  header = {"Header A", "Header B", "Header C"};
  for (std::size_t k = 0; k < questions.size(); ++k) {
    const std::string n = std::to_string(k + 1);
    QuestionBlock& block = questions[k];
    block.display = {"Question " + n, "", "  1. one", "  2. two", "  3. three", "  4. four", ""};
    // Questions 1 to 4 get the answers 2, 3, 4 and 1, and the cycle then starts again.
    block.answer = std::to_string((k + 1) % 4 + 1);
    block.rightReply = "Right " + n;
    block.wrongReply = "Wrong " + n;
    block.rereadName = "DOC" + n + ".TXT";
  }
}

std::string QuizParts::file() const {
  std::vector<std::string> lines = {comment, title};
  lines.insert(lines.end(), introduction.begin(), introduction.end());
  lines.insert(lines.end(), header.begin(), header.end());
  for (const QuestionBlock& block : questions) {
    lines.insert(lines.end(), block.display.begin(), block.display.end());
    lines.insert(lines.end(), {block.answer, block.rightReply, block.wrongReply, block.rereadName});
  }
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// The frame's edge is 24 wide because the text between the side bars, with its two spaces, has 24
// characters.
std::string resultsHeading(const std::string& title, const std::string& date) {
  const std::string margin(26, ' ');
  const std::string edge(24, '\xC4');
  return margin + "\xDA" + edge + "\xBF \r\n" +
         margin + "\xB3 HYPERTEXT QUIZ RESULTS \xB3 \r\n" +
         margin + "\xC0" + edge + "\xD9 \r\n" +
         title + "  \r\n"
         "\r\n"
         "\r\n"
         "   Test taken on: " + date + "  \r\n"
         " \r\n"
         "   Your wrong answers suggest you should reread the following files:  \r\n"
         " \r\n";
}

// The empty line comes first for any score; the congratulations are added at exactly 10.
std::string resultsEnding(int right) {
  std::string ending = "\r\n";
  if (right == 10) {
    ending += "   You have no files to read this time!    Congratulations on a perfect score! \r\n";
  }
  return ending + "   Your score this time was " + std::to_string(right) + " out of 10. \r\n";
}

}  // namespace examiner_test
