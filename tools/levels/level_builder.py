"""The level builder: a level is a list of pieces placed on the table, written as a prefab document.

The layouts are the design: each level is a short list of pieces on the 15 x 26 table. The pieces
themselves (pins, walls, props) are prefabs in data/Prefabs/Props, referenced by "prefab", so a
level file holds only placement. The layouts
themselves are in groups_*.py; make_levels.py writes the files.

Coordinates are relative to the level root: x across the table (-7.5..7.5), z along it
(-13 player's edge .. 13 far edge), y up with the table surface at y = -0.5.
"""
import os

ROOT = os.path.join(os.path.dirname(__file__), "..", "..", "data", "Prefabs", "Level")

# The look of each group of five levels, by group number: data/Themes/<name>.json, written by
# tools/art/make_themes.py (which has a recipe for every name here). Calm daylight first, then dusk,
# night, ice and on to the finale, so the player sees the game go on.
THEMES = [
    "Meadow", "Lagoon", "Driftwood", "Dunes", "Harbour",
    "Cobblestone", "Dusk", "Twilight", "Neon", "Ice",
    "Aurora", "Oasis", "Jade", "Marble", "Moss",
    "DeepSea", "Volcano", "Storm", "Cosmos", "Royal",
]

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
    # `needs` names the prop kinds the level is about (prefab names: "Bomb", "TransGate", ...):
    # the level must be unsolvable without them, which `carom level stats` proves. `guards` names
    # hazards ("Whirlpool") that guard its goals: without them the first shots must do clearly better.
    def __init__(self, group, sub, title, needs=(), guards=()):
        self.group, self.sub, self.title = group, sub, title
        self.needs = list(needs)
        self.guards = list(guards)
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

    def theme(self):
        """The theme resource of this level's group (groups past the list reuse it from the start)."""
        return "Themes/" + THEMES[self.group % len(THEMES)]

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
        doc = {"format": 1, "title": self.title}
        if self.needs:
            doc["needs"] = self.needs
        if self.guards:
            doc["guards"] = self.guards
        doc["root"] = {
            "name": name,
            "components": [{"type": "LevelDataMono", "ID": [self.group, self.sub], "DiamondPath": self.paths},
                           {"type": "LevelTheme", "Theme": self.theme()}],
            "children": base + self.children}
        return doc


