// The picture layer: a link to a PCX file shows the picture over the whole display in the display
// type that the emulated adapter allows, with its current hot spot blinking while a key is
// awaited; the cursor keys move between hot spots and Enter follows them. The layer keeps what
// the PC kept in static storage: the graphics configuration, the types in use, the framebuffer on
// screen, the hot spots and the capture of the current one.
#pragma once

#include <memory>
#include <string>

#include "platform/pictures/captured_image.h"
#include "platform/pictures/framebuffer.h"
#include "platform/pictures/graphics_config.h"
#include "viewer/core/viewer.h"
#include "viewer/picture/hot_spots.h"

namespace viewer::picture {

struct PictureLayer {
  platform::pictures::GraphicsSetup setup;
  // The adapter with its super-VGA chip (6 Tseng, 7 Paradise, 8 Video Seven) and the monitor.
  int adapterInUse = 5;
  int monitorInUse = 5;
  int displayTypeInUse = 0;
  int fileTypeInUse = 0;
  platform::pictures::Framebuffer framebuffer;
  HotSpots hotSpots;
  platform::pictures::CapturedImage capture;
};

// The adapter in use for a setup: a VGA's chip names it.
int adapterInUse(const platform::pictures::GraphicsSetup& setup);

// Shows the picture name (or the one fallbackPath gives for it) as the new current document, with
// hot spot index current; false after a failure, which has been reported, with everything as it was.
bool showPicture(Viewer& viewer, PictureLayer& layer, const std::string& name, int index);
void leavePictureMode(Viewer& viewer);
// The picture on screen again after the text screen was used: the one read, with its hot spots.
void showPictureAgain(Viewer& viewer, const PictureLayer& layer);
bool movePictureRegion(Viewer& viewer, PictureLayer& layer, int key);
// The command loop's key or mouse event while a picture is shown: the current hot spot blinks
// until one comes.
platform::InputEvent pictureGetInput(Viewer& viewer, PictureLayer& layer);
// A click on the cell at row, column: the hot spot it shows becomes current; false when it shows
// none.
bool selectRegionAt(Viewer& viewer, PictureLayer& layer, int row, int column);

}  // namespace viewer::picture

namespace viewer {

std::shared_ptr<picture::PictureLayer> installPictures(Hooks& hooks, const platform::pictures::GraphicsSetup& setup);

}  // namespace viewer
