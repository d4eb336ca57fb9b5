#!/usr/bin/env python3
"""Writes the panels of battle outcomes and rewarded videos: the city's victory,
defeat and next-level panels, the money panel, the battles' mission-result panel
with its video offer, the house video's card (content/Ads/HouseVideo) and the
notice shown when no video can be played (content/Ads/VideoNotice).
Their pictures are SVGs beside their PNGs, rendered by tools/svg_to_png.sh."""
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
CONTENT = os.path.join(HERE, "..", "content")
INK = "#2a1a0c"
TITLE_INK = "#3b2410"
S = "Canvas/Sprites/"


def rt(pos=(0, 0), size=(100, 100), anchor=(0.5, 0.5), pivot=None):
    r = {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor),
         "anchoredPosition": list(pos), "sizeDelta": list(size)}
    if pivot:
        r["pivot"] = list(pivot)
    return r


def stretch(inset=None):
    r = {"type": "RectTransform", "stretch": True}
    if inset:
        r["sizeDelta"] = [-inset[0], -inset[1]]
    return r


def image(sprite=None, color=None, raycast=True, **extra):
    c = {"type": "Image"}
    if sprite:
        c["sprite"] = sprite
    if color:
        c["color"] = color
    if not raycast:
        c["raycastTarget"] = False
    c.update(extra)
    return c


def text(value="", size=26, align="MiddleCenter", color=INK, style="Normal", wrap=True):
    return {"type": "Text", "text": value, "fontSize": size, "alignment": align, "color": color,
            "fontStyle": style, "wrap": wrap, "raycastTarget": False}


def node(name, components, children=None):
    n = {"name": name, "components": components}
    if children:
        n["children"] = children
    return n


def close_button(size=72):
    return node("btnClose", [rt((-14, -14), (size, size), (1, 1)), image(S + "btn_close"), {"type": "Button"}])


def title(key, icon):
    return node("imgTitle", [rt((0, -2), (400, 80), (0.5, 1)), image(S + "title_ribbon", raycast=False)], [
        node("icon", [rt((-142, 4), (56, 56)), image(icon, raycast=False)]),
        node("txtTitle", [rt((24, 3), (270, 56)), text(size=28, color=TITLE_INK, style="Bold", wrap=False),
                          {"type": "PanelTitle", "key": key}])])


def city_panel(name, order, size, components, children):
    """A city-menu panel: dimmed screen, framed sheet with a title ribbon, kept below the status bar;
    starts hidden."""
    return node(name, [{"type": "Canvas", "sortingOrder": order, "enabled": False}] + components, [
        node("Panel", [stretch(), image(color=[0.08, 0.06, 0.03, 0.55])], [
            node("Panel", [rt(size=size), image(S + "panel_frame"), {"type": "PanelBelowStatusBar"}], children)])])


def plate_value(name, icon, pos, size, value):
    """A row plate with an icon on its left and a value text filling the rest."""
    return node(name, [rt(pos, size), image(S + "row_plate", raycast=False)], [
        node("ico", [rt((14, 0), (48, 48), (0, 0.5), (0, 0.5)), image(icon, raycast=False, preserveAspect=True)]),
        node("Text", [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
                       "anchoredPosition": [30, 0], "sizeDelta": [-84, -8]},
                      text(value, 32, style="Bold", wrap=False)])])


def money():
    return city_panel("CanvasMoney", 10, (700, 460), [{"type": "CanvasMoneyData"}, {"type": "CloseMoney"}], [
        title("TitleMoney", S + "btn_money"),
        node("i_title", [rt((0, 86), (600, 96))], [node("Text", [stretch(), text("", 28, color=TITLE_INK, style="Bold")])]),
        plate_value("i_quantity", "Canvas/Money/ico_video", (-150, -6), (250, 70), "0/2"),
        plate_value("i_timer", "Canvas/Money/ico_hourglass", (150, -6), (250, 70), "00:00:00"),
        node("btnAds", [rt((-40, -124), (240, 96)), image("Canvas/Money/btn_watch"), {"type": "Button"}]),
        node("p_reward", [rt((130, -124), (120, 64))], [
            node("ico", [rt((-28, 0), (52, 52)), image(S + "ico_gold", raycast=False)]),
            node("Text", [rt((26, 0), (64, 56)), text("+2", 32, "MiddleLeft", style="Bold", wrap=False)])]),
        close_button()])


def loot_row(name, y, icon):
    return node(name, [rt((0, y), (560, 70)), image(S + "row_plate", raycast=False)], [
        node("ico", [rt((16, 0), (52, 52), (0, 0.5), (0, 0.5)), image(icon, raycast=False, preserveAspect=True)]),
        node("t_name", [rt((80, 0), (340, 56), (0, 0.5), (0, 0.5)), text("", 26, "MiddleLeft", wrap=False)]),
        node("t_quantity", [rt((-24, 0), (120, 56), (1, 0.5), (1, 0.5)), text("", 30, "MiddleRight", style="Bold", wrap=False)])])


def win_battle():
    return city_panel("CanvasWinBattle", 20, (760, 480), [{"type": "ShowPlayerDataUI"}, {"type": "CanvasWinBattle"}], [
        title("TitleVictory", S + "ico_score"),
        loot_row("p_silver", 104, S + "ico_silver"),
        loot_row("p_win1", 24, "Canvas/Goods/ico/unknown"),
        loot_row("p_win2", -56, "Canvas/Goods/ico/unknown"),
        loot_row("p_win3", -136, "Canvas/Goods/ico/unknown"),
        close_button()])


def loose_battle():
    return city_panel("CanvasLooseBattle", 22, (700, 400), [{"type": "CanvasLooseBattle"}], [
        title("TitleDefeat", "Canvas/LooseBattle/ico_defeat"),
        node("ico", [rt((0, 58), (200, 146)), image("Canvas/LooseBattle/wreck", raycast=False, preserveAspect=True)]),
        node("Text", [rt((0, -100), (580, 110)), text("", 26)]),
        close_button()])


def next_level():
    return city_panel("CanvasNextLevel", 21, (700, 400), [{"type": "CanvasNextLevel"}, {"type": "NextLevelNotice"}], [
        title("TitleNextLevel", S + "ico_level"),
        node("Text", [rt((0, -16), (600, 240)), text("", 24) | {"bestFit": True, "minSize": 16}]),
        close_button()])


def ads_window():
    """The video offer beside the result, over the scribe, so the result stays readable; a canvas of its own,
    hidden at start. It takes no touches outside its sheet: OK still leaves."""
    return node("CanvasAds", [stretch(), {"type": "Canvas", "overrideSorting": True, "sortingOrder": 56}], [
        node("Panel", [stretch()], [
            node("Panel", [rt((-222, -6), (300, 380)), image(S + "panel_frame")], [
                node("i_title", [rt((0, 104), (240, 110))], [node("Text", [stretch(), text("", 22, color=TITLE_INK, style="Bold") | {"bestFit": True, "minSize": 14}])]),
                plate_value("i_quantity", "Canvas/Money/ico_video", (0, 16), (210, 64), "0/2"),
                node("btnAds", [rt((0, -66), (200, 80)), image("Canvas/Money/btn_watch"), {"type": "Button"}]),
                node("p_reward", [rt((0, -136), (110, 52))], [
                    node("ico", [rt((-24, 0), (44, 44)), image(S + "ico_gold", raycast=False)]),
                    node("Text", [rt((26, 0), (60, 50)), text("+2", 28, "MiddleLeft", style="Bold", wrap=False)])]),
                node("btnNoAds", [rt((-8, -8), (60, 60), (1, 1)), image(S + "btn_close"), {"type": "Button"}])])])])


def mission_result():
    return node("CanvasMissionResult", [{"type": "Canvas", "sortingOrder": 50}, {"type": "SendMissionResult"},
                                        {"type": "CloseMissionResult"}, {"type": "MissionResultOffer"}], [
        node("Panel", [stretch(), image(color=[0.05, 0.08, 0.12, 0.55])], [
            node("Panel", [rt(size=(760, 440)), image("Canvas/MissionResult/ico/SCRIBE_1")], [
                node("PanelMsg", [{"type": "RectTransform", "anchorMin": [0.43, 0.2], "anchorMax": [0.96, 0.88],
                                   "sizeDelta": [0, 0]}, image("Canvas/Message/plate", raycast=False)], [
                    node("Text", [stretch((36, 28)), text("", 22, color=TITLE_INK)])]),
                node("btnOK", [rt((-150, 52), (200, 64), (1, 0)), image(S + "btn_plate_ochre"), {"type": "Button"}], [
                    node("Text", [stretch(), text("OK", 30, color="#fff7e6", style="Bold", wrap=False)])]),
                close_button(64)])]),
        ads_window()])


def video_notice():
    """The short notice when no video can be played; takes no touches, hidden at start."""
    return node("VideoNotice", [{"type": "Canvas", "sortingOrder": 90, "enabled": False}, {"type": "VideoNotice"}], [
        node("Plate", [rt((0, -120), (520, 76)), image("Canvas/Message/plate", raycast=False)], [
            node("Text", [stretch((40, 12)), text("", 28, color=TITLE_INK, style="Bold", wrap=False)])])])


def house_video():
    """The house video's card; the ad service animates its parts by these names."""
    return node("HouseVideo", [{"type": "Canvas", "sortingOrder": 100}, image(color=[0.02, 0.03, 0.05, 1])], [
        node("Card", [stretch()], [
            # The picture keeps its shape on every screen: a 1600 x 720 stage, cut at the edges.
            node("Scene", [rt(size=(1600, 720))], [
                node("Backdrop", [stretch(), image("Ads/HouseVideo/backdrop", raycast=False)]),
                node("Sun", [rt((-380, -150), (200, 200), (1, 1)), image("Ads/HouseVideo/sun", raycast=False)]),
                node("Waves2", [rt((0, 236), (2080, 50), (0.5, 0), (0.5, 0)),
                                image("Ads/HouseVideo/waves", color=[0.8, 0.9, 1, 0.7], raycast=False)]),
                node("Ship", [rt((-420, 170), (360, 258), (0.5, 0), (0.5, 0)), image("Ads/HouseVideo/ship", raycast=False)]),
                node("Waves1", [rt((0, 80), (2080, 80), (0.5, 0), (0.5, 0)), image("Ads/HouseVideo/waves", raycast=False)])]),
            node("Title", [rt((0, -70), (900, 90), (0.5, 1)),
                           text("GALLEYS", 64, color="#fff2c2", style="Bold", wrap=False)]),
            node("Coin", [rt((0, -60), (150, 150), (0.5, 0.5)), image("Ads/HouseVideo/coin", raycast=False)]),
            node("Progress", [rt((0, 36), (900, 28), (0.5, 0), (0.5, 0)), image(S + "bar_bg", raycast=False)], [
                node("Fill", [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 1], "sizeDelta": [0, 0]},
                              image(S + "bar_fill", raycast=False)])]),
            node("btnSkip", [rt((-24, -24), (96, 96), (1, 1), (1, 1)), image("Ads/HouseVideo/btn_skip"), {"type": "Button"}])])])


def write(path, obj):
    path = os.path.join(CONTENT, path)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(obj, f, indent=1, ensure_ascii=False)
        f.write("\n")


def main():
    write("Canvas/Money/CanvasMoney.prefab.json", money())
    write("Canvas/WinBattle/CanvasWinBattle.prefab.json", win_battle())
    write("Canvas/LooseBattle/CanvasLooseBattle.prefab.json", loose_battle())
    write("Canvas/NextLevel/CanvasNextLevel.prefab.json", next_level())
    write("Canvas/MissionResult/CanvasMissionResult.prefab.json", mission_result())
    write("Ads/HouseVideo.prefab.json", house_video())
    write("Ads/VideoNotice.prefab.json", video_notice())
    print("wrote the outcome, money and mission-result panels and the house video card")


if __name__ == "__main__":
    main()
