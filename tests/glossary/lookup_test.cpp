// Loading the glossary of a directory and the ways of looking a word up, as the reader shows them.
#include "viewer/glossary/lookup.h"

#include "tests/glossary/glossary_viewer_test.h"

namespace viewer::glossary {
namespace {

using glossary_test::Files;
using glossary_test::GlossaryViewerTest;
using glossary_test::makeGlossary;

// Pages of 4 put APPLE to BANANA on page 0 and CHERRY and DATE on a short page 1.
const Files fruit = makeGlossary({{"APPLE", "Apple  a round fruit\n  that grows on trees\n"},
                                  {"APPLE PIE", "Apple pie  a baked dish\n"},
                                  {"APRICOT", "Apricot  a stone fruit\n"},
                                  {"BANANA", "Banana  a long fruit\n"},
                                  {"CHERRY", "Cherry  a small fruit\n"},
                                  {"DATE", "Date  a sweet fruit\n"}},
                                 4);

class LookupTest : public GlossaryViewerTest {
 protected:
  // Down steps through the links in this order: apple pie, the one without a word, then zebra on
  // the next row. The files must be in place before start, which loads the glossary.
  void SetUp() override {
    writeDocument("START.TXT", "Fruit: <G apple pie> and <G>\nA missing one: <G zebra>\n");
    writeGlossary(fruit);
  }
};

TEST_F(LookupTest, AGlossaryLinkShowsTheEntryOfItsFirstWord) {
  start();
  press("Enter");
  EXPECT_EQ(viewer.currentDocument.kind, DocKind::Glossary);
  EXPECT_EQ(statusName(), "GLOSSARY.APPLE");
  // APPLE is the first key, so the neighbours listed all come after it, below a blank row 2. For
  // DATE, the last key, they all stand before the entry.
  EXPECT_EQ(page(), "0:Apple  a round fruit\n1:  that grows on trees\n3:APPLE PIE\n4:APRICOT\n5:BANANA\n6:CHERRY\n");
  EXPECT_EQ(track, (std::vector<std::string>{"START.TXT BOOT", "APPLE LOOKUP"}));

  press("Left");
  EXPECT_EQ(statusName(), "START.TXT");
  // The link that was followed is lit again: its 13 characters come after the 7 of "Fruit: ", so
  // it covers columns 7 to 19.
  EXPECT_EQ(highlighted(0), "7-19");
  EXPECT_TRUE(viewer.history.empty());
  EXPECT_EQ(terminal.beeps(), 0);
}

TEST_F(LookupTest, AWordAfterTheLastKeyShowsTheLastEntry) {
  start();
  press("Down Down Enter");
  EXPECT_EQ(statusName(), "GLOSSARY.DATE");
  EXPECT_EQ(page(), "0:APPLE PIE\n1:APRICOT\n2:BANANA\n3:CHERRY\n5:Date  a sweet fruit\n");
  // Going back to a glossary entry builds it again from the index.
  terminal.pressKeys("l");
  terminal.typeText("cherry");
  press("Enter");
  EXPECT_EQ(statusName(), "GLOSSARY.CHERRY");
  press("Left");
  EXPECT_EQ(statusName(), "GLOSSARY.DATE");
  EXPECT_EQ(page(), "0:APPLE PIE\n1:APRICOT\n2:BANANA\n3:CHERRY\n5:Date  a sweet fruit\n");
}

TEST_F(LookupTest, AGlossaryLinkWithoutAWordIsReported) {
  start();
  press("Down Enter");
  EXPECT_TRUE(messageShown("missing directory name"));
  EXPECT_EQ(statusName(), "START.TXT");
}

TEST_F(LookupTest, TheLookupPromptRemembersWhatWasTyped) {
  start();
  terminal.pressKeys("l");
  terminal.typeText("Apricots");
  press("Enter");
  // APRICOTS is no key, and the nearest one before it is APRICOT. The prompt keeps the text as
  // typed, not the key found.
  EXPECT_EQ(statusName(), "GLOSSARY.APRICOT");
  EXPECT_EQ(viewer.searchPattern, "Apricots");

  // Esc leaves everything as it was; the prompt offers the text typed last.
  const std::size_t before = terminal.displaysAtKeys().size();
  press("l Esc");
  // The key numbered before is l, so before + 1 is Esc, read with the prompt on screen. The space
  // after Apricots shows that no other text follows it directly.
  EXPECT_EQ(terminal.rowTextAtKey(before + 1, 24).substr(0, 17), "Lookup: Apricots ");
  EXPECT_EQ(viewer.searchPattern, "Apricots");
  EXPECT_EQ(statusName(), "GLOSSARY.APRICOT");
  EXPECT_EQ(viewer.history.size(), 1u);
}

TEST_F(LookupTest, AnEmptyLookupDoesNothing) {
  start();
  press("L Enter");
  EXPECT_EQ(statusName(), "START.TXT");
  EXPECT_TRUE(viewer.history.empty());
  EXPECT_EQ(terminal.beeps(), 0);
}

TEST_F(LookupTest, WithoutAGlossaryLookupsAreRefused) {
  dir.write("GLOSSARY.IDX", "");
  dir.write("GLOSSARY.TXT", fruit.text);
  // The message box comes up inside start and waits for a key, so that key must be queued first.
  terminal.pressKeys("Space");
  start();
  EXPECT_TRUE(messageShown("read error count 1 nread 0"));
  EXPECT_FALSE(glossary->loaded());
  press("Enter");
  EXPECT_TRUE(messageShown("Index file not available"));
  EXPECT_EQ(statusName(), "START.TXT");
  EXPECT_TRUE(viewer.history.empty());
}

TEST_F(LookupTest, AnEntryThatCannotBeReadChangesNothing) {
  // The index stays whole, so zebra still lands on DATE, and the failure comes only when the
  // entry's text is read.
  Files broken = fruit;
  broken.text.resize(broken.text.find("Banana"));  // BANANA and after point past the end
  writeGlossary(broken);
  start();
  press("Down Down Enter");
  EXPECT_TRUE(messageShown("Empty record"));
  EXPECT_EQ(statusName(), "START.TXT");
  EXPECT_EQ(highlighted(1), "15-23");
  EXPECT_TRUE(viewer.history.empty());
  EXPECT_EQ(track, (std::vector<std::string>{"START.TXT BOOT"}));
}

class GlossaryLoadTest : public GlossaryViewerTest {};

TEST_F(GlossaryLoadTest, MissingFilesLoadNothingAndSayNothing) {
  writeDocument("START.TXT", "Start\n");
  dir.write("GLOSSARY.IDX", fruit.index);  // the text is missing
  start();
  EXPECT_FALSE(glossary->loaded());
  EXPECT_EQ(terminal.beeps(), 0);
}

TEST_F(GlossaryLoadTest, EachDirectoryBringsItsOwnGlossaryOrKeepsTheLastOne) {
  writeDocument("START.TXT", "<CD plain> <CD fruit>\n");
  writeGlossary(makeGlossary({{"ZEBRA", "Zebra  a striped horse\n"}}, 4));
  writeDocument("plain/START.TXT", "No glossary here <G apple>\n");
  writeDocument("fruit/START.TXT", "Fruit here <G apple>\n");
  writeGlossary(fruit, "fruit/");
  start();

  // A directory without a glossary keeps the one loaded before.
  press("Enter Right");
  // The word apple sorts before ZEBRA, the only key of the first glossary, so landing there shows
  // that this glossary is still loaded.
  EXPECT_EQ(statusName(), "GLOSSARY.ZEBRA");
  // A directory with a glossary replaces it; going back loads the first one again.
  press("Left Left Down Enter Enter");
  EXPECT_EQ(statusName(), "GLOSSARY.APPLE");
  press("Left Left");
  EXPECT_EQ(statusName(), "START.TXT");
  // The documents are all named START.TXT, so the status row cannot tell the directories apart. A
  // lookup can: apple gives APPLE in the fruit glossary and ZEBRA in the first one.
  terminal.pressKeys("l");
  terminal.typeText("apple");
  press("Enter");
  EXPECT_EQ(statusName(), "GLOSSARY.ZEBRA");
}

TEST_F(GlossaryLoadTest, ADamagedIndexIsReportedAndTheLastGlossaryStays) {
  writeDocument("START.TXT", "<CD damaged>\n");
  writeGlossary(fruit);
  Files damaged = fruit;
  // Six entries in pages of 4 make 2 pages: 16 header bytes, 6 of counts and 2 directory records
  // of 26 put the second block at 74, and this is its byte 3.
  damaged.index[22 + 26 * 2 + 3] = 'x';  // the second header block
  writeDocument("damaged/START.TXT", "Damaged <G banana>\n");
  writeGlossary(damaged, "damaged/");
  start();
  // Space answers the message box that comes up while the new directory is opened.
  press("Enter Space");
  EXPECT_TRUE(messageShown("GLOSSARY.IDX: bad header"));
  press("Enter");
  EXPECT_EQ(statusName(), "GLOSSARY.BANANA");
}

}  // namespace
}  // namespace viewer::glossary
