/*
 * Shows a picture as the viewer's current document and handles input while it is up.
 * installPictures makes one PictureLayer and shares it among the hooks that need it, so they work
 * on the same framebuffer, hot spots and capture. showPicture fills the layer, moves and clicks
 * change the current hot spot, and pictureGetInput blinks it. The capture has to match the current
 * hot spot, so a change of either the hot spot or the framebuffer must be followed by
 * captureCurrent.
 */
#include "viewer/picture/pictures.h"

#include <optional>

#include "platform/terminal/key_codes.h"
#include "viewer/core/open_document.h"
#include "viewer/picture/picture_file.h"
#include "viewer/picture/picture_name.h"

namespace viewer::picture {
namespace {

namespace pictures = platform::pictures;

// Half a blink: five clock ticks, so that a hot spot blinks about twice a second.
constexpr int BlinkTicks = 5;

// Clears the old capture first, so that a picture without hot spots does not go on blinking a
// rectangle of the previous one. Call it only while the framebuffer holds the picture's own
// colours: between two flips it would capture the blanked hot spot.
void captureCurrent(PictureLayer& layer) {
  layer.capture = {};
  if (const PictureRegion* region = layer.hotSpots.current()) {
    layer.capture.capture(layer.framebuffer, {region->left, region->top, region->right, region->bottom});
  }
}

// Puts the capture of the current hot spot over it with exclusive-or: once to turn it to colour
// 0, once more to bring it back.
void flipHotSpot(Viewer& viewer, PictureLayer& layer) {
  const pictures::PixelRect& kept = layer.capture.kept();
  // A pixel of colour 9 becomes 9 xor 9 = 0, and the next call makes it 0 xor 9 = 9 again, so
  // calls must come in pairs to leave the framebuffer intact.
  layer.capture.putXor(layer.framebuffer, kept.left, kept.top);
  viewer.screen().updatePicture(layer.framebuffer, kept);
}

}  // namespace

int adapterInUse(const pictures::GraphicsSetup& setup) {
  // The chip counts only for a VGA; another adapter is returned as configured, whatever setup.chip
  // says.
  if (setup.config.primaryAdapter != pictures::adapter::Vga) return setup.config.primaryAdapter;
  switch (setup.chip) {
    case pictures::SuperVgaChip::Tseng: return pictures::adapter::Tseng;
    case pictures::SuperVgaChip::Paradise: return pictures::adapter::Paradise;
    case pictures::SuperVgaChip::VideoSeven: return pictures::adapter::VideoSeven;
    case pictures::SuperVgaChip::None: break;
  }
  return pictures::adapter::Vga;
}

bool showPicture(Viewer& viewer, PictureLayer& layer, const std::string& name, int index) {
  std::optional<OpenedPicture> picture = openPicture(viewer.currentDir, name);
  if (!picture) {
    showMessage(viewer.console, messageText(NoPcxHeader));
    return false;
  }
  const std::optional<DisplayChoice> choice = chooseDisplay(picture->header, layer.setup);
  if (!choice) {
    showMessage(viewer.console, messageText(NotValidPcx));
    return false;
  }
  std::vector<PictureRegion> regions =
      readRegionFile(viewer.currentDir, *picture, choice->displayType, viewer.delimiters());

  // A local framebuffer, because drawPicture replaces its target before decoding can fail. The
  // layer, the screen and the current document change only once the result is Shown.
  pictures::Framebuffer framebuffer;
  if (const Drawn drawn = drawPicture(layer.adapterInUse, layer.monitorInUse, *picture, *choice, framebuffer);
      drawn != Drawn::Shown) {
    showMessage(viewer.console, pathTail(name), drawn == Drawn::Refused ? CantShowPicture : ReadError);
    return false;
  }

  layer.framebuffer = std::move(framebuffer);
  showPictureAgain(viewer, layer);
  layer.hotSpots = HotSpots(std::move(regions), index);
  layer.displayTypeInUse = choice->displayType;
  layer.fileTypeInUse = choice->fileType;
  // Reads both the new framebuffer and the new hot spots, so it has to follow both assignments.
  captureCurrent(layer);
  Document shown;
  shown.kind = DocKind::Picture;
  // The path that opened, which may be the fallback instead of name.
  shown.path = picture->path;
  viewer.currentDocument = std::move(shown);
  return true;
}

void leavePictureMode(Viewer& viewer) {
  Screen& screen = viewer.screen();
  // Without this check a call in text mode would leave a picture that is not up and hide the
  // cursor.
  if (!screen.graphicsMode) return;
  screen.graphicsMode = false;
  screen.leavePicture();
  screen.setCursorShape(CursorShape::Hidden);
}

void showPictureAgain(Viewer& viewer, const PictureLayer& layer) {
  viewer.screen().graphicsMode = true;
  viewer.screen().showPicture(layer.framebuffer);
}

bool movePictureRegion(Viewer& viewer, PictureLayer& layer, int key) {
  if (!layer.hotSpots.move(key)) {
    viewer.keyboard().beep();
    return false;
  }
  captureCurrent(layer);
  return true;
}

platform::InputEvent pictureGetInput(Viewer& viewer, PictureLayer& layer) {
  Keyboard& keyboard = viewer.keyboard();
  if (layer.capture.kept().empty()) return keyboard.waitInput();
  // Input is tested only between full passes, each with two flips, so the loop ends with the hot
  // spot in its own colours, ready for captureCurrent.
  while (!keyboard.inputReady() && !keyboard.endRequested()) {
    flipHotSpot(viewer, layer);
    keyboard.waitTicks(BlinkTicks);
    flipHotSpot(viewer, layer);
    keyboard.waitTicks(BlinkTicks);
  }
  // The event is taken before the flush; the other way round, the key that ended the loop could be
  // thrown away.
  const platform::InputEvent event = keyboard.getInput();
  keyboard.flushKeys();
  return event;
}

bool selectRegionAt(Viewer& viewer, PictureLayer& layer, int row, int column) {
  const pictures::PixelRect pixels = viewer.screen().picturePixelsAt(row, column);
  if (pixels.empty()) return false;
  const int index = layer.hotSpots.indexAt(pixels);
  if (index < 0) return false;
  // A click on the hot spot that is already current still returns true, but needs no new capture.
  if (index != layer.hotSpots.index()) {
    layer.hotSpots.select(index);
    captureCurrent(layer);
  }
  return true;
}

}  // namespace viewer::picture

namespace viewer {

std::shared_ptr<picture::PictureLayer> installPictures(Hooks& hooks, const platform::pictures::GraphicsSetup& setup) {
  auto layer = std::make_shared<picture::PictureLayer>();
  layer->setup = setup;
  // Worked out once from setup; changing layer->setup later does not update the adapter or monitor
  // in use.
  layer->adapterInUse = picture::adapterInUse(setup);
  layer->monitorInUse = setup.config.primaryMonitor;
  hooks.isPictureName = [](std::string_view name) { return picture::isPictureName(name); };
  // Capturing the shared pointer by value keeps the layer alive as long as the hook, even if the
  // caller drops the returned one.
  hooks.showPicture = [layer](Viewer& viewer, const std::string& name, int index) {
    return picture::showPicture(viewer, *layer, name, index);
  };
  hooks.pictureRegionIndex = [layer](const Viewer&) { return layer->hotSpots.index(); };
  hooks.leavePictureMode = [](Viewer& viewer) { picture::leavePictureMode(viewer); };
  hooks.showPictureAgain = [layer](Viewer& viewer) { picture::showPictureAgain(viewer, *layer); };
  hooks.pictureLink = [layer](Viewer&, LinkParts& parts) { return layer->hotSpots.link(parts); };
  hooks.movePictureRegion = [layer](Viewer& viewer, int key) { return picture::movePictureRegion(viewer, *layer, key); };
  hooks.pictureGetInput = [layer](Viewer& viewer) { return picture::pictureGetInput(viewer, *layer); };
  hooks.selectPictureRegionAt = [layer](Viewer& viewer, int row, int column) {
    return picture::selectRegionAt(viewer, *layer, row, column);
  };
  return layer;
}

}  // namespace viewer
