#!/usr/bin/env python3
"""Writes the in-game screens' prefabs (GameUI, GameOverUI, GameWinUI, PauseUI) into
data/Prefabs/UI from the layouts below, for the 1080 x 1920 reference canvas (y up, anchors as
fractions of the parent). The bottom 170 reference pixels are left free for the banner strip.
Sprites come from tools/art/make_hud_art.py and make_ui_art.py. Run: python3 tools/ui/make_hud_screens.py
"""
import json
import os

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data", "Prefabs", "UI")

INK = "#2B3A55"
INK_SOFT = "#2B3A55B0"
WHITE = "#FFFFFF"
TEAL = "#26BEB0"
ACCENT = "#FF8A3D"
GOLD = "#FFC42E"
VIOLET = "#8466F0"
CARD = "#FFFFFFF8"
BACKDROP = "#141C2CB8"
LIGHT = "#E9EEF4"


def sprite(name):
    return "Image/UI/" + name


def rect(anchor=(0.5, 0.5), pos=(0, 0), size=(100, 100), pivot=(0.5, 0.5), stretch=False):
    if stretch:
        return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor), "pivot": list(pivot),
            "anchoredPosition": list(pos), "sizeDelta": list(size)}


def image(spr=None, color=None, radius=None, raycast=False, **extra):
    c = {"type": "Image"}
    if spr:
        c["sprite"] = sprite(spr)
    if color:
        c["color"] = color
    if radius is not None:
        c["cornerRadius"] = radius
    c["raycastTarget"] = raycast
    c.update(extra)
    return c


def text(t, size, color=INK, bold=True, align="MiddleCenter"):
    return {"type": "Text", "text": t, "fontSize": size, "color": color, "alignment": align, "wrap": False,
            "bold": bold, "raycastTarget": False}


def node(name, components, children=(), active=True):
    n = {"name": name, "components": components}
    if not active:
        n["active"] = False
    if children:
        n["children"] = list(children)
    return n


def label(t, size, color=WHITE, pos=(0, 0), box=None, name="Label"):
    r = rect(pos=pos, size=box) if box else rect(stretch=True)
    return node(name, [r, text(t, size, color)])


def button(name, r, img, children=(), active=True, punch=0.08):
    return node(name, [r, img, {"type": "Button", "punchScale": punch, "pressedColor": "#D9DEE6"}], children, active)


def toggle(name, path, r, off, on):
    return node(name, [r, image(off, raycast=True), {"type": "Toggle", "isOn": True, "graphic": path + "/On",
                                                     "pressedColor": "#D9DEE6"}],
                [node("On", [rect(stretch=True), image(on)])])


def screen(name, component, children):
    return {"format": 1, "root": {"name": name, "active": False,
                                  "components": [rect(stretch=True), component], "children": children}}


def backdrop():
    # Takes every tap under the card: nothing below can be touched or aimed at.
    return node("Backdrop", [rect(stretch=True), image(color=BACKDROP, raycast=True)])


def star_row(path, hold, size=130, name="Stars", pos=(0, 0), height=300):
    # The stars of a won level (GameUI_CompleteStars): three slots over a label of shots and par,
    # and a "NEW BEST!" badge. `path` is the node's path inside its screen.
    slots = []
    for i in range(3):
        big = i == 1
        d = size + (30 if big else 0)
        slots.append(node("S%d" % i, [rect(pos=((i - 1) * (size + 24), 20 if big else 0), size=(d, d)),
                                      image("star_empty")]))
    row = node("Row", [rect(stretch=True)], slots + [
        node("ParPill", [rect((0.5, 0), (0, 10), (460, 72)), image(color=INK_SOFT, radius=36)],
             [node("Txt_Par", [rect(stretch=True), text("", 42, WHITE)])]),
        node("NewBest", [rect(pos=(size * 1.5 + 24 + 125, 0), size=(230, 64)), image(color=ACCENT, radius=32)],
             [node("Label", [rect(stretch=True), text("NEW BEST!", 36, WHITE)])], active=False),
    ])
    return node(name, [rect(pos=pos, size=(620, height)),
                       {"type": "GameUI_CompleteStars", "Row": path + "/Row",
                        "Stars": [path + "/Row/S%d" % i for i in range(3)],
                        "FullStar": sprite("star_full"), "EmptyStar": sprite("star_empty"),
                        "Txt_Par": path + "/Row/ParPill/Txt_Par", "NewBest": path + "/Row/NewBest",
                        "hold": hold}], [row])


def par_pill():
    # The level's par and its best stars so far (GameUI_LevelPar), under the level header.
    # Wide enough for the diamond level's "ALL DIAMONDS" (about 265 units at this size) left of
    # the stars.
    stars = [node("S%d" % i, [rect((1, 0.5), (-130 + 44 * i, 0), (44, 44)), image("star_empty")]) for i in range(3)]
    content = node("Content", [rect(stretch=True), image(color="#FFFFFFD8", radius=32)], [
        node("Txt_Par", [rect((0, 0.5), (142, 0), (270, 64)), text("PAR", 36, INK)]),
    ] + stars)
    return node("LvPar", [rect((0.5, 1), (0, -396), (440, 64)),
                          {"type": "GameUI_LevelPar", "Content": "LvPar/Content", "Txt_Par": "LvPar/Content/Txt_Par",
                           "Stars": ["LvPar/Content/S%d" % i for i in range(3)],
                           "FullStar": sprite("star_full"), "EmptyStar": sprite("star_empty")}], [content])


# ---------------------------------------------------------------- HUD
def game_ui():
    top = (0.5, 1)
    header = node("LvHeader", [rect(top, (0, -250), (700, 150))], [
        node("CurLv", [rect((0, 0.5), (62, 10), (124, 124)), image(color=TEAL, radius=62)],
             [node("Txt_CurLv", [rect(stretch=True), text("1", 62, WHITE)])]),
        node("Trans_NextLv", [rect((1, 0.5), (-62, 10), (124, 124)), image(color=ACCENT, radius=62)],
             [node("Txt_NextLv", [rect(stretch=True), text("2", 62, WHITE)])]),
        node("Track", [rect((0.5, 0.5), (0, 10), (360, 14)), image(color="#FFFFFFC8", radius=7)]),
        node("ProgressObj", [rect((0.5, 0.5), (0, 10), (420, 120)),
                             {"type": "GameUI_ProgressObj",
                              "Points": ["LvHeader/ProgressObj/P%d" % i for i in range(5)],
                              "PassedPoint": sprite("point_passed"), "NotPassedPoint": sprite("point_todo"),
                              "PixelPoint": sprite("point_pixel"), "DiamondPoint": sprite("point_diamond")}],
             [node("P%d" % i, [rect((0.5, 0.5), (-180 + 90 * i, 0), (64, 64) if i < 4 else (112, 112)),
                               image("point_todo" if i < 4 else "point_diamond")]) for i in range(5)]),
        node("BarBack", [rect((0.5, 0), (0, -6), (440, 22)), image(color="#FFFFFF90", radius=11)],
             [node("Img_LvProgress", [rect(stretch=True),
                                      image(color=ACCENT, radius=11, imageType="Filled", fillMethod="Horizontal",
                                            fillAmount=0)])]),
    ])
    vibrate = toggle("Tog_Vibrate", "Tog_Vibrate", rect((1, 1), (-96, -250), (124, 124)), "btn_vibrate_off",
                     "btn_vibrate_on")

    y = 300
    shop = button("Btn_Skin", rect((0, 0), (110, y), (150, 150)), image("hud_shop", raycast=True), [
        node("CountPill", [rect((0.5, 0), (0, -26), (120, 52)), image(color=INK, radius=26)],
             [node("Txt_SkinCount", [rect(stretch=True), text("1/10", 34, WHITE)])]),
        node("Img_SkinNotice", [rect((1, 1), (-14, -14), (60, 60)), image("hud_badge")], active=False),
    ])
    reset = button("Btn_Reset", rect((0, 0), (278, y), (136, 136)), image("hud_reset", raycast=True), [
        node("Txt_ResetCount", [rect((0.5, 0), (0, -20), (120, 40)), text("", 30, INK)]),
    ])
    skip = button("Btn_Skip", rect((0, 0), (440, y), (136, 136)), image("hud_skip", raycast=True), [
        node("AdTag", [rect((1, 1), (-6, -10), (64, 64)), image("hud_ad")]),
        node("Caption", [rect((0.5, 0), (0, -22), (160, 44)), text("SKIP", 34, INK)]),
    ], active=False)
    line = button("Btn_Line", rect((1, 0), (-290, y), (150, 150)), image("hud_line", raycast=True), [
        node("Gobj_Counting", [rect(stretch=True)], [
            node("Disc", [rect(stretch=True), image(color=WHITE, radius=75, raycast=True)]),
            node("Track", [rect(stretch=True), image("hud_ring", color="#26BEB040")]),
            node("Img_LineTimer", [rect(stretch=True),
                                   image("hud_ring", color=TEAL, imageType="Filled", fillMethod="Radial360",
                                         fillOrigin=2, fillAmount=1)]),
            node("Txt_LineTimer", [rect(stretch=True), text("", 58, INK)]),
        ], active=False),
        node("Img_LineNewUse", [rect((0.5, 1), (0, 6), (120, 50)), image(color=GOLD, radius=25)],
             [node("Label", [rect(stretch=True), text("FREE", 32, INK)])], active=False),
    ])
    skill = node("Btn_Skill", [
        rect((1, 0), (-118, y + 6), (176, 176)), image("hud_skill", raycast=True),
        {"type": "Button", "punchScale": 0.08, "pressedColor": "#D9DEE6"},
        {"type": "Animator", "defaultState": "idle", "states": [
            {"name": "idle", "loop": True, "keys": [{"time": 0, "scale": 1, "position": [0, 0]},
                                                     {"time": 1, "scale": 1, "position": [0, 0]}]},
            {"name": "shake", "loop": True, "keys": [
                {"time": 0.0, "scale": 1.0, "position": [0, 0]},
                {"time": 0.08, "scale": 1.12, "position": [-7, 0]},
                {"time": 0.16, "scale": 1.04, "position": [7, 0]},
                {"time": 0.24, "scale": 1.1, "position": [-5, 0]},
                {"time": 0.32, "scale": 1.0, "position": [4, 0]},
                {"time": 0.40, "scale": 1.0, "position": [0, 0]},
                {"time": 1.4, "scale": 1.0, "position": [0, 0]}]}]}], [
        node("Track", [rect(size=(212, 212)), image("hud_ring", color="#FFFFFF80")]),
        node("Img_SkillProgress", [rect(size=(212, 212)),
                                   image("hud_ring", color=GOLD, imageType="Filled", fillMethod="Radial360",
                                         fillOrigin=2, fillAmount=0)]),
        node("Img_SkillFull", [rect((0.5, 1), (0, 14), (150, 52)), image(color=GOLD, radius=26)],
             [node("Label", [rect(stretch=True), text("READY", 32, INK)])], active=False),
    ])
    tip = node("TipObj", [rect((0.5, 0), (0, 700), (800, 320))], [
        node("Ring", [rect((0.5, 1), (-22, -46), (150, 150)), image("ring_pulse"),
                      {"type": "Animator", "defaultState": "Pulse", "states": [{"name": "Pulse", "loop": True, "keys": [
                          {"time": 0, "scale": 0.35, "alpha": 0.0}, {"time": 0.15, "scale": 0.45, "alpha": 0.9},
                          {"time": 0.9, "scale": 1.15, "alpha": 0.0}, {"time": 1.2, "scale": 1.15, "alpha": 0.0}]}]}]),
        node("Hand", [rect((0.5, 1), (0, -110), (170, 170)), image("icon_hand"),
                      {"type": "Animator", "defaultState": "Pull", "states": [{"name": "Pull", "loop": True, "keys": [
                          {"time": 0, "position": [0, 0]}, {"time": 0.5, "position": [0, 0]},
                          {"time": 1.1, "position": [-40, -90]}, {"time": 1.4, "position": [-40, -90]},
                          {"time": 1.6, "position": [0, 0]}]}]}]),
        # Just below the waiting ball: the hint must never cover what it points at.
        node("Pill", [rect((0.5, 0), (0, -26), (780, 92)), image(color="#FFFFFFE6", radius=46)],
             [node("Label", [rect(stretch=True), text("Drag back, then let go to shoot", 44, INK)])]),
    ])
    complete = node("CompletedEff", [rect((0.5, 0.5), (0, 360), (1000, 300))], [
        node("CompletedEff_Left", [rect((0, 0.5), (90, 20), (300, 300)), image("fx_confetti_left"),
                                   {"type": "GameUI_CompleteTxtAnim"}]),
        node("CompletedEff_Right", [rect((1, 0.5), (-90, 20), (300, 300)), image("fx_confetti_right"),
                                    {"type": "GameUI_CompleteTxtAnim"}]),
        node("Text", [rect(size=(900, 180)), {"type": "GameUI_CompleteTxtAnim", "graphic": "CompletedEff/Text/Face"}], [
            node("Shadow", [rect((0.5, 0.5), (0, -8), (900, 180)), text("LEVEL CLEAR!", 120, "#D9602A")]),
            node("Face", [rect(stretch=True), text("LEVEL CLEAR!", 120, WHITE)]),
        ]),
        star_row("CompletedEff/Stars", 2.6, pos=(0, -250)),
    ], active=False)

    fields = {
        "type": "GameUI", "BackButton": None,
        "Txt_CurLv": "LvHeader/CurLv/Txt_CurLv", "Txt_NextLv": "LvHeader/Trans_NextLv/Txt_NextLv",
        "Trans_NextLv": "LvHeader/Trans_NextLv", "Btn_Skip": "Btn_Skip", "Btn_Skin": "Btn_Skin",
        "Tog_Vibrate": "Tog_Vibrate", "Img_LvProgress": "LvHeader/BarBack/Img_LvProgress",
        "Img_SkinNotice": "Btn_Skin/Img_SkinNotice", "CompletedEff": "CompletedEff",
        "CompletedEff_Left": "CompletedEff/CompletedEff_Left", "CompletedEff_Right": "CompletedEff/CompletedEff_Right",
        "Btn_Reset": "Btn_Reset", "Txt_ResetCount": "Btn_Reset/Txt_ResetCount", "Btn_Skill": "Btn_Skill",
        "Img_SkillProgress": "Btn_Skill/Img_SkillProgress", "Img_SkillFull": "Btn_Skill/Img_SkillFull",
        "SkillBtnAnim": "Btn_Skill", "TipObj": "TipObj", "ProgressObj": "LvHeader/ProgressObj",
        "Btn_Line": "Btn_Line", "Img_LineNewUse": "Btn_Line/Img_LineNewUse",
        "Txt_LineTimer": "Btn_Line/Gobj_Counting/Txt_LineTimer", "Img_LineTimer": "Btn_Line/Gobj_Counting/Img_LineTimer",
        "Gobj_Counting": "Btn_Line/Gobj_Counting", "Txt_SkinCount": "Btn_Skin/CountPill/Txt_SkinCount",
    }
    del fields["BackButton"]
    return screen("GameUI", fields, [header, par_pill(), vibrate, tip, shop, reset, skip, line, skill, complete])


# ---------------------------------------------------------------- result screens
def card(children, size=(860, 900), pos=(0, 40), pivot=(0.5, 0.5)):
    return node("Panel", [rect(pos=pos, size=size, pivot=pivot), image(color=CARD, radius=64, raycast=True)], children)


def wide_button(name, pos, size, color, children, active=True, raycast=True):
    return button(name, rect(pos=pos, size=size), image(color=color, radius=size[1] // 2, raycast=raycast),
                  children, active)


def game_over_ui():
    panel = card([
        node("Icon", [rect((0.5, 1), (0, 0), (250, 250)), image("result_out")]),
        node("Title", [rect((0.5, 1), (0, -200), (800, 110)), text("OUT OF BALLS", 84, INK)]),
        node("Subtitle", [rect((0.5, 1), (0, -290), (800, 70)), text("Watch a video to keep playing", 44, INK_SOFT, False)]),
        wide_button("Btn_Revival", (0, -60), (660, 176), TEAL, [
            node("AdIcon", [rect((0, 0.5), (80, 0), (96, 96)), image("hud_ad")]),
            node("Label", [rect((0.5, 0.5), (-20, 0), (300, 100)), text("REVIVE", 72, WHITE)]),
            node("Balls", [rect((1, 0.5), (-110, 0), (170, 110)), image(color="#FFFFFF40", radius=55)], [
                node("Ball", [rect((0, 0.5), (48, 0), (70, 70)), image("icon_ball")]),
                node("Txt_ReviveBallCount", [rect((1, 0.5), (-50, 0), (90, 90)), text("+3", 52, WHITE)]),
            ]),
        ]),
        wide_button("Btn_DiamondRevival", (0, -280), (520, 130), VIOLET, [
            node("Icon", [rect((0, 0.5), (80, 0), (90, 90)), image("icon_diamond")]),
            node("Txt_DiamondRevivalCount", [rect((0.5, 0.5), (30, 0), (300, 100)), text("", 56, WHITE)]),
        ], active=False),
        wide_button("Btn_Continue", (0, -280), (520, 130), LIGHT, [label("RESTART", 56, INK)]),
    ])
    fields = {"type": "GameOverUI", "Btn_Revival": "Panel/Btn_Revival", "Btn_Continue": "Panel/Btn_Continue",
              "Txt_ReviveBallCount": "Panel/Btn_Revival/Balls/Txt_ReviveBallCount",
              "Txt_DiamondRevivalCount": "Panel/Btn_DiamondRevival/Txt_DiamondRevivalCount",
              "Btn_DiamondRevival": "Panel/Btn_DiamondRevival", "Panel": "Panel"}
    return screen("GameOverUI", fields, [backdrop(), panel])


def game_win_ui():
    panel = card([
        node("Icon", [rect((0.5, 1), (0, 10), (270, 270)), image("result_trophy")]),
        node("Title", [rect((0.5, 1), (0, -200), (800, 110)), text("DIAMOND LEVEL!", 80, INK)]),
        star_row("Panel/Stars", 0, size=100, pos=(0, 245), height=240),
        node("Reward", [rect((0.5, 1), (0, -590), (600, 150)), image(color="#EAF7FF", radius=75)], [
            node("Gem", [rect((0, 0.5), (120, 0), (120, 120)), image("icon_diamond")]),
            node("Txt_DiamondCount", [rect((0.5, 0.5), (60, 0), (360, 130)), text("+0", 100, INK)]),
        ]),
        wide_button("Btn_Double", (0, -240), (680, 176), ACCENT, [
            node("AdIcon", [rect((0, 0.5), (84, 0), (96, 96)), image("hud_ad")]),
            node("Label", [rect((0.5, 0.5), (40, 0), (420, 100)), text("CLAIM", 72, WHITE)]),
            node("Badge", [rect((1, 1), (-70, -6), (250, 78)), image(color=GOLD, radius=39)],
                 [node("Txt_MultipleTip", [rect(stretch=True), text("DOUBLE", 42, INK)])]),
        ]),
        button("Btn_Continue", rect(pos=(0, -440), size=(420, 100)), image(color="#FFFFFF01", radius=50, raycast=True),
               [label("No, thanks", 48, INK_SOFT)]),
    # Grown upwards for the stars; the pivot stays where the smaller card's centre was, so the
    # buttons keep their places and the pop-in scales about the same point.
    ], size=(860, 1200), pos=(0, 40), pivot=(0.5, 0.4))
    fields = {"type": "GameWinUI", "Btn_Double": "Panel/Btn_Double", "Btn_Continue": "Panel/Btn_Continue",
              "Txt_DiamondCount": "Panel/Reward/Txt_DiamondCount", "Txt_MultipleTip": "Panel/Btn_Double/Badge/Txt_MultipleTip",
              "Panel": "Panel", "Badge": "Panel/Btn_Double/Badge"}
    return screen("GameWinUI", fields, [backdrop(), panel])


def pause_ui():
    row = node("Settings", [rect(pos=(0, -210), size=(600, 150))], [
        toggle("Tog_Vibrate", "Panel/Settings/Tog_Vibrate", rect(pos=(-190, 0), size=(136, 136)), "btn_vibrate_off",
               "btn_vibrate_on"),
        toggle("Tog_Sound", "Panel/Settings/Tog_Sound", rect(pos=(0, 0), size=(136, 136)), "btn_sound_off",
               "btn_sound_on"),
        toggle("Tog_Music", "Panel/Settings/Tog_Music", rect(pos=(190, 0), size=(136, 136)), "btn_music_off",
               "btn_music_on"),
    ])
    panel = card([
        node("Title", [rect((0.5, 1), (0, -110), (700, 130)), text("PAUSED", 100, INK)]),
        wide_button("Btn_Resume", (0, 200), (600, 160), TEAL, [
            node("Icon", [rect((0, 0.5), (80, 0), (110, 110)), image("btn_play")]),
            node("Label", [rect((0.5, 0.5), (40, 0), (400, 100)), text("RESUME", 68, WHITE)])]),
        wide_button("Btn_Restart", (0, 10), (600, 150), ACCENT, [label("RESTART LEVEL", 56, WHITE)]),
        node("SettingsTitle", [rect(pos=(0, -110), size=(600, 60)), text("SETTINGS", 38, INK_SOFT)]),
        row,
        wide_button("Btn_Quit", (0, -400), (600, 130), LIGHT, [label("QUIT GAME", 52, INK)]),
    ], size=(800, 1120), pos=(0, 0))
    fields = {"type": "PauseUI", "BackButton": "Panel/Btn_Resume", "Btn_Resume": "Panel/Btn_Resume",
              "Btn_Restart": "Panel/Btn_Restart", "Btn_Quit": "Panel/Btn_Quit",
              "Tog_Vibrate": "Panel/Settings/Tog_Vibrate", "Tog_Sound": "Panel/Settings/Tog_Sound",
              "Tog_Music": "Panel/Settings/Tog_Music"}
    return screen("PauseUI", fields, [backdrop(), panel])


def main():
    for name, doc in (("GameUI", game_ui()), ("GameOverUI", game_over_ui()), ("GameWinUI", game_win_ui()),
                      ("PauseUI", pause_ui())):
        path = os.path.join(OUT, name + ".json")
        with open(path, "w") as f:
            json.dump(doc, f, indent=1)
            f.write("\n")
        print("wrote", os.path.relpath(path))


if __name__ == "__main__":
    main()
