#!/usr/bin/python3
"""Writes the seeds of every fuzz target but fuzz_pcx_decoder (make_pcx_seeds.py) into
corpus/NAME: small inputs in the layout each target reads (its first bytes are the target's own
choices, told at the top of its source), each a case the code under test must tell apart. Run from
anywhere: corpus/make_seeds.py"""
import os
import struct

here = os.path.dirname(os.path.abspath(__file__))


def config(*values):
    labels = ["Header", "Editor", "Track", "COM port", "Dial method", "Area code", "Leading",
              "Trailing", "Overlay", "Text background", "Text foreground", "Highlight background",
              "Highlight foreground", "Status background", "Status foreground"]
    return b"".join(label.encode().ljust(40) + v + b"\r\n" for label, v in zip(labels, values))


# A header three characters short of the 40 kept, so that a few more reach the cut.
full = [b"My own set of documents, kept at home", b"vi", b"Y", b"2", b"P", b"617", b"<", b">", b"/w", b"1", b"14", b"7", b"0", b"4", b"15"]
glossary_text = (b"APPLE  a fruit\r\n  that grows on trees\r\n\r\n  more about it\r\n"
                 b"banana: long and yellow\r\nCHERRY\tsmall\r\n")
seeds = {
    "config_file": {
        "colour-full": b"\x00" + config(*full),
        "mono-full": b"\x01" + config(*full),
        "nine-lines": b"\x00" + config(*full[:9]),
        "short": b"\x00" + config(*full[:4]),
        "tabs-lf-ctrlz": b"\x00" + b"Header\t\t\t\t\tTitle\nEditor\r\x1aafter the end\n",
        "same-colours": b"\x00" + config(*full[:9], b"3", b"3", b"16", b"007", b"x", b""),
        "long-line": b"\x00" + b"H" * 300 + b"\r\n" + config(*full)[300:],
    },
    "glossary_source": {
        "entries": b"\x07" + glossary_text,
        "one-byte-pieces": b"\x00" + glossary_text,
        "empty-key-nul-key": b"\x10" + b":no key\r\nA\x00B  x\r\n",
        "wide-line": b"\x03" + b"WORD  " + b"x" * 90 + b"\r\n  \t\t\t\t\t\t\t\t\t\tdeep\r\n",
        "ctrlz-ends": b"\x05" + b"ONE\r\n\x1aTWO\r\n",
        "long-headword": b"\x02" + b"a" * 30 + b" b\n" + b"c" * 300 + b"\n",
        "cr-only": b"\x01" + b"ALPHA\rBETA\r  gamma\r",
    },
    "arguments": {
        "two": b"quest.dat qresult",
        "separators": b"quest.dat,qresult;x\ty",
        "quoted": b"\"my quest.dat\" 'q result' \"open",
        "words": b"quest.dat\x00\x00qresult",
        "twenty-one": b" ".join(b"a%d" % i for i in range(21)),
        "empty": b"",
    },
    "teletype_keyboard": {
        "answer-lines": b"\x0b\x10" + b"1\r\n2\r3\n 4\x08\x7f5\r\n",
        "escape-sequences": b"\x02\x05" + b"\x1b[A\x1bOP\x1b[1;5H\x1b\x1bx\x1b[12",
        "utf8": b"\x01\x04" + "üö\u00dfé\u2603".encode() + b"\xc3\r\n",
        "extended": b"\x00\x50" + b"\x00\x48\x00\x50\x00\r\n",
        "ctrl-c": b"\x06\x08" + b"ab\x03cd\r",
    },
    "key_decoder": {
        "arrows": b"\x1b[A\x1b[B\x1b[C\x1b[D\x1bOA\x1bOD",
        "function-keys": b"\x1bOP\x1bOQ\x1b[15~\x1b[17~\x1b[11~\x1b[[A",
        "editing": b"\x1b[H\x1b[F\x1b[1~\x1b[4~\x1b[2~\x1b[3~\x1b[5~\x1b[6~",
        "modified": b"\x1b[1;5D\x1b[1;5C\x1b[1;5H\x1b[7^\x1bOd",
        "alt-and-unknown": b"\x1bx\x1bq\x1b[99z\x1bO",
        "text": "ab é☺\x7f\r".encode(),
    },
    "modem_dialogue": {
        # echoes of AT V0 CR, then the answer, then the echoes of AT CR and the dial command
        "ok": b"\x00AT V0\r\r\n0\rAT\rATDT5551234;\rAT H0\r",
        "parity-echo": b"\x00" + bytes(c | 0x80 for c in b"AT V0\r") + b"\xb0",
        "words-not-digits": b"\x00AT V0\rOK\r\n",
        "no-echo": b"\x01",
        "wrong-echo": b"\x00AT X0\r",
        "lost-after-reset": b"\x01AT V0\r0",
    },
    "line_reader": {
        "dos-text": b"\x05\x4f" + b"Line one\r\nTab\there\r\nwrap " + b"w" * 100 + b"\r\n\x1a",
        "lone-cr-lf": b"\x00\x10" + b"a\rb\nc\r\r\nd",
        "narrow": b"\x10\x05" + b"\t\t\tx" * 4,
    },
    "links": {
        "link": b"<>\x05" + b"see <QUIZ.DAT canary> here",
        "nested": b"[]\x00" + b"[[a] [b c] ]",
        "long-target": b"<>\x00" + b"<" + b"T" * 90 + b" arg>",
        "position": b"{}\x00" + b"120",
    },
    "text_search": {
        # piece lines, backward from, start line, forward from, pattern length, pattern, text
        "wrapped": b"\x02\x5a\x00\x0a\x02" + b"abc" + b"x" * 78 + b"ab\r\nc " + b"ABC\r\n" * 5,
        "tabs-nul": b"\x00\x0a\x04\x5a\x01" + b"ne" + b"\tne\r\nn\x00ne\r\nNE\tNE\r\n" * 4,
        "line-ends": b"\x05\x0b\x02\x00\x03" + b"a\r\nb" + b"a\r\nb\r\na\rb\na\r\n" * 3,
    },
    "question_reader": {
        "quiz": b"Introduction\r\nQ1 What is 1+1?\r\n1 one\r\n2 two\r\n*2\r\nQ2 Next\r\n",
        "long-line": b"x" * 200 + b"\r\ny\n",
        "cr-only": b"\x06a\rb\rc\r",
    },
    "quiz_printer": {
        "text": b"Hello\r\nWorld\x07\x08!",
        "wrap": b"w" * 200,
        "escapes": b"\\n\\t\\x41\\\\ \x1b[2J\x1b[5;10H",
    },
    "region_file": {
        "two-spots": b"\xa0\x78\x03<>" + b"10 10 40 30 <MAP.PCX north>\r\n0 0 5 5 <B>\r\n",
        "outside": b"\x10\x10\x00[]" + b"0 0 9999 9999 [X]\n-1 -1 2 2 [Y]\n",
        "no-link": b"\x40\x40\x01<>" + b"1 2 3\r\n4 5 6 7 <unclosed\r\n",
    },
}


HEADER = b"\x1a~G~L~O~S~G~E~N\x00"


def record(key, offset):
    return key.ljust(22, b"\x00") + struct.pack("<I", offset)


def glossary_index(entries, page_size):
    """GLOSSARY.IDX for (key, offset) pairs: header, counts, one record a page, header, records."""
    pages = (len(entries) + page_size - 1) // page_size
    out = HEADER + struct.pack("<3H", len(entries), page_size, pages)
    out += b"".join(record(*entries[p * page_size]) for p in range(pages))
    return out + HEADER + b"".join(record(*e) for e in entries)


def entry_input(page_size, offsets, text):
    """fuzz_glossary_entry's layout: page size, record count, the offsets, then the text."""
    return bytes([page_size - 1, len(offsets) - 1]) + b"".join(struct.pack("<I", o) for o in offsets) + text


demo = os.path.join(here, "..", "..", "..", "demo")


def demo_file(*path):
    with open(os.path.join(demo, *path), "rb") as f:
        return f.read()


apple, banana, cherry = 0, glossary_text.index(b"banana"), glossary_text.index(b"CHERRY")
seeds["glossary_index"] = {
    "three-keys": glossary_index([(b"APPLE", 0), (b"BANANA", 24), (b"CHERRY", 33)], 2),
    "one-page": glossary_index([(b"APPLE", 0)], 8),
    "counts-too-big": glossary_index([(b"A", 0), (b"B", 1)], 1)[:16] + b"\xff\xff" + b"\x00" * 60,
    "bad-header": b"\x1a~G~L~O~S~X" + b"\x00" * 40,
}
seeds["glossary_entry"] = {
    "three-entries": entry_input(2, [apple, banana, cherry], glossary_text),
    "offsets-past-end": entry_input(1, [0, 5000, 0xFFFFFFFF], glossary_text),
    "same-offset": entry_input(8, [0, 0, 0, 0], glossary_text),
}
seeds["config_file"]["demo"] = b"\x00" + demo_file("CONFIG.ND")
# The reader of the lines takes the file alone, without the display byte.
seeds["config_lines"] = {name: data[1:] for name, data in seeds["config_file"].items()}
seeds["config_lines"].update({
    "fills-buffer": b"F" * 256 + b"\r\nxy\r\n",
    "tab-at-end": b"T" * 250 + b"\txy\n",
    "nul-cr-ctrlz": b"ab\x00cd\r\r\n\n\tz\x1a\r\n",
})
seeds["glossary_source"]["demo"] = b"\x3f" + demo_file("glossary", "GLOSSARY.TXT")
seeds["question_reader"]["demo"] = demo_file("quest.dat")
# A whole quiz run starts from the same question files as the reader of their lines.
seeds["quiz_run"] = dict(seeds["question_reader"])
# Question lines that clear the screen and move the cursor, since the quiz's own clearing of every
# page no longer passes through the printer.
seeds["quiz_run"]["escapes"] = b"author\r\ntitle\r\n\\#[2Jcleared\r\n\x1b[5;10Hmoved \\\\65\r\n"
seeds["region_file"]["demo-map"] = b"\xa0\x78\x03<>" + demo_file("MAP.PCM")


def as_pieced(data):
    """A seed of fuzz_line_reader as fuzz_pieced_load reads it, cut into the pieces that the line
    reader's target once cut it into itself: the same read size, and 1 + (1 + byte 0 % 97) % 13
    pieces."""
    return bytes([data[0], (1 + data[0] % 97) % 13]) + data[2:]


def line_reader_seed(file):
    with open(os.path.join(here, "line_reader", file), "rb") as f:
        return f.read()


# The load in pieces starts from the line reader's seeds (those found by fuzzing are kept as files
# in corpus/line_reader), and from texts of many pieces.
seeds["pieced_load"] = {name: as_pieced(data) for name, data in seeds["line_reader"].items()}
for found in ["ascii-text-ended-more-after", "ascii-text-ended-utf8-after", "cr-accent-lf-in-pieces"]:
    seeds["pieced_load"][found] = as_pieced(line_reader_seed(found))
seeds["pieced_load"]["utf8-wrapped-sixteen-pieces"] = (
    b"\x07\x0f" + ("caf\u00e9 " * 30 + "\r\n\t\u2500\u2500\r\n").encode() * 3 + b"\r\n" * 20)
seeds["pieced_load"]["empty-lines-then-ctrlz"] = b"\x20\x05" + b"\n" * 90 + b"x\r\n\x1a" + b"after\r\n" * 4

for name, files in seeds.items():
    folder = os.path.join(here, name)
    os.makedirs(folder, exist_ok=True)
    for file, data in files.items():
        with open(os.path.join(folder, file), "wb") as out:
            out.write(data)
