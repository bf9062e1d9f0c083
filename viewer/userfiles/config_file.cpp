#include "viewer/userfiles/config_file.h"

#include <algorithm>
#include <array>

#include "platform/system/ascii_case.h"
#include "viewer/core/line_store.h"

namespace viewer {
namespace {

constexpr char EndOfFile = 0x1A;

constexpr std::array<std::string_view, 15> labels = {
    "Header, 40 characters only",
    "Editor, 40 characters only",
    "Keystroke to TRACK.TXT (N/O/A)",
    "COM port for TEL: (1/2)",
    "Tone or Pulse dialing (T/P)",
    "Auto Delete area code",
    "Leading Delimiter",
    "Trailing Delimiter",
    "Overlay Parameter",
    "Text Background",
    "Text Foreground",
    "Highlight Background",
    "Highlight Foreground",
    "Status Background",
    "Status Foreground",
};

// Lines 1 to 9 hold the texts and characters, the colour numbers follow.
constexpr int LinesBeforeColours = 9;
static_assert(labels.size() == LinesBeforeColours + ColourCount);
static_assert(std::all_of(labels.begin(), labels.end(), [](std::string_view l) { return l.size() <= LabelWidth; }));

constexpr std::size_t HeaderLimit = 40;
constexpr std::size_t EditorLimit = 71;
constexpr std::size_t AreaCodeLimit = 9;
constexpr std::size_t OverlayLimit = 79;

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

bool hasValue(std::string_view line) { return line.size() > static_cast<std::size_t>(LabelWidth); }
std::string_view valueOf(std::string_view line, std::size_t limit = std::string_view::npos) {
  return line.substr(LabelWidth, limit);
}

void applyLine(int number, std::string_view line, Settings& s) {
  if (number == 1) {
    s.header.assign(hasValue(line) ? valueOf(line, HeaderLimit) : DefaultHeader);
    s.exitPrompt = exitPromptFor(s.header);
    return;
  }
  if (!hasValue(line)) return;
  const char first = line[LabelWidth];
  switch (number) {
    case 2: s.editor.assign(valueOf(line, EditorLimit)); break;
    case 3: s.trackMode = first; break;
    case 4:
      if (first == '1' || first == '2') s.comPort = first - '1';
      break;
    case 5: {
      const char method = platform::asciiUpper(first);
      if (method == 'T' || method == 'P') s.dialMethod = method;
      break;
    }
    case 6: s.areaCode.assign(valueOf(line, AreaCodeLimit)); break;
    case 7: s.delimiters.leading = first; break;
    case 8: s.delimiters.trailing = first; break;
    case 9: {
      std::string_view value = valueOf(line);
      const std::size_t start = value.find_first_not_of(' ');
      if (start == std::string_view::npos) return;
      s.overlayParameter.assign(value.substr(start, OverlayLimit));
      for (char& c : s.overlayParameter) c = lower(c);
      s.overlayOn = true;
      break;
    }
    default: break;
  }
}

// A value as it can stand on its line: cut at the first byte that would end the line or the file.
std::string_view lineValue(std::string_view value, std::size_t limit) {
  value = value.substr(0, limit);
  for (const char end : {'\r', '\n', '\0', EndOfFile}) value = value.substr(0, value.find(end));
  return value;
}

// The attributes a monochrome display can tell apart.
constexpr std::uint8_t UnderlineLook = 0x01;
constexpr std::uint8_t NormalLook = 0x07;
constexpr std::uint8_t ReverseLook = 0x70;

bool monochromeLook(std::uint8_t attr) { return attr == UnderlineLook || attr == NormalLook || attr == ReverseLook; }

}  // namespace

int ConfigReader::readConfigLine(std::string& line, int size) {
  line.clear();
  const std::size_t limit = size > 1 ? static_cast<std::size_t>(size - 1) : 0;
  const auto atEnd = [this] { return position_ >= bytes_.size() || bytes_[position_] == EndOfFile; };
  // Consumes a line end at the reading position; true when there was one.
  const auto takeLineEnd = [this] {
    if (bytes_[position_] == '\n') {
      ++position_;
      return true;
    }
    if (bytes_[position_] != '\r') return false;
    ++position_;
    if (position_ < bytes_.size() && bytes_[position_] == '\n') ++position_;
    return true;
  };

  bool readAny = false;
  bool ended = false;
  while (line.size() < limit && !atEnd()) {
    readAny = true;
    // The bytes that stand for themselves, up to the next one that ends or widens the line, are
    // taken as one piece.
    const std::size_t plain = std::min(nextSpecial() - position_, limit - line.size());
    if (plain > 0) {
      line.append(bytes_.substr(position_, plain));
      position_ += plain;
      continue;
    }
    if (takeLineEnd()) {
      ended = true;
      break;
    }
    const char c = bytes_[position_++];
    if (c == '\t') {
      // Up to the next multiple of 8, never past the buffer.
      constexpr std::size_t tab = TabWidth;
      line.append(std::min(tab - line.size() % tab, limit - line.size()), ' ');
    } else {
      line += c;
    }
  }
  // A line that fills the buffer exactly is still one line.
  if (!ended && line.size() == limit && !atEnd()) takeLineEnd();
  if (atEnd()) position_ = bytes_.size();
  if (!readAny) return -1;
  // The stored line is a C string: a NUL byte ends it.
  line.resize(std::min(line.size(), line.find('\0')));
  return static_cast<int>(line.size());
}

std::size_t ConfigReader::nextSpecial() {
  if (nextSpecial_ != std::string_view::npos && nextSpecial_ >= position_) return nextSpecial_;
  // Each kind is looked for again only once the reading has passed it, so that the bytes are
  // searched once for each kind, not once at every line.
  constexpr std::array<char, 4> kinds = {'\r', '\n', '\t', EndOfFile};
  static_assert(kinds.size() == std::tuple_size_v<decltype(nextOfKind_)>);
  nextSpecial_ = bytes_.size();
  const char* kind = kinds.data();
  for (std::size_t& at : nextOfKind_) {
    if (at == std::string_view::npos || at < position_) at = std::min(bytes_.find(*kind, position_), bytes_.size());
    nextSpecial_ = std::min(nextSpecial_, at);
    ++kind;
  }
  return nextSpecial_;
}

int parseColour(std::string_view text) {
  if (text.empty()) return -1;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return -1;
    value = value * 10 + (c - '0');
    if (value > 15) return -1;
  }
  return value;
}

std::uint8_t makeAttr(int b, int f, int h, int l) {
  const bool colours = b >= 0 && b <= 15 && f >= 0 && f <= 15 && f != b;
  return static_cast<std::uint8_t>(colours ? b * 16 + f : h * 16 + l);
}

bool applyConfig(std::string_view file, Settings& settings, DisplayAttributes& attrs, bool monochrome) {
  ConfigReader reader(file);
  std::string line;
  for (int number = 1; number <= LinesBeforeColours; ++number) {
    if (reader.readConfigLine(line) < 0) return false;
    applyLine(number, line, settings);
  }
  for (int& colour : settings.colours) {
    if (reader.readConfigLine(line) < 0) break;
    colour = hasValue(line) ? parseColour(valueOf(line)) : -1;
  }
  const auto& c = settings.colours;
  attrs.textAttr = makeAttr(c[0], c[1], 7, 0);
  attrs.highlightAttr = makeAttr(c[2], c[3], 0, 7);
  attrs.statusAttr = makeAttr(c[4], c[5], 0, 7);
  if (monochrome) {
    if (!monochromeLook(attrs.textAttr)) attrs.textAttr = NormalLook;
    if (!monochromeLook(attrs.highlightAttr)) attrs.highlightAttr = ReverseLook;
    if (!monochromeLook(attrs.statusAttr)) attrs.statusAttr = ReverseLook;
  }
  return true;
}

namespace {

// The colour numbers of the three attributes: background (high nibble) then foreground.
std::array<int, ColourCount> coloursOf(const DisplayAttributes& attrs) {
  const std::array<std::uint8_t, 3> pairs = {attrs.textAttr, attrs.highlightAttr, attrs.statusAttr};
  std::array<int, ColourCount> colours{};
  for (std::size_t p = 0; p < pairs.size(); ++p) {
    colours[2 * p] = pairs[p] >> 4;
    colours[2 * p + 1] = pairs[p] & 0x0F;
  }
  return colours;
}

}  // namespace

void deriveColours(Settings& settings, const DisplayAttributes& attrs) { settings.colours = coloursOf(attrs); }

std::string formatConfig(const Settings& settings, const DisplayAttributes& attrs) {
  const std::array<int, ColourCount> colours = coloursOf(attrs);
  const std::array<std::string_view, LinesBeforeColours> texts = {
      lineValue(settings.header, HeaderLimit),
      lineValue(settings.editor, EditorLimit),
      lineValue(std::string_view(&settings.trackMode, 1), 1),
      settings.comPort == 1 ? "2" : "1",
      lineValue(std::string_view(&settings.dialMethod, 1), 1),
      lineValue(settings.areaCode, AreaCodeLimit),
      lineValue(std::string_view(&settings.delimiters.leading, 1), 1),
      lineValue(std::string_view(&settings.delimiters.trailing, 1), 1),
      lineValue(settings.overlayParameter, OverlayLimit),
  };
  // Written into one string that holds the whole file, as the file is rewritten at every exit and
  // its pieces need no strings of their own.
  std::string file;
  file.reserve(labels.size() * (LabelWidth + 2) + HeaderLimit + EditorLimit + AreaCodeLimit + OverlayLimit + 64);
  const auto putLine = [&file](std::string_view label, std::string_view value) {
    file.append(label);
    file.append(static_cast<std::size_t>(LabelWidth) - label.size(), ' ');
    file.append(value);
    file.append("\r\n");
  };
  for (std::size_t i = 0; i < texts.size(); ++i) putLine(labels[i], texts[i]);
  for (std::size_t i = 0; i < ColourCount; ++i) {
    putLine(labels[LinesBeforeColours + i], std::to_string(colours[i]));
  }
  return file;
}

std::string_view colourLabel(int item) {
  if (item < 0 || item >= static_cast<int>(ColourCount)) return {};
  return labels[static_cast<std::size_t>(LinesBeforeColours + item)];
}

}  // namespace viewer
