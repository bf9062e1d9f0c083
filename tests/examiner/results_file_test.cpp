// The results file as a run writes it: started afresh where it stands, and nothing but a regular
// file of its own ever emptied, removed or written.
#include "examiner/results_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "tests/examiner/quiz_files.h"
#include "tests/support/scratch_directory.h"

namespace {

using examiner_test::readFile;

void writeRun(const std::string& path) {
  examiner::ResultsFile results(path);
  results.startAfresh();
  results.append({"this run\r\n"});
}

// Emptied where it stands, not removed and made again: from a directory the quiz may not write,
// a removal fails and the old results would stay in the file.
TEST(ResultsFile, AnEarlierRunIsReplacedInTheSameFile) {
  testing_support::ScratchDirectory dir;
  const std::string path = dir.file("qresult");
  examiner_test::writeFile(path, std::string(500, 'o') + "\r\n");
  const int earlier = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(earlier, 0);
  writeRun(path);
  EXPECT_EQ(readFile(path), "this run\r\n");
  char held[64] = {};
  EXPECT_EQ(::pread(earlier, held, sizeof held, 0), 10) << "the file seen before the run holds this run";
  EXPECT_EQ(std::string(held), "this run\r\n");
  ::close(earlier);
}

// examiner quest.dat /dev/null run as root once removed /dev/null: a link or a named pipe at the
// name stands in for it here.
TEST(ResultsFile, ALinkOrANamedPipeIsNeitherRemovedNorWritten) {
  testing_support::ScratchDirectory dir;
  examiner_test::writeFile(dir.file("victim.txt"), "the victim's own text");
  const std::string link = dir.file("qresult");
  std::filesystem::create_symlink("victim.txt", link);
  const std::string pipe = dir.file("pipe");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  writeRun(link);
  writeRun(pipe);
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_TRUE(std::filesystem::is_fifo(pipe));
  EXPECT_EQ(readFile(dir.file("victim.txt")), "the victim's own text");
  EXPECT_EQ(examiner_test::directoryNames(dir.path()), (std::vector<std::string>{"pipe", "qresult", "victim.txt"}));
}

}  // namespace
