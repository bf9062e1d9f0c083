#include "tests/injection/terminal_emulator.h"

#include <vterm.h>

#include <string>

namespace injection {

// The callbacks libvterm calls, each turning what it saw into a finding.
struct EmulatorCallbacks {
  static TerminalEmulator& of(void* user) { return *static_cast<TerminalEmulator*>(user); }

  static int setTermProp(VTermProp prop, VTermValue* value, void* user) {
    if (prop == VTERM_PROP_TITLE || prop == VTERM_PROP_ICONNAME) {
      of(user).note(std::string(prop == VTERM_PROP_TITLE ? "title: " : "icon name: ") +
                    (value->string != nullptr ? value->string : ""));
    }
    return 1;
  }

  // The control sequences libvterm itself does not act on. curses' own (a title pushed and popped
  // round the alternate screen, CSI 22 t and 23 t) are harmless; those that make a terminal
  // answer, or are not ours at all, are findings.
  static int csi(const char* leader, const long args[], int argCount, const char* intermediate,
                 char command, void* user) {
    const long first = argCount > 0 ? CSI_ARG(args[0]) : -1;
    const bool titleStack = command == 't' && (first == 22 || first == 23);
    const bool reportRequest = command == 'c' || command == 'n' || command == 'x' ||
                               (command == 't' && !titleStack) ||
                               (command == 'p' && intermediate != nullptr &&
                                std::string_view(intermediate) == "$");
    if (reportRequest) {
      std::string shown = "report request CSI ";
      if (leader != nullptr) shown += leader;
      for (int i = 0; i < argCount; ++i) {
        if (i > 0) shown += ';';
        if (!CSI_ARG_IS_MISSING(args[i])) shown += std::to_string(CSI_ARG(args[i]));
      }
      if (intermediate != nullptr) shown += intermediate;
      shown += command;
      of(user).note(shown);
    }
    return 1;
  }

  static int osc(const char* command, size_t length, void* user) {
    of(user).note("OSC " + std::string(command, length));
    return 1;
  }

  static int dcs(const char* command, size_t length, void* user) {
    of(user).note("DCS " + std::string(command, length));
    return 1;
  }
};

namespace {

const VTermScreenCallbacks ScreenCallbacks = {
    .damage = nullptr,
    .moverect = nullptr,
    .movecursor = nullptr,
    .settermprop = &EmulatorCallbacks::setTermProp,
    .bell = nullptr,
    .resize = nullptr,
    .sb_pushline = nullptr,
    .sb_popline = nullptr,
};

const VTermParserCallbacks Unrecognised = {
    .text = nullptr,
    .control = nullptr,
    .escape = nullptr,
    .csi = &EmulatorCallbacks::csi,
    .osc = &EmulatorCallbacks::osc,
    .dcs = &EmulatorCallbacks::dcs,
    .resize = nullptr,
};

}  // namespace

TerminalEmulator::TerminalEmulator(int rows, int columns)
    : vterm_(vterm_new(rows, columns)), rows_(rows), columns_(columns) {
  vterm_set_utf8(vterm_, 1);
  screen_ = vterm_obtain_screen(vterm_);
  vterm_screen_enable_altscreen(screen_, 1);
  vterm_screen_set_callbacks(screen_, &ScreenCallbacks, this);
  vterm_screen_set_unrecognised_fallbacks(screen_, &Unrecognised, this);
  vterm_screen_reset(screen_, 1);
}

TerminalEmulator::~TerminalEmulator() { vterm_free(vterm_); }

void TerminalEmulator::feed(std::string_view bytes) {
  scanRaw(bytes);
  vterm_input_write(vterm_, bytes.data(), bytes.size());
}

// Our programs write no string sequence at all, so every introducer is a finding wherever it
// stands: libvterm drops application, privacy and start-of-string sequences without a word (a
// terminal that knows them, kitty's graphics or tmux's passthrough, acts on them), and reports an
// OSC or DCS only once it ends, while an unterminated one swallows the screen's text. A C1 code
// written as UTF-8 (C2h 80h-9Fh) is never a glyph: terminals that take it as a control are common.
void TerminalEmulator::scanRaw(std::string_view bytes) {
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (previous_ == 0x1B && (c == ']' || c == 'P' || c == '_' || c == '^' || c == 'X')) {
      note(std::string("string introducer ESC ") + c);
    }
    if (previous_ == 0xC2 && byte >= 0x80 && byte <= 0x9F) note("C1 control as UTF-8");
    previous_ = byte;
  }
}

std::vector<std::string> TerminalEmulator::findings() {
  char reply[256];
  std::string replies;
  for (std::size_t n; (n = vterm_output_read(vterm_, reply, sizeof reply)) > 0;) {
    replies.append(reply, n);
  }
  if (!replies.empty()) {
    std::string shown;
    for (const char c : replies) shown += c == '\033' ? std::string("ESC") : std::string(1, c);
    note("reply: " + shown);
  }
  return findings_;
}

std::u32string TerminalEmulator::row(int row) const {
  std::u32string text;
  for (int column = 0; column < columns_; ++column) {
    VTermScreenCell cell{};
    vterm_screen_get_cell(screen_, VTermPos{row, column}, &cell);
    if (cell.width == 0 && column > 0) continue;  // the right half of a wide character
    text += cell.chars[0] == 0 ? U' ' : static_cast<char32_t>(cell.chars[0]);
  }
  return text;
}

std::string TerminalEmulator::dump() const {
  std::string text;
  for (int r = 0; r < rows_; ++r) text += utf8(row(r)) + "\n";
  return text;
}

std::string utf8(char32_t code) {
  std::string bytes;
  if (code < 0x80) {
    bytes += static_cast<char>(code);
  } else if (code < 0x800) {
    bytes += static_cast<char>(0xC0 | (code >> 6));
    bytes += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    bytes += static_cast<char>(0xE0 | (code >> 12));
    bytes += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    bytes += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    bytes += static_cast<char>(0xF0 | (code >> 18));
    bytes += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    bytes += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    bytes += static_cast<char>(0x80 | (code & 0x3F));
  }
  return bytes;
}

std::string utf8(std::u32string_view text) {
  std::string bytes;
  for (const char32_t code : text) bytes += utf8(code);
  return bytes;
}

}  // namespace injection
