# The key decoders: bytes as a terminal sends them, through curses with the sequences the reader
# teaches it, and through the quiz's own keyboard.
fuzz_target(fuzz_key_decoder LIBRARIES platform_terminal)
fuzz_target(fuzz_teletype_keyboard LIBRARIES platform_teletype)
