#!/usr/bin/env python3
"""Writes the game's scene, data/Prefabs/Scene/Main.json, and the skin preview stage it holds,
data/Prefabs/Scene/SkinViewStage.json (prefab format 1; docs/architecture.md describes what each
service does).

Main: "Main" with the start-up object and the services' scene data, the camera (with its shadow
map and fog), the sun, the player's ball ("Player": its physics values decide how every stored
solution plays — change one and re-solve the levels), the "UI" canvas with the screens it
instantiates, the publisher SDK and the stage, 500 units below the table, on which the shop and
the skin offer turn the skins in front of a camera of their own.
Run: python3 tools/scene/make_scene.py [DATA_DIR]
"""
import json
import os
import sys

SKY = "#BFE3F2"
CAMERA_AT = [0, 31, -22.5]
SCREENS = ["MenuUI", "SettingUI", "GameUI", "GameOverUI", "GameWinUI", "ShopUI", "SkinViewUI", "DiamondUI", "PauseUI",
           "HintUI"]


def effects(*names):
    return {name: "Prefabs/Effects/" + name for name in names}


def main_object():
    return {"name": "Main", "components": [
        {"type": "FirstSetup"},
        {"type": "TweenRunner"},
        {"type": "LevelManager"},
        {"type": "LevelPreLoadHandler"},
        {"type": "Game"},
        {"type": "SkillManager", "ClonePlayerObj": "Prefabs/Skill/ClonePlayerObj"},
        {"type": "LineStateManager"},
        dict({"type": "EffectPoolManager"}, **effects("TargetEffect", "BombEffect", "HitWallEffect", "DiamondEffect",
                                                      "DiamondObj", "TargetHitEffect")),
        {"type": "SoundManager"},
        {"type": "SoundControl", "targetClips": [f"Sounds/target_hit_{k}" for k in range(1, 5)],
         "normalWallClip": "Sounds/wall_normal", "bounceWallClip": "Sounds/wall_bounce", "bombClip": "Sounds/bomb_explode",
         "bgmClips": ["Music/bgm_sunny", "Music/bgm_drift", "Music/bgm_breeze"], "lvCompleteSound": "Sounds/level_complete",
         "diamondClip": "Sounds/diamond_pickup"},
        {"type": "VibratorTool"},
    ]}


def camera():
    # High above the near edge, looking down the table; the shadow map's camera rides along.
    return {"name": "Main Camera", "tag": "MainCamera", "position": list(CAMERA_AT), "rotation": [57, 0, 0], "components": [
        {"type": "Camera", "fieldOfView": 50, "nearClipPlane": 0.3, "farClipPlane": 200, "backgroundColor": SKY},
        {"type": "FightCamera", "FarPosition": list(CAMERA_AT), "NearPosition": list(CAMERA_AT), "moveDuration": 0.3},
        {"type": "SimpleShadowMap", "textureSize": 1024, "baseParent": "Main Camera/Shadow Base", "orthographicSize": 10,
         "farClipPlane": 30},
        {"type": "FogCam", "m": "Materials/Fog", "newColor": SKY, "distance": 40, "fogBackground": False},
    ], "children": [{"name": "Shadow Base", "position": [0, 5.1, 19.2], "rotation": [-4, 18, 0]}]}


def player():
    # The ball: aim colours by pull length (up to 1.5, 3, 4, 5 units), its tails, its ball count.
    aim_colours = [{"maxDis": 1.5, "color": "#FFFFFF"}, {"maxDis": 3, "color": "#FFD60A"},
                   {"maxDis": 4, "color": "#FF9500"}, {"maxDis": 5, "color": "#FF3B30"}]
    return {"name": "Player", "tag": "Player", "layer": "Player", "position": [0, 0, -9], "components": [
        {"type": "RigidBody", "mass": 1, "drag": 0.1, "angularDrag": 0.5, "freezeRotationX": True,
         "freezeRotationY": True, "freezeRotationZ": True},
        {"type": "SphereCollider", "radius": 0.5, "bounciness": 1.0, "friction": 0.1, "rollingFriction": 0.0},
        {"type": "ControllBall", "force": 6, "DragFactor": 0.6, "forceMaterial": "Materials/ForceArrow",
         "lineMaterial": "Materials/TrajectoryLine", "lineColor": aim_colours},
        {"type": "ControlPlayer", "MaxSpeed": 40, "Gobj_SkillTailParent": "Player/SkillTail",
         "Gobj_NormalTailParent": "Player/NormalTail"},
        {"type": "SpeedCont", "Timer": 4, "OriDrag": 0.1, "Drag": 1},
        {"type": "ShotTrace", "lineMaterial": "Materials/ShotTrace", "markPrefab": "Prefabs/Effects/BounceMark",
         "width": 0.12, "startColor": [1.0, 1.0, 1.0, 0.12], "endColor": [1.0, 1.0, 1.0, 0.5], "spacing": 0.25,
         "lift": 0.03},
        {"type": "NearMissWatcher", "markPrefab": "Prefabs/Effects/SoCloseMark"},
    ], "children": [
        {"name": "SKin", "components": [{"type": "RollTheBall", "AutoRotate": True}]},
        {"name": "NormalTail"},
        {"name": "SkillTail", "active": False, "components": [
            {"type": "TrailRenderer", "time": 0.5, "startWidth": 0.9, "endWidth": 0.0, "startColor": [1.0, 0.55, 0.1, 0.8],
             "endColor": [1.0, 0.2, 0.05, 0], "minVertexDistance": 0.1}]},
        {"name": "LifeTxt", "active": False, "position": [-1.5, 0.5, 0.6], "components": [
            {"type": "TextMesh", "text": "", "color": "#FFFFFF", "characterSize": 1.25, "anchor": "MiddleCenter",
             "billboard": True}],
         "children": [{"name": "Badge", "position": [0, -0.18, 0.09], "components": [
             {"type": "SpriteRenderer", "sprite": "Image/UI/ball_count_badge", "size": [1.6, 1.6], "billboard": True}]}]},
    ]}


def main_scene():
    return {"format": 1, "root": {"name": "Scene", "children": [
        main_object(),
        camera(),
        {"name": "Sun", "rotation": [55, -35, 0], "components": [
            {"type": "Light", "color": "#FFF6E8", "intensity": 1.0, "ambient": "#8C9BB0"}]},
        player(),
        {"name": "UI", "components": [
            {"type": "RectTransform"},
            {"type": "Canvas", "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0.5},
            {"type": "UIManager", "ScreenPrefabs": list(SCREENS)}]},
        {"name": "PublisherSDK", "components": [{"type": "PublisherSdk"}]},
        {"name": "SkinViewStage", "prefab": "Prefabs/Scene/SkinViewStage"},
    ]}}


def skin_view_stage():
    # Lit by a key light of its own, seen only by its camera (the "SkinView" layer), rendered
    # into a 720 x 720 texture the screens show.
    return {"format": 1, "root": {"name": "SkinViewStage", "position": [0, -500, 0], "components": [
        {"type": "SkinViewManager", "SkinBallParent": "BallHolder", "SkinTailParent": "TailTilt/TailHolder",
         "rtCam": "Camera", "stageLayer": "SkinView", "turnSpeed": 32, "tailOffset": [0, 0, 0.935]},
    ], "children": [
        {"name": "Camera", "position": [0, 1.35, -5.6], "rotation": [13, 0, 0], "components": [
            {"type": "Camera", "fieldOfView": 30, "nearClipPlane": 0.5, "farClipPlane": 20, "backgroundColor": [0, 0, 0, 0],
             "cullingMask": ["SkinView"], "targetTexture": [720, 720], "light": "Key Light"}]},
        {"name": "Key Light", "rotation": [35, -30, 0], "components": [
            {"type": "Light", "color": "#FFF4E6", "intensity": 1.15, "ambient": "#7F8AA6"}]},
        {"name": "BallHolder", "scale": [2.1, 2.1, 2.1]},
        {"name": "TailTilt", "rotation": [-38, 0, 0], "children": [{"name": "TailHolder", "scale": [0.7, 0.7, 0.7]}]},
    ]}}


def main():
    data = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data")
    out = os.path.join(data, "Prefabs", "Scene")
    os.makedirs(out, exist_ok=True)
    for name, doc in (("Main", main_scene()), ("SkinViewStage", skin_view_stage())):
        with open(os.path.join(out, name + ".json"), "w", encoding="utf-8", newline="\n") as f:
            json.dump(doc, f, indent=1)
            f.write("\n")
    print(f"make_scene: the scene and the skin stage in {os.path.normpath(out)}")


if __name__ == "__main__":
    main()
