#!/usr/bin/env python3
"""Writes the battle object templates under content/BattleScene/: the 17 ship templates
(Prefab_ship/), the projectiles (Prefab_bullet/) and the hit effects (Prefab_effects/),
from the geometry table the ship models are built from and the armament of each class.
To give every ship another component, add it to ROOT_COMPONENTS (or SHOT_COMPONENTS
for "ShotButton1") and rerun."""
import json
import os
import re

HERE = os.path.dirname(os.path.abspath(__file__))
CONTENT = os.path.join(HERE, "..", "content")
OUT = os.path.join(CONTENT, "BattleScene")

# template: (length L, beam B, deck height D)
GEOMETRY = {
    "goEgyptBoat1": (8, 2.6, 0.8), "goEgyptLightBoat1": (8, 2.2, 0.8),
    "goEgyptHeavyBoat1": (10, 3.2, 0.9), "goPirateHeavyBoat1": (10, 3.2, 0.9),
    "goEgyptMyoparone1": (12, 3.2, 1.0), "goEgyptMyoparone2": (12, 3.2, 1.0),
    "goEgyptBireme1": (14, 3.8, 1.1), "goEgyptBireme2": (14, 3.8, 1.1), "goEgyptCataphract1": (14, 3.8, 1.1),
    "goEgyptShallop1": (15, 4.2, 1.2), "goPirateShallop1": (15, 4.2, 1.2),
    "goEgyptHeavyShallop1": (17, 4.6, 1.3), "goPirateHeavyShallop1": (17, 4.6, 1.3),
    "goEgyptTriera1": (18, 4.6, 1.3), "goEgyptTetrera1": (21, 5.2, 1.5), "goEgyptPentera1": (24, 6.0, 1.6),
    "goEgyptMerchant1": (12, 4.4, 1.1),
}

# Armament by class: (bow weapons, side weapons per side). Names not listed carry none.
CLASSES = {}
for n in ["goEgyptBoat1", "goEgyptLightBoat1"]:
    CLASSES[n] = (1, 0)
for n in ["goEgyptHeavyBoat1", "goEgyptBireme1", "goEgyptBireme2", "goPirateHeavyBoat1", "goEgyptCataphract1",
          "goEgyptMyoparone1", "goEgyptMyoparone2"]:
    CLASSES[n] = (2, 0)
for n in ["goEgyptShallop1", "goEgyptTriera1", "goPirateShallop1"]:
    CLASSES[n] = (2, 2)
for n in ["goEgyptHeavyShallop1", "goEgyptTetrera1", "goPirateHeavyShallop1"]:
    CLASSES[n] = (2, 3)
CLASSES["goEgyptPentera1"] = (2, 4)

# The model each weapon record's mount shows.
WEAPON_MODEL = {"0": "Scorpio", "1": "Ballista", "2": "Catapult", "3": "Ballista", "4": "Scorpio"}

ROOT_COMPONENTS = [
    {"type": "HealthBar1"},
    {"type": "PlayerMove", "enabled": False},
    {"type": "PatrolMove", "enabled": False},
]
SHOT_COMPONENTS = [
    {"type": "PlayerShoot", "enabled": False},
    {"type": "EnemyShoot", "enabled": False},
]

# id, template, flying child, model, collider size, tint
PROJECTILES = [
    ("ScorpioDart", "SphereScorpio", "ScorpioDart", [0.5, 1.6, 1.0]),
    ("BallistaBolt", "SphereBallista", "BallistaBolt", [0.6, 1.6, 1.4]),
    ("CatapultStone", "SphereStone", "CatapultStone", [0.8, 1.6, 0.8]),
    ("SideBallistaBolt", "SphereSideBallista", "BallistaBolt", [0.6, 1.6, 1.4]),
    ("SideScorpioDart", "SphereSideScorpio", "ScorpioDart", [0.5, 1.6, 1.0]),
]


def r(v):
    return round(v, 4)


def ship_records():
    text = open(os.path.join(CONTENT, "XML_Store", "XML_ship", "health_ship.xml"), encoding="utf-8").read()
    out = {}
    for m in re.finditer(r"<ship ([^>]*)/>", text):
        a = dict(re.findall(r'(\w+)="([^"]*)"', m.group(1)))
        out[a["prefab"]] = a
    return out


def weapon_mount(name, pos, yaw, model, side_arc=None, bow=False, cinema=False, length=0):
    children = [
        {"name": "Model", "components": [{"type": "ModelRenderer", "model": "BattleScene/Models/Weapons/" + model}]},
        {"name": "goFirePoint1", "position": [0, 0.9, 0.6]},
    ]
    if bow:
        # The aiming line ahead of the weapon; shown for the player's ship only.
        children.append({"name": "ShotPlane1", "active": False, "position": [0, 0.15, 14], "rotation": [90, 0, 0],
                         "components": [{"type": "SpriteRenderer", "sprite": "BattleScene/Sprites/aim_plane",
                                         "pixelsPerUnit": 10, "sortingOrder": 1}]})
    if cinema:
        children.append({"name": "CinemaCamera", "position": [0.55, 2.5, -1.4], "rotation": [8, 0, 0],
                         "components": [{"type": "Camera", "enabled": False, "fieldOfView": 55, "farClipPlane": 2000,
                                         "depth": 1},
                                        {"type": "AudioListener", "enabled": False}]})
    if side_arc:
        # The firing arc: a flat fan beside the ship, a trigger volume of the same extent.
        children.append({"name": "goFireDirect", "position": [0, 0, 90], "rotation": [90, 0, 0],
                         "components": [{"type": "SpriteRenderer", "sprite": "BattleScene/Sprites/fire_arc",
                                         "pixelsPerUnit": 4, "color": [1, 1, 1, 0.35]},
                                        {"type": "BoxCollider", "isTrigger": True, "size": [r(40 + length * 4), 160, 20]},
                                        {"type": "RSShootDetect"}]})
    return {"name": name, "position": [r(p) for p in pos], "rotation": [0, yaw, 0], "children": children}


def ship_template(name, rec):
    L, B, D = GEOMETRY[name]
    bow, side = CLASSES.get(name, (0, 0))
    bow_model = WEAPON_MODEL.get(rec["weap_id"], "Ballista")
    side_model = WEAPON_MODEL.get(rec["weap_board"], "Ballista")
    shot = []
    if bow == 1:
        shot.append(weapon_mount("goShoot1", (0, D, 0.30 * L), 0, bow_model, bow=True, cinema=True))
    elif bow == 2:
        shot.append(weapon_mount("goShoot1", (-0.22 * B, D, 0.30 * L), 0, bow_model, bow=True, cinema=True))
        shot.append(weapon_mount("goShoot2", (0.22 * B, D, 0.30 * L), 0, bow_model, bow=True))
    for i in range(1, side + 1):
        z = -0.25 * L + (0.40 * L) * (i - 1) / (side - 1)
        shot.append(weapon_mount(f"goLSShoot{i}", (-0.5 * B + 0.35, D, z), -90, side_model, side_arc=i == 1, length=L))
    for i in range(1, side + 1):
        z = -0.25 * L + (0.40 * L) * (i - 1) / (side - 1)
        shot.append(weapon_mount(f"goRSShoot{i}", (0.5 * B - 0.35, D, z), 90, side_model, side_arc=i == 1, length=L))
    return {
        "name": name,
        "components": [
            {"type": "Rigidbody", "mass": round(20 * L * B), "isKinematic": True, "useGravity": False,
             "drag": 0, "angularDrag": 2,
             "constraints": ["FreezePositionY", "FreezeRotationX", "FreezeRotationZ"]},
            {"type": "BoxCollider", "size": [B, 2.4, L], "center": [0, 0.6, 0]},
        ] + ROOT_COMPONENTS,
        "children": [
            {"name": "Hull", "components": [{"type": "ModelRenderer", "model": "BattleScene/Models/Ships/" + name}]},
            {"name": "ShotButton1", "components": SHOT_COMPONENTS, "children": shot},
            {"name": "goHealthBar", "position": [0, r(D + 4), 0], "children": [
                {"name": "BlueBar_0", "components": [{"type": "SpriteRenderer", "sprite": "BattleScene/Sprites/health_bg",
                                                      "pixelsPerUnit": 40, "sortingOrder": 20}]},
                {"name": "RedBar_0", "components": [{"type": "SpriteRenderer", "sprite": "BattleScene/Sprites/health_fill",
                                                     "pixelsPerUnit": 40, "sortingOrder": 21}]},
            ]},
            {"name": "goAim", "position": [0, 1.0, 0]},
        ],
    }


def write(path, obj):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(obj, f, indent=1)
        f.write("\n")


def main():
    recs = ship_records()
    missing = [n for n in recs if n not in GEOMETRY]
    if missing:
        raise SystemExit("no geometry for " + ", ".join(missing))
    for name in GEOMETRY:
        write(os.path.join(OUT, "Prefab_ship", name + ".prefab.json"), ship_template(name, recs[name]))
    for tmpl, sphere, model, size in PROJECTILES:
        write(os.path.join(OUT, "Prefab_bullet", tmpl + ".prefab.json"), {
            "name": tmpl,
            "children": [{"name": sphere, "tag": "Bullet", "components": [
                {"type": "Rigidbody", "mass": 1, "useGravity": False, "drag": 0},
                {"type": "BoxCollider", "size": size},
                {"type": "ModelRenderer", "model": "BattleScene/Models/Projectiles/" + model}]}]})
    write(os.path.join(OUT, "Prefab_effects", "Explosion1.prefab.json"), {
        "name": "Explosion1", "components": [
            {"type": "ParticleBurst", "emitOnStart": 60, "lifetime": 1.2, "speed": 7, "spread": 75, "gravity": 4,
             "startSize": 1.4, "endSize": 0.3, "startColor": [1, 0.72, 0.25, 1], "endColor": [0.25, 0.2, 0.18, 0],
             "maxParticles": 80, "additive": True}],
        "children": [{"name": "Smoke", "components": [
            {"type": "ParticleBurst", "emitOnStart": 25, "lifetime": 2.5, "speed": 2.5, "spread": 40, "gravity": -1,
             "startSize": 1.6, "endSize": 3.5, "startColor": [0.3, 0.28, 0.26, 0.8], "endColor": [0.5, 0.5, 0.5, 0],
             "maxParticles": 30}]}]})
    write(os.path.join(OUT, "Prefab_effects", "WaterSplash1.prefab.json"), {
        "name": "WaterSplash1", "components": [
            {"type": "ParticleBurst", "emitOnStart": 50, "lifetime": 1.1, "speed": 9, "speedVariation": 0.6,
             "spread": 20, "gravity": 14, "startSize": 0.8, "endSize": 0.2, "startColor": [0.85, 0.93, 1, 0.95],
             "endColor": [0.6, 0.75, 0.9, 0], "maxParticles": 60}]})
    print(f"wrote {len(GEOMETRY)} ship templates, {len(PROJECTILES)} projectiles, 2 effects")


if __name__ == "__main__":
    main()
