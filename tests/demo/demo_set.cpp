#include "tests/demo/demo_set.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/system/host_path.h"
#include "viewer/core/links.h"
#include "viewer/core/open_document.h"
#include "viewer/core/text_search.h"

namespace demo_tests {
namespace {

namespace fs = std::filesystem;

const viewer::Delimiters delimiters;

std::string upper(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  }
  return text;
}

std::string readBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

bool isFile(const std::string& path) { return fs::is_regular_file(path); }

// Files the reader or the quiz write while running: a link to one of them is right even though the
// set does not ship it. The reader's own files lie in the start folder; the quiz writes qresult in
// the folder it runs in.
bool madeAtRunTime(const std::string& target, bool inStartFolder) {
  static const std::set<std::string> readerFiles = {"BOOKMARK.TXT", "CLIP.TXT", "FLAG.TXT",
                                                     "TRACK.TXT"};
  return target == "QRESULT" || (inStartFolder && readerFiles.count(target) > 0);
}

class Walker {
 public:
  Walker() : root_(fs::canonical(sourceRoot())) {}

  Walk run() {
    queue_.push_back({root_, root_ / "START.TXT", "START.TXT"});
    // F1 opens the help of the start folder from anywhere.
    queue_.push_back({root_, root_ / "HELP.TXT", "HELP.TXT"});
    while (!queue_.empty()) {
      const Visit visit = queue_.front();
      queue_.pop_front();
      if (seen_.insert(visit.folder.string() + "|" + visit.file.string()).second) walkDocument(visit);
    }
    return std::move(walk_);
  }

 private:
  struct Visit {
    fs::path folder;  // the reader's current folder while the document is shown
    fs::path file;
    std::string name;  // as the status row would name it
  };

  void problem(const std::string& where, const std::string& link, const std::string& what) {
    walk_.problems.push_back(where + ": <" + link + ">: " + what);
  }

  // The folder a CD link enters: a leading backslash counts from the start folder.
  std::string findFolder(const fs::path& folder, const std::string& name) {
    const bool fromStart = !name.empty() && (name[0] == '\\' || name[0] == '/');
    const std::string path = platform::resolvePath(
        fromStart ? root_.string() + platform::slashPath(name) : folder.string() + "/" + name);
    return fs::is_directory(path) ? fs::canonical(path).string() : std::string();
  }

  void walkDocument(const Visit& visit) {
    const viewer::Document document = openFile(visit.file.string());
    walk_.opened.insert(visit.file.string());
    for (std::int32_t i = 0; i <= document.last(); ++i) {
      const std::string where = visit.name + ":" + std::to_string(i);
      const std::string text = lineText(document, i);
      for (int from = 0;;) {
        const viewer::Span span = viewer::findLinkForward(text, from, static_cast<int>(text.size()),
                                                          delimiters);
        if (!span.found()) break;
        const auto start = static_cast<std::size_t>(span.start);
        walkLink(visit, where, text.substr(start + 1, static_cast<std::size_t>(span.end) - start - 1),
                 contentsLabel(text, span));
        from = span.end + 1;
      }
    }
  }

  // In a line of a table of contents, "  The status row        <MOVING.TXT 2 15>", the words
  // before the link; "" for a link in running text.
  static std::string contentsLabel(const std::string& text, viewer::Span span) {
    const auto start = static_cast<std::size_t>(span.start);
    const std::size_t after = static_cast<std::size_t>(span.end) + 1;
    if (text.find_first_not_of(' ', after) != std::string::npos || start < 2 ||
        text.compare(start - 2, 2, "  ") != 0) {
      return {};
    }
    return trimmed(text.substr(0, start));
  }

  static std::string trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
  }

  void walkLink(const Visit& visit, const std::string& where, const std::string& link,
                const std::string& label) {
    viewer::LinkParts parts;
    if (!viewer::splitWords(link, parts)) {
      problem(where, link, "not a link the reader can follow");
      return;
    }
    const std::string target = upper(parts.target);
    walk_.links.push_back({where, target, parts.argument});
    if (target == "FLAG:" || target == "TEL:" || target == "DOS" || target == "G") {
      if (parts.argument.empty()) problem(where, link, "nothing after the target");
      return;
    }
    if (target == "CD") {
      walkFolder(visit, where, link, parts.argument);
      return;
    }

    bool byFallback = false;
    const std::string file = findDocument(visit.folder.string(), parts.target, &byFallback);
    if (file.empty()) {
      if (!madeAtRunTime(target, visit.folder == root_)) problem(where, link, "file not found");
      return;
    }
    if (byFallback) walk_.foundByFallback.insert(file);
    if (isPictureName(target)) {
      walkHotSpots(visit, file, parts.target);
      return;
    }

    const viewer::Document document = openFile(file);
    checkArgument(document, where, link, parts.argument, label);
    queue_.push_back({visit.folder, file, parts.target});
  }

  // The links of a picture's hot spots, from its region file: four numbers, then a link. Whether
  // the numbers make a rectangle that the reader keeps is the pictures test's concern.
  void walkHotSpots(const Visit& visit, const std::string& picture, const std::string& name) {
    if (!walk_.opened.insert(picture).second) return;
    const std::string regions = platform::resolvePath(regionPath(picture));
    std::ifstream in(regions, std::ios::binary);
    if (!in) return;  // a picture without hot spots
    const std::string regionName = regionPath(name);
    int lineIndex = 0;
    for (std::string line; std::getline(in, line); ++lineIndex) {
      const std::string where = regionName + ":" + std::to_string(lineIndex);
      const std::size_t open = line.find('<');
      const std::size_t close = line.find('>', open);
      if (open == std::string::npos || close == std::string::npos) {
        problem(where, line, "a hot spot without a link");
        continue;
      }
      walkLink(visit, where, line.substr(open + 1, close - open - 1), "");
    }
  }

  // The region file of a picture: everything after the first "." of its name becomes PCM.
  static std::string regionPath(const std::string& picture) {
    const std::size_t nameStart = picture.find_last_of('/') + 1;
    const std::size_t dot = picture.find('.', nameStart);
    return (dot == std::string::npos ? picture + "." : picture.substr(0, dot + 1)) + "PCM";
  }

  void walkFolder(const Visit& visit, const std::string& where, const std::string& link,
                  const std::string& argument) {
    viewer::LinkParts words;
    if (!viewer::splitWords(argument, words)) {
      problem(where, link, "no folder named");
      return;
    }
    const std::string folder = findFolder(visit.folder, words.target);
    if (folder.empty()) {
      problem(where, link, "no such folder");
      return;
    }
    if (folder.compare(0, root_.string().size(), root_.string()) != 0) {
      problem(where, link, "leaves the demo folder");
      return;
    }
    bool byFallback = false;
    const std::string start = findDocument(folder, "START.TXT", &byFallback);
    if (start.empty() || byFallback) {
      problem(where, link, "the folder has no START.TXT");
      return;
    }
    queue_.push_back({folder, start, "START.TXT"});
  }

  // A place given in a link must be there: the reader ignores a position past the end, and a text
  // it cannot find, and opens the document at its top instead.
  void checkArgument(const viewer::Document& document, const std::string& where,
                     const std::string& link, const std::string& argument,
                     const std::string& label) {
    if (argument.empty()) return;
    if (document.kind == viewer::DocKind::Screen) {
      problem(where, link, "a screen image ignores the argument");
      return;
    }
    if (argument[0] == '-') {
      const std::string pattern = argument.substr(1);
      const viewer::LineSpan match = viewer::findTextForward(document, 0, pattern, 0);
      if (pattern.empty() || !match.found()) {
        problem(where, link, "the text is not in the document");
        return;
      }
      // A search text that first turns up inside a link (often the very link that names it)
      // lands on that link instead of on the place meant.
      const viewer::TextLine line = document.line(match.line);
      for (int from = 0;;) {
        const viewer::Span span =
            viewer::findLinkForward(line.text, from, line.length, delimiters);
        if (!span.found()) break;
        if (span.start <= match.span.start && match.span.start <= span.end) {
          problem(where, link, "the text is first found inside a link, on line " +
                                   std::to_string(match.line));
          break;
        }
        from = span.end + 1;
      }
      return;
    }
    const std::int32_t line = viewer::parsePosition(argument);
    if (line < 0 || line > document.last()) {
      problem(where, link, "no such screen and line");
    } else if (document.line(line).length == 0) {
      problem(where, link, "lands on an empty line " + std::to_string(line));
    } else if (!label.empty() && trimmed(lineText(document, line)) != label) {
      // Screens and lines are counted by hand; a contents entry shows when they have drifted.
      problem(where, link, "lands on \"" + trimmed(lineText(document, line)) + "\", not on \"" +
                               label + "\"");
    }
  }

  fs::path root_;
  std::deque<Visit> queue_;
  std::set<std::string> seen_;
  Walk walk_;
};

}  // namespace

std::string sourceRoot() { return DEMO_SOURCE_DIR; }
std::string buildRoot() { return DEMO_BUILD_DIR; }

std::string findDocument(const std::string& folder, const std::string& name, bool* byFallback) {
  if (byFallback) *byFallback = false;
  std::string path = platform::resolvePath(folder + "/" + name);
  if (isFile(path)) return fs::canonical(path).string();
  std::string second;
  if (viewer::fallbackPath(name, second)) {
    path = platform::resolvePath(folder + "/" + second);
    if (isFile(path)) {
      if (byFallback) *byFallback = true;
      return fs::canonical(path).string();
    }
  }
  return {};
}

std::vector<DemoFile> shippedFiles() {
  std::vector<DemoFile> files;
  const fs::path root = sourceRoot();
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file()) continue;
    const std::string relative = fs::relative(entry.path(), root).generic_string();
    if (relative == "CMakeLists.txt" || relative == "make_screen.py" ||
        relative == "make_pictures.py" ||
        relative.rfind("glossary/", 0) == 0) {
      continue;
    }
    files.push_back({relative, entry.path().string(), readBytes(entry.path())});
  }
  std::sort(files.begin(), files.end(),
            [](const DemoFile& a, const DemoFile& b) { return a.relative < b.relative; });
  return files;
}

bool isDocumentName(const std::string& relative) {
  const std::string name = upper(relative);
  return name.size() > 4 &&
         (name.substr(name.size() - 4) == ".TXT" || name.substr(name.size() - 4) == ".SCR");
}

bool isPictureName(const std::string& relative) {
  const std::string name = upper(relative.substr(relative.find_last_of('/') + 1));
  const std::size_t dot = name.find('.');
  return dot != std::string::npos && name.substr(dot + 1) == "PCX";
}

viewer::Document openFile(const std::string& path) {
  viewer::Document document;
  const viewer::MessageId id = viewer::openDocument(document, platform::DirectoryHandle(), path, viewer::DocKind::Text);
  EXPECT_EQ(id, viewer::Ok) << path << ": " << viewer::messageText(id);
  return document;
}

std::string lineText(const viewer::Document& document, std::int32_t line) {
  const viewer::TextLine text = document.line(line);
  return std::string(text.text.substr(0, static_cast<std::size_t>(text.length)));
}

std::vector<std::string> linksOfLine(const viewer::Document& document, std::int32_t line) {
  std::vector<std::string> links;
  const viewer::TextLine text = document.line(line);
  for (int from = 0;;) {
    const viewer::Span span = viewer::findLinkForward(text.text, from, text.length, delimiters);
    if (!span.found()) break;
    links.emplace_back(text.text.substr(static_cast<std::size_t>(span.start) + 1,
                                        static_cast<std::size_t>(span.end - span.start - 1)));
    from = span.end + 1;
  }
  return links;
}

Walk walkDemo() { return Walker().run(); }

}  // namespace demo_tests
