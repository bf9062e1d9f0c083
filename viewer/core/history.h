// Where the reader has been: every step forward records the place it left (directory, document,
// cursor line and link), and Esc or Left reopens the newest one from disk.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>

#include "viewer/core/document.h"

namespace viewer {

struct Viewer;

struct HistoryEntry {
  // cursorLine of the document; for a picture, the index of its current hot spot (-1 for none).
  std::int32_t lineIndex = NoLine;
  int linkStart = -1;
  int linkEnd = -1;
  DocKind kind = DocKind::None;
  bool cursorActive = false;
  std::string directory;
  std::string path;
};

// The entries from the oldest (front) to the newest (back). The picker walks them both ways and
// may cut off the newer ones. A reader that follows a link to its own page over and over would
// grow it without end: past Limit entries the oldest is forgotten.
class History {
 public:
  static constexpr std::size_t Limit = 1000;

  bool empty() const { return entries_.empty(); }
  std::size_t size() const { return entries_.size(); }
  const HistoryEntry& top() const { return entries_.back(); }
  const HistoryEntry& at(std::size_t i) const { return entries_[i]; }
  void push(HistoryEntry entry) {
    if (entries_.size() == Limit) entries_.pop_front();
    entries_.push_back(std::move(entry));
  }
  void pop() { entries_.pop_back(); }
  void clear() { entries_.clear(); }
  // Keeps the oldest count entries, dropping the newer ones.
  void truncate(std::size_t count) {
    if (count < entries_.size()) entries_.resize(count);
  }

 private:
  std::deque<HistoryEntry> entries_;
};

// The present place of the current document, not yet on the history; nullopt when memory ran out.
std::optional<HistoryEntry> makeHistoryEntry(const Viewer& viewer);
// Esc and Left: back to the newest recorded place. Beeps when there is none.
void goBack(Viewer& viewer);

}  // namespace viewer
