#!/usr/bin/env python3
"""Draws the demo's pictures, MAP.PCX, LINES.PCX, SCENE.PCX and SUNSET.PCX, and their hot spots.

Each picture is drawn from shapes and letters of our own, written as a PCX file (the published
format: a 128-byte header, then every scan line run-length coded) and given a region file beside
it, the same name with the extension PCM: one hot spot a line, "X Y W H <TARGET ARGUMENT>", the
rectangle in pixels and the link that Enter follows. The hot spots come from the same boxes that
are drawn, so they always lie over them.

The pictures are shown in the mode that their size and colours call for: 640 x 480 in 16 colours
(the map and the scene), 640 x 480 in 2 colours (the line drawing) and 320 x 200 in 256 colours
(the sunset). Their colours are the default VGA palettes: a reader that leaves the palette alone
shows them just the same.

The generated files are kept in the source tree, so building the demo never needs Python; run this
again after changing it:  python3 demo/make_pictures.py [OUTPUT-FOLDER]
"""

import math
import os
import sys

# Letters of 5 x 7 pixels; each is drawn at a whole multiple of that size.
GLYPH_WIDTH, GLYPH_HEIGHT = 5, 7
FONT = {
    "A": [".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
    "B": ["####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."],
    "C": [".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."],
    "D": ["####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."],
    "E": ["#####", "#....", "#....", "####.", "#....", "#....", "#####"],
    "F": ["#####", "#....", "#....", "####.", "#....", "#....", "#...."],
    "G": [".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".####"],
    "H": ["#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
    "I": [".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."],
    "J": ["..###", "...#.", "...#.", "...#.", "...#.", "#..#.", ".##.."],
    "K": ["#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"],
    "L": ["#....", "#....", "#....", "#....", "#....", "#....", "#####"],
    "M": ["#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"],
    "N": ["#...#", "#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#"],
    "O": [".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
    "P": ["####.", "#...#", "#...#", "####.", "#....", "#....", "#...."],
    "Q": [".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"],
    "R": ["####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"],
    "S": [".####", "#....", "#....", ".###.", "....#", "....#", "####."],
    "T": ["#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."],
    "U": ["#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
    "V": ["#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."],
    "W": ["#...#", "#...#", "#...#", "#.#.#", "#.#.#", "#.#.#", ".#.#."],
    "X": ["#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"],
    "Y": ["#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."],
    "Z": ["#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"],
    "0": [".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."],
    "1": ["..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."],
    "2": [".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"],
    "3": ["####.", "....#", "....#", ".###.", "....#", "....#", "####."],
    "4": ["...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."],
    "5": ["#####", "#....", "####.", "....#", "....#", "#...#", ".###."],
    "6": [".###.", "#....", "#....", "####.", "#...#", "#...#", ".###."],
    "7": ["#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."],
    "8": [".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."],
    "9": [".###.", "#...#", "#...#", ".####", "....#", "....#", ".###."],
    " ": ["....."] * 7,
    "-": [".....", ".....", ".....", ".###.", ".....", ".....", "....."],
    ".": [".....", ".....", ".....", ".....", ".....", ".##..", ".##.."],
    ",": [".....", ".....", ".....", ".....", ".##..", "..#..", ".#..."],
    ":": [".....", ".##..", ".##..", ".....", ".##..", ".##..", "....."],
    "+": [".....", "..#..", "..#..", "#####", "..#..", "..#..", "....."],
    "/": ["....#", "....#", "...#.", "..#..", ".#...", "#....", "#...."],
}

# The sixteen colours of the EGA and VGA, as the adapters set them at start: 0 black, 1 blue,
# 2 green, 3 cyan, 4 red, 5 magenta, 6 brown, 7 grey, and 8 to 15 their bright forms.
EGA_PALETTE = [
    (0, 0, 0), (0, 0, 170), (0, 170, 0), (0, 170, 170),
    (170, 0, 0), (170, 0, 170), (170, 85, 0), (170, 170, 170),
    (85, 85, 85), (85, 85, 255), (85, 255, 85), (85, 255, 255),
    (255, 85, 85), (255, 85, 255), (255, 255, 85), (255, 255, 255),
]
BLACK, BLUE, GREEN, CYAN, RED, MAGENTA, BROWN, GREY = range(8)
DARK_GREY, LIGHT_BLUE, LIGHT_GREEN, LIGHT_CYAN, LIGHT_RED, PINK, YELLOW, WHITE = range(8, 16)


def vga_palette():
    """The 256 colours that the VGA sets in its 320 x 200 mode, as 8-bit red, green, blue.

    The first sixteen are the EGA colours, then sixteen greys, then nine rings of 24 hues (three
    brightnesses, each at three strengths of colour), and eight blacks. The VGA counts in steps of
    0 to 63; a step is widened to 8 bits by repeating its top bits.
    """
    greys = [0, 5, 8, 11, 14, 17, 20, 24, 28, 32, 36, 40, 45, 50, 56, 63]
    rings = [
        (0, 16, 31, 47, 63), (31, 39, 47, 55, 63), (45, 49, 54, 58, 63),
        (0, 7, 14, 21, 28), (14, 17, 21, 24, 28), (20, 22, 24, 26, 28),
        (0, 4, 8, 12, 16), (8, 10, 12, 14, 16), (11, 12, 13, 15, 16),
    ]
    steps = [(g, g, g) for g in greys]
    for levels in rings:
        steps += hue_ring(levels)
    steps += [(0, 0, 0)] * 8
    widen = lambda v: (v << 2) | (v >> 4)
    return list(EGA_PALETTE) + [tuple(widen(v) for v in colour) for colour in steps]


def hue_ring(levels):
    """24 hues going round from blue through magenta, red, yellow, green and cyan back to blue."""
    low, high = levels[0], levels[4]
    rising, falling = list(levels[:4]), list(reversed(levels[1:]))
    ring = []
    ring += [(v, low, high) for v in rising]   # blue to magenta
    ring += [(high, low, v) for v in falling]  # magenta to red
    ring += [(high, v, low) for v in rising]   # red to yellow
    ring += [(v, high, low) for v in falling]  # yellow to green
    ring += [(low, high, v) for v in rising]   # green to cyan
    ring += [(low, v, high) for v in falling]  # cyan to blue
    return ring


# Places in the VGA's 256 colours: a hue (0 blue, 4 magenta, 8 red, 12 yellow, 16 green, 20 cyan)
# in one of the nine rings, bright (0 to 2) to dim (6 to 8), strong colour before pale.
def vga_hue(ring, hue):
    return 32 + ring * 24 + hue


class Canvas:
    """A picture as one colour index a pixel, row after row."""

    def __init__(self, width, height, background):
        self.width, self.height = width, height
        self.pixels = bytearray([background]) * (width * height)

    def put(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.pixels[y * self.width + x] = colour

    def box(self, left, top, width, height, colour):
        for y in range(max(top, 0), min(top + height, self.height)):
            start = y * self.width
            first, last = max(left, 0), min(left + width, self.width)
            if first < last:
                self.pixels[start + first:start + last] = bytes([colour]) * (last - first)

    def frame(self, left, top, width, height, colour, thickness=1):
        self.box(left, top, width, thickness, colour)
        self.box(left, top + height - thickness, width, thickness, colour)
        self.box(left, top, thickness, height, colour)
        self.box(left + width - thickness, top, thickness, height, colour)

    def line(self, x0, y0, x1, y1, colour, thickness=1):
        steps = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(steps + 1):
            x = x0 + (x1 - x0) * i / steps
            y = y0 + (y1 - y0) * i / steps
            self.box(round(x - (thickness - 1) / 2), round(y - (thickness - 1) / 2),
                     thickness, thickness, colour)

    def disc(self, cx, cy, radius, colour):
        for y in range(cy - radius, cy + radius + 1):
            half = int(math.sqrt(max(radius * radius - (y - cy) ** 2, 0)))
            self.box(cx - half, y, 2 * half + 1, 1, colour)

    def circle(self, cx, cy, radius, colour):
        steps = max(8, int(2 * math.pi * radius))
        for i in range(steps):
            angle = 2 * math.pi * i / steps
            self.put(round(cx + radius * math.cos(angle)), round(cy + radius * math.sin(angle)), colour)

    def triangle(self, apex, left, right, colour):
        """A triangle standing on a level base from left to right, apex above it."""
        (ax, ay), (lx, base), (rx, _) = apex, left, right
        for y in range(ay, base + 1):
            share = (y - ay) / max(base - ay, 1)
            first = round(ax + (lx - ax) * share)
            last = round(ax + (rx - ax) * share)
            self.box(first, y, last - first + 1, 1, colour)

    def text(self, x, y, words, colour, scale=1):
        for i, letter in enumerate(words):
            for row, marks in enumerate(FONT[letter]):
                for column, mark in enumerate(marks):
                    if mark == "#":
                        self.box(x + (i * (GLYPH_WIDTH + 1) + column) * scale, y + row * scale,
                                 scale, scale, colour)

    def centred_text(self, centre_x, y, words, colour, scale=1):
        self.text(centre_x - text_width(words, scale) // 2, y, words, colour, scale)


def text_width(words, scale):
    return (len(words) * (GLYPH_WIDTH + 1) - 1) * scale


class HotSpot:
    def __init__(self, left, top, width, height, link):
        self.left, self.top, self.width, self.height, self.link = left, top, width, height, link

    def line(self):
        return f"{self.left} {self.top} {self.width} {self.height} <{self.link}>"


def button(canvas, left, top, width, height, label, fill, ink, scale):
    """A framed box with a centred label; returns its hot spot rectangle."""
    canvas.box(left, top, width, height, fill)
    canvas.frame(left, top, width, height, ink, 2)
    canvas.centred_text(left + width // 2, top + (height - GLYPH_HEIGHT * scale) // 2, label, ink,
                        scale)
    return left, top, width, height


# The map: one box for each document of the start page, lines along the order of reading.
MAP_BOX_WIDTH, MAP_BOX_HEIGHT = 176, 64
MAP_COLUMNS = [24, 232, 440]
MAP_ROWS = [48, 152, 256, 360]
MAP_BOXES = [
    # (column, row, label, what it is about, link, fill)
    (0, 0, "START", "CONTENTS", "START.TXT", RED),
    (1, 0, "HELP", "EVERY KEY", "HELP.TXT", RED),
    (2, 0, "PICTURES", "ABOUT THESE", "PICTURES.TXT", RED),
    (0, 1, "MOVING", "PAGES, LINKS", "MOVING.TXT", GREEN),
    (1, 1, "LINKS", "WHERE TO", "LINKS.TXT", GREEN),
    (2, 1, "HISTORY", "GOING BACK", "HISTORY.TXT", GREEN),
    (2, 2, "SEARCH", "F AND B", "SEARCH.TXT", GREEN),
    (1, 2, "MARKING", "CLIPS, FLAGS", "MARKING.TXT", GREEN),
    (0, 2, "LOOKUP", "THE GLOSSARY", "LOOKUP.TXT", GREEN),
    (0, 3, "SETUP", "COLOURS, KEYS", "SETUP.TXT", GREEN),
    (1, 3, "QUIZ", "TEN QUESTIONS", "QUIZ.TXT", MAGENTA),
    (2, 3, "AUTHORS", "YOUR OWN", "AUTHORS.TXT", RED),
]
# The chapters in the order that each one's last line leads to the next, from the start page.
MAP_ROUTE = ["START", "MOVING", "LINKS", "HISTORY", "SEARCH", "MARKING", "LOOKUP", "SETUP", "QUIZ"]


def map_picture():
    canvas = Canvas(640, 480, BLUE)
    canvas.centred_text(320, 14, "THE DEMO AT A GLANCE", WHITE, 3)
    centres = {}
    for column, row, label, _, _, _ in MAP_BOXES:
        centres[label] = (MAP_COLUMNS[column] + MAP_BOX_WIDTH // 2, MAP_ROWS[row] + MAP_BOX_HEIGHT // 2)
    for here, there in zip(MAP_ROUTE, MAP_ROUTE[1:]):
        canvas.line(*centres[here], *centres[there], YELLOW, 4)
    spots = []
    for column, row, label, about, link, fill in MAP_BOXES:
        left, top = MAP_COLUMNS[column], MAP_ROWS[row]
        canvas.box(left, top, MAP_BOX_WIDTH, MAP_BOX_HEIGHT, fill)
        canvas.frame(left, top, MAP_BOX_WIDTH, MAP_BOX_HEIGHT, WHITE, 2)
        canvas.centred_text(left + MAP_BOX_WIDTH // 2, top + 10, label, WHITE, 3)
        canvas.centred_text(left + MAP_BOX_WIDTH // 2, top + 40, about, YELLOW, 2)
        spots.append(HotSpot(left, top, MAP_BOX_WIDTH, MAP_BOX_HEIGHT, link))
    canvas.centred_text(320, 446, "UP, DOWN: ANOTHER BOX   ENTER: OPEN IT   ESC: BACK", LIGHT_CYAN, 2)
    return canvas, spots


def lines_picture():
    """Black lines on white: curves made of straight lines, and rings of circles."""
    ink, paper = 0, 1
    canvas = Canvas(640, 480, paper)
    canvas.frame(8, 8, 624, 464, ink, 3)
    canvas.text(32, 28, "TWO COLOURS", ink, 3)
    canvas.text(32, 60, "CURVES MADE OF STRAIGHT LINES", ink, 2)
    # A square whose corners are joined by 24 lines each: four curves meet in the middle.
    left, top, size, count = 40, 100, 320, 24
    canvas.frame(left, top, size, size, ink)
    for i in range(count + 1):
        step = size * i // count
        canvas.line(left, top + step, left + step, top + size, ink)
        canvas.line(left + step, top, left + size, top + step, ink)
        canvas.line(left + size - step, top, left, top + step, ink)
        canvas.line(left + size, top + size - step, left + step, top + size, ink)
    # Twelve circles round one centre.
    cx, cy, radius = 500, 250, 60
    for i in range(12):
        angle = 2 * math.pi * i / 12
        canvas.circle(round(cx + radius * math.cos(angle)), round(cy + radius * math.sin(angle)),
                      radius, ink)
    canvas.circle(cx, cy, 2 * radius, ink)
    spots = [
        HotSpot(*button(canvas, 400, 408, 96, 40, "MAP", paper, ink, 3), "MAP.PCX"),
        HotSpot(*button(canvas, 512, 408, 112, 40, "SCENE", paper, ink, 3), "SCENE.PCX"),
    ]
    return canvas, spots


def wave(x, base, height, length, phase=0.0):
    return round(base - height * math.sin(2 * math.pi * x / length + phase))


def scene_picture():
    """A house by a lake on a summer day, in the sixteen colours."""
    canvas = Canvas(640, 480, LIGHT_BLUE)
    for cx, cy, r in [(140, 120, 26), (176, 110, 34), (214, 124, 24), (360, 70, 18), (388, 62, 24)]:
        canvas.disc(cx, cy, r, WHITE)
    sun_x, sun_y, sun_radius = 540, 96, 34
    for i in range(12):
        angle = 2 * math.pi * i / 12
        canvas.line(round(sun_x + 42 * math.cos(angle)), round(sun_y + 42 * math.sin(angle)),
                    round(sun_x + 56 * math.cos(angle)), round(sun_y + 56 * math.sin(angle)), YELLOW, 3)
    canvas.disc(sun_x, sun_y, sun_radius, YELLOW)
    for x in range(640):
        canvas.box(x, wave(x, 270, 30, 520, 1.0), 1, 480, GREEN)
    for x in range(640):
        canvas.box(x, wave(x, 330, 12, 300), 1, 480, LIGHT_GREEN)
    # The lake, with a few glints.
    for y in range(360, 440):
        half = int(150 * math.sqrt(max(1 - ((y - 400) / 40) ** 2, 0)))
        canvas.box(170 - half, y, 2 * half, 1, BLUE)
    for x, y in [(110, 390), (170, 410), (210, 380)]:
        canvas.box(x, y, 28, 2, LIGHT_CYAN)
    # The house: walls, roof, chimney, windows and door, and the path to it.
    canvas.box(400, 230, 44, 60, DARK_GREY)
    canvas.box(340, 270, 180, 120, LIGHT_RED)
    canvas.triangle((430, 190), (324, 270), (536, 270), RED)
    for left in (356, 464):
        canvas.box(left, 296, 40, 36, YELLOW)
        canvas.box(left + 19, 296, 2, 36, BLACK)
        canvas.box(left, 313, 40, 2, BLACK)
    door = (412, 322, 36, 68)
    canvas.box(*door, BROWN)
    canvas.box(438, 356, 4, 4, YELLOW)
    canvas.triangle((430, 390), (400, 479), (470, 479), GREY)
    # A tree, and a sign pointing to the line drawing.
    canvas.box(584, 300, 14, 90, BROWN)
    canvas.disc(591, 270, 42, BLACK)
    canvas.disc(591, 270, 40, GREEN)
    canvas.disc(578, 256, 14, LIGHT_GREEN)
    canvas.box(52, 300, 6, 60, BROWN)
    sign = button(canvas, 20, 266, 112, 40, "LINES", BROWN, WHITE, 3)
    canvas.text(20, 20, "A SCENE IN 16 COLOURS", BLACK, 3)
    spots = [
        HotSpot(sun_x - sun_radius, sun_y - sun_radius, 2 * sun_radius + 1, 2 * sun_radius + 1,
                "SUNSET.PCX"),
        HotSpot(*sign, "LINES.PCX"),
        HotSpot(*door, "MAP.PCX"),
    ]
    return canvas, spots


# The sunset's sky from the top down to the sea, and the sea from the horizon down.
SKY = [vga_hue(6, 0), vga_hue(3, 0), vga_hue(3, 2), vga_hue(3, 4), vga_hue(3, 6), vga_hue(0, 7),
       vga_hue(0, 8), vga_hue(0, 9), vga_hue(0, 10), vga_hue(0, 11), vga_hue(0, 12), vga_hue(1, 12)]
SEA = [vga_hue(0, 22), vga_hue(3, 21), vga_hue(3, 22), vga_hue(6, 21), vga_hue(6, 22), vga_hue(6, 0)]
# A 4 x 4 ordered dither, so that a band fades into the next instead of ending at a step.
DITHER = [[0, 8, 2, 10], [12, 4, 14, 6], [3, 11, 1, 9], [15, 7, 13, 5]]


def gradient(canvas, top, bottom, colours):
    span = (bottom - top) / (len(colours) - 1)
    for y in range(top, bottom):
        place = (y - top) / span
        band, share = int(place), place - int(place)
        for x in range(canvas.width):
            later = share * 16 > DITHER[y % 4][x % 4]
            canvas.put(x, y, colours[min(band + later, len(colours) - 1)])


def sunset_picture():
    """A sun going down into the sea between two hills, in the VGA's 256 colours."""
    canvas = Canvas(320, 200, 0)
    horizon = 120
    gradient(canvas, 0, horizon, SKY)
    gradient(canvas, horizon, 200, SEA)
    sun_x, sun_y, sun_radius = 160, 118, 22
    for y in range(sun_y - sun_radius, horizon):
        half = int(math.sqrt(max(sun_radius ** 2 - (y - sun_y) ** 2, 0)))
        canvas.box(sun_x - half, y, 2 * half + 1, 1, vga_hue(2, 12))
    for i, y in enumerate(range(horizon + 4, 170, 6)):
        half = 30 - 3 * i
        canvas.box(sun_x - half, y, 2 * half, 2, vga_hue(0, 11 + i % 2))
    for x in range(320):
        for ridge, colour in [(wave(x, 130, 40, 260, -0.6), vga_hue(6, 4)),
                              (wave(x, 150, 44, 300, 3.0), vga_hue(7, 0))]:
            if ridge < horizon:
                canvas.box(x, ridge, 1, horizon - ridge, colour)
    canvas.text(8, 8, "SUNSET", WHITE, 2)
    canvas.text(8, 26, "256 COLOURS", vga_hue(1, 12), 1)
    spots = [
        HotSpot(*button(canvas, 8, 172, 56, 20, "MAP", 0, WHITE, 2), "MAP.PCX"),
        HotSpot(*button(canvas, 248, 172, 64, 20, "SCENE", 0, WHITE, 2), "SCENE.PCX"),
    ]
    return canvas, spots


def run_length(row):
    """One line of one plane, coded: a byte of C0h + n (n up to 63) repeats the next byte n times;
    any other byte stands for itself, so a lone byte of C0h or more is written as a run of one."""
    out = bytearray()
    i = 0
    while i < len(row):
        value, count = row[i], 1
        while count < 63 and i + count < len(row) and row[i + count] == value:
            count += 1
        if count > 1 or value >= 0xC0:
            out += bytes([0xC0 | count, value])
        else:
            out.append(value)
        i += count
    return out


def bit_plane(indices, bit, bytes_per_line):
    """One bit of each colour index, eight pixels a byte, the leftmost in the top bit."""
    packed = bytearray(bytes_per_line)
    for x, index in enumerate(indices):
        if index >> bit & 1:
            packed[x // 8] |= 0x80 >> (x % 8)
    return packed


def pcx_header(width, height, bits, planes, bytes_per_line, palette):
    header = bytearray(128)
    header[0:4] = bytes([0x0A, 5, 1, bits])
    for offset, value in [(4, 0), (6, 0), (8, width - 1), (10, height - 1),
                          # The resolution fields give the screen the picture was drawn for.
                          (12, width), (14, height),
                          (66, bytes_per_line), (68, 1), (70, width), (72, height)]:
        header[offset:offset + 2] = value.to_bytes(2, "little")
    for i, colour in enumerate(palette[:16]):
        header[16 + 3 * i:19 + 3 * i] = bytes(colour)
    header[65] = planes
    return header


def pcx_file(canvas, colours):
    """The canvas as PCX: one plane of 1 bit for 2 colours, four planes of 1 bit for 16, one plane
    of 8 bits and the palette behind the marker 0Ch at the end for 256."""
    width, height = canvas.width, canvas.height
    if colours == 256:
        bits, planes, bytes_per_line = 8, 1, width + width % 2
        palette = vga_palette()
    else:
        bits, planes = 1, 1 if colours == 2 else 4
        bytes_per_line = (width + 15) // 16 * 2  # the format wants an even count
        palette = [(0, 0, 0), (255, 255, 255)] if colours == 2 else EGA_PALETTE
    data = bytearray(pcx_header(width, height, bits, planes, bytes_per_line, palette))
    for y in range(height):
        row = canvas.pixels[y * width:(y + 1) * width]
        if bits == 8:
            data += run_length(row + bytes(bytes_per_line - width))
        else:
            for plane in range(planes):
                data += run_length(bit_plane(row, plane, bytes_per_line))
    if colours == 256:
        data.append(0x0C)
        for colour in palette:
            data += bytes(colour)
    return bytes(data)


def region_file(spots):
    return "".join(spot.line() + "\r\n" for spot in spots).encode("ascii")


PICTURES = [
    ("MAP", map_picture, 16),
    ("LINES", lines_picture, 2),
    ("SCENE", scene_picture, 16),
    ("SUNSET", sunset_picture, 256),
]


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    for name, draw, colours in PICTURES:
        canvas, spots = draw()
        if max(canvas.pixels) >= colours:
            sys.exit(f"make_pictures: {name} uses a colour beyond its {colours}")
        with open(os.path.join(folder, name + ".PCX"), "wb") as out:
            out.write(pcx_file(canvas, colours))
        with open(os.path.join(folder, name + ".PCM"), "wb") as out:
            out.write(region_file(spots))


if __name__ == "__main__":
    main()
