// The quiz's keyboard on the in-memory teletype: which bytes make one key, what a key wait takes
// and leaves, and what the answer line takes, edits and ignores.
#include <gtest/gtest.h>

#include "tests/examiner/memory_teletype.h"

namespace {

using examiner_test::MemoryTeletype;

// Pause stands for a gap in the typing, longer than the rest of a key may take to arrive.
const std::string Pause = "<pause>";

struct KeysCase {
  const char* name;
  std::vector<std::string> typed;  // what arrives, read by read
  std::string reads;               // 'k' a key wait, 'l' a line read
  // What each read gives: "key" for a key taken, the line's text, "<end>" when input ended.
  std::vector<std::string> expected;
};
void PrintTo(const KeysCase& c, std::ostream* os) { *os << c.name; }

class TypedKeys : public testing::TestWithParam<KeysCase> {};

TEST_P(TypedKeys, GiveTheseReads) {
  MemoryTeletype screen;
  for (const std::string& bytes : GetParam().typed) {
    if (bytes == Pause) {
      screen.pause();
    } else {
      screen.type(bytes);
    }
  }
  std::vector<std::string> got;
  for (char read : GetParam().reads) {
    if (read == 'k') {
      got.push_back(screen.waitAnyKey() ? "key" : "<end>");
    } else {
      got.push_back(screen.readLine(127).value_or("<end>"));
    }
  }
  EXPECT_EQ(got, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, TypedKeys,
    testing::Values(
        KeysCase{"KeyWaitLeavesWhatWasTypedAfterIt", {"x2\r"}, "kl", {"key", "2"}},
        KeysCase{"PasteOfSeveralAnswersLosesNone",
                 {"1\r 2\r 3\r"}, "lklkl", {"1", "key", "2", "key", "3"}},
        KeysCase{"ArrowIsOneKeyAtAWait", {"\x1b[A7\r"}, "kl", {"key", "7"}},
        KeysCase{"ExtendedPcKeyIsOneKeyAtAWait", {std::string("\0H8\r", 4)}, "kl", {"key", "8"}},
        KeysCase{"ArrowsHomeEndInsertDeleteAreIgnored",
                 {"\x1b[D1\x1b[C\x1b[H\x1b[F\x1b[2~\x1b[3~\r"}, "l", {"1"}},
        KeysCase{"FunctionAndModifiedKeysAreIgnored",
                 {"\x1bOP\x1b[15~2\x1b[24;2~\x1b[1;5D\x1bOA\r"}, "l", {"2"}},
        KeysCase{"ExtendedPcKeyIsIgnoredNotTyped", {std::string("\0K3\r", 4)}, "l", {"3"}},
        KeysCase{"OtherControlKeysAndAltKeysAreIgnored", {"\t\x01\x1b" "44\r"}, "l", {"4"}},
        KeysCase{"BackspaceAndDeleteTakeBackACharacter", {"\x7f" "12\b\x7f" "5\r"}, "l", {"5"}},
        KeysCase{"SequenceSplitAcrossReadsIsStillOneKey", {"\x1b", "[", "D6\r"}, "l", {"6"}},
        KeysCase{"EscWithNothingAfterItInTimeIsTheEscKey", {"\x1b", Pause, "[D6\r"}, "l", {"[D6"}},
        KeysCase{"CarriageReturnAndLineFeedEndOneLine", {"7\r\n8\r", "\n9\n"}, "lll", {"7", "8", "9"}},
        KeysCase{"CtrlCEndsALine", {"12\x03"}, "l", {"<end>"}},
        KeysCase{"CtrlCTypedAheadWaitsItsTurn", {"x\x03"}, "kk", {"key", "<end>"}},
        KeysCase{"LineCutShortByTheEndIsGiven", {"las"}, "ll", {"las", "<end>"}},
        KeysCase{"NothingTyped", {}, "kl", {"<end>", "<end>"}}),
    [](const testing::TestParamInfo<KeysCase>& info) { return std::string(info.param.name); });

TEST(AnswerLine, EchoShowsTheLineAsEditedAndEndsAtTheNextRow) {
  MemoryTeletype screen;
  screen.moveCursor(13, 57);
  screen.type("3x\x1b[D\x7f" "4\r");
  EXPECT_EQ(screen.readLine(127), std::optional<std::string>("34"));
  EXPECT_EQ(screen.text(13), std::string(56, ' ') + "34");
  EXPECT_EQ(screen.cursorRow(), 14);
  EXPECT_EQ(screen.cursorColumn(), 1);
}

TEST(AnswerLine, CharactersPastTheLengthAreDroppedAndNotShown) {
  MemoryTeletype screen;
  screen.type("abcd\x7f" "e\r");
  EXPECT_EQ(screen.readLine(3), std::optional<std::string>("abe"));
  EXPECT_EQ(screen.text(1), "abe");
}

TEST(AnswerLine, CtrlCShowsAsCaretC) {
  MemoryTeletype screen;
  screen.type("12\x03");
  EXPECT_EQ(screen.readLine(127), std::nullopt);
  EXPECT_EQ(screen.text(1), "12^C");
}

}  // namespace
