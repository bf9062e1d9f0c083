# The glossary's readers of outside input: GLOSSARY.IDX (headers, counts, directory, pages,
# offsets) and the entries of GLOSSARY.TXT behind it; and the index builder's reader of the text.
fuzz_target(fuzz_glossary_index LIBRARIES viewer_glossary)
fuzz_target(fuzz_glossary_entry LIBRARIES viewer_glossary)
fuzz_target(fuzz_glossary_source LIBRARIES glossary_builder)
