# The reader of CONFIG.ND, which a document set may bring with it.
fuzz_target(fuzz_config_file LIBRARIES viewer_userfiles)
