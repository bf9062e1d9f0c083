// Any bytes as CONFIG.ND, on a colour or a monochrome display: the settings it yields are written
// back as a file of fifteen lines that reads back to the same settings, so that nothing a set
// brings is lost or changed by the rewrite at exit. fuzz_config_lines holds the reader's lines to
// their own rules.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "tests/fuzz/canary.h"
#include "viewer/userfiles/config_file.h"

namespace {

void require(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const bool monochrome = (data[0] & 1) != 0;
  const std::string_view file(reinterpret_cast<const char*>(data) + 1, size - 1);

  viewer::Settings settings;
  viewer::DisplayAttributes attrs;
  viewer::applyConfig(file, settings, attrs, monochrome);
  const std::string saved = viewer::formatConfig(settings, attrs);

  viewer::Settings reread;
  viewer::DisplayAttributes rereadAttrs;
  require(viewer::applyConfig(saved, reread, rereadAttrs, monochrome));
  require(viewer::formatConfig(reread, rereadAttrs) == saved);
  require(rereadAttrs.textAttr == attrs.textAttr && rereadAttrs.highlightAttr == attrs.highlightAttr &&
          rereadAttrs.statusAttr == attrs.statusAttr);
  FUZZ_CANARY(settings.header.size() == 40 && settings.comPort == 1 && attrs.statusAttr == 0x4F,
              "CONFIG.ND with a header cut at 40 characters, COM2 and a white-on-red status line");
  return 0;
}
