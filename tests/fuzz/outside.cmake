# The modem's replies to the Hayes dialogue, played from the input over a fake line and clock.
fuzz_target(fuzz_modem_dialogue LIBRARIES viewer_outside)
