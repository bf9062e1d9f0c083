// The walk through a document set: from the start document (and the help document, which F1
// opens from anywhere) along every link the reader could follow, each link checked by the rules
// the reader itself applies, and at the end the documents of the set that no link reached.
#pragma once

#include <deque>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <utility>

#include "platform/system/directory_handle.h"
#include "platform/system/file_stamp.h"
#include "tools/check/findings.h"
#include "tools/check/glossary_check.h"
#include "tools/check/set_paths.h"
#include "viewer/core/document.h"
#include "viewer/core/links.h"

namespace tools::check {

class SetWalker {
 public:
  // start: the reader's start directory, where its settings and the help document are.
  SetWalker(Findings& findings, platform::DirectoryHandle start);

  // Walks from document (a name taken against the start directory), then reports the documents
  // of the set that were not reached.
  void walk(const std::string& document);

 private:
  // A document shown with the reader standing in a directory and holding a glossary.
  struct Visit {
    std::string directory;  // host path, a key of directories_
    std::string name;       // as the reader opened it there
    HeldGlossary glossary = NoGlossary;
    auto key() const { return std::tie(directory, name, glossary); }
    bool operator<(const Visit& other) const { return key() < other.key(); }
  };

  const platform::DirectoryHandle& directory(const std::string& path) const { return directories_.at(path); }
  std::string keepDirectory(platform::DirectoryHandle directory);
  // Opens name as a document in directory; false (with the failure reported at site) when it
  // cannot be opened or lies outside the set.
  bool openAt(const platform::DirectoryHandle& directory, const std::string& name, viewer::Document& document,
              const Site& site);
  void markReached(const platform::DirectoryHandle& directory, const std::string& name);
  void enqueue(Visit visit);

  void visitDocument(const Visit& visit);
  void followLink(const Visit& from, const Site& site, const viewer::LinkParts& link);
  void followDocument(const Visit& from, const Site& site, const viewer::LinkParts& link);
  void followDirectory(const Visit& from, const Site& site, const std::string& argument);
  void followPicture(const Visit& from, const Site& site, const std::string& name);
  void followCommand(const Visit& from, const Site& site, const std::string& command);
  void checkArgument(const viewer::Document& document, const std::string& shown, const std::string& argument,
                     const Site& site);
  void reportUnreached();

  Findings& findings_;
  SetPaths paths_;
  GlossaryChecks glossaries_;
  viewer::Delimiters delimiters_;
  std::map<std::string, platform::DirectoryHandle> directories_;
  std::string startKey_;  // the start directory's key of directories_
  std::deque<Visit> queue_;
  std::set<Visit> seen_;
  std::set<std::tuple<std::string, std::string, HeldGlossary>> picturesSeen_;
  std::set<std::pair<std::uint64_t, std::uint64_t>> reached_;
};

}  // namespace tools::check
