#!/usr/bin/env python3
"""Writes the packaged levels, data/Prefabs/Level/Level_<group>_<sub>.json, from the layouts below.

The layouts are the design: each level is a short list of pieces on the 15 x 26 table. The pieces
themselves (pins, walls, props) are prefabs in data/Prefabs/Props, referenced by "prefab", so a
level file holds only placement. Run this after changing a layout and commit the output; the level
checker (carom level check) and the stored solutions (data/Solutions) must pass afterwards.

Coordinates are relative to the level root: x across the table (-7.5..7.5), z along it
(-13 player's edge .. 13 far edge), y up with the table surface at y = -0.5.
"""
import json
import os
import sys

ROOT = os.path.join(os.path.dirname(__file__), "..", "..", "data", "Prefabs", "Level")

SURFACE = -0.5
WALL_H = 1.0
START = (0.0, -9.0)


def node(name, prefab=None, pos=(0, 0, 0), rot=None, scale=None, **extra):
    n = {"name": name}
    if prefab:
        n["prefab"] = prefab
    n["position"] = [round(v, 3) for v in pos]
    if rot is not None:
        n["rotation"] = [0, rot, 0]
    if scale is not None:
        n["scale"] = [round(v, 3) for v in scale]
    n.update(extra)
    return n


class Level:
    def __init__(self, group, sub, title):
        self.group, self.sub, self.title = group, sub, title
        self.children = []
        self.paths = []
        self.count = {}

    def _name(self, kind):
        self.count[kind] = self.count.get(kind, 0) + 1
        return f"{kind}{self.count[kind]}"

    # A pin standing on the table.
    def pin(self, x, z, movable=False):
        n = node(self._name("Target"), "Prefabs/Props/Target", (x, SURFACE, z))
        if movable:
            n["components"] = [{"type": "LevelTarget", "IsMovable": True}]
        self.children.append(n)
        return self

    def pins(self, *pts):
        for x, z in pts:
            self.pin(x, z)
        return self

    # A wall from (x1, z1) to (x2, z2), `t` thick.
    def wall(self, x1, z1, x2, z2, t=1.0, bounce=False):
        import math
        dx, dz = x2 - x1, z2 - z1
        length = math.hypot(dx, dz)
        yaw = math.degrees(math.atan2(dx, dz))
        kind = "BounceWall" if bounce else "Wall"
        prefab = "Prefabs/Props/BounceWall" if bounce else "Prefabs/Props/NormalWall"
        self.children.append(node(self._name(kind), prefab, ((x1 + x2) / 2, SURFACE, (z1 + z2) / 2), rot=yaw,
                                  scale=(t, WALL_H, length)))
        return self

    def bomb(self, x, z):
        self.children.append(node(self._name("Bomb"), "Prefabs/Props/Bomb", (x, SURFACE, z)))
        return self

    def accelerator(self, x, z, yaw, force=30.0):
        import math
        fx, fz = math.sin(math.radians(yaw)) * force, math.cos(math.radians(yaw)) * force
        n = node(self._name("Accelerator"), "Prefabs/Props/Accelerator", (x, SURFACE, z), rot=yaw)
        n["components"] = [{"type": "Accelerator", "Force": [round(fx, 3), 0, round(fz, 3)]}]
        self.children.append(n)
        return self

    def gates(self, a, b, dir_a, dir_b):
        """A pair of gates: a ball entering one leaves the other along that one's direction."""
        na, nb = self._name("Gate"), self._name("Gate")
        self.children.append(node(na, "Prefabs/Props/TransGate", (a[0], SURFACE, a[1]),
                                  components=[{"type": "TransGate", "RelativeGate": nb, "Direction": [dir_a[0], 0, dir_a[1]]}]))
        self.children.append(node(nb, "Prefabs/Props/TransGate", (b[0], SURFACE, b[1]),
                                  components=[{"type": "TransGate", "RelativeGate": na, "Direction": [dir_b[0], 0, dir_b[1]]}]))
        return self

    def whirlpool(self, x, z):
        self.children.append(node(self._name("Whirlpool"), "Prefabs/Props/Whirlpool", (x, SURFACE, z)))
        return self

    def diamonds(self, *pts):
        name = f"D_Path{len(self.paths)}"
        self.paths.append(name)
        self.children.append({"name": name, "position": [0, 0, 0],
                              "children": [{"name": f"D{i}", "position": [x, 0, z]} for i, (x, z) in enumerate(pts)]})
        return self

    def build(self):
        base = [
            node("OriginalPosition", pos=(START[0], 0, START[1])),
            node("Floor", "Prefabs/Props/Floor", (0, SURFACE, 0)),
            node("FenceLeft", "Prefabs/Props/NormalWall", (-7.0, SURFACE, 0), scale=(1, WALL_H, 26)),
            node("FenceRight", "Prefabs/Props/NormalWall", (7.0, SURFACE, 0), scale=(1, WALL_H, 26)),
            node("FenceFar", "Prefabs/Props/NormalWall", (0, SURFACE, 12.5), scale=(13, WALL_H, 1)),
            node("FenceNear", "Prefabs/Props/NormalWall", (0, SURFACE, -12.5), scale=(13, WALL_H, 1)),
        ]
        name = f"Level_{self.group}_{self.sub}"
        return {"format": 1, "title": self.title, "root": {
            "name": name,
            "components": [{"type": "LevelDataMono", "ID": [self.group, self.sub], "DiamondPath": self.paths}],
            "children": base + self.children}}


def levels():
    L = Level
    out = []
    # Group 0: open tables — learn to aim and pull.
    out.append(L(0, 1, "First pin").pin(0, 2))
    out.append(L(0, 2, "Two apart").pins((-2.5, 3), (2.5, 3)))
    out.append(L(0, 3, "Triangle").pins((0, 2), (-0.8, 3.4), (0.8, 3.4)))
    out.append(L(0, 4, "Far corners").pins((-4.5, 8), (4.5, 8), (0, 5)))
    out.append(L(0, 5, "Diamond run").diamonds((0, -6), (0, -3), (0, 0), (0, 3), (0, 6)))
    # Group 1: ordinary walls — bank shots.
    out.append(L(1, 1, "Round the wall").wall(-6.5, 2, 2, 2).pin(-3, 7))
    out.append(L(1, 2, "Side pocket").wall(-6.5, 4, 1, 4).pins((-4, 8), (-2, 9)))
    out.append(L(1, 3, "Corridor").wall(-2, -3, -2, 8).wall(2, -3, 2, 8).pins((0, 10), (-5, 9), (5, 9)))
    out.append(L(1, 4, "Bank off the side").wall(-1.5, 0, 6.5, 0).pins((3, 6), (5, 8)))
    out.append(L(1, 5, "Dog-leg").wall(-6.5, 0, 1.5, 0).pins((3.5, 3), (2, 6), (4.5, 9)))
    # Group 2: bouncy walls — they double the ball's speed.
    out.append(L(2, 1, "Springboard").wall(-3, 3, 3, 3, bounce=True).pins((-5, -4), (5, -4)))
    out.append(L(2, 2, "Trampoline side").wall(6.4, -6, 6.4, 10, t=0.6, bounce=True).pins((-4, 9), (-5, 6)))
    out.append(L(2, 3, "Two springs").wall(-5, 6, -1, 10, bounce=True).wall(1, 10, 5, 6, bounce=True).pins((0, 4), (-4, 2), (4, 2)))
    out.append(L(2, 4, "Bounce and hide").wall(-1, 1, 3, 1).wall(-6.4, 3, -6.4, 11, t=0.6, bounce=True).pins((-3, 5), (2, 9), (-2, 9)))
    out.append(L(2, 5, "Diamond springs").diamonds((0, -6), (0, -3.5), (0, -1), (0, 1.5), (0, 4)))
    # Group 3: accelerators and bombs.
    out.append(L(3, 1, "Boost pad").accelerator(0, -3, 0).pins((-1, 9), (1, 9)))
    out.append(L(3, 2, "Powder keg").bomb(0, 4).pins((-1.2, 4), (1.2, 4), (0, 5.2), (0, 2.8)))
    out.append(L(3, 3, "Fuse").bomb(-3, 2).bomb(-1.8, 3).bomb(-0.6, 4).pins((0.6, 4.6), (0.2, 5.4), (-4.2, 1.4)))
    out.append(L(3, 4, "Side boost").accelerator(0, -2, 90, force=25).wall(2, 2, 6.5, 2).pins((5, -1), (5, 0.5)))
    out.append(L(3, 5, "Keg behind the wall").wall(-3, 4, 3, 4).bomb(0, 7).pins((-1, 7), (1, 7), (0, 8.2), (-5, 0)))
    # Group 4: transport gates.
    out.append(L(4, 1, "Portal").gates((0, -4), (4.5, 8), (0, -1), (0, 1)).wall(-6.5, 4, 3, 4).pins((4.5, 10.5)))
    out.append(L(4, 2, "Shortcut").gates((-4, -6), (-4, 8), (0, -1), (1, 0)).wall(-6.5, 5, -1, 5).pins((0, 8), (2, 8)))
    out.append(L(4, 3, "Portal bounce").gates((3, -5), (-4, 6), (0, -1), (1, 1)).wall(-1, 9, 5, 9, bounce=True).pins((2, 7), (-4, 10)))
    out.append(L(4, 4, "Gate to the keg").gates((0, -3), (-4, 5), (0, -1), (0, 1)).bomb(-4, 9).pins((-3.2, 9.6), (-4.8, 9.6), (-4, 10.6)))
    out.append(L(4, 5, "Diamond portal").diamonds((0, -6), (0, -3), (0, 0), (0, 3), (0, 6)))
    # Group 5: whirlpools swallow balls and pins alike.
    out.append(L(5, 1, "Eye of the storm").whirlpool(0, 2).pins((-4, 6), (4, 6)))
    out.append(L(5, 2, "Guarded").whirlpool(0, 5).pins((0, 9), (-3, 9)))
    out.append(L(5, 3, "Twin pools").whirlpool(-3, 3).whirlpool(3, 3).pins((0, 8), (-5, 9), (5, 9)))
    out.append(L(5, 4, "Pool and keg").whirlpool(3, 1).bomb(-2, 6).pins((-2.8, 6.8), (-1.2, 6.8), (-2, 7.6)))
    out.append(L(5, 5, "Finale").wall(-6.5, 2, -1, 2).wall(6.4, 4, 6.4, 11, t=0.6, bounce=True).bomb(3, 9).whirlpool(-3, 7)
               .pins((2.2, 9.7), (3.8, 9.7), (-5, 10), (0, 5)))
    return out


def main():
    os.makedirs(ROOT, exist_ok=True)
    only = set(sys.argv[1:])
    for lv in levels():
        name = f"Level_{lv.group}_{lv.sub}"
        if only and name not in only:
            continue
        with open(os.path.join(ROOT, name + ".json"), "w") as f:
            json.dump(lv.build(), f, indent=1)
            f.write("\n")
        print("wrote", name)


if __name__ == "__main__":
    main()
