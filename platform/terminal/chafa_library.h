// libchafa, opened when the first picture is drawn instead of when the program starts: it brings
// GLib with it, and loading and binding both was a large part of the reader's time to its first
// page, though most readings show no picture. The library stays a dependency of the package; its
// functions are reached through this table.
#pragma once

#include <chafa.h>

#include <string>

namespace platform {

// The name the library is opened by: its soname, as the package that provides it installs it.
inline constexpr const char* ChafaSoname = "libchafa.so.0";

struct ChafaLibrary {
  decltype(&chafa_term_info_new) termInfoNew = nullptr;
  decltype(&chafa_term_info_set_seq) termInfoSetSeq = nullptr;
  decltype(&chafa_term_info_unref) termInfoUnref = nullptr;
  decltype(&chafa_symbol_map_new) symbolMapNew = nullptr;
  decltype(&chafa_symbol_map_add_by_tags) symbolMapAddByTags = nullptr;
  decltype(&chafa_symbol_map_unref) symbolMapUnref = nullptr;
  decltype(&chafa_canvas_config_new) configNew = nullptr;
  decltype(&chafa_canvas_config_set_pixel_mode) configSetPixelMode = nullptr;
  decltype(&chafa_canvas_config_set_canvas_mode) configSetCanvasMode = nullptr;
  decltype(&chafa_canvas_config_set_geometry) configSetGeometry = nullptr;
  decltype(&chafa_canvas_config_set_cell_geometry) configSetCellGeometry = nullptr;
  decltype(&chafa_canvas_config_set_symbol_map) configSetSymbolMap = nullptr;
  decltype(&chafa_canvas_config_set_dither_mode) configSetDitherMode = nullptr;
  decltype(&chafa_canvas_config_set_preprocessing_enabled) configSetPreprocessingEnabled = nullptr;
  decltype(&chafa_canvas_config_unref) configUnref = nullptr;
  decltype(&chafa_canvas_new) canvasNew = nullptr;
  decltype(&chafa_canvas_draw_all_pixels) canvasDrawAllPixels = nullptr;
  decltype(&chafa_canvas_print) canvasPrint = nullptr;
  decltype(&chafa_canvas_get_char_at) canvasGetCharAt = nullptr;
  decltype(&chafa_canvas_get_raw_colors_at) canvasGetRawColorsAt = nullptr;
  decltype(&chafa_canvas_unref) canvasUnref = nullptr;
  decltype(&chafa_set_n_threads) setNThreads = nullptr;
  // GLib's, which libchafa loads: the text chafa_canvas_print gives is freed with it.
  gchar* (*stringFree)(GString* string, gboolean freeSegment) = nullptr;
};

// Opens the library by that name and finds every function. Throws std::runtime_error saying
// that pictures need the library, and why it could not be used (missing, or a function absent).
// The library is never closed: GLib cannot be unloaded safely.
ChafaLibrary openChafaLibrary(const std::string& name = ChafaSoname);

}  // namespace platform
