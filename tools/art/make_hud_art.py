#!/usr/bin/env python3
"""Draws the sprites of the in-game screens (HUD, game over, win, pause) into data/Image/UI.

Same technique and palette as make_ui_art.py (signed distance shapes in icon space [-1, 1], y
down, anti-aliased analytically), whose shape and raster helpers it reuses. Standard library
only; reproducible byte for byte. Run from anywhere: python3 tools/art/make_hud_art.py
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_ui_art import (  # noqa: E402
    ACCENT, GEM_DARK, GEM_DEEP, GEM_LIGHT, GEM_MID, INK, OFF, SHADOW, TEAL, WHITE,
    arc, box, button, circle, diamond, offset, polygon, rotated, segment, subtract, union,
    write_sprites)

RED = (255, 84, 84)
GOLD = (255, 196, 46)
VIOLET = (132, 102, 240)
SKY = (64, 170, 250)
PIXEL = (178, 98, 255)
BADGE_INK = (30, 38, 62)


# ---- glyphs ----
def skip_glyph():
    return union(polygon([(-0.42, -0.30), (-0.02, 0.0), (-0.42, 0.30)]),
                 polygon([(-0.04, -0.30), (0.36, 0.0), (-0.04, 0.30)]),
                 box(0.42, 0.0, 0.05, 0.30, 0.02))


def reset_glyph():
    ring_ = arc(0.0, 0.02, 0.30, 0.07, -math.pi * 0.95, math.pi * 0.55)
    head = polygon([(-0.46, -0.10), (-0.16, -0.10), (-0.31, 0.16)])
    return union(ring_, rotated(head, math.pi, -0.31, 0.0))


def skill_glyph():
    return union(circle(-0.26, 0.14, 0.16), circle(0.26, 0.14, 0.16), circle(0.0, -0.22, 0.19))


def line_glyph():
    dots = [circle(-0.40 + 0.16 * k, 0.30 - 0.05 * k * k * 0.9 + 0.02 * k, 0.055) for k in range(4)]
    ball = circle(0.30, -0.22, 0.15)
    return union(ball, *dots)


def shop_glyph():
    body = polygon([(-0.40, -0.16), (0.40, -0.16), (0.32, 0.40), (-0.32, 0.40)])
    handle = arc(0.0, -0.16, 0.20, 0.05, -math.pi, 0.0)
    return subtract(union(body, handle), circle(0.0, 0.12, 0.10))


def play_glyph():
    return polygon([(-0.22, -0.32), (0.34, 0.0), (-0.22, 0.32)])


def pause_glyph():
    return union(box(-0.17, 0.0, 0.09, 0.30, 0.04), box(0.17, 0.0, 0.09, 0.30, 0.04))


def home_glyph():
    roof = polygon([(-0.42, 0.0), (0.0, -0.40), (0.42, 0.0)])
    house = box(0.0, 0.16, 0.28, 0.24, 0.04)
    return subtract(union(roof, house), box(0.0, 0.28, 0.08, 0.13, 0.02))


def check_glyph():
    return union(segment(-0.30, 0.02, -0.08, 0.24, 0.08), segment(-0.08, 0.24, 0.32, -0.20, 0.08))


def star(cx, cy, r_out, r_in, points=5, turn=-math.pi / 2):
    pts = []
    for k in range(points * 2):
        r = r_out if k % 2 == 0 else r_in
        a = turn + k * math.pi / points
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return polygon(pts)


# ---- sprites ----
def disc(fill, glyph, glyph_color=WHITE):
    return button(fill, glyph, glyph_color)


def point(fill, ring_col, inner=None, inner_col=WHITE):
    layers = [
        (circle(0.0, 0.08, 0.80), SHADOW, 0.22, 0.12),
        (circle(0.0, 0.0, 0.80), ring_col, 1.0, 0.0),
        (circle(0.0, 0.0, 0.60), fill, 1.0, 0.0),
    ]
    if inner is not None:
        layers.append((inner, inner_col, 1.0, 0.0))
    return layers


def pixel_point():
    # A blocky "pixel" gem for the odd groups' last level.
    cells = [(-1, -2), (0, -2), (-2, -1), (-1, -1), (0, -1), (1, -1), (-2, 0), (-1, 0), (0, 0), (1, 0),
             (-1, 1), (0, 1)]
    s = 0.22
    blocks = union(*[box((cx + 0.5) * s, (cy + 0.5) * s, s / 2 - 0.01, s / 2 - 0.01) for cx, cy in cells])
    return [
        (offset(blocks, 0.10), SHADOW, 0.25, 0.12),
        (offset(blocks, 0.07), WHITE, 1.0, 0.0),
        (blocks, PIXEL, 1.0, 0.0),
        (box(-0.33, -0.33, 0.08, 0.08), (226, 200, 255), 1.0, 0.0),
    ]


def badge_dot():
    return [
        (circle(0.0, 0.06, 0.80), SHADOW, 0.25, 0.10),
        (circle(0.0, 0.0, 0.80), WHITE, 1.0, 0.0),
        (circle(0.0, 0.0, 0.66), RED, 1.0, 0.0),
        (box(0.0, -0.12, 0.09, 0.28, 0.06), WHITE, 1.0, 0.0),
        (circle(0.0, 0.33, 0.09), WHITE, 1.0, 0.0),
    ]


def ad_badge():
    # "Watch a video" tag for rewarded buttons: a rounded screen with a play triangle.
    screen = box(0.0, 0.0, 0.78, 0.56, 0.18)
    return [
        (offset(screen, 0.04), SHADOW, 0.22, 0.10),
        (offset(screen, 0.05), WHITE, 1.0, 0.0),
        (screen, GOLD, 1.0, 0.0),
        (polygon([(-0.18, -0.30), (0.30, 0.0), (-0.18, 0.30)]), WHITE, 1.0, 0.0),
    ]


def ring_track():
    return [(arc(0.0, 0.0, 0.86, 0.10, -math.pi, math.pi), WHITE, 1.0, 0.0)]


def confetti(side):
    # A burst of ribbons and stars fanning up and outwards from the lower inner corner; `side` -1
    # for the left burst, +1 for the right (mirrored).
    layers = []
    cols = [GOLD, TEAL, RED, SKY, VIOLET, ACCENT]
    for k in range(14):
        a = math.radians(15 + k * 5.5)               # angle above the horizontal
        r = 0.55 + 0.9 * (((k * 7) % 11) / 11.0)      # distance from the corner
        cx = side * (-0.85 + r * math.cos(a) * 1.1) * -1 if side < 0 else 0.85 - r * math.cos(a) * 1.1
        cy = 0.85 - r * math.sin(a) * 1.1
        col = cols[k % len(cols)]
        if k % 4 == 0:
            shape = star(cx, cy, 0.12, 0.055)
        elif k % 4 == 2:
            shape = circle(cx, cy, 0.05)
        else:
            shape = rotated(box(cx, cy, 0.03, 0.095, 0.02), a * 3 + k, cx, cy)
        layers.append((shape, col, 1.0, 0.0))
    return layers


def big_diamond():
    return diamond()


def trophy():
    cup = subtract(union(box(0.0, -0.28, 0.42, 0.24, 0.10), circle(0.0, -0.05, 0.42)), box(0.0, -0.75, 0.6, 0.25))
    handle = arc(0.40, -0.22, 0.20, 0.06, -math.pi * 0.5, math.pi * 0.5)
    handles = union(handle, lambda x, y: handle(-x, y))
    stem = union(box(0.0, 0.44, 0.08, 0.14), box(0.0, 0.64, 0.32, 0.08, 0.04))
    shape = union(cup, handles, stem)
    return [
        (offset(shape, 0.04), SHADOW, 0.25, 0.12),
        (offset(shape, 0.05), WHITE, 1.0, 0.0),
        (shape, GOLD, 1.0, 0.0),
        (star(0.0, -0.12, 0.20, 0.09), WHITE, 1.0, 0.0),
    ]


def broken_ball():
    ball = circle(0.0, 0.0, 0.70)
    crack = polygon([(-0.08, -0.80), (0.10, -0.30), (-0.10, -0.02), (0.12, 0.30), (0.02, 0.80),
                     (0.20, 0.80), (0.30, 0.30), (0.08, -0.02), (0.28, -0.30), (0.10, -0.80)])
    return [
        (circle(0.0, 0.08, 0.72), SHADOW, 0.25, 0.12),
        (offset(ball, 0.05), WHITE, 1.0, 0.0),
        (subtract(ball, crack), (120, 136, 160), 1.0, 0.0),
        (arc(-0.05, -0.05, 0.50, 0.05, -2.6, -1.9), WHITE, 0.6, 0.0),
    ]


def ball_icon():
    return [
        (circle(0.0, 0.06, 0.70), SHADOW, 0.25, 0.10),
        (circle(0.0, 0.0, 0.70), WHITE, 1.0, 0.0),
        (circle(0.0, 0.0, 0.62), (244, 244, 246), 1.0, 0.0),
        (circle(-0.22, -0.24, 0.16), WHITE, 1.0, 0.08),
    ]


def ball_count_badge():
    # The backing of the ball count that floats beside the ball: a dark disc in a white ring, so
    # the white digit reads on every floor colour.
    return [
        (circle(0.0, 0.07, 0.90), SHADOW, 0.30, 0.12),
        (circle(0.0, 0.0, 0.88), WHITE, 1.0, 0.0),
        (circle(0.0, 0.0, 0.76), BADGE_INK, 1.0, 0.0),
        (arc(0.0, 0.0, 0.62, 0.035, -2.5, -0.9), (92, 110, 150), 1.0, 0.0),
    ]


SPRITES = {
    "hud_skip": (160, disc(SKY, skip_glyph())),
    "hud_reset": (160, disc(WHITE, reset_glyph(), INK)),
    "hud_skill": (176, disc(ACCENT, skill_glyph())),
    "hud_line": (160, disc(TEAL, line_glyph())),
    "hud_shop": (160, disc(VIOLET, shop_glyph())),
    "hud_badge": (64, badge_dot()),
    "hud_ad": (80, ad_badge()),
    "hud_ring": (160, ring_track()),
    "point_passed": (72, point(TEAL, WHITE, check_glyph())),
    "point_todo": (72, point((214, 222, 232), WHITE)),
    "point_pixel": (112, pixel_point()),
    "point_diamond": (112, big_diamond()),
    "fx_confetti_left": (256, confetti(-1)),
    "fx_confetti_right": (256, confetti(1)),
    "result_trophy": (256, trophy()),
    "result_out": (256, broken_ball()),
    "icon_ball": (96, ball_icon()),
    "ball_count_badge": (128, ball_count_badge()),
    "btn_play": (160, disc(TEAL, play_glyph())),
    "btn_pause": (128, disc(WHITE, pause_glyph(), INK)),
    "btn_home": (160, disc(OFF, home_glyph())),
}


def main():
    write_sprites(SPRITES)


if __name__ == "__main__":
    main()
