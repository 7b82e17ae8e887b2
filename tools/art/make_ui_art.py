#!/usr/bin/env python3
"""Draws the screens' sprites (buttons, icons) into data/Image/UI as PNG files.

Every shape is a signed distance function in icon space ([-1, 1] on both axes, y down), so edges
are anti-aliased analytically at any size. Standard library only; the output is byte-for-byte
reproducible. Run from anywhere: python3 tools/art/make_ui_art.py
"""
import math
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data", "Image", "UI")

# Palette shared with the screen prefabs.
WHITE = (255, 255, 255)
INK = (43, 58, 85)
ACCENT = (255, 138, 61)
TEAL = (38, 190, 176)
OFF = (170, 182, 196)
GEM_LIGHT = (150, 236, 255)
GEM_MID = (64, 200, 250)
GEM_DARK = (28, 140, 220)
GEM_DEEP = (20, 104, 190)
SHADOW = (20, 30, 50)


# ---- distance functions (negative inside) ----
def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def box(cx, cy, hw, hh, r=0.0):
    def f(x, y):
        qx = abs(x - cx) - hw + r
        qy = abs(y - cy) - hh + r
        return math.hypot(max(qx, 0.0), max(qy, 0.0)) + min(max(qx, qy), 0.0) - r
    return f


def segment(ax, ay, bx, by, r):
    def f(x, y):
        px, py, dx, dy = x - ax, y - ay, bx - ax, by - ay
        h = max(0.0, min(1.0, (px * dx + py * dy) / (dx * dx + dy * dy)))
        return math.hypot(px - dx * h, py - dy * h) - r
    return f


def arc(cx, cy, r, w, a0, a1):
    """A stroke of half-width w along the circle of radius r from angle a0 to a1 (radians, y down)."""
    e0 = (cx + r * math.cos(a0), cy + r * math.sin(a0))
    e1 = (cx + r * math.cos(a1), cy + r * math.sin(a1))

    def f(x, y):
        a = math.atan2(y - cy, x - cx)
        if a0 <= a <= a1:
            return abs(math.hypot(x - cx, y - cy) - r) - w
        return min(math.hypot(x - e0[0], y - e0[1]), math.hypot(x - e1[0], y - e1[1])) - w
    return f


def polygon(pts):
    def f(x, y):
        d = float("inf")
        inside = False
        n = len(pts)
        for i in range(n):
            ax, ay = pts[i]
            bx, by = pts[(i + 1) % n]
            dx, dy = bx - ax, by - ay
            px, py = x - ax, y - ay
            h = max(0.0, min(1.0, (px * dx + py * dy) / (dx * dx + dy * dy)))
            d = min(d, math.hypot(px - dx * h, py - dy * h))
            if (ay > y) != (by > y) and x < ax + (y - ay) * dx / dy:
                inside = not inside
        return -d if inside else d
    return f


def union(*fs):
    return lambda x, y: min(f(x, y) for f in fs)


def subtract(a, b):
    return lambda x, y: max(a(x, y), -b(x, y))


def rotated(f, angle, cx=0.0, cy=0.0):
    c, s = math.cos(-angle), math.sin(-angle)
    return lambda x, y: f(cx + (x - cx) * c - (y - cy) * s, cy + (x - cx) * s + (y - cy) * c)


def offset(f, r):
    return lambda x, y: f(x, y) - r


# ---- raster ----
def render(size, layers, base=None):
    """layers: (distance function, rgb, alpha, softness in icon units); later layers on top.
    base: the colour left in fully transparent pixels (the first layer's unless given)."""
    px = 2.0 / size
    if base is None:
        base = layers[0][1]
    rows = []
    for j in range(size):
        y = -1.0 + (j + 0.5) * px
        row = bytearray()
        for i in range(size):
            x = -1.0 + (i + 0.5) * px
            r, g, b = base
            a = 0.0
            for f, col, alpha, soft in layers:
                d = f(x, y)
                width = max(px, soft)
                cov = max(0.0, min(1.0, 0.5 - d / width)) * alpha
                if cov <= 0.0:
                    continue
                na = cov + a * (1.0 - cov)
                r = (col[0] * cov + r * a * (1.0 - cov)) / na
                g = (col[1] * cov + g * a * (1.0 - cov)) / na
                b = (col[2] * cov + b * a * (1.0 - cov)) / na
                a = na
            row += bytes((int(r + 0.5), int(g + 0.5), int(b + 0.5), int(a * 255 + 0.5)))
        rows.append(bytes(row))
    return rows


def save_png(path, width, height, rows):
    """Writes an 8-bit RGBA PNG. rows: one bytes-like of width * 4 bytes (straight alpha) per row,
    top row first; no row filter, deflate level 9, so the same pixels give the same file."""
    raw = b"".join(b"\x00" + bytes(r) for r in rows)

    def chunk(tag, data):
        c = struct.pack(">I", len(data)) + tag + data
        return c + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def write_png(path, size, rows):
    """A square sprite of `size` pixels, rows as render() gives them."""
    save_png(path, size, size, rows)


def write_sprites(sprites, out=OUT):
    """sprites: name -> (size, layers); each is rendered and written as <out>/<name>.png."""
    os.makedirs(out, exist_ok=True)
    for name, (size, layers) in sorted(sprites.items()):
        path = os.path.join(out, name + ".png")
        write_png(path, size, render(size, layers))
        print("wrote", os.path.relpath(path))


# ---- glyphs (white on the button disc) ----
def gear():
    teeth = [rotated(box(0.0, -0.52, 0.11, 0.14, 0.04), k * math.pi / 4) for k in range(8)]
    body = union(circle(0, 0, 0.42), *teeth)
    return subtract(body, circle(0, 0, 0.17))


def speaker():
    return union(box(-0.30, 0.0, 0.11, 0.15, 0.04), polygon([(-0.26, -0.15), (0.02, -0.40), (0.02, 0.40), (-0.26, 0.15)]))


def sound_waves():
    return union(arc(0.06, 0.0, 0.22, 0.05, -0.85, 0.85), arc(0.06, 0.0, 0.40, 0.05, -0.85, 0.85))


def cross(cx, cy, s, w):
    return union(segment(cx - s, cy - s, cx + s, cy + s, w), segment(cx - s, cy + s, cx + s, cy - s, w))


def note():
    heads = union(rotated(box(-0.22, 0.30, 0.15, 0.11, 0.11), -0.35, -0.22, 0.30),
                  rotated(box(0.24, 0.20, 0.15, 0.11, 0.11), -0.35, 0.24, 0.20))
    stems = union(box(-0.10, -0.04, 0.045, 0.32), box(0.36, -0.14, 0.045, 0.32))
    beam = polygon([(-0.145, -0.30), (0.405, -0.44), (0.405, -0.28), (-0.145, -0.14)])
    return union(heads, stems, beam)


def phone():
    outer = box(0.0, 0.0, 0.20, 0.36, 0.08)
    return union(subtract(outer, box(0.0, -0.02, 0.13, 0.25, 0.02)), circle(0.0, 0.29, 0.035))


def buzz():
    return union(segment(-0.34, -0.16, -0.34, 0.16, 0.045), segment(-0.46, -0.08, -0.46, 0.08, 0.045),
                 segment(0.34, -0.16, 0.34, 0.16, 0.045), segment(0.46, -0.08, 0.46, 0.08, 0.045))


def slash():
    return segment(-0.42, -0.42, 0.42, 0.42, 0.06)


def disc_layers(fill):
    return [
        (circle(0.0, 0.06, 0.86), SHADOW, 0.28, 0.12),  # soft drop shadow
        (circle(0.0, 0.0, 0.86), fill, 1.0, 0.0),
        (arc(0.0, 0.0, 0.80, 0.025, -2.6, -0.55), WHITE, 0.35, 0.0),  # rim light
    ]


def button(fill, glyph, glyph_color=WHITE, cut=None):
    layers = disc_layers(fill)
    if cut is not None:
        # A slash through the glyph with a gap of the disc's colour around it.
        layers.append((subtract(glyph, offset(cut, 0.06)), glyph_color, 1.0, 0.0))
        layers.append((cut, glyph_color, 1.0, 0.0))
    else:
        layers.append((glyph, glyph_color, 1.0, 0.0))
    return layers


def diamond():
    top, mid, bot = -0.50, -0.16, 0.72
    xs = [-0.78, -0.36, 0.0, 0.36, 0.78]
    crown = [(-0.42, top), (0.42, top)]
    facets = [
        (polygon([(-0.78, mid), crown[0], (-0.20, mid)]), GEM_MID),
        (polygon([(-0.20, mid), crown[0], crown[1], (0.20, mid)]), GEM_LIGHT),
        (polygon([(0.20, mid), crown[1], (0.78, mid)]), GEM_MID),
        (polygon([(xs[0], mid), (xs[1] + 0.16, mid), (0.0, bot)]), GEM_DARK),
        (polygon([(xs[1] + 0.16, mid), (xs[3] - 0.16, mid), (0.0, bot)]), GEM_MID),
        (polygon([(xs[3] - 0.16, mid), (xs[4], mid), (0.0, bot)]), GEM_DEEP),
    ]
    outline = polygon([(-0.78, mid), crown[0], crown[1], (0.78, mid), (0.0, bot)])
    layers = [(offset(outline, 0.02), SHADOW, 0.25, 0.10)]
    layers.append((offset(outline, 0.05), WHITE, 1.0, 0.0))
    for f, col in facets:
        layers.append((offset(f, 0.004), col, 1.0, 0.0))
    layers.append((segment(-0.46, -0.30, -0.30, -0.42, 0.035), WHITE, 0.9, 0.0))  # glint
    return layers


def hand():
    finger = segment(-0.05, -0.62, -0.05, 0.05, 0.13)
    palm = box(0.10, 0.36, 0.32, 0.30, 0.16)
    knuckles = union(segment(0.13, 0.02, 0.13, 0.12, 0.12), segment(0.35, 0.06, 0.35, 0.14, 0.11))
    thumb = segment(-0.30, 0.20, -0.12, 0.44, 0.11)
    shape = union(finger, palm, knuckles, thumb)
    return [
        (offset(shape, 0.09), SHADOW, 0.22, 0.12),
        (offset(shape, 0.06), INK, 1.0, 0.0),
        (shape, WHITE, 1.0, 0.0),
        (segment(-0.05, -0.55, -0.05, -0.45, 0.03), (225, 232, 240), 1.0, 0.0),  # nail
    ]


def ring():
    return [(arc(0.0, 0.0, 0.80, 0.07, -math.pi, math.pi), WHITE, 1.0, 0.04)]


SPRITES = {
    "btn_gear": (160, button(WHITE, gear(), INK)),
    "btn_gear_on": (160, button(INK, gear(), WHITE)),
    "btn_sound_on": (160, button(TEAL, union(speaker(), sound_waves()))),
    "btn_sound_off": (160, button(OFF, union(speaker(), cross(0.30, 0.0, 0.14, 0.05)))),
    "btn_music_on": (160, button(ACCENT, note())),
    "btn_music_off": (160, button(OFF, note(), cut=slash())),
    "btn_vibrate_on": (160, button((120, 110, 235), union(phone(), buzz()))),
    "btn_vibrate_off": (160, button(OFF, union(phone(), buzz()), cut=slash())),
    "icon_diamond": (128, diamond()),
    "icon_hand": (192, hand()),
    "ring_pulse": (192, ring()),
}


def main():
    write_sprites(SPRITES)


if __name__ == "__main__":
    main()
