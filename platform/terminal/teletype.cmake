# The quiz's teletype on a Unix terminal (termios, no curses).
add_library(platform_teletype STATIC
  ${CMAKE_CURRENT_LIST_DIR}/teletype.cpp
  ${CMAKE_CURRENT_LIST_DIR}/teletype_keyboard.cpp)
target_include_directories(platform_teletype PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(platform_teletype PUBLIC platform_terminal_base platform_system)
