// Reading the question file line by line.
#include "examiner/question_reader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>

#include "tests/examiner/chunked_source.h"

namespace {

using examiner::QuestionReader;

// A reader over named in-memory files; names not listed cannot be opened.
QuestionReader readerOver(std::map<std::string, std::string> files, std::size_t chunk = 4096) {
  // The files are captured by value, so the reader can outlive the map it was made from. A null
  // source reports a name that cannot be opened.
  return QuestionReader([files, chunk](const std::string& name) -> std::unique_ptr<examiner::ByteSource> {
    const auto found = files.find(name);
    if (found == files.end()) return nullptr;
    return std::make_unique<examiner_test::ChunkedSource>(found->second, chunk);
  });
}

// The first call names the file and opens it; the later ones pass no name and read on.
std::vector<std::string> readLines(QuestionReader& reader, const std::string& name, int count) {
  std::vector<std::string> lines = {reader.readQuestionLine(name)};
  for (int i = 1; i < count; ++i) lines.push_back(reader.readQuestionLine());
  return lines;
}

TEST(QuestionReader, LongLineIsReadAs127ThenTheRest) {
  // The limit of 127 falls inside a single read, after many one-byte reads, or within the second
  // read of 100; the lines must come out the same.
  for (std::size_t chunk : {std::size_t{4096}, std::size_t{1}, std::size_t{100}}) {
    QuestionReader reader = readerOver({{"q", std::string(127, 'a') + "bcd\r\nnext\n"}}, chunk);
    EXPECT_EQ(readLines(reader, "q", 3),
              (std::vector<std::string>{std::string(127, 'a'), "bcd", "next"}))
        << "chunk " << chunk;
  }
}

// The first read stops at its limit without looking at the line end, so the next one finds just CR
// LF and returns an empty line.
TEST(QuestionReader, LineOfExactly127GivesAnExtraEmptyLine) {
  QuestionReader reader = readerOver({{"q", std::string(127, 'x') + "\r\nafter\r\n"}});
  EXPECT_EQ(readLines(reader, "q", 3), (std::vector<std::string>{std::string(127, 'x'), "", "after"}));
}

TEST(QuestionReader, LastLineWithoutLineEndIsWholeThenEmptyLines) {
  QuestionReader reader = readerOver({{"q", "one\nlast"}});
  EXPECT_EQ(readLines(reader, "q", 2), (std::vector<std::string>{"one", "last"}));
  EXPECT_TRUE(reader.endOfFile());
  EXPECT_EQ(reader.readQuestionLine(), "");
  EXPECT_EQ(reader.readQuestionLine(), "");
}

TEST(QuestionReader, LineReadIntoADestinationReplacesWhatItHeld) {
  QuestionReader reader = readerOver({{"q", "short\n" + std::string(130, 'y')}}, 100);
  // Longer than the 127 a read can give, so any z left behind would show up in the comparison.
  std::string line(200, 'z');
  std::vector<std::string> lines;
  // The 130 y's come back as 127 and 3, the next read is past the end, and the last two follow a
  // failed open; all three of those must empty the line.
  for (const char* name : {"q", "", "", "", "missing", ""}) {
    reader.readQuestionLine(line, name);
    lines.push_back(line);
  }
  EXPECT_EQ(lines, (std::vector<std::string>{"short", std::string(127, 'y'), "yyy", "", "", ""}));
}

TEST(QuestionReader, CarriageReturnsAreDroppedWhereverTheyAre) {
  QuestionReader reader = readerOver({{"q", "a\rb\r\r\nc\r"}});
  EXPECT_EQ(readLines(reader, "q", 2), (std::vector<std::string>{"ab", "c"}));
}

TEST(QuestionReader, EveryOtherByteIsKept) {
  // The explicit length is needed because the text starts with a NUL. Byte 0x1a, the DOS
  // end-of-file mark, must not end the reading.
  const std::string bytes("\0\x1a\x1b\xff\t", 5);
  QuestionReader reader = readerOver({{"q", bytes + "\n"}});
  EXPECT_EQ(reader.readQuestionLine("q"), bytes);
}

// A failed open looks like an empty file: an empty line and endOfFile() true, with no exception.
TEST(QuestionReader, FileThatCannotBeOpenedReadsAsEmpty) {
  QuestionReader reader = readerOver({});
  EXPECT_EQ(reader.readQuestionLine("missing"), "");
  EXPECT_TRUE(reader.endOfFile());
  EXPECT_EQ(reader.readQuestionLine(), "");
}

TEST(QuestionReader, NewNameClosesTheOpenFileAndBlankNameReadsOn) {
  QuestionReader reader = readerOver({{"a", "a1\na2\n"}, {"b", "b1\nb2\n"}});
  EXPECT_EQ(reader.readQuestionLine("a"), "a1");
  // A name of nothing but spaces counts as no name, so reading goes on in a.
  EXPECT_EQ(reader.readQuestionLine("   "), "a2");
  EXPECT_EQ(reader.readQuestionLine("b"), "b1");
  EXPECT_EQ(reader.readQuestionLine("missing"), "");
  EXPECT_EQ(reader.readQuestionLine(), "");  // the missing name left no file open
}

}  // namespace
