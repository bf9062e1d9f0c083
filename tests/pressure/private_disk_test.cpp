// Writes on a real full file system and on a read-only one, each a tmpfs in a private mount
// namespace of a child process: the old bytes stay, the user is told, and nothing is left behind.
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "examiner/results_file.h"
#include "tests/pressure/pressure_support.h"
#include "tests/pressure/reader_writes.h"
#include "tests/support/scratch_directory.h"

namespace pressure {
namespace {

using testing_support::ScratchDirectory;

const char* const NoMount = "this system allows no private tmpfs mount";

// Collects everything that is wrong instead of stopping at the first, since the text is all that
// gets out of the child process.
std::string heldWithMessage(const ReaderWrite& write, const std::string& directory,
                            const std::vector<std::string>& messages) {
  std::string report;
  // A lost file reads as empty, so it too counts as changed wherever there were old bytes.
  const std::string file = readFile(directory + "/" + write.file);
  if (file != write.oldBytes) report += write.file + " changed to: " + file + "\n";
  // The list must be exactly one message, so a second box fails as much as none. Either text will
  // do, because the disk may refuse the opening or the writing.
  const bool told = messages == std::vector<std::string>{write.writeError} ||
                    messages == std::vector<std::string>{write.openError};
  if (!write.writeError.empty() && !told) {
    report += write.file + ": the messages shown were:";
    for (const std::string& message : messages) report += " [" + message + "]";
    report += "\n";
  }
  if (!temporaryFiles(directory).empty()) report += write.file + ": a temporary file was left\n";
  return report;
}

// Returns what was wrong, and sets mounted to false when there was no disk, in which case the
// empty report proves nothing.
std::string readerWriteOn(Disk disk, const ReaderWrite& write, const std::string& directory, bool& mounted) {
  const auto prepare = [&] {
    writeFile(directory + "/START.TXT", write.start);
    writeFile(directory + "/CH1.TXT", "Chapter one\r\n");
    if (!write.config.empty()) writeFile(directory + "/CONFIG.ND", write.config);
    // Written last, so that in the case where CONFIG.ND itself is the file under test, these bytes
    // are the ones that stand.
    writeFile(directory + "/" + write.file, write.oldBytes);
  };
  const DiskOutcome outcome = onPrivateDisk(directory, disk, prepare, [&] {
    // No fault is passed in: here the disk itself has to make the write fail.
    ReaderRun run(directory, {});
    run.run(write.keys, write.leave);
    return heldWithMessage(write, directory, run.messages());
  });
  mounted = outcome.mounted;
  return outcome.report;
}

// On a full disk an appended record needs a block of its own only when the file fills its last
// one: the old records are made a whole page.
ReaderWrite pageSized(ReaderWrite write) {
  if (write.appends) write.oldBytes = pageOfRecords();
  return write;
}

// The parameter is the kind of disk; each test runs once on a full one and once on a read-only
// one.
class PrivateDisk : public ::testing::TestWithParam<Disk> {};

TEST_P(PrivateDisk, EachReaderWriteKeepsTheOldFileAndSaysSo) {
  ScratchDirectory scratch;
  // One directory serves all cases: each child mounts a new tmpfs over it, so no case sees the
  // files of the one before.
  const std::string directory = scratch.makeDirectory("disk");
  for (const ReaderWrite& write : readerWrites()) {
    bool mounted = false;
    const std::string report = readerWriteOn(GetParam(), pageSized(write), directory, mounted);
    // Leaves the whole test, not just this case.
    if (!mounted) GTEST_SKIP() << NoMount;
    EXPECT_EQ(report, "") << write.file << " " << write.keys;
  }
}

TEST_P(PrivateDisk, TheGlossaryIndexStaysAndTheToolSaysWhy) {
  ScratchDirectory scratch;
  const std::string directory = scratch.makeDirectory("disk");
  const std::string oldIndex = std::string(4096, 'i');
  const auto prepare = [&] {
    writeFile(directory + "/GLOSSARY.TXT", "Apple\r\n  a fruit\r\nPear\r\n  another\r\n");
    writeFile(directory + "/GLOSSARY.IDX", oldIndex);
  };
  const DiskOutcome outcome = onPrivateDisk(directory, GetParam(), prepare, [&] {
    std::string report;
    int errors[2];
    if (::pipe(errors) != 0) return std::string("no pipe");
    // The tool is started from inside the child, because only there does the directory show the
    // private disk.
    const pid_t tool = ::fork();
    if (tool == 0) {
      ::dup2(errors[1], 2);
      ::execl(GLOSSARY_INDEX_PROGRAM, "glossary-index", "-q", (directory + "/GLOSSARY.TXT").c_str(), nullptr);
      ::_exit(127);
    }
    ::close(errors[1]);
    // The write end is closed here by now, so the loop ends once the tool is gone. Reading comes
    // before waiting, or a tool with much to say could block on a full pipe.
    std::string said;
    char buffer[512];
    for (ssize_t n; (n = ::read(errors[0], buffer, sizeof buffer)) > 0;) said.append(buffer, static_cast<std::size_t>(n));
    ::close(errors[0]);
    int status = 0;
    ::waitpid(tool, &status, 0);
    // Only a plain exit with 1 will do; 127 would mean that the tool could not be started. The
    // number reported is the raw wait status, in which an exit with 127 reads 32512.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 1) report += "exit status " + std::to_string(status) + "\n";
    // The text is matched up to the colon only, since the reason after it depends on the disk.
    if (said.find("cannot write " + directory + "/GLOSSARY.IDX: ") == std::string::npos) report += "said: " + said;
    if (readFile(directory + "/GLOSSARY.IDX") != oldIndex) report += "the index changed\n";
    if (!temporaryFiles(directory).empty()) report += "a temporary file was left\n";
    return report;
  });
  if (!outcome.mounted) GTEST_SKIP() << NoMount;
  EXPECT_EQ(outcome.report, "");
}

// The quiz tells nothing of its results file; what it holds must be whole pieces only.
TEST_P(PrivateDisk, TheResultsFileHoldsNoPartOfAPiece) {
  ScratchDirectory scratch;
  // With its CR LF the piece takes 4002 bytes, leaving 94 of a 4096-byte page. The next piece has
  // 6002, so on the full disk its first 94 could go in before the rest fails, and those must not
  // stay.
  const std::string directory = scratch.makeDirectory("disk");
  // Short of a whole page, so that the start of the next piece still fits.
  const std::string firstPiece(4000, 'r');
  const auto prepare = [&] {
    examiner::ResultsFile results(directory + "/qresult");
    results.startAfresh();
    results.append({firstPiece, "\r\n"});
  };
  const DiskOutcome outcome = onPrivateDisk(directory, GetParam(), prepare, [&] {
    // startAfresh is not called again, since the first piece has to be there still.
    examiner::ResultsFile results(directory + "/qresult");
    results.append({std::string(6000, 's'), "\r\n"});
    const std::string held = readFile(directory + "/qresult");
    return held == firstPiece + "\r\n" ? std::string() : "qresult holds " + std::to_string(held.size()) + " bytes";
  });
  if (!outcome.mounted) GTEST_SKIP() << NoMount;
  EXPECT_EQ(outcome.report, "");
}

// Names the runs after their disk, as in PrivateDisk.TheResultsFileHoldsNoPartOfAPiece/Full, where
// gtest would otherwise number them.
INSTANTIATE_TEST_SUITE_P(, PrivateDisk, ::testing::Values(Disk::Full, Disk::ReadOnly),
                         [](const ::testing::TestParamInfo<Disk>& info) {
                           return info.param == Disk::Full ? std::string("Full") : std::string("ReadOnly");
                         });

}  // namespace
}  // namespace pressure
