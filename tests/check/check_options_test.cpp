/*
 * Holds the command-line parser and the JSON report to exact results. A parse gives either options
 * or an error text, and the tests take both outcomes in turn.
 */
#include <gtest/gtest.h>

#include "tools/check/check_options.h"
#include "tools/check/findings.h"

namespace {

using tools::check::OutputFormat;
using tools::check::parseCheckOptions;

TEST(CheckOptions, WhatTheCommandLineGives) {
  const auto parsed = parseCheckOptions({"--format=json", "BOOK.TXT", "-C", "set"});
  // Stops the test here on a refusal, since the lines below dereference the options.
  ASSERT_TRUE(parsed.options) << parsed.error;
  EXPECT_EQ(parsed.options->format, OutputFormat::Json);
  EXPECT_EQ(parsed.options->document, "BOOK.TXT");
  EXPECT_EQ(parsed.options->directory, "set");
  EXPECT_EQ(parseCheckOptions({}).options->document, "START.TXT");
  // After "--" a word that looks like an option is taken as the document.
  EXPECT_EQ(parseCheckOptions({"--", "--format=json"}).options->document, "--format=json");
}

TEST(CheckOptions, RefusedCommandLines) {
  const struct {
    std::vector<std::string> words;
    std::string error;
  } cases[] = {
      {{"--format=xml"}, "the format must be text or json: 'xml'"},
      {{"A.TXT", "B.TXT"}, "too many documents: give at most one"},
      {{"--colour"}, "unknown option --colour"},
      {{"-C"}, "option -C needs a value"},
      {{""}, "the document name is empty"},
  };
  // The expected message also labels the failure, as the cases have no names.
  for (const auto& c : cases) {
    const auto parsed = parseCheckOptions(c.words);
    EXPECT_FALSE(parsed.options) << c.error;
    EXPECT_EQ(parsed.error, c.error);
  }
}

// The escape byte is first spelt out as the four characters \x1b, and JSON then doubles that
// backslash, so a JSON parser gets back printable text. The second finding has a file but no
// place, hence the two nulls.
TEST(CheckReport, JsonKeepsOutsideBytesPrintable) {
  tools::check::Findings found;
  found.error({"A\\B.TXT", 2, 5}, "\"x\"\x1b[2J: file not found");
  found.note({"C.TXT"}, "DOS command to review: del *.*");
  EXPECT_EQ(tools::check::asJson(found.all()),
            "[\n"
            "  {\"file\": \"A\\\\B.TXT\", \"line\": 2, \"column\": 5, \"severity\": \"error\", \"message\": "
            "\"\\\"x\\\"\\\\x1b[2J: file not found\"},\n"
            "  {\"file\": \"C.TXT\", \"line\": null, \"column\": null, \"severity\": \"note\", \"message\": "
            "\"DOS command to review: del *.*\"}\n"
            "]\n");
  EXPECT_EQ(tools::check::asJson({}), "[]\n");
}

}  // namespace
