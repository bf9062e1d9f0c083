#include "viewer/picture/hot_spots.h"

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
  if (next < 0 || next > last || next == current_) return false;
  current_ = next;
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
