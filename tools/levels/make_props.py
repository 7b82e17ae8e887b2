#!/usr/bin/env python3
"""Writes the pieces levels place, data/Prefabs/Props/*.json (prefab format 1, docs/levels.md),
and the skill's clone ball, data/Prefabs/Skill/ClonePlayerObj.json.

A level file (level_builder.py) only places these by "prefab"; what a piece is — its collider and
physics values, its behaviour's fields and the primitives it is drawn with — is written here. The
physics values decide how every stored solution plays: change one and re-solve the levels.
Standard library only; run from anywhere:

    python3 tools/levels/make_props.py [DATA_DIR]
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "art"))
from make_effect_prefabs import dumps  # noqa: E402  (the prefab layout all tools share)

PROP = "LevelObj"


def lit(name, mesh, color, position=None, scale=None, layer=PROP, **renderer):
    """A piece drawn with the Lit shader; `renderer` adds MeshRenderer fields."""
    node = {"name": name, "layer": layer}
    if position is not None:
        node["position"] = list(position)
    if scale is not None:
        node["scale"] = list(scale)
    node["components"] = [dict({"type": "MeshRenderer", "mesh": mesh, "shader": "Lit", "color": color}, **renderer)]
    return node


def look(name, component, position=None):
    """A child whose component draws the piece's animated look."""
    node = {"name": name, "layer": PROP}
    if position is not None:
        node["position"] = list(position)
    node["components"] = [{"type": component}]
    return node


def prop(name, components, children, tag=None, layer=PROP):
    node = {"name": name}
    if tag:
        node["tag"] = tag
    node["layer"] = layer
    node["components"] = components
    node["children"] = children
    return node


def target(name, body_color, movable=False):
    """A pin: a light cylinder body that falls when hit, its hit flash and its goal ring."""
    behaviour = {"type": "LevelTarget", "DeathColor": "#3A3F4B"}
    if movable:
        behaviour["IsMovable"] = True
    flash_color = "#FFF8C8"
    return prop(name, [
        {"type": "RigidBody", "mass": 0.22, "drag": 0.2, "angularDrag": 0.5},
        {"type": "CylinderCollider", "radius": 0.35, "height": 1.2, "center": [0, 0.6, 0], "friction": 0.5,
         "bounciness": 0.2},
        behaviour,
    ], [
        lit("Body", "cylinder", body_color, (0, 0.6, 0), (0.7, 0.6, 0.7), layer="LevelTarget"),
        lit("Band", "cylinder", "#FFFFFF", (0, 0.95, 0), (0.72, 0.05, 0.72), layer="LevelTarget"),
        {
            "name": "HitFlash",
            "layer": "Effect",
            "active": False,
            "position": [0, 0.6, 0],
            "components": [{"type": "EffectBurst", "duration": 0.35, "startScale": 1.0, "endScale": 1.22,
                            "color": flash_color}],
            "children": [{
                "name": "Shell",
                "layer": "Effect",
                "scale": [0.8, 0.64, 0.8],
                "components": [{"type": "MeshRenderer", "mesh": "cylinder", "color": flash_color, "castShadows": False,
                                "material": "Materials/EffectGlow"}],
            }],
        },
        {
            "name": "GoalRing",
            "layer": "Effect",
            "position": [0, 0.02, 0],
            "scale": [0.2, 1, 0.2],
            "components": [
                {"type": "MeshRenderer", "mesh": "plane", "material": "Materials/GoalRing", "castShadows": False,
                 "receiveShadows": False},
                {"type": "GoalRing", "FadeSeconds": 0.25},
            ],
        },
    ], tag="LevelTarget", layer="LevelTarget")


def unit_wall():
    """The unit box of a wall; levels scale it to their lengths."""
    return {"type": "BoxCollider", "size": [1, 1, 1], "center": [0, 0.5, 0]}


def props():
    return {
        "Target": target("Target", "#FF7A2E"),
        "TargetMovable": target("TargetMovable", "#FFC23D", movable=True),
        "Floor": prop("Floor", [
            {"type": "BoxCollider", "size": [15, 1, 26], "center": [0, -0.5, 0], "friction": 0.2,
             "rollingFriction": 0.0, "bounciness": 0.0},
        ], [
            lit("Table", "box", "#4FA98C", (0, -0.5, 0), (15, 1, 26), layer="StaticProp", receiveShadows=True),
        ], tag="LevelFloor", layer="StaticProp"),
        "NormalWall": prop("NormalWall", [
            dict(unit_wall(), friction=0.05, bounciness=1.0),
            {"type": "NormalWall", "Bounce": 0.6},
        ], [lit("Body", "box", "#5B6C8F", (0, 0.5, 0), (1, 1, 1))], tag="NormalWall"),
        "BounceWall": prop("BounceWall", [
            dict(unit_wall(), friction=0.02, bounciness=1.0),
            {"type": "BounceWall", "MaxSpeed": 40, "Bounce": 2, "BounceTime": 5},
            {"type": "CollisionColor", "Collision": "Materials/WallFlash"},
            {"type": "WallFlex"},
        ], [
            lit("Body", "box", "#E834C8", (0, 0.5, 0), (1, 1, 1)),
            lit("Band", "box", "#2FE6F0", (0, 0.5, 0), (1.02, 0.3, 1.02)),
        ], tag="BounceWall"),
        "Bomb": prop("Bomb", [
            {"type": "SphereCollider", "isTrigger": True, "radius": 0.45, "center": [0, 0.45, 0]},
            {"type": "Bomb", "Radius": 1.5, "Power": 110, "HPower": 1},
        ], [
            lit("Shell", "sphere", "#24222B", (0, 0.4, 0), (0.8, 0.8, 0.8)),
            lit("Band", "torus", "#E0392B", (0, 0.4, 0), (0.83, 0.83, 0.83)),
            lit("Cap", "cylinder", "#C9A45C", (0, 0.8, 0), (0.26, 0.06, 0.26)),
            lit("Fuse", "cylinder", "#8A6A3E", (0, 0.88, 0), (0.08, 0.1, 0.08)),
            lit("Spark", "sphere", "#FFB02E", (0, 1.0, 0), (0.14, 0.14, 0.14)),
            look("Look", "BombLook"),
        ]),
        "Accelerator": prop("Accelerator", [
            {"type": "BoxCollider", "isTrigger": True, "size": [2, 1, 3], "center": [0, 0.5, 0]},
        ], [
            look("Arrow", "AcceleratorLook", (0, 0.03, 0)),
            lit("Plate", "box", "#1E9E5C", (0, 0.012, 0), (2, 0.01, 3)),
        ], tag="Accelerator"),
        "TransGate": prop("TransGate", [
            {"type": "CylinderCollider", "isTrigger": True, "radius": 0.7, "height": 1, "center": [0, 0.5, 0]},
        ], [
            lit("Ring", "torus", "#9B5CFF", (0, 0.05, 0), (1.5, 1.5, 1.5)),
            lit("Disc", "cylinder", "#D9C6FF", (0, 0.005, 0), (1.2, 0.005, 1.2)),
            look("Look", "GateLook"),
        ], tag="TransGate"),
        "Whirlpool": prop("Whirlpool", [
            {"type": "CylinderCollider", "isTrigger": True, "radius": 1.2, "height": 1, "center": [0, 0.5, 0]},
            {"type": "Whirlpool"},
        ], [
            lit("Pool", "cylinder", "#0E3A6B", (0, 0.005, 0), (2.4, 0.005, 2.4)),
            dict(look("Swirl", "WhirlpoolLook", (0, 0.02, 0)), scale=[1, 1, 1]),
        ]),
    }


def clone_ball():
    """A ball of the multi-ball skill: the player's ball without the aim, spinning its skin as it
    rolls and trailing a short orange tail."""
    return {
        "name": "ClonePlayerObj",
        "tag": "Player",
        "layer": "Player",
        "components": [
            {"type": "RigidBody", "mass": 1, "drag": 0.1, "angularDrag": 0.5, "freezeRotationX": True,
             "freezeRotationY": True, "freezeRotationZ": True},
            {"type": "SphereCollider", "radius": 0.5, "bounciness": 1.0, "friction": 0.1, "rollingFriction": 0.0},
            {"type": "ClonePlayer", "SkinRoot": "SKin"},
        ],
        "children": [
            {"name": "SKin", "components": [{"type": "RollTheBall", "AutoRotate": True}]},
            {"name": "Tail", "components": [
                {"type": "TrailRenderer", "time": 0.3, "startWidth": 0.6, "endWidth": 0.0,
                 "startColor": [1.0, 0.55, 0.1, 0.6], "endColor": [1.0, 0.2, 0.05, 0], "minVertexDistance": 0.1},
            ]},
        ],
    }


def write(path, root):
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(dumps({"format": 1, "root": root}) + "\n")


def main():
    data = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data")
    out = os.path.join(data, "Prefabs", "Props")
    os.makedirs(out, exist_ok=True)
    pieces = props()
    for name, root in pieces.items():
        write(os.path.join(out, name + ".json"), root)
    os.makedirs(os.path.join(data, "Prefabs", "Skill"), exist_ok=True)
    write(os.path.join(data, "Prefabs", "Skill", "ClonePlayerObj.json"), clone_ball())
    print(f"make_props: {len(pieces)} props in {os.path.normpath(out)} and the clone ball")


if __name__ == "__main__":
    main()
