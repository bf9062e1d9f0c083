#include "tests/monkey/key_source.h"

#include <array>

#include "platform/terminal/key_codes.h"

namespace monkey {
namespace {

namespace key = platform::key;

// Every key of the command loop's table, with the answers of its questions.
constexpr std::array CommandKeys{
    key::Enter, key::Right, key::Escape, key::Left, key::F1, key::CtrlHome, int{'+'}, int{'-'},
    key::Up, key::Down, key::Home, key::End, key::PgUp, key::PgDn, int{'F'}, int{'f'}, int{'B'},
    int{'b'}, int{'L'}, int{'l'}, int{'G'}, int{'g'}, int{'W'}, int{'w'}, key::F2, key::F5,
    key::F6, int{'M'}, int{'m'}, int{'P'}, int{'p'}, int{'V'}, int{'v'}, int{'E'}, int{'e'},
    int{'D'}, int{'d'}, int{'C'}, int{'c'}, int{'Q'}, int{'q'}, int{'X'}, int{'x'}, key::AltX,
    key::CtrlL, int{'y'}, int{'Y'}, int{'n'}, int{'N'}, key::Tab, key::Backspace, key::Space};

// Following links and coming back, so that the walk gets beyond the first pages.
constexpr std::array WalkKeys{key::Enter, key::Enter, key::Enter, key::Down, key::Down, key::Down,
                              key::Up,    key::Left,  key::Escape, key::PgDn};

// The keys the programs name: function, cursor and editing keys, and the control keys that stand
// in for cursor keys.
constexpr std::array NamedKeys{
    key::F1, key::F2, key::F3, key::F4, key::F5, key::F6, key::F7, key::F8, key::F9, key::F10,
    key::Home, key::Up, key::PgUp, key::Left, key::Right, key::End, key::Down, key::PgDn, key::Ins,
    key::Del, key::CtrlLeft, key::CtrlRight, key::CtrlHome, key::AltX, key::CtrlC, key::CtrlD,
    key::CtrlE, key::CtrlJ, key::CtrlL, key::CtrlR, key::CtrlS, key::CtrlT, key::CtrlX, key::CtrlY,
    key::CtrlZ, key::Escape, key::Enter, key::Backspace, key::Tab};

template <typename Keys>
int pick(KeySource& source, const Keys& keys) {
  return keys[source.below(keys.size())];
}

std::string names(const std::vector<int>& keys) {
  std::string text;
  for (int code : keys) {
    if (!text.empty()) text += ' ';
    text += key::keyName(code);
  }
  return text;
}

}  // namespace

int KeySource::commandKey() {
  // An exit question is answered Y often enough that the reader leaves and restarts many times.
  if ((lastKey_ == 'Q' || lastKey_ == 'q' || lastKey_ == 'x' || lastKey_ == key::AltX) && below(3) == 0) {
    return 'y';
  }
  return pick(*this, CommandKeys);
}

int KeySource::walkKey() { return pick(*this, WalkKeys); }

int KeySource::anyKey() {
  switch (below(4)) {
    case 0: return pick(*this, NamedKeys);
    case 1: return static_cast<int>(1 + below(31));   // control keys
    case 2: return static_cast<int>(128 + below(128));  // CP437 letters and extended scan codes
    default: return static_cast<int>(1 + below(255));
  }
}

std::vector<int> KeySource::promptText() {
  // Mostly short words; sometimes longer than the 80-byte line editor holds.
  const std::uint64_t length = below(8) == 0 ? 60 + below(60) : 1 + below(12);
  std::vector<int> text;
  for (std::uint64_t i = 0; i < length; ++i) {
    text.push_back(below(10) == 0 ? static_cast<int>(128 + below(128)) : static_cast<int>(' ' + below(95)));
  }
  if (below(3) != 0) text.push_back(key::Enter);
  return text;
}

KeyStep KeySource::next() {
  KeyStep step;
  const std::uint64_t kind = below(100);
  if (kind < 5) {
    const std::uint64_t burst = 2 + below(24);
    for (std::uint64_t i = 0; i < burst; ++i) step.typedAhead.push_back(below(2) ? commandKey() : anyKey());
    step.keys.push_back(commandKey());
  } else if (kind < 12) {
    step.keys = promptText();
  } else if (kind < 30) {
    step.keys.push_back(walkKey());
  } else if (kind < 70) {
    step.keys.push_back(commandKey());
  } else if (kind < 85) {
    step.keys.push_back(static_cast<int>(' ' + below(95)));
  } else {
    step.keys.push_back(anyKey());
  }
  lastKey_ = step.keys.back();
  remember(step);
  return step;
}

void KeySource::remember(const KeyStep& step) {
  std::string text = names(step.keys);
  if (!step.typedAhead.empty()) text = "[" + names(step.typedAhead) + "] " + text;
  const std::lock_guard lock(recentMutex_);
  recent_.push_back(std::move(text));
  if (recent_.size() > 40) recent_.pop_front();
}

std::string KeySource::recentKeys() const {
  const std::lock_guard lock(recentMutex_);
  std::string text;
  for (const std::string& step : recent_) text += step + " | ";
  return text;
}

}  // namespace monkey
