#!/usr/bin/env python3
"""Pictures of the pirates tutorial, in the map's style (papyrus, bronze rim, deep-sea
blue, ink outlines): a card per step where the herald of Pharaoh or the pirate captain
speaks in a speech scroll, the Begin and Skip buttons, the final panel's button, and the
plain (unlocalized) plates and round step buttons.

The words come from the game's own tutorial tables, one per language of the language
list: content/XML_Store/XML_tutorial/Pirates8Final/<namefile>.xml. A new language gets
its pictures by adding its table and running tools/make_tutorial_art.sh.

Writes SVG sources under tools/art/tutorial/ and a manifest (SVG, PNG path under
content/, width, height) that the shell script renders. Lines are broken with the real
advance widths of the DejaVu face rsvg-convert draws with, so every text stays inside
its scroll; a text too long for its box is set smaller until it fits."""
import os
import struct
import subprocess
import sys
import xml.etree.ElementTree as ET
from xml.sax.saxutils import escape

import languages as L

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "tutorial")
CONTENT = os.path.join(HERE, "..", "..", "content")
TABLES = os.path.join(CONTENT, "XML_Store", "XML_tutorial", "Pirates8Final")
LANGLIST = os.path.join(CONTENT, "XML_Store", "XML_localization", "langlist.xml")

PAPER = "#f1e0b6"
PAPER_DARK = "#d8b97a"
INK = "#2a1a0c"
BROWN = "#7a4e1d"
BLUE_INK = "#1f3a6b"
OCHRE = "#d39a3a"
RED = "#a3322a"
SKIN = "#b8683a"
FONT = "DejaVu Serif"

DEFS = """<linearGradient id="rim" x1="0" y1="0" x2="0" y2="1">
  <stop offset="0" stop-color="#e2a94a"/><stop offset="1" stop-color="#96601b"/></linearGradient>
<linearGradient id="card" x1="0" y1="0" x2="1" y2="1">
  <stop offset="0" stop-color="#f1e0b6"/><stop offset="0.55" stop-color="#e8d19c"/><stop offset="1" stop-color="#d8b97a"/></linearGradient>
<radialGradient id="sea" cx="0.42" cy="0.36" r="0.75">
  <stop offset="0" stop-color="#3a6a9c"/><stop offset="0.65" stop-color="#1f426b"/><stop offset="1" stop-color="#13294a"/></radialGradient>
<radialGradient id="sheet" cx="0.5" cy="0.45" r="0.75">
  <stop offset="0" stop-color="#f8eed0"/><stop offset="0.75" stop-color="#f1e2b6"/><stop offset="1" stop-color="#d2b272"/></radialGradient>
<linearGradient id="scroll" x1="0" y1="0" x2="0" y2="1">
  <stop offset="0" stop-color="#fbf1d6"/><stop offset="0.7" stop-color="#f3e3ba"/><stop offset="1" stop-color="#e0c68e"/></linearGradient>
<linearGradient id="roll" x1="0" y1="0" x2="1" y2="0">
  <stop offset="0" stop-color="#c9a563"/><stop offset="0.5" stop-color="#f6e8c4"/><stop offset="1" stop-color="#b88d4a"/></linearGradient>
<pattern id="meander" x="0" y="0" width="24" height="16" patternUnits="userSpaceOnUse">
  <path d="M0 14 L0 2 L20 2 L20 12 L8 12 L8 7 L14 7" fill="none" stroke="#96601b" stroke-width="2"/></pattern>"""

manifest = []


# ---------------------------------------------------------------- font metrics

class Face:
    """Advance widths of a TrueType face (cmap format 4 and hmtx), enough to break lines."""

    def __init__(self, path):
        data = open(path, "rb").read()
        num = struct.unpack(">H", data[4:6])[0]
        tables = {}
        for i in range(num):
            tag, _, off, length = struct.unpack(">4sIII", data[12 + 16 * i:28 + 16 * i])
            tables[tag.decode("latin-1")] = (off, length)
        self.upem = struct.unpack(">H", data[tables["head"][0] + 18:tables["head"][0] + 20])[0]
        hhea = tables["hhea"][0]
        n_metrics = struct.unpack(">H", data[hhea + 34:hhea + 36])[0]
        hmtx = tables["hmtx"][0]
        self.adv = [struct.unpack(">H", data[hmtx + 4 * i:hmtx + 4 * i + 2])[0] for i in range(n_metrics)]
        self.cmap = self._cmap(data, tables["cmap"][0])

    @staticmethod
    def _cmap(data, base):
        n = struct.unpack(">H", data[base + 2:base + 4])[0]
        for i in range(n):
            pid, eid, off = struct.unpack(">HHI", data[base + 4 + 8 * i:base + 12 + 8 * i])
            sub = base + off
            if pid == 3 and eid == 1 and struct.unpack(">H", data[sub:sub + 2])[0] == 4:
                seg2 = struct.unpack(">H", data[sub + 6:sub + 8])[0]
                seg = seg2 // 2
                ends = struct.unpack(">%dH" % seg, data[sub + 14:sub + 14 + seg2])
                starts = struct.unpack(">%dH" % seg, data[sub + 16 + seg2:sub + 16 + 2 * seg2])
                deltas = struct.unpack(">%dh" % seg, data[sub + 16 + 2 * seg2:sub + 16 + 3 * seg2])
                ro_at = sub + 16 + 3 * seg2
                ranges = struct.unpack(">%dH" % seg, data[ro_at:ro_at + seg2])
                table = {}
                for s in range(seg):
                    for c in range(starts[s], ends[s] + 1):
                        if c == 0xFFFF:
                            continue
                        if ranges[s] == 0:
                            g = (c + deltas[s]) & 0xFFFF
                        else:
                            at = ro_at + 2 * s + ranges[s] + 2 * (c - starts[s])
                            g = struct.unpack(">H", data[at:at + 2])[0]
                            if g:
                                g = (g + deltas[s]) & 0xFFFF
                        table[c] = g
                return table
        raise SystemExit("no Unicode character map in the font")

    def width(self, text, size):
        total = 0
        for ch in text:
            g = self.cmap.get(ord(ch), 0)
            total += self.adv[min(g, len(self.adv) - 1)]
        return total * size / self.upem


def font_file(pattern):
    try:
        return subprocess.check_output(["fc-match", "-f", "%{file}", pattern], text=True).strip()
    except (OSError, subprocess.CalledProcessError):
        raise SystemExit("fc-match missing: install fontconfig and fonts-dejavu-core (tools/deps.sh)")


LATIN_REGULAR = Face(font_file(FONT))
LATIN_BOLD = Face(font_file(FONT + ":bold"))
REGULAR, BOLD = LATIN_REGULAR, LATIN_BOLD
LANG = "english"


class ShapedFace:
    """Arabic: widths of the shaped text (HarfBuzz), as rsvg-convert draws it with Pango."""

    def __init__(self, bold):
        self.bold = bold

    def width(self, text, size):
        return L.width(text, size, LANG, self.bold)


def set_language(lang):
    """Faces and direction for the language drawn next."""
    global REGULAR, BOLD, LANG
    LANG = lang
    if lang == "arabic":
        REGULAR, BOLD = ShapedFace(False), ShapedFace(True)
    else:
        REGULAR, BOLD = LATIN_REGULAR, LATIN_BOLD


def wrap(text, face, size, width):
    lines, line = [], ""
    # Only plain spaces break: a no-break space (French "capitaine\u00a0!") holds its neighbours together.
    for word in [w for w in text.split(" ") if w]:
        trial = (line + " " + word) if line else word
        if not line or face.width(trial, size) <= width:
            line = trial
        else:
            lines.append(line)
            line = word
    if line:
        lines.append(line)
    return lines


def fit(text, face, size, width, height, leading=1.25, min_size=10):
    """Largest size up to `size` whose wrapped lines fit the box; the lines and that size."""
    size = int(round(size * L.scale(LANG)))
    leading = leading * line_factor()
    while True:
        lines = wrap(text, face, size, width)
        widest = max((face.width(l, size) for l in lines), default=0)
        if (len(lines) * size * leading <= height and widest <= width) or size <= min_size:
            if size <= min_size and (len(lines) * size * leading > height or widest > width):
                print("warning: text does not fit its box: %r" % text, file=sys.stderr)
            return lines, size
        size -= 1


def line_factor():
    """Arabic letters reach further above and below the line: its lines stand further apart."""
    return 1.2 if LANG == "arabic" else 1.0


def text_block(lines, size, cx, cy, bold=False, fill=INK, leading=1.25, anchor="middle"):
    """Lines centred on (cx, cy); cx is the left edge when anchor is "start"."""
    leading = leading * line_factor()
    top = cy - (len(lines) - 1) * size * leading / 2
    weight = ' font-weight="bold"' if bold else ""
    out = []
    for i, line in enumerate(lines):
        y = top + i * size * leading + size * 0.36
        out.append('<text x="%.1f" y="%.1f" font-family="%s"%s font-size="%d" text-anchor="%s" fill="%s"%s>%s</text>'
                   % (cx, y, L.family(LANG), weight, size, anchor, fill, L.direction(LANG), escape(line)))
    return "\n".join(out)


def svg(w, h, body, scale=2):
    return ('<?xml version="1.0" encoding="UTF-8"?>\n<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" '
            'viewBox="0 0 %d %d">\n<defs>%s</defs>\n%s\n</svg>\n' % (w * scale, h * scale, w, h, DEFS, body))


def save(name, doc, png, w, h, scale=2):
    os.makedirs(OUT, exist_ok=True)
    path = os.path.join(OUT, name + ".svg")
    with open(path, "w", encoding="utf-8") as f:
        f.write(doc)
    manifest.append((os.path.relpath(path, HERE), png, w * scale, h * scale))


# ---------------------------------------------------------------- figures (drawn in a 200x220 box)

HERALD = """
<path d="M52 214 L64 118 Q80 98 100 100 Q122 100 134 118 L148 214 Z" fill="#1f3a6b" stroke="#5a3410" stroke-width="4"/>
<path d="M64 146 H136" stroke="#d39a3a" stroke-width="7"/>
<path d="M60 188 H142" stroke="#d39a3a" stroke-width="4" stroke-dasharray="8 5"/>
<circle cx="100" cy="74" r="28" fill="#b8683a" stroke="#5a3410" stroke-width="4"/>
<path d="M70 70 Q72 38 100 40 Q128 40 130 66 L128 92 L120 74 Q100 62 80 74 L72 92 Z" fill="#1b1b2e"/>
<path d="M80 74 Q100 62 120 74" fill="none" stroke="#d39a3a" stroke-width="5"/>
<circle cx="110" cy="76" r="3.5" fill="#1b1b2e"/>
<path d="M104 92 Q110 95 116 91" stroke="#5a3410" stroke-width="3" fill="none" stroke-linecap="round"/>
<path d="M124 88 L182 44" stroke="#d39a3a" stroke-width="8" stroke-linecap="round"/>
<path d="M176 34 L198 26 L192 58 Z" fill="#d39a3a" stroke="#7a4e1d" stroke-width="3"/>
<path d="M132 130 Q150 112 152 88" stroke="#b8683a" stroke-width="12" stroke-linecap="round" fill="none"/>
<rect x="10" y="128" width="58" height="22" rx="10" fill="#f3e4bf" stroke="#7a4e1d" stroke-width="3" transform="rotate(-18 39 139)"/>
<circle cx="39" cy="140" r="7" fill="#a3322a"/>"""

PIRATE = """
<path d="M40 216 L56 122 Q78 100 100 102 Q124 100 144 122 L160 216 Z" fill="#f1e2b6" stroke="#2a1a0c" stroke-width="4"/>
<path d="M50 150 H150 M46 176 H154 M42 202 H158" stroke="#a3322a" stroke-width="8"/>
<path d="M70 110 L100 150 L130 110" fill="#5e1a0e" stroke="#2a1a0c" stroke-width="3"/>
<circle cx="100" cy="72" r="30" fill="#b8683a" stroke="#2a1a0c" stroke-width="4"/>
<path d="M70 88 Q74 126 100 128 Q126 126 130 88 Q118 100 100 98 Q82 100 70 88 Z" fill="#1b1b2e"/>
<path d="M68 64 Q70 30 100 32 Q132 30 134 60 Q100 48 68 64 Z" fill="#a3322a" stroke="#2a1a0c" stroke-width="3"/>
<path d="M132 56 L156 44 L150 66 Z" fill="#a3322a" stroke="#2a1a0c" stroke-width="3"/>
<circle cx="88" cy="72" r="8" fill="#1b1b2e"/>
<path d="M70 62 L128 84" stroke="#1b1b2e" stroke-width="3"/>
<circle cx="114" cy="74" r="3.5" fill="#1b1b2e"/>
<path d="M150 214 L150 140 Q176 120 178 84" stroke="#b8683a" stroke-width="12" stroke-linecap="round" fill="none"/>
<path d="M176 92 Q196 50 168 16 Q190 56 168 92 Z" fill="#d8dde0" stroke="#2a1a0c" stroke-width="3"/>
<rect x="166" y="88" width="22" height="8" rx="3" fill="#d39a3a" stroke="#2a1a0c" stroke-width="2"/>"""

FIGURES = {"herald": HERALD, "pirate": PIRATE}


def portrait(x, y, w, h, who, name, name_size=15):
    """A framed portrait on a sea-blue ground with the speaker's name on a ribbon below."""
    ribbon = 34 if name else 0
    s = min(w / 200, (h - ribbon) / 220)
    fx = x + (w - 200 * s) / 2
    fy = y + (h - ribbon - 220 * s) / 2 + 4
    label = ""
    if name:
        lines, size = fit(name, BOLD, name_size, w - 20, 26)
        label = ('<rect x="%d" y="%d" width="%d" height="30" rx="6" fill="url(#rim)" stroke="%s" stroke-width="2.5"/>\n'
                 % (x + 6, y + h - 34, w - 12, INK)) + text_block(lines, size, x + w / 2, y + h - 19, bold=True)
    return """<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="12" fill="url(#sea)" stroke="{ink}" stroke-width="3"/>
<path d="M{x1} {sy} Q{cx} {sy2} {x2} {sy}" stroke="#f1e2b6" stroke-width="2" fill="none" opacity="0.5"/>
<g transform="translate({fx:.1f} {fy:.1f}) scale({s:.3f})">{fig}</g>
{label}""".format(x=x, y=y, w=w, h=h, ink=INK, x1=x + 10, x2=x + w - 10, cx=x + w / 2, sy=y + h * 0.45,
                  sy2=y + h * 0.38, fx=fx, fy=fy, s=s, fig=FIGURES[who], label=label)


def frame(w, h):
    """The card: shadow, bronze rim, papyrus with the chart's grid, blue ink border."""
    grid_v = " ".join("M%d 10 V%d" % (gx, h - 10) for gx in range(60, w, 60))
    grid_h = " ".join("M10 %d H%d" % (gy, w - 10) for gy in range(60, h, 60))
    return """<rect x="6" y="8" width="{w6}" height="{h6}" rx="18" fill="{ink}" opacity="0.35"/>
<rect x="2" y="2" width="{w6}" height="{h6}" rx="18" fill="url(#rim)" stroke="{ink}" stroke-width="3"/>
<rect x="9" y="9" width="{w18}" height="{h18}" rx="12" fill="url(#card)" stroke="{ink}" stroke-width="2"/>
<path d="{gv} {gh}" stroke="#cfae6c" stroke-width="1.2" opacity="0.45"/>
<rect x="15" y="15" width="{w30}" height="{h30}" rx="9" fill="none" stroke="{blue}" stroke-width="2.5"/>""".format(
        w6=w - 8, h6=h - 10, w18=w - 22, h18=h - 24, w30=w - 34, h30=h - 36, ink=INK, blue=BLUE_INK, gv=grid_v, gh=grid_h)


def speech_scroll(x, y, w, h, tail_to):
    """An unrolled scroll with a speech tail pointing at the speaker."""
    tx, ty = tail_to
    return """<path d="M{x} {t1} L{tx} {ty} L{x} {t2} Z" fill="#fbf1d6" stroke="{ink}" stroke-width="2.5" stroke-linejoin="round"/>
<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="6" fill="url(#scroll)" stroke="{ink}" stroke-width="2.5"/>
<path d="M{x} {t1} L{x} {t2}" stroke="#fbf1d6" stroke-width="4"/>
<rect x="{lx}" y="{ry}" width="16" height="{rh}" rx="8" fill="url(#roll)" stroke="{ink}" stroke-width="2.5"/>
<rect x="{rx}" y="{ry}" width="16" height="{rh}" rx="8" fill="url(#roll)" stroke="{ink}" stroke-width="2.5"/>
<path d="M{a} {b} H{c}" stroke="{ochre}" stroke-width="2" stroke-dasharray="10 6" opacity="0.8"/>
<path d="M{a} {d} H{c}" stroke="{ochre}" stroke-width="2" stroke-dasharray="10 6" opacity="0.8"/>""".format(
        x=x, y=y, w=w, h=h, tx=tx, ty=ty, t1=ty - 16, t2=ty + 16, ink=INK, lx=x - 10, rx=x + w - 6, ry=y - 6,
        rh=h + 12, a=x + 18, c=x + w - 18, b=y + 10, d=y + h - 10, ochre=OCHRE)


def socket(cx, cy, r):
    """The recess the step's round button sits in."""
    return ('<circle cx="%d" cy="%d" r="%d" fill="%s" opacity="0.28"/>'
            '<circle cx="%d" cy="%d" r="%d" fill="none" stroke="%s" stroke-width="3" stroke-dasharray="5 5"/>'
            % (cx, cy, r, BLUE_INK, cx, cy, r + 6, BROWN))


# ---------------------------------------------------------------- pictures

CARD_W, CARD_H = 880, 240  # canvas units; the template places the button at (800, 120)


def step_card(texts, step, who):
    speaker = texts["speakerHerald" if who == "herald" else "speakerPirate"]
    sx, sy, sw, sh = 244, 30, 484, 180
    lines, size = fit(texts[step], REGULAR, 24, sw - 52, sh - 26)
    body = (frame(CARD_W, CARD_H) + portrait(26, 22, 188, 196, who, speaker)
            + speech_scroll(sx, sy, sw, sh, (218, 100))
            + text_block(lines, size, sx + sw / 2, sy + sh / 2)
            + socket(800, 120, 66))
    return svg(CARD_W, CARD_H, body)


def begin_button(title, hint, w, h, face, seal):
    t_lines, t_size = fit(title, BOLD, 30 if h > 130 else 27, w - 150, 40, min_size=16)
    # the hint sits between the dashed rule and the plate's lower edge
    h_lines, h_size = fit(hint, REGULAR, 18 if h > 130 else 16, w - 150, h - 84 if h > 130 else h - 78, min_size=10)
    cx = 96 + (w - 110) / 2
    return svg(w, h, """<rect x="6" y="8" width="{w8}" height="{h10}" rx="20" fill="{ink}" opacity="0.35"/>
<rect x="2" y="2" width="{w8}" height="{h10}" rx="20" fill="url(#rim)" stroke="{ink}" stroke-width="3"/>
<rect x="10" y="10" width="{w24}" height="{h26}" rx="14" fill="url(#{face})" stroke="{ink}" stroke-width="2"/>
<circle cx="56" cy="{cy}" r="36" fill="url(#sea)" stroke="{ink}" stroke-width="3"/>
<g transform="translate(56 {cy})" stroke="{ink}" stroke-width="3" stroke-linejoin="round" stroke-linecap="round">{seal}</g>
{title}
<path d="M{a} {ly} H{b}" stroke="{ochre}" stroke-width="2" stroke-dasharray="8 5"/>
{hint}""".format(w8=w - 8, h10=h - 10, w24=w - 24, h26=h - 26, ink=INK, face=face, cy=(h - 4) / 2, seal=seal,
                 title=text_block(t_lines, t_size, cx, 40 if h > 130 else 35, bold=True),
                 a=110, b=w - 24, ly=66 if h > 130 else 56, ochre=OCHRE, hint=text_block(
                     h_lines, h_size, cx, (70 + h - 14) / 2 if h > 130 else (58 + h - 18) / 2)))


SEAL_BEGIN = '<path d="M-12 -18 L18 0 L-12 18 Z" fill="#f1e2b6"/>'
SEAL_SKIP = '<path d="M-20 -16 L-2 0 L-20 16 Z M0 -16 L18 0 L0 16 Z" fill="#f1e2b6"/>'


def close_button(text):
    lines, size = fit(text, BOLD, 34, 250, 60, min_size=16)
    return svg(400, 104, """<rect x="8" y="10" width="388" height="90" rx="45" fill="{ink}" opacity="0.35"/>
<rect x="4" y="4" width="388" height="90" rx="45" fill="url(#rim)" stroke="{ink}" stroke-width="4"/>
<rect x="14" y="13" width="368" height="72" rx="36" fill="url(#sheet)" stroke="{ink}" stroke-width="3"/>
<circle cx="54" cy="49" r="30" fill="url(#sea)" stroke="{ink}" stroke-width="3"/>
<g transform="translate(54 49)" stroke="{ink}" stroke-width="3" stroke-linecap="round">
<path d="M-14 14 L12 -12" stroke-width="7"/><path d="M-14 14 L12 -12" stroke="#f1e2b6" stroke-width="3"/>
<path d="M6 -18 L18 -18 L18 -6 Z" fill="#f1e2b6"/><path d="M-18 6 L-6 18" stroke="#d39a3a" stroke-width="5"/></g>
{text}""".format(ink=INK, text=text_block(lines, size, 228, 49, bold=True)))


def begin_card():
    w, h = 820, 440
    body = frame(w, h) + portrait(30, 30, 250, 380, "herald", "")
    # the winged sun of the city gates over the answers
    body += """<g transform="translate(546 52)" stroke="{ink}" stroke-width="2.5" stroke-linejoin="round">
<path d="M-30 0 Q-120 -22 -190 4 Q-120 -2 -30 14 Z" fill="#d39a3a"/>
<path d="M30 0 Q120 -22 190 4 Q120 -2 30 14 Z" fill="#d39a3a"/>
<circle cx="0" cy="4" r="22" fill="#a3322a"/><circle cx="0" cy="4" r="10" fill="#e2a94a"/></g>""".format(ink=INK)
    return svg(w, h, body)


ICONS = {
    # a temple gate: the city
    "btnOpenCity": '<path d="M-30 26 V-6 H30 V26 Z" fill="#f1e2b6"/><path d="M-36 -6 L0 -30 L36 -6 Z" fill="#d39a3a"/>'
                   '<path d="M-18 26 V4 M0 26 V4 M18 26 V4" stroke-width="4"/><rect x="-8" y="8" width="16" height="18" fill="#1f426b"/>',
    # a rolled scroll: the mission list
    "btnOpenMissionList": '<rect x="-26" y="-22" width="52" height="44" rx="4" fill="#f1e2b6"/>'
                          '<rect x="-32" y="-26" width="12" height="52" rx="6" fill="#d39a3a"/><rect x="20" y="-26" width="12" height="52" rx="6" fill="#d39a3a"/>'
                          '<path d="M-14 -10 H14 M-14 0 H14 M-14 10 H8" stroke-width="3"/>',
    # a sealed order: the first mission
    "btnOpenMission1": '<rect x="-26" y="-24" width="52" height="48" rx="4" fill="#f1e2b6"/>'
                       '<path d="M-16 -12 H16 M-16 -2 H10" stroke-width="3"/><circle cx="8" cy="12" r="11" fill="#a3322a"/>'
                       '<path d="M2 22 L-2 32 M14 22 L18 32" stroke="#a3322a" stroke-width="4"/>',
    # an eye over the waves: find the target
    "btnOpenMission2": '<path d="M-32 -4 Q0 -30 32 -4 Q0 22 -32 -4 Z" fill="#f1e2b6"/><circle cx="0" cy="-4" r="10" fill="#1f426b"/>'
                       '<circle cx="0" cy="-4" r="4" fill="#2a1a0c"/><path d="M-28 22 Q-14 14 0 22 Q14 30 28 22" fill="none" stroke="#f1e2b6" stroke-width="4"/>',
    # a bronze ram: attack
    "btnOpenMission3": '<path d="M-32 10 L8 10 L32 0 L8 -10 L-32 -10 Z" fill="#d39a3a"/><path d="M8 -10 L8 10 M-6 -10 L-6 10" stroke-width="3"/>'
                       '<path d="M-30 22 Q-15 14 0 22 Q15 30 30 22" fill="none" stroke="#f1e2b6" stroke-width="4"/>',
    # the cinema eye
    "btnOpenCinema1": '<path d="M-34 0 Q0 -30 34 0 Q0 30 -34 0 Z" fill="#f1e2b6"/><circle cx="0" cy="0" r="13" fill="#1f426b"/>'
                      '<circle cx="0" cy="0" r="5" fill="#2a1a0c"/>',
    # back to the follow camera
    "btnOpenCinema2": '<path d="M18 -20 A24 24 0 1 1 -22 -8" fill="none" stroke="#f1e2b6" stroke-width="8"/>'
                      '<path d="M-32 -24 L-14 -26 L-20 -6 Z" fill="#f1e2b6"/>',
}


def round_button(symbol):
    return svg(124, 124, """<circle cx="62" cy="65" r="56" fill="{ink}" opacity="0.35"/>
<circle cx="62" cy="61" r="56" fill="url(#rim)" stroke="{ink}" stroke-width="4"/>
<circle cx="62" cy="61" r="45" fill="url(#sea)" stroke="{ink}" stroke-width="3"/>
<circle cx="62" cy="61" r="50.5" fill="none" stroke="#f1e2b6" stroke-width="1.6" stroke-dasharray="3 4" opacity="0.85"/>
<g transform="translate(62 61)" stroke="{ink}" stroke-width="3" stroke-linejoin="round" stroke-linecap="round">{s}</g>""".format(
        ink=INK, s=symbol))


def final_card():
    w, h = 800, 420
    return svg(w, h, """<rect x="8" y="12" width="{a}" height="{b}" rx="18" fill="{ink}" opacity="0.35"/>
<rect x="4" y="4" width="{a}" height="{b}" rx="18" fill="url(#sheet)" stroke="{ink}" stroke-width="5"/>
<rect x="16" y="16" width="{c}" height="{d}" rx="10" fill="none" stroke="{blue}" stroke-width="5"/>
<rect x="26" y="26" width="{e}" height="16" fill="url(#meander)"/>
<rect x="26" y="{f}" width="{e}" height="16" fill="url(#meander)"/>""".format(
        a=w - 12, b=h - 16, c=w - 32, d=h - 36, e=w - 52, f=h - 46, ink=INK, blue=BLUE_INK))


def final_row():
    return svg(700, 96, """<rect x="2" y="2" width="696" height="92" rx="14" fill="#fbf1d6" opacity="0.85" stroke="{brown}" stroke-width="2"/>
<circle cx="52" cy="48" r="42" fill="{blue}" opacity="0.18"/>""".format(brown=BROWN, blue=BLUE_INK))


# Which step card each folder is, and who speaks on it.
STEPS = [
    ("Pirates1OpenCity", "herald"),
    ("Pirates2OpenMission", "herald"),
    ("Pirates3OpenMission", "herald"),
    ("Pirates4OpenMission", "herald"),
    ("Pirates5OpenMission", "herald"),
    ("Pirates6OpenCinema", "pirate"),
    ("Pirates7OpenCinema", "pirate"),
]


def read_table(path):
    texts = {}
    for el in ET.parse(path).getroot().iter("tutorial"):
        if el.get("name") is not None:
            texts[el.get("name")] = el.get("text", "")  # the last entry of a name wins, as in the game
    return texts


def languages():
    return L.languages()


NEEDED = (["speakerHerald", "speakerPirate", "btnBeginTutorialPirates", "btnBeginTutorialPiratesHint",
           "btnSkipTutorial", "btnSkipTutorialHint", "Pirates8Final"] + [s for s, _ in STEPS])


def main():
    save("begin_card", begin_card(), "Tutorial/Sprites/begin_card.png", 820, 440)
    save("final_card", final_card(), "Tutorial/Sprites/final_card.png", 800, 420)
    save("final_row", final_row(), "Tutorial/Sprites/final_row.png", 700, 96)
    for name, symbol in ICONS.items():
        save(name, round_button(symbol), "Tutorial/Sprites/%s.png" % name, 124, 124)
    missing = 0
    for lang in languages():
        table = os.path.join(TABLES, lang + ".xml")
        if not os.path.exists(table):
            print("warning: no tutorial table for language %r (%s)" % (lang, os.path.relpath(table, CONTENT)),
                  file=sys.stderr)
            missing += 1
            continue
        texts = read_table(table)
        set_language(lang)
        absent = [k for k in NEEDED if k not in texts]
        if absent:
            raise SystemExit("%s lacks %s" % (os.path.relpath(table, CONTENT), ", ".join(absent)))
        folder = "XML_Store/XML_tutorial/"
        for step, who in STEPS:
            save("%s_%s" % (step, lang), step_card(texts, step, who), folder + "%s/%s.png" % (step, lang), CARD_W, CARD_H)
        save("btnBeginTutorialPirates_" + lang,
             begin_button(texts["btnBeginTutorialPirates"], texts["btnBeginTutorialPiratesHint"], 480, 140, "sheet", SEAL_BEGIN),
             folder + "btnBeginTutorialPirates/%s.png" % lang, 480, 140)
        save("btnSkipTutorial_" + lang,
             begin_button(texts["btnSkipTutorial"], texts["btnSkipTutorialHint"], 480, 120, "scroll", SEAL_SKIP),
             folder + "btnSkipTutorial/%s.png" % lang, 480, 120)
        save("Pirates8Final_" + lang, close_button(texts["Pirates8Final"]), folder + "Pirates8Final/%s.png" % lang, 400, 104)
    with open(os.path.join(OUT, "manifest.txt"), "w", encoding="utf-8") as f:
        f.write("# svg (under tools/art/)  png (under content/)  width  height\n")
        for row in manifest:
            f.write("%s %s %d %d\n" % row)
    print("wrote %d tutorial pictures' sources%s" % (len(manifest), " (%d language(s) without a table)" % missing if missing else ""))


if __name__ == "__main__":
    main()
