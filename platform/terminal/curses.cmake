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
# The programs start for every document a person opens, and binding curses and terminfo at run
# time (loading two more libraries and resolving every call into them on its first use) was about
# a tenth of the reader's time to its first page; linked in, they are bound when it is built.
# The archives come with the same Debian package as the shared libraries. The sanitizer and fuzz
# trees keep the shared ones, as they keep the shared C++ runtime.
set(PAGEWALK_CURSES_LINK ${CURSES_LIBRARIES})
if(NOT PAGEWALK_SANITIZE AND NOT PAGEWALK_FUZZ)
  find_library(NCURSESW_ARCHIVE libncursesw.a)
  find_library(TINFO_ARCHIVE libtinfo.a)
  if(NCURSESW_ARCHIVE AND TINFO_ARCHIVE)
    set(PAGEWALK_CURSES_LINK ${NCURSESW_ARCHIVE} ${TINFO_ARCHIVE})
  endif()
endif()
target_link_libraries(platform_terminal PUBLIC platform_terminal_base platform_system
  PRIVATE ${PAGEWALK_CURSES_LINK} chafa_headers ${CMAKE_DL_LIBS})
target_include_directories(platform_terminal PRIVATE ${CURSES_INCLUDE_DIRS})
target_compile_options(platform_terminal PRIVATE ${CURSES_CFLAGS})
# Wide characters, and functions instead of the macros that clash with C++ names.
target_compile_definitions(platform_terminal PRIVATE NCURSES_WIDECHAR=1 NCURSES_NOMACROS)
