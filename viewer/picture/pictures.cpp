#include "viewer/picture/pictures.h"

#include <optional>

#include "platform/pictures/display_types.h"
#include "platform/pictures/pcx_decoder.h"
#include "platform/pictures/pcx_header.h"
#include "platform/system/input_file.h"
#include "platform/terminal/key_codes.h"
#include "viewer/core/open_document.h"
#include "viewer/picture/display_choice.h"
#include "viewer/picture/picture_name.h"
#include "viewer/picture/region_file.h"

namespace viewer::picture {
namespace {

namespace pictures = platform::pictures;

// Half a blink: five clock ticks, so that a hot spot blinks about twice a second.
constexpr int BlinkTicks = 5;

// The picture file with its header read: the file as named, or at its fallback path.
struct OpenedPicture {
  std::string path;
  platform::InputFile file;
  pictures::PcxHeader header;
};

std::optional<OpenedPicture> openPicture(const Viewer& viewer, const std::string& name) {
  std::string second;
  const bool hasFallback = fallbackPath(name, second);
  for (const std::string* path : {&name, hasFallback ? &second : static_cast<const std::string*>(nullptr)}) {
    if (!path) continue;
    std::optional<platform::InputFile> file = openByName(viewer.currentDir, *path);
    if (!file) continue;
    if (std::optional<pictures::PcxHeader> header = pictures::readPcxHeader(*file)) {
      return OpenedPicture{*path, std::move(*file), *header};
    }
  }
  return std::nullopt;
}

std::vector<PictureRegion> readRegionFile(const Viewer& viewer, const OpenedPicture& picture, int depth) {
  std::optional<platform::InputFile> file = openByName(viewer.currentDir, regionFilePath(picture.path));
  if (!file) return {};
  const pictures::PcxHeader& h = picture.header;
  const RegionLimits limits{{h.xmin(), h.ymin(), h.xmax(), h.ymax()}, depth, viewer.delimiters()};
  return readRegions([&file](std::span<char> buffer) { return file->read(buffer); }, limits);
}

// Two-colour modes keep the adapter's own colours on an EGA, MCGA or VGA.
bool keepsAdapterColours(int displayType, int fileType, int adapter) {
  const auto twoColour = [](int type) { return type == 1 || type == 4 || type == 6; };
  return (twoColour(displayType) || twoColour(fileType)) && adapter >= pictures::adapter::Ega &&
         adapter <= pictures::adapter::Vga;
}

enum class Drawn { Shown, Refused, ReadError };

// The picture drawn in the framebuffer of its display type, off screen: nothing on the display
// changes until the whole picture is there.
Drawn drawPicture(const PictureLayer& layer, OpenedPicture& picture, int displayType, int fileType,
                  pictures::Framebuffer& framebuffer) {
  if (!adapterShows(displayType, layer.adapterInUse, layer.monitorInUse)) return Drawn::Refused;
  framebuffer = pictures::framebufferFor(displayType);
  if (!keepsAdapterColours(displayType, fileType, layer.adapterInUse)) {
    // A palette that cannot be read is not reported: the mode's own colours stay.
    if (const auto palette = pictures::readPcxPalette(picture.file, picture.header, displayType)) {
      framebuffer.setPalette(*palette);
    }
  }
  return pictures::decodePcx(picture.file, picture.header, framebuffer) == pictures::PcxError::None ? Drawn::Shown
                                                                                                   : Drawn::ReadError;
}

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
  layer.capture.putXor(layer.framebuffer, kept.left, kept.top);
  viewer.screen().updatePicture(layer.framebuffer, kept);
}

}  // namespace

int adapterInUse(const pictures::GraphicsSetup& setup) {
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
  std::optional<OpenedPicture> picture = openPicture(viewer, name);
  if (!picture) {
    showMessage(viewer.console, messageText(NoPcxHeader));
    return false;
  }
  const pictures::PcxHeader& header = picture->header;
  const int fileType = pictures::classifyPcx(header, layer.setup.chip);
  const std::optional<int> displayType =
      chooseDisplayType({header.planes(), header.bitsPerPixel(), fileType},
                        {layer.setup.config.primaryAdapter, layer.setup.config.primaryMonitor});
  if (!displayType) {
    showMessage(viewer.console, messageText(NotValidPcx));
    return false;
  }
  const pictures::DisplayType* mode = pictures::findDisplayType(*displayType);
  std::vector<PictureRegion> regions = readRegionFile(viewer, *picture, mode ? mode->depth : 8);

  pictures::Framebuffer framebuffer;
  if (const Drawn drawn = drawPicture(layer, *picture, *displayType, fileType, framebuffer); drawn != Drawn::Shown) {
    showMessage(viewer.console, pathTail(name), drawn == Drawn::Refused ? CantShowPicture : ReadError);
    return false;
  }

  layer.framebuffer = std::move(framebuffer);
  showPictureAgain(viewer, layer);
  layer.hotSpots = HotSpots(std::move(regions), index);
  layer.displayTypeInUse = *displayType;
  layer.fileTypeInUse = fileType;
  captureCurrent(layer);
  Document shown;
  shown.kind = DocKind::Picture;
  shown.path = picture->path;
  viewer.currentDocument = std::move(shown);
  return true;
}

void leavePictureMode(Viewer& viewer) {
  Screen& screen = viewer.screen();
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
  while (!keyboard.inputReady() && !keyboard.endRequested()) {
    flipHotSpot(viewer, layer);
    keyboard.waitTicks(BlinkTicks);
    flipHotSpot(viewer, layer);
    keyboard.waitTicks(BlinkTicks);
  }
  const platform::InputEvent event = keyboard.getInput();
  keyboard.flushKeys();
  return event;
}

bool selectRegionAt(Viewer& viewer, PictureLayer& layer, int row, int column) {
  const pictures::PixelRect pixels = viewer.screen().picturePixelsAt(row, column);
  if (pixels.empty()) return false;
  const int index = layer.hotSpots.indexAt(pixels);
  if (index < 0) return false;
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
  layer->adapterInUse = picture::adapterInUse(setup);
  layer->monitorInUse = setup.config.primaryMonitor;
  hooks.isPictureName = [](std::string_view name) { return picture::isPictureName(name); };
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
