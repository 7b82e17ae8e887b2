#!/usr/bin/env python3
"""Draws the table looks of the twenty level groups and writes them as data.

Outputs (all under data/, reproducible byte for byte, standard library only):
  Image/Theme/<Pattern>.png   256 x 256 tiling floor patterns, grey detail around a light mid-tone
                              (the theme's floor colour tints them; the GL backend mipmaps them)
  Image/Theme/GoalRing.png    the soft ring drawn under every target (white, alpha = shape)
  Materials/GoalRing.json     its material (unlit, transparent)
  Themes/<Name>.json          one theme per group: floor and wall materials, backdrop gradient,
                              fog colour and light (format in docs/levels.md)

The group order is tools/levels/level_builder.py's THEMES; every name there has a recipe here.
Run from anywhere: python3 tools/art/make_themes.py
"""
import json
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "levels"))

from make_ui_art import save_png  # noqa: E402
from level_builder import THEMES  # noqa: E402

DATA = os.path.join(HERE, "..", "..", "data")
SIZE = 256
# Floor tiles per table: the table is 15 x 26 units, a pattern tile covers about 3.75 units.
FLOOR_TILING = [4, 7]


# ---- tileable noise -------------------------------------------------------------------------
def _hash(ix, iy, seed):
    h = (ix * 374761393 + iy * 668265263 + seed * 1442695041) & 0xFFFFFFFF
    h = ((h ^ (h >> 13)) * 1274126177) & 0xFFFFFFFF
    return ((h ^ (h >> 16)) & 0xFFFFFF) / float(0xFFFFFF)


def value_noise(x, y, period, seed):
    """Smooth noise in 0..1 over [0, 1)^2 that wraps at the edges; `period` lattice cells per tile."""
    fx, fy = x * period, y * period
    ix, iy = int(math.floor(fx)), int(math.floor(fy))
    tx, ty = fx - ix, fy - iy
    tx, ty = tx * tx * (3 - 2 * tx), ty * ty * (3 - 2 * ty)
    x0, x1, y0, y1 = ix % period, (ix + 1) % period, iy % period, (iy + 1) % period
    a, b = _hash(x0, y0, seed), _hash(x1, y0, seed)
    c, d = _hash(x0, y1, seed), _hash(x1, y1, seed)
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty


def fbm(x, y, period, seed, octaves=4):
    total, amp, norm = 0.0, 1.0, 0.0
    for o in range(octaves):
        total += amp * value_noise(x, y, period << o, seed + o * 17)
        norm += amp
        amp *= 0.5
    return total / norm


def voronoi(x, y, cells, seed):
    """(distance to the nearest feature point, to the second nearest, id of the nearest), wrapping."""
    fx, fy = x * cells, y * cells
    ix, iy = int(math.floor(fx)), int(math.floor(fy))
    best, second, ident = 9.0, 9.0, 0
    for dy in (-1, 0, 1):
        for dx in (-1, 0, 1):
            cx, cy = ix + dx, iy + dy
            wx, wy = cx % cells, cy % cells
            px = cx + 0.15 + 0.7 * _hash(wx, wy, seed)
            py = cy + 0.15 + 0.7 * _hash(wx, wy, seed + 1)
            d = math.hypot(px - fx, py - fy)
            if d < best:
                best, second, ident = d, best, wy * cells + wx
            elif d < second:
                second = d
    return best, second, ident


def smooth(e0, e1, v):
    t = max(0.0, min(1.0, (v - e0) / (e1 - e0)))
    return t * t * (3 - 2 * t)


# ---- patterns: f(u, v) -> luminance 0..1 (u across, v along the table, both 0..1) -----------------
def felt(u, v):
    return 0.86 + 0.10 * (fbm(u, v, 32, 3, 2) - 0.5) + 0.06 * (fbm(u, v, 4, 9, 3) - 0.5)


def planks(u, v):
    boards = 5
    b = u * boards
    i = int(b) % boards
    across = b - int(b)
    gap = smooth(0.0, 0.035, across) * smooth(1.0, 0.965, across)
    # Butt joints at a different place on every board.
    joint_at = _hash(i, 0, 41)
    along = (v - joint_at) % 1.0
    joint = smooth(0.0, 0.01, along) * smooth(1.0, 0.99, along)
    grain = fbm(u * 0.25 + i * 0.37, v, 8, 7 + i, 3)
    streak = 0.5 + 0.5 * math.sin((across * 9.0 + grain * 6.0) * math.pi)
    tone = 0.80 + 0.10 * (_hash(i, 1, 5) - 0.5) + 0.04 * (streak - 0.5) + 0.08 * (grain - 0.5)
    return tone * (0.45 + 0.55 * gap * joint)


def tiles(u, v):
    n = 4
    tu, tv = (u * n) % 1.0, (v * n) % 1.0
    e = min(tu, 1 - tu, tv, 1 - tv)
    grout = smooth(0.015, 0.04, e)
    bevel = 0.04 * smooth(0.04, 0.12, e)
    tone = 0.80 + 0.08 * (_hash(int(u * n), int(v * n), 11) - 0.5) + 0.06 * (fbm(u, v, 16, 13, 2) - 0.5)
    return (tone + bevel) * (0.55 + 0.45 * grout)


def sand(u, v):
    warp = fbm(u, v, 4, 21, 3)
    ripple = 0.5 + 0.5 * math.sin((v * 10 + warp * 2.2) * 2 * math.pi)
    grain = _hash(int(u * SIZE), int(v * SIZE), 23)
    return 0.80 + 0.09 * (ripple - 0.5) + 0.06 * (grain - 0.5) + 0.05 * (warp - 0.5)


def ice(u, v):
    d1, d2, ident = voronoi(u, v, 5, 31)
    crack = 1.0 - smooth(0.0, 0.05, d2 - d1)
    cloud = fbm(u, v, 4, 33, 4)
    tone = 0.82 + 0.10 * (cloud - 0.5) + 0.04 * (_hash(ident, 0, 35) - 0.5)
    return tone + 0.14 * crack


def marble(u, v):
    t = fbm(u, v, 4, 51, 5)
    vein = abs(math.sin((u * 2 + v * 3 + t * 4.0) * math.pi))
    vein = smooth(0.0, 0.14, vein)
    fine = abs(math.sin((u * 5 - v * 2 + fbm(u, v, 8, 53, 3) * 3.0) * math.pi))
    fine = smooth(0.0, 0.05, fine)
    return 0.88 - 0.22 * (1 - vein) - 0.07 * (1 - fine) + 0.04 * (t - 0.5)


def grid(u, v):
    n = 4
    tu, tv = (u * n) % 1.0, (v * n) % 1.0
    e = min(tu, 1 - tu, tv, 1 - tv)
    line = 1.0 - smooth(0.0, 0.02, e)
    glow = math.exp(-e / 0.05)
    return min(1.0, 0.16 + 0.04 * fbm(u, v, 8, 61, 2) + 0.30 * glow + 0.55 * line)


def cobbles(u, v):
    d1, d2, ident = voronoi(u, v, 6, 71)
    edge = d2 - d1
    mortar = smooth(0.03, 0.10, edge)
    dome = 0.08 * smooth(0.0, 0.35, edge)
    tone = 0.74 + 0.12 * (_hash(ident, 2, 73) - 0.5) + 0.06 * (fbm(u, v, 16, 75, 2) - 0.5)
    return (tone + dome) * (0.50 + 0.50 * mortar)


def hexes(u, v):
    # Offset rows of hexagons: the rows repeat every two, so an even row count wraps along v; 7 across
    # by 8 rows (8 * sqrt(3)/2 = 6.93 units) keeps them within 1% of regular.
    cols, rows = 7, 8
    x, y = u * cols, v * rows * 0.5 * math.sqrt(3)
    best = 9.0
    second = 9.0
    for r in range(-1, rows + 2):
        cy = r * 0.5 * math.sqrt(3)
        if abs(cy - y) > 1.2:
            continue
        for c in range(-1, cols + 2):
            cx = c + (0.5 if r % 2 else 0.0)
            d = math.hypot(cx - x, cy - y)
            if d < best:
                best, second = d, best
            elif d < second:
                second = d
    edge = second - best
    line = smooth(0.02, 0.08, edge)
    return (0.80 + 0.05 * (fbm(u, v, 8, 81, 3) - 0.5)) * (0.55 + 0.45 * line) + 0.05 * smooth(0.08, 0.4, edge)


def stars(u, v):
    base = 0.20 + 0.10 * fbm(u, v, 4, 91, 4)
    px, py = int(u * SIZE), int(v * SIZE)
    s = 0.0
    cell = 8
    cx, cy = px // cell, py // cell
    for dy in (-1, 0, 1):
        for dx in (-1, 0, 1):
            wx, wy = (cx + dx) % (SIZE // cell), (cy + dy) % (SIZE // cell)
            if _hash(wx, wy, 93) > 0.35:
                continue
            sx = (cx + dx) * cell + _hash(wx, wy, 95) * cell
            sy = (cy + dy) * cell + _hash(wx, wy, 97) * cell
            r = 0.6 + 1.4 * _hash(wx, wy, 99) ** 3
            d = math.hypot(px + 0.5 - sx, py + 0.5 - sy)
            s = max(s, math.exp(-(d / r) ** 2))
    return min(1.0, base + 0.8 * s)


def basalt(u, v):
    d1, d2, ident = voronoi(u, v, 5, 101)
    edge = d2 - d1
    crack = math.exp(-edge / 0.025)
    rock = 0.24 + 0.08 * fbm(u, v, 16, 103, 3) + 0.04 * (_hash(ident, 3, 105) - 0.5)
    return min(1.0, rock + 0.75 * crack)


def weave(u, v):
    n = 16
    x, y = u * n, v * n
    cu, cv = int(x), int(y)
    fu, fv = x - cu, y - cv
    over = (cu + cv) % 2 == 0
    t = fv if over else fu
    thread = math.sin(t * math.pi)
    tone = 0.78 + 0.12 * thread + (0.04 if over else -0.04) + 0.04 * (fbm(u, v, 32, 111, 2) - 0.5)
    return tone


PATTERNS = {
    "Felt": felt, "Planks": planks, "Tiles": tiles, "Sand": sand, "Ice": ice, "Marble": marble,
    "Grid": grid, "Cobbles": cobbles, "Hex": hexes, "Stars": stars, "Basalt": basalt, "Weave": weave,
}


def pattern_rows(fn):
    rows = []
    for y in range(SIZE):
        row = bytearray()
        v = (y + 0.5) / SIZE
        for x in range(SIZE):
            g = max(0, min(255, int(round(fn((x + 0.5) / SIZE, v) * 255))))
            row += bytes((g, g, g, 255))
        rows.append(row)
    return rows


def ring_rows(size=128):
    """A glowing band with a thin dark rim outside it: the glow reads on dark floors, the rim on
    light ones. White where it glows (the material's colour tints it), grey at the rim."""
    rows = []
    for y in range(size):
        row = bytearray()
        for x in range(size):
            r = math.hypot((x + 0.5) / size * 2 - 1, (y + 0.5) / size * 2 - 1)
            band = math.exp(-((r - 0.70) / 0.075) ** 2)
            halo = 0.30 * math.exp(-((r - 0.70) / 0.18) ** 2)
            fill = 0.14 * smooth(0.76, 0.45, r)
            rim = 0.85 * math.exp(-((r - 0.85) / 0.035) ** 2)
            glow = min(1.0, band + halo + fill)
            a = min(1.0, glow + rim * (1 - glow)) * smooth(1.0, 0.95, r)
            shade = (glow + 0.22 * rim * (1 - glow)) / max(glow + rim * (1 - glow), 1e-6)
            g = int(round(min(1.0, shade) * 255))
            row += bytes((g, g, g, int(round(a * 255))))
        rows.append(row)
    return rows


# ---- the twenty looks --------------------------------------------------------------------------
# floor: pattern, tint, glossiness, specular; wall: colour, glossiness, specular, emission;
# backdrop top/bottom, fog; light rotation [pitch, yaw, roll], colour, intensity, ambient.
# Floors stay mid-toned so the white ball, the orange pins, the gold rings and the aim line read.
RECIPES = {
    "Meadow":   dict(p="Felt", f="#5BB397", g=12, s=0.05, w="#5B6C8F", wg=40, ws=0.25, we=0.0,
                     top="#7EC4E8", bottom="#D9F1F8", fog="#BFE3F2", rot=[55, -35, 0], lc="#FFF6E8", li=1.0, amb="#8C9BB0"),
    "Lagoon":   dict(p="Felt", f="#3F9DB3", g=12, s=0.05, w="#9A927E", wg=30, ws=0.2, we=0.0,
                     top="#4FB3E3", bottom="#D4F4F2", fog="#B8E6EE", rot=[60, -20, 0], lc="#FFFFFF", li=1.0, amb="#8AA6B8"),
    "Driftwood": dict(p="Planks", f="#A9AA9B", g=18, s=0.08, w="#3E6B4E", wg=30, ws=0.2, we=0.0,
                      top="#9ED3C4", bottom="#F0F5DA", fog="#D4EBD8", rot=[50, -50, 0], lc="#FFF8E6", li=1.0, amb="#8E9C94"),
    "Dunes":    dict(p="Sand", f="#B8A88C", g=8, s=0.03, w="#4F7F86", wg=30, ws=0.2, we=0.0,
                     top="#6FAAD8", bottom="#F4DFB6", fog="#E6D9BE", rot=[68, -25, 0], lc="#FFF1D6", li=0.95, amb="#8F8A86"),
    "Harbour":  dict(p="Planks", f="#7E95A3", g=20, s=0.10, w="#939DA6", wg=40, ws=0.3, we=0.0,
                     top="#7FA6C6", bottom="#E2ECF2", fog="#C9D8E3", rot=[52, 20, 0], lc="#F4F7FF", li=0.95, amb="#8E9AAA"),
    "Cobblestone": dict(p="Cobbles", f="#9C9486", g=14, s=0.08, w="#5E4257", wg=30, ws=0.2, we=0.0,
                        top="#8FB0C6", bottom="#F2D9B8", fog="#D9D2C6", rot=[45, -60, 0], lc="#FFEBD0", li=1.0, amb="#8C8792"),
    "Dusk":     dict(p="Felt", f="#7765B0", g=12, s=0.05, w="#2E2A52", wg=50, ws=0.35, we=0.0,
                     top="#2E356E", bottom="#F0A98A", fog="#9C7FA6", rot=[32, -70, 0], lc="#FFD2BE", li=1.05, amb="#6F6690"),
    "Twilight": dict(p="Tiles", f="#4C6CA0", g=40, s=0.25, w="#7A87A3", wg=50, ws=0.4, we=0.0,
                     top="#151C45", bottom="#6A5C9A", fog="#3E3F72", rot=[48, 40, 0], lc="#D6DEFF", li=0.95, amb="#5E6690"),
    "Neon":     dict(p="Grid", f="#45E0FF", g=60, s=0.4, w="#C43C94", wg=60, ws=0.5, we=0.25,
                     top="#07061C", bottom="#2A0E52", fog="#1A0C3A", rot=[62, -30, 0], lc="#C9C2FF", li=0.85, amb="#4A4870"),
    "Ice":      dict(p="Ice", f="#6A9AB2", g=80, s=0.6, w="#9DB4C0", wg=90, ws=0.7, we=0.05,
                     top="#A9DDF2", bottom="#F3FBFF", fog="#DCEFF7", rot=[58, 15, 0], lc="#F0F8FF", li=0.9, amb="#93A9BC"),
    "Aurora":   dict(p="Ice", f="#4A6F8C", g=70, s=0.5, w="#5E9C8A", wg=60, ws=0.5, we=0.25,
                     top="#06142A", bottom="#1E7A62", fog="#123A48", rot=[50, -40, 0], lc="#CFF5EA", li=0.95, amb="#4E6A7E"),
    "Oasis":    dict(p="Tiles", f="#3AA6A4", g=40, s=0.3, w="#A39B88", wg=30, ws=0.2, we=0.0,
                     top="#4FA9E2", bottom="#F7E6BF", fog="#D6E6D6", rot=[66, -15, 0], lc="#FFF4DE", li=1.05, amb="#8A9EA2"),
    "Jade":     dict(p="Hex", f="#3F9A7C", g=50, s=0.35, w="#A88A42", wg=70, ws=0.5, we=0.05,
                     top="#0C3832", bottom="#79B9A0", fog="#3E7E6C", rot=[52, 30, 0], lc="#FFF3D6", li=1.0, amb="#6C8A80"),
    "Marble":   dict(p="Marble", f="#A09C95", g=90, s=0.5, w="#27365F", wg=60, ws=0.4, we=0.0,
                     top="#8E9CB0", bottom="#ECEAE4", fog="#C9CBCD", rot=[56, -45, 0], lc="#FFFBF2", li=0.95, amb="#8D8F98"),
    "Moss":     dict(p="Cobbles", f="#7C9C62", g=12, s=0.06, w="#4B4137", wg=30, ws=0.2, we=0.0,
                     top="#6F9A86", bottom="#DCE6C6", fog="#B3C7AA", rot=[46, 55, 0], lc="#F4FFE6", li=0.95, amb="#7F8C7E"),
    "DeepSea":  dict(p="Sand", f="#2F7486", g=30, s=0.2, w="#5E9F9E", wg=60, ws=0.5, we=0.15,
                     top="#03152C", bottom="#13607C", fog="#0D3C56", rot=[62, 10, 0], lc="#BFEFFF", li=0.95, amb="#4A6E82"),
    "Volcano":  dict(p="Basalt", f="#C24A66", g=40, s=0.3, w="#26222E", wg=80, ws=0.8, we=0.0,
                     top="#100507", bottom="#4A1420", fog="#2A0C12", rot=[54, -25, 0], lc="#FFC7BC", li=1.0, amb="#5A4650"),
    "Storm":    dict(p="Tiles", f="#5C6778", g=50, s=0.35, w="#6A7486", wg=50, ws=0.4, we=0.0,
                     top="#232A38", bottom="#707C90", fog="#4A5366", rot=[60, 35, 0], lc="#E2E8F4", li=0.9, amb="#66707F"),
    "Cosmos":   dict(p="Stars", f="#8F7CE8", g=60, s=0.4, w="#6A5BC8", wg=70, ws=0.6, we=0.2,
                     top="#04030E", bottom="#2A1A56", fog="#150E30", rot=[58, -35, 0], lc="#E6DEFF", li=0.95, amb="#55507A"),
    "Royal":    dict(p="Weave", f="#3A58BA", g=25, s=0.12, w="#A88A3E", wg=80, ws=0.5, we=0.08,
                     top="#141A40", bottom="#4A3878", fog="#2C2758", rot=[50, -30, 0], lc="#FFF0D8", li=1.05, amb="#66688E"),
}


def theme_doc(name):
    r = RECIPES[name]
    return {
        "format": 1,
        "name": name,
        "floor": {"shader": "Lit", "texture": "Image/Theme/" + r["p"], "color": r["f"], "tiling": FLOOR_TILING,
                  "floats": {"_Glossiness": r["g"], "_Specular": r["s"]}},
        "wall": {"shader": "Lit", "color": r["w"],
                 "floats": {"_Glossiness": r["wg"], "_Specular": r["ws"], "_Emission": r["we"]}},
        "backdrop": {"top": r["top"], "bottom": r["bottom"]},
        "fog": r["fog"],
        "light": {"rotation": r["rot"], "color": r["lc"], "intensity": r["li"], "ambient": r["amb"]},
    }


def main():
    missing = [t for t in THEMES if t not in RECIPES]
    if missing:
        sys.exit("no recipe for theme(s): " + ", ".join(missing))
    image_dir = os.path.join(DATA, "Image", "Theme")
    theme_dir = os.path.join(DATA, "Themes")
    os.makedirs(image_dir, exist_ok=True)
    os.makedirs(theme_dir, exist_ok=True)
    only = set(sys.argv[1:])
    used = sorted({RECIPES[t]["p"] for t in THEMES})
    for p in used:
        if only and p not in only:
            continue
        save_png(os.path.join(image_dir, p + ".png"), SIZE, SIZE, pattern_rows(PATTERNS[p]))
        print("wrote Image/Theme/" + p)
    save_png(os.path.join(image_dir, "GoalRing.png"), 128, 128, ring_rows(128))
    with open(os.path.join(DATA, "Materials", "GoalRing.json"), "w") as f:
        json.dump({"format": 1, "shader": "Unlit", "texture": "Image/Theme/GoalRing", "color": "#FFD76AE6",
                   "queue": 3000, "cull": "Off"}, f)
        f.write("\n")
    for t in THEMES:
        with open(os.path.join(theme_dir, t + ".json"), "w") as f:
            json.dump(theme_doc(t), f, indent=1)
            f.write("\n")
    print("wrote", len(THEMES), "themes")


if __name__ == "__main__":
    main()
