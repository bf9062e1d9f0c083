// The index builder: its output read back by the reader, its layout, what it refuses, and that
// the index on disk is always whole.
#include "tools/glossary_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "tests/support/temp_directory.h"
#include "viewer/glossary/entry_document.h"
#include "viewer/glossary/glossary_index.h"

namespace tools {
namespace {

using testing_support::TempDirectory;
using viewer::glossary::FoundKey;
using viewer::glossary::GlossaryIndex;
using viewer::glossary::MemoryFile;

// What makeText expects of one entry: the key in the capitals the index stores, and the lines with
// their line ends made visible.
struct Written {
  std::string key;
  std::string lines;  // the entry as the reader should show it, "|" for CR LF
};

// count entries in a scrambled order, keys of different lengths and shared prefixes.
std::string makeText(int count, std::vector<Written>& written) {
  std::string text;
  for (int n = 0; n < count; ++n) {
    // 7919 is prime and divides neither 2500 nor 5000, so n * 7919 % count visits each i exactly
    // once. A count that is a multiple of 7919 would give i = 0 every time and so the same key
    // over and over.
    const int i = (n * 7919) % count;
    std::string word = "w";
    // Writes i in base 26 with the lowest digit first: 0 gives "w", 1 gives "wb" and 26 gives
    // "wab". The last digit is never zero, so no two numbers share a word.
    for (int v = i; v > 0; v /= 26) word += static_cast<char>('a' + v % 26);
    const std::string head = word + "  entry " + std::to_string(i);
    // Every third entry is a single line. The others get a second line and a blank one; the two
    // leading spaces keep the second line from starting an entry of its own.
    const std::string more = i % 3 == 0 ? "" : "  more about " + word;
    text += head + "\r\n" + (more.empty() ? "" : more + "\r\n\r\n");
    std::string upper = word;
    // Subtracting 32 is enough because word holds only the letters a to z.
    std::transform(upper.begin(), upper.end(), upper.begin(), [](char c) { return c - 32; });
    written.push_back({upper, head + "|" + (more.empty() ? "" : more + "||")});
  }
  return text;
}

// The builder is a program of its own that takes names against the directory it runs in; the
// tests give it full paths instead and read its messages with the scratch directory taken out.
BuildResult buildIn(const TempDirectory& dir, const std::string& text, const std::string& index,
                    int pageSize, const BuildSeams& seams = {}) {
  const std::string prefix = dir.path() + "/";
  BuildResult result = buildGlossaryIndex(prefix + text, prefix + index, pageSize, seams);
  for (std::vector<std::string>* messages : {&result.errors, &result.warnings}) {
    for (std::string& message : *messages) {
      // Each round searches again from the start and cuts out one occurrence, so a message that
      // names both files loses the prefix twice.
      for (std::size_t at; (at = message.find(prefix)) != std::string::npos;) message.erase(at, prefix.size());
    }
  }
  return result;
}

// Reads the fixed names GLOSSARY.IDX and GLOSSARY.TXT, so a test that calls this must have built
// under those names. The reader works on copies in memory, and its reason for a refusal appears in
// the failure message.
std::optional<GlossaryIndex> readBack(const TempDirectory& dir) {
  std::string problem;
  auto index = GlossaryIndex::read(std::make_unique<MemoryFile>(dir.read("GLOSSARY.IDX")),
                                   std::make_unique<MemoryFile>(dir.read("GLOSSARY.TXT")), problem);
  EXPECT_TRUE(index) << problem;
  return index;
}

// Makes the entry comparable with Written::lines: each CR LF at the end of a line becomes "|", so
// entry 1 reads "wb  entry 1|  more about wb||". A line that ends in any other way keeps its bytes
// and fails the comparison.
std::string entryLines(GlossaryIndex& index, std::string word) {
  viewer::LineStore lines;
  EXPECT_EQ(viewer::glossary::buildEntryDocument(index, word, lines), viewer::Ok);
  std::string out;
  for (std::int32_t i = 0; i < lines.count(); ++i) {
    std::string text(lines.line(i).text);
    if (text.ends_with("\r\n")) text.replace(text.size() - 2, 2, "|");
    out += text;
  }
  return out;
}

TEST(GlossaryBuilder, EveryKeyWrittenIsFoundWithItsOwnEntry) {
  TempDirectory dir;
  std::vector<Written> written;
  dir.write("GLOSSARY.TXT", makeText(2500, written));
  // The sizes run from one key on a page (2500 pages) to all the keys on a single page. Size 3
  // leaves one key on its last page, while size 4 fills every page.
  for (const int pageSize : {1, 3, 4, 64, 2520}) {
    SCOPED_TRACE("page size " + std::to_string(pageSize));
    const BuildResult result = buildIn(dir, "GLOSSARY.TXT", "GLOSSARY.IDX", pageSize);
    ASSERT_TRUE(result.written) << (result.errors.empty() ? "" : result.errors[0]);
    EXPECT_TRUE(result.warnings.empty());
    EXPECT_EQ(result.keys, 2500u);
    std::optional<GlossaryIndex> index = readBack(dir);
    ASSERT_TRUE(index);
    // Division rounded up: page size 3 gives 2502 / 3 = 834 pages, the last of them holding one
    // key.
    EXPECT_EQ(index->pageCount(), (2500 + pageSize - 1) / pageSize);
    for (const Written& w : written) {
      std::string word = w.key;
      FoundKey found;
      // findKey gets a copy that it may change. The copy must come back as the same key, so a
      // lookup that settles on a neighbour fails here.
      ASSERT_EQ(index->findKey(word, found), viewer::Ok);
      ASSERT_EQ(word, w.key);
      // Without neighbouring keys the entry document is the entry alone.
      if (pageSize == 3) {
        ASSERT_EQ(entryLines(*index, w.key), w.lines);
      }
    }
  }
}

TEST(GlossaryBuilder, WritesTheIndexLayout) {
  TempDirectory dir;
  // The entries stand out of order on purpose: PEAR is at byte 0 and APPLE at byte 13, after the
  // 11 characters of the first line and its CR LF, yet the records must come out sorted.
  dir.write("GLOSSARY.TXT", "pear  fruit\r\napple\r\n");
  ASSERT_TRUE(buildIn(dir, "GLOSSARY.TXT", "OUT.IDX", 1).written);
  // The NUL is added separately because a string built from a literal stops at the first NUL. The
  // header is 16 bytes with it.
  const std::string header = std::string("\x1a~G~L~O~S~G~E~N") + '\0';
  // A record is 26 bytes: the key padded with NULs to 22, then the offset as four bytes, lowest
  // first. The single char is enough here because both offsets are below 128.
  const auto record = [](std::string key, char offset) {
    key.resize(22, '\0');
    return key + offset + std::string(3, '\0');
  };
  // After the header come three 16-bit numbers, low byte first: 2, 1 and 2. The explicit length 6
  // keeps their zero bytes. With one key on a page, the records before the second header are the
  // same as those after it.
  const std::string expected = header + std::string("\x02\x00\x01\x00\x02\x00", 6) + record("APPLE", 13) +
                               record("PEAR", 0) + header + record("APPLE", 13) + record("PEAR", 0);
  EXPECT_EQ(dir.read("OUT.IDX"), expected);
}

// One input that must be refused, with the whole message expected. A pageSize of 0 is not out of
// range: it leaves the size to the builder.
struct Refusal {
  std::string what;
  std::string text;
  int pageSize;
  std::string error;
};

TEST(GlossaryBuilder, RefusesWhatTheFormatCannotHoldAndKeepsTheOldIndex) {
  std::string tooMany;
  // The loop includes 65535, so this makes 65536 entries, one more than fits; fullest below stops
  // at the limit itself.
  for (int i = 0; i <= 65535; ++i) tooMany += "K" + std::to_string(i) + "\r\n";
  std::string fullest;
  for (int i = 0; i < 65535; ++i) fullest += "K" + std::to_string(i) + "\r\n";
  // For the page limit, 2520 pages of 26 hold 65520 keys, so 65535 keys need a 2521st page. With
  // 27 on a page they need only 2428.
  const Refusal cases[] = {
      {"too many entries", tooMany, 0, "GLOSSARY.TXT holds 65536 entries; an index holds at most 65535"},
      {"too many pages", fullest, 26,
       "page size 26 makes 2521 pages; the reader holds at most 2520, so use a page size of at least 27"},
      {"pages too large", "A\r\n", 2521, "page size 2521 is out of range: it must be 1 to 2520"},
      {"no entries", "  only\r\n  indented lines\r\n", 0,
       "GLOSSARY.TXT holds no entries: an entry is a line that begins with a character other than white space"},
      {"empty key", "Good\r\n: bad\r\n", 0,
       "GLOSSARY.TXT:2: empty key: the headword before the tab, two spaces or colon is empty"},
  };
  // The old index is put in place before each build, so a builder that emptied or replaced it
  // before finding the error would be caught.
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.what);
    TempDirectory dir;
    dir.write("GLOSSARY.IDX", "the old index");
    dir.write("GLOSSARY.TXT", c.text);
    const BuildResult result = buildIn(dir, "GLOSSARY.TXT", "GLOSSARY.IDX", c.pageSize);
    EXPECT_FALSE(result.written);
    ASSERT_EQ(result.errors.size(), 1u);
    EXPECT_EQ(result.errors[0], c.error);
    EXPECT_EQ(dir.read("GLOSSARY.IDX"), "the old index");
  }
  TempDirectory dir;
  const BuildResult missing = buildIn(dir, "NONE.TXT", "GLOSSARY.IDX", 0);
  ASSERT_EQ(missing.errors.size(), 1u);
  EXPECT_EQ(missing.errors[0], "cannot open NONE.TXT: No such file or directory");

  // The other side of the limits: the largest number of entries is accepted with the page size the
  // message advised, and also when the builder picks the size.
  dir.write("GLOSSARY.TXT", fullest);
  EXPECT_TRUE(buildIn(dir, "GLOSSARY.TXT", "GLOSSARY.IDX", 27).written);
  EXPECT_TRUE(buildIn(dir, "GLOSSARY.TXT", "GLOSSARY.IDX", 0).written);
}

TEST(GlossaryBuilder, RefusesAnIndexThatIsTheTextItself) {
  const std::string text = "Apple  a fruit\r\n";
  const struct {
    std::string what;
    std::string index;
  } cases[] = {
      {"the same name", "GLOSSARY.TXT"},
      {"another spelling of the path", "sub/../GLOSSARY.TXT"},
      {"a symbolic link", "LINK.IDX"},
      {"a hard link", "HARD.IDX"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDirectory dir;
    dir.write("GLOSSARY.TXT", text);
    // The path "sub/../GLOSSARY.TXT" resolves only if sub exists.
    dir.makeDirectory("sub");
    // A relative link target is looked up from the link's own directory, so the bare name is right
    // although the process runs elsewhere.
    std::filesystem::create_symlink("GLOSSARY.TXT", dir.path() + "/LINK.IDX");
    std::filesystem::create_hard_link(dir.path() + "/GLOSSARY.TXT", dir.path() + "/HARD.IDX");
    const BuildResult result = buildIn(dir, "GLOSSARY.TXT", c.index, 0);
    EXPECT_FALSE(result.written);
    ASSERT_EQ(result.errors.size(), 1u);
    EXPECT_EQ(result.errors[0], "GLOSSARY.TXT: " + c.index +
                                    " is this same file; writing the index there would destroy the text");
    EXPECT_EQ(dir.read("GLOSSARY.TXT"), text);
    // Unchanged text alone would not prove the refusal: renaming a new file over the link would
    // spare the text but replace the link.
    EXPECT_TRUE(std::filesystem::is_symlink(dir.path() + "/LINK.IDX"));
  }
}

TEST(GlossaryBuilder, RefusesATextThatChangedWhileItWasRead) {
  namespace fs = std::filesystem;
  const std::string text = "Apple  a fruit\r\nPear  another\r\n";
  // The two entries trade places, so the length stays the same while the second entry moves from
  // byte 16 to byte 15. Offsets taken from the old text would point to the wrong places.
  const std::string sameLength = "Pear  a fruit\r\nApple  another\r\n";
  // Each change is given the scratch directory, with a slash, that holds GLOSSARY.TXT.
  const auto later = [](std::chrono::nanoseconds step) {
    return [step](const std::string& in) {
      fs::last_write_time(in + "GLOSSARY.TXT", fs::last_write_time(in + "GLOSSARY.TXT") + step);
    };
  };
  const struct {
    std::string what;
    std::function<void(const std::string& in)> change;
  } cases[] = {
      {"rewritten at the same length",
       [&](const std::string& in) {
         const auto before = fs::last_write_time(in + "GLOSSARY.TXT");
         std::ofstream(in + "GLOSSARY.TXT", std::ios::binary) << sameLength;
         // The time is set by hand so that the case does not depend on how finely the file
         // system's clock ticks.
         fs::last_write_time(in + "GLOSSARY.TXT", before + std::chrono::seconds(1));
       }},
      {"touched a nanosecond later", later(std::chrono::nanoseconds(1))},
      {"replaced by a file of the same length and time",
       [&](const std::string& in) {
         std::ofstream(in + "NEW.TXT", std::ios::binary) << sameLength;
         // With length and modification time both equal, neither can reveal the swap; the builder
         // has to notice that the name now leads to another file.
         fs::last_write_time(in + "NEW.TXT", fs::last_write_time(in + "GLOSSARY.TXT"));
         fs::rename(in + "NEW.TXT", in + "GLOSSARY.TXT");
       }},
      {"removed", [](const std::string& in) { fs::remove(in + "GLOSSARY.TXT"); }},
      {"grown",
       [](const std::string& in) {
         std::ofstream(in + "GLOSSARY.TXT", std::ios::binary | std::ios::app) << "Quince\r\n";
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDirectory dir;
    dir.write("GLOSSARY.IDX", "the old index");
    dir.write("GLOSSARY.TXT", text);
    BuildSeams seams;
    // The hook makes the change at a fixed point, after the text was read, so no second thread or
    // timing is involved.
    seams.afterRead = [&] { c.change(dir.path() + "/"); };
    const BuildResult result = buildIn(dir, "GLOSSARY.TXT", "GLOSSARY.IDX", 0, seams);
    EXPECT_FALSE(result.written);
    ASSERT_EQ(result.errors.size(), 1u);
    EXPECT_EQ(result.errors[0], "GLOSSARY.TXT changed while it was read; run glossary-index again");
    EXPECT_EQ(dir.read("GLOSSARY.IDX"), "the old index");
  }
}

TEST(GlossaryBuilder, WarnsOfKeysThatCannotBothBeFound) {
  TempDirectory dir;
  // "Link" and "link" give the same key, LINK, once in capitals. This is only a warning, so the
  // index is still written.
  dir.write("GLOSSARY.TXT", "Link  one\r\nPage\r\nlink: another\r\n");
  const BuildResult result = buildIn(dir, "GLOSSARY.TXT", "GLOSSARY.IDX", 0);
  EXPECT_TRUE(result.written);
  ASSERT_EQ(result.warnings.size(), 1u);
  EXPECT_EQ(result.warnings[0], "GLOSSARY.TXT:3: the key LINK is also the key of line 1; a lookup finds only one of them");
}

// A key or a file name may carry a sequence that sets the terminal's title or clipboard.
TEST(GlossaryBuilder, ShowsKeysAndNamesWithTheirControlBytesEscaped) {
  // The shown form has its letters in capitals because keys are stored so, while the escapes keep
  // small hex digits. "\x9b" stands apart from "2J" because a hex escape would otherwise take in
  // the 2.
  const struct {
    std::string what;
    std::string headword;
    std::string shown;
  } keys[] = {
      {"an OSC that sets the title", "\x1b]0;owned\x07", "\\x1b]0;OWNED\\x07"},
      {"an OSC 52 that sets the clipboard", "\x1b]52;c;aGk=\x1b\\", "\\x1b]52;C;AGK=\\x1b\\"},
      {"an 8-bit CSI, DEL and CP437 letters", "\x9b" "2J\x7f\x80\x8e\xa0\xff",
       "\\x9b2J\\x7f\\x80\\x8e\\xa0\\xff"},
  };
  for (const auto& c : keys) {
    SCOPED_TRACE(c.what);
    TempDirectory dir;
    // The headword is given twice because the duplicate warning is what prints a key.
    dir.write("GLOSSARY.TXT", c.headword + "\r\n" + c.headword + "  again\r\n");
    const BuildResult result = buildIn(dir, "GLOSSARY.TXT", "GLOSSARY.IDX", 0);
    ASSERT_EQ(result.warnings.size(), 1u);
    EXPECT_EQ(result.warnings[0], "GLOSSARY.TXT:2: the key " + c.shown +
                                      " is also the key of line 1; a lookup finds only one of them");
  }

  TempDirectory dir;
  const std::string text = "T\x1b]0;x\x07\x9b.TXT";
  dir.write(text, "  no entry\r\n");
  const BuildResult empty = buildIn(dir, text, "GLOSSARY.IDX", 0);
  ASSERT_EQ(empty.errors.size(), 1u);
  // rfind with position 0 tests only whether the message starts this way. The x in the name stays
  // small: file names are escaped but not put in capitals.
  EXPECT_EQ(empty.errors[0].rfind("T\\x1b]0;x\\x07\\x9b.TXT holds no entries: ", 0), 0u)
      << empty.errors[0];

  dir.write(text, "Apple\r\n");
  BuildSeams seams;
  // A failing write is the way to get the index's name into a message.
  seams.fault = [](platform::FileStep step) { return step == platform::FileStep::Write; };
  const BuildResult unwritten = buildIn(dir, text, "I\x1b[2J.IDX", 0, seams);
  ASSERT_EQ(unwritten.errors.size(), 1u);
  EXPECT_EQ(unwritten.errors[0].rfind("cannot write I\\x1b[2J.IDX: writing failed", 0), 0u)
      << unwritten.errors[0];
}

TEST(GlossaryBuilder, AFailedWriteLeavesTheOldIndexAndNoTemporaryFile) {
  // Each step is made to fail in turn, and after each the directory must look as it did before the
  // build.
  for (const platform::FileStep failing : {platform::FileStep::Write, platform::FileStep::Sync, platform::FileStep::Rename}) {
    TempDirectory dir;
    dir.write("GLOSSARY.IDX", "the old index");
    dir.write("GLOSSARY.TXT", "Apple\r\n");
    BuildSeams seams;
    seams.fault = [failing](platform::FileStep step) { return step == failing; };
    const BuildResult result = buildIn(dir, "GLOSSARY.TXT", "GLOSSARY.IDX", 0, seams);
    EXPECT_FALSE(result.written);
    ASSERT_EQ(result.errors.size(), 1u);
    EXPECT_EQ(result.errors[0].rfind("cannot write GLOSSARY.IDX: ", 0), 0u) << result.errors[0];
    EXPECT_EQ(dir.read("GLOSSARY.IDX"), "the old index");
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path())) ++files;
    // The old index and the text; a temporary file left behind would make three.
    EXPECT_EQ(files, 2);
  }
}

TEST(GlossaryBuilder, AReaderAlwaysFindsAWholeIndex) {
  TempDirectory dir;
  std::vector<Written> ignored;
  const std::string small = "Apple\r\nBanana\r\n";
  const std::string large = makeText(5000, ignored);
  dir.write("A.TXT", small);
  dir.write("B.TXT", large);
  ASSERT_TRUE(buildIn(dir, "A.TXT", "A.IDX", 0).written);
  ASSERT_TRUE(buildIn(dir, "B.TXT", "B.IDX", 0).written);
  // These two builds give the only contents a reader may ever see. The builds below use the same
  // texts and page size, so they must produce the same bytes under another name.
  const std::string indexA = dir.read("A.IDX");
  const std::string indexB = dir.read("B.IDX");
  // The index must exist before the writer starts, or an early read would come back empty and
  // count as broken.
  ASSERT_TRUE(buildIn(dir, "A.TXT", "GLOSSARY.IDX", 0).written);

  std::atomic<bool> done = false;
  std::thread writer([&done, &dir] {
    // Even rounds write the large index and odd ones the small one, so each build replaces
    // contents of a different length and a mixture would match neither.
    for (int i = 0; i < 100; ++i) buildIn(dir, i % 2 ? "A.TXT" : "B.TXT", "GLOSSARY.IDX", 0);
    done = true;
  });
  int reads = 0;
  int whole = 0;
  // The second condition ensures at least one read even if the writer finishes first; otherwise 0
  // of 0 would pass.
  while (!done || reads == 0) {
    const std::string seen = dir.read("GLOSSARY.IDX");
    ++reads;
    if (seen == indexA || seen == indexB) ++whole;
  }
  // No assertion that returns early may stand between the thread's start and this join: destroying
  // a thread that was not joined ends the program.
  writer.join();
  EXPECT_EQ(whole, reads);
}

}  // namespace
}  // namespace tools
