#!/usr/bin/env python3
"""Draws TITLE.SCR, the title screen of the demo documents.

A screen image is exactly 4000 bytes: 25 rows of 80 cells, each cell a character byte (code page
437) followed by a colour byte (low nibble the letter, bits 4-6 the background, bit 7 blink). The
reader takes any file of that length as such an image and finds links in its rows like in text.

The generated file is kept in the source tree, so building the demo never needs Python; run this
again after changing it:  python3 demo/make_screen.py [OUTPUT]
"""

import os
import sys

ROWS, COLUMNS = 25, 80

# Colours: background * 16 + foreground. Backgrounds stay below 8, as bit 7 is the blink bit that
# the reader sets to show the current link.
BLUE, CYAN = 1, 3
BLACK, GREY, BRIGHT_CYAN, BRIGHT_WHITE, YELLOW = 0, 7, 11, 15, 14


def colour(background, foreground):
    return background * 16 + foreground


PLAIN = colour(BLUE, GREY)
FRAME = colour(BLUE, BRIGHT_CYAN)
TITLE = colour(BLUE, YELLOW)
SHADOW = colour(BLUE, BLACK)
SUBTITLE = colour(BLUE, BRIGHT_WHITE)
PANEL = colour(CYAN, BLACK)
PANEL_LINK = colour(CYAN, BRIGHT_WHITE)
HINT = colour(BLUE, YELLOW)
NOTE = colour(BLUE, BRIGHT_CYAN)

# Code page 437 bytes for the frames and the letters.
DOUBLE = {"tl": 0xC9, "tr": 0xBB, "bl": 0xC8, "br": 0xBC, "h": 0xCD, "v": 0xBA}
SINGLE = {"tl": 0xDA, "tr": 0xBF, "bl": 0xC0, "br": 0xD9, "h": 0xC4, "v": 0xB3}
FULL_BLOCK, LIGHT_SHADE, MIDDLE_DOT = 0xDB, 0xB0, 0xFA

FONT = {
    "P": ["####.", "#...#", "####.", "#....", "#...."],
    "A": [".###.", "#...#", "#####", "#...#", "#...#"],
    "G": [".####", "#....", "#..##", "#...#", ".###."],
    "E": ["#####", "#....", "####.", "#....", "#####"],
    "W": ["#...#", "#...#", "#.#.#", "##.##", "#...#"],
    "L": ["#....", "#....", "#....", "#....", "#####"],
    "K": ["#...#", "#..#.", "###..", "#..#.", "#...#"],
}


class Screen:
    def __init__(self):
        self.cells = [[(0x20, PLAIN) for _ in range(COLUMNS)] for _ in range(ROWS)]

    def put(self, row, column, byte, attribute):
        self.cells[row][column] = (byte, attribute)

    def text(self, row, column, text, attribute):
        for i, byte in enumerate(text.encode("cp437")):
            self.put(row, column + i, byte, attribute)

    def centred(self, row, text, attribute):
        self.text(row, (COLUMNS - len(text)) // 2, text, attribute)

    def frame(self, top, left, bottom, right, lines, attribute, fill=None):
        for column in range(left + 1, right):
            self.put(top, column, lines["h"], attribute)
            self.put(bottom, column, lines["h"], attribute)
        for row in range(top + 1, bottom):
            self.put(row, left, lines["v"], attribute)
            self.put(row, right, lines["v"], attribute)
            if fill is not None:
                for column in range(left + 1, right):
                    self.put(row, column, 0x20, fill)
        self.put(top, left, lines["tl"], attribute)
        self.put(top, right, lines["tr"], attribute)
        self.put(bottom, left, lines["bl"], attribute)
        self.put(bottom, right, lines["br"], attribute)

    def big_word(self, top, word):
        """The word in 5 x 5 block letters, with a shade one cell down and right."""
        width = len(word) * 6 - 1
        left = (COLUMNS - width) // 2
        pixels = set()
        for i, letter in enumerate(word):
            for r, line in enumerate(FONT[letter]):
                for c, mark in enumerate(line):
                    if mark == "#":
                        pixels.add((top + r, left + i * 6 + c))
        for row, column in pixels:
            if (row + 1, column + 1) not in pixels:
                self.put(row + 1, column + 1, LIGHT_SHADE, SHADOW)
        for row, column in pixels:
            self.put(row, column, FULL_BLOCK, TITLE)

    def image(self):
        return bytes(b for row in self.cells for cell in row for b in cell)


def title_screen():
    screen = Screen()
    screen.frame(0, 0, ROWS - 1, COLUMNS - 1, DOUBLE, FRAME)
    screen.big_word(3, "PAGEWALK")
    screen.centred(10, "a reader for linked texts", SUBTITLE)
    dot = bytes([MIDDLE_DOT]).decode("cp437")
    screen.centred(11, f"{dot}  the demo documents  {dot}", NOTE)

    links = [
        ("<START.TXT>", "the welcome page and the contents"),
        ("<HELP.TXT>", "every key at a glance"),
        ("<MOVING.TXT>", "how to move around"),
    ]
    left, right = 12, 67
    screen.frame(13, left, 14 + len(links), right, SINGLE, PANEL, fill=PANEL)
    for i, (link, what) in enumerate(links):
        screen.text(14 + i, left + 4, link, PANEL_LINK)
        screen.text(14 + i, left + 19, what, PANEL)

    screen.centred(19, f"Up and Down choose a link  {dot}  Enter follows it  {dot}  Esc goes back",
                   HINT)
    screen.centred(21, "This page is a screen image: one file of exactly 4000 bytes,", NOTE)
    screen.centred(22, "a character and its colours for each of the 25 x 80 cells.", NOTE)
    return screen.image()


def main():
    output = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "TITLE.SCR")
    image = title_screen()
    if len(image) != ROWS * COLUMNS * 2:
        sys.exit(f"make_screen: the image is {len(image)} bytes, not 4000")
    with open(output, "wb") as out:
        out.write(image)


if __name__ == "__main__":
    main()
