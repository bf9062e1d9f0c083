/*
 * Loads the picture library at run time and fills a table of function pointers from it.
 * openChafaLibrary opens the library and passes its handle to find for each entry; the first
 * failure throws, so a caller never receives a partly filled table. Both kinds of failure take
 * their wording from unusable.
 */
#include "platform/terminal/chafa_library.h"

#include <dlfcn.h>

#include <stdexcept>

namespace platform {
namespace {

std::runtime_error unusable(const std::string& name, const std::string& why) {
  return std::runtime_error("pictures need " + name + ", which cannot be used: " + why);
}

// Function is deduced from the table's field, so the cast takes the signature that field declares.
// The compiler cannot tell whether symbol and field belong together: a wrong pair still builds.
template <typename Function>
void find(void* handle, const std::string& library, const char* symbol, Function& function) {
  void* address = dlsym(handle, symbol);
  if (address == nullptr) throw unusable(library, std::string(symbol) + " is missing");
  function = reinterpret_cast<Function>(address);
}

}  // namespace

ChafaLibrary openChafaLibrary(const std::string& name) {
  // RTLD_NOW binds the library's undefined functions here, so a missing one fails the open instead
  // of a later call.
  void* handle = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    // dlerror clears the message it returns, so it is asked once and the answer kept.
    const char* why = dlerror();
    throw unusable(name, why != nullptr ? why : "it cannot be opened");
  }
  ChafaLibrary library;
  find(handle, name, "chafa_term_info_new", library.termInfoNew);
  find(handle, name, "chafa_term_info_set_seq", library.termInfoSetSeq);
  find(handle, name, "chafa_term_info_unref", library.termInfoUnref);
  find(handle, name, "chafa_symbol_map_new", library.symbolMapNew);
  find(handle, name, "chafa_symbol_map_add_by_tags", library.symbolMapAddByTags);
  find(handle, name, "chafa_symbol_map_unref", library.symbolMapUnref);
  find(handle, name, "chafa_canvas_config_new", library.configNew);
  find(handle, name, "chafa_canvas_config_set_pixel_mode", library.configSetPixelMode);
  find(handle, name, "chafa_canvas_config_set_canvas_mode", library.configSetCanvasMode);
  find(handle, name, "chafa_canvas_config_set_geometry", library.configSetGeometry);
  find(handle, name, "chafa_canvas_config_set_cell_geometry", library.configSetCellGeometry);
  find(handle, name, "chafa_canvas_config_set_symbol_map", library.configSetSymbolMap);
  find(handle, name, "chafa_canvas_config_set_dither_mode", library.configSetDitherMode);
  find(handle, name, "chafa_canvas_config_set_preprocessing_enabled", library.configSetPreprocessingEnabled);
  find(handle, name, "chafa_canvas_config_unref", library.configUnref);
  find(handle, name, "chafa_canvas_new", library.canvasNew);
  find(handle, name, "chafa_canvas_draw_all_pixels", library.canvasDrawAllPixels);
  find(handle, name, "chafa_canvas_print", library.canvasPrint);
  find(handle, name, "chafa_canvas_get_char_at", library.canvasGetCharAt);
  find(handle, name, "chafa_canvas_get_raw_colors_at", library.canvasGetRawColorsAt);
  find(handle, name, "chafa_canvas_unref", library.canvasUnref);
  find(handle, name, "chafa_set_n_threads", library.setNThreads);
  // dlsym on a handle searches the library's dependencies too, which is how a GLib function is
  // found through libchafa.
  find(handle, name, "g_string_free", library.stringFree);
  return library;
}

}  // namespace platform
