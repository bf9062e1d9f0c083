/*
 * Checks the names given to temporaries beside a target file, which leftovers of a killed run are
 * cleared away, and that replaceFile relies on both. Files are planted in a throwaway directory
 * and given an age, then the clean-up is called with the target's path and the directory is looked
 * at again. The ages used, 30 and 120 seconds, lie on either side of the limit for a stale file.
 */
#include "platform/system/temporary_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "platform/system/replace_file.h"
#include "tests/support/temp_directory.h"

namespace platform {
namespace {

using testing_support::TempDirectory;

// Sets the time a name was last changed to seconds ago, without following a link.
void age(const std::string& path, int seconds) {
  // The two entries are the access and the modification time. A failed assertion here leaves only
  // this function, and the calling test goes on.
  const timespec when[2] = {{std::time(nullptr) - seconds, 0}, {std::time(nullptr) - seconds, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), when, AT_SYMLINK_NOFOLLOW), 0) << path;
}

TEST(TemporaryFile, NamesFollowOnePatternForEachTarget) {
  // Each refused name breaks one rule: five characters after the marker, seven, a dot among the
  // six, no marker, another target, another case.
  const std::pair<const char*, bool> cases[] = {
      {"CONFIG.ND.pagewalk-a1B2c3", true},  {"CONFIG.ND.pagewalk-a1B2c", false},
      {"CONFIG.ND.pagewalk-a1B2c3d", false}, {"CONFIG.ND.pagewalk-a1B2.3", false},
      {"CONFIG.ND.a1B2c3", false},           {"GLOSSARY.IDX.pagewalk-a1B2c3", false},
      {"config.nd.pagewalk-a1B2c3", false},
  };
  for (const auto& [name, ours] : cases) EXPECT_EQ(isTemporaryName(name, "CONFIG.ND"), ours) << name;

  TempDirectory dir;
  // A name made by the class itself has to pass the matcher, or its leftovers would never be
  // recognised.
  TemporaryFile temporary(dir.path() + "/CONFIG.ND");
  ASSERT_TRUE(temporary.opened());
  EXPECT_TRUE(isTemporaryName(std::filesystem::path(temporary.name()).filename(), "CONFIG.ND"));
}

TEST(TemporaryFile, OnlyOurOwnStaleOnesAreRemoved) {
  TempDirectory dir;
  dir.write("victim.txt", "kept");
  // All the planted endings have six characters, so no file is spared merely for the length of its
  // name.
  const std::string stale = dir.write("CONFIG.ND.pagewalk-Stale1", "left by a kill");
  const std::string fresh = dir.write("CONFIG.ND.pagewalk-Fresh1", "being written now");
  const std::string oldStyle = dir.write("CONFIG.ND.Olden1", "the user's, perhaps");
  const std::string otherTarget = dir.write("TRACK.TXT.pagewalk-Other1", "not this target's");
  const std::string foreign = dir.write("CONFIG.ND.pagewalk-Alien1", "someone else's");
  const std::string link = dir.path() + "/CONFIG.ND.pagewalk-Link01";
  std::filesystem::create_symlink("victim.txt", link);
  const std::string directory = dir.makeDirectory("CONFIG.ND.pagewalk-Dir001");
  // Everything but the fresh file is made old enough to go, so each one kept is kept for its own
  // reason: its name, its owner or its type.
  for (const std::string& path : {stale, oldStyle, otherTarget, foreign, link, directory}) age(path, 120);
  age(fresh, 30);
  // Only root can give a file away. For other users the "foreign" file remains their own and may
  // be removed, so it is not checked then.
  const bool root = ::geteuid() == 0;
  if (root) {
    ASSERT_EQ(::chown(foreign.c_str(), 12345, 12345), 0);
  }

  removeStaleTemporaries(dir.path() + "/CONFIG.ND");
  EXPECT_FALSE(dir.exists("CONFIG.ND.pagewalk-Stale1"));
  for (const char* kept : {"CONFIG.ND.pagewalk-Fresh1", "CONFIG.ND.Olden1", "TRACK.TXT.pagewalk-Other1",
                           "CONFIG.ND.pagewalk-Dir001", "victim.txt"}) {
    EXPECT_TRUE(dir.exists(kept)) << kept;
  }
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  if (root) {
    EXPECT_TRUE(dir.exists("CONFIG.ND.pagewalk-Alien1")) << "owned by another user";
  }
}

TEST(TemporaryFile, AReplaceWritesThroughOurPatternAndClearsAStaleOne) {
  TempDirectory dir;
  dir.write("CONFIG.ND", "old");
  age(dir.write("CONFIG.ND.pagewalk-Stale1", "left by a kill"), 120);
  std::vector<std::string> seenWhileWriting;
  // Called at the steps of the replace; it lists the directory while the new text is being
  // written, and its false lets the replace go on to Done.
  const FileFault look = [&](FileStep step) {
    if (step == FileStep::Write) {
      for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        seenWhileWriting.push_back(entry.path().filename());
      }
    }
    return false;
  };
  EXPECT_EQ(replaceFile(dir.path() + "/CONFIG.ND", "new", look), FileStep::Done);
  // The target and the new temporary. A third name would mean that the stale one was still there
  // when writing began.
  ASSERT_EQ(seenWhileWriting.size(), 2u);
  // Directory entries come in no fixed order, so the temporary is whichever name is not the
  // target.
  const std::string temporary = seenWhileWriting[0] == "CONFIG.ND" ? seenWhileWriting[1] : seenWhileWriting[0];
  EXPECT_TRUE(isTemporaryName(temporary, "CONFIG.ND")) << temporary;
  EXPECT_NE(temporary, "CONFIG.ND.pagewalk-Stale1");
  EXPECT_EQ(dir.read("CONFIG.ND"), "new");
  EXPECT_FALSE(dir.exists("CONFIG.ND.pagewalk-Stale1"));
}

}  // namespace
}  // namespace platform
