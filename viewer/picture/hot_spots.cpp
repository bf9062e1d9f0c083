/*
 * Keeps a list of rectangles and one position in it, -1 while the list is empty. The constructor
 * puts that position in range, and move and select change it only after a range check, so current
 * can index the list without one. A lookup by pixels reports an index and leaves the position
 * alone; select has to be called with it.
 */
#include "viewer/picture/hot_spots.h"

#include <algorithm>

#include "platform/terminal/key_codes.h"

namespace viewer::picture {

HotSpots::HotSpots(std::vector<PictureRegion> regions, int index) : regions_(std::move(regions)) {
  if (regions_.empty()) return;
  current_ = index >= 0 && index < static_cast<int>(regions_.size()) ? index : 0;
}

bool HotSpots::move(int key) {
  if (current_ < 0) return false;
  const int last = static_cast<int>(regions_.size()) - 1;
  int next = current_;
  switch (key) {
    case platform::key::Home: next = 0; break;
    case platform::key::Up: next = current_ - 1; break;
    case platform::key::End: next = last; break;
    default: next = current_ + 1; break;
  }
  // Down at index 2 of three gives 3 and is refused, as is End when already there; current_ stays
  // untouched until this check passes.
  if (next < 0 || next > last || next == current_) return false;
  current_ = next;
  return true;
}

int HotSpots::indexAt(const platform::pictures::PixelRect& pixels) const {
  int best = -1;
  long long bestArea = 0;
  for (std::size_t i = 0; i < regions_.size(); ++i) {
    const PictureRegion& r = regions_[i];
    const platform::pictures::PixelRect overlap{std::max<int>(r.left, pixels.left), std::max<int>(r.top, pixels.top),
                                                std::min<int>(r.right, pixels.right),
                                                std::min<int>(r.bottom, pixels.bottom)};
    if (overlap.empty()) continue;
    const long long area = static_cast<long long>(overlap.width()) * overlap.height();
    // Strictly greater keeps the first of equals: areas of 12, 20 and 20 give index 1.
    if (area > bestArea) {
      best = static_cast<int>(i);
      bestArea = area;
    }
  }
  return best;
}

bool HotSpots::select(int index) {
  if (index < 0 || index >= static_cast<int>(regions_.size())) return false;
  current_ = index;
  return true;
}

bool HotSpots::link(LinkParts& parts) const {
  const PictureRegion* region = current();
  if (!region || region->target.empty()) return false;
  parts.target = region->target;
  parts.argument = region->argument;
  return true;
}

}  // namespace viewer::picture
