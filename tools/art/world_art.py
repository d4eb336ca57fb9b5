#!/usr/bin/env python3
"""Sea-chart art of the strategic map and the city waters.

Writes SVG sources under tools/art/world/ and a manifest of the pictures
they become (SVG, PNG path under content/, width, height). The style is one
chart: parchment land, ochre coasts, deep blue-green sea, ink outlines.
Geography is in world units (x right, z up the screen); SVG y is -z.
Deterministic: the same script always draws the same charts.
"""
import math
import os
import random
import sys
from xml.sax.saxutils import escape

from text_metrics import text_width
import languages as L

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "world")

PAPER = "#efdfb4"
PAPER_DARK = "#e0c68e"
DESERT = "#e8cf92"
OCHRE = "#c8923c"
OCHRE_DARK = "#a36b28"
SEA_DEEP = "#1b5558"
SEA = "#2a6e6c"
SEA_LIGHT = "#4f9086"
RIVER = "#2f7775"
GREEN = "#aab673"
GREEN_DARK = "#7b8d4c"
INK = "#3b2410"
BLUE_INK = "#1f3a6b"
RED = "#a8442a"
PURPLE = "#6d3270"
GOLD = "#d9a441"
BLACK_SAIL = "#2b2622"
WOOD = "#8a5a24"
WOOD_LIGHT = "#c98a3a"
MUD = "#b98a55"
MUD_DARK = "#8c6236"
FOAM = "#d6eadf"
FONT = "DejaVu Serif"

manifest = []


def save(name, svg, png, width, height):
    path = os.path.join(OUT, name + ".svg")
    with open(path, "w", encoding="utf-8") as f:
        f.write(svg)
    manifest.append((os.path.relpath(path, HERE), png, width, height))


def svg_doc(width, height, viewbox, body, defs=""):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="%s">\n'
            '<defs>%s</defs>\n%s\n</svg>\n' % (width, height, viewbox, defs, body))


# ---------------------------------------------------------------- geometry

def wobble(points, rnd, amount, steps=3, closed=False):
    """Shakes a polyline by midpoint displacement, big bends first, so coasts
    and banks look drawn by hand rather than evenly rippled."""
    pts = list(points)
    if closed:
        pts = pts + [pts[0]]
    amp = amount
    levels = max(1, steps)
    for level in range(levels + 1):
        out = [pts[0]]
        for a, b in zip(pts, pts[1:]):
            dx, dz = b[0] - a[0], b[1] - a[1]
            ln = math.hypot(dx, dz)
            if ln > 1.2:
                nx, nz = -dz / ln, dx / ln
                o = rnd.uniform(-amp, amp) * min(1.0, ln / 4.0)
                out.append(((a[0] + b[0]) / 2 + nx * o, (a[1] + b[1]) / 2 + nz * o))
            out.append(b)
        pts = out
        amp *= 0.55
    if closed:
        pts = pts[:-1]
    return pts


def smooth(points, closed=False):
    """Catmull-Rom through the points, as cubic Beziers; world (x, z) -> SVG."""
    pts = [(x, -z) for x, z in points]
    n = len(pts)
    if n < 2:
        return ""
    d = "M%.2f %.2f" % pts[0]
    rng = range(n) if closed else range(n - 1)
    for i in rng:
        p0 = pts[(i - 1) % n] if (closed or i > 0) else pts[i]
        p1 = pts[i]
        p2 = pts[(i + 1) % n]
        p3 = pts[(i + 2) % n] if (closed or i + 2 < n) else p2
        c1 = (p1[0] + (p2[0] - p0[0]) / 6.0, p1[1] + (p2[1] - p0[1]) / 6.0)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6.0, p2[1] - (p3[1] - p1[1]) / 6.0)
        d += " C%.2f %.2f %.2f %.2f %.2f %.2f" % (c1[0], c1[1], c2[0], c2[1], p2[0], p2[1])
    if closed:
        d += " Z"
    return d


def path(d, **attrs):
    a = " ".join('%s="%s"' % (k.replace("_", "-"), v) for k, v in attrs.items())
    return '<path d="%s" %s/>' % (d, a)


def coast(d, sea_fill, clip_id, width):
    """Land-side ochre band, sea, shallows inside the sea, ink line, stipple."""
    s = width
    return "\n".join([
        path(d, fill="none", stroke=OCHRE, stroke_width="%.2f" % (2.6 * s), stroke_linejoin="round"),
        path(d, fill=sea_fill),
        '<g clip-path="url(#%s)">' % clip_id,
        path(d, fill="none", stroke=SEA_LIGHT, stroke_width="%.2f" % (3.2 * s), stroke_opacity="0.55",
             stroke_linejoin="round"),
        path(d, fill="none", stroke=SEA_LIGHT, stroke_width="%.2f" % (1.4 * s), stroke_opacity="0.7",
             stroke_linejoin="round"),
        "</g>",
        path(d, fill="none", stroke=INK, stroke_width="%.2f" % (1.3 * s), stroke_dasharray="%.2f %.2f" % (0.12 * s, 0.55 * s),
             stroke_opacity="0.55", stroke_linecap="round", transform="translate(0 0)"),
        path(d, fill="none", stroke=INK, stroke_width="%.2f" % (0.32 * s), stroke_linejoin="round"),
    ])


def river(points, rnd, width, plain=0.0, amount=0.6):
    pts = wobble(points, rnd, amount, steps=3)
    d = smooth(pts)
    out = []
    if plain:
        out.append(path(d, fill="none", stroke=GREEN, stroke_width="%.2f" % plain, stroke_linecap="round",
                        stroke_linejoin="round", stroke_opacity="0.85"))
        out.append(path(d, fill="none", stroke=GREEN_DARK, stroke_width="%.2f" % (plain * 0.45),
                        stroke_linecap="round", stroke_linejoin="round", stroke_opacity="0.35"))
    out.append(path(d, fill="none", stroke=INK, stroke_width="%.2f" % (width + 0.28), stroke_linecap="round",
                    stroke_linejoin="round"))
    out.append(path(d, fill="none", stroke=RIVER, stroke_width="%.2f" % width, stroke_linecap="round",
                    stroke_linejoin="round"))
    out.append(path(d, fill="none", stroke=SEA_LIGHT, stroke_width="%.2f" % (width * 0.3), stroke_linecap="round",
                    stroke_opacity="0.6"))
    return "\n".join(out)


def wave_marks(rnd, inside, count, size, box, color=INK, opacity=0.55):
    """A chart-maker's sea: short wavy strokes on a jittered grid, so they
    spread evenly where `inside(x, z)` holds."""
    out = []
    area = (box[1] - box[0]) * (box[3] - box[2])
    step = math.sqrt(area / max(1, count))
    z = box[2] + step / 2
    row = 0
    while z < box[3]:
        x = box[0] + step / 2 + (step / 2 if row % 2 else 0)
        while x < box[1]:
            px = x + rnd.uniform(-step * 0.35, step * 0.35)
            pz = z + rnd.uniform(-step * 0.35, step * 0.35)
            if inside(px, pz):
                s = size * rnd.uniform(0.75, 1.2)
                d = ("M%.2f %.2f q%.2f %.2f %.2f 0 t%.2f 0 t%.2f 0" %
                     (px - s, -pz, s / 3, -s * 0.35, s * 2 / 3, s * 2 / 3, s * 2 / 3))
                out.append(path(d, fill="none", stroke=color, stroke_width="%.2f" % (size * 0.14),
                                stroke_opacity=str(opacity), stroke_linecap="round"))
            x += step
        z += step
        row += 1
    return "\n".join(out)


def point_in_poly(x, z, poly):
    inside = False
    n = len(poly)
    for i in range(n):
        x1, z1 = poly[i]
        x2, z2 = poly[(i + 1) % n]
        if (z1 > z) != (z2 > z):
            xi = x1 + (z - z1) * (x2 - x1) / (z2 - z1)
            if x < xi:
                inside = not inside
    return inside


def paper_stains(rnd, box, count, scale):
    out = []
    for i in range(count):
        x = rnd.uniform(box[0], box[1])
        z = rnd.uniform(box[2], box[3])
        r = rnd.uniform(6, 16) * scale
        out.append('<circle cx="%.1f" cy="%.1f" r="%.1f" fill="url(#stain)"/>' % (x, -z, r))
    return "\n".join(out)


def shoals(rnd, inside, count, box, scale):
    out = []
    for i in range(count):
        for _ in range(60):
            x = rnd.uniform(box[0], box[1])
            z = rnd.uniform(box[2], box[3])
            if inside(x, z):
                break
        else:
            continue
        rx = rnd.uniform(5, 12) * scale
        out.append('<ellipse cx="%.1f" cy="%.1f" rx="%.1f" ry="%.1f" fill="url(#shoal)" transform="rotate(%.0f %.1f %.1f)"/>' %
                   (x, -z, rx, rx * rnd.uniform(0.35, 0.6), rnd.uniform(-40, 40), x, -z))
    return "\n".join(out)


def rhumb_lines(centres, reach, width, opacity):
    """The wind-rose lines of a portolan chart, over land and sea alike."""
    out = []
    for (x, z) in centres:
        for i in range(16):
            a = math.radians(i * 22.5)
            colour = BLUE_INK if i % 2 == 0 else OCHRE_DARK
            out.append(path("M%.1f %.1f L%.1f %.1f" % (x, -z, x + math.sin(a) * reach, -z - math.cos(a) * reach),
                            stroke=colour, stroke_width="%.2f" % width, stroke_opacity=str(opacity), fill="none"))
    return "\n".join(out)


SHOAL = ('<radialGradient id="shoal"><stop offset="0" stop-color="%s" stop-opacity="0.55"/>'
         '<stop offset="1" stop-color="%s" stop-opacity="0"/></radialGradient>' % (SEA_LIGHT, SEA_LIGHT))
DESERT_GLOW = ('<radialGradient id="desert"><stop offset="0" stop-color="%s" stop-opacity="0.95"/>'
               '<stop offset="0.7" stop-color="%s" stop-opacity="0.6"/>'
               '<stop offset="1" stop-color="%s" stop-opacity="0"/></radialGradient>' % (DESERT, DESERT, DESERT))
GREEN_GLOW = ('<radialGradient id="greenglow"><stop offset="0" stop-color="%s" stop-opacity="0.9"/>'
              '<stop offset="1" stop-color="%s" stop-opacity="0"/></radialGradient>' % (GREEN, GREEN))


STAIN = ('<radialGradient id="stain"><stop offset="0" stop-color="%s" stop-opacity="0.45"/>'
         '<stop offset="1" stop-color="%s" stop-opacity="0"/></radialGradient>' % (PAPER_DARK, PAPER_DARK))


def sea_gradient(gid, x1, y1, x2, y2):
    return ('<linearGradient id="%s" gradientUnits="userSpaceOnUse" x1="%s" y1="%s" x2="%s" y2="%s">'
            '<stop offset="0" stop-color="%s"/><stop offset="1" stop-color="%s"/></linearGradient>' %
            (gid, x1, y1, x2, y2, SEA_DEEP, SEA))


def frame(xmin, xmax, zmin, zmax, inset):
    x0, x1 = xmin + inset, xmax - inset
    y0, y1 = -zmax + inset, -zmin - inset
    return "\n".join([
        '<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" fill="none" stroke="%s" stroke-width="0.9"/>' %
        (x0, y0, x1 - x0, y1 - y0, INK),
        '<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" fill="none" stroke="%s" stroke-width="0.3"/>' %
        (x0 + 1.2, y0 + 1.2, x1 - x0 - 2.4, y1 - y0 - 2.4, OCHRE_DARK),
    ])


# ---------------------------------------------------------------- region maps

EGYPT_BOX = (-84, 84, -90, 90)
EGYPT_PPU = 12


def egypt_map():
    rnd = random.Random(7)
    xmin, xmax, zmin, zmax = EGYPT_BOX
    med_coast = [(-92, 57), (-74, 58.5), (-60, 57), (-50, 58.5), (-44, 60), (-38, 62.5), (-30, 64.5), (-22, 66),
                 (-12, 66.8), (-2, 66.2), (8, 67), (16, 66), (24, 64), (32, 61.5), (40, 59.5), (48, 58.5),
                 (56, 58.5), (62, 61), (66, 68), (69, 78), (72, 88), (74, 96)]
    med = wobble(med_coast, rnd, 1.1, steps=3) + [(74, 96), (-92, 96)]
    red = [(36, 37), (39, 30), (43, 20), (46, 10), (45, 2), (48, -14), (54, -32), (61, -52), (67, -72), (71, -96),
           (96, -96), (96, -40), (86, -30), (76, -14), (68, 0), (62, 9), (61, 20), (64, 32), (64.5, 41), (61.5, 38),
           (58.5, 27), (55.5, 17), (53, 9.5), (50.5, 14), (47.5, 22), (43, 31), (39, 37.5)]
    red = wobble(red, rnd, 0.7, steps=2, closed=True)
    med_d = smooth(med, closed=True)
    red_d = smooth(red, closed=True)
    delta = [(-6, 30), (-14, 37), (-26, 47), (-36, 55), (-43, 60), (-38, 62.5), (-30, 64.5), (-22, 66), (-12, 66.8),
             (-2, 66.2), (8, 67), (16, 66), (24, 64), (30, 62), (24, 52), (14, 42), (4, 34)]
    nile = [(-6, 30), (-9, 22), (-12, 12), (-9, 1), (-12, -13), (-5, -27), (2, -39), (9, -49), (13, -57),
            (12, -69), (17, -80), (21, -96)]
    branches = [
        [(-6, 30), (-15, 39), (-27, 49), (-37, 57), (-42, 61.5)],
        [(-6, 30), (-12, 41), (-18, 53), (-21, 66.5)],
        [(-6, 30), (0, 43), (5, 55), (9, 67.5)],
        [(-6, 30), (6, 39), (17, 50), (28, 62.5)],
    ]
    defs = STAIN + SHOAL + DESERT_GLOW + GREEN_GLOW + sea_gradient("medsea", 0, -96, 0, -56) + sea_gradient("redsea", 96, 96, 40, 0)
    defs += '<clipPath id="medclip">%s</clipPath><clipPath id="redclip">%s</clipPath>' % (
        path(med_d), path(red_d))
    body = []
    body.append('<rect x="%d" y="%d" width="%d" height="%d" fill="%s"/>' % (xmin, -zmax, xmax - xmin, zmax - zmin, PAPER))
    # Deserts either side of the valley.
    body.append('<ellipse cx="-48" cy="10" rx="44" ry="76" fill="url(#desert)"/>')
    body.append('<ellipse cx="34" cy="30" rx="26" ry="56" fill="url(#desert)"/>')
    body.append(paper_stains(rnd, EGYPT_BOX, 18, 1.0))
    # Oases and the lake of the Faiyum.
    for (x, z, r) in [(-68, 30, 3.5), (-56, -8, 2.5), (-40, -58, 3.0)]:
        body.append('<ellipse cx="%.1f" cy="%.1f" rx="%.1f" ry="%.1f" fill="url(#greenglow)"/>' % (x, -z, r * 2.2, r * 1.4))
    body.append(river([(-10, 17), (-17, 13), (-23, 10)], rnd, 0.45, plain=2.5, amount=0.2))
    body.append('<ellipse cx="-27" cy="-9" rx="4.5" ry="2.6" fill="%s" stroke="%s" stroke-width="0.2"/>' % (RIVER, INK))
    # Delta and valley.
    body.append(path(smooth(wobble(delta, rnd, 0.8, closed=True), closed=True), fill=GREEN, opacity="0.9"))
    body.append(path(smooth(wobble(delta, rnd, 0.5, closed=True), closed=True), fill="none", stroke=GREEN_DARK,
                     stroke_width="0.6", stroke_opacity="0.5"))
    body.append(river(nile, rnd, 0.85, plain=5.5, amount=0.5))
    for b in branches:
        body.append(river(b, rnd, 0.55, plain=0, amount=0.35))
    body.append(coast(med_d, "url(#medsea)", "medclip", 0.55))
    body.append(coast(red_d, "url(#redsea)", "redclip", 0.55))
    body.append(shoals(rnd, lambda x, z: point_in_poly(x, z, med) and z > 68, 10, (-80, 66, 68, 86), 1.0))
    body.append(shoals(rnd, lambda x, z: point_in_poly(x, z, red), 8, (44, 84, -86, 20), 0.7))
    body.append(rhumb_lines([(-60, 78), (64, -48)], 260, 0.14, 0.28))
    body.append(wave_marks(rnd, lambda x, z: point_in_poly(x, z, med) and z > 71, 40, 1.3, (-80, 66, 70, 87)))
    body.append(wave_marks(rnd, lambda x, z: point_in_poly(x, z, red) and x > 56, 18, 1.1, (50, 80, -86, 10)))
    body.append(frame(xmin, xmax, zmin, zmax, 1.5))
    save("map_egypt", svg_doc((xmax - xmin) * EGYPT_PPU, (zmax - zmin) * EGYPT_PPU,
                              "%d %d %d %d" % (xmin, -zmax, xmax - xmin, zmax - zmin), "\n".join(body), defs),
         "StrategicMap/Sprites/map/map_egypt.png", (xmax - xmin) * EGYPT_PPU, (zmax - zmin) * EGYPT_PPU)


def mesopotamia_map():
    rnd = random.Random(11)
    xmin, xmax, zmin, zmax = EGYPT_BOX
    gulf_coast = [(16, -96), (20, -82), (27, -72), (34, -66), (42, -63), (52, -58), (62, -51), (72, -43), (84, -35),
                  (96, -31)]
    gulf = wobble(gulf_coast, rnd, 1.2, steps=3) + [(96, -96)]
    gulf_d = smooth(gulf, closed=True)
    euphrates = [(-96, 66), (-78, 56), (-62, 42), (-48, 26), (-38, 12), (-30, 0), (-22, -14), (-12, -26),
                 (-2, -36), (10, -46), (22, -56), (30, -63), (34, -66.5)]
    tigris = [(-10, 96), (-14, 80), (-10, 64), (-12, 50), (-8, 36), (-10, 22), (-8, 8), (-2, -8), (8, -22),
              (18, -36), (26, -48), (31, -58), (34, -66.5)]
    defs = STAIN + SHOAL + DESERT_GLOW + GREEN_GLOW + sea_gradient("gulfsea", 96, 96, 30, 60)
    defs += '<clipPath id="gulfclip">%s</clipPath>' % path(gulf_d)
    body = []
    body.append('<rect x="%d" y="%d" width="%d" height="%d" fill="%s"/>' % (xmin, -zmax, xmax - xmin, zmax - zmin, PAPER))
    body.append('<ellipse cx="-62" cy="30" rx="40" ry="66" fill="url(#desert)"/>')
    body.append('<ellipse cx="-36" cy="-46" rx="22" ry="18" fill="url(#desert)"/>')
    body.append('<ellipse cx="-20" cy="-75" rx="34" ry="16" fill="url(#desert)"/>')
    body.append(paper_stains(rnd, EGYPT_BOX, 18, 1.0))
    # The land between the rivers is green.
    between = tigris[3:] + list(reversed(euphrates[3:]))
    body.append(path(smooth(wobble(between, rnd, 0.8, closed=True), closed=True), fill=GREEN, opacity="0.55"))
    # Marshes above the gulf.
    for (x, z, rx, rz) in [(26, -58, 9, 5), (14, -48, 6, 3.5), (38, -58, 5, 3)]:
        body.append('<ellipse cx="%.1f" cy="%.1f" rx="%.1f" ry="%.1f" fill="%s" opacity="0.75"/>' % (x, -z, rx, rz, GREEN_DARK))
    body.append(river(euphrates, rnd, 0.85, plain=5.0, amount=0.5))
    body.append(river(tigris, rnd, 0.85, plain=4.5, amount=0.5))
    # Canals of Babylon between the rivers.
    body.append(river([(-31, -2), (-20, 2), (-8, 5)], rnd, 0.35, amount=0.15))
    body.append(river([(-16, -20), (-8, -14), (-3, -9)], rnd, 0.35, amount=0.15))
    body.append(coast(gulf_d, "url(#gulfsea)", "gulfclip", 0.55))
    body.append(shoals(rnd, lambda x, z: point_in_poly(x, z, gulf), 8, (30, 84, -86, -40), 1.0))
    body.append(rhumb_lines([(62, -72), (-60, 70)], 260, 0.14, 0.28))
    body.append(wave_marks(rnd, lambda x, z: point_in_poly(x, z, gulf) and z < -52, 26, 1.3, (30, 82, -86, -40)))
    body.append(frame(xmin, xmax, zmin, zmax, 1.5))
    save("map_mesopotamia", svg_doc((xmax - xmin) * EGYPT_PPU, (zmax - zmin) * EGYPT_PPU,
                                    "%d %d %d %d" % (xmin, -zmax, xmax - xmin, zmax - zmin), "\n".join(body), defs),
         "StrategicMap/Sprites/map/map_mesopotamia.png", (xmax - xmin) * EGYPT_PPU, (zmax - zmin) * EGYPT_PPU)


# ---------------------------------------------------------------- city waters

CITY_BOX = (-66, 66, -75, 75)
CITY_PPU = 10


def city_doc(name, body, defs):
    xmin, xmax, zmin, zmax = CITY_BOX
    w, h = (xmax - xmin) * CITY_PPU, (zmax - zmin) * CITY_PPU
    save(name, svg_doc(w, h, "%d %d %d %d" % (xmin, -zmax, xmax - xmin, zmax - zmin), body, STAIN + SHOAL + DESERT_GLOW + GREEN_GLOW + defs),
         "SceneCity/Sprites/Water/%s.png" % name, w, h)


def land_rect(fill=PAPER):
    xmin, xmax, zmin, zmax = CITY_BOX
    return '<rect x="%d" y="%d" width="%d" height="%d" fill="%s"/>' % (xmin, -zmax, xmax - xmin, zmax - zmin, fill)


def current_lines(rnd, inside, count, box):
    out = []
    for i in range(count):
        for _ in range(50):
            x = rnd.uniform(box[0], box[1])
            z = rnd.uniform(box[2], box[3])
            if inside(x, z):
                break
        ln = rnd.uniform(4, 9)
        out.append(path("M%.1f %.1f q%.1f %.1f %.1f 0" % (x - ln / 2, -z, ln / 2, rnd.uniform(-0.6, 0.6), ln),
                        fill="none", stroke=SEA_LIGHT, stroke_width="0.35", stroke_opacity="0.5", stroke_linecap="round"))
    return "\n".join(out)


def banks(rnd, near, far, amount):
    """A reach of water between a bank along the bottom and one along the top."""
    bottom = wobble([(-80, near), (-50, near - 2), (-20, near + 1.5), (10, near - 1), (40, near + 2), (80, near)],
                    rnd, amount, steps=3)
    top = wobble([(80, far), (45, far + 2), (15, far - 1.5), (-15, far + 1), (-45, far - 2), (-80, far)],
                 rnd, amount, steps=3)
    return bottom + top


def river_gradient():
    return ('<linearGradient id="riv" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="%s"/>'
            '<stop offset="0.5" stop-color="%s"/><stop offset="1" stop-color="%s"/></linearGradient>' %
            (SEA, SEA_DEEP, SEA))


def fields(rnd, zfrom, zto):
    out = []
    for i in range(12):
        x = -66 + i * 11.5 + rnd.uniform(0, 3)
        out.append('<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" fill="none" stroke="%s" stroke-width="0.3" '
                   'stroke-opacity="0.5"/>' % (x, -zto + rnd.uniform(0, 1.5), rnd.uniform(7, 10), abs(zto - zfrom) - 2,
                                              GREEN_DARK))
    return "\n".join(out)


def city_river():
    """A wide reach of the Nile, banks along the bottom and the top."""
    rnd = random.Random(21)
    water = banks(rnd, -56, 56, 1.8)
    d = smooth(water, closed=True)
    defs = river_gradient() + '<clipPath id="wclip">%s</clipPath>' % path(d)
    body = [land_rect(DESERT), paper_stains(rnd, CITY_BOX, 10, 0.8)]
    body.append('<rect x="-66" y="-70" width="132" height="18" fill="%s" opacity="0.9"/>' % GREEN)
    body.append('<rect x="-66" y="52" width="132" height="18" fill="%s" opacity="0.9"/>' % GREEN)
    body.append(fields(rnd, 58, 69))
    body.append(fields(rnd, -69, -58))
    body.append(coast(d, "url(#riv)", "wclip", 1.2))
    body.append(shoals(rnd, lambda x, z: abs(z) < 40, 9, (-60, 60, -42, 42), 1.2))
    body.append(rhumb_lines([(0, 0)], 120, 0.12, 0.18))
    body.append(current_lines(rnd, lambda x, z: abs(z) < 44, 40, (-62, 62, -46, 46)))
    body.append(wave_marks(rnd, lambda x, z: abs(z) < 46, 70, 2.3, (-62, 62, -48, 48), color=FOAM, opacity=0.5))
    city_doc("CityWatersRiver", "\n".join(body), defs)


def city_coast():
    """Open sea with the coast along the bottom and a headland on the left."""
    rnd = random.Random(22)
    shore = wobble([(-80, -12), (-60, -8), (-52, -20), (-55, -40), (-44, -56), (-26, -60), (-6, -57), (12, -61),
                    (30, -58), (48, -62), (64, -58), (80, -60)], rnd, 1.6, steps=4)
    water = shore + [(80, 80), (-80, 80)]
    d = smooth(water, closed=True)
    defs = sea_gradient("sea", 0, -75, 0, 60) + '<clipPath id="wclip">%s</clipPath>' % path(d)
    body = [land_rect(PAPER), paper_stains(rnd, CITY_BOX, 10, 0.8)]
    body.append('<ellipse cx="-60" cy="40" rx="14" ry="28" fill="%s" opacity="0.8"/>' % GREEN)
    body.append('<ellipse cx="10" cy="74" rx="50" ry="9" fill="%s" opacity="0.7"/>' % GREEN)
    body.append(coast(d, "url(#sea)", "wclip", 1.2))
    body.append(shoals(rnd, lambda x, z: z > -48 and x > -44, 10, (-44, 60, -48, 70), 1.3))
    body.append(rhumb_lines([(10, 20)], 120, 0.12, 0.18))
    body.append(current_lines(rnd, lambda x, z: z > -45 and x > -45, 30, (-45, 60, -45, 72)))
    body.append(wave_marks(rnd, lambda x, z: point_in_poly(x, z, water) and z > -50 and x > -48, 80, 2.3,
                           (-60, 64, -50, 73), color=FOAM, opacity=0.5))
    city_doc("CityWatersCoast", "\n".join(body), defs)


def city_marsh():
    """Slow water between the two rivers, reed beds along the banks."""
    rnd = random.Random(23)
    water = banks(rnd, -52, 52, 2.4)
    d = smooth(water, closed=True)
    defs = river_gradient() + '<clipPath id="wclip">%s</clipPath>' % path(d)
    body = [land_rect(PAPER), paper_stains(rnd, CITY_BOX, 10, 0.8)]
    body.append('<rect x="-66" y="-75" width="132" height="26" fill="%s" opacity="0.85"/>' % GREEN)
    body.append('<rect x="-66" y="49" width="132" height="26" fill="%s" opacity="0.85"/>' % GREEN)
    body.append(fields(rnd, 56, 70))
    body.append(fields(rnd, -70, -56))
    body.append(coast(d, "url(#riv)", "wclip", 1.2))
    # Reed beds hugging the banks.
    for i in range(16):
        x = rnd.uniform(-62, 62)
        z = rnd.choice([-1, 1]) * rnd.uniform(44, 50)
        body.append('<ellipse cx="%.1f" cy="%.1f" rx="%.1f" ry="%.1f" fill="%s" opacity="0.8" stroke="%s" '
                    'stroke-width="0.25"/>' % (x, -z, rnd.uniform(3, 6), rnd.uniform(1.2, 2.2), GREEN_DARK, INK))
    body.append(shoals(rnd, lambda x, z: abs(z) < 36, 9, (-60, 60, -38, 38), 1.2))
    body.append(rhumb_lines([(0, 0)], 120, 0.12, 0.18))
    body.append(current_lines(rnd, lambda x, z: abs(z) < 38, 30, (-62, 62, -40, 40)))
    body.append(wave_marks(rnd, lambda x, z: abs(z) < 40, 60, 2.3, (-62, 62, -42, 42), color=FOAM, opacity=0.5))
    city_doc("CityWatersMarsh", "\n".join(body), defs)


# ---------------------------------------------------------------- small pictures

def picture(name, png, w, h, body, defs=""):
    save(name, svg_doc(w, h, "0 0 %d %d" % (w, h), body, defs), png, w, h)


def reed_tuft(x, y, s, rnd):
    out = []
    for i in range(7):
        a = rnd.uniform(-0.5, 0.5)
        ln = s * rnd.uniform(0.7, 1.1)
        out.append(path("M%.1f %.1f q%.1f %.1f %.1f %.1f" % (x + i * s * 0.08 - s * 0.25, y, a * s * 0.3, -ln * 0.5,
                                                              a * s * 0.6, -ln),
                        fill="none", stroke=GREEN_DARK, stroke_width="%.1f" % (s * 0.06), stroke_linecap="round"))
    out.append('<ellipse cx="%.1f" cy="%.1f" rx="%.1f" ry="%.1f" fill="%s" stroke="%s" stroke-width="%.1f"/>' %
               (x + s * 0.1, y - s * 0.95, s * 0.05, s * 0.14, WOOD, INK, s * 0.02))
    return "\n".join(out)


def palm(x, y, s):
    """A date palm seen from above and a little aside: trunk, fronds, ink."""
    out = [path("M%.1f %.1f q%.1f %.1f %.1f %.1f" % (x, y, s * 0.1, -s * 0.4, s * 0.05, -s * 0.8), fill="none",
                stroke=WOOD, stroke_width="%.1f" % (s * 0.1), stroke_linecap="round")]
    cx, cy = x + s * 0.05, y - s * 0.8
    for i in range(7):
        a = math.radians(i * (360 / 7) + 10)
        ex, ey = cx + math.cos(a) * s * 0.5, cy + math.sin(a) * s * 0.35
        mx, my = cx + math.cos(a) * s * 0.3, cy + math.sin(a) * s * 0.1 - s * 0.12
        out.append(path("M%.1f %.1f Q%.1f %.1f %.1f %.1f" % (cx, cy, mx, my, ex, ey), fill="none", stroke=INK,
                        stroke_width="%.1f" % (s * 0.16), stroke_linecap="round"))
        out.append(path("M%.1f %.1f Q%.1f %.1f %.1f %.1f" % (cx, cy, mx, my, ex, ey), fill="none", stroke=GREEN_DARK,
                        stroke_width="%.1f" % (s * 0.1), stroke_linecap="round"))
    return "\n".join(out)


def pyramid(x, y, s):
    """Base centre (x, y), size s; lit and shaded faces."""
    return "\n".join([
        path("M%.1f %.1f L%.1f %.1f L%.1f %.1f Z" % (x - s, y, x, y - s * 0.95, x + s * 0.15, y + s * 0.12),
             fill=DESERT, stroke=INK, stroke_width="%.1f" % (s * 0.05), stroke_linejoin="round"),
        path("M%.1f %.1f L%.1f %.1f L%.1f %.1f Z" % (x + s * 0.15, y + s * 0.12, x, y - s * 0.95, x + s, y - s * 0.05),
             fill=OCHRE, stroke=INK, stroke_width="%.1f" % (s * 0.05), stroke_linejoin="round"),
        path("M%.1f %.1f L%.1f %.1f" % (x - s * 0.5, y - s * 0.05, x - s * 0.45, y - s * 0.5), stroke=OCHRE_DARK,
             stroke_width="%.1f" % (s * 0.03), fill="none"),
    ])


def mountains_body(w, h, rnd, n, color=PAPER_DARK):
    out = []
    for i in range(n):
        cx = w * (0.12 + 0.76 * i / max(1, n - 1)) + rnd.uniform(-8, 8)
        hh = h * rnd.uniform(0.45, 0.8)
        bw = w / n * rnd.uniform(0.8, 1.1)
        base = h * 0.9 - rnd.uniform(0, h * 0.12)
        out.append(path("M%.1f %.1f L%.1f %.1f L%.1f %.1f Z" % (cx - bw, base, cx, base - hh, cx + bw, base),
                        fill=color, stroke=INK, stroke_width="3", stroke_linejoin="round"))
        out.append(path("M%.1f %.1f L%.1f %.1f L%.1f %.1f Z" % (cx, base - hh, cx + bw, base, cx + bw * 0.2, base),
                        fill=OCHRE, opacity="0.75"))
        for k in range(3):
            t = 0.3 + k * 0.2
            out.append(path("M%.1f %.1f l%.1f %.1f" % (cx - bw * t * 0.9, base - hh * (1 - t) - 2, -bw * 0.12, hh * 0.18),
                            stroke=INK, stroke_width="1.5", fill="none", stroke_opacity="0.6"))
    return "\n".join(out)


def terrain_pictures():
    rnd = random.Random(31)
    T = "SceneCity/Sprites/Terrain/"
    # Pyramids of the desert edge.
    picture("Pyramids", T + "Pyramids.png", 256, 160,
            "\n".join([pyramid(70, 140, 60), pyramid(160, 132, 48), pyramid(220, 140, 30)]))
    picture("PalmGrove", T + "PalmGrove.png", 192, 160,
            "\n".join([palm(40, 150, 90), palm(100, 140, 110), palm(150, 152, 80), palm(75, 156, 60)]))
    picture("Mountains", T + "Mountains.png", 384, 192, mountains_body(384, 192, rnd, 5))
    dunes = []
    for i in range(4):
        x = 30 + i * 75 + rnd.uniform(-10, 10)
        y = 100 + rnd.uniform(-20, 15)
        dunes.append(path("M%.1f %.1f q40 -38 80 0" % (x - 40, y), fill=DESERT, stroke=OCHRE_DARK, stroke_width="3"))
        dunes.append(path("M%.1f %.1f q20 -26 40 -19" % (x - 20, y - 4), fill="none", stroke=INK, stroke_width="1.5",
                          stroke_opacity="0.5"))
    picture("Dunes", T + "Dunes.png", 320, 128, "\n".join(dunes))
    picture("Reeds", T + "Reeds.png", 160, 128,
            "\n".join(reed_tuft(30 + i * 25, 120 - (i % 2) * 8, 90 + (i % 3) * 10, rnd) for i in range(5)))
    waves = []
    for r in range(3):
        for c in range(3):
            x = 20 + c * 55 + r * 12
            y = 25 + r * 28
            d = "M%d %d q10 -12 20 0 q10 -12 20 0" % (x, y)
            waves.append(path(d, fill="none", stroke=INK, stroke_width="5", stroke_linecap="round", stroke_opacity="0.35"))
            waves.append(path(d, fill="none", stroke=FOAM, stroke_width="3", stroke_linecap="round"))
    picture("Waves", T + "Waves.png", 192, 96, "\n".join(waves))
    # Compass rose of the chart.
    rose = ['<circle cx="160" cy="160" r="120" fill="none" stroke="%s" stroke-width="3"/>' % INK,
            '<circle cx="160" cy="160" r="108" fill="none" stroke="%s" stroke-width="1.5"/>' % OCHRE_DARK]
    for i in range(16):
        a = math.radians(i * 22.5)
        r = 150 if i % 4 == 0 else (110 if i % 2 == 0 else 80)
        wdt = 20 if i % 4 == 0 else 12
        tip = (160 + math.sin(a) * r, 160 - math.cos(a) * r)
        l = (160 + math.sin(a - math.pi / 2) * wdt, 160 - math.cos(a - math.pi / 2) * wdt)
        rr = (160 + math.sin(a + math.pi / 2) * wdt, 160 - math.cos(a + math.pi / 2) * wdt)
        fill1 = BLUE_INK if i % 4 == 0 else OCHRE
        rose.append(path("M160 160 L%.1f %.1f L%.1f %.1f Z" % (l[0], l[1], tip[0], tip[1]), fill=fill1, stroke=INK,
                         stroke_width="2"))
        rose.append(path("M160 160 L%.1f %.1f L%.1f %.1f Z" % (rr[0], rr[1], tip[0], tip[1]), fill=PAPER, stroke=INK,
                         stroke_width="2"))
    rose.append('<circle cx="160" cy="160" r="10" fill="%s" stroke="%s" stroke-width="2"/>' % (GOLD, INK))
    picture("Compass", T + "Compass.png", 320, 320, "\n".join(rose))
    # Rocks in the water.
    rocks = []
    for (x, y, r) in [(60, 70, 34), (120, 60, 26), (150, 92, 18), (40, 100, 16)]:
        rocks.append('<ellipse cx="%d" cy="%d" rx="%d" ry="%d" fill="%s" opacity="0.5"/>' % (x, y + 4, r + 8, r * 0.7 + 6, SEA_LIGHT))
        rocks.append(path("M%d %d l%d %d l%d %d l%d %d l%d %d z" % (x - r, y, r * 0.4, -r * 0.8, r * 0.9, -r * 0.1,
                                                                  r * 0.7, r * 0.6, -r * 0.5, r * 0.6),
                          fill="#9a8a70", stroke=INK, stroke_width="3", stroke_linejoin="round"))
    picture("Rocks", T + "Rocks.png", 192, 128, "\n".join(rocks))
    # A sandbank island with palms.
    isl = ['<ellipse cx="160" cy="120" rx="150" ry="95" fill="%s" opacity="0.55"/>' % SEA_LIGHT,
           path("M30 120 C40 40 140 30 220 50 C300 70 300 170 220 190 C130 210 25 190 30 120 Z", fill=OCHRE,
                stroke=INK, stroke_width="3"),
           path("M50 118 C60 60 140 52 214 66 C276 80 280 158 214 172 C140 190 48 172 50 118 Z", fill=DESERT),
           path("M80 120 C100 90 170 88 210 110 C190 150 110 156 80 120 Z", fill=GREEN, opacity="0.85"),
           palm(120, 130, 60), palm(170, 120, 70), palm(200, 140, 50)]
    picture("Island", T + "Island.png", 320, 224, "\n".join(isl))
    marsh = [path("M20 100 C30 40 120 20 200 40 C290 60 300 150 220 170 C140 190 30 170 20 100 Z", fill=GREEN_DARK,
                  stroke=INK, stroke_width="3", opacity="0.95")]
    for i in range(14):
        marsh.append(reed_tuft(50 + (i % 7) * 34 + rnd.uniform(-6, 6), 90 + (i // 7) * 55 + rnd.uniform(-8, 8),
                               55, rnd))
    picture("Marsh", T + "Marsh.png", 320, 192, "\n".join(marsh))


def building_pictures():
    rnd = random.Random(41)
    T = "SceneCity/Sprites/Terrain/"
    # A village of flat-roofed houses among a few palms.
    vil = ['<ellipse cx="96" cy="82" rx="86" ry="38" fill="%s" opacity="0.6"/>' % GREEN]
    for (x, y, w) in [(36, 70, 34), (80, 56, 30), (118, 74, 36), (64, 92, 28), (140, 96, 26), (100, 100, 24)]:
        vil.append('<rect x="%d" y="%d" width="%d" height="%d" fill="%s" stroke="%s" stroke-width="3"/>' %
                   (x, y, w, int(w * 0.8), PAPER, INK))
        vil.append('<rect x="%d" y="%d" width="%d" height="%d" fill="%s" opacity="0.7"/>' %
                   (x + 3, y + 3, w - 6, int(w * 0.25), OCHRE))
        vil.append('<rect x="%d" y="%d" width="6" height="8" fill="%s"/>' % (x + w // 2 - 3, y + int(w * 0.8) - 8, INK))
    vil += [palm(22, 110, 46), palm(170, 84, 50), palm(150, 60, 40)]
    picture("Village", T + "Village.png", 192, 128, "\n".join(vil))
    # Egyptian temple: pylon gate, court, columns.
    temple = [path("M30 230 L290 230 L290 120 L30 120 Z", fill=DESERT, stroke=INK, stroke_width="4"),
              path("M40 130 L40 40 L140 55 L140 130 Z", fill=PAPER, stroke=INK, stroke_width="4"),
              path("M180 130 L180 55 L280 40 L280 130 Z", fill=PAPER, stroke=INK, stroke_width="4"),
              path("M140 130 L140 70 L180 70 L180 130 Z", fill=OCHRE, stroke=INK, stroke_width="4"),
              path("M56 60 L124 70 M196 70 L264 60", stroke=BLUE_INK, stroke_width="5", fill="none")]
    for i in range(6):
        x = 60 + i * 40
        temple.append('<rect x="%d" y="150" width="14" height="62" fill="%s" stroke="%s" stroke-width="3"/>' % (x, OCHRE, INK))
    temple.append(path("M152 36 L160 8 L168 36 Z", fill=GOLD, stroke=INK, stroke_width="2"))
    picture("TempleEgypt", T + "TempleEgypt.png", 320, 256, "\n".join(temple))
    obel = []
    for x, hgt in ((60, 200), (130, 230)):
        obel.append(path("M%d 240 L%d %d L%d %d L%d %d L%d 240 Z" % (x - 16, x - 10, 240 - hgt, x, 220 - hgt, x + 10,
                                                                     240 - hgt, x + 16),
                         fill=PAPER_DARK, stroke=INK, stroke_width="4", stroke_linejoin="round"))
        obel.append(path("M%d %d L%d %d L%d %d Z" % (x - 10, 240 - hgt, x, 220 - hgt, x + 10, 240 - hgt), fill=GOLD,
                         stroke=INK, stroke_width="2"))
        for k in range(5):
            obel.append('<rect x="%d" y="%d" width="8" height="10" fill="none" stroke="%s" stroke-width="1.5"/>' %
                        (x - 4, 260 - hgt + k * 30, OCHRE_DARK))
    picture("Obelisks", T + "Obelisks.png", 192, 256, "\n".join(obel))
    # Pharos on its island.
    ph = ['<ellipse cx="128" cy="260" rx="120" ry="50" fill="%s" opacity="0.55"/>' % SEA_LIGHT,
          '<ellipse cx="128" cy="262" rx="100" ry="38" fill="#9a8a70" stroke="%s" stroke-width="4"/>' % INK,
          path("M78 262 L92 150 L164 150 L178 262 Z", fill=PAPER, stroke=INK, stroke_width="4"),
          path("M98 150 L106 90 L150 90 L158 150 Z", fill=PAPER_DARK, stroke=INK, stroke_width="4"),
          path("M112 90 L116 50 L140 50 L144 90 Z", fill=PAPER, stroke=INK, stroke_width="4"),
          '<circle cx="128" cy="36" r="16" fill="%s" stroke="%s" stroke-width="3"/>' % (GOLD, INK),
          path("M128 4 L128 20 M104 20 L112 28 M152 20 L144 28", stroke=GOLD, stroke_width="4", fill="none")]
    for k in range(4):
        ph.append('<rect x="%d" y="%d" width="10" height="14" fill="%s"/>' % (122, 170 + k * 22, BLUE_INK))
    picture("Lighthouse", T + "Lighthouse.png", 256, 320, "\n".join(ph))
    # Ziggurat of mud brick.
    zg = []
    for k in range(4):
        w = 300 - k * 64
        y = 240 - k * 48
        zg.append('<rect x="%d" y="%d" width="%d" height="48" fill="%s" stroke="%s" stroke-width="4"/>' %
                  (160 - w // 2, y - 48, w, MUD if k % 2 == 0 else MUD_DARK, INK))
        for b in range(w // 24):
            zg.append(path("M%d %d v48" % (160 - w // 2 + 12 + b * 24, y - 48), stroke=INK, stroke_width="1",
                           stroke_opacity="0.35", fill="none"))
    zg.append(path("M146 240 L146 60 L174 60 L174 240 Z", fill=OCHRE, stroke=INK, stroke_width="3"))
    zg.append('<rect x="138" y="18" width="44" height="30" fill="%s" stroke="%s" stroke-width="3"/>' % (BLUE_INK, INK))
    picture("Ziggurat", T + "Ziggurat.png", 320, 256, "\n".join(zg))
    # Harbour towns: a stone quay on the shore, piers into the water, houses
    # crowding behind; the land fades out so it sits on any bank.
    for name, wall, roof, tower in (("QuayEgypt", PAPER, OCHRE, GOLD), ("QuayMeso", MUD, MUD_DARK, BLUE_INK)):
        fade = ('<radialGradient id="fade" cx="0.5" cy="0.3" r="0.62"><stop offset="0.45" stop-color="white"/>'
                '<stop offset="0.8" stop-color="white" stop-opacity="0"/></radialGradient>'
                '<mask id="land"><rect x="0" y="0" width="640" height="320" fill="url(#fade)"/></mask>')
        q = ['<g mask="url(#land)">',
             path("M0 118 C120 112 220 122 320 116 C430 110 520 122 640 118 L640 320 L0 320 Z", fill=PAPER_DARK),
             path("M0 150 C160 140 480 160 640 146 L640 320 L0 320 Z", fill=GREEN, opacity="0.35"),
             '</g>']
        for px in (150, 470):
            q.append('<rect x="%d" y="36" width="34" height="86" fill="#9a8a70" stroke="%s" stroke-width="4"/>' % (px, INK))
            for k in range(4):
                q.append(path("M%d %d h34" % (px, 52 + k * 18), stroke=INK, stroke_width="1.5", stroke_opacity="0.5",
                              fill="none"))
        q.append(path("M40 104 C200 98 440 108 600 102 L600 126 C440 132 200 122 40 128 Z", fill="#9a8a70",
                      stroke=INK, stroke_width="4"))
        for k in range(12):
            q.append(path("M%d 104 v22" % (70 + k * 45), stroke=INK, stroke_width="1.5", stroke_opacity="0.45",
                          fill="none"))
        houses = []
        for row in range(3):
            for k in range(9 - row * 2):
                x = 80 + row * 45 + k * 56 + rnd.uniform(-10, 10)
                y = 138 + row * 42 + rnd.uniform(-6, 6)
                w = rnd.uniform(30, 44)
                houses.append((y, x, w))
        for y, x, w in sorted(houses):
            q.append('<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" fill="%s" stroke="%s" stroke-width="3"/>' %
                     (x, y, w, w * 0.78, wall, INK))
            q.append('<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" fill="%s" opacity="0.8"/>' %
                     (x + 3, y + 3, w - 6, w * 0.22, roof))
            q.append('<rect x="%.1f" y="%.1f" width="6" height="9" fill="%s"/>' % (x + w / 2 - 3, y + w * 0.78 - 9, INK))
        q.append('<rect x="296" y="118" width="48" height="86" fill="%s" stroke="%s" stroke-width="4"/>' % (wall, INK))
        q.append(path("M288 118 L320 88 L352 118 Z", fill=tower, stroke=INK, stroke_width="3"))
        q += [palm(40, 200, 70), palm(600, 190, 64), palm(250, 280, 54), palm(420, 276, 58)]
        picture(name, T + name + ".png", 640, 320, "\n".join(q), fade)


# ---------------------------------------------------------------- ships

def galley(sail, trim, length, banks, ram=True, pennant=None, stripes=None):
    """A galley seen from above, bow to the right; 256 x 112 picture."""
    cx, cy = 124, 56
    half = length / 2
    beam = 15 if banks < 3 else 17
    out = []
    # Oars both sides, one bank drawn over the other.
    n = 8 if banks == 1 else 10
    for bank in range(min(banks, 2)):
        for i in range(n):
            x = cx - half * 0.5 + i * (half * 1.05 / (n - 1)) + bank * 5
            for side in (-1, 1):
                reach = 20 - bank * 6
                out.append(path("M%.1f %.1f l%.1f %.1f" % (x, cy + side * (beam - 3), -7, side * reach),
                                stroke=INK if bank == 0 else WOOD, stroke_width="3" if bank == 0 else "2.4",
                                stroke_linecap="round", fill="none"))
    hull = ("M%.1f %.1f C%.1f %.1f %.1f %.1f %.1f %.1f C%.1f %.1f %.1f %.1f %.1f %.1f "
            "C%.1f %.1f %.1f %.1f %.1f %.1f Z" %
            (cx - half, cy - beam * 0.55,
             cx - half * 0.4, cy - beam * 1.25, cx + half * 0.45, cy - beam * 1.1, cx + half, cy,
             cx + half * 0.45, cy + beam * 1.1, cx - half * 0.4, cy + beam * 1.25, cx - half, cy + beam * 0.55,
             cx - half - 6, cy + beam * 0.2, cx - half - 6, cy - beam * 0.2, cx - half, cy - beam * 0.55))
    out.append(path(hull, fill=WOOD, stroke=INK, stroke_width="4", stroke_linejoin="round"))
    deck = ("M%.1f %.1f C%.1f %.1f %.1f %.1f %.1f %.1f C%.1f %.1f %.1f %.1f %.1f %.1f Z" %
            (cx - half + 8, cy - beam * 0.45, cx - half * 0.3, cy - beam * 0.95, cx + half * 0.4, cy - beam * 0.8,
             cx + half - 14, cy, cx + half * 0.4, cy + beam * 0.8, cx - half * 0.3, cy + beam * 0.95,
             cx - half + 8, cy + beam * 0.45))
    out.append(path(deck, fill=WOOD_LIGHT))
    for k in (-1, 1):
        out.append(path("M%.1f %.1f H%.1f" % (cx - half + 16, cy + k * beam * 0.35, cx + half * 0.55, ), stroke=OCHRE_DARK,
                        stroke_width="1.5", fill="none"))
    out.append(path("M%.1f %.1f H%.1f" % (cx - half + 12, cy, cx + half - 22), stroke=WOOD, stroke_width="3",
                    fill="none"))
    if ram:
        out.append(path("M%.1f %.1f l16 -4 l0 8 z" % (cx + half - 3, cy), fill="#7d8a86", stroke=INK,
                        stroke_width="2"))
    # The eye on the bow.
    for k in (-1, 1):
        out.append('<ellipse cx="%.1f" cy="%.1f" rx="4" ry="2.6" fill="%s" stroke="%s" stroke-width="1.2"/>' %
                   (cx + half * 0.7, cy + k * beam * 0.5, PAPER, INK))
        out.append('<circle cx="%.1f" cy="%.1f" r="1.6" fill="%s"/>' % (cx + half * 0.7, cy + k * beam * 0.5, INK))
    # Stern post curling back over the deck.
    out.append(path("M%.1f %.1f q-14 -2 -12 -14 q2 -6 8 -4" % (cx - half + 2, cy - 2), stroke=INK,
                    stroke_width="4.5", fill="none", stroke_linecap="round"))
    out.append(path("M%.1f %.1f q-14 -2 -12 -14 q2 -6 8 -4" % (cx - half + 2, cy - 2), stroke=trim,
                    stroke_width="2", fill="none", stroke_linecap="round"))
    # The square sail on its yard, bellied forward, seen from above.
    sx = cx + 2
    sail_d = ("M%.1f %.1f C%.1f %.1f %.1f %.1f %.1f %.1f L%.1f %.1f C%.1f %.1f %.1f %.1f %.1f %.1f Z" %
              (sx - 2, cy - 46, sx + 26, cy - 30, sx + 26, cy + 30, sx - 2, cy + 46,
               sx - 12, cy + 44, sx + 8, cy + 26, sx + 8, cy - 26, sx - 12, cy - 44))
    out.append(path(sail_d, fill=sail, stroke=INK, stroke_width="3", stroke_linejoin="round"))
    if stripes:
        for k in range(-2, 3):
            y = cy + k * 15
            out.append(path("M%.1f %.1f L%.1f %.1f" % (sx - 4 + abs(k) * -1.5, y, sx + 17 - abs(k) * 4, y),
                            stroke=stripes, stroke_width="4", fill="none", stroke_linecap="round"))
    out.append(path("M%.1f %.1f L%.1f %.1f" % (sx - 6, cy - 50, sx - 6, cy + 50), stroke=INK, stroke_width="4.5",
                    fill="none", stroke_linecap="round"))
    out.append('<circle cx="%.1f" cy="%.1f" r="4" fill="%s" stroke="%s" stroke-width="2"/>' % (sx - 6, cy, trim, INK))
    if pennant:
        out.append(path("M%.1f %.1f l-20 -5 l5 5 l-5 5 z" % (cx - half - 8, cy - 16), fill=pennant, stroke=INK,
                        stroke_width="1.5"))
    return "\n".join(out)


def ship_pictures():
    S = "SceneCity/Sprites/Ships/"
    picture("EnemyBireme", S + "EnemyBireme.png", 256, 112, galley(RED, PAPER, 176, 2, stripes=PAPER))
    picture("EnemyTrireme", S + "EnemyTrireme.png", 256, 112,
            galley("#c2553a", BLUE_INK, 206, 3, pennant=RED, stripes=BLUE_INK))
    picture("TargetGalley", S + "TargetGalley.png", 256, 112, galley(PURPLE, GOLD, 196, 2, pennant=GOLD, stripes=GOLD))
    picture("CorsairGalley", S + "CorsairGalley.png", 256, 112,
            galley(BLACK_SAIL, "#b22222", 164, 1, pennant="#b22222", stripes="#b22222"))


def banner(field, rim, emblem):
    """A round badge that flies above a ship on the city waters."""
    return "\n".join([
        '<circle cx="36" cy="36" r="31" fill="%s" stroke="%s" stroke-width="4"/>' % (field, INK),
        '<circle cx="36" cy="36" r="25" fill="none" stroke="%s" stroke-width="3"/>' % rim,
        emblem,
    ])


def banner_pictures():
    S = "SceneCity/Sprites/Ships/"
    # Warship: crossed swords on red.
    swords = "\n".join([
        path("M20 52 L48 20 M52 52 L24 20", stroke=PAPER, stroke_width="6", stroke_linecap="round", fill="none"),
        path("M16 46 L26 56 M56 46 L46 56", stroke=GOLD, stroke_width="5", stroke_linecap="round", fill="none"),
    ])
    picture("BannerEnemy", S + "BannerEnemy.png", 72, 72, banner(RED, GOLD, swords))
    # Mission target: a gold star on blue.
    star = []
    for i in range(10):
        a = math.pi / 2 + i * math.pi / 5
        r = 17 if i % 2 == 0 else 7
        star.append("%.1f %.1f" % (36 + r * math.cos(a), 36 - r * math.sin(a)))
    picture("BannerTarget", S + "BannerTarget.png", 72, 72,
            banner(BLUE_INK, GOLD, path("M" + " L".join(star) + " Z", fill=GOLD, stroke=INK, stroke_width="2",
                                         stroke_linejoin="round")))
    # Corsair: skull and crossbones on black.
    skull = "\n".join([
        path("M22 54 L50 38 M50 54 L22 38", stroke=PAPER, stroke_width="5", stroke_linecap="round", fill="none"),
        '<ellipse cx="36" cy="30" rx="12" ry="11" fill="%s" stroke="%s" stroke-width="2"/>' % (PAPER, INK),
        '<rect x="30" y="37" width="12" height="8" rx="2" fill="%s" stroke="%s" stroke-width="2"/>' % (PAPER, INK),
        '<circle cx="31.5" cy="30" r="3.2" fill="%s"/><circle cx="40.5" cy="30" r="3.2" fill="%s"/>' % (INK, INK),
    ])
    picture("BannerCorsair", S + "BannerCorsair.png", 72, 72, banner(BLACK_SAIL, PAPER_DARK, skull))


# ---------------------------------------------------------------- city icons and names

def icon_frame(inner):
    return "\n".join([
        '<circle cx="64" cy="64" r="58" fill="%s" stroke="%s" stroke-width="5"/>' % (PAPER, INK),
        '<circle cx="64" cy="64" r="51" fill="none" stroke="%s" stroke-width="3"/>' % OCHRE,
        inner,
    ])


def city_icons():
    I = "StrategicMap/Sprites/ico_city/"
    icons = {
        "ico_obelisk": "\n".join([
            path("M52 104 L58 32 L64 22 L70 32 L76 104 Z", fill=PAPER_DARK, stroke=INK, stroke_width="4",
                 stroke_linejoin="round"),
            path("M58 32 L64 22 L70 32 Z", fill=GOLD, stroke=INK, stroke_width="2"),
            '<circle cx="64" cy="20" r="5" fill="%s"/>' % GOLD,
            path("M40 104 H88", stroke=INK, stroke_width="5", fill="none")]),
        "ico_pyramid": "\n".join([
            path("M22 98 L64 28 L70 98 Z", fill=DESERT, stroke=INK, stroke_width="4", stroke_linejoin="round"),
            path("M70 98 L64 28 L106 92 Z", fill=OCHRE, stroke=INK, stroke_width="4", stroke_linejoin="round")]),
        "ico_lighthouse": "\n".join([
            path("M46 104 L52 60 L76 60 L82 104 Z", fill=PAPER_DARK, stroke=INK, stroke_width="4"),
            path("M54 60 L57 40 L71 40 L74 60 Z", fill=PAPER, stroke=INK, stroke_width="4"),
            '<circle cx="64" cy="30" r="9" fill="%s" stroke="%s" stroke-width="3"/>' % (GOLD, INK),
            path("M64 12 V18 M48 22 L53 26 M80 22 L75 26", stroke=GOLD, stroke_width="4", fill="none")]),
        "ico_temple": "\n".join([
            path("M26 98 L26 44 L56 50 L56 98 Z", fill=PAPER_DARK, stroke=INK, stroke_width="4"),
            path("M72 98 L72 50 L102 44 L102 98 Z", fill=PAPER_DARK, stroke=INK, stroke_width="4"),
            path("M56 98 L56 62 L72 62 L72 98 Z", fill=OCHRE, stroke=INK, stroke_width="4"),
            path("M32 56 L50 59 M78 59 L96 56", stroke=BLUE_INK, stroke_width="4", fill="none")]),
        "ico_town": "\n".join([
            '<rect x="26" y="62" width="30" height="36" fill="%s" stroke="%s" stroke-width="4"/>' % (PAPER_DARK, INK),
            '<rect x="60" y="48" width="22" height="50" fill="%s" stroke="%s" stroke-width="4"/>' % (DESERT, INK),
            '<rect x="84" y="66" width="20" height="32" fill="%s" stroke="%s" stroke-width="4"/>' % (PAPER_DARK, INK),
            path("M58 48 L71 32 L84 48 Z", fill=OCHRE, stroke=INK, stroke_width="3"),
            path("M20 100 H108", stroke=INK, stroke_width="5", fill="none")]),
        "ico_ziggurat": "\n".join([
            '<rect x="20" y="82" width="88" height="18" fill="%s" stroke="%s" stroke-width="4"/>' % (MUD, INK),
            '<rect x="32" y="64" width="64" height="18" fill="%s" stroke="%s" stroke-width="4"/>' % (MUD_DARK, INK),
            '<rect x="44" y="46" width="40" height="18" fill="%s" stroke="%s" stroke-width="4"/>' % (MUD, INK),
            '<rect x="54" y="30" width="20" height="16" fill="%s" stroke="%s" stroke-width="3"/>' % (BLUE_INK, INK),
            path("M60 100 L60 64 L68 64 L68 100", fill=OCHRE, stroke=INK, stroke_width="2")]),
        "ico_fortress": "\n".join([
            path("M24 100 V52 H34 V44 H44 V52 H54 V44 H74 V52 H84 V44 H94 V52 H104 V100 Z", fill=MUD, stroke=INK,
                 stroke_width="4", stroke_linejoin="round"),
            path("M54 100 V74 Q64 62 74 74 V100 Z", fill=INK),
            path("M34 66 H44 M84 66 H94", stroke=BLUE_INK, stroke_width="5", fill="none")]),
    }
    for name, inner in icons.items():
        picture(name, I + name + ".png", 128, 128, icon_frame(inner))


# The cities with a name ribbon, by their folder under XML_Store/XML_city/lang_citylist/egypt/; each
# language's name comes from its city table.
CITY_FOLDERS = ["Heliopolis", "Memphis", "Sais", "Buto", "Tanis", "Alexandria", "Thebes", "Babylon", "Ur", "Uruk",
                "Nineveh"]


def lock_pictures():
    """The padlock on a city the player's level does not open yet, with the level it needs."""
    I = "StrategicMap/Sprites/ico_city/"
    for level in range(0, 21):
        body = [
            path("M22 34 V24 A14 14 0 0 1 50 24 V34", stroke=INK, stroke_width="7", fill="none"),
            path("M22 34 V24 A14 14 0 0 1 50 24 V34", stroke="#9a9a9a", stroke_width="3.5", fill="none"),
            '<rect x="10" y="32" width="52" height="38" rx="7" fill="%s" stroke="%s" stroke-width="4"/>' % (GOLD, INK),
        ]
        if level:
            body.append('<text x="36" y="61" font-family="%s" font-weight="bold" font-size="%d" fill="%s" '
                        'text-anchor="middle">%d</text>' % (FONT, 26 if level < 10 else 22, INK, level))
        else:
            body.append('<circle cx="36" cy="48" r="5" fill="%s"/><rect x="33.5" y="50" width="5" height="11" fill="%s"/>'
                        % (INK, INK))
        picture("lock_%d" % level if level else "lock", I + ("lock_%d.png" % level if level else "lock.png"), 72, 76,
                "\n".join(body))


def name_pictures():
    """City-name ribbons in every language of the list, each as wide as its name needs."""
    size = 30.0
    for folder in CITY_FOLDERS:
        for lang in L.languages():
            text = L.city_name(lang, "go" + folder)
            w = max(140, int(math.ceil(L.width(text, size, lang) + 64)))
            body = "\n".join([
                path("M14 14 L%d 14 L%d 36 L%d 58 L14 58 L24 36 Z" % (w - 14, w - 24, w - 14), fill=PAPER, stroke=INK,
                     stroke_width="3", stroke_linejoin="round", fill_opacity="0.95"),
                path("M24 19 H%d M24 53 H%d" % (w - 24, w - 24), stroke=OCHRE, stroke_width="2", fill="none"),
                '<text x="%.1f" y="%.1f" font-family="%s" font-weight="bold" font-size="%.1f" fill="%s" '
                'text-anchor="middle"%s>%s</text>' % (w / 2.0, 36 + size * 0.36, L.family(lang), size, INK,
                                                      L.direction(lang), escape(text)),
            ])
            picture("name_%s_%s" % (folder, lang), "XML_Store/XML_city/lang_citylist/egypt/%s/%s.png" % (folder, lang),
                    w, 72, body)


# ---------------------------------------------------------------- region picker

def picker_pictures():
    G = "Canvas/GlobalMap/"
    # The eastern Mediterranean in small, behind the three region buttons.
    rnd = random.Random(51)
    coastline = [(-100, 24), (-60, 27), (-30, 20), (-8, 17), (12, 20), (34, 30), (42, 50), (44, 75), (40, 100)]
    sea = wobble(coastline, rnd, 2.5, steps=3) + [(40, 100), (-100, 100)]
    d = smooth(sea, closed=True)
    body = ['<rect x="-100" y="-100" width="200" height="120" fill="%s"/>' % PAPER,
            '<ellipse cx="-40" cy="5" rx="50" ry="25" fill="url(#desert)"/>',
            '<ellipse cx="80" cy="-20" rx="30" ry="40" fill="url(#greenglow)"/>',
            '<ellipse cx="-8" cy="-12" rx="14" ry="7" fill="url(#greenglow)"/>']
    defs = sea_gradient("sea", 0, -100, 0, -10) + '<clipPath id="c">%s</clipPath>' % path(d) + STAIN + \
        DESERT_GLOW + GREEN_GLOW
    body.append(river([(-4, -20), (-7, -5), (-6, 8), (-8, 18)], rnd, 1.6, plain=5, amount=0.8))
    body.append(river([(55, 90), (64, 50), (74, 20), (92, -20)], rnd, 1.6, plain=5, amount=1.0))
    body.append(river([(72, 95), (82, 60), (88, 25), (99, -10)], rnd, 1.6, plain=5, amount=1.0))
    body.append(coast(d, "url(#sea)", "c", 2.2))
    body.append(rhumb_lines([(-40, 60)], 200, 0.4, 0.3))
    body.append(wave_marks(rnd, lambda x, z: point_in_poly(x, z, sea) and z > 34, 22, 4.0, (-95, 35, 35, 95)))
    body.append('<rect x="-98" y="-98" width="196" height="115" fill="none" stroke="%s" stroke-width="1.2"/>' % INK)
    save("globalmap", svg_doc(840, 500, "-100 -100 200 119.05", "\n".join(body), defs), G + "globalmap.png", 840, 500)
    emblems = {
        "btnEgypt": ("egypt",
                     icon_frame(path("M22 98 L64 28 L70 98 Z", fill=DESERT, stroke=INK, stroke_width="4") +
                                path("M70 98 L64 28 L106 92 Z", fill=OCHRE, stroke=INK, stroke_width="4"))),
        "btnPhoenicia": ("phoenicia", icon_frame(galley_small())),
        "btnMesopotamia": ("mesopotamia", icon_frame(
            '<rect x="20" y="82" width="88" height="18" fill="%s" stroke="%s" stroke-width="4"/>' % (MUD, INK) +
            '<rect x="32" y="64" width="64" height="18" fill="%s" stroke="%s" stroke-width="4"/>' % (MUD_DARK, INK) +
            '<rect x="44" y="46" width="40" height="18" fill="%s" stroke="%s" stroke-width="4"/>' % (MUD, INK) +
            '<rect x="54" y="30" width="20" height="16" fill="%s" stroke="%s" stroke-width="3"/>' % (BLUE_INK, INK))),
    }
    # One picture per language under the button's own folder, its label the region's name in capitals
    # from the UI table ("Region_egypt"); the plain one is the English.
    for name, (region, emblem) in emblems.items():
        for lang in L.languages() + [""]:
            label = L.upper(L.ui_text(lang or "english", "Region_" + region), lang or "english")
            top = 22.0 * L.scale(lang)
            size = min(top, 22.0 * 196.0 / L.width(label, 22.0, lang or "english"))
            body = "\n".join([
                '<g transform="translate(56 0)">%s</g>' % emblem,
                path("M6 134 L234 134 L226 152 L234 170 L6 170 L14 152 Z", fill=PAPER, stroke=INK, stroke_width="3"),
                '<text x="120" y="%.1f" font-family="%s" font-weight="bold" font-size="%.1f" fill="%s" '
                'text-anchor="middle"%s>%s</text>' % (152 + size * 0.36, L.family(lang or "english"), size, INK,
                                                      L.direction(lang or "english"), escape(label)),
            ])
            if lang:
                picture("%s_%s" % (name, lang), G + name + "/" + lang + ".png", 240, 176, body)
            else:
                picture(name, G + name + ".png", 240, 176, body)


def galley_small():
    return "\n".join([
        path("M24 70 Q64 100 104 70 Z", fill=WOOD, stroke=INK, stroke_width="4", stroke_linejoin="round"),
        path("M64 70 V24", stroke=INK, stroke_width="4", fill="none"),
        path("M40 30 Q64 40 88 30 L88 60 Q64 68 40 60 Z", fill=PURPLE, stroke=INK, stroke_width="3"),
        path("M20 92 q8 -6 16 0 q8 -6 16 0 M76 92 q8 -6 16 0 q8 -6 16 0", stroke=BLUE_INK, stroke_width="3",
             fill="none")])


def main():
    os.makedirs(OUT, exist_ok=True)
    for f in os.listdir(OUT):
        if f.endswith(".svg"):
            os.remove(os.path.join(OUT, f))
    egypt_map()
    mesopotamia_map()
    city_river()
    city_coast()
    city_marsh()
    terrain_pictures()
    building_pictures()
    ship_pictures()
    banner_pictures()
    city_icons()
    lock_pictures()
    name_pictures()
    picker_pictures()
    with open(os.path.join(OUT, "manifest.txt"), "w", encoding="utf-8") as f:
        f.write("# svg png width height (written by world_art.py)\n")
        for svg, png, w, h in manifest:
            f.write("%s %s %d %d\n" % (svg, png, w, h))
    print("%d pictures" % len(manifest))


if __name__ == "__main__":
    sys.exit(main())
