/*
 * Moves settings between the configuration file and the viewer. Reading takes the file's bytes
 * through readStart and hands them to applyConfig, which fills the settings and the display
 * attributes; saving goes the other way through formatConfig.
 */
#include "viewer/userfiles/settings_file.h"

#include <array>

#include "platform/system/input_file.h"
#include "platform/system/replace_file.h"
#include "platform/terminal/text_mode.h"
#include "viewer/userfiles/config_file.h"
#include "viewer/userfiles/track_file.h"

namespace viewer {
namespace {

// Fifteen lines of at most 256 characters and a line end each lie well inside this.
constexpr std::size_t ConfigReadLimit = 16 * 1024;

bool readStart(const std::string& path, std::string& bytes) {
  auto file = platform::InputFile::open(path);
  if (!file) return false;
  std::array<char, 4096> buffer;
  // The limit is tested before each read, so the last one may pass it: 16383 bytes held plus 4096
  // read makes 20479.
  while (bytes.size() < ConfigReadLimit) {
    const std::ptrdiff_t n = file->read(buffer);
    // Bytes read earlier may remain in the buffer here; both callers drop them on false.
    if (n < 0) return false;
    if (n == 0) break;
    bytes.append(buffer.data(), static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

void loadSettings(Viewer& viewer, UserFiles& files) {
  viewer.settings = Settings{};
  std::string bytes;
  if (!readStart(viewer.configPath, bytes)) return;
  if (!applyConfig(bytes, viewer.settings, viewer.screen().attrs,
                   viewer.startVideoMode == platform::MonochromeTextMode)) {
    return;
  }
  openTrackFile(viewer, files);
}

Settings readSettingsOnly(const std::string& path) {
  Settings settings;
  std::string bytes;
  if (!readStart(path, bytes)) return settings;
  // applyConfig needs attributes to fill; these are thrown away, so the display is not touched.
  DisplayAttributes attrs;
  applyConfig(bytes, settings, attrs, false);
  return settings;
}

void saveSettings(Viewer& viewer, const UserFiles& files) {
  // The colour numbers are taken afresh from the attributes in use before the file is formatted.
  deriveColours(viewer.settings, viewer.screen().attrs);
  platform::replaceFile(viewer.configPath, formatConfig(viewer.settings, viewer.screen().attrs),
                        files.services.fileFault, platform::WhenNoTemporary::RewriteInPlace);
}

}  // namespace viewer
