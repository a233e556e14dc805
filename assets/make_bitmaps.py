#!/usr/bin/env python3
"""Draws the two 17 x 17 handle bitmaps the editor reads at run time.

The bottom-left pixel of each is the colour the editor leaves out when it
draws a handle, so the background is magenta and nothing else uses it.
"""
import struct
import sys
from pathlib import Path

SIZE = 17
KEY = (255, 0, 255)


def write_bmp(path, pixels):
    """pixels[y][x] = (r, g, b), row 0 at the top; writes a 24-bit BMP."""
    row_bytes = (SIZE * 3 + 3) // 4 * 4
    body = bytearray()
    for row in reversed(pixels):
        line = bytearray()
        for r, g, b in row:
            line += bytes((b, g, r))
        line += bytes(row_bytes - len(line))
        body += line
    header = struct.pack('<2sIHHI', b'BM', 14 + 40 + len(body), 0, 0, 14 + 40)
    info = struct.pack('<IiiHHIIiiII', 40, SIZE, SIZE, 1, 24, 0, len(body), 2835, 2835, 0, 0)
    Path(path).write_bytes(header + info + body)


def sizer():
    # A resize grip: three diagonal ridges towards the bottom-right corner.
    dark, light = (64, 64, 64), (255, 255, 255)
    pixels = [[KEY] * SIZE for _ in range(SIZE)]
    for y in range(SIZE):
        for x in range(SIZE):
            d = x + y - (SIZE - 1)
            if d in (1, 2, 6, 7, 11, 12):
                pixels[y][x] = dark
            elif d in (3, 8, 13):
                pixels[y][x] = light
    # A thin frame on the right and bottom edges marks the corner.
    for i in range(SIZE):
        pixels[SIZE - 1][i] = dark if i > 0 else KEY
        pixels[i][SIZE - 1] = dark
    return pixels


def plus():
    # A white plus on a round green button.
    green, white, rim = (40, 150, 60), (255, 255, 255), (20, 90, 35)
    pixels = [[KEY] * SIZE for _ in range(SIZE)]
    c = (SIZE - 1) / 2
    for y in range(SIZE):
        for x in range(SIZE):
            r2 = (x - c) ** 2 + (y - c) ** 2
            if r2 <= 8.0 ** 2:
                pixels[y][x] = rim if r2 > 7.0 ** 2 else green
    for i in range(4, SIZE - 4):
        for w in (-1, 0, 1):
            pixels[int(c) + w][i] = white
            pixels[i][int(c) + w] = white
    return pixels


if __name__ == '__main__':
    out = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).parent)
    write_bmp(out / 'sizer.bmp', sizer())
    write_bmp(out / 'plus.bmp', plus())
