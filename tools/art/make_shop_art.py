#!/usr/bin/env python3
"""Draws the sprites of the skin shop and the skin reveal screen into data/Image/UI as PNG files.

Same method and palette as make_ui_art.py (signed distance shapes in icon space [-1, 1], y down,
analytic anti-aliasing), whose helpers it reuses. Standard library only; the output is
byte-for-byte reproducible. Run from anywhere: python3 tools/art/make_shop_art.py
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_ui_art as ui  # noqa: E402
from make_ui_art import (  # noqa: E402
    ACCENT, INK, SHADOW, TEAL, WHITE, arc, box, circle, offset, polygon, segment, subtract, union)

GOLD = (255, 196, 48)
GOLD_DEEP = (236, 150, 20)
GREEN = (72, 200, 110)
RED = (240, 84, 84)
VIOLET = (132, 96, 240)
CELL = (246, 248, 252)
CELL_EDGE = (214, 222, 236)


def rounded_tile():
    """A cell of the grid: a white rounded square with a soft drop shadow and a faint rim."""
    return [
        (box(0.0, 0.05, 0.86, 0.86, 0.24), SHADOW, 0.22, 0.14),
        (box(0.0, 0.0, 0.88, 0.88, 0.24), CELL_EDGE, 1.0, 0.0),
        (box(0.0, -0.015, 0.84, 0.84, 0.21), CELL, 1.0, 0.0),
        (box(0.0, -0.45, 0.72, 0.30, 0.20), WHITE, 0.55, 0.18),  # top sheen
    ]


def selected_ring():
    """The highlight around the chosen cell: a thick accent frame with a glow outside it."""
    frame = subtract(box(0.0, 0.0, 0.95, 0.95, 0.28), box(0.0, 0.0, 0.82, 0.82, 0.21))
    return [
        (offset(frame, 0.02), GOLD, 0.45, 0.10),
        (frame, GOLD, 1.0, 0.0),
        (subtract(box(0.0, 0.0, 0.93, 0.93, 0.27), box(0.0, 0.0, 0.89, 0.89, 0.25)), (255, 236, 160), 0.9, 0.0),
    ]


def check_badge():
    tick = union(segment(-0.36, 0.02, -0.10, 0.30, 0.11), segment(-0.10, 0.30, 0.40, -0.26, 0.11))
    return [
        (circle(0.0, 0.06, 0.86), SHADOW, 0.25, 0.12),
        (circle(0.0, 0.0, 0.86), WHITE, 1.0, 0.0),
        (circle(0.0, 0.0, 0.72), GREEN, 1.0, 0.0),
        (tick, WHITE, 1.0, 0.0),
    ]


def close_button():
    x = union(segment(-0.30, -0.30, 0.30, 0.30, 0.10), segment(-0.30, 0.30, 0.30, -0.30, 0.10))
    return ui.button(RED, x)


def ball_glyph():
    ball = circle(0.0, 0.0, 0.46)
    shine = circle(-0.16, -0.17, 0.12)
    return ball, shine


def tab_icon(tail):
    ball, shine = ball_glyph()
    if tail:
        ball = circle(0.18, -0.12, 0.34)
        shine = circle(0.06, -0.24, 0.09)
        streaks = union(segment(-0.08, 0.14, -0.56, 0.50, 0.09), segment(-0.20, -0.02, -0.62, 0.22, 0.065),
                        segment(0.02, 0.26, -0.30, 0.62, 0.065))
        return [(streaks, WHITE, 0.85, 0.0), (ball, WHITE, 1.0, 0.0), (shine, INK, 0.25, 0.0)]
    return [(ball, WHITE, 1.0, 0.0), (shine, INK, 0.25, 0.0),
            (arc(0.0, 0.0, 0.30, 0.05, 0.3, 1.6), INK, 0.18, 0.0)]


def dice():
    """The random purchase: a tilted die with pips."""
    cube = ui.rotated(box(0.0, 0.0, 0.52, 0.52, 0.16), math.radians(-12))
    pips = [circle(px * 0.26, py * 0.26, 0.09) for px, py in ((-1, -1), (1, 1), (0, 0), (1, -1), (-1, 1))]
    pip = ui.rotated(union(*pips), math.radians(-12))
    return [
        (offset(cube, 0.06), SHADOW, 0.25, 0.10),
        (cube, WHITE, 1.0, 0.0),
        (pip, ACCENT, 1.0, 0.0),
    ]


def ad_icon():
    """A rewarded ad: a play triangle on a film screen."""
    screen = box(0.0, 0.0, 0.62, 0.46, 0.14)
    play = polygon([(-0.16, -0.24), (0.26, 0.0), (-0.16, 0.24)])
    return [
        (offset(screen, 0.08), SHADOW, 0.25, 0.10),
        (screen, WHITE, 1.0, 0.0),
        (play, VIOLET, 1.0, 0.0),
    ]


def gift():
    body = box(0.0, 0.24, 0.56, 0.42, 0.06)
    lid = box(0.0, -0.24, 0.66, 0.14, 0.06)
    ribbon = union(box(0.0, 0.20, 0.09, 0.46, 0.0), box(0.0, -0.24, 0.09, 0.14, 0.0))
    bow = union(circle(-0.18, -0.48, 0.15), circle(0.18, -0.48, 0.15))
    bow_hole = union(circle(-0.18, -0.48, 0.06), circle(0.18, -0.48, 0.06))
    box_shape = union(body, lid)
    return [
        (offset(union(box_shape, bow), 0.07), SHADOW, 0.25, 0.10),
        (box_shape, RED, 1.0, 0.0),
        (ribbon, GOLD, 1.0, 0.0),
        (subtract(bow, bow_hole), GOLD, 1.0, 0.0),
    ]


def ad_badge():
    """The corner tag of an advertisement skin: a violet disc with a small play mark."""
    play = polygon([(-0.20, -0.34), (0.36, 0.0), (-0.20, 0.34)])
    return [
        (circle(0.0, 0.06, 0.86), SHADOW, 0.25, 0.12),
        (circle(0.0, 0.0, 0.86), WHITE, 1.0, 0.0),
        (circle(0.0, 0.0, 0.72), VIOLET, 1.0, 0.0),
        (play, WHITE, 1.0, 0.0),
    ]


def rays():
    """Soft light rays behind the revealed skin: sixteen wedges fading out from the centre."""
    n = 16

    def wedge(x, y):
        a = math.atan2(y, x)
        r = math.hypot(x, y)
        k = (a / (2 * math.pi) * n) % 1.0
        # Distance to the wedge's edge in icon units, at this radius.
        edge = (abs(k - 0.5) - 0.22) * (2 * math.pi * r / n)
        return max(edge, r - 0.98)

    glow = circle(0.0, 0.0, 0.55)
    return [
        (wedge, WHITE, 0.55, 0.05),
        (glow, WHITE, 0.55, 0.9),
    ]


def sparkle():
    """A four-pointed twinkle for the reveal."""
    star = polygon([(0.0, -0.9), (0.16, -0.16), (0.9, 0.0), (0.16, 0.16), (0.0, 0.9), (-0.16, 0.16),
                    (-0.9, 0.0), (-0.16, -0.16)])
    return [(offset(star, 0.06), WHITE, 0.45, 0.2), (star, WHITE, 1.0, 0.0)]


SPRITES = {
    "shop_cell": (192, rounded_tile()),
    "shop_selected": (192, selected_ring()),
    "shop_equip": (96, check_badge()),
    "shop_ad_badge": (96, ad_badge()),
    "btn_close": (128, close_button()),
    "tab_ball": (128, tab_icon(False)),
    "tab_tail": (128, tab_icon(True)),
    "icon_dice": (128, dice()),
    "icon_ad": (128, ad_icon()),
    "icon_gift": (128, gift()),
    "reveal_rays": (384, rays()),
    "reveal_sparkle": (96, sparkle()),
}


def main():
    ui.write_sprites(SPRITES)


if __name__ == "__main__":
    main()
