/*
 * Maps what curses reports to PC key codes. The constructor asks curses which numbers it gives the
 * modified keys, registers the escape sequences it does not know yet under numbers of its own, and
 * records both kinds in extended_. Later functionKey looks up a curses key number, first among the
 * standard KEY_ constants and then in extended_, while character handles typed text and needs no
 * decoder object.
 */
#include "platform/terminal/key_decoder.h"

#include <curses.h>

#include <string_view>

#include "platform/terminal/cp437.h"
#include "platform/terminal/key_codes.h"

namespace platform {
namespace {

// Numbers for the sequences registered here, far above those curses gives the database's own
// extended keys.
constexpr int OwnKeyBase = 0x6000;

struct Sequence {
  std::string_view bytes;
  int code;
};

// xterm in both cursor modes, the VT220 forms tmux and screen send, rxvt, and the Linux console.
constexpr Sequence knownSequences[] = {
    {"\033OP", key::F1},        {"\033[11~", key::F1},      {"\033[[A", key::F1},
    {"\033OQ", key::F2},        {"\033[12~", key::F2},      {"\033[[B", key::F2},
    {"\033OR", key::F3},        {"\033[13~", key::F3},      {"\033[[C", key::F3},
    {"\033OS", key::F4},        {"\033[14~", key::F4},      {"\033[[D", key::F4},
    {"\033[15~", key::F5},      {"\033[[E", key::F5},       {"\033[17~", key::F6},
    {"\033[18~", key::F7},      {"\033[19~", key::F8},      {"\033[20~", key::F9},
    {"\033[21~", key::F10},
    {"\033[H", key::Home},      {"\033OH", key::Home},      {"\033[1~", key::Home},
    {"\033[7~", key::Home},
    {"\033[F", key::End},       {"\033OF", key::End},       {"\033[4~", key::End},
    {"\033[8~", key::End},
    {"\033[5~", key::PgUp},     {"\033[6~", key::PgDn},
    {"\033[2~", key::Ins},      {"\033[3~", key::Del},
    {"\033[A", key::Up},        {"\033OA", key::Up},        {"\033[B", key::Down},
    {"\033OB", key::Down},      {"\033[C", key::Right},     {"\033OC", key::Right},
    {"\033[D", key::Left},      {"\033OD", key::Left},
    {"\033[1;5D", key::CtrlLeft},   {"\033[5D", key::CtrlLeft},   {"\033Od", key::CtrlLeft},
    {"\033[1;5C", key::CtrlRight},  {"\033[5C", key::CtrlRight},  {"\033Oc", key::CtrlRight},
    {"\033[1;5H", key::CtrlHome},   {"\033[7^", key::CtrlHome},
};

// The modified keys the terminal database names.
constexpr std::pair<const char*, int> namedKeys[] = {
    {"kLFT5", key::CtrlLeft}, {"kRIT5", key::CtrlRight}, {"kHOM5", key::CtrlHome}};

// Several curses keys share one code: the keypad corners and the Find and Select keys count as
// Home, End, PgUp and PgDn.
std::optional<int> standardKey(int cursesKey) {
  switch (cursesKey) {
    case KEY_F(1): return key::F1;
    case KEY_F(2): return key::F2;
    case KEY_F(3): return key::F3;
    case KEY_F(4): return key::F4;
    case KEY_F(5): return key::F5;
    case KEY_F(6): return key::F6;
    case KEY_F(7): return key::F7;
    case KEY_F(8): return key::F8;
    case KEY_F(9): return key::F9;
    case KEY_F(10): return key::F10;
    case KEY_HOME: case KEY_A1: case KEY_FIND: return key::Home;
    case KEY_END: case KEY_C1: case KEY_SELECT: return key::End;
    case KEY_PPAGE: case KEY_A3: return key::PgUp;
    case KEY_NPAGE: case KEY_C3: return key::PgDn;
    case KEY_UP: return key::Up;
    case KEY_DOWN: return key::Down;
    case KEY_LEFT: return key::Left;
    case KEY_RIGHT: return key::Right;
    case KEY_IC: return key::Ins;
    case KEY_DC: return key::Del;
    case KEY_BACKSPACE: return key::Backspace;
    case KEY_ENTER: return key::Enter;
    default: return std::nullopt;
  }
}

}  // namespace

KeyDecoder::KeyDecoder() {
  for (const auto& [name, code] : namedKeys) {
    const char* bytes = tigetstr(name);
    // tigetstr gives -1 for a name that is not a string capability and null for one this terminal
    // lacks; neither may reach key_defined.
    if (bytes == nullptr || bytes == reinterpret_cast<const char*>(-1)) continue;
    // Only a positive number is a key curses will report; 0 means the string is unbound and -1
    // that it conflicts with a longer one.
    const int number = key_defined(bytes);
    if (number > 0) extended_.emplace_back(number, code);
  }
  for (const Sequence& sequence : knownSequences) {
    // The curses calls need a null-terminated string, which a string_view does not promise.
    const std::string text(sequence.bytes);
    // 0: unknown to curses; a positive number is already some key, -1 clashes with a longer one.
    if (key_defined(text.c_str()) != 0) continue;
    // The number carries the key code: Ctrl+Left is 243, so "\033[5D" becomes 0x6000 + 243 =
    // 24819, and functionKey(24819) gives 243. Sequences of the same key share a number, so
    // extended_ may repeat a pair, which does not change the lookup.
    if (define_key(text.c_str(), OwnKeyBase + sequence.code) == OK) {
      extended_.emplace_back(OwnKeyBase + sequence.code, sequence.code);
    }
  }
}

std::optional<int> KeyDecoder::functionKey(int cursesKey) const {
  if (auto code = standardKey(cursesKey)) return code;
  for (const auto& [number, code] : extended_) {
    if (number == cursesKey) return code;
  }
  return std::nullopt;
}

std::optional<int> KeyDecoder::character(char32_t typed) {
  // Key code 0 means an end request in InputEvent, so a typed NUL must not pass as a key.
  if (typed == 0) return std::nullopt;
  if (typed < 0x80) return static_cast<int>(typed);
  // For example é, U+00E9, becomes byte 130.
  const int byte = unicodeToCp437(typed);
  if (byte < 0) return std::nullopt;
  return byte;
}

}  // namespace platform
