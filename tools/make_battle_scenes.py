#!/usr/bin/env python3
"""Writes the three battle scenes (content/Scenes/3_BattleScene, 4_ArenaScene,
5_CorsairScene), the battle screen they share (content/BattleScene/CanvasUISceneBattle)
and the radar markers (content/Canvas/MinimapRadar/Prefabs/)."""
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
CONTENT = os.path.join(HERE, "..", "content")
INK = "#2a1a0c"


def rt(anchor, pivot, pos, size):
    return {"type": "RectTransform", "anchorMin": anchor, "anchorMax": anchor, "pivot": pivot,
            "anchoredPosition": pos, "sizeDelta": size}


def stretch():
    return {"type": "RectTransform", "stretch": True}


def button(name, sprite, size, extra=()):
    return {"name": name, "components": [stretch(), {"type": "Image", "sprite": "BattleScene/UI/" + sprite},
                                         {"type": "Button"}] + list(extra)}


def scroll_view(name, anchor, pivot, pos, size, items):
    # The button groups keep the scroll-view naming of the screen's object paths.
    return {"name": name, "components": [rt(anchor, pivot, pos, size)], "children": [
        {"name": "Viewport", "components": [stretch()], "children": [
            {"name": "Content", "components": [stretch()], "children": items}]}]}


def canvas():
    health = {"name": "p_health_ship", "components": [rt([0, 0.5], [0, 0.5], [56, -4], [260, 64])], "children": [
        {"name": "ico_health", "components": [rt([0, 0.5], [0, 0.5], [0, 0], [48, 48]),
                                              {"type": "Image", "sprite": "BattleScene/UI/ico_health", "raycastTarget": False}]},
        {"name": "t_health_ship", "components": [rt([0, 0.5], [0, 0.5], [56, 0], [200, 48]),
                                                 {"type": "Text", "text": "", "fontSize": 32, "alignment": "MiddleLeft",
                                                  "color": INK, "fontStyle": "Bold", "wrap": False}]}]}
    back = {"name": "p_back", "components": [rt([1, 0.5], [1, 0.5], [-52, -4], [76, 76])],
            "children": [button("btnStop", "btn_pause", 76)]}
    up = {"name": "ScrollViewUp", "components": [rt([0.5, 1], [0.5, 1], [0, -4], [560, 96]),
                                                 {"type": "Image", "sprite": "BattleScene/UI/strip_battle"}],
          "children": [{"name": "ContentCenter", "components": [stretch()], "children": [health, back]}]}
    bottom = scroll_view("ScrollViewBottom", [0, 0], [0, 0], [24, 24], [290, 140], [
        {"name": "ImagePrefab1", "components": [rt([0, 0.5], [0, 0.5], [0, 0], [136, 136])],
         "children": [button("btnLeft", "btn_left", 136, [{"type": "ButtonLeftMoveClick"}])]},
        {"name": "ImagePrefab2", "components": [rt([1, 0.5], [1, 0.5], [0, 0], [136, 136])],
         "children": [button("btnRight", "btn_right", 136, [{"type": "ButtonRightMoveClick"}])]}])
    left = scroll_view("ScrollViewLeft", [0, 0.5], [0, 0.5], [24, 40], [104, 104], [
        {"name": "ImagePrefab", "components": [stretch()], "children": [button("btnCinema", "btn_cinema", 104)]}])
    right = scroll_view("ScrollViewRight", [1, 0], [1, 0], [-24, 24], [170, 250], [
        {"name": "ImagePrefab1", "components": [rt([0.5, 0], [0.5, 0], [0, 0], [166, 166])],
         "children": [button("btnShoot", "btn_shoot", 166)]},
        {"name": "ImagePrefab4", "components": [rt([0.5, 1], [0.5, 1], [0, 0], [110, 64]),
                                                {"type": "Image", "sprite": "BattleScene/UI/strip_battle", "raycastTarget": False}],
         "children": [
             {"name": "ico_reload", "components": [rt([0, 0.5], [0, 0.5], [10, 0], [36, 36]),
                                                   {"type": "Image", "sprite": "BattleScene/UI/ico_reload", "raycastTarget": False}]},
             {"name": "txtTimeRemaining", "components": [rt([0, 0.5], [0, 0.5], [48, 0], [52, 48]),
                                                         {"type": "Text", "text": "", "fontSize": 34, "alignment": "MiddleCenter",
                                                          "color": INK, "fontStyle": "Bold", "wrap": False, "raycastTarget": False}]}]}])
    pause_buttons = []
    for i, name in enumerate(["btnContinue", "btnRestart", "btnExit"]):
        pause_buttons.append({"name": name, "components": [rt([0.5, 1], [0.5, 1], [0, -62 - 96 * i], [320, 80]),
                                                           {"type": "Image", "preserveAspect": True}, {"type": "Button"}]})
    pause = {"name": "CanvasPause", "components": [stretch(), {"type": "Canvas", "overrideSorting": True, "sortingOrder": 30},
                                                   {"type": "Image", "color": [0.05, 0.08, 0.12, 0.55]}],
             "children": [{"name": "pPause", "components": [rt([0.5, 0.5], [0.5, 0.5], [0, 0], [420, 380]),
                                                            {"type": "Image", "sprite": "BattleScene/UI/pause_panel"}],
                           "children": pause_buttons}]}
    return {"name": "CanvasUISceneBattle",
            "components": [{"type": "Canvas", "sortingOrder": 10}, {"type": "ClickPause1"}, {"type": "ClickContinue"},
                           {"type": "RadarMap", "aTexture": "Canvas/MinimapRadar/radar"}, {"type": "BattleKeyboard"}],
            "children": [{"name": "Panel", "components": [stretch()], "children": [up, bottom, left, right]}, pause]}


def marker(name, size):  # size in world units: the radar shows the field about 18 units a pixel
    # Radar marks float high above their ship, on the layer only the radar camera draws.
    return {"name": name, "layer": "Minimap", "children": [
        {"name": "Mark", "layer": "Minimap", "position": [0, 40, 0], "rotation": [90, 0, 0], "components": [
            {"type": "SpriteRenderer", "sprite": "Canvas/MinimapRadar/" + name, "pixelsPerUnit": 64 / size}]}]}


SCENES = {
    # The lane faces its enemies; the open-sea battles' camera keeps the nearest enemy in the picture.
    "3_BattleScene": {"camera": {"type": "FollowCamera3", "distance": 46, "height": 11, "heightDamping": 2},
                      "start": [-11, 12, -57], "sea": True, "radar": [-11, 0, 300]},
    "4_ArenaScene": {"camera": {"type": "BattleCamera", "distance": 34, "height": 13, "rotationDamping": 2},
                     "start": [10, 13, -54], "sea": False, "tutorial": True},
    "5_CorsairScene": {"camera": {"type": "BattleCamera", "distance": 38, "height": 15, "rotationDamping": 2},
                       "start": [10, 15, -58], "sea": False},
}


def scene(name, cfg):
    radar = cfg.get("radar", [0, -28, 520])
    objects = [
        {"name": "Main Camera", "tag": "MainCamera", "position": cfg["start"], "rotation": [25, 0, 0],
         "components": [{"type": "Camera", "fieldOfView": 55, "nearClipPlane": 0.5, "farClipPlane": 4000,
                         "clearFlags": "Skybox", "skyMaterial": "Ocean/Materials/Sky",
                         "cullingMask": ["Default", "Water", "UI"]},
                        {"type": "AudioListener"}, cfg["camera"], {"type": "CameraShake"},
                        {"type": "EdgeMarkers"}]},
        {"name": "Sun", "rotation": [35, 210, 0],
         "components": [{"type": "Light", "color": [1, 0.95, 0.85], "intensity": 1.1, "ambient": [0.32, 0.36, 0.42]}]},
        {"name": "SystemManager", "components": [{"type": "SceneManager"}, {"type": "WinLoose"}]},
        # Every ship carries a radar mark; this camera shows them, on the dark sea of the
        # radar's dial, in the radar square (the lane battle's dial shows its smaller water).
        {"name": "RadarCamera", "position": [radar[0], 600, radar[1]], "rotation": [90, 0, 0], "components": [
            {"type": "Camera", "orthographic": True, "orthographicSize": radar[2], "nearClipPlane": 1, "farClipPlane": 1200,
             "depth": 5, "clearFlags": "SolidColor", "backgroundColor": [0.09, 0.2, 0.33, 1],
             "cullingMask": ["Minimap"]},
            {"type": "RadarCamera"}]},
        {"template": "BattleScene/CanvasUISceneBattle"},
        # The battle's music, chosen from the store by the scene's kind.
        {"name": "BackgroundMusic", "components": [{"type": "PlayAudio"}]},
    ]
    if cfg.get("tutorial"):
        # The arena is the tutorial's last stage (tools/make_tutorial_template.py writes its panels).
        objects[2]["components"].append({"type": "tutorialOpenCity"})
        objects.append({"template": "Tutorial/CanvasTutorial1"})
    if cfg["sea"]:
        # The lane battle's sea is part of the scene; the other two make theirs when they set up.
        objects.insert(2, {"name": "Sea", "template": "Ocean/OceanArena"})
    if name != "3_BattleScene":
        # Arena and corsair victories end on the mission-result panel.
        objects.append({"template": "Canvas/MissionResult/CanvasMissionResult"})
    return {"objects": objects}


def write(path, obj):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(obj, f, indent=1, ensure_ascii=False)
        f.write("\n")


def main():
    write(os.path.join(CONTENT, "BattleScene", "CanvasUISceneBattle.prefab.json"), canvas())
    write(os.path.join(CONTENT, "Canvas", "MinimapRadar", "Prefabs", "minimap_enemy.prefab.json"), marker("minimap_enemy", 90))
    write(os.path.join(CONTENT, "Canvas", "MinimapRadar", "Prefabs", "minimap_player.prefab.json"), marker("minimap_player", 110))
    for name, cfg in SCENES.items():
        write(os.path.join(CONTENT, "Scenes", name + ".scene.json"), scene(name, cfg))
    print("wrote the battle screen, the radar markers and three battle scenes")


if __name__ == "__main__":
    main()
