// Unicode characters shown through the CP437 screen: the code page's own characters become their
// byte, the others a stated stand-in.
#include "platform/terminal/transliteration.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::cp437ForUnicode;

struct Shown {
  char32_t code;
  std::string bytes;
};

class CharacterShown : public testing::TestWithParam<Shown> {};

TEST_P(CharacterShown, AsItsByteOrItsStandIn) {
  EXPECT_EQ(cp437ForUnicode(GetParam().code), GetParam().bytes) << std::hex << static_cast<unsigned>(GetParam().code);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CharacterShown,
    testing::Values(
        // The code page's own characters.
        Shown{U'é', "\x82"}, Shown{U'Ç', "\x80"}, Shown{U'ß', "\xE1"}, Shown{U'£', "\x9C"},
        Shown{U'½', "\xAB"}, Shown{U'°', "\xF8"}, Shown{U'α', "\xE0"}, Shown{U'─', "\xC4"},
        Shown{U'╬', "\xCE"}, Shown{U'█', "\xDB"}, Shown{U'⌂', "\x7F"}, Shown{U'☺', "\x01"},
        Shown{U'•', "\x07"}, Shown{U'←', "\x1B"}, Shown{U'§', "\x15"}, Shown{0x00A0, "\xFF"},
        // Glyphs of the bytes that end lines or the text get stand-ins.
        Shown{U'→', "->"}, Shown{U'○', "o"}, Shown{U'◙', "?"}, Shown{U'♪', "?"},
        // Punctuation.
        Shown{U'“', "\""}, Shown{U'”', "\""}, Shown{U'„', "\""}, Shown{U'‘', "'"}, Shown{U'’', "'"},
        Shown{U'–', "-"}, Shown{U'—', "-"}, Shown{U'−', "-"}, Shown{U'…', "..."}, Shown{U'‹', "<"},
        Shown{U'€', "EUR"}, Shown{U'™', "TM"}, Shown{U'ﬁ', "fi"}, Shown{0x2009, " "}, Shown{0x3000, " "},
        // Accented letters the code page lacks: the base letter.
        Shown{U'À', "A"}, Shown{U'õ', "o"}, Shown{U'Č', "C"}, Shown{U'ł', "l"}, Shown{U'ő', "o"},
        Shown{U'ž', "z"}, Shown{U'ș', "s"}, Shown{U'Œ', "OE"}, Shown{U'þ', "th"}, Shown{U'×', "x"},
        // What takes no room.
        Shown{0xFEFF, ""}, Shown{0x200B, ""}, Shown{0x0301, ""}, Shown{0x00AD, ""}, Shown{0x202E, ""},
        // Everything else.
        Shown{U'ж', "?"}, Shown{U'中', "?"}, Shown{0x1F600, "?"}, Shown{0x0085, "?"}));

std::size_t utf8Size(char32_t u) { return u < 0x800 ? 2 : u < 0x10000 ? 3 : 4; }

TEST(Transliteration, NoStandInIsLongerThanItsCharacterOrShapesLines) {
  for (char32_t u = 0x80; u <= 0x10FFFF; ++u) {
    if (u >= 0xD800 && u <= 0xDFFF) continue;
    const std::string_view shown = cp437ForUnicode(u);
    ASSERT_LE(shown.size(), utf8Size(u)) << std::hex << static_cast<unsigned>(u);
    ASSERT_EQ(shown.find_first_of(std::string_view("\x00\x09\x0A\x0D\x1A", 5)), std::string_view::npos)
        << std::hex << static_cast<unsigned>(u);
  }
}

TEST(Transliteration, TerminalSteeringCharactersAreKnown) {
  for (const char32_t u : {char32_t{0x9B}, char32_t{0x85}, char32_t{0x202E}, char32_t{0x2067}, char32_t{0x200F}}) {
    EXPECT_TRUE(platform::unsafeOnTerminal(u)) << std::hex << static_cast<unsigned>(u);
  }
  for (const char32_t u : {U'é', U'“', U'中', char32_t{0xA0}}) EXPECT_FALSE(platform::unsafeOnTerminal(u));
}

}  // namespace
