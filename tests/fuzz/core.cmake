# The core's readers of outside input: the display-line reader, the load of a text in pieces, link
# scanning, splitting and position arguments, and the text search over any document.
fuzz_target(fuzz_line_reader LIBRARIES viewer_core)
fuzz_target(fuzz_pieced_load LIBRARIES viewer_core)
fuzz_target(fuzz_links LIBRARIES viewer_core)
fuzz_target(fuzz_text_search SOURCES ${PROJECT_SOURCE_DIR}/tests/support/plain_search.cpp LIBRARIES viewer_core)
