# The glossary's readers of outside input: GLOSSARY.IDX (headers, counts, directory, pages,
# offsets) and the entries of GLOSSARY.TXT behind it.
foreach(target fuzz_glossary_index fuzz_glossary_entry)
  add_executable(${target} ${CMAKE_CURRENT_SOURCE_DIR}/${target}.cpp)
  target_compile_options(${target} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_options(${target} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_libraries(${target} PRIVATE viewer_glossary)
endforeach()
