# The curses back end of the real programs and the start-up display test.
# Pictures go out through libchafa, which is opened when the first picture is drawn: its headers
# are used here, the library is not linked.
find_package(PkgConfig REQUIRED)
pkg_check_modules(CHAFA REQUIRED chafa)
add_library(chafa_headers INTERFACE)
target_include_directories(chafa_headers INTERFACE ${CHAFA_INCLUDE_DIRS})
target_compile_options(chafa_headers INTERFACE ${CHAFA_CFLAGS_OTHER})
add_library(platform_terminal STATIC
  cell_style.cpp
  chafa_library.cpp
  curses_hand_over.cpp
  curses_mouse.cpp
  curses_pictures.cpp
  curses_terminal.cpp
  glyph_table.cpp
  key_decoder.cpp
  picture_form.cpp
  picture_output.cpp
  sgr_mouse.cpp
  terminfo_entry.cpp
  video_mode.cpp)
target_link_libraries(platform_terminal PUBLIC platform_terminal_base platform_system
  PRIVATE ${CURSES_LIBRARIES} chafa_headers ${CMAKE_DL_LIBS})
target_include_directories(platform_terminal PRIVATE ${CURSES_INCLUDE_DIRS})
target_compile_options(platform_terminal PRIVATE ${CURSES_CFLAGS})
# Wide characters, and functions instead of the macros that clash with C++ names.
target_compile_definitions(platform_terminal PRIVATE NCURSES_WIDECHAR=1 NCURSES_NOMACROS)
