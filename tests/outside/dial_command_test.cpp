/*
 * Checks, on strings alone, the three steps from a number as written to a modem command: taking
 * out the area code, refusing what can't be dialled, and building the line to send.
 */
#include "viewer/outside/dial_command.h"

#include <gtest/gtest.h>

namespace viewer::outside {
namespace {

TEST(DialCommand, AreaCodeRule) {
  struct Case {
    const char* number;
    const char* areaCode;
    const char* dialled;
  };
  // What goes is the area code and everything after it through the last space: "1 617 555 12"
  // loses "617 555 " and leaves "1 12".
  const Case cases[] = {
      {"617 555-12", "617", "555-12"},
      {"(617) 555-12", "617", "(555-12"},
      {"1 617 555 12", "617", "1 12"},
      {"555 617", "617", "555 617"},       // only after the last space: kept
      {"617 555-12", "", "617 555-12"},    // no area code set
      {"1 617 555 12", "", "1 617 555 12"},
      {"617555-12", "617", "617555-12"},   // no space
      {"61 7555 12", "617", "61 7555 12"}, // split by a space: not the area code
      {"5617 12", "617", "512"},
      {"617 ", "617", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(dialledNumber(c.number, c.areaCode), c.dialled) << c.number << " with " << c.areaCode;
  }
}

TEST(DialCommand, FormatsMethodAndNumber) {
  EXPECT_EQ(dialCommand('T', "555-12"), "AT D T 555-12;\r");
  EXPECT_EQ(dialCommand('P', "1 617 555"), "AT D P 1 617 555;\r");
  // With 70 digits the line is 7 + 70 + 2 = 79 characters.
  EXPECT_LE(dialCommand('T', std::string(MaxDialledLength, '5')).size(), 79u);
}

TEST(DialCommand, RefusesWhatDoesNotFitOrWouldEndTheCommand) {
  EXPECT_EQ(dialRefusal(std::string(70, '5')), std::nullopt);
  EXPECT_EQ(dialRefusal("+1 (617) 555-1234 *70,#W"), std::nullopt);
  EXPECT_EQ(dialRefusal(std::string(71, '5')), "Number too long to dial: at most 70 characters");
  // The explicit length 3 keeps the zero byte, which would otherwise end the string.
  for (const std::string& number :
       {std::string("555\r1234"), std::string("555;H0"), std::string("555\x8d" "ATZ"), std::string("5\0" "5", 3),
        std::string("555\x1b"), std::string("555\x7f")}) {
    EXPECT_EQ(dialRefusal(number), "Number holds a character that can't be dialled") << number;
  }
}

}  // namespace
}  // namespace viewer::outside
