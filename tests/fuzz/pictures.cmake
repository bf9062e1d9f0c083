# The picture kit's reader of outside input: PCX headers, colours and pixels. Its seeds, the
# malformed files that have broken other decoders, are in corpus/pcx_decoder (make_pcx_seeds.py).
fuzz_target(fuzz_pcx_decoder LIBRARIES platform_pictures)
