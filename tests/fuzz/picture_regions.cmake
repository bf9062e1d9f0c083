# The reader of a picture's region file (its hot spots).
add_executable(fuzz_region_file ${CMAKE_CURRENT_SOURCE_DIR}/fuzz_region_file.cpp)
target_compile_options(fuzz_region_file PRIVATE -fsanitize=fuzzer,address,undefined)
target_link_options(fuzz_region_file PRIVATE -fsanitize=fuzzer,address,undefined)
target_link_libraries(fuzz_region_file PRIVATE viewer_picture)
