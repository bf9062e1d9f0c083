// The demo document set as its tests see it: the files that are shipped, each opened with the
// reader's own loader, and a walk that follows every link from the start page and the help page the
// way the reader resolves them (names without regard to case, backslashes as slashes, the
// three-letter folder, CD links that change the folder that later names count from).
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "viewer/core/document.h"

namespace demo_tests {

// The demo folder of the sources, and its copy in the build tree.
std::string sourceRoot();
std::string buildRoot();

struct DemoFile {
  std::string relative;  // from the demo folder, with slashes
  std::string path;      // absolute
  std::string bytes;
};

// Every file that the build copies: the whole demo folder but the generators of the title screen
// and the pictures, the build rules and the glossary folder (which builds its own part). Sorted by
// relative name.
std::vector<DemoFile> shippedFiles();
// The file that a document link in folder names, found as the reader finds it: without regard to
// case, backslashes as slashes, and else in the folder named by the name's first three letters.
// "" when there is none.
std::string findDocument(const std::string& folder, const std::string& name,
                         bool* byFallback = nullptr);
// Files that the reader shows as documents: the .TXT and .SCR files.
bool isDocumentName(const std::string& relative);
// Files that the reader shows as pictures: the name after its first "." is PCX.
bool isPictureName(const std::string& relative);

// A document opened by the reader's loader; a failure is reported as a test failure.
viewer::Document openFile(const std::string& path);
// The displayed characters of a line.
std::string lineText(const viewer::Document& document, std::int32_t line);
// The links of a display line: the text between each pair of delimiters.
std::vector<std::string> linksOfLine(const viewer::Document& document, std::int32_t line);

// One link met on the walk.
struct WalkedLink {
  // "LINKS.TXT:57" (the file as opened, and the 0-based display line), or "MAP.PCM:3" for the
  // hot spot of a picture (the 0-based line of its region file).
  std::string where;
  std::string target;  // in upper case
  std::string argument;
};

struct Walk {
  // Absolute paths of the documents and pictures opened, and which of them were found only in the
  // folder named after their first three letters.
  std::set<std::string> opened;
  std::set<std::string> foundByFallback;
  std::vector<WalkedLink> links;
  // Every link that would not work as its page promises, as "where: link: what is wrong".
  std::vector<std::string> problems;
};

// Follows every link reachable from START.TXT and HELP.TXT of the demo folder, once per document
// and folder, and the links of the hot spots of every picture reached.
Walk walkDemo();

}  // namespace demo_tests
