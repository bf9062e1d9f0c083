/*
 * Checks how a terminal's replies decide the picture form, first on plain strings through
 * readProbeAnswer, then over descriptors through probeTerminal. An answer is complete once the
 * attributes reply, ESC [ ? ... c, has arrived. A kitty reply ahead of it gives Kitty, a 4 after
 * its first number gives Sixel, and otherwise the form is Cells. The pipe tests write the replies
 * before they call the probe, so no second thread is needed.
 */
#include "platform/terminal/picture_form.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include <gtest/gtest.h>

namespace platform {
namespace {

struct ReplyCase {
  const char* name;
  std::string replies;
  bool complete;
  PictureForm form;
};

class ProbeReplies : public testing::TestWithParam<ReplyCase> {};

TEST_P(ProbeReplies, GiveTheForm) {
  const ProbeAnswer answer = readProbeAnswer(GetParam().replies);
  EXPECT_EQ(answer.complete, GetParam().complete);
  EXPECT_EQ(answer.form, GetParam().form);
}

// In kittyError even an error reply shows that the protocol is understood, and it wins over the 4
// in the attributes. Numbers are compared whole, so 44 is not 4. The names become test names, so
// they must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Table, ProbeReplies,
    testing::Values(
        ReplyCase{"kitty", "\x1b_Gi=31;OK\x1b\\\x1b[?62;22c", true, PictureForm::Kitty},
        ReplyCase{"kittyError", "\x1b_Gi=31;ENOENT:bad\x1b\\\x1b[?62;4c", true, PictureForm::Kitty},
        ReplyCase{"sixel", "\x1b[?62;4;6;22c", true, PictureForm::Sixel},
        ReplyCase{"sixelLast", "\x1b[4;400;640t\x1b[?63;1;4c", true, PictureForm::Sixel},
        ReplyCase{"tmux", "\x1b[?1;2c", true, PictureForm::Cells},
        ReplyCase{"fourAsFirstOnly", "\x1b[?4c", true, PictureForm::Cells},
        ReplyCase{"fortyFour", "\x1b[?62;44c", true, PictureForm::Cells},
        ReplyCase{"kittyAfterAttributes", "\x1b[?62c\x1b_Gi=31;OK\x1b\\", true, PictureForm::Cells},
        ReplyCase{"keysBetween", "ab\x1b[?62;4c", true, PictureForm::Sixel},
        ReplyCase{"nothing", "", false, PictureForm::Cells},
        ReplyCase{"cutShort", "\x1b_Gi=31;OK\x1b\\\x1b[?62;", false, PictureForm::Cells},
        ReplyCase{"unfinishedApc", "\x1b_Gi=31;OK", false, PictureForm::Cells}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ProbeReplies, ReadThePixelSize) {
  // The reply gives height before width: 4;480;800 is 800 wide and 480 high.
  const ProbeAnswer answer = readProbeAnswer("\x1b[4;480;800t\x1b[?62c");
  EXPECT_EQ(answer.pixelWidth, 800);
  EXPECT_EQ(answer.pixelHeight, 480);
  EXPECT_EQ(readProbeAnswer("\x1b[8;24;80t\x1b[?62c").pixelWidth, 0);  // the size in cells, not pixels
}

TEST(PictureFormNames, AreTheOptionValues) {
  EXPECT_EQ(pictureFormFromName("auto"), PictureForm::Auto);
  EXPECT_EQ(pictureFormFromName("kitty"), PictureForm::Kitty);
  EXPECT_EQ(pictureFormFromName("sixel"), PictureForm::Sixel);
  EXPECT_EQ(pictureFormFromName("cells"), PictureForm::Cells);
  EXPECT_EQ(pictureFormFromName("Kitty"), std::nullopt);
  EXPECT_EQ(pictureFormFromName(""), std::nullopt);
}

// The terminal is played by two pipes: what the probe asks lands in one, the answers come from
// the other.
struct Pipes {
  // Until pipe() succeeds these stay -1, which close() rejects, so the destructor can't close a
  // descriptor that belongs to something else.
  int answers[2] = {-1, -1};
  int questions[2] = {-1, -1};
  Pipes() {
    EXPECT_EQ(pipe(answers), 0);
    EXPECT_EQ(pipe(questions), 0);
  }
  ~Pipes() {
    for (const int fd : {answers[0], answers[1], questions[0], questions[1]}) close(fd);
  }
  std::string asked() {
    // With the write end still open, an empty pipe would block the read; now it gives an empty
    // string.
    fcntl(questions[0], F_SETFL, O_NONBLOCK);
    std::string text(256, '\0');
    const ssize_t got = read(questions[0], text.data(), text.size());
    text.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    return text;
  }
};

TEST(ProbeTerminal, AsksOnceAndLeavesTheKeysTypedAfterTheAnswer) {
  Pipes pipes;
  const std::string answer = "\x1b[?62;4c";
  ASSERT_EQ(write(pipes.answers[1], answer.data(), answer.size()), static_cast<ssize_t>(answer.size()));
  ASSERT_EQ(write(pipes.answers[1], "jk", 2), 2);
  // The probe has to stop reading at the final c, because "jk" already waits behind it in the same
  // pipe.
  EXPECT_EQ(probeTerminal(pipes.answers[0], pipes.questions[1], 1000).form, PictureForm::Sixel);
  EXPECT_EQ(pipes.asked(), PictureProbeQuery);
  char left[3] = {};
  ASSERT_EQ(read(pipes.answers[0], left, 2), 2);
  EXPECT_STREQ(left, "jk");
}

TEST(ProbeTerminal, GivesCellsSoonWhenTheTerminalAnswersNothing) {
  Pipes pipes;
  const auto start = std::chrono::steady_clock::now();
  // The answering end is open but silent, so the probe sees no end of file and must give up by the
  // limit of 100 passed here.
  EXPECT_EQ(probeTerminal(pipes.answers[0], pipes.questions[1], 100).form, PictureForm::Cells);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

TEST(ProbeTerminal, GivesCellsForAKittyReplyWithoutTheAttributes) {
  Pipes pipes;
  const std::string answer = "\x1b_Gi=31;OK\x1b\\";
  ASSERT_EQ(write(pipes.answers[1], answer.data(), answer.size()), static_cast<ssize_t>(answer.size()));
  // The kitty reply alone leaves the answer incomplete, so it doesn't count.
  EXPECT_EQ(probeTerminal(pipes.answers[0], pipes.questions[1], 100).form, PictureForm::Cells);
}

}  // namespace
}  // namespace platform
