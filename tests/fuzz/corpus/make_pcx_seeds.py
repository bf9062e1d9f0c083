#!/usr/bin/python3
"""Writes the seeds of fuzz_pcx_decoder into corpus/pcx_decoder: small PCX files, each malformed
the way files that broke other decoders were. Run from anywhere: corpus/make_pcx_seeds.py"""
import os
import struct

here = os.path.join(os.path.dirname(os.path.abspath(__file__)), "pcx_decoder")


def header(bits=8, planes=1, xmin=0, ymin=0, xmax=15, ymax=7, hres=0, vres=0, bpl=16, version=5):
    h = bytearray(128)
    h[0:4] = bytes([0x0A, version, 1, bits])
    h[4:16] = struct.pack("<6H", xmin, ymin, xmax, ymax, hres, vres)
    h[65] = planes
    h[66:68] = struct.pack("<H", bpl)
    return bytes(h)


palette = b"\x0c" + bytes(range(256)) * 3
seeds = {
    "good-8bit": header() + b"\xc8\x05" * 16 + palette,
    "good-4planes": header(bits=1, planes=4, xmax=15, bpl=2) + b"\xc8\xaa" * 8,
    "bytes-per-line-too-small": header(bpl=4) + b"\xc4\x01" * 8,
    "bytes-per-line-odd": header(xmax=14, bpl=15) + b"\xcf\x02" * 8,
    "run-across-lines": header() + b"\xff\x03" * 3,
    "run-across-end": header(ymax=0) + b"\xff\x04",
    "run-marker-last": header() + b"\x01\x02\xc5",
    "planes-5": header(bits=1, planes=5, bpl=2) + b"\x00" * 80,
    "bits-3": header(bits=3, bpl=6) + b"\x00" * 48,
    "planes-4-bits-8": header(planes=4) + b"\x00" * 512,
    "xmax-below-xmin": header(xmin=20, xmax=3) + b"\x00" * 64,
    "window-65535": header(xmax=65535, ymax=65535, bpl=65535) + b"\xff\x07" * 64,
    "palette-missing": header(hres=320, vres=200) + b"\xc8\x05" * 16,
    "palette-short": header(hres=320, vres=200) + b"\xc8\x05" * 16 + palette[:400],
    "only-header": header(),
    "24bit": header(planes=3, xmax=3, ymax=1, bpl=4) + bytes(range(24)),
    "cga-2bit": header(bits=2, hres=320, vres=200, bpl=4) + b"\xe0\x1b",
}
os.makedirs(here, exist_ok=True)
for name, data in seeds.items():
    with open(os.path.join(here, name + ".pcx"), "wb") as out:
        out.write(data)
