#include "viewer/userfiles/config_file.h"

#include <algorithm>
#include <array>

#include "platform/system/ascii_case.h"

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
    s.header = hasValue(line) ? std::string(valueOf(line, HeaderLimit)) : std::string(DefaultHeader);
    s.exitPrompt = exitPromptFor(s.header);
    return;
  }
  if (!hasValue(line)) return;
  const char first = line[LabelWidth];
  switch (number) {
    case 2: s.editor = std::string(valueOf(line, EditorLimit)); break;
    case 3: s.trackMode = first; break;
    case 4:
      if (first == '1' || first == '2') s.comPort = first - '1';
      break;
    case 5: {
      const char method = platform::asciiUpper(first);
      if (method == 'T' || method == 'P') s.dialMethod = method;
      break;
    }
    case 6: s.areaCode = std::string(valueOf(line, AreaCodeLimit)); break;
    case 7: s.delimiters.leading = first; break;
    case 8: s.delimiters.trailing = first; break;
    case 9: {
      std::string_view value = valueOf(line);
      const std::size_t start = value.find_first_not_of(' ');
      if (start == std::string_view::npos) return;
      std::string overlay(value.substr(start, OverlayLimit));
      for (char& c : overlay) c = lower(c);
      s.overlayParameter = std::move(overlay);
      s.overlayOn = true;
      break;
    }
    default: break;
  }
}

// A value as it can stand on its line: cut at the first byte that would end the line or the file.
std::string lineValue(std::string_view value, std::size_t limit) {
  value = value.substr(0, limit);
  return std::string(value.substr(0, value.find_first_of(std::string_view("\r\n\0\x1a", 4))));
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
    const std::string_view window = bytes_.substr(position_, limit - line.size());
    std::size_t plain = window.size();
    for (const char special : {'\r', '\n', '\t', EndOfFile}) plain = std::min(plain, window.find(special));
    if (plain > 0) {
      line.append(window.substr(0, plain));
      position_ += plain;
      continue;
    }
    if (takeLineEnd()) {
      ended = true;
      break;
    }
    const char c = bytes_[position_++];
    if (c == '\t') {
      do line += ' ';
      while (line.size() % 8 != 0 && line.size() < limit);
    } else {
      line += c;
    }
  }
  // A line that fills the buffer exactly is still one line.
  if (!ended && line.size() == limit && !atEnd()) takeLineEnd();
  if (atEnd()) position_ = bytes_.size();
  if (!readAny) return -1;
  // The stored line is a C string: a NUL byte ends it.
  line.resize(line.find('\0') == std::string::npos ? line.size() : line.find('\0'));
  return static_cast<int>(line.size());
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

void deriveColours(Settings& settings, const DisplayAttributes& attrs) {
  const std::array<std::uint8_t, 3> pairs = {attrs.textAttr, attrs.highlightAttr, attrs.statusAttr};
  for (std::size_t p = 0; p < pairs.size(); ++p) {
    settings.colours[2 * p] = pairs[p] >> 4;
    settings.colours[2 * p + 1] = pairs[p] & 0x0F;
  }
}

std::string formatConfig(Settings settings, const DisplayAttributes& attrs) {
  deriveColours(settings, attrs);
  const std::array<std::string, 15> values = {
      lineValue(settings.header, HeaderLimit),
      lineValue(settings.editor, EditorLimit),
      lineValue(std::string_view(&settings.trackMode, 1), 1),
      settings.comPort == 1 ? "2" : "1",
      lineValue(std::string_view(&settings.dialMethod, 1), 1),
      lineValue(settings.areaCode, AreaCodeLimit),
      lineValue(std::string_view(&settings.delimiters.leading, 1), 1),
      lineValue(std::string_view(&settings.delimiters.trailing, 1), 1),
      lineValue(settings.overlayParameter, OverlayLimit),
      std::to_string(settings.colours[0]),
      std::to_string(settings.colours[1]),
      std::to_string(settings.colours[2]),
      std::to_string(settings.colours[3]),
      std::to_string(settings.colours[4]),
      std::to_string(settings.colours[5]),
  };
  std::string file;
  for (std::size_t i = 0; i < labels.size(); ++i) {
    std::string line(labels[i]);
    line.resize(LabelWidth, ' ');
    file += line + values[i] + "\r\n";
  }
  return file;
}

std::string_view colourLabel(int item) {
  if (item < 0 || item >= static_cast<int>(ColourCount)) return {};
  return labels[static_cast<std::size_t>(LinesBeforeColours + item)];
}

}  // namespace viewer
