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

# The health bar pictures are 120 pixels wide: 8 units over the ship at this scale.
HEALTH_PPU = 15

# The model each weapon record's mount shows.
WEAPON_MODEL = {"0": "Scorpio", "1": "Ballista", "2": "Catapult", "3": "Ballista", "4": "Scorpio"}

ROOT_COMPONENTS = [
    {"type": "HealthBar1"},
    {"type": "PlayerMove", "enabled": False},
    {"type": "PatrolMove", "enabled": False},
    # The drawn hull rides the swell; hits flash it, show their damage and sound.
    {"type": "RideSea"},
    {"type": "ShipFeedback"},
]
SHOT_COMPONENTS = [
    # The player's bow weapons follow a target slowly in the open sea: keep the bow on it to throw true.
    {"type": "PlayerShoot", "enabled": False, "rotSpeedOpenSea": 0.8},
    {"type": "EnemyShoot", "enabled": False},
    # The weapon window of the button-steered prototypes; off in battle.
    {"type": "InventoryWeapon", "enabled": False},
]

# template, flying child, model, collider size, hit behaviour (its weapon record), arc gravity.
# The side weapons throw the bow weapons' kinds of shot, so they share their hit behaviours.
PROJECTILES = [
    # The collider is the shot's reach: a glancing shot that passes within a unit or so still strikes.
    ("ScorpioDart", "SphereScorpio", "ScorpioDart", [2.4, 2.4, 2.0], "DestroyBulletScorpio1", 24),
    ("BallistaBolt", "SphereBallista", "BallistaBolt", [2.6, 2.4, 2.4], "DestroyBulletBallista1", 24),
    ("CatapultStone", "SphereStone", "CatapultStone", [3.0, 2.6, 2.4], "DestroyBullet1", 36),
    ("SideBallistaBolt", "SphereSideBallista", "BallistaBolt", [2.6, 2.4, 2.4], "DestroyBulletBallista1", 24),
    ("SideScorpioDart", "SphereSideScorpio", "ScorpioDart", [2.4, 2.4, 2.0], "DestroyBulletScorpio1", 24),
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
        # Above and ahead of the weapon, so that the bow view is the sea and not the mount or the sail.
        children.append({"name": "CinemaCamera", "position": [0, 2.6, 1.6], "rotation": [7, 0, 0],
                         "components": [{"type": "Camera", "enabled": False, "fieldOfView": 55, "farClipPlane": 2000,
                                         "depth": 1},
                                        {"type": "AudioListener", "enabled": False}, {"type": "BowView"}]})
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
            # The bar faces the lane camera when the ship heads along +x (a lane layout's rotY 0);
            # the remaining health shrinks towards the bar's left end (its right end when mirrored).
            {"name": "goHealthBar", "position": [0, r(D + 4), 0], "rotation": [0, -90, 0], "children": [
                {"name": "BlueBar_0", "components": [{"type": "SpriteRenderer", "sprite": "BattleScene/Sprites/health_bg",
                                                      "pixelsPerUnit": HEALTH_PPU, "sortingOrder": 20}]},
                {"name": "RedBar_0", "position": [r(-60 / HEALTH_PPU), 0, 0], "components": [
                    {"type": "SpriteRenderer", "sprite": "BattleScene/Sprites/health_fill", "pixelsPerUnit": HEALTH_PPU,
                     "pivot": [0, 0.5], "sortingOrder": 21}]},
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
    for tmpl, sphere, model, size, behaviour, gravity in PROJECTILES:
        # The hit behaviour pulls the projectile down itself (its arc is aimed at the ship ahead).
        write(os.path.join(OUT, "Prefab_bullet", tmpl + ".prefab.json"), {
            "name": tmpl,
            "children": [{"name": sphere, "tag": "Bullet", "components": [
                {"type": "Rigidbody", "mass": 1, "useGravity": False, "drag": 0},
                {"type": "BoxCollider", "size": size},
                {"type": behaviour, "gravity": gravity}],
                # Drawn larger than life so that a shot reads from across the water.
                "children": [{"name": "Model", "scale": [2.2, 2.2, 2.2], "components": [
                    {"type": "ModelRenderer", "model": "BattleScene/Models/Projectiles/" + model}]},
                    # A pale streak behind the shot marks its arc.
                    {"name": "Trail", "components": [
                        {"type": "ParticleBurst", "lifetime": 0.8, "speed": 0.4, "spread": 180, "gravity": -0.5,
                         "startSize": 2.2, "endSize": 0.5, "startColor": [1, 0.86, 0.55, 0.9],
                         "endColor": [0.9, 0.88, 0.85, 0], "maxParticles": 240, "additive": True},
                        {"type": "ShotTrail"}]}]}],
            # The flash and the report at the weapon when the shot leaves.
            "components": [{"type": "ShotLaunch"}]})
    write(os.path.join(OUT, "Prefab_effects", "Explosion1.prefab.json"), {
        "name": "Explosion1", "components": [
            {"type": "ParticleBurst", "emitOnStart": 70, "lifetime": 1.2, "speed": 8, "spread": 75, "gravity": 4,
             "startSize": 2.2, "endSize": 0.3, "startColor": [1, 0.72, 0.25, 1], "endColor": [0.25, 0.2, 0.18, 0],
             "maxParticles": 80, "additive": True},
            {"type": "DestroyExplosion"}, {"type": "PlayAudioEffect"}],
        "children": [{"name": "Smoke", "components": [
            {"type": "ParticleBurst", "emitOnStart": 25, "lifetime": 2.5, "speed": 2.5, "spread": 40, "gravity": -1,
             "startSize": 1.6, "endSize": 3.5, "startColor": [0.3, 0.28, 0.26, 0.8], "endColor": [0.5, 0.5, 0.5, 0],
             "maxParticles": 30}]}]})
    write(os.path.join(OUT, "Prefab_effects", "MuzzleFlash1.prefab.json"), {
        "name": "MuzzleFlash1", "components": [
            {"type": "ParticleBurst", "emitOnStart": 40, "lifetime": 0.45, "speed": 10, "spread": 30, "gravity": 0,
             "startSize": 2.4, "endSize": 0.6, "startColor": [1, 0.9, 0.55, 1], "endColor": [1, 0.45, 0.1, 0],
             "maxParticles": 32, "additive": True},
            {"type": "DestroyExplosion"}],
        "children": [{"name": "Smoke", "components": [
            {"type": "ParticleBurst", "emitOnStart": 12, "lifetime": 1.4, "speed": 2.2, "spread": 35, "gravity": -0.8,
             "startSize": 0.9, "endSize": 2.4, "startColor": [0.82, 0.8, 0.76, 0.6], "endColor": [0.7, 0.7, 0.7, 0],
             "maxParticles": 16}]}]})
    write(os.path.join(OUT, "Prefab_effects", "WaterSplash1.prefab.json"), {
        "name": "WaterSplash1", "components": [
            {"type": "ParticleBurst", "emitOnStart": 50, "lifetime": 1.1, "speed": 9, "speedVariation": 0.6,
             "spread": 20, "gravity": 14, "startSize": 0.8, "endSize": 0.2, "startColor": [0.85, 0.93, 1, 0.95],
             "endColor": [0.6, 0.75, 0.9, 0], "maxParticles": 60},
            {"type": "DestroyExplosion"}, {"type": "PlayAudioEffect"}]})
    print(f"wrote {len(GEOMETRY)} ship templates, {len(PROJECTILES)} projectiles, 3 effects")


if __name__ == "__main__":
    main()
