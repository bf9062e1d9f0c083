// Looking for programs along PATH and choosing the command interpreter.
#include "platform/system/program_search.h"

#include <gtest/gtest.h>

#include "tests/support/scratch_directory.h"

namespace {

using platform::searchCandidates;
using Paths = std::vector<std::string>;

TEST(PathEntries, SplitAtColonsWithEmptyEntriesForTheCurrentDirectory) {
  EXPECT_EQ(platform::pathEntries("/bin:/usr/bin"), (Paths{"/bin", "/usr/bin"}));
  // A colon at either end has an empty entry beyond it, so three colons give four entries.
  // Leading, doubled and trailing colons thus all name the current directory.
  EXPECT_EQ(platform::pathEntries(":/bin::"), (Paths{".", "/bin", ".", "."}));
  // A DOS path gets no special treatment: the semicolon is an ordinary character and the drive
  // colons split.
  EXPECT_EQ(platform::pathEntries("C:\\BIN;D:\\TOOLS\\"), (Paths{"C", "\\BIN;D", "\\TOOLS\\"}));
  // An empty PATH gives no entry at all, not a single ".".
  EXPECT_EQ(platform::pathEntries(""), Paths{});
}

TEST(SearchCandidates, EachDirectoryInOrderWithRelativeOnesFromTheCurrentDirectory) {
  // The slash ending "/bin/" is not doubled. The empty entry and "." both lead to /home/ann/prog,
  // and the duplicate is kept.
  EXPECT_EQ(searchCandidates("prog", "/bin/:/usr/local/bin:tools::.", "/home/ann"),
            (Paths{"/bin/prog", "/usr/local/bin/prog", "/home/ann/tools/prog", "/home/ann/prog",
                   "/home/ann/prog"}));
  EXPECT_EQ(searchCandidates("prog", "tools:.", "."), (Paths{"tools/prog", "./prog"}));
}

TEST(SearchCandidates, WithoutACurrentDirectoryRelativeEntriesAreLeftOut) {
  // The empty entry, "." and "bin" all need a current directory, so just the absolute entry is
  // left.
  EXPECT_EQ(searchCandidates("sh", ":.:bin:/bin", ""), (Paths{"/bin/sh"}));
}

TEST(SearchCandidates, NameWithASlashIsNotSearchedFor) {
  // The name comes back as it stands, not joined to "/x".
  EXPECT_EQ(searchCandidates("./run", "/bin", "/x"), (Paths{"./run"}));
  EXPECT_EQ(searchCandidates("", "/bin", "/x"), Paths{});
}

TEST(FindOnPath, SkipsWhatIsNotAnExecutableFile) {
  testing_support::ScratchDirectory dir;
  const std::string first = dir.makeDirectory("first");
  const std::string second = dir.makeDirectory("second");
  const std::string third = dir.makeDirectory("third");
  testing_support::writeShellScript(first + "/tool", "exit 0", false);  // not executable
  dir.makeDirectory("second/tool");                                       // a directory
  testing_support::writeShellScript(third + "/tool", "exit 0");
  // The search has to pass a missing directory, a file without execute permission and a directory
  // called tool before it reaches the one that fits; stopping at the first match by name would
  // give first/tool.
  const std::string path = "/nonexistent:" + first + ":" + second + ":" + third;
  EXPECT_EQ(platform::findOnPath("tool", path, ""), std::optional<std::string>(third + "/tool"));
  EXPECT_EQ(platform::findOnPath("missing", path, ""), std::nullopt);
}

TEST(CommandInterpreter, ComspecThenShellThenBinSh) {
  EXPECT_EQ(platform::chooseCommandInterpreter("/opt/cmd", "/bin/bash"), "/opt/cmd");
  // An empty string counts as not set, so the choice falls to the next one.
  EXPECT_EQ(platform::chooseCommandInterpreter("", "/bin/bash"), "/bin/bash");
  EXPECT_EQ(platform::chooseCommandInterpreter("", ""), "/bin/sh");
}

}  // namespace
