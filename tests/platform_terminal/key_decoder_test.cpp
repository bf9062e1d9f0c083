/*
 * Checks the mapping of one typed Unicode character to a CP437 byte: ASCII, control codes
 * included, keeps its value, others take their CP437 position, and NUL or a character outside the
 * set gives nullopt.
 */
#include "platform/terminal/key_decoder.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(KeyDecoder, TypedCharactersBecomeTheirCp437Bytes) {
  EXPECT_EQ(KeyDecoder::character(U'a'), 'a');
  EXPECT_EQ(KeyDecoder::character(U'\x05'), 5) << "control keys stay raw";
  EXPECT_EQ(KeyDecoder::character(U'\x7f'), 127);
  EXPECT_EQ(KeyDecoder::character(U'\u00e9'), 0x82);
  EXPECT_EQ(KeyDecoder::character(U'\u00c7'), 0x80);
  EXPECT_EQ(KeyDecoder::character(U'\u00a0'), 0xFF);
  EXPECT_EQ(KeyDecoder::character(U'\u2592'), 0xB1);
  EXPECT_EQ(KeyDecoder::character(U'\u4e00'), std::nullopt);
  EXPECT_EQ(KeyDecoder::character(U'\0'), std::nullopt);
}

}  // namespace
}  // namespace platform
