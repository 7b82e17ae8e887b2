#!/usr/bin/env python3
"""Writes the home and always-on screens' prefabs (MenuUI, SettingUI, DiamondUI, HintUI) into
data/Prefabs/UI, on the 1080 x 1920 reference canvas of make_hud_screens.py (whose helpers and
colours it uses). Sprites come from tools/art/make_ui_art.py.
Run: python3 tools/ui/make_menu_screens.py [DATA_DIR]
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_hud_screens import ACCENT, INK, WHITE, node, rect, sprite, text  # noqa: E402

PRESSED = "#D9DEE6"


def picture(spr=None, color=None, radius=None, **extra):
    """An Image that takes taps (the default): only the fields given."""
    c = {"type": "Image"}
    if spr:
        c["sprite"] = sprite(spr)
    if color:
        c["color"] = color
    if radius is not None:
        c["cornerRadius"] = radius
    c.update(extra)
    return c


def decoration(spr=None, color=None, radius=None):
    """An Image that lets taps through."""
    return picture(spr, color, radius, raycastTarget=False)


def plain_text(t, size, color):
    """Regular-weight text."""
    return {"type": "Text", "text": t, "fontSize": size, "color": color, "alignment": "MiddleCenter", "wrap": False,
            "raycastTarget": False}


def toggle(name, path, r, off, on, is_on=True, extra=()):
    """A switch whose "On" child shows over the off picture while it is on."""
    return node(name, [r, picture(off), {"type": "Toggle", "isOn": is_on, "graphic": path + "/On",
                                         "pressedColor": PRESSED}] + list(extra),
                [node("On", [rect(stretch=True), decoration(on)])])


def screen(name, component, children):
    return {"format": 1, "root": {"name": name, "active": False, "components": [rect(stretch=True), component],
                                  "children": children}}


def pulse(keys, state):
    return {"type": "Animator", "defaultState": state, "states": [{"name": state, "loop": True, "keys": keys}]}


def menu_ui():
    top, bottom = (0.5, 1), (0.5, 0)
    title = "CAROM"
    # A tap hint over the table: a ring that swells and fades under a tapping hand.
    ring = pulse([{"time": 0, "scale": 0.35, "alpha": 0.0}, {"time": 0.15, "scale": 0.45, "alpha": 0.9},
                  {"time": 0.9, "scale": 1.15, "alpha": 0.0}, {"time": 1.2, "scale": 1.15, "alpha": 0.0}], "Pulse")
    tap = pulse([{"time": 0, "position": [0, 0], "scale": 1.0}, {"time": 0.15, "position": [0, -16], "scale": 0.94},
                 {"time": 0.45, "position": [0, 0], "scale": 1.0}, {"time": 1.2, "position": [0, 0], "scale": 1.0}],
                "Tap")
    return screen("MenuUI", {"type": "MenuUI", "StartBtn": "StartBtn", "Tog_Vibrate": "Tog_Vibrate", "NoADBtn": "NoADBtn"}, [
        node("TitleShadow", [rect(top, (0, -450), (1000, 240)), text(title, 190, WHITE)]),
        node("Title", [rect(top, (0, -440), (1000, 240)), text(title, 190, INK)]),
        node("Subtitle", [rect(top, (0, -600), (1000, 80)), plain_text("Knock every target down", 54, INK + "C0")]),
        node("StartBtn", [rect(bottom, (0, 510), (640, 150)), decoration(color=ACCENT, radius=75),
                          {"type": "Button", "transition": "None"}],
             [node("Label", [rect(stretch=True), text("TAP TO PLAY", 66, WHITE)])]),
        node("TapHint", [rect(bottom, (210, 650), (220, 220))], [
            node("Ring", [rect(pos=(-22, 54), size=(150, 150)), decoration("ring_pulse"), ring]),
            node("Hand", [rect(pos=(0, -20), size=(170, 170)), decoration("icon_hand"), tap]),
        ]),
        toggle("Tog_Vibrate", "Tog_Vibrate", rect((0, 0), (120, 280), (140, 140)), "btn_vibrate_off", "btn_vibrate_on"),
        node("NoADBtn", [rect((1, 0), (-150, 280), (220, 110)), picture(color=WHITE, radius=55),
                         {"type": "Button", "punchScale": 0.08}],
             [node("Label", [rect(stretch=True), text("NO ADS", 44, INK)])]),
    ])


def setting_ui():
    # The gear at the top left opens a column of three switches under it.
    root = "OptionRoot"
    switches = [toggle(name, f"{root}/{name}", rect((0.5, 1), (0, -100 - 168 * k), (136, 136)), f"btn_{kind}_off",
                       f"btn_{kind}_on")
                for k, (name, kind) in enumerate((("Tog_Vibrate", "vibrate"), ("Tog_Sound", "sound"),
                                                  ("Tog_Music", "music")))]
    return screen("SettingUI", {"type": "SettingUI", "Tog_Setting": "Tog_Setting", "Tog_Vibrate": f"{root}/Tog_Vibrate",
                                "Tog_Sound": f"{root}/Tog_Sound", "Tog_Music": f"{root}/Tog_Music", "OptionRoot": root}, [
        node(root, [rect((0, 1), (110, -200), (180, 540), pivot=(0.5, 1)), picture(color="#FFFFFFF5", radius=90)],
             switches),
        toggle("Tog_Setting", "Tog_Setting", rect((0, 1), (110, -110), (140, 140)), "btn_gear", "btn_gear_on",
               is_on=False, extra=[{"type": "ToggleActiveBinding", "target": root}]),
    ])


def diamond_ui():
    # The wallet's balance at the top right, over every screen but the hints.
    return screen("DiamondUI", {"type": "DiamondUI", "DiamondCount": "Bar/DiamondCount"}, [
        node("Bar", [rect((1, 1), (-40, -46), (330, 120), pivot=(1, 1)), picture(color="#FFFFFFF0", radius=60)], [
            node("Icon", [rect((0, 0.5), (66, 0), (104, 104)), decoration("icon_diamond")]),
            node("DiamondCount", [rect((0, 0.5), (214, 0), (190, 100)), text("0", 62, INK)]),
        ]),
    ])


def hint_ui():
    # One line of news over the table ("Progress can't be saved: ..."); HintUI fills and shows it.
    item = {"name": "HintItem", "active": False,
            "components": [rect(pos=(0, 260), size=(880, 140)), decoration(color=INK + "E6", radius=70),
                           {"type": "HintUI_Item", "Txt_Content": "HintItem/Content"}],
            "children": [node("Content", [rect(stretch=True), plain_text("", 54, WHITE)])]}
    return screen("HintUI", {"type": "HintUI", "HintItemObj": "HintItem", "Content": "HintItem/Content"}, [item])


def main():
    data = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data")
    out = os.path.join(data, "Prefabs", "UI")
    os.makedirs(out, exist_ok=True)
    for name, doc in (("MenuUI", menu_ui()), ("SettingUI", setting_ui()), ("DiamondUI", diamond_ui()),
                      ("HintUI", hint_ui())):
        with open(os.path.join(out, name + ".json"), "w", encoding="utf-8", newline="\n") as f:
            json.dump(doc, f, indent=1)
            f.write("\n")
    print(f"make_menu_screens: 4 screens in {os.path.normpath(out)}")


if __name__ == "__main__":
    main()
