"""Advance widths of a TrueType font, so pictures can be sized to the text drawn in them.

Reads the font's cmap (format 4, the Basic Multilingual Plane) and hmtx tables with
nothing but the standard library; kerning is left out, which errs on the wide side.
"""
import struct

_cache = {}


def _font(path):
    if path in _cache:
        return _cache[path]
    data = open(path, "rb").read()
    num = struct.unpack(">H", data[4:6])[0]
    tables = {}
    for i in range(num):
        tag, _, offset, length = struct.unpack(">4sLLL", data[12 + 16 * i:28 + 16 * i])
        tables[tag.decode("latin-1")] = (offset, length)
    units = struct.unpack(">H", data[tables["head"][0] + 18:tables["head"][0] + 20])[0]
    metrics = struct.unpack(">H", data[tables["hhea"][0] + 34:tables["hhea"][0] + 36])[0]
    hmtx = tables["hmtx"][0]
    advances = [struct.unpack(">H", data[hmtx + 4 * i:hmtx + 4 * i + 2])[0] for i in range(metrics)]
    cmap = tables["cmap"][0]
    glyphs = {}
    count = struct.unpack(">H", data[cmap + 2:cmap + 4])[0]
    for i in range(count):
        platform, encoding, offset = struct.unpack(">HHL", data[cmap + 4 + 8 * i:cmap + 12 + 8 * i])
        sub = cmap + offset
        if struct.unpack(">H", data[sub:sub + 2])[0] != 4 or (platform, encoding) not in ((3, 1), (0, 3)):
            continue
        segs = struct.unpack(">H", data[sub + 6:sub + 8])[0] // 2
        ends = struct.unpack(">%dH" % segs, data[sub + 14:sub + 14 + 2 * segs])
        base = sub + 16 + 2 * segs
        starts = struct.unpack(">%dH" % segs, data[base:base + 2 * segs])
        deltas = struct.unpack(">%dh" % segs, data[base + 2 * segs:base + 4 * segs])
        ranges_at = base + 4 * segs
        ranges = struct.unpack(">%dH" % segs, data[ranges_at:ranges_at + 2 * segs])
        for s in range(segs):
            for c in range(starts[s], min(ends[s], 0xFFFE) + 1):
                if ranges[s] == 0:
                    g = (c + deltas[s]) & 0xFFFF
                else:
                    at = ranges_at + 2 * s + ranges[s] + 2 * (c - starts[s])
                    g = struct.unpack(">H", data[at:at + 2])[0]
                    if g:
                        g = (g + deltas[s]) & 0xFFFF
                glyphs[c] = g
        break
    _cache[path] = (units, advances, glyphs)
    return _cache[path]


def text_width(text, size, path="/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf"):
    """Width in the same units as size (an em) of text set in the font at path."""
    units, advances, glyphs = _font(path)
    total = 0
    for ch in text:
        g = glyphs.get(ord(ch), 0)
        total += advances[min(g, len(advances) - 1)]
    return total * size / units
