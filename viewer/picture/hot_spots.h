// The hot spots of the picture on screen and which of them is current. Home, Up, End and Down move
// to the first, previous, last and next one, without wrapping round, and a click makes the one
// under it current; the history keeps the current one as a count of steps from the first.
#pragma once

#include <vector>

#include "platform/pictures/framebuffer.h"
#include "viewer/core/links.h"
#include "viewer/picture/region_file.h"

namespace viewer::picture {

class HotSpots {
 public:
  HotSpots() = default;
  // index: the hot spot to make current, counted from the first; a negative index, or one past
  // the last, makes the first current.
  HotSpots(std::vector<PictureRegion> regions, int index);

  bool empty() const { return regions_.empty(); }
  // The current hot spot; nullptr when the picture has none.
  const PictureRegion* current() const { return current_ < 0 ? nullptr : &regions_[static_cast<std::size_t>(current_)]; }
  // -1 when the picture has no hot spots, else the steps from the first to the current one.
  int index() const { return current_; }

  // Home, Up, End or any other key (Down) as told above; false when there is nowhere to go, and
  // then nothing changes.
  bool move(int key);
  // The hot spot that covers the most of pixels (the first of equal ones); -1 when none covers any.
  int indexAt(const platform::pictures::PixelRect& pixels) const;
  // Makes the hot spot of that index current; false, with nothing changed, for no such index.
  bool select(int index);

  // The current hot spot's link; false when there is no current hot spot or it has no link.
  bool link(LinkParts& parts) const;

 private:
  std::vector<PictureRegion> regions_;
  int current_ = -1;
};

}  // namespace viewer::picture
