#!/usr/bin/env python3
"""Writes the ad network's screens into data/Prefabs/Publisher: the banner strip, the full-screen
ad (interstitial and rewarded) and the rating dialog. Each is a canvas of its own above the
game's (sorting order 900 for the banner, 1000 for the others) on the 1080 x 1920 reference.
The art (house ads, the close button, the stars) comes from tools/art/make_ad_art.py.
Run: python3 tools/ui/make_publisher_screens.py [DATA_DIR]
"""
import json
import os
import sys

INK = "#2B3A55"
WHITE = "#FFFFFF"
NIGHT = "#0B1020"


def rect(anchor_min=(0.5, 0.5), anchor_max=None, pivot=(0.5, 0.5), pos=(0, 0), size=(0, 0)):
    return {"type": "RectTransform", "anchorMin": list(anchor_min), "anchorMax": list(anchor_max or anchor_min),
            "pivot": list(pivot), "anchoredPosition": list(pos), "sizeDelta": list(size)}


def fill():
    return rect((0, 0), (1, 1))


def image(sprite=None, color=None, radius=None, **extra):
    c = {"type": "Image"}
    if sprite:
        c["sprite"] = "Image/Publisher/" + sprite
    if color:
        c["color"] = color
    if radius is not None:
        c["cornerRadius"] = radius
    c.update(extra)
    return c


def text(t, size, color, align="MiddleCenter", **extra):
    return dict({"type": "Text", "text": t, "fontSize": size, "color": color, "alignment": align,
                 "raycastTarget": False}, **extra)


def node(name, components, children=()):
    n = {"name": name, "components": components}
    if children:
        n["children"] = list(children)
    return n


def canvas(name, order, children):
    return {"format": 1, "root": node(name, [fill(), {"type": "Canvas", "referenceResolution": [1080, 1920],
                                                      "matchWidthOrHeight": 0.5, "sortingOrder": order}], children)}


def label(t, size, color):
    return node("Label", [fill(), text(t, size, color, bold=True)])


def banner():
    # A strip along the bottom, under the HUD's free 170 reference pixels.
    return canvas("Banner", 900, [
        node("Strip", [rect((0, 0), (1, 0), (0.5, 0), size=(0, 150)), image("banner_strip")], [
            node("Text", [rect((0, 0), (1, 1), (0, 0.5), (250, 0), (-380, 0)),
                          text("Carom \u2014 new ball skins in the shop", 40, WHITE, "MiddleLeft")]),
            node("AdTag", [rect((1, 0.5), pivot=(1, 0.5), pos=(-40, 0), size=(84, 52)),
                           image(color="#FFC42E", radius=12, raycastTarget=False)], [label("AD", 28, "#182034")]),
        ]),
    ])


def ad_overlay():
    # The house ad over everything: a countdown to the reward, the card (a tap opens the store),
    # a call to action and the close button (shown when the ad may be closed).
    centre = (0.5, 0.5)
    return canvas("AdOverlay", 1000, [
        node("Blocker", [fill(), image(color=NIGHT)]),
        node("Header", [rect((0, 1), (1, 1), (0.5, 1), size=(0, 220))], [
            node("Title", [rect((0, 1), (1, 1), (0.5, 1), (0, -150), (0, 50)), text("Advertisement", 34, "#AAB6C4")]),
            node("Countdown", [rect((0.5, 1), pivot=(0.5, 1), pos=(0, -40), size=(480, 96)),
                               image(color=INK, radius=48, raycastTarget=False)], [label("Reward in 15 s", 44, WHITE)]),
        ]),
        node("Card", [rect(centre, pos=(0, 120), size=(860, 860)), image("house_ad_0", preserveAspect=True),
                      {"type": "Button", "punchScale": 0}]),
        node("Tagline", [rect(centre, pos=(0, -440), size=(960, 160)),
                         text("Carom \u2014 bank it off the walls.\nNew ball skins every week.", 46, WHITE, wrap=True)]),
        node("Cta", [rect(centre, pos=(0, -640), size=(560, 130)), image(color="#FF8A3D", radius=65), {"type": "Button"}],
             [label("PLAY NOW", 52, WHITE)]),
        node("Close", [rect((1, 1), pivot=(1, 1), pos=(-40, -40), size=(130, 130)), image("btn_close"), {"type": "Button"}]),
    ])


def rate_dialog():
    # Five stars (a tap rates: four and five open the store) and "Not now".
    stars = [node(f"Star{k + 1}", [rect(pos=(150 * (k - 2), 0), size=(136, 136)), image("rate_star_on"), {"type": "Button"}])
             for k in range(5)]
    return canvas("RateDialog", 1000, [
        node("Blocker", [fill(), image(color=NIGHT + "CC")]),
        node("Dialog", [rect(size=(920, 700)), image(color=WHITE, radius=56)], [
            node("Title", [rect((0, 1), (1, 1), (0.5, 1), (0, -70), (-80, 90)), text("Enjoying Carom?", 64, INK, bold=True)]),
            node("Message", [rect((0, 1), (1, 1), (0.5, 1), (0, -180), (-120, 120)),
                             text("Tap a star to rate the game in the store.", 42, "#5A6A85", wrap=True)]),
            node("Stars", [rect(size=(760, 150))], stars),
            node("NotNow", [rect((0.5, 0), pivot=(0.5, 0), pos=(0, 56), size=(420, 120)), image(color="#E6EBF2", radius=60),
                            {"type": "Button"}], [label("Not now", 46, INK)]),
        ]),
    ])


def main():
    data = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data")
    out = os.path.join(data, "Prefabs", "Publisher")
    os.makedirs(out, exist_ok=True)
    for name, doc in (("Banner", banner()), ("AdOverlay", ad_overlay()), ("RateDialog", rate_dialog())):
        with open(os.path.join(out, name + ".json"), "w", encoding="utf-8", newline="\n") as f:
            json.dump(doc, f, indent=1, ensure_ascii=False)
            f.write("\n")
    print(f"make_publisher_screens: 3 screens in {os.path.normpath(out)}")


if __name__ == "__main__":
    main()
