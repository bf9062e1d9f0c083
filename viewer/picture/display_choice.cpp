#include "viewer/picture/display_choice.h"

#include <algorithm>
#include <array>
#include <initializer_list>

namespace viewer::picture {
namespace {

constexpr int Any = -1;

bool oneOf(int value, std::initializer_list<int> values) {
  return values.size() == 0 || std::find(values.begin(), values.end(), value) != values.end();
}

namespace adapter = platform::pictures::adapter;

bool isHercules(int code) { return code >= adapter::Hercules && code <= adapter::HerculesInColor; }

// One row of the adapter rule; the first row that holds decides. Empty lists hold for any value.
struct AdapterRow {
  std::initializer_list<int> planes;
  int bits;  // Any for every other value than the ones of the rows above
  std::initializer_list<int> adapters;
  std::initializer_list<int> monitors;
  int fileType;  // Any, or the file type the row holds for
  enum class Outcome { Suggest, Unchanged, NoMatch } outcome;
  int suggestion = 0;
};

using Outcome = AdapterRow::Outcome;

const std::array<AdapterRow, 15> adapterRule = {{
    {{1}, 1, {2, 4}, {}, Any, Outcome::Suggest, 1},
    {{1}, 1, {3}, {1}, Any, Outcome::Suggest, 4},
    {{1}, 1, {3}, {}, Any, Outcome::Suggest, 5},
    {{1}, 1, {5}, {}, 4, Outcome::Suggest, 5},
    {{1}, 1, {5}, {}, Any, Outcome::Suggest, 6},
    {{1}, 1, {adapter::Hercules}, {}, Any, Outcome::Suggest, 9},
    {{1}, 1, {}, {}, Any, Outcome::NoMatch},
    {{1}, 2, {}, {}, Any, Outcome::Suggest, 0},
    {{1}, 8, {}, {5}, Any, Outcome::Suggest, 8},
    {{1}, 8, {}, {}, Any, Outcome::Unchanged},
    {{1}, Any, {}, {}, Any, Outcome::NoMatch},
    {{3, 4}, 1, {}, {3}, Any, Outcome::Suggest, 5},
    {{3, 4}, 1, {}, {}, Any, Outcome::Suggest, 7},
    {{3, 4}, Any, {}, {}, Any, Outcome::Unchanged},
    {{}, Any, {}, {}, Any, Outcome::NoMatch},
}};

bool holds(const AdapterRow& row, const PictureFacts& picture, const AdapterFacts& adapter) {
  return oneOf(picture.planes, row.planes) && (row.bits == Any || row.bits == picture.bitsPerPixel) &&
         oneOf(adapter.adapter, row.adapters) && oneOf(adapter.monitor, row.monitors) &&
         (row.fileType == Any || row.fileType == picture.fileType);
}

// One row of the support table: the types it covers, the monitors it needs (empty: any), and the
// adapters: either the ones listed, or any from minimumAdapter up that is not a Hercules card.
struct SupportRow {
  std::initializer_list<int> types;
  std::initializer_list<int> monitors;
  int minimumAdapter;
  std::initializer_list<int> adapters;
};

constexpr int Never = 1000;

const std::array<SupportRow, 11> supportTable = {{
    {{0}, {2, 3, 5}, 2, {}},
    {{1}, {}, 2, {}},
    {{2, 3, 5}, {3, 5}, 3, {}},
    {{4}, {}, 3, {}},
    {{6}, {}, 5, {}},
    {{7, 8}, {5}, 5, {}},
    {{9}, {}, 0, {adapter::Hercules, adapter::HerculesPlus, adapter::HerculesInColor}},
    {{10, 11, 12, 13}, {5}, 0, {6}},
    {{14, 15, 17}, {5}, 0, {7}},
    {{16}, {}, Never, {}},
    {{18, 19, 20, 21}, {5}, 0, {8}},
}};

bool rowShows(const SupportRow& row, int adapter, int monitor) {
  if (!oneOf(monitor, row.monitors)) return false;
  if (row.adapters.size() != 0) return oneOf(adapter, row.adapters);
  return adapter >= row.minimumAdapter && !isHercules(adapter);
}

}  // namespace

std::optional<int> adapterSuggestion(const PictureFacts& picture, const AdapterFacts& adapter) {
  for (const AdapterRow& row : adapterRule) {
    if (!holds(row, picture, adapter)) continue;
    switch (row.outcome) {
      case Outcome::Suggest: return row.suggestion;
      case Outcome::Unchanged: return picture.fileType;
      case Outcome::NoMatch: return std::nullopt;
    }
  }
  return std::nullopt;
}

std::optional<int> chooseDisplayType(const PictureFacts& picture, const AdapterFacts& adapter) {
  const std::optional<int> suggestion = adapterSuggestion(picture, adapter);
  if (!suggestion) {
    if (picture.fileType < 0) return std::nullopt;
    return picture.fileType;
  }
  // The smaller number wins: a file is shown in its own mode unless the rule names a lower one.
  if (picture.fileType < 0 || *suggestion < picture.fileType) return *suggestion;
  return picture.fileType;
}

bool adapterShows(int displayType, int adapterInUse, int monitorInUse) {
  for (const SupportRow& row : supportTable) {
    if (oneOf(displayType, row.types)) return rowShows(row, adapterInUse, monitorInUse);
  }
  return false;
}

}  // namespace viewer::picture
