/*
 * Collects findings without duplicates and renders them as text or JSON. Both forms sort a copy,
 * leaving the stored order alone, and escape file names and messages on the way out. Whether an
 * error is among the findings decides the exit status of the program.
 */
#include "tools/check/findings.h"

#include <algorithm>
#include <tuple>

#include "platform/terminal/escaped_text.h"

namespace tools::check {
namespace {

std::string_view severityName(Severity severity) { return severity == Severity::Error ? "error" : "note"; }

std::vector<Finding> sorted(std::vector<Finding> findings) {
  std::stable_sort(findings.begin(), findings.end(), [](const Finding& a, const Finding& b) {
    return std::tie(a.site.file, a.site.line, a.site.column) < std::tie(b.site.file, b.site.line, b.site.column);
  });
  return findings;
}

// A JSON string of text that escapedText has made printable ASCII.
std::string jsonString(std::string_view text) {
  std::string quoted = "\"";
  for (const char c : platform::escapedText(text)) {
    // A backslash that escapedText wrote is doubled, so a JSON parser gives back the escaped text,
    // not the raw bytes.
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted + '"';
}

std::string jsonNumber(int n) { return n > 0 ? std::to_string(n) : "null"; }

}  // namespace

void Findings::add(Site site, Severity severity, std::string message) {
  Finding finding{std::move(site), severity, std::move(message)};
  // Equality covers site, severity and message, so two different messages at one place are both
  // kept.
  if (std::find(findings_.begin(), findings_.end(), finding) == findings_.end()) {
    findings_.push_back(std::move(finding));
  }
}

bool Findings::anyError() const {
  return std::any_of(findings_.begin(), findings_.end(),
                     [](const Finding& f) { return f.severity == Severity::Error; });
}

std::string asText(const std::vector<Finding>& findings) {
  std::string text;
  for (const Finding& f : sorted(findings)) {
    text += platform::escapedText(f.site.file);
    if (f.site.line > 0) text += ':' + std::to_string(f.site.line) + ':' + std::to_string(f.site.column);
    text += ": ";
    text += severityName(f.severity);
    text += ": " + platform::escapedText(f.message) + '\n';
  }
  return text;
}

std::string asJson(const std::vector<Finding>& findings) {
  std::string json = "[";
  const char* separator = "\n";
  for (const Finding& f : sorted(findings)) {
    json += separator;
    json += "  {\"file\": " + jsonString(f.site.file) + ", \"line\": " + jsonNumber(f.site.line) +
            ", \"column\": " + jsonNumber(f.site.column) + ", \"severity\": \"" +
            std::string(severityName(f.severity)) + "\", \"message\": " + jsonString(f.message) + '}';
    separator = ",\n";
  }
  // An empty list gives [] on one line, since no entry has started a new one.
  return json + (findings.empty() ? "]\n" : "\n]\n");
}

}  // namespace tools::check
