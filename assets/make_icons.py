#!/usr/bin/env python3
"""Draws the application icon, a page with three boxes laid out on it, as PNG
files in the sizes the desktop's icon theme wants."""
import struct
import sys
import zlib
from pathlib import Path

SIZES = (16, 24, 32, 48, 64, 128, 256)
CLEAR = (0, 0, 0, 0)
EDGE = (60, 60, 60, 255)
PAGE = (255, 255, 255, 255)
SKY = (166, 202, 240, 255)
RED = (220, 20, 20, 255)


def png(path, pixels):
    height, width = len(pixels), len(pixels[0])
    raw = b''.join(b'\0' + b''.join(bytes(p) for p in row) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack('>I', len(data)) + body + struct.pack('>I', zlib.crc32(body))

    header = struct.pack('>IIBBBBB', width, height, 8, 6, 0, 0, 0)
    Path(path).write_bytes(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', header) +
                           chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))


def icon(size):
    unit = size / 16
    pixels = [[CLEAR] * size for _ in range(size)]

    def fill(left, top, right, bottom, colour):
        for y in range(round(top * unit), round(bottom * unit)):
            for x in range(round(left * unit), round(right * unit)):
                pixels[y][x] = colour

    edge = max(1, round(unit * 0.5)) / unit
    fill(1.5, 0.5, 14.5, 15.5, EDGE)
    fill(1.5 + edge, 0.5 + edge, 14.5 - edge, 15.5 - edge, PAGE)
    fill(3.5, 2.5, 12.5, 6.5, SKY)
    fill(3.5, 8, 7.5, 14, RED)
    fill(8.5, 8, 12.5, 14, SKY)
    return pixels


if __name__ == '__main__':
    out = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).parent / 'icons')
    out.mkdir(parents=True, exist_ok=True)
    for size in SIZES:
        png(out / f'tarvelin-{size}.png', icon(size))
