/*
 * Walks a document set breadth first: walk queues the start and help documents, and each visit
 * looks for links in every display line and hands them to followLink, which sorts them by kind.
 * Links to documents and directories put new visits in the queue, while pictures are checked at
 * once and their hot spots come back through followLink. A visit is a document together with the
 * directory and the glossary held there, since the same text can lead elsewhere from another
 * place. Files are marked as reached along the way, so reportUnreached must run after the queue is
 * empty.
 */
#include "tools/check/set_walker.h"

#include <array>

#include "platform/system/ascii_case.h"
#include "platform/system/file_listing.h"
#include "platform/system/input_file.h"
#include "tools/check/picture_check.h"
#include "tools/check/quiz_check.h"
#include "viewer/console/messages.h"
#include "viewer/console/screen.h"
#include "viewer/core/current_directory.h"
#include "viewer/core/open_document.h"
#include "viewer/core/settings.h"
#include "viewer/core/text_search.h"
#include "viewer/picture/picture_name.h"
#include "viewer/userfiles/config_file.h"

namespace tools::check {
namespace {

constexpr std::string_view StartName = "START.TXT";
constexpr std::string_view HelpName = "HELP.TXT";
constexpr std::string_view ConfigName = "CONFIG.ND";
constexpr std::string_view QuizLauncher = "examgo";
// The extensions of the files a set shows: text, screen images and pictures.
constexpr std::array<std::string_view, 3> DocumentExtensions = {"TXT", "SCR", "PCX"};
// Files that the reader writes in its start directory, and the quiz where it runs.
constexpr std::array<std::string_view, 4> ReaderFiles = {"TRACK.TXT", "FLAG.TXT", "BOOKMARK.TXT", "CLIP.TXT"};
constexpr std::string_view QuizResults = "QRESULT";

bool oneOf(std::string_view name, std::span<const std::string_view> names) {
  for (const std::string_view n : names) {
    if (platform::sameIgnoringAsciiCase(name, n)) return true;
  }
  return false;
}

std::string_view extensionOf(std::string_view name) {
  // The last dot counts, so A.B.TXT has the extension TXT. A name without a dot gives an empty
  // extension, which matches none of DocumentExtensions.
  const std::size_t dot = name.rfind('.');
  return dot == std::string_view::npos ? std::string_view{} : name.substr(dot + 1);
}

// The delimiters of the settings in the start directory, as the reader reads them at start-up.
viewer::Delimiters delimitersIn(const platform::DirectoryHandle& start) {
  viewer::Settings settings;
  // Without a settings file the delimiters are those a fresh Settings holds.
  std::optional<platform::InputFile> file = viewer::openByName(start, ConfigName);
  if (!file) return settings.delimiters;
  std::string bytes;
  std::array<char, 4096> buffer{};
  for (std::ptrdiff_t n; (n = file->read(buffer)) > 0;) bytes.append(buffer.data(), static_cast<std::size_t>(n));
  viewer::DisplayAttributes attrs;
  viewer::applyConfig(bytes, settings, attrs, false);
  return settings.delimiters;
}

std::string pageCount(const viewer::Document& document) {
  // last() is the index of the last line, counted from 0. The screens are rounded up: PageLines
  // lines make one screen, and one line more makes two.
  const std::int32_t lines = document.last() + 1;
  const std::int32_t screens = (lines + viewer::PageLines - 1) / viewer::PageLines;
  return std::to_string(lines) + (lines == 1 ? " line, " : " lines, ") + std::to_string(screens) +
         (screens == 1 ? " screen" : " screens");
}

}  // namespace

// The handle is moved away only in the body, after paths_ and delimiters_ have been made from it.
// glossaries_ is given findings_ and paths_, so those two must stay declared before it in the
// class.
SetWalker::SetWalker(Findings& findings, platform::DirectoryHandle start)
    : findings_(findings), paths_(start.path()), glossaries_(findings_, paths_), delimiters_(delimitersIn(start)) {
  startKey_ = keepDirectory(std::move(start));
}

// The path is copied out before the handle is moved. When the path is already a key, try_emplace
// keeps the first handle and the new one is dropped. References into a std::map survive later
// insertions, so a handle got from directory() stays valid while links add more directories.
std::string SetWalker::keepDirectory(platform::DirectoryHandle directory) {
  std::string path = directory.path();
  directories_.try_emplace(path, std::move(directory));
  return path;
}

void SetWalker::walk(const std::string& document) {
  const std::string start = startKey_;
  const platform::DirectoryHandle& startDirectory = directory(start);
  // The first document, the help document and the start document all begin with the glossary held
  // in the start directory.
  const HeldGlossary held = glossaries_.enter(startDirectory, NoGlossary);
  viewer::Document opened;
  if (openAt(startDirectory, document, opened, {paths_.shown(startDirectory, document)})) {
    enqueue({start, opened.path, held});
  }
  // F1 opens the help document and Ctrl+Home the start document of the start directory from
  // anywhere, whatever the first document was.
  for (const std::string_view root : {HelpName, StartName}) {
    // Opened directly and not through openAt, which would report a failure as an error. A missing
    // help document earns only a note, and a missing start document is passed over here.
    viewer::Document reached;
    if (viewer::openDocument(reached, startDirectory, std::string(root), viewer::DocKind::Text) == viewer::Ok) {
      enqueue({start, reached.path, held});
    } else if (root == HelpName) {
      findings_.note({paths_.shown(startDirectory, root)}, "there is no help document: F1 would show \"HELP.TXT: " +
                                                               viewer::messageText(viewer::FileNotFound) + "\"");
    }
  }
  while (!queue_.empty()) {
    // Copied, because pop_front destroys the element while the visit is still needed, and visiting
    // it may add to the queue.
    const Visit visit = queue_.front();
    queue_.pop_front();
    visitDocument(visit);
  }
  reportUnreached();
}

bool SetWalker::openAt(const platform::DirectoryHandle& directory, const std::string& name, viewer::Document& document,
                       const Site& site) {
  // The place is tested before the file is opened, so a link out of the set is reported as such
  // whether or not its target exists.
  if (!paths_.inSet(paths_.hostPath(directory, name))) {
    findings_.error(site, name + ": leads out of the document set");
    return false;
  }
  const viewer::MessageId id = viewer::openDocument(document, directory, name, viewer::DocKind::Text);
  if (id == viewer::Ok) return true;
  const std::string tail(viewer::pathTail(name));
  // QRESULT is excused in any directory, since the quiz writes where it runs, but ReaderFiles only
  // in the start directory. The excuse holds only for a file that is not found; one that fails to
  // open for another reason is still an error.
  const bool writtenLater = oneOf(tail, std::array{QuizResults}) ||
                            (directory.path() == startKey_ && oneOf(tail, ReaderFiles));
  if (id == viewer::FileNotFound && writtenLater) {
    findings_.note(site, tail + " is written while the set is in use: not checked");
  } else {
    findings_.error(site, tail + ": " + viewer::messageText(id));
  }
  return false;
}

// A file is remembered by device and inode, not by name, so links that spell its path differently,
// or reach it by another hard link, all count for the same file.
void SetWalker::markReached(const platform::DirectoryHandle& directory, const std::string& name) {
  std::optional<platform::InputFile> file = viewer::openByName(directory, name);
  if (!file) return;
  if (const auto stamp = platform::stampOf(*file)) reached_.insert({stamp->device, stamp->inode});
}

void SetWalker::enqueue(Visit visit) {
  markReached(directory(visit.directory), visit.name);
  // seen_ ends the walk when documents link in a circle: a visit with the same directory, name and
  // glossary is queued once. The same document is visited again when it is reached with another
  // glossary, because its glossary links must then be checked against that one.
  if (seen_.insert(visit).second) queue_.push_back(std::move(visit));
}

void SetWalker::visitDocument(const Visit& visit) {
  const platform::DirectoryHandle& here = directory(visit.directory);
  viewer::Document document;
  if (viewer::openDocument(document, here, visit.name, viewer::DocKind::Text) != viewer::Ok) return;
  const std::string shown = paths_.shown(here, document.path);
  // Sites name lines of the file, not display lines: a wrapped line goes on in the next display
  // line, whose columns count on from where it broke.
  int sourceLine = 1;
  // The length of the display lines already passed in this line of the file. If the first display
  // line is 70 long and wraps, a link at start 4 of the next one is reported at column 70 + 4 + 1
  // = 75.
  int columnBase = 0;
  for (std::int32_t i = 0; i <= document.last(); ++i) {
    const viewer::TextLine line = document.line(i);
    for (int from = 0;;) {
      const viewer::Span span = viewer::findLinkForward(line.text, from, line.length, delimiters_);
      if (!span.found()) break;
      const Site site{shown, sourceLine, columnBase + span.start + 1};
      // splitLink is not told which link is meant except through the document, so the cursor line
      // and the link's ends are set there first, as if the reader had selected it.
      document.cursorLine = i;
      document.linkStart = span.start;
      document.linkEnd = span.end;
      viewer::LinkParts link;
      if (viewer::splitLink(document, delimiters_, link)) {
        followLink(visit, site, link);
      } else {
        findings_.error(site, "the reader cannot follow this link: it is empty, or a part of it is longer than " +
                                  std::to_string(viewer::LinkPartLimit) + " characters");
      }
      from = span.end + 1;
    }
    // A line that stores more than its text ends a line of the file. When the two are equal the
    // line was wrapped, so the source line stays and the columns add up.
    if (line.stored > line.length) {
      ++sourceLine;
      columnBase = 0;
    } else {
      columnBase += line.length;
    }
  }
}

// Handles links found in text and, through followPicture, the hot spots of pictures. In both cases
// from is the visit whose directory and glossary apply.
void SetWalker::followLink(const Visit& from, const Site& site, const viewer::LinkParts& link) {
  using viewer::LinkKind;
  switch (viewer::linkKindOf(link.target, viewer::picture::isPictureName(link.target))) {
    case LinkKind::Flag: return;
    case LinkKind::Telephone: findings_.note(site, "telephone number to review: " + link.argument); return;
    case LinkKind::Command: followCommand(from, site, link.argument); return;
    case LinkKind::Glossary: {
      viewer::LinkParts words;
      if (!viewer::splitWords(link.argument, words)) {
        findings_.error(site, "the glossary link names no word: the reader shows \"" +
                                  viewer::messageText(viewer::MissingDirectoryName) + "\"");
        return;
      }
      // Looked up in the glossary held at this visit, which need not come from the directory the
      // document is in.
      glossaries_.checkWord(from.glossary, words.target, site);
      return;
    }
    case LinkKind::Directory: followDirectory(from, site, link.argument); return;
    case LinkKind::Picture: followPicture(from, site, link.target); return;
    case LinkKind::Document: followDocument(from, site, link); return;
  }
}

// A document link changes neither the directory nor the glossary, so both pass on to the new
// visit. A bad argument is reported but does not keep the document from being walked.
void SetWalker::followDocument(const Visit& from, const Site& site, const viewer::LinkParts& link) {
  const platform::DirectoryHandle& here = directory(from.directory);
  viewer::Document document;
  if (!openAt(here, link.target, document, site)) return;
  checkArgument(document, paths_.shown(here, document.path), link.argument, site);
  enqueue({from.directory, document.path, from.glossary});
}

void SetWalker::checkArgument(const viewer::Document& document, const std::string& shown,
                              const std::string& argument, const Site& site) {
  using Kind = viewer::LinkArgument::Kind;
  if (argument.empty()) return;
  if (document.kind == viewer::DocKind::Screen) {
    findings_.error(site, "the argument '" + argument + "' is ignored: " + shown + " is a screen image");
    return;
  }
  const viewer::LinkArgument wanted = viewer::readLinkArgument(argument);
  // A position equal to last() is still inside: in a document of 50 lines last() is 49, so 49 is
  // accepted and 50 is reported.
  if (wanted.kind == Kind::Position && wanted.position > document.last()) {
    findings_.error(site, "the place '" + argument + "' lies past the end of " + shown + " (" + pageCount(document) + ")");
  } else if (wanted.kind == Kind::Search &&
             !viewer::findTextForward(document, document.first(), wanted.pattern, 0).found()) {
    findings_.error(site, "the text '" + std::string(wanted.pattern) + "' never occurs in " + shown);
  } else if (wanted.kind == Kind::Unusable) {
    findings_.error(site, "the argument '" + argument +
                              "' is neither a screen and line nor -text to find: the reader ignores it");
  }
}

void SetWalker::followDirectory(const Visit& from, const Site& site, const std::string& argument) {
  viewer::LinkParts words;
  if (!viewer::splitWords(argument, words)) {
    findings_.error(site, "the directory link names no directory: the reader shows \"" +
                              viewer::messageText(viewer::MissingDirectoryName) + "\"");
    return;
  }
  const std::string& name = words.target;
  platform::DirectoryHandle entered;
  const int result = viewer::openLinkedDirectory(directory(from.directory), paths_.start(), name, entered);
  // 1 means the directory was entered and -1 that the name leads to a remote drive; other results
  // are reported as no such directory.
  if (result != 1) {
    findings_.error(site, name + ": " + viewer::messageText(result == -1 ? viewer::RemoteDrive : viewer::NoSuchDirectory));
    return;
  }
  if (!paths_.inSet(entered.path())) {
    findings_.error(site, name + ": leads out of the document set");
    return;
  }
  viewer::Document start;
  // A directory link shows the START.TXT found there, so without one there is nothing to walk and
  // the directory is not kept.
  if (!openAt(entered, std::string(StartName), start, site)) return;
  // The entered handle must be used before keepDirectory moves it away on the next line; from then
  // on the visit finds it by key.
  const HeldGlossary held = glossaries_.enter(entered, from.glossary);
  const std::string key = keepDirectory(std::move(entered));
  enqueue({key, start.path, held});
}

void SetWalker::followPicture(const Visit& from, const Site& site, const std::string& name) {
  const platform::DirectoryHandle& here = directory(from.directory);
  const std::string host = paths_.hostPath(here, name);
  if (!paths_.inSet(host)) {
    findings_.error(site, name + ": leads out of the document set");
    return;
  }
  // A link that reaches a file reaches it even when it cannot be shown.
  markReached(here, name);
  if (std::string second; viewer::fallbackPath(name, second)) markReached(here, second);
  // Hot spots may lead from picture to picture and back.
  if (!picturesSeen_.insert({from.directory, host, from.glossary}).second) return;
  // The entry in picturesSeen_ is made before this call, because a hot spot can lead back to this
  // picture through followLink while the check is still running. The directory and glossary are
  // part of that entry, since hot spots are followed with both. The stamps that come back are
  // files the check read, and they count as reached too.
  const std::vector<platform::FileStamp> read =
      checkPicture(findings_, paths_, here, name, delimiters_, site,
                   [this, &from](const Site& spot, const viewer::LinkParts& link) { followLink(from, spot, link); });
  for (const platform::FileStamp& stamp : read) reached_.insert({stamp.device, stamp.inode});
}

void SetWalker::followCommand(const Visit& from, const Site& site, const std::string& command) {
  // Each command is noted for a person to judge. Only when its first word is examgo, in any case,
  // is the quiz checked as well, in the directory the visit stands in.
  findings_.note(site, "DOS command to review: " + command);
  viewer::LinkParts words;
  if (viewer::splitWords(command, words) && platform::sameIgnoringAsciiCase(words.target, QuizLauncher)) {
    checkQuiz(findings_, paths_, directory(from.directory), site);
  }
}

void SetWalker::reportUnreached() {
  for (const std::string& relative : platform::regularFilesBelow(paths_.start())) {
    const std::string_view name = viewer::pathTail(relative);
    if (!oneOf(extensionOf(name), DocumentExtensions)) continue;
    // Glossaries are consulted by word and not reached as linked documents, so they are left out
    // in every directory.
    if (platform::sameIgnoringAsciiCase(name, "GLOSSARY.TXT")) continue;
    // relative equals name only for a file directly in the start directory: TRACK.TXT is passed
    // over there, but SUB/TRACK.TXT is reported if no link reaches it.
    if (relative == name && oneOf(name, ReaderFiles)) continue;
    const std::optional<platform::FileStamp> stamp = platform::stampOf(paths_.start() + "/" + relative);
    if (!stamp || reached_.count({stamp->device, stamp->inode})) continue;
    findings_.error({relative}, "no link reaches this document");
  }
}

}  // namespace tools::check
