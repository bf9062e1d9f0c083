// The demo quiz of demo/quest.dat: laid out as the quiz engine expects, answerable, and naming only
// documents of the demo set.
#include <gtest/gtest.h>

#include <filesystem>

#include "examiner/question_reader.h"
#include "examiner/quiz_run.h"
#include "tests/examiner/memory_teletype.h"
#include "tests/examiner/quiz_files.h"

namespace {

const std::string DemoDir = DEMO_DIRECTORY;

std::vector<std::string> demoLines() {
  const std::string bytes = examiner_test::readFile(DemoDir + "/quest.dat");
  std::vector<std::string> lines;
  std::size_t start = 0;
  // Each step cuts at the next CR LF and moves 2 bytes past it. Text after the last CR LF is not
  // added to the lines; it leaves start short of the size, which the check below reports.
  for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(bytes.substr(start, end - start));
  }
  EXPECT_EQ(start, bytes.size()) << "every line ends with CR LF";
  return lines;
}

TEST(DemoQuiz, HasEveryLineInItsPlaceAndFitsTheScreen) {
  const std::vector<std::string> lines = demoLines();
  // 136 is 26 opening lines plus ten questions of 11 lines. It is asserted, not just expected,
  // because the indexing below relies on it.
  ASSERT_EQ(lines.size(), 136u);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_LE(lines[i].size(), 80u) << "line " << i + 1;
    EXPECT_EQ(lines[i].find_first_of("\r\n\x1b"), std::string::npos) << "line " << i + 1;
  }
  for (int k = 0; k < 10; ++k) {
    // For the first question this is index 33 and the document name index 36; for the tenth they
    // are 132 and 135, the last line.
    const std::string& answer = lines[26 + 11 * k + 7];
    EXPECT_TRUE(answer == "1" || answer == "2" || answer == "3" || answer == "4") << "question " << k + 1;
    const std::string& reread = lines[26 + 11 * k + 10];
    EXPECT_TRUE(std::filesystem::exists(DemoDir + "/" + reread)) << reread;
  }
}

TEST(DemoQuiz, RightAnswersScoreTenAndTheQuestionPagesKeepTheirRows) {
  const std::vector<std::string> lines = demoLines();
  ASSERT_EQ(lines.size(), 136u);
  examiner_test::MemoryTeletype screen;
  std::vector<std::string> answers;
  for (int k = 0; k < 10; ++k) answers.push_back(lines[26 + 11 * k + 7]);
  // All keys are queued before the run, because an empty queue counts as the end of input.
  screen.type(examiner_test::keysOfRun(answers));
  examiner::QuestionReader reader;
  examiner::Arguments arguments;
  arguments[0] = DemoDir + "/quest.dat";
  ASSERT_EQ(examiner::runQuiz(arguments, screen, reader, {1, 1, 2000}), examiner::QuizOutcome::Completed);
  EXPECT_EQ(screen.text(9), " Your score was 10 out of 10.");
  for (const std::pair<int, int>& position : screen.answerPositions()) {
    EXPECT_EQ(position, std::make_pair(13, 57));
  }
  for (int k = 0; k < 10; ++k) {
    // Screen 0 is the introduction's key wait. Each question then adds two, one at its answer line
    // and one at the wait after it, so question k is at 1 + 2k: 1, 3, up to 19.
    const examiner_test::Grid& page = screen.shownAtWaits().at(1 + 2 * k);
    EXPECT_EQ(examiner_test::trimmedRow(page, 2), lines[23]);
    // The prompt fills 55 columns; one blank after it puts the answer at column 57, as checked
    // above.
    EXPECT_EQ(examiner_test::trimmedRow(page, 13), "Please enter the number of the correct answer (1-4) ==}");
  }
}

}  // namespace
