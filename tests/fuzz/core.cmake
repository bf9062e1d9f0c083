# The core's readers of outside input: the display-line reader, and link scanning, splitting and
# position arguments.
fuzz_target(fuzz_line_reader LIBRARIES viewer_core)
fuzz_target(fuzz_links LIBRARIES viewer_core)
