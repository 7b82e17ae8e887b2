#!/usr/bin/env python3
"""Draws the aiming art into data/Image: the drag-start dot and the dash of the trajectory line.

    python3 tools/art/make_aim_art.py [DATA_DIR]

Both are white RGBA images (tinted by their materials and renderers), written with the standard
library's zlib as plain 8-bit RGBA PNGs.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_ui_art import save_png  # noqa: E402


def write_png(path, width, height, pixel):
    """pixel(x, y) -> (r, g, b, a) bytes, y from the top row."""
    rows = []
    for y in range(height):
        row = bytearray()
        for x in range(width):
            row.extend(pixel(x, y))
        rows.append(row)
    save_png(path, width, height, rows)


def soft_dot(size):
    """A white disc with a solid core and an alpha that falls off smoothly to the rim."""
    c = (size - 1) / 2.0

    def pixel(x, y):
        r = math.hypot(x - c, y - c) / (size / 2.0)
        if r >= 1.0:
            a = 0.0
        elif r <= 0.45:
            a = 1.0
        else:
            t = (r - 0.45) / 0.55
            a = (1.0 - t) ** 2 * (1.0 + 2.0 * t)  # smoothstep down to 0 at the rim
        return (255, 255, 255, int(round(a * 255)))

    return pixel


def dash(width, height, fraction):
    """One period of a dash along u: opaque for `fraction` of the width with soft ends."""
    on = width * fraction

    def pixel(x, y):
        u = x + 0.5
        edge = min(u, on - u)
        a = 0.0 if u > on else min(1.0, max(0.0, edge / 1.5))
        return (255, 255, 255, int(round(a * 255)))

    return pixel


def main():
    data = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "data")
    image = os.path.join(data, "Image")
    os.makedirs(image, exist_ok=True)
    write_png(os.path.join(image, "startPoint.png"), 128, 128, soft_dot(128))
    write_png(os.path.join(image, "TrajectoryDash.png"), 64, 4, dash(64, 4, 0.55))


if __name__ == "__main__":
    main()
