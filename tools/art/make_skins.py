#!/usr/bin/env python3
"""Writes the ball and tail skins: textures, materials, model prefabs, show models and icons.

Outputs (all under data/):
  Meshes/SkinSphere.json                 the UV sphere every ball skin wears (radius 0.5)
  Image/Skin/<Ball>.png                  equirectangular ball texture (u = longitude, top row = +y)
  Image/Skin/<Tail>.png                  trail texture (u along the trail from the ball, v across)
  Image/Skin/<Tail>_Show.png             the same with the trail's colour fade baked in
  Materials/Skin/<name>.json             one material per skin (and per show ribbon)
  Prefabs/Skin/<name>.json               the models SkinManager puts under "/Player/SKin" and
                                         "/Player/NormalTail"
  Prefabs/Show/<Tail>.json               the still tail models of the preview stage
  Meshes/Show/<Tail>.json                their ribbon meshes
  Image/Icon/<icon>.png                  256 x 256 shop icons, transparent background

Every pattern is a function of the direction on the sphere (or of trail coordinates), so the
texture, the icon and the in-game look come from one description. Names come from
data/Config/BallSkin.csv and TailSkin.csv; a recipe missing for a catalogue entry is an error.
Standard library only; the output is byte-for-byte reproducible.
Run from anywhere: python3 tools/art/make_skins.py
"""
import csv
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_ui_art import save_png  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data")

BALL_TEX_W, BALL_TEX_H = 512, 256
TAIL_TEX_W, TAIL_TEX_H = 256, 64
ICON = 256


# ---------------------------------------------------------------- small maths
def clamp(x, a=0.0, b=1.0):
    return a if x < a else b if x > b else x


def smooth(e0, e1, x):
    t = clamp((x - e0) / (e1 - e0))
    return t * t * (3 - 2 * t)


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def hexc(s):
    s = s.lstrip("#")
    return tuple(int(s[i:i + 2], 16) / 255.0 for i in (0, 2, 4))


def ramp(stops, t):
    """Piecewise-linear palette: stops = [(t, colour), ...] ascending."""
    t = clamp(t)
    for (t0, c0), (t1, c1) in zip(stops, stops[1:]):
        if t <= t1:
            return mix(c0, c1, (t - t0) / (t1 - t0) if t1 > t0 else 0.0)
    return stops[-1][1]


def normalize(v):
    n = math.sqrt(sum(c * c for c in v)) or 1.0
    return tuple(c / n for c in v)


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def _hash(ix, iy, iz, seed):
    h = (ix * 374761393 + iy * 668265263 + iz * 2147483647 + seed * 144665) & 0xFFFFFFFF
    h = ((h ^ (h >> 13)) * 1274126177) & 0xFFFFFFFF
    return ((h ^ (h >> 16)) & 0xFFFFFF) / float(0xFFFFFF)


def noise(x, y, z, seed=0):
    """Value noise in [0, 1], smooth."""
    ix, iy, iz = math.floor(x), math.floor(y), math.floor(z)
    fx, fy, fz = x - ix, y - iy, z - iz
    ux, uy, uz = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy), fz * fz * (3 - 2 * fz)
    v = 0.0
    for dz in (0, 1):
        wz = uz if dz else 1 - uz
        for dy in (0, 1):
            wy = uy if dy else 1 - uy
            for dx in (0, 1):
                wx = ux if dx else 1 - ux
                v += wx * wy * wz * _hash(ix + dx, iy + dy, iz + dz, seed)
    return v


def fbm(x, y, z, octaves=4, seed=0):
    v, a, f, total = 0.0, 0.5, 1.0, 0.0
    for i in range(octaves):
        v += a * noise(x * f, y * f, z * f, seed + i * 17)
        total += a
        a *= 0.5
        f *= 2.03
    return v / total


def fibonacci_points(n, seed=0.0):
    pts = []
    golden = math.pi * (3 - math.sqrt(5))
    for i in range(n):
        y = 1 - 2 * (i + 0.5) / n
        r = math.sqrt(1 - y * y)
        a = golden * i + seed
        pts.append((r * math.cos(a), y, r * math.sin(a)))
    return pts


def nearest_two(d, pts):
    """Angular closeness to the nearest and second-nearest point (1 - cos), and the nearest index."""
    best, second, bi = 9.0, 9.0, -1
    for i, p in enumerate(pts):
        e = 1.0 - dot(d, p)
        if e < best:
            second, best, bi = best, e, i
        elif e < second:
            second = e
    return best, second, bi


def warp(d, amount, freq, seed):
    x, y, z = d
    return normalize((x + amount * (fbm(x * freq, y * freq, z * freq, 3, seed) - 0.5),
                      y + amount * (fbm(x * freq + 5.2, y * freq, z * freq, 3, seed + 1) - 0.5),
                      z + amount * (fbm(x * freq, y * freq + 9.1, z * freq, 3, seed + 2) - 0.5)))


# ---------------------------------------------------------------- ball patterns
# Each returns an (r, g, b) colour for a unit direction d (y up) on the ball.
IVORY = hexc("#F6F3EA")


def classic(d):
    # A cue ball with six red measle dots: reads as rolling when it moves.
    c = IVORY
    for axis in ((1, 0, 0), (-1, 0, 0), (0, 1, 0), (0, -1, 0), (0, 0, 1), (0, 0, -1)):
        a = math.acos(clamp(dot(d, axis), -1, 1))
        c = mix(c, hexc("#D7263D"), 1 - smooth(0.17, 0.19, a))
    return c


EMBER_CELLS = fibonacci_points(26, 0.7)


def ember(d):
    w = warp(d, 0.35, 2.5, 11)
    a, b, _ = nearest_two(w, EMBER_CELLS)
    edge = b - a  # small on a crack
    rock = mix(hexc("#1A1210"), hexc("#3A2620"), fbm(d[0] * 6, d[1] * 6, d[2] * 6, 3, 4))
    glow = 1 - smooth(0.0, 0.045, edge)
    hot = 1 - smooth(0.0, 0.012, edge)
    c = mix(rock, hexc("#FF5A12"), glow)
    return mix(c, hexc("#FFD36B"), hot)


FROST_DOTS = fibonacci_points(34, 0.3)


def frost(d):
    base = mix(hexc("#3E9FDD"), hexc("#8CD2F5"), smooth(-0.8, 0.8, d[1]))
    base = mix(base, hexc("#D4F0FF"), 0.4 * smooth(0.55, 0.8, fbm(d[0] * 7, d[1] * 7, d[2] * 7, 3, 21)))
    a, _, i = nearest_two(d, FROST_DOTS)
    ang = math.sqrt(2 * a)  # ~ angle to the dot centre
    r = 0.13 if i % 3 else 0.085
    dot_fill = 1 - smooth(r - 0.012, r + 0.006, ang)
    ring = (1 - smooth(0.006, 0.018, abs(ang - r - 0.035))) * 0.7
    outline = (1 - smooth(0.004, 0.014, abs(ang - r - 0.004))) * 0.5
    c = mix(mix(base, hexc("#FFFFFF"), ring), hexc("#FFFFFF"), dot_fill)
    return mix(c, hexc("#1D5F9A"), outline)


def jade(d):
    x, y, z = d
    t = fbm(x * 2.2, y * 2.2, z * 2.2, 5, 31)
    vein = abs(math.sin((x * 2.0 + y * 3.5 + z * 1.2 + 5.0 * t) * 2.4))
    body = ramp([(0, hexc("#04513A")), (0.55, hexc("#0C7A55")), (1, hexc("#3FB984"))], fbm(x * 3, y * 3, z * 3, 3, 33))
    c = mix(body, hexc("#C8F5DD"), (1 - smooth(0.0, 0.12, vein)) * 0.85)
    c = mix(c, hexc("#022E22"), (1 - smooth(0.0, 0.03, abs(vein - 0.3))) * 0.35)
    # A gold equator band with dark hairlines.
    band = abs(y)
    gold = ramp([(0, hexc("#FFF1A8")), (0.5, hexc("#E9B64A")), (1, hexc("#9A6A14"))], 0.5 + 0.5 * math.sin(math.atan2(z, x) * 3))
    c = mix(c, hexc("#2A1C05"), 1 - smooth(0.088, 0.1, band))
    return mix(c, gold, 1 - smooth(0.07, 0.082, band))


AMETHYST_CELLS = fibonacci_points(40, 1.9)


def amethyst(d):
    a, b, i = nearest_two(d, AMETHYST_CELLS)
    shade = _hash(i, 3, 7, 5)
    c = ramp([(0, hexc("#3B1466")), (0.5, hexc("#7B3FC4")), (1, hexc("#C9A2FF"))], shade)
    c = mix(c, hexc("#F1E4FF"), 1 - smooth(0.0, 0.01, b - a))  # bright facet edges
    return mix(c, hexc("#FFFFFF"), 0.25 * smooth(0.6, 0.95, d[1] * 0.5 + shade * 0.5))


def sunburst(d):
    x, y, z = d
    lon = math.atan2(z, x)
    gore = int(math.floor((lon + math.pi) / (2 * math.pi) * 10)) % 2
    edge = abs(math.sin(lon * 5))  # 0 on a seam
    c = hexc("#FFC81E") if gore else hexc("#FF6A1A")
    c = mix(hexc("#FFF4D6"), c, smooth(0.0, 0.06, edge))
    cap = 1 - abs(y)
    c = mix(c, hexc("#FFF8E1"), 1 - smooth(0.055, 0.065, cap))
    return mix(c, hexc("#E63E12"), (1 - smooth(0.0, 0.01, abs(cap - 0.075))))


def ocean(d):
    x, y, z = d
    n = fbm(x * 2.5, y * 2.5, z * 2.5, 4, 41)
    w = y * 5.0 + 0.9 * math.sin(math.atan2(z, x) * 3 + y * 2) + 2.2 * n
    band = w - math.floor(w)
    c = ramp([(0, hexc("#06235C")), (0.45, hexc("#0A5FA6")), (0.8, hexc("#19B8D6")), (0.93, hexc("#B8F4FF")),
              (1.0, hexc("#06235C"))], band)
    foam = smooth(0.88, 0.93, band) * (1 - smooth(0.95, 0.99, band))
    return mix(c, hexc("#FFFFFF"), foam * 0.9)


def obsidian(d):
    x, y, z = d
    # A dark chrome: a baked horizon reflection plus three engraved silver rings.
    sky = ramp([(0, hexc("#050608")), (0.42, hexc("#14171D")), (0.5, hexc("#8D99AA")), (0.56, hexc("#2A3038")),
                (1, hexc("#4A5566"))], 0.5 + 0.5 * y)
    brushed = 0.06 * (fbm(x * 30, y * 2, z * 30, 2, 51) - 0.5)
    c = tuple(clamp(v + brushed) for v in sky)
    for axis in ((1, 0, 0), (0, 0.7071, 0.7071), (0, 0.7071, -0.7071)):
        t = abs(dot(d, axis))
        c = mix(c, hexc("#E4E9F0"), 1 - smooth(0.018, 0.03, t))
    return c


def neon(d):
    x, y, z = d
    lat = math.asin(clamp(y, -1, 1))
    lon = math.atan2(z, x)
    dl = abs(math.sin(lat * 4)) / 4 * 1.0  # angular distance to the nearest latitude line (approx.)
    dm = abs(math.sin(lon * 4)) * math.cos(lat) / 4
    base = hexc("#0A0614")
    c = mix(base, hexc("#3A0A40"), 0.5 * (1 - smooth(0.0, 0.12, dm)))
    c = mix(c, hexc("#08323A"), 0.5 * (1 - smooth(0.0, 0.12, dl)))
    c = mix(c, hexc("#FF2BD6"), 1 - smooth(0.012, 0.03, dm))
    c = mix(c, hexc("#27F3FF"), 1 - smooth(0.012, 0.03, dl))
    return mix(c, hexc("#FFFFFF"), (1 - smooth(0.0, 0.012, min(dm, dl))) * 0.8)


def aurora(d):
    # Curtains that spiral into the poles (a vortex seen from above), shaken by noise.
    w = warp(d, 0.45, 1.6, 61)
    lat = math.asin(clamp(w[1], -1, 1))
    lon = math.atan2(w[2], w[0])
    t = 0.5 + 0.5 * math.sin(5.0 * lat + 2.0 * lon + 6.0 * (fbm(d[0] * 2, d[1] * 2, d[2] * 2, 3, 65) - 0.5))
    c = ramp([(0, hexc("#12113A")), (0.3, hexc("#1D8C8F")), (0.55, hexc("#3BF0A0")), (0.8, hexc("#8A5CF0")),
              (1, hexc("#F27BD0"))], t)
    glint = smooth(0.8, 0.95, fbm(d[0] * 9, d[1] * 9, d[2] * 9, 2, 63))
    return mix(c, hexc("#E8FFF6"), glint * 0.3)


# name -> (pattern, look). Look: gloss (specular exponent), spec (strength), glow (self-illumination,
# scaled by the texture so only bright parts shine).
BALLS = {
    "Ball_Classic": (classic, dict(gloss=48, spec=0.45, glow=0.0)),
    "Ball_Ember": (ember, dict(gloss=16, spec=0.15, glow=0.85)),
    "Ball_Frost": (frost, dict(gloss=72, spec=0.7, glow=0.1)),
    "Ball_Jade": (jade, dict(gloss=90, spec=0.85, glow=0.0)),
    "Ball_Amethyst": (amethyst, dict(gloss=110, spec=0.95, glow=0.05)),
    "Ball_Sunburst": (sunburst, dict(gloss=36, spec=0.4, glow=0.0)),
    "Ball_Ocean": (ocean, dict(gloss=70, spec=0.65, glow=0.2)),
    "Ball_Obsidian": (obsidian, dict(gloss=140, spec=1.3, glow=0.0)),
    "Ball_Neon": (neon, dict(gloss=60, spec=0.5, glow=1.0)),
    "Ball_Aurora": (aurora, dict(gloss=40, spec=0.5, glow=0.3)),
}


# ---------------------------------------------------------------- tail patterns
# Each returns (r, g, b, a) for trail coordinates: u from the ball (0) to the trail's end (1),
# v across (0..1, centre 0.5). The trail's vertex colours multiply it.
def soft_band(v, half):
    return 1 - smooth(half * 0.55, half, abs(v - 0.5))


def t_plain(u, v):
    return (1, 1, 1, soft_band(v, 0.5))


def t_comet(u, v):
    core = 1 - smooth(0.0, 0.09 * (1 - 0.7 * u), abs(v - 0.5))
    halo = soft_band(v, 0.5 - 0.25 * u) * 0.55
    c = mix(hexc("#3F7BFF"), hexc("#FFFFFF"), core)
    return c + (max(core, halo),)


def _stars(u, v, count, seed, size):
    """Scattered four-point sparkles: returns strength."""
    best = 0.0
    for i in range(count):
        cu = _hash(i, 1, 2, seed)
        cv = 0.5 + (_hash(i, 5, 9, seed) - 0.5) * (0.75 - 0.4 * cu)
        s = size * (0.5 + _hash(i, 7, 3, seed)) * (1 - 0.5 * cu)
        du, dv = (u - cu) * 4.0, (v - cv)  # the texture is 4x longer than wide on the trail
        r = math.hypot(du, dv)
        star = max(0.0, 1 - (abs(du) * abs(dv)) ** 0.5 * 9 / s - r / (2.2 * s))
        best = max(best, star, 1 - smooth(0, s * 0.35, r))
    return clamp(best)


def t_spark(u, v):
    s = _stars(u, v, 46, 71, 0.34)
    core = soft_band(v, 0.22 * (1 - 0.8 * u))
    c = mix(hexc("#F06A00"), hexc("#FFF3B0"), max(s, core * 0.7) ** 1.5)
    return c + (max(s, core * 0.85),)


def t_smoke(u, v):
    n = fbm(u * 9, v * 3, 0.5, 4, 81)
    shape = soft_band(v, 0.28 + 0.22 * u + 0.12 * (n - 0.5))
    a = shape * smooth(0.2, 0.6, n + 0.3 * (1 - u))
    c = mix(hexc("#5E5E6C"), hexc("#E6E6EE"), smooth(0.3, 0.8, n))
    return c + (a,)


def t_flame(u, v):
    n = fbm(u * 10, v * 4, 0.3, 4, 91)
    half = (0.5 - 0.3 * u) * (0.65 + 0.6 * n)
    d = abs(v - 0.5) / max(half, 1e-3)
    heat = clamp(1 - d) * (1 - 0.8 * u)
    c = ramp([(0, hexc("#B3140A")), (0.35, hexc("#FF5A0F")), (0.7, hexc("#FFB52E")), (1, hexc("#FFF6C2"))], heat * 1.4)
    return c + (smooth(0.0, 0.25, clamp(1 - d)),)


def t_bubble(u, v):
    best_a, best_c = 0.0, (1, 1, 1)
    for i in range(22):
        cu = _hash(i, 2, 4, 101)
        cv = 0.5 + (_hash(i, 6, 1, 101) - 0.5) * 0.7
        r = 0.09 + 0.12 * _hash(i, 3, 3, 101)
        du, dv = (u - cu) * 4.0, v - cv
        dist = math.hypot(du, dv)
        rim = 1 - smooth(0.02, 0.05, abs(dist - r))
        fill = (1 - smooth(r - 0.02, r, dist)) * 0.3
        hl = 1 - smooth(0.0, r * 0.28, math.hypot(du + r * 0.4, dv + r * 0.4))
        a = max(rim, fill, hl)
        if a > best_a:
            best_a, best_c = a, mix(hexc("#1A9FE0"), hexc("#FFFFFF"), max(hl, rim * 0.2))
    return best_c + (best_a,)


def t_ribbon(u, v):
    out = (0, 0, 0, 0)
    for phase, col in ((0.0, hexc("#FF4F9A")), (math.pi, hexc("#8E5BFF"))):
        centre = 0.5 + 0.32 * math.sin(u * 4 * math.pi + phase)
        half = 0.1 + 0.06 * math.cos(u * 4 * math.pi + phase)  # wider at the front of the twist
        a = 1 - smooth(half * 0.6, half, abs(v - centre))
        shine = 1 - smooth(0.0, half * 0.5, abs(v - centre))
        c = mix(col, (1, 1, 1), 0.45 * shine)
        if a > out[3]:
            out = c + (a,)
    return out


def _star5(x, y, r):
    """Signed-ish distance to a five-pointed star of outer radius r."""
    a = math.atan2(y, x) + math.pi / 2
    k = math.pi / 5
    a = (a % (2 * k)) - k
    rho = math.hypot(x, y)
    inner = r * 0.45
    # Radius of the star outline at this angle, by linear interpolation between tip and valley.
    edge = inner + (r - inner) * (1 - abs(a) / k)
    return rho - edge


def t_star(u, v):
    best, glow = 0.0, 0.0
    for i in range(9):
        cu = (i + 0.5) / 9 + (_hash(i, 1, 1, 111) - 0.5) * 0.05
        cv = 0.5 + (_hash(i, 2, 2, 111) - 0.5) * 0.45
        r = 0.2 * (1 - 0.45 * cu)
        du, dv = (u - cu) * 4.0, v - cv
        ang = _hash(i, 9, 9, 111) * 6.28
        x, y = du * math.cos(ang) - dv * math.sin(ang), du * math.sin(ang) + dv * math.cos(ang)
        d = _star5(x, y, r)
        best = max(best, 1 - smooth(-0.01, 0.01, d))
        glow = max(glow, (1 - smooth(0.0, 0.12, d)) * 0.5)
    band = soft_band(v, 0.14) * 0.7 * (1 - 0.6 * u)
    c = mix(hexc("#F07800"), hexc("#FFE45C"), best)
    return c + (max(best, glow, band),)


def _bolt(u, seed, amp):
    """A jagged line: v of the bolt at u."""
    n = 14
    x = u * n
    i = int(math.floor(x))
    f = x - i
    a = (_hash(i, 0, 0, seed) - 0.5) * amp
    b = (_hash(i + 1, 0, 0, seed) - 0.5) * amp
    return 0.5 + a + (b - a) * f


def t_lightning(u, v):
    main = abs(v - _bolt(u, 121, 0.55))
    branch = abs(v - _bolt(u * 1.7 + 0.3, 127, 0.8)) if 0.15 < u < 0.8 else 1.0
    core = max(1 - smooth(0.03, 0.08, main), (1 - smooth(0.015, 0.05, branch)) * 0.9)
    glow = max(1 - smooth(0.0, 0.28, main), (1 - smooth(0.0, 0.16, branch)) * 0.75) * 0.85
    c = mix(hexc("#5B3CFF"), hexc("#F4FBFF"), core)
    c = mix(c, hexc("#2FB8FF"), (1 - core) * 0.5)
    return c + (max(core, glow),)


RAINBOW = ["#FF3B3B", "#FF9A1F", "#FFE23B", "#3BD16F", "#3BA4FF", "#8E5BFF"]


def t_rainbow(u, v):
    i = min(5, int(v * 6))
    edge = 1 - smooth(0.44, 0.5, abs(v - 0.5))
    return hexc(RAINBOW[i]) + (edge,)


# name -> (pattern, trail settings). Colours are vertex colours along the trail (start at the ball);
# widths run from start to end, or along "curve" (evenly spaced keys) where one is given.
TAILS = {
    "Tail_Plain": (t_plain, dict(time=0.35, start=0.7, end=0.0, c0=[1, 1, 1, 0.7], c1=[1, 1, 1, 0])),
    "Tail_Comet": (t_comet, dict(time=0.5, start=0.55, end=0.05, curve=[0.55, 1.0, 0.75, 0.45, 0.2, 0.05], c0=[0.85, 0.95, 1, 1], c1=[0.3, 0.5, 1, 0])),
    "Tail_Spark": (t_spark, dict(time=0.6, start=1.2, end=0.5, c0=[1, 1, 1, 1], c1=[1, 0.55, 0.15, 0])),
    "Tail_Smoke": (t_smoke, dict(time=0.7, start=0.45, end=1.6, curve=[0.45, 0.9, 1.3, 1.55, 1.6], c0=[1, 1, 1, 0.8], c1=[0.8, 0.8, 0.85, 0])),
    "Tail_Flame": (t_flame, dict(time=0.4, start=0.75, end=0.15, curve=[0.75, 1.15, 1.0, 0.7, 0.4, 0.15], c0=[1, 1, 1, 1], c1=[1, 0.6, 0.4, 0])),
    "Tail_Bubble": (t_bubble, dict(time=0.7, start=1.0, end=0.9, c0=[1, 1, 1, 1], c1=[0.8, 0.9, 1, 0])),
    "Tail_Ribbon": (t_ribbon, dict(time=0.55, start=0.9, end=0.6, c0=[1, 1, 1, 1], c1=[1, 1, 1, 0])),
    "Tail_Star": (t_star, dict(time=0.6, start=1.0, end=0.55, c0=[1, 1, 1, 1], c1=[1, 0.85, 0.5, 0])),
    "Tail_Lightning": (t_lightning, dict(time=0.35, start=1.1, end=0.7, c0=[1, 1, 1, 1], c1=[0.7, 0.6, 1, 0])),
    "Tail_Rainbow": (t_rainbow, dict(time=0.5, start=0.8, end=0.8, c0=[1, 1, 1, 0.95], c1=[1, 1, 1, 0])),
}


# ---------------------------------------------------------------- files
def write_png(path, width, height, rows):
    """rows: list of bytearrays of RGBA, top row first."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    save_png(path, width, height, rows)


def to8(x):
    return int(round(clamp(x) * 255))


def write_json(rel, doc, compact=False):
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        if compact:
            json.dump(doc, f, separators=(",", ":"))
        else:
            json.dump(doc, f, indent=2)
        f.write("\n")


def r4(x):
    v = round(x, 4)
    return 0.0 if v == 0 else v


# ---------------------------------------------------------------- ball outputs
def sphere_dir(u, v):
    """The direction the engine's UV sphere puts at texture coordinate (u, v)."""
    theta = 2 * math.pi * u
    phi = math.pi * (1 - v)
    return (math.sin(phi) * math.cos(theta), math.cos(phi), math.sin(phi) * math.sin(theta))


def ball_texture(name, pattern):
    rows = []
    for y in range(BALL_TEX_H):
        v = 1 - (y + 0.5) / BALL_TEX_H  # images load with the top row at v = 1
        row = bytearray()
        for x in range(BALL_TEX_W):
            c = pattern(sphere_dir((x + 0.5) / BALL_TEX_W, v))
            row += bytes((to8(c[0]), to8(c[1]), to8(c[2]), 255))
        rows.append(row)
    write_png(os.path.join(ROOT, "Image", "Skin", name + ".png"), BALL_TEX_W, BALL_TEX_H, rows)


def sphere_mesh(segments=48, rings=32, radius=0.5):
    """Same layout and winding as the engine's built-in sphere, finer, so patterns stay round."""
    verts, normals, uv, tris = [], [], [], []
    for r in range(rings + 1):
        phi = math.pi * r / rings
        for s in range(segments + 1):
            theta = 2 * math.pi * s / segments
            d = (math.sin(phi) * math.cos(theta), math.cos(phi), math.sin(phi) * math.sin(theta))
            verts.append([r4(c * radius) for c in d])
            normals.append([r4(c) for c in d])
            uv.append([r4(s / segments), r4(1 - r / rings)])
    stride = segments + 1
    for r in range(rings):
        for s in range(segments):
            a = r * stride + s
            b = a + stride
            if r != 0:
                tris += [a, a + 1, b]
            if r != rings - 1:
                tris += [a + 1, b + 1, b]
    return {"format": 1, "vertices": verts, "normals": normals, "uv": uv, "triangles": tris}


def ball_outputs(name, look):
    write_json(f"Materials/Skin/{name}.json", {
        "format": 1, "shader": "Lit", "texture": f"Image/Skin/{name}",
        "floats": {"_Glossiness": look["gloss"], "_Specular": look["spec"], "_Emission": look["glow"]}})
    write_json(f"Prefabs/Skin/{name}.json", {
        "format": 1,
        # On the "Player" layer like the ball itself, so the blob shadow map still draws it.
        "root": {"name": name, "layer": "Player", "components": [
            {"type": "MeshRenderer", "mesh": "Meshes/SkinSphere", "material": f"Materials/Skin/{name}"}]}})


# Icon light: from the upper left, in front; ambient like the table's sun.
ICON_LIGHT = normalize((-0.55, 0.7, 0.55))
ICON_AMBIENT = 0.55


def rot_x(d, a):
    x, y, z = d
    return (x, y * math.cos(a) - z * math.sin(a), y * math.sin(a) + z * math.cos(a))


def rot_y(d, a):
    x, y, z = d
    return (x * math.cos(a) + z * math.sin(a), y, -x * math.sin(a) + z * math.cos(a))


def shade_ball(pattern, look, n, view=(0, 0, 1), tilt=-0.45, turn=0.6):
    """Lit colour of the ball at view-space normal n, as the Lit shader computes it."""
    d = rot_y(rot_x(n, tilt), turn)
    base = pattern(d)
    diffuse = max(0.0, dot(n, ICON_LIGHT))
    h = normalize(tuple(a + b for a, b in zip(ICON_LIGHT, view)))
    spec = (max(0.0, dot(n, h)) ** look["gloss"]) * look["spec"] if diffuse > 0 else 0.0
    return tuple(clamp(b * (ICON_AMBIENT + 0.75 * diffuse) + spec + b * look["glow"]) for b in base)


def over(dst, src):
    """Composites straight-alpha src over dst (both (r, g, b, a))."""
    sa = src[3]
    da = dst[3] * (1 - sa)
    a = sa + da
    if a <= 0:
        return (0.0, 0.0, 0.0, 0.0)
    return tuple((src[i] * sa + dst[i] * da) / a for i in range(3)) + (a,)


def draw_ball(px, x, y, cx, cy, radius, pattern, look):
    """The shaded ball over pixel (x, y) of an icon; returns the composited colour."""
    nx, ny = (x - cx) / radius, (cy - y) / radius
    rr = nx * nx + ny * ny
    dist = (math.sqrt(rr) - 1) * radius  # pixels outside the rim
    cover = clamp(0.5 - dist)
    if cover <= 0:
        return px
    k = min(rr, 0.9999)
    n = (nx, ny, math.sqrt(1 - k))
    c = shade_ball(pattern, look, normalize(n))
    return over(px, c + (cover,))


def ball_icon(icon, pattern, look):
    rows = []
    size = ICON
    cx, cy, radius = size * 0.5, size * 0.47, size * 0.38
    for y in range(size):
        row = bytearray()
        for x in range(size):
            # A soft contact shadow under the ball.
            sx, sy = (x - cx) / (radius * 0.95), (y - (cy + radius * 0.93)) / (radius * 0.16)
            px = (0.05, 0.08, 0.15, 0.32 * (1 - smooth(0.2, 1.0, math.hypot(sx, sy))))
            px = draw_ball(px, x, y, cx, cy, radius, pattern, look)
            row += bytes((to8(px[0]), to8(px[1]), to8(px[2]), to8(px[3])))
        rows.append(row)
    write_png(os.path.join(ROOT, "Image", "Icon", icon + ".png"), size, size, rows)


# ---------------------------------------------------------------- tail outputs
def tail_texels(pattern):
    """The trail texture as a grid [y][x] of (r, g, b, a); x = u, y from the top (v = 1)."""
    grid = []
    for y in range(TAIL_TEX_H):
        v = 1 - (y + 0.5) / TAIL_TEX_H
        grid.append([pattern((x + 0.5) / TAIL_TEX_W, v) for x in range(TAIL_TEX_W)])
    return grid


def sample(grid, u, v):
    """Bilinear sample of a texel grid, clamped."""
    fx = clamp(u) * TAIL_TEX_W - 0.5
    fy = (1 - clamp(v)) * TAIL_TEX_H - 0.5
    x0, y0 = int(math.floor(fx)), int(math.floor(fy))
    tx, ty = fx - x0, fy - y0

    def at(x, y):
        return grid[min(max(y, 0), TAIL_TEX_H - 1)][min(max(x, 0), TAIL_TEX_W - 1)]

    a = mix(at(x0, y0), at(x0 + 1, y0), tx)
    b = mix(at(x0, y0 + 1), at(x0 + 1, y0 + 1), tx)
    return mix(a, b, ty)


def width(settings, u):
    """The trail's width at age u, as TrailRenderer computes it."""
    curve = settings.get("curve")
    if not curve:
        return settings["start"] + (settings["end"] - settings["start"]) * u
    x = clamp(u) * (len(curve) - 1)
    i = min(int(x), len(curve) - 2)
    return curve[i] + (curve[i + 1] - curve[i]) * (x - i)


def fade(settings, u):
    return tuple(a + (b - a) * u for a, b in zip(settings["c0"], settings["c1"]))


def grid_png(path, grid, tint=None):
    rows = []
    for y, line in enumerate(grid):
        row = bytearray()
        for x, c in enumerate(line):
            if tint:
                t = tint((x + 0.5) / TAIL_TEX_W)
                c = tuple(c[i] * t[i] for i in range(4))
            row += bytes(to8(ch) for ch in c)
        rows.append(row)
    write_png(path, TAIL_TEX_W, TAIL_TEX_H, rows)


# The show model's path: an arc in the xz plane that the ball left behind (head at the end).
SHOW_RADIUS, SHOW_SWEEP, SHOW_POINTS = 1.7, math.radians(150), 40


def show_path():
    pts = []
    for i in range(SHOW_POINTS):
        f = i / (SHOW_POINTS - 1)  # 0 at the ball
        a = math.radians(15) - f * SHOW_SWEEP
        pts.append((SHOW_RADIUS * math.sin(a), 0.35 * f, SHOW_RADIUS * (math.cos(a) - 0.55)))
    return pts


def show_mesh(settings):
    """Two crossed ribbons along the path (one upright, one flat) so the trail reads from any side."""
    pts = show_path()
    verts, uv, tris, normals = [], [], [], []
    for strip in range(2):
        base = len(verts)
        for i, p in enumerate(pts):
            f = i / (len(pts) - 1)
            q = pts[min(i + 1, len(pts) - 1)]
            o = pts[max(i - 1, 0)]
            t = normalize(tuple(b - a for a, b in zip(o, q)))
            side = (0.0, 1.0, 0.0) if strip == 0 else normalize((t[2], 0.0, -t[0]))
            w = width(settings, f) * 0.5
            for sgn, v in ((-1, 0.0), (1, 1.0)):
                verts.append([r4(p[k] + sgn * w * side[k]) for k in range(3)])
                uv.append([r4(f), v])
                nrm = (t[1] * side[2] - t[2] * side[1], t[2] * side[0] - t[0] * side[2], t[0] * side[1] - t[1] * side[0])
                normals.append([r4(c) for c in normalize(nrm)])
        for i in range(len(pts) - 1):
            a = base + 2 * i
            tris += [a, a + 2, a + 1, a + 1, a + 2, a + 3]
    return {"format": 1, "vertices": verts, "normals": normals, "uv": uv, "triangles": tris}


def tail_outputs(name, pattern, settings):
    grid = tail_texels(pattern)
    grid_png(os.path.join(ROOT, "Image", "Skin", name + ".png"), grid)
    grid_png(os.path.join(ROOT, "Image", "Skin", name + "_Show.png"), grid, lambda u: fade(settings, u))
    write_json(f"Materials/Skin/{name}.json", {"format": 1, "shader": "Line", "texture": f"Image/Skin/{name}"})
    write_json(f"Materials/Skin/{name}_Show.json",
               {"format": 1, "shader": "Line", "texture": f"Image/Skin/{name}_Show", "cull": "Off"})
    trail = {"type": "TrailRenderer", "material": f"Materials/Skin/{name}", "time": settings["time"],
             "startWidth": settings["start"], "endWidth": settings["end"]}
    if settings.get("curve"):
        trail["widthCurve"] = settings["curve"]
    trail.update({"startColor": settings["c0"], "endColor": settings["c1"], "minVertexDistance": 0.1})
    write_json(f"Prefabs/Skin/{name}.json", {"format": 1, "root": {"name": name, "components": [trail]}})
    write_json(f"Meshes/Show/{name}.json", show_mesh(settings), compact=True)
    write_json(f"Prefabs/Show/{name}.json", {
        "format": 1,
        "root": {"name": name, "children": [
            {"name": "Ball", "position": [r4(c) for c in show_path()[0]], "components": [
                {"type": "MeshRenderer", "mesh": "Meshes/SkinSphere", "material": "Materials/Skin/Ball_Classic"}]},
            {"name": "Trail", "components": [
                {"type": "MeshRenderer", "mesh": f"Meshes/Show/{name}", "material": f"Materials/Skin/{name}_Show",
                 "castShadows": False, "receiveShadows": False}]}]}})
    return grid


def tail_icon(icon, grid, settings):
    """The trail swept along an arc behind a white ball at the upper right."""
    size = ICON
    cx, cy, R = size * 0.58, size * 1.07, size * 0.78  # arc centre below the icon
    a_head, a_tail = math.radians(-72), math.radians(-158)  # y down: angles measured in screen space
    head = (cx + R * math.cos(a_head), cy + R * math.sin(a_head))
    ball_r = size * 0.15
    scale = ball_r / 0.5  # pixels per world unit: the trail is as wide as in game
    classic_look = BALLS["Ball_Classic"][1]
    rows = []
    for y in range(size):
        row = bytearray()
        for x in range(size):
            px = (0.0, 0.0, 0.0, 0.0)
            a = math.atan2(y - cy, x - cx)
            r = math.hypot(x - cx, y - cy)
            if a_tail <= a <= a_head:
                u = (a_head - a) / (a_head - a_tail)
                w = width(settings, u) * scale
                if w > 0.5:
                    v = 0.5 + (r - R) / w
                    if -0.05 <= v <= 1.05:
                        c = sample(grid, u, v)
                        f = fade(settings, u)
                        edge = clamp(min(v, 1 - v) * w + 0.5)  # anti-aliased band edges
                        col = (c[0] * f[0], c[1] * f[1], c[2] * f[2], clamp(c[3] * f[3] * edge))
                        px = over(px, col)
            px = draw_ball(px, x, y, head[0], head[1], ball_r, BALLS["Ball_Classic"][0], classic_look)
            row += bytes((to8(px[0]), to8(px[1]), to8(px[2]), to8(px[3])))
        rows.append(row)
    write_png(os.path.join(ROOT, "Image", "Icon", icon + ".png"), size, size, rows)


# ---------------------------------------------------------------- main
def catalogue(name):
    with open(os.path.join(ROOT, "Config", name + ".csv"), newline="") as f:
        return list(csv.DictReader(f))


def main():
    only = set(sys.argv[1:])
    write_json("Meshes/SkinSphere.json", sphere_mesh(), compact=True)
    problems = []
    for rec in catalogue("BallSkin"):
        name, icon = rec["SourceName"], rec["Icon"]
        if name not in BALLS:
            problems.append(f"data/Config/BallSkin.csv: ID {rec['ID']}: SourceName: no recipe for {name}")
            continue
        if only and name not in only:
            continue
        pattern, look = BALLS[name]
        ball_texture(name, pattern)
        ball_outputs(name, look)
        ball_icon(icon, pattern, look)
        print("ball", name)
    for rec in catalogue("TailSkin"):
        name, icon = rec["SourceName"], rec["Icon"]
        if name not in TAILS:
            problems.append(f"data/Config/TailSkin.csv: ID {rec['ID']}: SourceName: no recipe for {name}")
            continue
        if only and name not in only:
            continue
        pattern, settings = TAILS[name]
        grid = tail_outputs(name, pattern, settings)
        tail_icon(icon, grid, settings)
        print("tail", name)
    for p in problems:
        print(p, file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
