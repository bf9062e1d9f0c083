// Any bytes as a question file, read in chunks of any size: every line the reader gives holds at
// most 127 bytes and no line end, and together they hold every byte but the line ends. A whole
// quiz run over such a file is fuzz_quiz_run's.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "examiner/question_reader.h"
#include "examiner/quiz_text.h"
#include "tests/examiner/chunked_source.h"
#include "tests/fuzz/canary.h"

namespace {

examiner::QuestionReader readerOver(std::string_view bytes, std::size_t chunk) {
  return examiner::QuestionReader([bytes, chunk](const std::string& name) -> std::unique_ptr<examiner::ByteSource> {
    if (name != "quest.dat") return nullptr;
    return std::make_unique<examiner_test::ChunkedSource>(bytes, chunk);
  });
}

void checkLines(std::string_view bytes, std::size_t chunk) {
  examiner::QuestionReader reader = readerOver(bytes, chunk);
  std::size_t kept = 0;
  for (char c : bytes) kept += c != '\r' && c != '\n';
  std::size_t seen = 0;
  std::string line = reader.readQuestionLine("quest.dat");
  for (std::size_t reads = 0; reads <= bytes.size() + 1; ++reads) {
    if (line.size() > 127 || line.find_first_of("\r\n") != std::string::npos) std::abort();
    FUZZ_CANARY(reads == 3 && chunk == 7 && line.size() == examiner::TextLength,
                "a fourth line cut at its full length, read in chunks of 7");
    seen += line.size();
    if (reader.endOfFile()) break;
    line = reader.readQuestionLine();
  }
  if (!reader.endOfFile() || seen != kept) std::abort();
  if (!reader.readQuestionLine().empty()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::size_t chunk = size == 0 ? 1 : data[0] % 200 + 1;
  checkLines(bytes, chunk);
  return 0;
}
