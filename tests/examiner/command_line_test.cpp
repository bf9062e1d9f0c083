// What the quiz's command line asks for: --help and --version only alone, every other line is DOS
// words for the quiz.
#include "examiner/command_line.h"

#include <gtest/gtest.h>

namespace {

using examiner::QuizRequest;

// One row of the table: the words as given and the request they should produce.
struct RequestCase {
  const char* name;
  std::vector<std::string> words;
  QuizRequest request;
};
void PrintTo(const RequestCase& c, std::ostream* os) { *os << c.name; }

class QuizCommandLine : public testing::TestWithParam<RequestCase> {};

// The words go in unsplit, so the decision is tested apart from the splitting into arguments.
TEST_P(QuizCommandLine, AsksForThis) {
  EXPECT_EQ(examiner::quizRequest(GetParam().words), GetParam().request);
}

// An option is recognised when it is the sole word and matches exactly. Thus --help asks for help,
// but --help=x, --help,qresult and --help followed by quest.dat all run the quiz, as does an empty
// command line. Unknown options are no error: they too reach the quiz as words.
INSTANTIATE_TEST_SUITE_P(
    Words, QuizCommandLine,
    testing::Values(
        RequestCase{"Help", {"--help"}, QuizRequest::ShowHelp},
        RequestCase{"Version", {"--version"}, QuizRequest::ShowVersion},
        RequestCase{"Nothing", {}, QuizRequest::RunQuiz},
        RequestCase{"TheLaunchersFiles", {"quest.dat", "qresult"}, QuizRequest::RunQuiz},
        RequestCase{"HelpWithAFileIsTwoWords", {"--help", "quest.dat"}, QuizRequest::RunQuiz},
        RequestCase{"BothOptionsAreTwoWords", {"--version", "--help"}, QuizRequest::RunQuiz},
        RequestCase{"DashWordIsAFile", {"-x"}, QuizRequest::RunQuiz},
        RequestCase{"ShortHelpIsAFile", {"-h"}, QuizRequest::RunQuiz},
        RequestCase{"UnknownLongIsAFile", {"--bogus"}, QuizRequest::RunQuiz},
        RequestCase{"ValueOnHelpIsAFile", {"--help=x"}, QuizRequest::RunQuiz},
        RequestCase{"DoubleDashIsAFile", {"--"}, QuizRequest::RunQuiz},
        RequestCase{"CommandTailIsOneWord", {"--help,qresult"}, QuizRequest::RunQuiz}));

}  // namespace
