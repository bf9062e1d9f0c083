// Any bytes as a question file: a whole quiz run over them, with ten answers typed, a key for every
// page and no results file, ends without fault and comes to its closing page, however short the
// file: the lines past its end are empty.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "examiner/question_reader.h"
#include "examiner/quiz_run.h"
#include "tests/examiner/chunked_source.h"
#include "tests/fuzz/canary.h"
#include "tests/fuzz/quiz_teletype.h"

namespace {

void require(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  examiner::QuestionReader reader([bytes](const std::string& name) -> std::unique_ptr<examiner::ByteSource> {
    if (name != "quest.dat") return nullptr;
    return std::make_unique<examiner_test::ChunkedSource>(bytes, 4096);
  });
  static const std::vector<std::string> answers = {"1", "2", "3", "4", "1", "2", "3", "4", "1", "2"};
  quiz_fuzz::QuizTeletype screen(answers);
  examiner::Arguments arguments;
  arguments[0] = "quest.dat";
  const examiner::QuizOutcome outcome = examiner::runQuiz(arguments, screen, reader, {1, 1, 2000});
  require(outcome == examiner::QuizOutcome::Completed);
  require(screen.answersTyped() == answers.size());
  FUZZ_CANARY(!reader.endOfFile(), "a question file with more lines than a whole quiz reads");
  return 0;
}
