# The core's readers of outside input: the display-line reader, and link scanning, splitting and
# position arguments.
foreach(target fuzz_line_reader fuzz_links)
  add_executable(${target} ${CMAKE_CURRENT_SOURCE_DIR}/${target}.cpp)
  target_compile_options(${target} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_options(${target} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_libraries(${target} PRIVATE viewer_core)
endforeach()
