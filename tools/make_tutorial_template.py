#!/usr/bin/env python3
"""Writes the tutorial's panel tree (content/Tutorial/CanvasTutorial1.prefab.json), the
template the map, the city and the arena each carry. Every step is a canvas under
"CanvasTutorial1" whose image covers the screen, so nothing behind a waiting step takes
a touch; the card with the step's words sits at the bottom, its button at the card's
right end. Sizes are canvas units of the 1280x720 reference."""
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "content", "Tutorial", "CanvasTutorial1.prefab.json")

CARD_W, CARD_H = 880, 240   # the step card (tools/art/tutorial_art.py draws it at twice this size)
BUTTON = 124


def rt(**kw):
    d = {"type": "RectTransform"}
    d.update(kw)
    return d


def stretch():
    return rt(stretch=True)


def step(name, button, picture):
    """A card step: a clear blocker over the screen, the card, its round button."""
    panel = name[len("Canvas"):]
    return {"name": name,
            "components": [stretch(), {"type": "Canvas", "enabled": False}],
            "children": [{
                "name": "img" + panel,
                "components": [stretch(), {"type": "Image", "color": [0, 0, 0, 0]}],
                "children": [
                    {"name": "imgText",
                     "components": [rt(anchorMin=[0.5, 0], anchorMax=[0.5, 0], pivot=[0.5, 0],
                                       anchoredPosition=[0, 12], sizeDelta=[CARD_W, CARD_H]),
                                    {"type": "Image", "preserveAspect": True}]},
                    {"name": button,
                     "components": [rt(anchorMin=[0.5, 0], anchorMax=[0.5, 0],
                                       anchoredPosition=[CARD_W / 2 - 80, 12 + CARD_H / 2],
                                       sizeDelta=[BUTTON, BUTTON]),
                                    {"type": "Image", "sprite": "Tutorial/Sprites/" + picture},
                                    {"type": "Button"}]},
                ]}]}


def begin():
    return {"name": "CanvasBegin",
            "components": [stretch(), {"type": "Canvas", "enabled": False}],
            "children": [{
                "name": "imgCanvasBegin",
                "components": [stretch(), {"type": "Image", "color": [0.03, 0.05, 0.12, 0.5]}],
                "children": [
                    {"name": "imgCard",
                     "components": [rt(sizeDelta=[820, 440]),
                                    {"type": "Image", "sprite": "Tutorial/Sprites/begin_card", "raycastTarget": False}]},
                    {"name": "btnBeginTutorialPirates",
                     "components": [rt(anchoredPosition=[136, 62], sizeDelta=[480, 140]),
                                    {"type": "Image"}, {"type": "Button"}]},
                    {"name": "btnSkipTutorial",
                     "components": [rt(anchoredPosition=[136, -108], sizeDelta=[480, 120]),
                                    {"type": "Image"}, {"type": "Button"}]},
                ]}]}


def row(i, icon, y):
    return {"name": "imgLeftText%d" % i,
            "components": [rt(anchoredPosition=[0, y], sizeDelta=[700, 96]),
                           {"type": "Image", "sprite": "Tutorial/Sprites/final_row", "raycastTarget": False}],
            "children": [
                {"name": "icon",
                 "components": [rt(anchorMin=[0, 0.5], anchorMax=[0, 0.5], anchoredPosition=[52, 0], sizeDelta=[80, 80]),
                                {"type": "Image", "sprite": "BattleScene/UI/" + icon, "raycastTarget": False}]},
                {"name": "Text",
                 "components": [rt(anchorMin=[0, 0], anchorMax=[1, 1], anchoredPosition=[52, 0], sizeDelta=[-128, -12]),
                                {"type": "Text", "fontSize": 21, "color": "#2a1a0c", "alignment": "MiddleLeft"}]},
            ]}


def final():
    return {"name": "CanvasPirates8Final",
            "components": [stretch(), {"type": "Canvas", "enabled": False}],
            "children": [{
                "name": "imgPirates8Final",
                "components": [stretch(), {"type": "Image", "color": [0.03, 0.05, 0.12, 0.5]}],
                "children": [
                    {"name": "Panel",
                     "components": [rt(anchoredPosition=[0, 48], sizeDelta=[800, 420]),
                                    {"type": "Image", "sprite": "Tutorial/Sprites/final_card", "raycastTarget": False}],
                     "children": [row(1, "btn_left", 112), row(2, "btn_right", 0), row(3, "btn_shoot", -112)]},
                    {"name": "btnCloseTutorial",
                     "components": [rt(anchoredPosition=[0, -214], sizeDelta=[400, 104]),
                                    {"type": "Image"}, {"type": "Button"}]},
                ]}]}


def tree():
    return {"name": "CanvasTutorial1",
            # Above the city menu and its panels, below the message box.
            "components": [{"type": "Canvas", "sortingOrder": 35}],
            "children": [
                begin(),
                step("CanvasPirates1OpenCity", "btnOpenCity", "btnOpenCity"),
                step("CanvasPirates2OpenMission", "btnOpenMissionList", "btnOpenMissionList"),
                step("CanvasPirates3OpenMission", "btnOpenMission1", "btnOpenMission1"),
                step("CanvasPirates4OpenMission", "btnOpenMission2", "btnOpenMission2"),
                step("CanvasPirates5OpenMission", "btnOpenMission3", "btnOpenMission3"),
                step("CanvasPirates6OpenCinema", "btnOpenCinema1", "btnOpenCinema1"),
                step("CanvasPirates7OpenCinema", "btnOpenCinema2", "btnOpenCinema2"),
                final(),
            ]}


def main():
    os.makedirs(os.path.dirname(OUT), exist_ok=True)
    with open(OUT, "w", encoding="utf-8") as f:
        json.dump(tree(), f, indent=1, ensure_ascii=False)
        f.write("\n")
    print("wrote content/Tutorial/CanvasTutorial1.prefab.json")


if __name__ == "__main__":
    main()
