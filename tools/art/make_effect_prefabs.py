#!/usr/bin/env python3
"""Writes the effect prefabs in data/Prefabs/Effects (prefab format 1, see docs/levels.md), the
aim's cursor ring (data/CursorCircle.json) and the diamond's gem mesh (data/Meshes/Gem.json).

Bursts (EffectBurst: a pooled flash that grows from startScale to endScale over `duration`
seconds of game time while it fades) are glowing pieces on the "Effect" layer that cast no
shadow; the marks of the shot trace and the near miss, and the diamond pickup, are written here
too. The prefab layout (`dumps`) is shared by the other prefab tools. Standard library only; run
from anywhere:

    python3 tools/art/make_effect_prefabs.py [DATA_DIR]
"""
import json
import math
import os
import sys

GLOW = "Materials/EffectGlow"
EFFECT = "Effect"


def glow(name, mesh, color, scale=None, rotation=None):
    """A glowing piece of a burst; `scale` is one number (uniform) or three."""
    node = {"name": name, "layer": EFFECT}
    if scale is not None:
        node["scale"] = [scale] * 3 if isinstance(scale, (int, float)) else list(scale)
    if rotation is not None:
        node["rotation"] = list(rotation)
    node["components"] = [
        {"type": "MeshRenderer", "mesh": mesh, "color": color, "castShadows": False, "material": GLOW}
    ]
    return node


def burst(name, duration, start_scale, end_scale, color, pieces):
    return {
        "name": name,
        "layer": EFFECT,
        "components": [
            {"type": "EffectBurst", "duration": duration, "startScale": start_scale, "endScale": end_scale,
             "color": color}
        ],
        "children": pieces,
    }


def flat_mark(name, mesh, material, scale, position=None):
    """An unlit mark on the table: no shadow cast or received."""
    node = {"name": name}
    if position is not None:
        node["position"] = list(position)
    node["scale"] = list(scale)
    node["components"] = [
        {"type": "MeshRenderer", "mesh": mesh, "material": material, "castShadows": False, "receiveShadows": False}
    ]
    return node


def billboard_text(name, text, color, position=None):
    node = {"name": name}
    if position is not None:
        node["position"] = list(position)
    node["components"] = [
        {"type": "TextMesh", "text": text, "color": color, "characterSize": 0.85, "anchor": "MiddleCenter",
         "billboard": True}
    ]
    return node


def effects():
    hit_gold = "#FFE45C"
    return {
        # A pin knocked down.
        "TargetEffect": burst("TargetEffect", 0.45, 0.4, 2.4, "#FFD25A", [glow("Ring", "torus", "#FFD25A")]),
        # The ball's touch on a pin: a core, a ring and four rays a quarter turn apart (the hit cue).
        "TargetHitEffect": burst("TargetHitEffect", 0.5, 0.35, 1.5, hit_gold, [
            glow("Core", "sphere", hit_gold, scale=0.8),
            glow("Ring", "torus", hit_gold, scale=1.5),
        ] + [glow(f"Ray{k}", "box", hit_gold, scale=(0.1, 0.1, 2.2), rotation=(0, 45 * k, 0)) for k in range(4)]),
        # The ball against a wall.
        "HitWallEffect": burst("HitWallEffect", 0.3, 0.3, 1.4, "#FFFFFF", [glow("Ring", "torus", "#FFFFFF")]),
        # A diamond collected.
        "DiamondEffect": burst("DiamondEffect", 0.5, 0.3, 1.8, "#7FE8FF", [glow("Ring", "torus", "#7FE8FF")]),
        # A bomb going off: the blast grows to about its push radius.
        "BombEffect": burst("BombEffect", 0.6, 0.5, 5.0, "#FF7A3D", [
            glow("Blast", "sphere", "#FF7A3D"),
            glow("Ring", "torus", "#FFE08A", scale=1.4),
        ]),
        # The diamond laid out on a level: a trigger the ball collects.
        "DiamondObj": {
            "name": "DiamondObj",
            "tag": "Diamond",
            "layer": "Diamond",
            "components": [
                {"type": "SphereCollider", "isTrigger": True, "radius": 0.45},
                {"type": "LevelDiamond"},
            ],
            "children": [
                {
                    "name": "Gem",
                    "layer": "Diamond",
                    "position": [0, 0.1, 0],
                    "scale": [1.2, 1.2, 1.2],
                    "components": [{"type": "MeshRenderer", "mesh": "Meshes/Gem", "shader": "Lit", "color": "#35C8F5"}],
                }
            ],
        },
        # Where the traced shot bounced: a flat ring and a dot.
        "BounceMark": {
            "name": "BounceMark",
            "children": [
                flat_mark("Ring", "torus", "Materials/TraceMark", (0.55, 0.12, 0.55)),
                flat_mark("Dot", "sphere", "Materials/TraceMark", (0.14, 0.01, 0.14)),
            ],
        },
        # A pin the shot just missed: a gold ring and "SO CLOSE!" with a drop shadow, rising.
        "SoCloseMark": {
            "name": "SoCloseMark",
            "components": [{"type": "SoCloseMark", "lifetime": 1.6, "fade": 0.5, "rise": 0.7, "label": "Label"}],
            "children": [
                flat_mark("Ring", "torus", "Materials/SoCloseRing", (0.9, 0.15, 0.9), position=(0, 0.04, 0)),
                {
                    "name": "Label",
                    "position": [0, 1.6, 0],
                    "children": [
                        billboard_text("Shadow", "SO CLOSE!", "#7A3E00D0", position=(0.05, -0.06, 0.08)),
                        billboard_text("Face", "SO CLOSE!", "#FFC42E"),
                    ],
                },
            ],
        },
    }


def cursor_circle():
    """The ring under the finger while aiming (ControlPlayer's cursor)."""
    return {"name": "CursorCircle", "children": [
        flat_mark("Ring", "torus", "Materials/CursorRing", (1, 0.3, 1), position=(0, -0.65, 0)),
    ]}


def gem_mesh(top=0.32, bottom=-0.42, girdle=0.06, radius=0.3, sides=6):
    """A cut gem: two pyramids on a hexagonal girdle, flat-shaded (three vertices a face, each
    with the face's normal), so every facet catches the light on its own."""
    ring = [[radius * math.cos(2 * math.pi * k / sides), girdle, radius * math.sin(2 * math.pi * k / sides)]
            for k in range(sides)]
    apex, tip = [0, top, 0], [0, bottom, 0]
    vertices, normals = [], []

    def face(p, q, r):
        u = [q[i] - p[i] for i in range(3)]
        v = [r[i] - p[i] for i in range(3)]
        n = [u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]]
        length = math.sqrt(sum(c * c for c in n))
        vertices.extend([[c if isinstance(c, int) else round(c, 4) for c in w] for w in (p, q, r)])
        normals.extend([[round(c / length, 4) for c in n]] * 3)

    for k in range(sides):
        a, b = ring[k], ring[(k + 1) % sides]
        face(apex, b, a)  # the crown, counter-clockwise seen from outside
        face(tip, a, b)   # the pavilion
    return {"vertices": vertices, "normals": normals, "triangles": list(range(len(vertices)))}


def leaf(value):
    """Written on one line: scalars, lists of scalars, and objects holding only those."""
    if isinstance(value, dict):
        return all(not isinstance(v, (dict, list)) or (isinstance(v, list) and all(map(scalar, v)))
                   for v in value.values())
    if isinstance(value, list):
        return all(map(scalar, value))
    return True


def scalar(value):
    return not isinstance(value, (dict, list))


def dumps(value, depth=0):
    """JSON with one space of indent a level; components and number lists on one line."""
    if leaf(value):
        return json.dumps(value)
    pad, inner = " " * depth, " " * (depth + 1)
    if isinstance(value, dict):
        items = [f"{inner}{json.dumps(k)}: {dumps(v, depth + 1)}" for k, v in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + pad + "}"
    return "[\n" + ",\n".join(inner + dumps(v, depth + 1) for v in value) + "\n" + pad + "]"


def main():
    data = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data")
    out = os.path.join(data, "Prefabs", "Effects")
    os.makedirs(out, exist_ok=True)
    prefabs = {os.path.join(out, name + ".json"): root for name, root in effects().items()}
    prefabs[os.path.join(data, "CursorCircle.json")] = cursor_circle()
    for path, root in prefabs.items():
        with open(path, "w", encoding="utf-8", newline="\n") as f:
            f.write(dumps({"format": 1, "root": root}) + "\n")
    os.makedirs(os.path.join(data, "Meshes"), exist_ok=True)
    with open(os.path.join(data, "Meshes", "Gem.json"), "w", encoding="utf-8", newline="\n") as f:
        f.write(json.dumps(gem_mesh()))
    print(f"make_effect_prefabs: {len(prefabs)} prefabs and the gem mesh in {os.path.normpath(data)}")


if __name__ == "__main__":
    main()
