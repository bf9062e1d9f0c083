# The reader of CONFIG.ND, which a document set may bring with it: its lines, and the settings it
# yields with their rewrite.
fuzz_target(fuzz_config_lines LIBRARIES viewer_userfiles)
fuzz_target(fuzz_config_file LIBRARIES viewer_userfiles)
