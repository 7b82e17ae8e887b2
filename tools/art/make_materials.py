#!/usr/bin/env python3
"""Writes the shared materials in data/Materials (one JSON object a file, docs/levels.md).

These are the materials of the aim, the shot trace, the effects and the render passes. The
skins' materials come from make_skins.py and the themes' (floors, walls, the goal ring) from
make_themes.py. "queue": 3000 draws a material with the transparent objects, after the opaque
ones. Standard library only; run from anywhere:

    python3 tools/art/make_materials.py [DATA_DIR]
"""
import json
import os
import sys

TRANSPARENT = 3000


def unlit(rgba, queue=TRANSPARENT):
    return {"format": 1, "shader": "Unlit", "color": list(rgba), "queue": queue}


MATERIALS = {
    # The ring under the finger while aiming.
    "CursorRing": unlit((1.0, 1.0, 1.0, 0.85)),
    # The arrow behind the ball while aiming: the pull's force.
    "ForceArrow": unlit((1.0, 0.62, 0.22, 0.62)),
    # The predicted path: a dashed line, white (the line tints it).
    "TrajectoryLine": {"format": 1, "shader": "Line", "color": "#FFFFFF", "texture": "Image/TrajectoryDash",
                       "tiling": [2.5, 1]},
    # The last shot's trace and its bounce marks.
    "ShotTrace": {"format": 1, "shader": "Line", "color": "#FFFFFF", "queue": TRANSPARENT},
    "TraceMark": unlit((1.0, 1.0, 1.0, 0.55)),
    # The gold ring of a near miss.
    "SoCloseRing": unlit((1.0, 0.77, 0.18, 0.95)),
    # The bursts' glow (each piece tints it).
    "EffectGlow": {"shader": "Unlit", "color": "#FFFFFF", "queue": TRANSPARENT},
    # A bounce wall's flash when the ball strikes it.
    "WallFlash": {"format": 1, "shader": "Unlit", "color": "#FFFFFF"},
    # The fog post pass: its colour and the distance over which it thickens.
    "Fog": {"format": 1, "shader": "Fog", "color": [0.75, 0.89, 0.95, 1.0], "floats": {"_ChangeDis": 40}},
    # What shadow casters are drawn with into the shadow map.
    "testshadow": {"format": 1, "shader": "ShadowCaster"},
}


def main():
    data = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data")
    out = os.path.join(data, "Materials")
    os.makedirs(out, exist_ok=True)
    for name, material in MATERIALS.items():
        with open(os.path.join(out, name + ".json"), "w", encoding="utf-8", newline="\n") as f:
            f.write(json.dumps(material) + "\n")
    print(f"make_materials: {len(MATERIALS)} materials in {os.path.normpath(out)}")


if __name__ == "__main__":
    main()
