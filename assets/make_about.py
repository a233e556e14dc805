#!/usr/bin/env python3
"""Draws the About box picture: a warm evening sky over two hills, 350 x 263.

Writes about.ppm beside itself; turn it into the JPEG the program embeds with

    cjpeg -quality 85 -optimize -outfile about.jpg about.ppm

(cjpeg comes with libjpeg-turbo-progs). The JPEG is committed, so building
needs neither this script nor cjpeg.
"""
import math
from pathlib import Path

HERE = Path(__file__).resolve().parent
WIDTH, HEIGHT = 350, 263

TOP = (150, 12, 16)  # deep red at the top of the sky
HORIZON = (246, 120, 24)  # orange just above the hills
SUN = (255, 196, 70)
SUN_CENTRE, SUN_RADIUS = (262, 150), 46
FAR_HILL = (196, 48, 20)
NEAR_HILL = (120, 16, 14)


def mix(a, b, t):
    return tuple(round(x + (y - x) * t) for x, y in zip(a, b))


def far_hill(x):
    return 196 - 26 * math.sin(x / 58.0 + 0.4)


def near_hill(x):
    return 232 - 18 * math.cos(x / 41.0) - 0.08 * x


def pixel(x, y):
    if y >= near_hill(x):
        return NEAR_HILL
    if y >= far_hill(x):
        return FAR_HILL
    sky = mix(TOP, HORIZON, min(1.0, y / 200.0))
    d = math.hypot(x - SUN_CENTRE[0], y - SUN_CENTRE[1])
    if d <= SUN_RADIUS:
        return SUN
    # A soft glow around the sun fades into the sky.
    glow = max(0.0, 1.0 - (d - SUN_RADIUS) / 60.0)
    return mix(sky, SUN, 0.45 * glow * glow)


def main():
    rows = bytearray()
    for y in range(HEIGHT):
        for x in range(WIDTH):
            rows += bytes(pixel(x, y))
    header = b"P6\n%d %d\n255\n" % (WIDTH, HEIGHT)
    (HERE / "about.ppm").write_bytes(header + bytes(rows))


if __name__ == "__main__":
    main()
