#!/usr/bin/python3
"""The demo's pictures as a decoder that we did not write sees them, and their region files as the
reader reads them.

Each picture is decoded by Pillow: its size, its colours, a few pixels and its header fields, which
decide the display mode it is shown in. Each line of a region file must give a hot spot that the
reader keeps: four numbers below 5000, a rectangle inside the picture whose captured image fits in
8192 bytes, and a link to a file of the set. The pictures in the sources must be what the generator
draws now.

Run:  /usr/bin/python3 tests/demo/pictures_test.py DEMO-FOLDER
"""

import os
import re
import subprocess
import sys
import tempfile
import unittest

from PIL import Image

DEMO = None  # the demo folder of the sources, from the command line

BLUE, GREEN, RED, BROWN = (0, 0, 170), (0, 170, 0), (170, 0, 0), (170, 85, 0)
LIGHT_BLUE, YELLOW, WHITE, BLACK = (85, 85, 255), (255, 255, 85), (255, 255, 255), (0, 0, 0)
# The colours that EGA and VGA cards start with, which the 16-colour pictures must carry.
EGA = [(0, 0, 0), (0, 0, 170), (0, 170, 0), (0, 170, 170), (170, 0, 0), (170, 0, 170),
       (170, 85, 0), (170, 170, 170), (85, 85, 85), (85, 85, 255), (85, 255, 85), (85, 255, 255),
       (255, 85, 85), (255, 85, 255), (255, 255, 85), (255, 255, 255)]


class Picture:
    def __init__(self, name, size, bits, planes, depth, colours, pixels):
        self.name, self.size, self.bits, self.planes = name, size, bits, planes
        self.depth = depth  # of the display type the picture is shown in on the default VGA
        self.colours = colours  # the least and the most distinct colours the picture may use
        self.pixels = pixels  # (x, y, colour): a colour, or a test of one


def bluish(c):
    return c[2] > c[0] and c[2] > c[1]


def sunny(c):
    return c[0] > 200 and c[1] > 150 and c[2] < 160


PICTURES = [
    # 640 x 480 in 16 colours: type 7.
    Picture("MAP", (640, 480), 1, 4, 4, (5, 16),
            [(5, 5, BLUE), (30, 54, RED), (30, 158, GREEN), (24, 48, WHITE)]),
    # 640 x 480 in 2 colours: type 6.
    Picture("LINES", (640, 480), 1, 1, 1, (2, 2),
            [(0, 0, WHITE), (9, 9, BLACK), (200, 260, WHITE)]),
    Picture("SCENE", (640, 480), 1, 4, 4, (8, 16),
            [(5, 200, LIGHT_BLUE), (540, 96, YELLOW), (420, 340, BROWN), (170, 400, BLUE)]),
    # 320 x 200 in 256 colours: type 8.
    Picture("SUNSET", (320, 200), 8, 1, 8, (17, 256),
            [(300, 2, lambda c: bluish(c) and c[2] < 128), (190, 112, sunny),
             (200, 190, bluish)]),
]


def read(path):
    with open(path, "rb") as f:
        return f.read()


def word(data, offset):
    return int.from_bytes(data[offset:offset + 2], "little")


def rgb(image):
    return image.convert("RGB")


def find_in_demo(name):
    """The file a link names, looked up as the reader does: letters in either case."""
    folder = DEMO
    for part in name.replace("\\", "/").split("/"):
        matches = [entry for entry in os.listdir(folder) if entry.upper() == part.upper()]
        if not matches:
            return None
        folder = os.path.join(folder, matches[0])
    return folder if os.path.isfile(folder) else None


# A hot spot line: four numbers, each after any spaces, each ended by a space or the line end, then
# the link between the delimiters. Anything else, a tab for one, makes the reader skip the line.
REGION_LINE = re.compile(rb"^ *(\d+) +(\d+) +(\d+) +(\d+) *<([^ >]+)(?: +([^>]*))?>\r\n$")


def region_lines(name):
    data = read(os.path.join(DEMO, name + ".PCM"))
    return data.splitlines(keepends=True)


class Pictures(unittest.TestCase):
    def test_decoded_by_pillow_with_their_size_colours_and_pixels(self):
        for picture in PICTURES:
            with self.subTest(picture.name), Image.open(os.path.join(DEMO, picture.name + ".PCX")) as image:
                self.assertEqual(image.format, "PCX")
                self.assertEqual(image.size, picture.size)
                pixels = rgb(image)
                used = len(pixels.getcolors(maxcolors=1 << 16))
                least, most = picture.colours
                self.assertTrue(least <= used <= most, f"{used} colours")
                for x, y, expected in picture.pixels:
                    colour = pixels.getpixel((x, y))
                    if callable(expected):
                        self.assertTrue(expected(colour), f"({x}, {y}) is {colour}")
                    else:
                        self.assertEqual(colour, expected, f"({x}, {y})")

    def test_headers_choose_the_display_mode(self):
        for picture in PICTURES:
            with self.subTest(picture.name):
                data = read(os.path.join(DEMO, picture.name + ".PCX"))
                width, height = picture.size
                self.assertEqual(data[0:3], bytes([0x0A, 5, 1]))
                self.assertEqual((data[3], data[65]), (picture.bits, picture.planes))
                self.assertEqual([word(data, o) for o in (4, 6, 8, 10)], [0, 0, width - 1, height - 1])
                # The mode is chosen by the resolution fields first.
                self.assertEqual((word(data, 12), word(data, 14)), picture.size)
                bytes_per_line = word(data, 66)
                self.assertEqual(bytes_per_line % 2, 0)
                self.assertGreaterEqual(bytes_per_line * 8, width * picture.bits)

    def test_palettes_are_the_cards_own(self):
        for name in ("MAP", "SCENE"):
            with self.subTest(name):
                data = read(os.path.join(DEMO, name + ".PCX"))
                header = [tuple(data[16 + 3 * i:19 + 3 * i]) for i in range(16)]
                self.assertEqual(header, EGA)
        sunset = read(os.path.join(DEMO, "SUNSET.PCX"))
        self.assertEqual(sunset[-769], 0x0C, "no 256-colour palette at the end")
        palette = [tuple(sunset[-768 + 3 * i:-765 + 3 * i]) for i in range(256)]
        self.assertEqual(palette[:16], EGA)
        self.assertEqual(palette[16], (0, 0, 0))
        self.assertEqual(palette[31], (255, 255, 255))

    def test_the_sources_hold_what_the_generator_draws(self):
        with tempfile.TemporaryDirectory() as scratch:
            subprocess.run([sys.executable, os.path.join(DEMO, "make_pictures.py"), scratch],
                           check=True)
            made = sorted(os.listdir(scratch))
            self.assertEqual(made, sorted(p.name + ext for p in PICTURES for ext in (".PCM", ".PCX")))
            for name in made:
                with self.subTest(name):
                    self.assertEqual(read(os.path.join(scratch, name)), read(os.path.join(DEMO, name)),
                                     "run demo/make_pictures.py again")


class RegionFiles(unittest.TestCase):
    def test_every_line_is_a_hot_spot_that_the_reader_keeps(self):
        for picture in PICTURES:
            width, height = picture.size
            for number, line in enumerate(region_lines(picture.name)):
                with self.subTest(f"{picture.name}.PCM line {number + 1}"):
                    match = REGION_LINE.match(line)
                    self.assertIsNotNone(match, line)
                    x, y, w, h = (int(n) for n in match.groups()[:4])
                    self.assertTrue(all(n < 5000 for n in (x, y, w, h)))
                    self.assertTrue(w > 0 and h > 0 and x + w <= width and y + h <= height)
                    self.assertLessEqual(128 + h * picture.depth * (w // 8 + 2), 8192)
                    target = match.group(5).decode("ascii")
                    self.assertIsNotNone(find_in_demo(target), f"{target} is not in the demo")

    def test_the_maps_hot_spots_lie_exactly_over_its_boxes(self):
        with Image.open(os.path.join(DEMO, "MAP.PCX")) as image:
            pixels = rgb(image)
        for line in region_lines("MAP"):
            x, y, w, h = (int(n) for n in REGION_LINE.match(line).groups()[:4])
            with self.subTest(line.decode().strip()):
                # The corners of the rectangle are the corners of a box's white frame, and just
                # outside them the frame has ended.
                for cx, cy, dx, dy in [(x, y, -1, -1), (x + w - 1, y, 1, -1), (x, y + h - 1, -1, 1),
                                       (x + w - 1, y + h - 1, 1, 1)]:
                    self.assertEqual(pixels.getpixel((cx, cy)), WHITE)
                    self.assertNotEqual(pixels.getpixel((cx + dx, cy + dy)), WHITE)


if __name__ == "__main__":
    DEMO = os.path.abspath(sys.argv.pop(1))
    unittest.main()
