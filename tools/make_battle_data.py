#!/usr/bin/env python3
"""Writes the battle data files under content/XML_Store/ from the tables below and the
city layouts: the weapon and effects tables, the sky list, one battle layout per enemy of
the battle list, one arena layout per mission target and the corsair start positions
(checking that the corsair list names every corsair of the cities). Run from anywhere; rerun after changing a table."""
import os
import re
import random

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")
STORE = os.path.join(ROOT, "XML_Store")

# id, name, template, flying child, damage, blast radius, blast power, inventory picture
WEAPONS = [
    ("0", "Scorpio", "ScorpioDart", "SphereScorpio", 12, 1.5, 40),
    ("1", "Ballista", "BallistaBolt", "SphereBallista", 20, 2.0, 80),
    ("2", "Catapult", "CatapultStone", "SphereStone", 32, 4.0, 160),
    ("3", "SideBallista", "SideBallistaBolt", "SphereSideBallista", 16, 2.0, 60),
    ("4", "SideScorpio", "SideScorpioDart", "SphereSideScorpio", 10, 1.5, 30),
]
# How much slower than its ship's record an arena enemy sails.
ARENA_SLOWER = 1.0
# The strongest tier of EGYPT_TIERS an arena mission sends.
ARENA_TOP_TIER = 6

EFFECTS = [("Explosion1", "explosion"), ("WaterSplash1", "water_splash"),
           # Sounds of no effect object: a shot leaving (by its template), wood struck, a sinking, a button.
           ("ScorpioDart", "scorpio"), ("SideScorpioDart", "scorpio"), ("BallistaBolt", "ballista"),
           ("SideBallistaBolt", "ballista"), ("CatapultStone", "catapult"), ("HitWood", "hit_wood"),
           ("ShipSinking", "sinking"), ("Click", "click")]

# Sky per city: the river cities see the Nile haze, the coast a clear sea sky,
# Mesopotamia a dusty evening.
SKIES = {
    "goHeliopolis": "SkyNileMorning", "goMemphis": "SkyNileMorning", "goThebes": "SkyNileNoon",
    "goSais": "SkyDelta", "goButo": "SkyDelta", "goTanis": "SkySea", "goAlexandria": "SkySea",
    "goBabylon": "SkyDusk", "goUr": "SkyDusk", "goUruk": "SkyDusk", "goNineveh": "SkyDusk",
}

GOODS = ["iron", "lead", "copper", "stone", "grain", "purple", "fish", "wood", "brick", "amphore",
         "textile", "salt", "marble", "dates", "incense", "spices", "wine", "olive", "oliveoil", "grapes", "glass"]

# Enemy fleets grow with the city's level (the order of the city list) and the battle's number.
EGYPT_TIERS = [
    ["goEgyptBoat1", "goEgyptLightBoat1"],
    ["goEgyptLightBoat1", "goEgyptHeavyBoat1", "goPirateHeavyBoat1"],
    ["goEgyptHeavyBoat1", "goEgyptMyoparone1", "goPirateHeavyBoat1"],
    ["goEgyptMyoparone1", "goEgyptBireme1", "goEgyptMyoparone2"],
    ["goEgyptBireme1", "goEgyptBireme2", "goPirateShallop1"],
    ["goEgyptCataphract1", "goEgyptShallop1", "goPirateShallop1"],
    ["goEgyptShallop1", "goEgyptTriera1", "goPirateHeavyShallop1"],
    ["goEgyptTriera1", "goEgyptHeavyShallop1", "goPirateHeavyShallop1"],
    ["goEgyptHeavyShallop1", "goEgyptTetrera1"],
    ["goEgyptTetrera1", "goEgyptPentera1"],
]


def ship_table():
    ships = {}
    text = open(os.path.join(STORE, "XML_ship", "health_ship.xml"), encoding="utf-8").read()
    for m in re.finditer(r"<ship ([^>]*)/>", text):
        attrs = dict(re.findall(r'(\w+)="([^"]*)"', m.group(1)))
        ships[attrs["prefab"]] = attrs
    return ships


def write(path, lines):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write('<?xml version="1.0" encoding="utf-8"?>\n' + "\n".join(lines) + "\n")


def num(v):
    return ("%.2f" % v).rstrip("0").rstrip(".")


def main():
    rng = random.Random(13)
    ships = ship_table()

    lines = ["<!-- Projectile kinds: the template a weapon throws, its flying child, its hit effects and damage."
             "\n     \"0\" to \"2\" are the bow weapons, \"3\" and \"4\" the side weapons. -->", "<bullets>"]
    for wid, name, tmpl, sphere, dmg, radius, power in WEAPONS:
        lines.append(f'  <bullet id="{wid}" name="{name}" path="BattleScene/Prefab_bullet/{tmpl}" sphere="{sphere}" '
                     f'explosion="BattleScene/Prefab_effects/Explosion1" water_splash="BattleScene/Prefab_effects/WaterSplash1" '
                     f'exp_time="1" exp_radius="{num(radius)}" exp_power="{power}" damage="{dmg}" ico="BattleScene/Weapons/Icons/{int(wid) + 1}" />')
    lines.append("</bullets>")
    write(os.path.join(STORE, "XML_weapon", "weapon.xml"), lines)

    lines = ["<!-- Hit effects and the sound each plays (XML_sound/sound_effects). -->", "<effects>"]
    lines += [f'  <effect name="{n}" sound="{s}" />' for n, s in EFFECTS]
    lines.append("</effects>")
    write(os.path.join(STORE, "XML_effects", "battle_effects.xml"), lines)

    lines = ["<!-- The sky a battle shows, by the city it was started from. -->", "<skyboxes>"]
    lines += [f'  <skybox gomap="{g}" material="{m}" />' for g, m in SKIES.items()]
    lines.append("</skyboxes>")
    write(os.path.join(STORE, "XML_skybox", "skyboxlist.xml"), lines)

    cities = re.findall(r'<city [^>]*gomap="(\w+)"[^>]*xmlfile="(\w+)"', open(
        os.path.join(STORE, "XML_city", "citylist.xml"), encoding="utf-8").read())
    city_level = {xml: i for i, (_, xml) in enumerate(cities)}

    # Battle layouts: a lane battle, broadside. The player holds x -30..8 at z -24; the
    # enemies patrol across the water in front of its left side (rotY 0) or right side (180).
    battles = re.findall(r'<battle name="(\w+)" xmlfile="(\w+)"', open(
        os.path.join(STORE, "XML_enemy", "BattleScene", "battlelist.xml"), encoding="utf-8").read())
    for name, xmlfile in battles:
        m = re.match(r"scen_([a-z]+)(\d+)", xmlfile)
        tier = min(len(EGYPT_TIERS) - 1, city_level.get(m.group(1), 0) + int(m.group(2)) - 1)
        count = 1 + (int(m.group(2)) >= 2) + (tier >= 5 and int(m.group(2)) == 3)
        rot = "0" if int(m.group(2)) != 2 else "180"
        lines = [f"<!-- Lane battle against {name}. -->", "<battle>", f'  <rotation rotY="{rot}" />']
        for i in range(count):
            prefab = rng.choice(EGYPT_TIERS[tier])
            rec = ships[prefab]
            z = 24 + 20 * i  # always in front of the camera, which looks from -z; in easy reach of both sides
            x1, x2 = -60 + rng.randint(-8, 8), 40 + rng.randint(-8, 8)
            lines.append(f'  <enemy id="{i + 1}" name="goEnemy{i + 1}" prefab="{prefab}" weap_id="{rec["weap_id"]}" '
                         f'weap_board="{rec["weap_board"]}" pos1X="{x1}" pos1Y="0" pos1Z="{z}" pos2X="{x2}" pos2Y="0" '
                         f'pos2Z="{z}" speed="{num(0.15 + 0.05 * rng.random())}" />')
        silver = 150 * (tier + 1) * count
        lines += [f'  <money silver="{silver}" />', f'  <score score="{60 * (tier + 1) * count}" />']
        for w in range(3):
            lines.append(f'  <win{w + 1} name="{rng.choice(GOODS)}" quantity="{rng.randint(1, 3 + tier)}" />')
        lines.append("</battle>")
        write(os.path.join(STORE, "XML_enemy", "BattleScene", xmlfile + ".xml"), lines)
    # The default layout of a lane battle started without a choice.
    default = open(os.path.join(STORE, "XML_enemy", "BattleScene", "scen_heliopolis1.xml"), encoding="utf-8").read()
    open(os.path.join(STORE, "XML_enemy", "BattleScene", "scen_position3v2.xml"), "w", encoding="utf-8").write(
        default.replace("Lane battle against goHeliopolisEnemy1", "Default lane battle"))

    # Arena layouts: the mission's target ship and its escort, ahead of the player's start (10, 0, -20),
    # near enough (about 100 to 140 units) that the fight starts within the enemies' weaving bands.
    arenas = re.findall(r'<battle name="(\w+)" xmlfile="(\w+)"', open(
        os.path.join(STORE, "XML_enemy", "ArenaScene", "arenalist.xml"), encoding="utf-8").read())
    for n, (name, xmlfile) in enumerate(arenas):
        # One enemy for the first missions, two from the third, three from the fifth; the fleets
        # stop growing at the sixth tier, which the shipyard's best ship can still beat.
        tier = min(ARENA_TOP_TIER, n // 2)
        count = 1 if n == 0 else 1 + (n >= 3) + (n >= 5)
        lines = [f"<!-- Mission battle against {name} and its escort. -->", "<battle>"]
        for i in range(count):
            prefab = "goPirateHeavyBoat1" if n == 0 else rng.choice(EGYPT_TIERS[tier])
            rec = ships[prefab]
            x, z = -60 + 60 * i + rng.randint(-10, 10), 80 + rng.randint(0, 60) // 2
            if n == 0:
                z = 180  # the first mission's pirate waits just outside the starting boat's range
            weap = rec["weap_id"]
            # Arena enemies sail a knot below their ship's best, so a player who steers at one closes with it.
            speed = max(3.5, float(rec["speed"]) - ARENA_SLOWER)
            lines.append(f'  <enemy id="{i + 1}" name="goEnemy{i + 1}" prefab="{prefab}" weap_id="{weap}" '
                         f'weap_board="{rec["weap_board"]}" posX="{x}" posY="0" posZ="{z}" speed="{num(speed)}" />')
        lines += [f'  <money silver="{200 * (tier + 1) * count}" />', f'  <score score="{80 * (tier + 1) * count}" />']
        for w in range(3):
            lines.append(f'  <win{w + 1} name="{rng.choice(GOODS)}" quantity="{rng.randint(1, 3 + tier)}" />')
        lines.append("</battle>")
        write(os.path.join(STORE, "XML_enemy", "ArenaScene", xmlfile + ".xml"), lines)

    # The corsair list belongs to the city content; every corsair on a city's waters must be on it.
    corsairs = sorted(set(re.findall(r'<corsair [^>]*name="(\w+)"', "".join(
        open(os.path.join(STORE, "XML_city", f + ".xml"), encoding="utf-8").read() for _, f in cities))))
    listed = set(re.findall(r'<corsair name="(\w+)"', open(
        os.path.join(STORE, "XML_enemy", "CorsairScene", "corsairlist.xml"), encoding="utf-8").read()))
    missing = [c for c in corsairs if c not in listed]
    if missing:
        raise SystemExit("corsairs without a corsair-list entry: " + ", ".join(missing))

    lines = ["<!-- Where the corsairs of a corsair battle start. -->", "<enemies>",
             '  <enemy id="1" name="goEnemy1" posX="-50" posY="0" posZ="100" />',
             '  <enemy id="2" name="goEnemy2" posX="60" posY="0" posZ="120" />',
             '  <enemy id="3" name="goEnemy3" posX="130" posY="0" posZ="40" />', "</enemies>"]
    write(os.path.join(STORE, "XML_enemy", "CorsairScene", "enemy_position1.xml"), lines)
    print(f"wrote {len(battles) + 1} battle layouts, {len(arenas)} arena layouts, {len(corsairs)} corsairs")


if __name__ == "__main__":
    main()
