#!/usr/bin/env python3
"""Pictures of the city menu's panels: the fleet's ship portraits, the goods
icons and the small plates of the panels' lists and buttons.

Writes SVG sources under tools/art/city/ and a manifest of the pictures they
become (SVG, PNG path under content/, width, height). Same palette and ink as
the sea charts: parchment, ochre, Egyptian blue, ink outlines.
Deterministic: the same script always draws the same pictures.
"""
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "city")

INK = "#2a1a0c"
PAPER = "#f1e2b6"
PAPER_LIGHT = "#f6eac5"
PAPER_DARK = "#d9bf83"
OCHRE = "#c98a2c"
OCHRE_DARK = "#96601b"
BLUE = "#1f426b"
BLUE_LIGHT = "#3d6e9e"
GOLD = "#e0ad3f"
WHITE = "#f7f3e6"
WOOD_LIGHT = "#d9a65c"
WOOD = "#b57d3c"
WOOD_DARK = "#7a4f22"
TAR = "#3a2b22"
TAR_LIGHT = "#57412f"
RED = "#a8322a"
RED_DARK = "#6e1f1a"
BLACK = "#231d1a"
SEA = "#2a6e6c"
SEA_LIGHT = "#4f9086"
FOAM = "#d6eadf"
STEEL = "#8a8f91"

manifest = []


def save(name, body, png, w, h, defs=""):
    path = os.path.join(OUT, name + ".svg")
    with open(path, "w", encoding="utf-8") as f:
        f.write('<?xml version="1.0" encoding="UTF-8"?>\n'
                '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n'
                '<defs>%s</defs>\n%s\n</svg>\n' % (w, h, w, h, defs, body))
    manifest.append((os.path.relpath(path, HERE), png, w, h))


def p(d, **attrs):
    a = " ".join('%s="%s"' % (k.replace("_", "-"), v) for k, v in attrs.items())
    return '<path d="%s" %s/>' % (d, a)


def f(x):
    return "%.1f" % x


# ---------------------------------------------------------------- ships

# Egyptian ships: light wood, blue, white and gold bands, a white sail with a
# blue band and the eye on the bow. Pirates: a tarred hull, red and black sail.
LIVERIES = {
    "egypt": dict(hull=WOOD_LIGHT, hull_dark=WOOD, band1=BLUE, band2=WHITE, band3=GOLD, sail=WHITE,
                  sail_band=BLUE, sail_stripe=None, eye=WHITE, eye_ring=BLUE, oar=WOOD_DARK, post=GOLD),
    "pirate": dict(hull=TAR, hull_dark=BLACK, band1=RED, band2=RED_DARK, band3=BLACK, sail=RED,
                   sail_band=BLACK, sail_stripe=BLACK, eye=WHITE, eye_ring=RED, oar=TAR_LIGHT, post=RED),
}

# prefab: (livery, length 0..1, oar banks, freeboard, sail scale, ram, deck castles, merchant)
SHIPS = {
    "goEgyptBoat1": ("egypt", 0.52, 1, 26, 0.62, False, 0, False),
    "goEgyptLightBoat1": ("egypt", 0.58, 1, 24, 0.68, False, 0, False),
    "goEgyptHeavyBoat1": ("egypt", 0.62, 1, 32, 0.70, True, 0, False),
    "goEgyptMyoparone1": ("egypt", 0.68, 1, 30, 0.74, True, 0, False),
    "goEgyptMyoparone2": ("egypt", 0.70, 1, 32, 0.76, True, 1, False),
    "goEgyptBireme1": ("egypt", 0.76, 2, 38, 0.80, True, 0, False),
    "goEgyptBireme2": ("egypt", 0.78, 2, 40, 0.82, True, 1, False),
    "goEgyptCataphract1": ("egypt", 0.82, 2, 46, 0.84, True, 2, False),
    "goEgyptShallop1": ("egypt", 0.80, 2, 40, 0.86, True, 1, False),
    "goEgyptTriera1": ("egypt", 0.86, 3, 48, 0.90, True, 1, False),
    "goEgyptHeavyShallop1": ("egypt", 0.88, 3, 50, 0.90, True, 2, False),
    "goEgyptTetrera1": ("egypt", 0.92, 4, 56, 0.95, True, 2, False),
    "goEgyptPentera1": ("egypt", 0.97, 5, 62, 1.00, True, 2, False),
    "goEgyptMerchant1": ("egypt", 0.74, 1, 44, 0.98, False, 0, True),
    "goPirateHeavyBoat1": ("pirate", 0.62, 1, 32, 0.70, True, 0, False),
    "goPirateShallop1": ("pirate", 0.80, 2, 40, 0.86, True, 1, False),
    "goPirateHeavyShallop1": ("pirate", 0.88, 3, 50, 0.90, True, 2, False),
}

W, H = 512, 224
WATER = 168  # waterline


def ship(livery, length, banks, freeboard, sail_scale, ram, castles, merchant):
    c = LIVERIES[livery]
    half = 230 * length
    cx = 256 - 8 * (1 - length)
    stern, bow = cx - half, cx + half
    deck = WATER - freeboard
    out = []

    # The sea under the keel, with a wake at the stern and a bow wave.
    out.append(p("M%s %s Q%s %s %s %s T%s %s" % (f(stern - 24), f(WATER + 10), f(cx), f(WATER + 20), f(bow + 24),
                                                  f(WATER + 10), f(bow + 30), f(WATER + 10)),
                 fill="none", stroke=SEA_LIGHT, stroke_width="7", stroke_linecap="round", opacity="0.55"))
    for i in range(5):
        x = stern - 10 + i * (2 * half + 20) / 4
        out.append(p("M%s %s q10 -6 20 0 t20 0" % (f(x - 20), f(WATER + 24 + (i % 2) * 6)), fill="none",
                     stroke=SEA, stroke_width="3", stroke_linecap="round", opacity="0.6"))

    # Mast and sail behind the hull's near side.
    mast_x = cx + half * 0.05
    top = 14 + (1 - sail_scale) * 70
    sail_w = 150 * sail_scale * (1.15 if merchant else 1.0)
    sail_top = top + 14
    sail_bot = deck - 18
    out.append(p("M%s %s V%s" % (f(mast_x), f(deck + 4), f(top)), stroke=INK, stroke_width="9",
                 stroke_linecap="round", fill="none"))
    out.append(p("M%s %s V%s" % (f(mast_x), f(deck + 4), f(top)), stroke=c["hull_dark"], stroke_width="4",
                 stroke_linecap="round", fill="none"))
    sl, sr = mast_x - sail_w / 2, mast_x + sail_w / 2
    belly = 10
    sail = ("M%s %s L%s %s Q%s %s %s %s L%s %s Q%s %s %s %s Z" %
            (f(sl), f(sail_top), f(sr), f(sail_top), f(sr + belly), f((sail_top + sail_bot) / 2), f(sr), f(sail_bot),
             f(sl), f(sail_bot), f(sl + belly), f((sail_top + sail_bot) / 2), f(sl), f(sail_top)))
    out.append('<clipPath id="sailclip">%s</clipPath>' % p(sail))
    out.append(p(sail, fill=c["sail"], stroke=INK, stroke_width="4", stroke_linejoin="round"))
    band_h = (sail_bot - sail_top) * 0.18
    mid = sail_top + (sail_bot - sail_top) * 0.58
    out.append('<g clip-path="url(#sailclip)">')
    out.append('<rect x="%s" y="%s" width="%s" height="%s" fill="%s"/>' %
               (f(sl - 20), f(mid - band_h / 2), f(sail_w + 40), f(band_h), c["sail_band"]))
    if c["sail_stripe"]:
        for k in range(-3, 4, 2):
            x = mast_x + k * sail_w / 8
            out.append('<rect x="%s" y="%s" width="%s" height="%s" fill="%s" opacity="0.85"/>' %
                       (f(x - sail_w / 22), f(sail_top), f(sail_w / 11), f(sail_bot - sail_top), c["sail_stripe"]))
    else:
        out.append('<rect x="%s" y="%s" width="%s" height="3" fill="%s"/>' %
                   (f(sl - 20), f(mid - band_h / 2 - 7), f(sail_w + 40), GOLD))
        out.append('<rect x="%s" y="%s" width="%s" height="3" fill="%s"/>' %
                   (f(sl - 20), f(mid + band_h / 2 + 4), f(sail_w + 40), GOLD))
    # Seams of the canvas.
    for k in range(1, 6):
        x = sl + k * sail_w / 6
        out.append(p("M%s %s V%s" % (f(x), f(sail_top + 3), f(sail_bot - 3)), stroke=INK, stroke_width="1",
                     opacity="0.25", fill="none"))
    out.append("</g>")
    # Yards top and bottom.
    for y in (sail_top, sail_bot):
        out.append(p("M%s %s L%s %s" % (f(sl - 10), f(y), f(sr + 10), f(y)), stroke=INK, stroke_width="6",
                     stroke_linecap="round", fill="none"))
        out.append(p("M%s %s L%s %s" % (f(sl - 9), f(y), f(sr + 9), f(y)), stroke=c["hull_dark"], stroke_width="2.5",
                     stroke_linecap="round", fill="none"))
    # Stays to bow and stern.
    out.append(p("M%s %s L%s %s M%s %s L%s %s" % (f(mast_x), f(top + 2), f(bow - 10), f(deck - 4), f(mast_x),
                                                    f(top + 2), f(stern + 12), f(deck - 6)),
                 stroke=INK, stroke_width="1.6", fill="none", opacity="0.75"))
    if livery == "pirate":
        out.append(p("M%s %s l-26 -6 l7 6 l-7 6 z" % (f(mast_x), f(top + 2)), fill=BLACK, stroke=INK, stroke_width="1.5"))
    else:
        out.append(p("M%s %s l-26 -6 l7 6 l-7 6 z" % (f(mast_x), f(top + 2)), fill=BLUE, stroke=INK, stroke_width="1.5"))

    n_oars = int(6 + 10 * length)
    span_l, span_r = stern + half * 0.32, bow - half * 0.30
    # The hull: a long sweep from the stern post to the bow, keel below the water line.
    keel = WATER + 8
    hull = ("M%s %s C%s %s %s %s %s %s L%s %s C%s %s %s %s %s %s L%s %s C%s %s %s %s %s %s Z" %
            (f(stern - 10), f(deck - 20),
             f(stern + 4), f(deck + 10), f(stern + half * 0.2), f(keel), f(stern + half * 0.45), f(keel),
             f(bow - half * 0.25), f(keel),
             f(bow - 10), f(keel), f(bow + 4), f(WATER - 6), f(bow + 6), f(deck - 6),
             f(bow - 8), f(deck),
             f(cx + half * 0.3), f(deck + 4), f(cx - half * 0.4), f(deck + 4), f(stern + 8), f(deck - 4)))
    out.append('<clipPath id="hullclip">%s</clipPath>' % p(hull))
    out.append(p(hull, fill=c["hull"], stroke=INK, stroke_width="5", stroke_linejoin="round"))
    out.append('<g clip-path="url(#hullclip)">')
    # Planks, then the bands along the gunwale.
    for k in range(1, 4):
        y = deck + k * (keel - deck) / 4 + 2
        out.append(p("M%s %s Q%s %s %s %s" % (f(stern), f(y - 6), f(cx), f(y + 4), f(bow), f(y - 8)),
                     stroke=c["hull_dark"], stroke_width="1.6", fill="none", opacity="0.7"))
    out.append(p("M%s %s Q%s %s %s %s" % (f(stern - 20), f(deck + 5), f(cx), f(deck + 13), f(bow + 20), f(deck + 2)),
                 stroke=c["band1"], stroke_width="9", fill="none"))
    out.append(p("M%s %s Q%s %s %s %s" % (f(stern - 20), f(deck + 13), f(cx), f(deck + 21), f(bow + 20), f(deck + 10)),
                 stroke=c["band2"], stroke_width="5", fill="none"))
    out.append(p("M%s %s Q%s %s %s %s" % (f(stern - 20), f(deck + 18), f(cx), f(deck + 26), f(bow + 20), f(deck + 15)),
                 stroke=c["band3"], stroke_width="3", fill="none"))
    # Oar ports of each bank.
    for b in range(banks):
        y0 = deck + 8 + b * (freeboard - 14) / max(1, banks)
        for i in range(n_oars):
            x = span_l + (span_r - span_l) * i / (n_oars - 1) + (b % 2) * 5
            out.append('<circle cx="%s" cy="%s" r="2.6" fill="%s"/>' % (f(x), f(y0 + 1), INK))
    # The water line on the hull.
    out.append('<rect x="0" y="%s" width="%d" height="40" fill="%s" opacity="0.35"/>' % (f(WATER + 1), W, SEA))
    out.append("</g>")

    # Oars from the ports down into the water, the lowest bank last.
    thin = 1.0 if banks < 3 else 0.7
    for b in range(banks):
        y0 = deck + 8 + b * (freeboard - 14) / max(1, banks)
        for i in range(n_oars):
            x = span_l + (span_r - span_l) * i / (n_oars - 1) + (b % 2) * 5
            out.append(p("M%s %s L%s %s" % (f(x), f(y0), f(x - 20 - b * 3), f(WATER + 16 - b * 2)),
                         stroke=INK, stroke_width=f(4.2 * thin), stroke_linecap="round", fill="none"))
            out.append(p("M%s %s L%s %s" % (f(x), f(y0), f(x - 20 - b * 3), f(WATER + 16 - b * 2)),
                         stroke=c["oar"], stroke_width=f(2 * thin), stroke_linecap="round", fill="none"))

    # The stern post curling inward like a papyrus head, the bow post above the ram.
    out.append(p("M%s %s C%s %s %s %s %s %s c8 -2 10 8 2 10" % (f(stern - 6), f(deck - 14), f(stern - 16), f(deck - 40),
                                                              f(stern + 4), f(deck - 62), f(stern + 20), f(deck - 56)),
                 stroke=INK, stroke_width="8", fill="none", stroke_linecap="round"))
    out.append(p("M%s %s C%s %s %s %s %s %s c8 -2 10 8 2 10" % (f(stern - 6), f(deck - 14), f(stern - 16), f(deck - 40),
                                                              f(stern + 4), f(deck - 62), f(stern + 20), f(deck - 56)),
                 stroke=c["post"], stroke_width="3.5", fill="none", stroke_linecap="round"))
    out.append(p("M%s %s q8 -14 2 -28" % (f(bow - 2), f(deck - 2)), stroke=INK, stroke_width="7", fill="none",
                 stroke_linecap="round"))
    out.append(p("M%s %s q8 -14 2 -28" % (f(bow - 2), f(deck - 2)), stroke=c["post"], stroke_width="3", fill="none",
                 stroke_linecap="round"))
    # The steering oar at the stern.
    out.append(p("M%s %s L%s %s" % (f(stern + 18), f(deck - 10), f(stern - 6), f(WATER + 14)), stroke=INK,
                 stroke_width="7", stroke_linecap="round", fill="none"))
    out.append(p("M%s %s L%s %s" % (f(stern + 18), f(deck - 10), f(stern - 6), f(WATER + 14)), stroke=c["oar"],
                 stroke_width="3", stroke_linecap="round", fill="none"))

    # The bronze ram at the water line.
    if ram:
        out.append(p("M%s %s L%s %s L%s %s L%s %s Z" % (f(bow - 14), f(WATER - 10), f(bow + 30), f(WATER - 1),
                                                        f(bow + 30), f(WATER + 5), f(bow - 12), f(WATER + 8)),
                     fill=STEEL if livery == "pirate" else "#b07a3a", stroke=INK, stroke_width="3.5",
                     stroke_linejoin="round"))
        out.append(p("M%s %s L%s %s" % (f(bow + 6), f(WATER - 5), f(bow + 6), f(WATER + 6)), stroke=INK,
                     stroke_width="2", fill="none"))

    # The eye on the bow.
    ex, ey = bow - 30, deck + 16
    out.append('<ellipse cx="%s" cy="%s" rx="11" ry="6.5" fill="%s" stroke="%s" stroke-width="2.5"/>' %
               (f(ex), f(ey), c["eye"], INK))
    out.append('<circle cx="%s" cy="%s" r="4" fill="%s" stroke="%s" stroke-width="1"/>' % (f(ex + 1), f(ey), c["eye_ring"], INK))
    out.append('<circle cx="%s" cy="%s" r="1.8" fill="%s"/>' % (f(ex + 1), f(ey), INK))
    out.append(p("M%s %s q-8 10 -2 16" % (f(ex - 6), f(ey + 4)), stroke=INK, stroke_width="2.2", fill="none"))

    # Fighting castles at bow and stern for the heavy classes; shields along the rail.
    rail_y = deck - 2
    if castles >= 1:
        out.append('<rect x="%s" y="%s" width="42" height="22" fill="%s" stroke="%s" stroke-width="3"/>' %
                   (f(bow - 70), f(rail_y - 22), c["hull_dark"], INK))
        out.append('<rect x="%s" y="%s" width="42" height="5" fill="%s"/>' % (f(bow - 70), f(rail_y - 22), c["band1"]))
    if castles >= 2:
        out.append('<rect x="%s" y="%s" width="46" height="24" fill="%s" stroke="%s" stroke-width="3"/>' %
                   (f(stern + 30), f(rail_y - 24), c["hull_dark"], INK))
        out.append('<rect x="%s" y="%s" width="46" height="5" fill="%s"/>' % (f(stern + 30), f(rail_y - 24), c["band1"]))
    if not merchant:
        n_sh = int(4 + 8 * length)
        for i in range(n_sh):
            x = stern + half * 0.55 + i * (half * 1.05) / n_sh
            out.append('<circle cx="%s" cy="%s" r="6" fill="%s" stroke="%s" stroke-width="2"/>' %
                       (f(x), f(rail_y - 3), c["band3"] if i % 2 else c["band1"], INK))
    else:
        # Bales and jars on the merchantman's deck.
        for i in range(4):
            x = cx - half * 0.45 + i * 26
            out.append('<rect x="%s" y="%s" width="22" height="16" rx="3" fill="%s" stroke="%s" stroke-width="2"/>' %
                       (f(x), f(rail_y - 16), PAPER_DARK, INK))
        out.append(p("M%s %s q-8 -10 0 -22 q8 12 0 22z" % (f(cx + half * 0.2), f(rail_y)), fill=OCHRE, stroke=INK,
                     stroke_width="2"))
    return "\n".join(out)


def ship_pictures():
    for prefab, params in SHIPS.items():
        save(prefab, ship(*params), "Canvas/Sprites/Ships/%s.png" % prefab, W, H)


# ---------------------------------------------------------------- goods

def medallion(inner):
    return "\n".join([
        '<circle cx="64" cy="67" r="58" fill="%s" opacity="0.3"/>' % INK,
        '<circle cx="64" cy="64" r="58" fill="%s" stroke="%s" stroke-width="5"/>' % (PAPER_LIGHT, INK),
        '<circle cx="64" cy="64" r="51" fill="none" stroke="%s" stroke-width="3"/>' % OCHRE,
        inner,
    ])


def ingot(x, y, w, h, fill, shine):
    d = "M%s %s L%s %s L%s %s L%s %s Z" % (f(x), f(y + h), f(x + w), f(y + h), f(x + w - 8), f(y), f(x + 8), f(y))
    return "\n".join([p(d, fill=fill, stroke=INK, stroke_width="3.5", stroke_linejoin="round"),
                      p("M%s %s H%s" % (f(x + 12), f(y + 5), f(x + w - 14)), stroke=shine, stroke_width="3",
                        stroke_linecap="round", fill="none")])


def amphora(cx, top, h, body, band, neck=None):
    w = h * 0.42
    d = ("M%s %s L%s %s C%s %s %s %s %s %s C%s %s %s %s %s %s C%s %s %s %s %s %s L%s %s Z" %
         (f(cx - w * 0.22), f(top), f(cx - w * 0.22), f(top + h * 0.16),
          f(cx - w * 1.1), f(top + h * 0.3), f(cx - w * 0.7), f(top + h * 0.8), f(cx), f(top + h),
          f(cx + w * 0.7), f(top + h * 0.8), f(cx + w * 1.1), f(top + h * 0.3), f(cx + w * 0.22), f(top + h * 0.16),
          f(cx + w * 0.22), f(top + h * 0.16), f(cx + w * 0.22), f(top + h * 0.16), f(cx + w * 0.22), f(top + h * 0.16),
          f(cx + w * 0.22), f(top)))
    out = [p("M%s %s q-%s 4 -%s %s" % (f(cx - w * 0.22), f(top + h * 0.06), f(w * 0.5), f(w * 0.45), f(h * 0.3)),
             stroke=INK, stroke_width="4", fill="none", stroke_linecap="round"),
           p("M%s %s q%s 4 %s %s" % (f(cx + w * 0.22), f(top + h * 0.06), f(w * 0.5), f(w * 0.45), f(h * 0.3)),
             stroke=INK, stroke_width="4", fill="none", stroke_linecap="round"),
           p(d, fill=body, stroke=INK, stroke_width="3.5", stroke_linejoin="round"),
           p("M%s %s H%s" % (f(cx - w * 0.62), f(top + h * 0.42), f(cx + w * 0.62)), stroke=band, stroke_width="5",
             fill="none")]
    if neck:
        out.append('<rect x="%s" y="%s" width="%s" height="6" fill="%s" stroke="%s" stroke-width="2"/>' %
                   (f(cx - w * 0.3), f(top - 4), f(w * 0.6), neck, INK))
    return "\n".join(out)


def goods_icons():
    icons = {}
    icons["iron"] = "\n".join([ingot(30, 70, 68, 20, "#6f7577", "#b9c0c2"), ingot(38, 50, 52, 20, "#7f8688", "#c9d0d2")])
    icons["lead"] = "\n".join([ingot(28, 72, 72, 20, "#4d5258", "#8d949b"), ingot(36, 52, 56, 20, "#5a6067", "#9aa1a8"),
                               ingot(44, 32, 40, 20, "#646a71", "#a3aab1")])
    icons["copper"] = p("M30 40 Q44 50 64 44 Q84 50 98 40 Q92 64 98 88 Q84 78 64 84 Q44 78 30 88 Q36 64 30 40 Z",
                        fill="#c06a36", stroke=INK, stroke_width="4", stroke_linejoin="round") + \
        p("M44 56 Q64 60 84 56", stroke="#eaa06a", stroke_width="4", fill="none", stroke_linecap="round")
    icons["stone"] = "\n".join([
        '<rect x="26" y="66" width="40" height="28" fill="#b8ad98" stroke="%s" stroke-width="3.5"/>' % INK,
        '<rect x="62" y="66" width="40" height="28" fill="#a89c86" stroke="%s" stroke-width="3.5"/>' % INK,
        '<rect x="44" y="40" width="40" height="28" fill="#c4baa6" stroke="%s" stroke-width="3.5"/>' % INK])
    icons["grain"] = "\n".join([
        p("M40 52 Q36 96 48 100 H80 Q92 96 88 52 Q64 44 40 52 Z", fill="#d8c08a", stroke=INK, stroke_width="3.5"),
        p("M44 54 Q64 62 84 54", stroke=INK, stroke_width="3", fill="none"),
        p("M64 56 V24 M64 34 l-8 -6 M64 34 l8 -6 M64 44 l-8 -6 M64 44 l8 -6 M54 56 L46 30 M74 56 L82 30",
          stroke=OCHRE_DARK, stroke_width="3.5", fill="none", stroke_linecap="round"),
        '<ellipse cx="64" cy="24" rx="4" ry="7" fill="%s" stroke="%s" stroke-width="2"/>' % (GOLD, INK)])
    icons["purple"] = "\n".join([
        p("M40 90 Q30 60 52 40 Q70 26 86 38 Q100 52 88 74 Q78 92 40 90 Z", fill="#8e3f86", stroke=INK,
          stroke_width="4"),
        p("M52 80 Q60 56 82 46 M48 66 Q58 50 74 42", stroke="#c98cc2", stroke_width="3.5", fill="none",
          stroke_linecap="round"),
        p("M86 38 l12 -10 M78 32 l6 -12", stroke=INK, stroke_width="4", stroke_linecap="round", fill="none")])
    icons["fish"] = "\n".join([
        p("M24 64 Q50 36 84 56 L104 42 L100 64 L104 86 L84 72 Q50 92 24 64 Z", fill="#7fa7b4", stroke=INK,
          stroke_width="4", stroke_linejoin="round"),
        p("M40 64 Q56 58 74 64", stroke="#c9dfe4", stroke_width="3", fill="none", stroke_linecap="round"),
        '<circle cx="38" cy="60" r="3.5" fill="%s"/>' % INK])
    icons["wood"] = "\n".join(
        ['<rect x="28" y="%d" width="72" height="18" rx="9" fill="%s" stroke="%s" stroke-width="3.5"/>' % (y, WOOD, INK)
         for y in (40, 58, 76)] +
        ['<ellipse cx="96" cy="%d" rx="6" ry="9" fill="%s" stroke="%s" stroke-width="2.5"/>' % (y + 9, WOOD_LIGHT, INK)
         for y in (40, 58, 76)])
    icons["brick"] = "\n".join(
        ['<rect x="%d" y="%d" width="32" height="16" fill="#b5533a" stroke="%s" stroke-width="3"/>' % (x, y, INK)
         for x, y in ((30, 80), (62, 80), (46, 64), (78, 64), (62, 48), (30, 48 + 16))])
    icons["amphore"] = amphora(64, 28, 72, "#c5713b", "#2a1a0c")
    icons["textile"] = "\n".join([
        p("M28 46 H84 Q100 46 100 64 Q100 82 84 82 H28 Z", fill="#e6dcc4", stroke=INK, stroke_width="3.5"),
        '<ellipse cx="84" cy="64" rx="9" ry="18" fill="%s" stroke="%s" stroke-width="3"/>' % (PAPER, INK),
        p("M28 56 H80 M28 72 H80", stroke=BLUE_LIGHT, stroke_width="4", fill="none"),
        p("M40 82 L34 100 H58 L52 82", fill="#e6dcc4", stroke=INK, stroke_width="3")])
    icons["salt"] = "\n".join([
        p("M30 76 Q64 24 98 76 Z", fill="#f4f1ea", stroke=INK, stroke_width="3.5"),
        p("M24 76 H104 Q100 100 64 100 Q28 100 24 76 Z", fill=WOOD, stroke=INK, stroke_width="3.5"),
        p("M48 60 l4 -3 M66 48 l3 3 M76 62 l-3 3", stroke="#bdb7aa", stroke_width="3", stroke_linecap="round")])
    icons["marble"] = "\n".join([
        p("M28 54 L56 38 L100 50 L100 86 L72 100 L28 88 Z", fill="#f2efe8", stroke=INK, stroke_width="3.5",
          stroke_linejoin="round"),
        p("M28 54 L72 66 L100 50 M72 66 V100", stroke=INK, stroke_width="3", fill="none"),
        p("M36 70 q10 4 14 14 M80 60 q6 10 14 8 M52 46 q12 2 20 8", stroke="#9aa7b0", stroke_width="2", fill="none")])
    icons["dates"] = "\n".join(
        [p("M64 22 Q60 40 64 52", stroke=OCHRE_DARK, stroke_width="4", fill="none")] +
        ['<ellipse cx="%d" cy="%d" rx="9" ry="13" fill="#7a3a1c" stroke="%s" stroke-width="2.5"/>' % (x, y, INK)
         for x, y in ((48, 62), (64, 58), (80, 62), (42, 84), (58, 82), (74, 82), (88, 84), (56, 102), (72, 102))])
    icons["incense"] = "\n".join([
        p("M40 72 H88 Q86 96 64 98 Q42 96 40 72 Z", fill=OCHRE, stroke=INK, stroke_width="3.5"),
        p("M56 98 L50 106 H78 L72 98", fill=OCHRE_DARK, stroke=INK, stroke_width="3"),
        p("M58 66 q-10 -12 0 -22 q10 -10 0 -22 M72 66 q10 -10 0 -20 q-8 -8 2 -18", stroke="#8d8a86",
          stroke_width="4", fill="none", stroke_linecap="round"),
        '<ellipse cx="64" cy="72" rx="24" ry="5" fill="#e8c9a0" stroke="%s" stroke-width="2.5"/>' % INK])
    icons["spices"] = "\n".join([
        p("M34 84 Q64 50 94 84 Z", fill="#c9571f", stroke=INK, stroke_width="3.5"),
        p("M54 70 Q64 40 74 70", fill="#e2a02c", stroke=INK, stroke_width="2.5"),
        p("M24 84 H104 Q98 102 64 102 Q30 102 24 84 Z", fill="#a96d2c", stroke=INK, stroke_width="3.5"),
        p("M86 44 l10 -14 M92 48 l14 -6", stroke="#5d7c3a", stroke_width="5", stroke_linecap="round")])
    icons["wine"] = "\n".join([amphora(50, 30, 66, "#7b2330", OCHRE),
                               p("M76 70 H104 L100 84 Q90 92 80 84 Z", fill="#c9a05a", stroke=INK, stroke_width="3"),
                               p("M90 88 V100 M82 102 H98", stroke=INK, stroke_width="3.5", stroke_linecap="round"),
                               p("M80 72 H100", stroke="#7b2330", stroke_width="4")])
    icons["olive"] = "\n".join(
        [p("M26 94 Q64 70 102 34", stroke=WOOD_DARK, stroke_width="4.5", fill="none", stroke_linecap="round")] +
        [p("M%d %d q%d -16 %d -24 q4 14 -%d 24 z" % (x, y, 6, 18, 18), fill="#7d8a3c", stroke=INK, stroke_width="2.2")
         for x, y in ((36, 88), (56, 74), (76, 58), (90, 44))] +
        ['<ellipse cx="%d" cy="%d" rx="7" ry="9" fill="#3d4a22" stroke="%s" stroke-width="2.2"/>' % (x, y, INK)
         for x, y in ((46, 98), (68, 86), (86, 70))])
    icons["oliveoil"] = "\n".join([
        p("M50 34 H78 V44 Q96 56 94 80 Q90 102 64 102 Q38 102 34 80 Q32 56 50 44 Z", fill="#b6c06a", stroke=INK,
          stroke_width="3.5"),
        '<rect x="46" y="26" width="36" height="10" rx="3" fill="%s" stroke="%s" stroke-width="3"/>' % (WOOD, INK),
        p("M44 72 H84", stroke="#6f7d2e", stroke_width="5"),
        p("M64 52 q-8 12 0 16 q8 -4 0 -16 z", fill="#e8e08a", stroke=INK, stroke_width="2")])
    bunch = [(37, 42), (55, 42), (73, 42), (91, 42), (46, 60), (64, 60), (82, 60), (55, 78), (73, 78), (64, 96)]
    icons["grapes"] = "\n".join(
        [p("M64 14 Q66 24 62 32 M64 22 q14 -10 24 -2 q-10 10 -24 2", stroke=INK, stroke_width="3", fill="#6e8b3d")] +
        ['<circle cx="%d" cy="%d" r="10" fill="#5b3a7a" stroke="%s" stroke-width="2.5"/>' % (x, y, INK)
         for x, y in bunch] +
        ['<circle cx="%d" cy="%d" r="3" fill="#a68bc2"/>' % (x - 3, y - 3) for x, y in bunch[:5]])
    icons["glass"] = "\n".join([
        p("M56 26 H72 V44 Q94 56 92 80 Q90 102 64 102 Q38 102 36 80 Q34 56 56 44 Z", fill="#6fb8b0",
          stroke=INK, stroke_width="3.5", opacity="0.95"),
        p("M48 62 Q46 80 54 92", stroke="#d5f0ec", stroke_width="5", fill="none", stroke_linecap="round"),
        p("M40 74 H88", stroke=BLUE, stroke_width="4"),
        '<rect x="52" y="20" width="24" height="8" rx="3" fill="%s" stroke="%s" stroke-width="2.5"/>' % (OCHRE, INK)])
    # The template's own icon, for a good the goods file does not know.
    icons["unknown"] = "\n".join([
        '<rect x="32" y="40" width="64" height="56" rx="4" fill="%s" stroke="%s" stroke-width="4"/>' % (WOOD, INK),
        p("M32 58 H96 M32 78 H96 M52 40 V96 M76 40 V96", stroke=WOOD_DARK, stroke_width="3", fill="none"),
        p("M32 40 L44 28 H84 L96 40", fill=WOOD_LIGHT, stroke=INK, stroke_width="4", stroke_linejoin="round")])
    for key, inner in icons.items():
        save("goods_" + key, medallion(inner), "Canvas/Goods/ico/%s.png" % key, 128, 128)
    return list(icons)


# ---------------------------------------------------------------- panel plates

def plates():
    meander = ('<pattern id="meander" x="0" y="0" width="24" height="16" patternUnits="userSpaceOnUse">'
               '<path d="M0 14 L0 2 L20 2 L20 12 L8 12 L8 7 L14 7" fill="none" stroke="%s" stroke-width="2"/>'
               '</pattern>' % OCHRE_DARK)
    sheet = ('<radialGradient id="sheet" cx="0.5" cy="0.4" r="0.8"><stop offset="0" stop-color="%s"/>'
             '<stop offset="1" stop-color="%s"/></radialGradient>' % (PAPER_LIGHT, PAPER_DARK))
    # A list card: parchment with a blue rule and a meander foot.
    save("card", "\n".join([
        '<rect x="6" y="8" width="276" height="372" rx="14" fill="%s" opacity="0.3"/>' % INK,
        '<rect x="3" y="3" width="276" height="372" rx="14" fill="url(#sheet)" stroke="%s" stroke-width="4"/>' % INK,
        '<rect x="12" y="12" width="258" height="354" rx="8" fill="none" stroke="%s" stroke-width="2.5"/>' % BLUE,
        '<rect x="18" y="344" width="246" height="14" fill="url(#meander)"/>']),
        "Canvas/Sprites/card.png", 288, 384, meander + sheet)
    # The selected ship's card: a gold border with a laurel at its head.
    save("select_marker", "\n".join([
        '<rect x="4" y="4" width="280" height="376" rx="16" fill="none" stroke="%s" stroke-width="8"/>' % GOLD,
        '<rect x="4" y="4" width="280" height="376" rx="16" fill="none" stroke="%s" stroke-width="2"/>' % INK,
        '<circle cx="144" cy="26" r="20" fill="%s" stroke="%s" stroke-width="3"/>' % (GOLD, INK),
        p("M134 26 l7 7 l13 -15", stroke=INK, stroke_width="5", fill="none", stroke_linecap="round",
          stroke_linejoin="round")]),
        "Canvas/Sprites/select_marker.png", 288, 384)
    # Text buttons: blue for the usual choice, ochre for the costly one.
    for name, fill, rim in (("btn_plate_blue", BLUE, GOLD), ("btn_plate_ochre", OCHRE, INK),
                            ("btn_plate_red", "#a5432c", GOLD)):
        save(name, "\n".join([
            '<rect x="5" y="9" width="230" height="62" rx="31" fill="%s" opacity="0.35"/>' % INK,
            '<rect x="3" y="3" width="232" height="64" rx="32" fill="%s" stroke="%s" stroke-width="4"/>' % (fill, INK),
            '<rect x="11" y="11" width="216" height="48" rx="24" fill="none" stroke="%s" stroke-width="2" '
            'stroke-dasharray="4 5"/>' % rim]),
            "Canvas/Sprites/%s.png" % name, 240, 72)
    # A row of a list (missions, shipyard), parchment with an ochre edge.
    save("row_plate", "\n".join([
        '<rect x="4" y="6" width="390" height="70" rx="10" fill="%s" opacity="0.25"/>' % INK,
        '<rect x="2" y="2" width="390" height="70" rx="10" fill="%s" stroke="%s" stroke-width="3"/>' % (PAPER_LIGHT, INK),
        '<rect x="9" y="9" width="376" height="56" rx="6" fill="none" stroke="%s" stroke-width="2"/>' % OCHRE,
        '<circle cx="30" cy="37" r="9" fill="%s" stroke="%s" stroke-width="2"/>' % (BLUE, INK)]),
        "Canvas/Sprites/row_plate.png", 396, 78)
    # The detail sheet and the message plate: parchment framed in blue.
    save("sheet_plate", "\n".join([
        '<rect x="3" y="3" width="394" height="474" rx="12" fill="url(#sheet)" stroke="%s" stroke-width="4"/>' % INK,
        '<rect x="12" y="12" width="376" height="456" rx="6" fill="none" stroke="%s" stroke-width="2.5"/>' % BLUE,
        '<rect x="18" y="18" width="364" height="12" fill="url(#meander)"/>',
        '<rect x="18" y="450" width="364" height="12" fill="url(#meander)"/>']),
        "Canvas/Sprites/sheet_plate.png", 400, 480, meander + sheet)
    # A panel's message box: opaque parchment in a gold frame.
    save("msg_plate", "\n".join([
        '<rect x="8" y="12" width="588" height="234" rx="18" fill="%s" opacity="0.35"/>' % INK,
        '<rect x="4" y="4" width="588" height="234" rx="18" fill="url(#sheet)" stroke="%s" stroke-width="5"/>' % INK,
        '<rect x="14" y="14" width="568" height="214" rx="12" fill="none" stroke="%s" stroke-width="6"/>' % GOLD,
        '<rect x="24" y="24" width="548" height="194" rx="8" fill="none" stroke="%s" stroke-width="2.5"/>' % BLUE]),
        "Canvas/Sprites/msg_plate.png", 600, 250, sheet)
    # Reload: two arrows chasing each other round a medallion.
    save("btn_reload", "\n".join([
        '<circle cx="48" cy="50" r="42" fill="%s" opacity="0.35"/>' % INK,
        '<circle cx="48" cy="47" r="42" fill="%s" stroke="%s" stroke-width="4"/>' % (BLUE, INK),
        '<circle cx="48" cy="47" r="34" fill="none" stroke="%s" stroke-width="1.5" stroke-dasharray="3 4"/>' % GOLD,
        p("M30 42 A19 19 0 0 1 64 36 M66 52 A19 19 0 0 1 32 58", stroke=PAPER, stroke_width="7", fill="none",
          stroke_linecap="round"),
        p("M58 26 L70 36 L56 42 Z M38 68 L26 58 L40 52 Z", fill=PAPER, stroke=PAPER, stroke_width="2",
          stroke_linejoin="round")]),
        "Canvas/Sprites/btn_reload.png", 96, 96)


def main():
    os.makedirs(OUT, exist_ok=True)
    for old in os.listdir(OUT):
        if old.endswith(".svg"):
            os.remove(os.path.join(OUT, old))
    ship_pictures()
    goods_icons()
    plates()
    with open(os.path.join(OUT, "manifest.txt"), "w", encoding="utf-8") as m:
        m.write("# svg png width height (written by city_art.py)\n")
        for svg, png, w, h in manifest:
            m.write("%s %s %d %d\n" % (svg, png, w, h))


if __name__ == "__main__":
    main()
