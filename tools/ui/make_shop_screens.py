#!/usr/bin/env python3
"""Writes the prefabs of the skin shop (ShopUI, its grid cell ShopItem) and of the skin reveal screen
(SkinViewUI) into data/Prefabs/UI, for the 1080 x 1920 reference canvas (y up, anchors as fractions
of the parent; `top` places a widget by its centre in pixels from its parent's top left). The shop's
panel ends above the banner strip (150 reference pixels). Object paths in component fields are
relative to the prefab's root. Sprites come from tools/art/make_shop_art.py and make_ui_art.py.
Run: python3 tools/ui/make_shop_screens.py
"""
import json
import os

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data", "Prefabs", "UI")

# Palette shared with make_ui_art.py and make_shop_art.py.
INK = "#2B3A55"
ACCENT = "#FF8A3D"
VIOLET = "#8460F0"
PANEL = "#F3F6FB"

def rt(amin=(0.5, 0.5), amax=None, pivot=(0.5, 0.5), pos=(0, 0), size=(100, 100)):
    amax = amax or amin
    return {"type": "RectTransform", "anchorMin": list(amin), "anchorMax": list(amax), "pivot": list(pivot),
            "anchoredPosition": list(pos), "sizeDelta": list(size)}

def stretch(inset=0):
    return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-2 * inset, -2 * inset]}

def top(x, y, w, h):
    """Placed by its centre at (x, y) pixels from the top-left of its parent."""
    return rt((0, 1), (0, 1), (0.5, 0.5), (x, -y), (w, h))

def node(name, comps, children=None, active=None, **extra):
    n = {"name": name, "components": comps}
    if children:
        n["children"] = children
    if active is not None:
        n["active"] = active
    n.update(extra)
    return n

def image(sprite=None, color=None, radius=None, ray=False, aspect=None):
    c = {"type": "Image"}
    if sprite:
        c["sprite"] = sprite
    if color:
        c["color"] = color
    if radius:
        c["cornerRadius"] = radius
    if aspect:
        c["preserveAspect"] = True
    c["raycastTarget"] = ray
    return c

def text(t, size, color="#2B3A55", bold=True, align="MiddleCenter"):
    return {"type": "Text", "text": t, "fontSize": size, "color": color, "alignment": align, "wrap": False,
            "bold": bold, "raycastTarget": False}


def write(name, root):
    with open(os.path.join(OUT, name + ".json"), "w") as f:
        json.dump({"format": 1, "root": root}, f, indent=1)
        f.write("\n")


def shop_item():
    root = node("ShopItem", [
        rt(size=(260, 260)),
        image("Image/UI/shop_cell", ray=True),
        {"type": "Button", "transition": "ColorTint", "targetGraphic": "", "pressedColor": "#E4E9F2", "punchScale": 0.06},
        {"type": "ShopUI_BallItem", "Icon": "Icon", "Selected": "Selected", "Equip": "Equip", "BtnIcon": ""},
    ], [
        node("Icon", [stretch(34), image("Image/Icon/ball_classic", aspect=True)]),
        node("Selected", [stretch(-8), image("Image/UI/shop_selected")], active=False),
        node("Equip", [rt((1, 1), (1, 1), (0.5, 0.5), (-34, -34), (84, 84)), image("Image/UI/shop_equip")], active=False),
    ])
    return root


def shop_ui():
    def tab(name, icon, caption, x):
        return node(name, [top(x, 255, 380, 120), image(color="#A7B4CB", radius=60, ray=True),
                           {"type": "Toggle", "isOn": False, "graphic": "Panel/Tabs/%s/On" % name, "group": "Panel/Tabs",
                            "transition": "None"}], [
            node("On", [stretch(), image(color=INK, radius=60)]),
            node("Icon", [rt((0, 0.5), (0, 0.5), (0.5, 0.5), (80, 0), (92, 92)), image("Image/UI/" + icon)]),
            node("Caption", [rt((0, 0), (1, 1), (0.5, 0.5), (40, 0), (-100, 0)), text(caption, 52, "#FFFFFF")]),
        ])

    def page(name, active):
        slots = []
        for i in range(3):
            slots.append(node("Slot%d" % i, [top(140 + i * 290, 115, 230, 230)], [
                node("Item", [stretch()], prefab="Prefabs/UI/ShopItem"),
                node("AdBadge", [rt((0, 1), (0, 1), (0.5, 0.5), (26, -26), (76, 76)), image("Image/UI/shop_ad_badge")]),
            ]))
        return node(name, [stretch(), {"type": "ShopUI_BallPage", "UIDynamic_Content": "Panel/%s/Grid" % name, "Gobj_ADBallObj": "Panel/%s/ADRow" % name}], [
            node("Grid", [top(500, 650, 880, 600), image(color="#E6ECF5", radius=40, ray=True),
                          {"type": "ScrollRect", "content": "Panel/%s/Grid/Viewport/Content" % name,
                           "viewport": "Panel/%s/Grid/Viewport" % name, "horizontal": False, "vertical": True,
                           "inertia": True, "clip": True},
                          {"type": "UIDynamic", "arrangement": 1, "maxPerLine": 3, "cellWidth": 260, "cellHeight": 260,
                           "widthSpace": 30, "hegithSpace": 30, "viewCount": 4,
                           "scrollRect": "Panel/%s/Grid" % name, "content": "Panel/%s/Grid/Viewport/Content" % name,
                           "goItemPrefab": "Prefabs/UI/ShopItem"}], [
                node("Viewport", [rt((0, 0), (1, 1), (0.5, 0.5), (0, 0), (-40, -40))], [
                    node("Content", [rt((0, 1), (0, 1), (0, 1), (0, 0), (840, 0))]),
                ]),
            ]),
            node("ADCaption", [top(500, 995, 880, 60), text("WATCH AN AD TO UNLOCK", 40, "#8C9BB0")]),
            node("ADRow", [top(500, 1145, 880, 240), {"type": "ShopUI_ADBallObj",
                           "BallItemList": ["Panel/%s/ADRow/Slot%d/Item" % (name, i) for i in range(3)]}], slots),
        ], active=active)

    APPEAR = {"type": "Animator", "defaultState": "Appear", "states": [{"name": "Appear", "keys": [
        {"time": 0, "scale": 0.92, "alpha": 0.0}, {"time": 0.16, "scale": 1.02, "alpha": 1.0}, {"time": 0.26, "scale": 1.0, "alpha": 1.0}]}]}

    root = node("ShopUI", [
        stretch(),
        image(color="#1B2540D9", ray=True),
        {"type": "ShopUI", "BackButton": "Panel/Btn_Close", "Btn_Close": "Panel/Btn_Close", "UnlockSkinNum": "Panel/Counter/UnlockSkinNum",
         "RandomPrice": "Panel/Btn_RandomSkin/Price/RandomPrice", "ADDiamondCount": "Panel/Btn_GiftAD/Gobj_AdAwardItem/ADDiamondCount",
         "Btn_RandomSkin": "Panel/Btn_RandomSkin", "Btn_GiftAD": "Panel/Btn_GiftAD", "Tgl_Ball": "Panel/Tabs/Tgl_Ball",
         "Tgl_Tail": "Panel/Tabs/Tgl_Tail", "BallPage": "Panel/BallPage", "TailPage": "Panel/TailPage",
         "Title": "Ribbon/Title", "LockUI": "LockUI", "Img_Adicon": "Panel/Btn_GiftAD/Img_Adicon",
         "Txt_AdCountdown": "Panel/Btn_GiftAD/Txt_AdCountdown", "Gobj_AdAwardItem": "Panel/Btn_GiftAD/Gobj_AdAwardItem"},
    ], [
        # The panel keeps the banner strip (150) at the bottom free.
        node("Panel", [rt((0, 1), (0, 1), (0.5, 1), (540, -230), (1000, 1530)), image(color=PANEL, radius=64, ray=True),
                       {"type": "CanvasGroup"}, APPEAR], [
            node("Counter", [top(500, 125, 600, 80)], [
                node("Caption", [rt((0, 0), (0.5, 1), (1, 0.5), (-10, 0), (0, 0)), text("COLLECTED", 42, "#8C9BB0", align="MiddleRight")]),
                node("UnlockSkinNum", [rt((0.5, 0), (1, 1), (0, 0.5), (10, 0), (0, 0)), text("1/10", 56, INK, align="MiddleLeft")]),
            ]),
            node("Tabs", [rt((0, 0), (1, 1), (0.5, 0.5), (0, 0), (0, 0)), {"type": "ToggleGroup", "allowSwitchOff": False}], [
                tab("Tgl_Ball", "tab_ball", "BALL", 305),
                tab("Tgl_Tail", "tab_tail", "TAIL", 695),
            ]),
            page("BallPage", True),
            page("TailPage", False),
            node("Btn_RandomSkin", [top(270, 1395, 440, 150), image(color=ACCENT, radius=75, ray=True),
                                    {"type": "Button", "transition": "ColorTint", "pressedColor": "#E8E0D8", "punchScale": 0.06}], [
                node("Dice", [rt((0, 0.5), (0, 0.5), (0.5, 0.5), (82, 4), (104, 104)), image("Image/UI/icon_dice")]),
                node("Caption", [rt((0, 1), (1, 1), (0.5, 1), (50, -14), (-100, 56)), text("RANDOM", 44, "#FFFFFF")]),
                node("Price", [rt((0, 0), (1, 0), (0.5, 0), (50, 14), (-100, 70))], [
                    node("Gem", [rt((0.5, 0.5), (0.5, 0.5), (0.5, 0.5), (-62, 0), (62, 62)), image("Image/UI/icon_diamond")]),
                    node("RandomPrice", [rt((0.5, 0.5), (0.5, 0.5), (0, 0.5), (-22, 0), (200, 70)), text("100", 56, "#FFFFFF", align="MiddleLeft")]),
                ]),
            ]),
            node("Btn_GiftAD", [top(735, 1395, 420, 150), image(color=VIOLET, radius=75, ray=True),
                                {"type": "Button", "transition": "ColorTint", "pressedColor": "#E0DCEC",
                                 "disabledColor": "#B8B8C8", "punchScale": 0.06}], [
                node("Img_Adicon", [rt((0, 0.5), (0, 0.5), (0.5, 0.5), (84, 0), (110, 110)), image("Image/UI/icon_ad")]),
                node("Gobj_AdAwardItem", [rt((0, 0), (1, 1), (0.5, 0.5), (60, 0), (-130, 0))], [
                    node("FREE", [rt((0, 1), (1, 1), (0.5, 1), (0, -14), (0, 56)), text("FREE", 44, "#FFFFFF")]),
                    node("Gem", [rt((0.5, 0), (0.5, 0), (0.5, 0.5), (-70, 48), (62, 62)), image("Image/UI/icon_diamond")]),
                    node("ADDiamondCount", [rt((0.5, 0), (0.5, 0), (0, 0.5), (-30, 48), (200, 70)), text("+100", 56, "#FFFFFF", align="MiddleLeft")]),
                ]),
                node("Txt_AdCountdown", [rt((0, 0), (1, 1), (0.5, 0.5), (60, 0), (-130, 0)), text("", 64, "#FFFFFF")]),
            ]),
            node("Btn_Close", [rt((1, 1), (1, 1), (0.5, 0.5), (-20, 20), (130, 130)), image("Image/UI/btn_close", ray=True),
                               {"type": "Button", "transition": "None", "punchScale": 0.1}]),
        ]),
        node("Ribbon", [rt((0.5, 1), (0.5, 1), (0.5, 0.5), (0, -230), (560, 150)), image(color=ACCENT, radius=75)], [
            node("Title", [stretch(), text("BALL", 84, "#FFFFFF")]),
        ]),
        # Covers everything while the random purchase runs.
        node("LockUI", [stretch(), image(color="#00000000", ray=True)], active=False),
    ], active=False)
    return root


def skin_view_ui():
    root = node("SkinViewUI", [
        stretch(),
        {"type": "SkinViewUI", "skinImg": "Card/Stage/skinImg", "ADObj": "Card/ADObj", "Btn_ADbuy": "Card/ADObj/Btn_ADbuy",
         "Btn_ADclose": "Card/ADObj/Btn_ADclose", "Btn_Close": "Card/Btn_Close", "Img_bgInGame": "Img_bgInGame",
         "Img_bgInShop": "Img_bgInShop"},
    ], [
        node("Img_bgInShop", [stretch(), image(color="#141C30E6", ray=True)]),
        node("Img_bgInGame", [stretch(), image(color="#2A1F5CF0", ray=True)], active=False),
        node("Card", [rt((0.5, 1), (0.5, 1), (0.5, 1), (0, -260), (920, 1380)), image(color="#32436A", radius=70, ray=True),
                      {"type": "CanvasGroup"},
                      {"type": "Animator", "defaultState": "Appear", "states": [{"name": "Appear", "keys": [
                          {"time": 0, "scale": 0.85, "alpha": 0.0}, {"time": 0.2, "scale": 1.04, "alpha": 1.0},
                          {"time": 0.32, "scale": 1.0, "alpha": 1.0}]}]}], [
            node("Header", [rt((0.5, 1), (0.5, 1), (0.5, 0.5), (0, -20), (620, 150)), image(color="#FFC430", radius=75)], [
                node("TitleShadow", [rt((0, 0), (1, 1), (0.5, 0.5), (0, -5), (0, 0)), text("NEW SKIN!", 80, "#C97F10")]),
                node("Title", [stretch(), text("NEW SKIN!", 80, "#FFFFFF")]),
            ]),
            node("Stage", [rt((0.5, 1), (0.5, 1), (0.5, 0.5), (0, -560), (800, 800))], [
                node("Rays", [stretch(), image("Image/UI/reveal_rays", color="#FFFFFF5C"),
                              {"type": "Animator", "defaultState": "Glow", "states": [{"name": "Glow", "loop": True, "keys": [
                                  {"time": 0, "scale": 0.94, "alpha": 0.3}, {"time": 1.2, "scale": 1.04, "alpha": 0.55},
                                  {"time": 2.4, "scale": 0.94, "alpha": 0.3}]}]}]),
                node("skinImg", [stretch(40), {"type": "RawImage", "color": "#FFFFFF", "raycastTarget": False}]),
                node("Sparkle1", [rt((0.5, 0.5), (0.5, 0.5), (0.5, 0.5), (250, 230), (90, 90)), image("Image/UI/reveal_sparkle"),
                                  {"type": "Animator", "defaultState": "Twinkle", "states": [{"name": "Twinkle", "loop": True, "keys": [
                                      {"time": 0, "scale": 0.3, "alpha": 0.0}, {"time": 0.5, "scale": 1.0, "alpha": 1.0},
                                      {"time": 1.0, "scale": 0.3, "alpha": 0.0}, {"time": 1.7, "scale": 0.3, "alpha": 0.0}]}]}]),
                node("Sparkle2", [rt((0.5, 0.5), (0.5, 0.5), (0.5, 0.5), (-270, -180), (70, 70)), image("Image/UI/reveal_sparkle"),
                                  {"type": "Animator", "defaultState": "Twinkle", "states": [{"name": "Twinkle", "loop": True, "keys": [
                                      {"time": 0, "scale": 0.3, "alpha": 0.0}, {"time": 0.7, "scale": 0.3, "alpha": 0.0},
                                      {"time": 1.2, "scale": 1.0, "alpha": 1.0}, {"time": 1.7, "scale": 0.3, "alpha": 0.0}]}]}]),
            ]),
            node("ADObj", [rt((0, 0), (1, 0), (0.5, 0), (0, 60), (0, 360))], [
                node("Btn_ADbuy", [rt((0.5, 1), (0.5, 1), (0.5, 1), (0, 0), (640, 170)), image(color=VIOLET, radius=85, ray=True),
                                   {"type": "Button", "transition": "ColorTint", "pressedColor": "#E0DCEC", "punchScale": 0.06},
                                   {"type": "Animator", "defaultState": "Breathe", "states": [{"name": "Breathe", "loop": True, "keys": [
                                       {"time": 0, "scale": 1.0}, {"time": 0.6, "scale": 1.05}, {"time": 1.2, "scale": 1.0}]}]}], [
                    node("Icon", [rt((0, 0.5), (0, 0.5), (0.5, 0.5), (100, 0), (120, 120)), image("Image/UI/icon_ad")]),
                    node("Caption", [rt((0, 0), (1, 1), (0.5, 0.5), (60, 0), (-160, 0)), text("GET IT FREE", 64, "#FFFFFF")]),
                ]),
                node("Btn_ADclose", [rt((0.5, 0), (0.5, 0), (0.5, 0), (0, 10), (420, 110)), image(color="#00000000", ray=True),
                                     {"type": "Button", "transition": "None"}], [
                    node("Caption", [stretch(), text("No, thanks", 50, "#B8C4DC", bold=False)]),
                ]),
            ]),
            node("Btn_Close", [rt((1, 1), (1, 1), (0.5, 0.5), (-20, -20), (130, 130)), image("Image/UI/btn_close", ray=True),
                               {"type": "Button", "transition": "None", "punchScale": 0.1}]),
        ]),
    ], active=False)
    return root


def main():
    for name, root in (("ShopItem", shop_item()), ("ShopUI", shop_ui()), ("SkinViewUI", skin_view_ui())):
        write(name, root)
        print("wrote", os.path.relpath(os.path.join(OUT, name + ".json")))


if __name__ == "__main__":
    main()
