#!/usr/bin/env python3
"""Draws the local ad network's art into data/Image/Publisher as PNG files.

- house_ad_0 .. house_ad_11: the house-ad card, a striped ball skin turning on a soft spotlight
  (one frame per 30 degrees of spin, cycled by the publisher SDK while an ad is up);
- banner_strip: the bottom banner's backdrop with a small ball and tail at its left end;
- rate_star_on: the rating dialog's star;
- btn_close: the ad's close button.

Shapes are evaluated per pixel with analytic anti-aliasing; standard library only, and the output
is byte-for-byte reproducible. Run from anywhere: python3 tools/art/make_ad_art.py
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_ui_art import save_png  # noqa: E402

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data", "Image", "Publisher")

INK = (43, 58, 85)
NIGHT = (24, 30, 52)
ACCENT = (255, 138, 61)
TEAL = (38, 190, 176)
GOLD = (255, 196, 46)
GOLD_DARK = (222, 140, 20)
OFF = (150, 162, 180)
WHITE = (255, 255, 255)

FRAMES = 12


def clamp01(v):
    return 0.0 if v < 0.0 else 1.0 if v > 1.0 else v


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def coverage(d, px):
    """Anti-aliased coverage of a signed distance `d` (negative inside) for a pixel of size px."""
    return clamp01(0.5 - d / px)


def over(dst, rgb, alpha):
    """Source-over of a straight-alpha colour onto a straight-alpha (r, g, b, a) pixel."""
    r, g, b, a = dst
    out_a = alpha + a * (1.0 - alpha)
    if out_a <= 0.0:
        return (0.0, 0.0, 0.0, 0.0)
    k = a * (1.0 - alpha)
    return ((rgb[0] * alpha + r * k) / out_a, (rgb[1] * alpha + g * k) / out_a, (rgb[2] * alpha + b * k) / out_a, out_a)


def rounded_box(x, y, hw, hh, r):
    qx = abs(x) - hw + r
    qy = abs(y) - hh + r
    return math.hypot(max(qx, 0.0), max(qy, 0.0)) + min(max(qx, qy), 0.0) - r


def star(x, y, r_out, r_in, points=5):
    """Distance to a star polygon (approximate; exact enough at the edge for anti-aliasing)."""
    ang = math.atan2(x, y)
    sector = 2.0 * math.pi / points
    a = (ang % sector) - sector / 2.0
    rad = math.hypot(x, y)
    px, py = rad * math.cos(a), abs(rad * math.sin(a))
    # Edge from the outer tip (r_out, 0) to the inner corner at half a sector.
    ax, ay = r_out, 0.0
    bx, by = r_in * math.cos(sector / 2.0), r_in * math.sin(sector / 2.0)
    ex, ey = bx - ax, by - ay
    t = clamp01(((px - ax) * ex + (py - ay) * ey) / (ex * ex + ey * ey))
    dx, dy = px - (ax + ex * t), py - (ay + ey * t)
    dist = math.hypot(dx, dy)
    inside = (ex * (py - ay) - ey * (px - ax)) > 0.0
    return -dist if inside else dist


def write_png(path, width, height, pixels):
    """pixels: (r, g, b, a) per pixel, row by row from the top; colour 0..255, alpha 0..1."""
    rows = []
    for y in range(height):
        row = bytearray()
        for x in range(width):
            r, g, b, a = pixels[y * width + x]
            row += bytes((int(round(r)), int(round(g)), int(round(b)), int(round(a * 255.0))))
        rows.append(row)
    save_png(path, width, height, rows)


def ball_colour(nx, ny, nz, spin):
    """Shaded colour of the striped skin at unit-sphere normal (nx, ny, nz), turned by `spin`."""
    # The skin turns about a tilted vertical axis: rotate the normal back into skin space.
    tilt = 0.35
    cy, sy = math.cos(tilt), math.sin(tilt)
    ux, uy, uz = nx, ny * cy - nz * sy, ny * sy + nz * cy
    cs, sn = math.cos(spin), math.sin(spin)
    sx, sz = ux * cs + uz * sn, -ux * sn + uz * cs
    lon = math.atan2(sx, sz)
    lat = math.asin(max(-1.0, min(1.0, uy)))
    band = math.sin(lon * 3.0)
    base = ACCENT if band > 0.0 else WHITE
    # Soft edge between bands, and a teal belt round the equator.
    edge = clamp01(abs(band) * 6.0)
    base = mix(mix(ACCENT, WHITE, 0.5), base, edge)
    if abs(lat) < 0.16:
        base = mix(base, TEAL, clamp01((0.16 - abs(lat)) * 40.0))
    lx, ly, lz = -0.45, -0.6, 0.66  # light from the upper left, towards the viewer
    diffuse = max(0.0, nx * lx + ny * ly + nz * lz)
    hx, hy, hz = lx, ly, lz + 1.0
    hl = math.sqrt(hx * hx + hy * hy + hz * hz)
    spec = max(0.0, (nx * hx + ny * hy + nz * hz) / hl) ** 40
    shade = 0.35 + 0.75 * diffuse
    c = tuple(min(255.0, v * shade) for v in base)
    return mix(c, WHITE, spec * 0.85)


def house_ad(frame, size=480):
    px = 2.0 / size
    spin = frame * 2.0 * math.pi / FRAMES
    pixels = []
    for j in range(size):
        y = (j + 0.5) * px - 1.0
        for i in range(size):
            x = (i + 0.5) * px - 1.0
            # Card: rounded square with a vertical gradient and a spotlight behind the ball.
            d_card = rounded_box(x, y, 0.98, 0.98, 0.16)
            a = coverage(d_card, px)
            if a <= 0.0:
                pixels.append((0.0, 0.0, 0.0, 0.0))
                continue
            bg = mix((52, 70, 120), NIGHT, clamp01((y + 1.0) / 2.0))
            glow = clamp01(1.0 - math.hypot(x, y + 0.05) / 0.95)
            bg = mix(bg, (90, 120, 190), glow * glow)
            p = (bg[0], bg[1], bg[2], a)
            # Floor shadow under the ball.
            sd = math.hypot(x / 0.55, (y - 0.62) / 0.11) - 1.0
            p = over(p, NIGHT, 0.55 * clamp01(-sd * 2.0) * a)
            # Motion arcs around the ball, rotating with it.
            r = math.hypot(x, y + 0.05)
            ang = math.atan2(y + 0.05, x) + spin * 0.5
            if 0.64 < r < 0.70:
                arc = math.cos(ang * 2.0)
                if arc > 0.55:
                    p = over(p, TEAL, 0.8 * coverage(abs(r - 0.67) - 0.025, px) * clamp01((arc - 0.55) * 8.0))
            # The ball.
            br = 0.52
            bx, by = x, y + 0.05
            d_ball = math.hypot(bx, by) - br
            cov = coverage(d_ball, px)
            if cov > 0.0:
                nx, ny = bx / br, by / br
                nz = math.sqrt(max(0.0, 1.0 - nx * nx - ny * ny))
                p = over(p, ball_colour(nx, ny, nz, spin), cov)
            pixels.append(p)
    return size, size, pixels


def banner(width=1080, height=150):
    pixels = []
    px = 1.0
    for j in range(height):
        y = j + 0.5
        t = y / height
        for i in range(width):
            x = i + 0.5
            c = mix((40, 52, 92), NIGHT, t)
            # A fine accent line along the top edge.
            if y < 6.0:
                c = mix(c, ACCENT, clamp01(6.0 - y) * 0.9)
            p = (c[0], c[1], c[2], 1.0)
            # Tail: a tapering streak behind the ball.
            cy = height * 0.55
            if 40.0 < x < 150.0:
                k = (x - 40.0) / 110.0
                half = 4.0 + 16.0 * k
                d = abs(y - cy) - half
                p = over(p, TEAL, coverage(d, px) * (0.15 + 0.6 * k))
            # Ball.
            d = math.hypot(x - 175.0, y - cy) - 38.0
            cov = coverage(d, px)
            if cov > 0.0:
                nx, ny = (x - 175.0) / 38.0, (y - cy) / 38.0
                nz = math.sqrt(max(0.0, 1.0 - nx * nx - ny * ny))
                p = over(p, ball_colour(nx, ny, nz, 0.6), cov)
            pixels.append(p)
    return width, height, pixels


def rate_star(on, size=160):
    px = 2.0 / size
    pixels = []
    for j in range(size):
        y = (j + 0.5) * px - 1.0
        for i in range(size):
            x = (i + 0.5) * px - 1.0
            d = star(x, y - 0.04, 0.92, 0.42)
            p = (0.0, 0.0, 0.0, 0.0)
            if on:
                fill = mix(GOLD, GOLD_DARK, clamp01((y + 1.0) / 2.0))
                p = over(p, fill, coverage(d, px))
                # A lighter facet on the upper left.
                p = over(p, WHITE, 0.25 * coverage(d + 0.12, px) * clamp01(-(x + y) * 1.2))
            else:
                p = over(p, OFF, coverage(abs(d) - 0.06, px))
            pixels.append(p)
    return size, size, pixels


def close_button(size=120):
    px = 2.0 / size
    pixels = []
    for j in range(size):
        y = (j + 0.5) * px - 1.0
        for i in range(size):
            x = (i + 0.5) * px - 1.0
            p = over((0.0, 0.0, 0.0, 0.0), NIGHT, 0.85 * coverage(math.hypot(x, y) - 0.96, px))
            p = over(p, WHITE, coverage(abs(math.hypot(x, y) - 0.9) - 0.05, px))
            # The cross: two rounded bars at 45 degrees.
            u, v = (x + y) * math.sqrt(0.5), (x - y) * math.sqrt(0.5)
            d1 = rounded_box(u, v, 0.5, 0.09, 0.09)
            d2 = rounded_box(v, u, 0.5, 0.09, 0.09)
            p = over(p, WHITE, coverage(min(d1, d2), px))
            pixels.append(p)
    return size, size, pixels


def main():
    os.makedirs(OUT, exist_ok=True)
    jobs = [(f"house_ad_{k}", lambda k=k: house_ad(k)) for k in range(FRAMES)]
    jobs += [
        ("banner_strip", banner),
        ("rate_star_on", lambda: rate_star(True)),
        ("btn_close", close_button),
    ]
    for name, make in jobs:
        w, h, pixels = make()
        write_png(os.path.join(OUT, name + ".png"), w, h, pixels)
        print(f"{name}.png {w}x{h}")


if __name__ == "__main__":
    main()
