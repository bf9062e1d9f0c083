#!/bin/sh
# Writes the decoding fixtures into DIR: small PCX files made by decoders that no one here wrote
# (netpbm's ppmtopcx, Pillow, ImageMagick's convert), each with the pixels those tools read back
# from it (NAME.netpbm.ppm by pcxtoppm, NAME.pillow.ppm by Pillow) and, for 8-bit files, the
# 256 colours Pillow finds behind the 0Ch marker (NAME.pillow.pal). Run at test time:
#   make_fixtures.sh DIR
set -eu
dir=$1
python=/usr/bin/python3  # Debian's, the one with PIL
mkdir -p "$dir"
cd "$dir"
rm -f ./*.pcx ./*.ppm ./*.pal

# The source pictures: odd widths, so that lines end inside a byte and bytes per line get padded.
"$python" - <<'PY'
from PIL import Image

def picture(name, width, height, colour):
    im = Image.new("RGB", (width, height))
    im.putdata([colour(x, y) for y in range(height) for x in range(width)])
    im.save(name + ".src.ppm")
    return im

two = [(0, 0, 0), (255, 255, 255)]
four = [(0, 0, 0), (200, 30, 40), (20, 220, 60), (250, 250, 10)]
sixteen = [(r * 85, g * 85, b * 127) for r in range(4) for g in range(2) for b in range(2)]
picture("two", 21, 9, lambda x, y: two[(x * 3 + y * 5 + x * y) % 7 % 2])
picture("four", 19, 7, lambda x, y: four[(x + 2 * y + x * y) % 4])
picture("sixteen", 23, 6, lambda x, y: sixteen[(x * 7 + y * 3) % 16])
hundreds = [(i, i * 5 % 256, i * 23 % 256) for i in range(200)]
many = picture("many", 33, 11, lambda x, y: hundreds[(x * 37 + y * 11) % 200])
truecolour = picture("truecolour", 17, 5, lambda x, y: (x * 15, y * 60, (x * y * 9) % 256))

Image.open("two.src.ppm").convert("1", dither=Image.Dither.NONE).save("pillow-1bit.pcx")
many.quantize(colors=180, dither=Image.Dither.NONE).save("pillow-8bit.pcx")
truecolour.save("pillow-24bit.pcx")
PY

ppmtopcx two.src.ppm >netpbm-1bit.pcx 2>/dev/null
ppmtopcx -packed four.src.ppm >netpbm-2bit-packed.pcx 2>/dev/null
ppmtopcx -packed sixteen.src.ppm >netpbm-4bit-packed.pcx 2>/dev/null
ppmtopcx sixteen.src.ppm >netpbm-4planes.pcx 2>/dev/null
ppmtopcx -8bit many.src.ppm >netpbm-8bit.pcx 2>/dev/null
ppmtopcx -24bit truecolour.src.ppm >netpbm-24bit.pcx 2>/dev/null
# ImageMagick's own convert (a wrapper of the same name may stand earlier on PATH).
magick=$(command -v convert-im6.q16 || command -v convert)
"$magick" many.src.ppm -colors 60 -type Palette PCX:magick-8bit.pcx

for file in *.pcx; do
  name=${file%.pcx}
  pcxtoppm "$file" >"$name.netpbm.ppm" 2>/dev/null
done
"$python" - <<'PY'
import glob
from PIL import Image
for file in glob.glob("*.pcx"):
    name = file[:-4]
    try:
        im = Image.open(file)
        im.load()
    except OSError:  # Pillow reads fewer kinds than pcxtoppm: 2 bits packed, 4 planes
        continue
    if im.mode == "P":
        open(name + ".pillow.pal", "wb").write(bytes(im.getpalette()[:768]).ljust(768, b"\0"))
    im.convert("RGB").save(name + ".pillow.ppm")
PY
rm -f ./*.src.ppm
