// What the document-set checker found, with where it stands, and the two forms it is printed in:
// "FILE:LINE:COLUMN: error: message" lines as compilers print them, or one JSON array.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tools::check {

enum class Severity {
  Error,  // the reader would fail or do something the author did not mean
  Note,   // for the author to review: commands and numbers the set hands to the outside world
};

// A place in a file of the set; line and column count from 1, 0 when the finding is about the
// whole file.
struct Site {
  std::string file;
  int line = 0;
  int column = 0;
  bool operator==(const Site&) const = default;
};

struct Finding {
  Site site;
  Severity severity = Severity::Error;
  // May hold names and text from the set, which are escaped when printed.
  std::string message;
  bool operator==(const Finding&) const = default;
};

class Findings {
 public:
  // Keeps each finding once: a document reached by two ways is looked at twice.
  void add(Site site, Severity severity, std::string message);
  void error(const Site& site, std::string message) { add(site, Severity::Error, std::move(message)); }
  void note(const Site& site, std::string message) { add(site, Severity::Note, std::move(message)); }

  const std::vector<Finding>& all() const { return findings_; }
  bool anyError() const;

 private:
  std::vector<Finding> findings_;
};

// Ordered by file, line and column, each on its own line.
std::string asText(const std::vector<Finding>& findings);
// [{"file": ..., "line": ..., "column": ..., "severity": "error", "message": ...}, ...]; line and
// column are null for a finding about a whole file.
std::string asJson(const std::vector<Finding>& findings);

}  // namespace tools::check
