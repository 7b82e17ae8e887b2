#!/usr/bin/env python3
"""Draws Carom's application icon (the desktop's launcher and window icon) into data/Icons as
"carom-<size>.png" for every hicolor size the desktop asks for.

The picture: a rounded table of teal felt in a dark frame, an orange ball low on the left whose
dotted path banks off the right cushion into three white pins. Every shape is a signed distance
function in icon space ([-1, 1] on both axes, y down), anti-aliased analytically, so each size is
drawn sharp rather than scaled. Standard library only; the output is byte-for-byte reproducible.
Run from anywhere: python3 tools/art/make_app_icons.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_ui_art import box, circle, render, union, write_png  # noqa: E402

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data", "Icons")
SIZES = (16, 24, 32, 48, 64, 128, 256, 512)

FRAME = (43, 58, 85)
FELT = (38, 190, 176)
FELT_DARK = (24, 150, 140)
BALL = (255, 138, 61)
BALL_LIGHT = (255, 196, 150)
WHITE = (255, 255, 255)
PIN_STRIPE = (232, 72, 72)
SHADOW = (20, 30, 50)


def intersect(a, b):
    return lambda x, y: max(a(x, y), b(x, y))


def pin(cx, cy, s):
    """A bowling-pin silhouette standing at (cx, cy) (its foot), height about 3.2 s."""
    return union(circle(cx, cy - 2.55 * s, 0.55 * s), box(cx, cy - 1.8 * s, 0.32 * s, 0.5 * s, 0.2 * s),
                 circle(cx, cy - 0.85 * s, 0.85 * s), box(cx, cy - 0.3 * s, 0.62 * s, 0.3 * s, 0.2 * s))


def dots(points, r):
    return union(*[circle(x, y, r) for x, y in points])


def path_points(a, b, n):
    return [(a[0] + (b[0] - a[0]) * (i + 0.5) / n, a[1] + (b[1] - a[1]) * (i + 0.5) / n) for i in range(n)]


def layers(size):
    # Small icons drop the detail that would only blur: the path's dots and the pins' stripes.
    small = size < 32
    frame = box(0, 0, 0.94, 0.94, 0.34)
    felt = box(0, 0, 0.78, 0.78, 0.22)
    ball = (-0.38, 0.42)
    bank = (0.62, -0.06)
    out = [
        (frame, FRAME, 1.0, 0.0),
        (felt, FELT, 1.0, 0.0),
        (intersect(felt, box(0, 0.55, 0.9, 0.3)), FELT_DARK, 0.35, 0.2),
    ]
    if not small:
        out.append((dots(path_points(ball, bank, 5) + path_points(bank, (0.12, -0.42), 3), 0.045), WHITE, 0.85, 0.0))
    pins = [(-0.08, -0.18), (0.14, -0.26), (0.36, -0.18)]
    s = 0.13 if not small else 0.16
    for cx, cy in pins:
        out.append((circle(cx + 0.03, cy + 0.02, 0.12), SHADOW, 0.25, 0.08))
    for cx, cy in pins:
        out.append((pin(cx, cy, s), WHITE, 1.0, 0.0))
        if not small:
            out.append((intersect(pin(cx, cy, s), box(cx, cy - 1.72 * s, 1.0, 0.1 * s)), PIN_STRIPE, 1.0, 0.0))
    out.append((circle(ball[0] + 0.04, ball[1] + 0.05, 0.2), SHADOW, 0.3, 0.1))
    out.append((circle(ball[0], ball[1], 0.2), BALL, 1.0, 0.0))
    out.append((circle(ball[0] - 0.07, ball[1] - 0.07, 0.07), BALL_LIGHT, 0.9, 0.06))
    return out


def main():
    os.makedirs(OUT, exist_ok=True)
    for size in SIZES:
        # Transparent pixels stay black, as the icons have always been written.
        write_png(os.path.join(OUT, "carom-%d.png" % size), size, render(size, layers(size), base=(0, 0, 0)))


if __name__ == "__main__":
    main()
