// Glossaries as the reader loads them, directory by directory, and the words of "G" links looked
// up in the one in force.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/check/set_fixture.h"
#include "tools/glossary_builder.h"

namespace {

namespace fs = std::filesystem;

// Inherits the document set as well as the gtest fixture, so each test starts with a fresh scratch
// directory and calls check() directly.
class GlossaryCheckTest : public ::testing::Test, protected check_testing::CheckedSet {
 protected:
  // Writes a glossary and builds its index beside it, in that order, so that the index is not the
  // older of the two. An empty folder means the top of the set. A failed ASSERT_TRUE leaves this
  // helper but not the test that called it.
  void writeGlossary(const std::string& folder, const std::string& text) {
    const std::string prefix = folder.empty() ? "" : folder + "/";
    set.write(prefix + "GLOSSARY.TXT", text);
    ASSERT_TRUE(tools::buildGlossaryIndex(set.file(prefix + "GLOSSARY.TXT"), set.file(prefix + "GLOSSARY.IDX"), 0)
                    .written);
  }
};

// Case does not matter, so "apple" finds APPLE and adds no line. Of "apples pie" the first word is
// looked up, and it must match the whole key: "apples" is an error although APPLE begins it.
TEST_F(GlossaryCheckTest, WordsWithoutTheirKey) {
  writeGlossary("", "APPLE  a fruit\r\nPEAR  another\r\n");
  set.write("START.TXT", "<G apple> <G apples pie> <G> <G banana>\r\n");
  EXPECT_EQ(check(),
            "START.TXT:1:11: error: glossary word 'apples' finds no key: the reader shows the entry of APPLE\n"
            "START.TXT:1:26: error: the glossary link names no word: the reader shows \"missing directory name\"\n"
            "START.TXT:1:30: error: glossary word 'banana' finds no key: the reader shows the entry of APPLE\n");
}

// PLAIN is entered from the top directory, where APPLE is held, so its link finds a key and adds
// no line. TREES brings its own glossary, which replaces the outer one, and "apple" is lost there.
TEST_F(GlossaryCheckTest, AGlossaryHeldFromAnEarlierDirectory) {
  writeGlossary("", "APPLE  a fruit\r\n");
  writeGlossary("TREES", "OAK  a tree\r\n");
  set.write("START.TXT", "<CD TREES> <CD PLAIN>\r\n");
  set.write("TREES/START.TXT", "<G oak> <G apple>\r\n");
  // A directory without a glossary keeps the one held before.
  set.write("PLAIN/START.TXT", "<G apple>\r\n");
  EXPECT_EQ(check(), "TREES/START.TXT:1:9: error: glossary word 'apple' finds no key: the reader shows the entry of "
                     "OAK\n");
}

TEST_F(GlossaryCheckTest, NoGlossaryAtAll) {
  set.write("START.TXT", "<G apple>\r\n");
  EXPECT_EQ(check(), "START.TXT:1:1: error: glossary word 'apple': Index file not available\n");
}

TEST_F(GlossaryCheckTest, AnIndexMissingStaleOrDamaged) {
  set.write("START.TXT", "<CD MISSING> <CD STALE> <CD DAMAGED> <CD BROKEN>\r\n");
  for (const char* folder : {"MISSING", "STALE", "DAMAGED", "BROKEN"}) {
    set.write(std::string(folder) + "/START.TXT", "start\r\n");
  }
  set.write("MISSING/GLOSSARY.TXT", "OAK  a tree\r\n");
  writeGlossary("STALE", "OAK  a tree\r\n");
  // Sets the time outright, because two files written in quick succession may carry nearly equal
  // times.
  fs::last_write_time(set.file("STALE/GLOSSARY.TXT"),
                      fs::last_write_time(set.file("STALE/GLOSSARY.IDX")) + std::chrono::seconds(5));
  writeGlossary("DAMAGED", "OAK  a tree\r\n");
  std::string index = set.read("DAMAGED/GLOSSARY.IDX");
  // One changed byte near the start is enough for the reader to refuse the index.
  index[3] = 'x';
  set.write("DAMAGED/GLOSSARY.IDX", index);
  writeGlossary("BROKEN", "OAK  a tree\r\n");
  set.write("BROKEN/GLOSSARY.TXT", "OAK  a tree\r\n  : no headword\r\n:  an empty key\r\n");
  fs::last_write_time(set.file("BROKEN/GLOSSARY.IDX"),
                      fs::last_write_time(set.file("BROKEN/GLOSSARY.TXT")) + std::chrono::seconds(5));
  // The findings come in order of file name, not in the order of the links.
  EXPECT_EQ(check(),
            "BROKEN/GLOSSARY.TXT:3:1: error: no index can be built: empty key: the headword before the tab, two "
            "spaces or colon is empty\n"
            "DAMAGED/GLOSSARY.IDX: error: the reader refuses it: GLOSSARY.IDX: bad header\n"
            "MISSING/GLOSSARY.TXT: error: GLOSSARY.IDX is missing beside it: the reader has no glossary here\n"
            "STALE/GLOSSARY.IDX: error: older than GLOSSARY.TXT: build it again with glossary-index\n");
}

}  // namespace
