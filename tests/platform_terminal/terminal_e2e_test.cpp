// The curses terminal in a real terminal: terminal_probe in a tmux pane, its screen read back with
// its colours, its key codes read from its log.
#include <gtest/gtest.h>
#include <signal.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/terminal/cp437.h"
#include "platform/terminal/screen_image.h"
#include "tests/e2e/harness/scratch_directory.h"
#include "tests/e2e/harness/tmux_pane.h"

namespace {

using platform::ScreenImage;

const std::string Probe = TERMINAL_PROBE_PATH;

// A cell is two bytes, the character at the even offset and its attribute right after. 0x07 is
// colour 7 on ground 0, so cells a test leaves alone show as plain blanks.
ScreenImage blankImage() {
  ScreenImage image;
  for (int cell = 0; cell < platform::ScreenCells; ++cell) {
    image.bytes[2 * cell] = ' ';
    image.bytes[2 * cell + 1] = 0x07;
  }
  return image;
}

// Rows 0-7 hold the 256 bytes, 32 a row.
ScreenImage glyphImage() {
  ScreenImage image = blankImage();
  // The quotient is the row and the remainder the column: byte 201 (C9h) lands at row 6, column 9,
  // where the tests look for its corner glyph.
  for (int byte = 0; byte < 256; ++byte) image.character(byte / 32, byte % 32) = byte;
  return image;
}

// The expected text comes from the platform's own table. EveryByteShowsItsPcGlyph adds cells whose
// glyphs are written out and so do not depend on that table.
std::string glyph(std::uint8_t byte) { return e2e::utf8(platform::cp437ToUnicode[byte]); }

// The text row r of the glyph image should show, its first `columns` cells.
std::string glyphRow(int row, int columns = 80) {
  std::string text;
  for (int column = 0; column < columns; ++column) {
    // Only the first 32 columns hold glyphs; the rest must be blank. The largest value cast is 7 *
    // 32 + 31 = 255, so it fits the byte.
    text += column < 32 ? glyph(static_cast<std::uint8_t>(row * 32 + column)) : " ";
  }
  return text;
}

bool showsGlyphs(const e2e::PaneScreen& screen, int columns = 80) {
  for (int row = 0; row < 8; ++row) {
    // The rows are UTF-8, so the prefix is cut by the byte length of the expected text and not by
    // its column count. Whatever stands right of `columns` is ignored.
    if (screen.row(row).substr(0, glyphRow(row, columns).size()) != glyphRow(row, columns)) {
      return false;
    }
  }
  return true;
}

// Each char fills one cell, so control bytes are stored as glyphs too. Nothing wraps: the caller
// keeps the text within the row.
void put(ScreenImage& image, int row, int column, std::string_view text, std::uint8_t attribute) {
  for (char c : text) {
    image.character(row, column) = static_cast<std::uint8_t>(c);
    image.attribute(row, column++) = attribute;
  }
}

// Makes one shell word of the text, which must not contain a single quote itself.
std::string quoted(const std::string& text) { return "'" + text + "'"; }

// Runs the probe in a tmux pane and watches it two ways: the pane's screen shows what was drawn,
// and the log in the scratch directory shows which keys were decoded. A test calls start, or
// builds pane_ itself, before it uses the pane.
class TerminalProbe : public ::testing::Test {
 protected:
  struct Start {
    std::vector<std::string> arguments{};
    std::string term = "tmux-256color";
    std::vector<std::string> environment{};
    std::vector<std::pair<std::string, std::string>> tmuxOptions{};
  };

  void writeImage(const ScreenImage& image) {
    dir_.write("image.bin", std::string_view(reinterpret_cast<const char*>(image.bytes.data()),
                                             image.bytes.size()));
  }

  // The image goes last, after the test's own arguments, and the log and pid paths match the names
  // that log() and probePid() read back.
  std::vector<std::string> probeCommand(const std::vector<std::string>& arguments) const {
    std::vector<std::string> command = {Probe, "--log", dir_.file("log"), "--pid",
                                        dir_.file("pid")};
    command.insert(command.end(), arguments.begin(), arguments.end());
    command.push_back(dir_.file("image.bin"));
    return command;
  }

  // Runs the probe, directly or inside a shell line where "PROBE" stands for its command.
  void start(const ScreenImage& image, const Start& how, const std::string& shellLine = "") {
    // The image must be on disk before the pane exists, because the probe reads it as soon as it
    // runs.
    writeImage(image);
    e2e::PaneOptions options;
    options.directory = dir_.path();
    options.term = how.term;
    options.environment = how.environment;
    options.tmuxOptions = how.tmuxOptions;
    if (shellLine.empty()) {
      options.command = probeCommand(how.arguments);
    } else {
      std::string probe;
      for (const std::string& word : probeCommand(how.arguments)) probe += quoted(word) + " ";
      std::string line = shellLine;
      // Replaces the first "PROBE" only. The line must contain it: otherwise find gives npos and
      // replace throws.
      line.replace(line.find("PROBE"), 5, probe);
      options.command = {"sh", "-c", line};
    }
    // The new pane is built before the assignment drops the old one, so tests that start twice
    // reset pane_ first.
    pane_ = std::make_unique<e2e::TmuxPane>(options);
    // The probe logs its mode after the first full refresh and the cursor change, so it is about
    // to read keys once this passes. The pane may still lag behind, which is why tests wait for
    // the screen separately. A failure here returns from start, not from the test that called it.
    ASSERT_TRUE(waitForLog("mode ")) << pane_->capture().dump();
  }

  std::string log() const { return dir_.read("log"); }

  bool waitForLog(const std::string& text) const {
    return e2e::TmuxPane::waitUntil([&] { return log().find(text) != std::string::npos; });
  }

  // The key codes logged so far.
  std::vector<int> keys() const {
    std::vector<int> codes;
    std::istringstream lines(log());
    for (std::string word; lines >> word;) {
      // Log lines read "key CODE NAME" or "mode N". Going word by word, the loop takes the number
      // after each "key" and passes over the rest.
      if (word == "key") {
        int code = 0;
        lines >> code;
        codes.push_back(code);
      }
    }
    return codes;
  }

  // Waits until the probe has logged one more key than before; that key's code, or -1.
  int nextKey(std::size_t before) const {
    // `before` is both the old count and the index of the awaited key, so two keys from one send
    // are read with 3 and then 4. Take the count before sending, or a quick key is already in it
    // and the wait runs out.
    if (!e2e::TmuxPane::waitUntil([&] { return keys().size() > before; })) return -1;
    return keys()[before];
  }

  // The probe writes this file before it opens the terminal, so the number is there once start has
  // seen the mode line.
  int probePid() const { return std::stoi(dir_.read("pid")); }

  // Members are destroyed in reverse order, so the pane goes before the directory its probe works
  // in.
  e2e::ScratchDirectory dir_;
  std::unique_ptr<e2e::TmuxPane> pane_;
};

TEST_F(TerminalProbe, EveryByteShowsItsPcGlyph) {
  start(glyphImage(), {});
  ASSERT_TRUE(pane_->waitFor([](const e2e::PaneScreen& s) { return showsGlyphs(s); }))
      << pane_->capture().dump();
  const e2e::PaneScreen screen = pane_->capture();
  EXPECT_EQ(screen.at(0, 0).text, " ") << "00h is a space";
  EXPECT_EQ(screen.at(0, 1).text, "☺");
  // Byte 27 is the escape code itself, which has to reach the screen as an arrow and not as a
  // control.
  EXPECT_EQ(screen.at(0, 27).text, "←");
  EXPECT_EQ(screen.at(3, 31).text, "⌂");
  EXPECT_EQ(screen.at(6, 9).text, "╔");
  // Byte FFh is the no-break space, told apart here from the plain space of byte 0.
  EXPECT_EQ(screen.at(7, 31).text, "\u00a0");
  EXPECT_EQ(screen.at(2, 5).style.foreground, 7);
  EXPECT_EQ(screen.at(2, 5).style.background, 0);
}

TEST_F(TerminalProbe, EscapeSequencesInTheImageChangeNothing) {
  ScreenImage image = glyphImage();
  // Sequences that would set the title, turn text red, fill the clipboard, clear the screen, leave
  // the alternate screen and reset the terminal. The literal is split before the last "c" because
  // c is a hex digit and would otherwise join the \x1b escape.
  const std::string hostile =
      "\x1b]0;HACKED\x07 \x1b[31mRED \x1b]52;c;aGVsbG8=\x07 \x1b[2J\x1b[?1049l\x1b" "c";
  put(image, 10, 0, hostile, 0x07);
  put(image, 11, 0, "after", 0x07);
  // With this option tmux turns a clipboard sequence that gets through into a buffer, so the empty
  // list-buffers below is real evidence.
  start(image, {.tmuxOptions = {{"set-clipboard", "on"}}});
  ASSERT_TRUE(pane_->waitForText("after")) << pane_->capture().dump();
  const e2e::PaneScreen screen = pane_->capture();
  EXPECT_EQ(screen.trimmedRow(10), "←]0;HACKED• ←[31mRED ←]52;c;aGVsbG8=• ←[2J←[?1049l←c");
  EXPECT_TRUE(showsGlyphs(screen)) << "nothing was cleared";
  EXPECT_EQ(screen.at(11, 0).style.foreground, 7) << "no colour leaked";
  EXPECT_EQ(pane_->format("#{alternate_on}"), "1");
  EXPECT_EQ(pane_->format("#{pane_title}").find("HACKED"), std::string::npos);
  EXPECT_EQ(pane_->tmux({"list-buffers"}), "") << "no clipboard was set";
}

// The colours are terminal numbers, which swap the red and blue bits of the PC's. Attribute 1Eh
// has ground 1, which becomes 4, and foreground 14 = 8 + 6, which becomes 8 + 3 = 11.
struct ColourCase {
  std::uint8_t attribute;
  int foreground;
  int background;
  bool bold;
};

void checkColours(const e2e::PaneScreen& screen, const std::vector<ColourCase>& cases) {
  for (std::size_t i = 0; i < cases.size(); ++i) {
    // Case i sits at row 12, column 2 * i, the same place colourImage puts it; change both
    // together.
    const e2e::Style& style = screen.at(12, static_cast<int>(2 * i)).style;
    // The cast to int makes the attribute print as a hex number instead of a character.
    SCOPED_TRACE(testing::Message() << "attribute " << std::hex << int(cases[i].attribute));
    EXPECT_EQ(style.foreground, cases[i].foreground);
    EXPECT_EQ(style.background, cases[i].background);
    EXPECT_EQ(style.bold, cases[i].bold);
  }
}

ScreenImage colourImage(const std::vector<ColourCase>& cases) {
  ScreenImage image = blankImage();
  for (std::size_t i = 0; i < cases.size(); ++i) put(image, 12, static_cast<int>(2 * i), "X", cases[i].attribute);
  // Stands below the cases as the cue to wait for: the screen goes out from the top, so row 12 is
  // complete when this shows.
  put(image, 13, 0, "done", 0x07);
  return image;
}

TEST_F(TerminalProbe, PcColoursMapToTerminalColours) {
  const std::vector<ColourCase> cases = {
      {0x1E, 11, 4, false}, {0x07, 7, 0, false},  {0x4F, 15, 1, false}, {0x70, 0, 7, false},
      {0x2A, 10, 2, false}, {0x6C, 9, 3, false},  {0x19, 12, 4, false}, {0x53, 6, 5, false},
  };
  start(colourImage(cases), {});
  ASSERT_TRUE(pane_->waitForText("done"));
  checkColours(pane_->capture(), cases);
}

TEST_F(TerminalProbe, EightColourTerminalsShowBrightAsBold) {
  // Eight colours leave no numbers above 7, so the bright bit turns into bold: the foreground 14
  // of 1Eh becomes colour 3 with bold, where the full palette gives 11.
  const std::vector<ColourCase> cases = {
      {0x1E, 3, 4, true}, {0x07, 7, 0, false}, {0x4F, 7, 1, true}, {0x70, 0, 7, false},
  };
  start(colourImage(cases), {.term = "xterm"});
  ASSERT_TRUE(pane_->waitForText("done"));
  checkColours(pane_->capture(), cases);
}

TEST_F(TerminalProbe, NoColorGivesMonochrome) {
  // In monochrome the attribute picks a style instead of colours: 01h underlines, 70h reverses,
  // 00h hides and the bright bit gives bold. That is why 1Eh ends up as bold alone.
  ScreenImage image = blankImage();
  put(image, 3, 0, "under", 0x01);
  put(image, 3, 10, "plain", 0x07);
  put(image, 3, 20, "bold", 0x0F);
  put(image, 3, 30, "reverse", 0x70);
  put(image, 3, 40, "hidden", 0x00);
  put(image, 3, 50, "coloured", 0x1E);
  start(image, {.environment = {"NO_COLOR=1"}});
  EXPECT_NE(log().find("mode 7"), std::string::npos);
  // The screen goes out from the top, and row 3's last word is the last text of it.
  ASSERT_TRUE(pane_->waitForText("coloured")) << pane_->capture().dump();
  const e2e::PaneScreen screen = pane_->capture();
  // The whole style is compared, so a stray extra attribute fails the check as well.
  EXPECT_EQ(screen.at(3, 0).style, e2e::Style{.underline = true});
  EXPECT_EQ(screen.at(3, 10).style, e2e::Style{});
  EXPECT_EQ(screen.at(3, 20).style, e2e::Style{.bold = true});
  EXPECT_EQ(screen.at(3, 30).style, e2e::Style{.reverse = true});
  EXPECT_EQ(screen.row(3).substr(40, 6), "      ") << "00h shows nothing";
  EXPECT_EQ(screen.at(3, 50).style, e2e::Style{.bold = true});
}

TEST_F(TerminalProbe, BlinkingCellsFlipWhileAKeyIsAwaited) {
  ScreenImage image = blankImage();
  // 9Eh is 1Eh with the top bit set, so both words share their colours and only this one blinks.
  put(image, 5, 0, "BLINK", 0x9E);
  put(image, 5, 10, "STILL", 0x1E);
  start(image, {});
  const auto dark = [](const e2e::PaneScreen& s) { return s.row(5).substr(0, 5) == "     "; };
  const auto lit = [](const e2e::PaneScreen& s) { return s.row(5).substr(0, 5) == "BLINK"; };
  // Dark, lit and dark again shows that the flipping goes on. No key is sent meanwhile, so the
  // probe stays inside readKey throughout.
  ASSERT_TRUE(pane_->waitFor(dark)) << pane_->capture().dump();
  EXPECT_EQ(pane_->capture().at(5, 0).style.background, 4) << "the ground stays";
  ASSERT_TRUE(pane_->waitFor(lit));
  ASSERT_TRUE(pane_->waitFor(dark));
  EXPECT_EQ(pane_->capture().row(5).substr(10, 5), "STILL");
}

TEST_F(TerminalProbe, BlinkCanBeTheTerminalsOrABrightGround) {
  ScreenImage image = blankImage();
  put(image, 5, 0, "BLINK", 0x9E);
  start(image, {.arguments = {"--blink", "terminal"}});
  ASSERT_TRUE(pane_->waitForText("BLINK"));
  EXPECT_TRUE(pane_->capture().at(5, 0).style.blink);

  pane_.reset();
  start(image, {.arguments = {"--blink", "bright"}});
  ASSERT_TRUE(pane_->waitForText("BLINK"));
  const e2e::Style style = pane_->capture().at(5, 0).style;
  EXPECT_FALSE(style.blink);
  // Here the top bit belongs to the ground: 9 = 8 + 1 becomes 8 + 4 = 12.
  EXPECT_EQ(style.background, 12);
}

TEST_F(TerminalProbe, WithoutAUtf8LocaleGlyphsFallBackToAsciiAndLineDrawing) {
  // LC_ALL outranks the other locale variables, and the probe takes its locale from the
  // environment at start-up.
  start(glyphImage(), {.environment = {"LC_ALL=C"}});
  // The screen goes out from the top: rows 0 to 6 are whole once row 7 has begun.
  ASSERT_TRUE(pane_->waitFor([](const e2e::PaneScreen& s) { return !s.trimmedRow(7).empty(); }))
      << pane_->capture().dump();
  const e2e::PaneScreen screen = pane_->capture();
  // Row * 32 + column names the byte: (4, 2) is 130 (82h), (5, 19) is 179 (B3h) and (6, 4) is 196
  // (C4h).
  EXPECT_EQ(screen.at(2, 1).text, "A");
  EXPECT_EQ(screen.at(0, 1).text, "?") << "no glyph, and no control code";
  EXPECT_EQ(screen.at(4, 2).text, "?") << "no é in ASCII";
  EXPECT_EQ(screen.at(6, 4).text, "─");
  EXPECT_EQ(screen.at(5, 19).text, "│");
  EXPECT_EQ(screen.at(6, 9).text, "┌") << "double lines become single ones";
}

// Pairs a key name as tmux send-keys takes it with the code the probe should log. C-q cannot join
// the table, since 17 is the probe's default quit key and would end it mid-loop.
struct NamedKey {
  const char* name;
  int code;
};

// Every key of the reader's two key tables, and the control keys the console maps.
const NamedKey namedKeys[] = {
    {"F1", 187},      {"F2", 188},      {"F5", 191},       {"F6", 192},     {"Home", 199},
    {"End", 207},     {"PPage", 201},   {"NPage", 209},    {"Up", 200},     {"Down", 208},
    {"Left", 203},    {"Right", 205},   {"IC", 210},       {"DC", 211},     {"C-Left", 243},
    {"C-Right", 244}, {"C-Home", 247},  {"M-x", 173},      {"BSpace", 8},   {"Enter", 13},
    {"Escape", 27},   {"Space", 32},    {"Tab", 9},        {"C-c", 3},      {"C-d", 4},
    {"C-e", 5},       {"C-j", 10},      {"C-r", 18},       {"C-s", 19},     {"C-t", 20},
    {"C-x", 24},      {"C-y", 25},      {"+", 43},         {"-", 45},       {"y", 121},
    {"N", 78},        {"F3", 189},      {"F4", 190},       {"F10", 196},
};

TEST_F(TerminalProbe, EveryKeyByNameInTmuxXtermAndScreenEntries) {
  for (const char* term : {"tmux-256color", "xterm", "screen"}) {
    SCOPED_TRACE(term);
    pane_.reset();
    // The probe appends to its log. A leftover "mode " line would satisfy start's wait at once,
    // and old keys would be counted with the new ones. In the first round there is no file, and
    // the failed remove does no harm.
    std::remove(dir_.file("log").c_str());
    start(blankImage(), {.term = term});
    for (const NamedKey& key : namedKeys) {
      const std::size_t before = keys().size();
      pane_->sendKeys({key.name});
      EXPECT_EQ(nextKey(before), key.code) << key.name;
    }
  }
}

struct RawKey {
  const char* bytes;
  int code;
};

// Home, End and Up appear in both their ESC O and ESC [ forms, and both forms must give the same
// code.
const RawKey xtermKeys[] = {
    {"\x1bOP", 187},     {"\x1bOQ", 188},     {"\x1b[15~", 191},   {"\x1b[17~", 192},
    {"\x1bOH", 199},     {"\x1b[H", 199},     {"\x1bOF", 207},     {"\x1b[F", 207},
    {"\x1b[5~", 201},    {"\x1b[6~", 209},    {"\x1bOA", 200},     {"\x1b[A", 200},
    {"\x1bOB", 208},     {"\x1bOD", 203},     {"\x1bOC", 205},     {"\x1b[2~", 210},
    {"\x1b[3~", 211},    {"\x1b[1;5D", 243},  {"\x1b[1;5C", 244},  {"\x1b[1;5H", 247},
    {"\x1bx", 173},      {"\x7f", 8},         {"\r", 13},
};

// The Linux console's own keymap: no distinct Ctrl+arrows, function keys of its own.
const RawKey linuxKeys[] = {
    {"\x1b[[A", 187},  {"\x1b[[B", 188},  {"\x1b[[E", 191},  {"\x1b[17~", 192},
    {"\x1b[1~", 199},  {"\x1b[4~", 207},  {"\x1b[5~", 201},  {"\x1b[6~", 209},
    {"\x1b[A", 200},   {"\x1b[B", 208},   {"\x1b[D", 203},   {"\x1b[C", 205},
    {"\x1b[2~", 210},  {"\x1b[3~", 211},  {"\x1bx", 173},    {"\x7f", 8},
};

TEST_F(TerminalProbe, RawSequencesOfXtermAndTheLinuxConsole) {
  const struct {
    const char* term;
    std::vector<RawKey> keys;
  } terminals[] = {{"xterm", {std::begin(xtermKeys), std::end(xtermKeys)}},
                   {"linux", {std::begin(linuxKeys), std::end(linuxKeys)}}};
  for (const auto& terminal : terminals) {
    SCOPED_TRACE(terminal.term);
    pane_.reset();
    std::remove(dir_.file("log").c_str());
    start(blankImage(), {.term = terminal.term});
    for (const RawKey& key : terminal.keys) {
      const std::size_t before = keys().size();
      pane_->sendBytes(key.bytes);
      // Skips a leading Esc in the failure message, so that "[15~" is printed and the sequence
      // does not act on the terminal running the tests.
      EXPECT_EQ(nextKey(before), key.code) << (key.bytes + (key.bytes[0] == '\x1b'));
    }
  }
}

TEST_F(TerminalProbe, ALoneEscIsToldFromAltX) {
  start(blankImage(), {});
  pane_->sendKeys({"Escape"});
  // Waiting for the code here keeps the keys apart: an x sent too soon after Esc would read as
  // Alt+X, as the joint send further down does on purpose.
  EXPECT_EQ(nextKey(0), 27);
  pane_->sendKeys({"x"});
  EXPECT_EQ(nextKey(1), 'x');
  pane_->sendKeys({"Escape", "x"});
  EXPECT_EQ(nextKey(2), 173);
  pane_->sendKeys({"Escape", "Escape"});
  EXPECT_EQ(nextKey(3), 27);
  EXPECT_EQ(nextKey(4), 27) << "a second Esc is not swallowed";
}

TEST_F(TerminalProbe, SeveralKeysInOneWrite) {
  start(blankImage(), {});
  // In order: Up, PageDown, Alt+X, a, b, Ctrl+Left, an unknown sequence, Enter and Ctrl+C. Nine
  // items must give eight codes.
  pane_->sendBytes("\x1bOA\x1b[6~\x1bxab\x1b[1;5D\x1b[99~\r\x03");
  // Accepting more than eight lets a surplus key through to the exact comparison, which then shows
  // it.
  ASSERT_TRUE(e2e::TmuxPane::waitUntil([&] { return keys().size() >= 8; })) << log();
  EXPECT_EQ(keys(), (std::vector<int>{200, 209, 173, 'a', 'b', 243, 13, 3}))
      << "the unknown sequence is dropped whole";
}

TEST_F(TerminalProbe, Utf8InputBecomesCp437) {
  start(blankImage(), {});
  pane_->sendText("é");
  EXPECT_EQ(nextKey(0), 0x82);
  pane_->sendText("Ü½");
  EXPECT_EQ(nextKey(1), 0x9A);
  EXPECT_EQ(nextKey(2), 0xAB);
  // The euro sign logs nothing, so 'a' takes index 3, straight after the two keys before it.
  pane_->sendText("€a");
  EXPECT_EQ(nextKey(3), 'a') << "a character the code page lacks gives no key";
}

TEST_F(TerminalProbe, EchoedKeyRefreshesItsRow) {
  start(glyphImage(), {.arguments = {"--echo-row", "20"}});
  pane_->sendKeys({"C-Home"});
  ASSERT_TRUE(pane_->waitForText("key 247 Ctrl+Home")) << pane_->capture().dump();
  // Row 20 lies below the glyph rows, so refreshing it must leave rows 0 to 7 as they were.
  EXPECT_TRUE(showsGlyphs(pane_->capture()));
}

struct WayOut {
  const char* name;
  int signal;        // sent from outside; 0 when a key ends the probe
  const char* key;   // the key that ends it otherwise
  int status;        // what the shell reports
  bool leftNormally;
};

// A shell reports 128 plus the signal number for a process killed by a signal, so the probe must
// really die of it. For SIGTERM, readKey returns 0, the probe logs "end" and then raises the
// signal again. The last three die without reaching that log line, hence false.
const WayOut waysOut[] = {
    {"quit key", 0, "C-q", 0, true},
    {"SIGTERM", SIGTERM, nullptr, 128 + SIGTERM, true},
    {"SIGHUP", SIGHUP, nullptr, 128 + SIGHUP, true},
    {"SIGINT", SIGINT, nullptr, 128 + SIGINT, true},
    {"SIGQUIT", SIGQUIT, nullptr, 128 + SIGQUIT, true},
    {"SIGUSR1", SIGUSR1, nullptr, 128 + SIGUSR1, true},
    {"SIGUSR2", SIGUSR2, nullptr, 128 + SIGUSR2, true},
    {"SIGPIPE", SIGPIPE, nullptr, 128 + SIGPIPE, true},
    {"SIGALRM", SIGALRM, nullptr, 128 + SIGALRM, true},
    {"a real-time signal", SIGRTMIN + 3, nullptr, 128 + SIGRTMIN + 3, true},
    {"SIGBUS from outside", SIGBUS, nullptr, 128 + SIGBUS, false},
    {"SIGSEGV", 0, "S", 128 + SIGSEGV, false},
    {"SIGABRT", 0, "A", 128 + SIGABRT, false},
};

TEST_F(TerminalProbe, TheTerminalIsRestoredOnEveryWayOut) {
  for (const WayOut& way : waysOut) {
    SCOPED_TRACE(way.name);
    pane_.reset();
    std::remove(dir_.file("log").c_str());
    // 83 and 65 are the codes of "S" and "A", the keys that two of the ways send. The shell saves
    // the terminal settings on both sides of the probe, and the final cat keeps the pane open for
    // inspection.
    start(glyphImage(),
          {.arguments = {"--cursor", "hidden", "--crash", "83", "--abort", "65"}},
          "ulimit -c 0; stty -a > before; PROBE; echo status=$?; stty -a > after; exec cat");
    ASSERT_TRUE(pane_->waitFor([](const e2e::PaneScreen& s) { return showsGlyphs(s); }));
    // Confirms that the cursor really was hidden, so finding it visible afterwards means it was
    // restored.
    EXPECT_EQ(pane_->format("#{cursor_flag}"), "0");
    if (way.signal != 0) {
      kill(probePid(), way.signal);
    } else {
      pane_->sendKeys({way.key});
    }
    const std::string status = "status=" + std::to_string(way.status);
    ASSERT_TRUE(pane_->waitForText(status)) << pane_->capture().dump();
    ASSERT_TRUE(e2e::TmuxPane::waitUntil([&] { return !dir_.read("after").empty(); }));
    EXPECT_EQ(pane_->format("#{alternate_on}"), "0");
    EXPECT_EQ(pane_->format("#{cursor_flag}"), "1");
    EXPECT_EQ(dir_.read("after"), dir_.read("before"));
    EXPECT_EQ(log().find("end") != std::string::npos, way.leftNormally);
    const e2e::PaneScreen screen = pane_->capture();
    // The status line has no fixed row, so it is searched for. Text printed after the probe takes
    // on any style still in force, and a default style shows that none was left behind.
    for (int row = 0; row < static_cast<int>(screen.rows.size()); ++row) {
      if (screen.row(row).starts_with(status)) {
        EXPECT_EQ(screen.at(row, 0).style, e2e::Style{});
      }
    }
    EXPECT_FALSE(showsGlyphs(screen)) << "the shell's screen is back";
  }
}

int countRows(const e2e::PaneScreen& screen, std::string_view text) {
  int count = 0;
  // Adds one per matching row, however often the text occurs in it.
  for (const std::string& row : screen.rows) count += row.find(text) != std::string::npos;
  return count;
}

TEST_F(TerminalProbe, CtrlZOrSigtstpSuspendsAndFgRedrawsEverything) {
  writeImage(glyphImage());
  e2e::PaneOptions options;
  options.directory = dir_.path();
  // Suspending and fg need job control, which an interactive shell has and the plain "sh -c" of
  // start does not. The fixed prompt set below gives the test something to wait for.
  options.command = {"bash", "--norc", "--noprofile", "-i"};
  options.environment = {"PS1=ready$ "};
  pane_ = std::make_unique<e2e::TmuxPane>(options);
  ASSERT_TRUE(pane_->waitForText("ready$")) << pane_->capture().dump();
  std::string line;
  for (const std::string& word : probeCommand({})) line += quoted(word) + " ";
  pane_->sendText(line);
  pane_->sendKeys({"Enter"});
  ASSERT_TRUE(pane_->waitFor([](const e2e::PaneScreen& s) { return showsGlyphs(s); }));

  for (int stop = 1; stop <= 2; ++stop) {
    SCOPED_TRACE(stop == 1 ? "Ctrl+Z" : "SIGTSTP from outside");
    if (stop == 1) {
      pane_->sendKeys({"C-z"});
    } else {
      kill(probePid(), SIGTSTP);
    }
    ASSERT_TRUE(pane_->waitFor([&](const e2e::PaneScreen& s) {
      // The first "Stopped" message is still on the shell's screen in the second round, so the
      // count has to equal the round number.
      return countRows(s, "Stopped") == stop;
    })) << pane_->capture().dump();
    EXPECT_EQ(pane_->format("#{alternate_on}"), "0");
    pane_->sendText("fg");
    pane_->sendKeys({"Enter"});
    ASSERT_TRUE(pane_->waitFor([](const e2e::PaneScreen& s) { return showsGlyphs(s); }))
        << pane_->capture().dump();
    EXPECT_EQ(pane_->format("#{alternate_on}"), "1");
    const std::size_t before = keys().size();
    // Were the shell's line mode still in force, Ctrl+C would raise SIGINT instead of arriving as
    // code 3.
    pane_->sendKeys({"C-c"});
    EXPECT_EQ(nextKey(before), 3) << "raw mode is back";
  }
  pane_->sendKeys({"C-q"});
  ASSERT_TRUE(pane_->waitFor([](const e2e::PaneScreen& s) {
    return !showsGlyphs(s) && s.contains("ready$");
  }));
}

TEST_F(TerminalProbe, AResizeRedrawsWhatFits) {
  start(glyphImage(), {});
  ASSERT_TRUE(pane_->waitFor([](const e2e::PaneScreen& s) { return showsGlyphs(s); }));
  pane_->resize(40, 6);
  ASSERT_TRUE(pane_->waitFor([](const e2e::PaneScreen& s) {
    for (int row = 0; row < 6; ++row) {
      // Compares the entire row, so it must be exactly 32 glyphs and 8 blanks wide.
      if (s.row(row) != glyphRow(row, 40)) return false;
    }
    return true;
  })) << pane_->capture().dump();
  pane_->sendKeys({"a"});
  // Index 0 is the first key logged at all, so this also shows that the resize produced no key
  // code.
  EXPECT_EQ(nextKey(0), 'a');
  pane_->resize(100, 30);
  // Checking 100 columns also requires blanks to the right of the 80-column image.
  ASSERT_TRUE(pane_->waitFor([](const e2e::PaneScreen& s) { return showsGlyphs(s, 100); }))
      << pane_->capture().dump();
  pane_->sendKeys({"C-q"});
  const auto exit = pane_->waitForExit();
  ASSERT_TRUE(exit) << log() << pane_->capture().dump();
  EXPECT_EQ(exit->code, 0);
}

TEST_F(TerminalProbe, ASmallTerminalIsRefused) {
  writeImage(blankImage());
  e2e::PaneOptions options;
  options.directory = dir_.path();
  // One column too few. start cannot be used here, because the probe exits with status 1 before it
  // logs the mode line that start waits for.
  options.columns = 79;
  options.command = probeCommand({});
  pane_ = std::make_unique<e2e::TmuxPane>(options);
  const auto exit = pane_->waitForExit();
  ASSERT_TRUE(exit);
  EXPECT_EQ(exit->code, 1);
  EXPECT_TRUE(pane_->capture().contains("at least 80 x 25 (this one is 79 x 25)"));
}

}  // namespace
