// Every write of every program failed at each of its steps in turn, through the file layer's
// fault seam: what was written before stays whole, the user is told, and no temporary file is
// left behind.
#include <gtest/gtest.h>

#include <string>

#include "examiner/results_file.h"
#include "tests/pressure/pressure_support.h"
#include "tests/pressure/reader_writes.h"
#include "tests/support/scratch_directory.h"
#include "tools/glossary_builder.h"

namespace pressure {
namespace {

using testing_support::ScratchDirectory;

// More steps than any of these writes asks: a loop that reaches it has lost count.
constexpr int StepLimit = 40;

void prepare(const ScratchDirectory& dir, const ReaderWrite& write) {
  dir.write("START.TXT", write.start);
  dir.write("CH1.TXT", "Chapter one\r\n");
  if (!write.config.empty()) dir.write("CONFIG.ND", write.config);
  dir.write(write.file, write.oldBytes);
}

// The file's bytes with the scratch directory's name, which records carry, made the same in
// every run.
std::string writtenIn(const ScratchDirectory& dir, const ReaderWrite& write) {
  std::string bytes = dir.read(write.file);
  for (auto at = bytes.find(dir.path()); at != std::string::npos; at = bytes.find(dir.path(), at)) {
    bytes.replace(at, dir.path().size(), "DIR");
  }
  return bytes;
}

std::string writtenWithoutFailure(const ReaderWrite& write) {
  ScratchDirectory dir;
  prepare(dir, write);
  ReaderRun(dir.path(), {}).run(write.keys, write.leave);
  return writtenIn(dir, write);
}

TEST(StepFailure, EachReaderWriteKeepsWhatWasThereAndSaysSo) {
  for (const ReaderWrite& write : readerWrites()) {
    const std::string newBytes = writtenWithoutFailure(write);
    ASSERT_NE(newBytes, write.oldBytes) << write.file << " " << write.keys << ": the keys write nothing";
    int step = 0;
    for (;; ++step) {
      ASSERT_LT(step, StepLimit);
      ScratchDirectory dir;
      prepare(dir, write);
      const NthStep failing(step);
      ReaderRun run(dir.path(), failing.fault());
      run.run(write.keys, write.leave);
      if (!failing.reached()) break;
      SCOPED_TRACE(write.file + " " + write.keys + ", step " + std::to_string(step));
      EXPECT_EQ(judgeOutcome(write, newBytes, writtenIn(dir, write), run.messages()), "");
      EXPECT_EQ(temporaryFiles(dir.path()), std::vector<std::string>{});
    }
    EXPECT_GE(step, write.appends ? 2 : 4) << write.file << ": fewer steps than a write takes";
  }
}

TEST(StepFailure, TheGlossaryIndexIsTheOldOneOrTheNewOneAndAFailureIsReported) {
  const std::string oldIndex = "the old index";
  std::string newIndex;
  for (int step = 0;; ++step) {
    ASSERT_LT(step, StepLimit);
    ScratchDirectory dir;
    dir.write("GLOSSARY.TXT", "Apple\r\n  a fruit\r\nPear\r\n  another\r\n");
    dir.write("GLOSSARY.IDX", oldIndex);
    const NthStep failing(step);
    const tools::BuildResult result = tools::buildGlossaryIndex(dir.file("GLOSSARY.TXT"), dir.file("GLOSSARY.IDX"), 0,
                                                                {.fault = failing.fault()});
    const std::string index = dir.read("GLOSSARY.IDX");
    EXPECT_EQ(temporaryFiles(dir.path()), std::vector<std::string>{}) << "step " << step;
    if (!failing.reached()) {
      EXPECT_TRUE(result.written);
      EXPECT_NE(index, oldIndex);
      break;
    }
    EXPECT_FALSE(result.written) << "step " << step;
    EXPECT_EQ(index, oldIndex) << "step " << step;
    ASSERT_EQ(result.errors.size(), 1u) << "step " << step;
    EXPECT_EQ(result.errors[0].rfind("cannot write " + dir.file("GLOSSARY.IDX") + ": ", 0), 0u) << result.errors[0];
  }
}

// Each piece of the results is one write of its own: a failed piece is taken back whole, and
// the pieces before and after it stay.
TEST(StepFailure, AFailedPieceOfTheResultsLeavesTheOtherPiecesWhole) {
  const std::vector<std::string> pieces = {"Quiz title\r\n", "Test taken on: today\r\n", "CH2.TXT \r\n",
                                           "Your score this time was 9 out of 10.\r\n"};
  for (int step = 0;; ++step) {
    ASSERT_LT(step, StepLimit);
    ScratchDirectory dir;
    dir.write("qresult", "an earlier run\r\n");
    const NthStep failing(step);
    examiner::ResultsFile results(dir.file("qresult"), failing.fault());
    results.startAfresh();
    std::string expected;
    for (const std::string& piece : pieces) {
      const bool failedBefore = failing.reached();
      results.append({piece});
      if (failedBefore || !failing.reached()) expected += piece;
    }
    EXPECT_EQ(dir.read("qresult"), expected) << "step " << step;
    if (!failing.reached()) {
      EXPECT_EQ(expected, pieces[0] + pieces[1] + pieces[2] + pieces[3]);
      break;
    }
  }
}

}  // namespace
}  // namespace pressure
