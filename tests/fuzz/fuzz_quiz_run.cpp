// Any bytes as a question file: a whole quiz run over them, with ten answers typed, a key for every
// page and no results file, ends without fault and comes to its closing page, however short the
// file: the lines past its end are empty.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "examiner/question_reader.h"
#include "examiner/quiz_run.h"
#include "tests/fuzz/canary.h"
#include "tests/fuzz/quiz_teletype.h"

namespace {

void require(bool condition) {
  if (!condition) std::abort();
}

// The fuzzer's input read where it stands, without the copy a test's source makes of its bytes.
class InputSource final : public examiner::ByteSource {
 public:
  explicit InputSource(std::string_view bytes) : rest_(bytes) {}
  std::ptrdiff_t read(std::span<char> buffer) override {
    const std::size_t n = std::min(buffer.size(), rest_.size());
    if (n == 0) return 0;
    std::memcpy(buffer.data(), rest_.data(), n);
    rest_.remove_prefix(n);
    return static_cast<std::ptrdiff_t>(n);
  }

 private:
  std::string_view rest_;
};

examiner::Arguments questionFileOnly() {
  examiner::Arguments arguments;
  arguments[0] = "quest.dat";
  return arguments;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  examiner::QuestionReader reader([bytes](const std::string& name) -> std::unique_ptr<examiner::ByteSource> {
    if (name != "quest.dat") return nullptr;
    return std::make_unique<InputSource>(bytes);
  });
  static const std::vector<std::string> answers = {"1", "2", "3", "4", "1", "2", "3", "4", "1", "2"};
  static const examiner::Arguments arguments = questionFileOnly();
  quiz_fuzz::QuizTeletype screen(answers);
  const examiner::QuizOutcome outcome = examiner::runQuiz(arguments, screen, reader, {1, 1, 2000});
  require(outcome == examiner::QuizOutcome::Completed);
  require(screen.answersTyped() == answers.size());
  FUZZ_CANARY(!reader.endOfFile(), "a question file with more lines than a whole quiz reads");
  return 0;
}
