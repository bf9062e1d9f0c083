# The picture kit's reader of outside input: PCX headers, colours and pixels. Its seeds, the
# malformed files that have broken other decoders, are in corpus/pcx_decoder (make_pcx_seeds.py).
add_executable(fuzz_pcx_decoder ${CMAKE_CURRENT_SOURCE_DIR}/fuzz_pcx_decoder.cpp)
target_compile_options(fuzz_pcx_decoder PRIVATE -fsanitize=fuzzer,address,undefined)
target_link_options(fuzz_pcx_decoder PRIVATE -fsanitize=fuzzer,address,undefined)
target_link_libraries(fuzz_pcx_decoder PRIVATE platform_pictures)
