# The reader of a picture's region file (its hot spots).
fuzz_target(fuzz_region_file LIBRARIES viewer_picture)
