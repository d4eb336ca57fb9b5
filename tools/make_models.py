#!/usr/bin/env python3
"""Writes the battle's 3D models as glTF 2.0 binaries (.glb) from the
parametric descriptions in tools/models/*.json.

    python3 tools/make_models.py [--out content/BattleScene/Models]

Coordinates are the game's own: y up, +z forward (bow), +x right
(starboard), waterline at y = 0. A triangle (a, b, c) faces where
cross(b - a, c - a) points, as the engine draws it. Colours are written as
the engine shows them (no colour-space conversion). Standard library only.
"""
import argparse
import json
import math
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)


# --- small vector helpers ---------------------------------------------------

def add(a, b): return (a[0] + b[0], a[1] + b[1], a[2] + b[2])
def sub(a, b): return (a[0] - b[0], a[1] - b[1], a[2] - b[2])
def mul(a, s): return (a[0] * s, a[1] * s, a[2] * s)
def dot(a, b): return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]
def cross(a, b): return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])
def length(a): return math.sqrt(dot(a, a))
def lerp(a, b, t): return a + (b - a) * t
def lerp3(a, b, t): return (lerp(a[0], b[0], t), lerp(a[1], b[1], t), lerp(a[2], b[2], t))


def norm(a):
    n = length(a)
    return (a[0] / n, a[1] / n, a[2] / n) if n > 1e-12 else (0.0, 0.0, 0.0)


def rgba(c):
    return (c[0], c[1], c[2], c[3] if len(c) > 3 else 1.0)


# --- geometry ---------------------------------------------------------------

class Part:
    """One mesh of a model: one colour for all of it, or one per vertex."""

    def __init__(self, name, color=None, double_sided=False, metallic=0.0):
        self.name = name
        self.color = rgba(color) if color else None
        self.double_sided = double_sided
        self.metallic = metallic
        self.positions, self.normals, self.colors, self.indices = [], [], [], []

    def empty(self):
        return not self.indices

    def _vertex(self, p, n, c):
        self.positions.append(p)
        self.normals.append(n)
        self.colors.append(rgba(c) if c else (1.0, 1.0, 1.0, 1.0))
        return len(self.positions) - 1

    def grid(self, rows, inside=None, closed=False, color=None, colors=None, smooth=True, outward=True):
        """A surface through rows of points (all rows the same length), with
        smooth normals. Faces are turned away from `inside` (a point, or a
        function of a face centre giving the point); double-sided parts may
        leave it out. closed: each row wraps round to its first point."""
        nr, nc = len(rows), len(rows[0])
        quads = []
        for i in range(nr - 1):
            for j in range(nc if closed else nc - 1):
                jn = (j + 1) % nc
                quads.append(((i, j), (i + 1, j), (i + 1, jn), (i, jn)))
        tris = []
        for a, b, c, d in quads:
            tris.append((a, b, c))
            tris.append((a, c, d))
        pt = lambda ij: rows[ij[0]][ij[1]]
        if inside is not None:
            score = 0.0
            for t in tris:
                pa, pb, pc = pt(t[0]), pt(t[1]), pt(t[2])
                f = cross(sub(pb, pa), sub(pc, pa))
                centre = mul(add(add(pa, pb), pc), 1.0 / 3.0)
                ref = inside(centre) if callable(inside) else inside
                score += dot(f, sub(centre, ref))
            if (score < 0) == outward:
                tris = [(t[0], t[2], t[1]) for t in tris]
        if not smooth:
            for t in tris:
                pa, pb, pc = pt(t[0]), pt(t[1]), pt(t[2])
                n = norm(cross(sub(pb, pa), sub(pc, pa)))
                if n == (0.0, 0.0, 0.0):
                    continue
                idx = [self._vertex(pt(k), n, colors[k[0]][k[1]] if colors else color) for k in t]
                self.indices.extend(idx)
            return
        acc = {}
        for t in tris:
            pa, pb, pc = pt(t[0]), pt(t[1]), pt(t[2])
            f = cross(sub(pb, pa), sub(pc, pa))
            for k in t:
                acc[k] = add(acc.get(k, (0.0, 0.0, 0.0)), f)
        index = {}
        for i in range(nr):
            for j in range(nc):
                n = norm(acc.get((i, j), (0.0, 1.0, 0.0)))
                if n == (0.0, 0.0, 0.0):
                    n = (0.0, 1.0, 0.0)
                index[(i, j)] = self._vertex(rows[i][j], n, colors[i][j] if colors else color)
        for t in tris:
            pa, pb, pc = pt(t[0]), pt(t[1]), pt(t[2])
            if length(cross(sub(pb, pa), sub(pc, pa))) < 1e-12:
                continue  # where a row closes to one point
            self.indices.extend(index[k] for k in t)

    def fan(self, centre, ring, inside, color=None):
        """A flat cap: centre joined to a closed ring of points."""
        rows = [[centre] * len(ring), ring]
        self.grid(rows, inside=inside, closed=True, color=color, smooth=False)

    def box(self, centre, size, axes=((1, 0, 0), (0, 1, 0), (0, 0, 1)), color=None):
        """A box of size (sx, sy, sz) along the three axes."""
        ax = [norm(a) for a in axes]
        h = [s * 0.5 for s in size]
        corner = lambda i, j, k: add(add(add(centre, mul(ax[0], i * h[0])), mul(ax[1], j * h[1])), mul(ax[2], k * h[2]))
        faces = [
            [corner(1, -1, -1), corner(1, 1, -1), corner(1, 1, 1), corner(1, -1, 1)],
            [corner(-1, -1, -1), corner(-1, -1, 1), corner(-1, 1, 1), corner(-1, 1, -1)],
            [corner(-1, 1, -1), corner(-1, 1, 1), corner(1, 1, 1), corner(1, 1, -1)],
            [corner(-1, -1, -1), corner(1, -1, -1), corner(1, -1, 1), corner(-1, -1, 1)],
            [corner(-1, -1, 1), corner(1, -1, 1), corner(1, 1, 1), corner(-1, 1, 1)],
            [corner(-1, -1, -1), corner(-1, 1, -1), corner(1, 1, -1), corner(1, -1, -1)],
        ]
        for f in faces:
            self.grid([[f[0], f[1]], [f[3], f[2]]], inside=centre, color=color, smooth=False)

    def beam(self, a, b, width, height, up=(0, 1, 0), color=None):
        """A box from point a to point b, `width` across and `height` along up."""
        d = sub(b, a)
        fwd = norm(d)
        side = norm(cross(up, fwd))
        if side == (0.0, 0.0, 0.0):
            side = norm(cross((1, 0, 0), fwd))
        upv = cross(fwd, side)
        self.box(mul(add(a, b), 0.5), (width, height, length(d)), (side, upv, fwd), color)

    def tube(self, path, radii, sides=10, color=None, caps=True, colors=None):
        """A round tube along a path of points, with a radius at each point."""
        if not isinstance(radii, (list, tuple)):
            radii = [radii] * len(path)
        rings = []
        prev_n = None
        for i, p in enumerate(path):
            t = norm(sub(path[min(i + 1, len(path) - 1)], path[max(i - 1, 0)]))
            if prev_n is None:
                ref = (0, 1, 0) if abs(t[1]) < 0.9 else (1, 0, 0)
                n = norm(cross(t, ref))
            else:  # carried along the path so the tube does not twist
                n = norm(sub(prev_n, mul(t, dot(prev_n, t))))
            prev_n = n
            bn = cross(t, n)
            rings.append([add(p, add(mul(n, radii[i] * math.cos(2 * math.pi * k / sides)),
                                     mul(bn, radii[i] * math.sin(2 * math.pi * k / sides)))) for k in range(sides)])

        def nearest(c):
            return min(path, key=lambda q: length(sub(q, c)))

        cols = [[colors[i]] * sides for i in range(len(path))] if colors else None
        self.grid(rings, inside=nearest, closed=True, color=color, colors=cols)
        if caps:
            c0 = colors[0] if colors else color
            c1 = colors[-1] if colors else color
            if radii[0] > 1e-6:
                self.fan(path[0], rings[0], inside=path[1], color=c0)
            if radii[-1] > 1e-6:
                self.fan(path[-1], rings[-1], inside=path[-2], color=c1)

    def disc(self, centre, normal, radius, thickness, sides=16, color=None, rim_color=None):
        """A round shield or plate facing along `normal`."""
        n = norm(normal)
        a = mul(n, thickness * 0.5)
        self.tube([sub(centre, a), add(centre, a)], radius, sides,
                  colors=[rim_color or color, color] if rim_color else None, color=None if rim_color else color)

    def ellipsoid(self, centre, radii, rings=10, segments=14, color=None, bump=None):
        rows = []
        for i in range(rings + 1):
            v = math.pi * i / rings
            row = []
            for k in range(segments):
                u = 2 * math.pi * k / segments
                s = 1.0 + (bump(u, v) if bump else 0.0)
                row.append(add(centre, (radii[0] * math.sin(v) * math.cos(u) * s, radii[1] * math.cos(v) * s,
                                        radii[2] * math.sin(v) * math.sin(u) * s)))
            rows.append(row)
        self.grid(rows, inside=centre, closed=True, color=color)


class Model:
    def __init__(self):
        self.parts = {}

    def part(self, name, color=None, double_sided=False, metallic=0.0):
        if name not in self.parts:
            self.parts[name] = Part(name, color, double_sided, metallic)
        return self.parts[name]

    def bounds(self):
        ps = [p for part in self.parts.values() for p in part.positions]
        return tuple(min(p[i] for p in ps) for i in range(3)), tuple(max(p[i] for p in ps) for i in range(3))


# --- glTF 2.0 binary --------------------------------------------------------

def write_glb(model, path):
    parts = [p for p in model.parts.values() if not p.empty()]
    bin_data = bytearray()
    views, accessors, meshes, nodes, materials = [], [], [], [], []
    material_index = {}

    def view(data, target):
        while len(bin_data) % 4:
            bin_data.append(0)
        views.append({"buffer": 0, "byteOffset": len(bin_data), "byteLength": len(data), "target": target})
        bin_data.extend(data)
        return len(views) - 1

    def accessor(values, kind, comps):
        flat = [x for v in values for x in v] if comps > 1 else list(values)
        if kind == "index":
            data = struct.pack("<%dI" % len(flat), *flat)
            acc = {"bufferView": view(data, 34963), "componentType": 5125, "count": len(flat), "type": "SCALAR"}
        else:
            data = struct.pack("<%df" % len(flat), *flat)
            acc = {"bufferView": view(data, 34962), "componentType": 5126, "count": len(values),
                   "type": {3: "VEC3", 4: "VEC4"}[comps]}
            if kind == "position":
                acc["min"] = [min(v[i] for v in values) for i in range(3)]
                acc["max"] = [max(v[i] for v in values) for i in range(3)]
        accessors.append(acc)
        return len(accessors) - 1

    for part in parts:
        color = part.color or (1.0, 1.0, 1.0, 1.0)
        key = (tuple(round(c, 4) for c in color), part.double_sided, part.metallic)
        if key not in material_index:
            material_index[key] = len(materials)
            materials.append({
                "name": "m%d" % len(materials),
                "pbrMetallicRoughness": {"baseColorFactor": [round(c, 4) for c in color],
                                         "metallicFactor": part.metallic, "roughnessFactor": 0.8},
                "doubleSided": part.double_sided})
        attributes = {"POSITION": accessor(part.positions, "position", 3),
                      "NORMAL": accessor(part.normals, "normal", 3)}
        if part.color is None:
            attributes["COLOR_0"] = accessor(part.colors, "color", 4)
        meshes.append({"name": part.name, "primitives": [{
            "attributes": attributes, "indices": accessor(part.indices, "index", 1),
            "material": material_index[key], "mode": 4}]})
        nodes.append({"name": part.name, "mesh": len(meshes) - 1})

    while len(bin_data) % 4:
        bin_data.append(0)
    doc = {"asset": {"version": "2.0", "generator": "Galleys make_models.py"},
           "scene": 0, "scenes": [{"nodes": list(range(len(nodes)))}], "nodes": nodes, "meshes": meshes,
           "materials": materials, "accessors": accessors, "bufferViews": views,
           "buffers": [{"byteLength": len(bin_data)}]}
    text = json.dumps(doc, separators=(",", ":")).encode("utf-8")
    while len(text) % 4:
        text += b" "
    total = 12 + 8 + len(text) + 8 + len(bin_data)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(struct.pack("<III", 0x46546C67, 2, total))
        f.write(struct.pack("<II", len(text), 0x4E4F534A))
        f.write(text)
        f.write(struct.pack("<II", len(bin_data), 0x004E4942))
        f.write(bin_data)


# --- ships ------------------------------------------------------------------

class Hull:
    """The hull lines of one ship: half-breadth, keel and sheer along the length."""

    def __init__(self, c):
        self.L, self.B, self.D = c["L"], c["B"], c["D"]
        self.round = c.get("round", False)
        L = self.L
        # Warships keep the last stretch of the bow for the ram.
        self.z_bow = 0.5 * L - (0.075 * L if c["ram"] else 0.07 * L)
        self.z_stern = -0.455 * L
        self.sheer = c["sheer"]
        self.draft = c["draft"]
        self.n = 3.2 if self.round else 2.3     # section fullness
        self.eb = 2.4 if self.round else 2.6    # bow, full enough to carry its weapons
        self.es = 2.6 if self.round else 4.0
        self.midbody = 0.15 if self.round else 0.25

    def u(self, z):
        """-1 at the stern end, +1 at the bow end."""
        mid = 0.5 * (self.z_bow + self.z_stern)
        half = 0.5 * (self.z_bow - self.z_stern)
        return max(-1.0, min(1.0, (z - mid) / half))

    def half_breadth(self, z):
        u = self.u(z)
        e = self.eb if u > 0 else self.es
        # Parallel in the middle, where the side weapons stand; fair lines to the ends.
        w = max(0.0, (abs(u) - self.midbody) / (1.0 - self.midbody))
        return 0.5 * self.B * max(0.0, 1.0 - w ** e) ** 0.5

    def gunwale(self, z):
        u = self.u(z)
        return self.D + self.sheer * abs(u) ** 3

    def keel(self, z):
        u = self.u(z)
        rise = 0.25 if u > 0 else 0.7   # the bow keeps its forefoot low for the ram
        return -self.draft * (1.0 - rise * u * u)

    def section_y(self, z, th):
        k, h = self.keel(z), self.gunwale(z)
        return k + (h - k) * (1.0 - math.cos(th) ** (2.0 / self.n))

    def section_x(self, z, th):
        return self.half_breadth(z) * math.sin(th) ** (2.0 / self.n)

    def theta_at(self, z, y):
        """The section angle where the side reaches height y."""
        k, h = self.keel(z), self.gunwale(z)
        f = min(1.0, max(0.0, (y - k) / (h - k)))
        return math.acos(max(0.0, 1.0 - f) ** (self.n / 2.0))

    def side_point(self, z, y, side):
        th = self.theta_at(z, y)
        return (side * self.section_x(z, th), y, z)

    def stations(self, count):
        # Closer together towards the ends, where the lines turn.
        return [self.z_stern + (self.z_bow - self.z_stern) * (0.5 - 0.5 * math.cos(math.pi * i / count))
                for i in range(count + 1)]


def build_ship(name, c, liv):
    m = Model()
    h = Hull(c)
    L, B, D = h.L, h.B, h.D
    zs = h.stations(40)
    axis = lambda p: (0.0, 0.2 * D, max(h.z_stern, min(h.z_bow, p[2])))

    # Outer shell: bottom colour below the boot-top, planking above.
    boot = 0.06
    shell = m.part("Hull")
    for side in (-1, 1):
        rows, cols = [], []
        for z in zs:
            tb = h.theta_at(z, boot)
            # The nearest sample moves to the boot-top and gets a twin, for a crisp line.
            ths = [math.pi / 2 * j / 14 for j in range(15)]
            near = min(range(1, 14), key=lambda j: abs(ths[j] - tb))
            ths[near] = tb
            ths.insert(near + 1, min(tb + 1e-4, 0.5 * (tb + ths[near + 1])))
            row = [(side * h.section_x(z, t), h.section_y(z, t), z) for t in ths]
            rows.append(row)
            cols.append([liv["bottom"] if t <= tb else liv["hull"] for t in ths])
        shell.grid(rows, inside=axis, colors=cols)

    # Deck flat at D, the bulwarks inside the rising ends, and the gunwale cap.
    deck = m.part("Deck")
    t = 0.07
    dz = [z for z in zs if h.half_breadth(z) > 0.05]
    rows = []
    for z in dz:
        xd = max(0.0, h.side_point(z, D, 1)[0] - 0.01)
        rows.append([(-xd + 2 * xd * k / 4, D, z) for k in range(5)])
    deck.grid(rows, inside=(0, D - 1, 0), color=liv["deck"])
    for side in (-1, 1):
        inner, cap = [], []
        for z in zs:
            xg = h.section_x(z, math.pi / 2)
            xd = h.side_point(z, D, 1)[0]
            yg = h.gunwale(z)
            ti = min(t, 0.45 * xg)
            inner.append([(side * max(0.0, xd - ti), D, z), (side * max(0.0, xg - ti), yg, z)])
            cap.append([(side * max(0.0, xg - ti), yg, z), (side * xg, yg, z)])
        deck.grid(inner, inside=lambda p, s=side: (s * (abs(p[0]) + 1), p[1], p[2]), color=liv["bulwark"])
        deck.grid(cap, inside=lambda p: (p[0], p[1] - 1, p[2]), color=liv["posts"])

    # Wales: painted strakes along the sheer.
    trim = m.part("Trim")
    tz = [z for z in zs if h.half_breadth(z) > 0.12][1:-1]
    for side in (-1, 1):
        for k, (drop, col) in enumerate(((0.10, liv["trim"][1]), (0.24, liv["trim"][0]), (0.36, liv["trim"][2]))):
            path = []
            for z in tz:
                y = h.gunwale(z) - drop * (0.6 + 0.4 * D)
                px = h.side_point(z, y, side)
                path.append((px[0] + side * 0.015, y, z))
            trim.tube(path, 0.035 + 0.015 * (k == 1), sides=6, color=col)

    # Stem and stern posts rising from the ends.
    posts = m.part("Posts")
    zb, zt = h.z_bow, h.z_stern
    yb, yt = h.gunwale(zb), h.gunwale(zt)
    rs = 0.06 + 0.018 * B
    if c["ram"]:
        stem = [(0, h.keel(zb) + 0.35, zb - 0.25), (0, 0.5 * yb, zb), (0, yb, zb + 0.02 * L),
                (0, yb + 0.6 * c["stem"], zb + 0.035 * L), (0, yb + c["stem"], zb + 0.03 * L)]
    else:
        stem = [(0, h.keel(zb) + 0.2, zb - 0.3), (0, 0.5 * yb, zb), (0, yb, zb + 0.02 * L),
                (0, yb + c["stem"], zb + 0.03 * L)]
    posts.tube(stem, [rs * 1.6, rs * 1.4, rs * 1.2, rs, rs * 0.8][:len(stem)], sides=10, color=liv["posts"])
    sr = c["stern"]
    stern = [(0, h.keel(zt) + 0.2, zt + 0.3), (0, 0.55 * yt, zt), (0, yt + 0.25 * sr, zt - 0.02 * L),
             (0, yt + 0.65 * sr, zt - 0.028 * L), (0, yt + 0.95 * sr, zt - 0.018 * L),
             (0, yt + 1.05 * sr, zt + 0.0 * L), (0, yt + 0.95 * sr, zt + 0.01 * L)]
    posts.tube(stern, [rs * 1.6, rs * 1.4, rs * 1.2, rs, rs * 0.85, rs * 0.7, rs * 0.6], sides=10, color=liv["posts"])
    tips = m.part("PostTips")
    tips.ellipsoid(stem[-1], (rs * 1.5, rs * 1.5, rs * 1.5), color=liv["postTips"])
    tips.ellipsoid(stern[-1], (rs * 1.3, rs * 1.3, rs * 1.3), color=liv["postTips"])

    # Ram: a bronze beak at the waterline with three fins.
    if c["ram"]:
        ram = m.part("Ram", color=(0.72, 0.50, 0.24), metallic=0.6)
        r0 = 0.12 + 0.03 * B
        tip = 0.5 * L
        ram.tube([(0, 0.02, zb - 0.45), (0, 0.04, zb + 0.3 * (tip - zb)), (0, 0.05, tip - 0.05), (0, 0.05, tip)],
                 [r0, r0 * 0.8, r0 * 0.5, r0 * 0.25], sides=12)
        for dy in (-0.55, 0.0, 0.55):
            ram.beam((0, 0.05 + dy * r0, zb + 0.2), (0, 0.05 + dy * r0, tip - 0.02), r0 * 1.9, 0.05)
        ram.beam((0, 0.05 - 0.6 * r0, tip - 0.04), (0, 0.05 + 0.6 * r0, tip - 0.04), 0.08, 0.08, up=(0, 0, 1))

    # Oar banks: the upper banks reach further and sit higher.
    if c["oars"]:
        oars = m.part("Oars", color=liv["oars"])
        n, banks = c["oars"], c["banks"]
        z0, z1 = -0.30 * L, 0.26 * L
        step = (z1 - z0) / max(1, n - 1)
        for b in range(banks):
            y = D - 0.18 - b * 0.24 * D
            for i in range(n):
                z = z0 + step * i + (step * 0.5 * (b % 2))
                if z > z1 + 0.01:
                    z -= step
                for side in (-1, 1):
                    port = h.side_point(z, y, side)
                    reach = 0.55 * B + 1.2 + 0.35 * b
                    tip = (side * (abs(port[0]) + reach), -0.05, z - 0.18 * reach)
                    inboard = add(port, mul(norm(sub(port, tip)), 0.25))
                    oars.beam(inboard, lerp3(port, tip, 0.72), 0.07, 0.07)
                    oars.beam(lerp3(port, tip, 0.72), tip, 0.03, 0.22,
                              up=norm(cross(sub(tip, port), (0, 1, 0))) if side > 0 else norm(cross((0, 1, 0), sub(tip, port))))

    # Steering oars on both quarters.
    steer = m.part("SteeringOars", color=liv["oars"])
    zq = zt + 0.09 * L
    for side in (-1, 1):
        xq = h.section_x(zq, math.pi / 2)
        top = (side * (xq + 0.05), h.gunwale(zq) + 0.45, zq)
        foot = (side * (xq + 0.35), -0.45 * D - 0.2, zq - 0.1 * L)
        steer.beam(top, lerp3(top, foot, 0.7), 0.09, 0.09)
        steer.beam(lerp3(top, foot, 0.68), foot, 0.05, 0.34 + 0.02 * L, up=(side, 0, 0))
        steer.beam((side * (xq - 0.2), h.gunwale(zq) + 0.35, zq), top, 0.07, 0.07)

    # Mast, yard, stays and the square sail.
    spars = m.part("Mast", color=liv["spars"])
    zm = 0.06 * L
    top_y = 0.55 * L
    rm = 0.05 + 0.006 * L
    spars.tube([(0, D - 0.1, zm), (0, top_y, zm)], [rm, rm * 0.7], sides=10)
    yard_y = top_y - 0.35 - 0.01 * L
    half_w = min(0.8 * B, 0.23 * L) + (0.2 if h.round else 0.0)
    spars.tube([(-half_w - 0.15, yard_y - 0.12, zm + 0.1), (0, yard_y, zm + 0.1), (half_w + 0.15, yard_y - 0.12, zm + 0.1)],
               [rm * 0.4, rm * 0.7, rm * 0.4], sides=8)
    rope = m.part("Rigging", color=liv["rope"])
    rope.tube([(0, top_y - 0.1, zm), (0, yb + 0.5 * c["stem"], zb + 0.02 * L)], 0.02, sides=4)
    rope.tube([(0, top_y - 0.1, zm), (0, yt + 0.4 * sr, zt - 0.01 * L)], 0.02, sides=4)
    for side in (-1, 1):
        rope.tube([(0, top_y - 0.3, zm), (side * h.section_x(zm - 0.6, math.pi / 2), h.gunwale(zm - 0.6), zm - 0.6)],
                  0.02, sides=4)

    sail_spec = liv["sail"]
    foot_y = D + 1.1 + 0.02 * L
    sail = m.part("Sail", double_sided=True)
    us = [k / 12 for k in range(13)]
    vs = [k / 10 for k in range(11)]
    edges = [e for band in sail_spec["bands"] for e in band[:2]]
    if sail_spec["stripes"] == "horizontal":
        vs = sorted(set(vs + [e for e in edges] + [e + 1e-4 for e in edges if e < 1]))
    else:
        us = sorted(set(us + [e for e in edges] + [e + 1e-4 for e in edges if e < 1]))

    def sail_colour(u, v):
        x = v if sail_spec["stripes"] == "horizontal" else u
        for a, b, col in sail_spec["bands"]:
            if a + 5e-5 < x + 5e-5 <= b + 5e-5 and x > a:
                return col
        return sail_spec["base"]

    rows, cols = [], []
    for v in vs:  # v = 0 at the yard, 1 at the foot
        row, crow = [], []
        for u in us:
            x = (2 * u - 1) * half_w
            y = lerp(yard_y - 0.05, foot_y, v)
            belly = 0.16 * half_w * math.sin(math.pi * u) * math.sin(math.pi * (0.15 + 0.85 * v)) + 0.03
            row.append((x, y - 0.08 * math.sin(math.pi * u) * v, zm + 0.16 + belly))
            crow.append(sail_colour(u, v))
        rows.append(row)
        cols.append(crow)
    sail.grid(rows, inside=(0, 0.5 * (yard_y + foot_y), zm - 5), colors=cols)

    # Rails along the gunwales, posts and a top rail; shields hung outboard.
    rails = m.part("Rails", color=liv["spars"])
    shields = m.part("Shields") if c.get("shields") else None
    rail_h = 0.32 + 0.06 * D
    rz = [z for z in zs if -0.36 * L <= z <= 0.36 * L]
    count = int((rz[-1] - rz[0]) / 0.9) + 1
    post_z = [lerp(rz[0], rz[-1], k / max(1, count - 1)) for k in range(count)]
    for side in (-1, 1):
        top = [(side * (h.section_x(z, math.pi / 2) - 0.04), h.gunwale(z) + rail_h, z) for z in rz]
        rails.tube(top, 0.035, sides=6)
        for z in post_z:
            x = side * (h.section_x(z, math.pi / 2) - 0.04)
            rails.beam((x, h.gunwale(z), z), (x, h.gunwale(z) + rail_h, z), 0.05, 0.05, up=(0, 0, 1))
        if shields:
            sz = [lerp(-0.33 * L, 0.30 * L, k / 12.0) for k in range(13)] if L > 16 else \
                 [lerp(-0.32 * L, 0.28 * L, k / 9.0) for k in range(10)]
            r = 0.22 + 0.012 * L
            for k, z in enumerate(sz):
                x = side * (h.section_x(z, math.pi / 2) + 0.03)
                col = liv["shields"][k % len(liv["shields"])]
                shields.disc((x, h.gunwale(z) + rail_h * 0.55, z), (1, 0, 0), r, 0.05, sides=14,
                             color=col, rim_color=liv["postTips"])

    # A raised fighting deck over the rowers.
    if c.get("decked"):
        cover = m.part("FightingDeck", color=liv["deck"])
        for side in (-1, 1):
            for z in post_z[1:-1:2]:
                x = side * (h.section_x(z, math.pi / 2) - 0.5)
                cover.beam((x, D, z), (x, D + 0.9, z), 0.1, 0.1, up=(0, 0, 1))
            cover.beam((side * (0.5 * B - 0.45), D + 0.9, -0.3 * L), (side * (0.5 * B - 0.45), D + 0.9, 0.2 * L),
                       0.7, 0.08)

    # The painted eye on each side of an Egyptian bow.
    if liv.get("eye"):
        eye = m.part("Eye")
        ze = zb - 0.13 * L
        ye = h.gunwale(ze) - 0.42 * D
        size = 0.22 + 0.02 * L
        for side in (-1, 1):
            p = h.side_point(ze, ye, side)
            slope = (h.half_breadth(ze + 0.05) - h.half_breadth(ze - 0.05)) / 0.1
            n = norm((side, 0.0, -slope))
            along = norm((side * slope, 0.0, 1.0))
            upv = (0.0, 1.0, 0.0)
            for radius, off, col, squash in ((1.0, 0.02, liv["trim"][0], 0.55), (0.8, 0.03, (0.97, 0.96, 0.92), 0.48),
                                             (0.34, 0.04, (0.06, 0.05, 0.05), 1.0)):
                centre = add(p, mul(n, off))
                ring = []
                for k in range(20):
                    a = 2 * math.pi * k / 20
                    # An almond: pointed fore and aft.
                    ax = math.cos(a)
                    ay = math.sin(a) * squash * (1 - 0.35 * abs(ax)) if squash < 1 else math.sin(a)
                    ring.append(add(centre, add(mul(along, ax * radius * size), mul(upv, ay * radius * size))))
                eye.fan(centre, ring, inside=sub(centre, n), color=col)

    # The merchant's cargo and its little deckhouse aft.
    if h.round:
        cargo = m.part("Cargo", color=(0.72, 0.42, 0.26))
        for i in range(3):
            for j in (-1, 0, 1):
                centre = (j * 0.55, D + 0.42, 0.18 * L - i * 0.6)
                cargo.ellipsoid(centre, (0.2, 0.4, 0.2), rings=8, segments=10)
                cargo.tube([add(centre, (0, 0.35, 0)), add(centre, (0, 0.55, 0))], 0.06, sides=6)
        house = m.part("Deckhouse", color=liv["bulwark"])
        house.box((0, D + 0.55, -0.3 * L), (0.6 * B, 1.1, 0.16 * L))
        house.box((0, D + 1.15, -0.3 * L), (0.66 * B, 0.1, 0.18 * L), color=liv["deck"])
        crates = m.part("Crates", color=(0.55, 0.40, 0.24))
        crates.box((0.5, D + 0.3, 0.30 * L), (0.6, 0.6, 0.6))
        crates.box((-0.45, D + 0.25, 0.32 * L), (0.5, 0.5, 0.5))
    return m


# --- weapons and projectiles -----------------------------------------------

WOOD, DARK_WOOD = (0.55, 0.37, 0.21), (0.36, 0.24, 0.14)
BRONZE, IRON, ROPE = (0.70, 0.50, 0.25), (0.30, 0.30, 0.32), (0.82, 0.76, 0.60)


def bolt_thrower(scale, tripod):
    """Ballista and scorpio: a stock on a post (or tripod) with two bow arms."""
    m = Model()
    frame = m.part("Frame", color=WOOD)
    fittings = m.part("Fittings", color=BRONZE, metallic=0.6)
    string = m.part("String", color=ROPE)
    s = scale
    pivot_y = 1.2 - 0.45 * s
    if tripod:
        for k in range(3):
            a = 2 * math.pi * k / 3 + math.pi / 6
            frame.tube([(0, pivot_y - 0.05, 0), (0.3 * math.cos(a), 0.0, 0.3 * math.sin(a))], 0.035, sides=6)
        frame.tube([(0, pivot_y - 0.25, 0), (0, pivot_y - 0.02, 0)], 0.05, sides=8)
    else:
        fittings.box((0, 0.03, 0), (0.55, 0.06, 0.55))
        frame.tube([(0, 0.06, 0), (0, pivot_y - 0.02, 0)], [0.08, 0.065], sides=10)
    fittings.box((0, pivot_y + 0.05, 0), (0.22 * s, 0.1, 0.22 * s))
    sy = pivot_y + 0.16 * s
    frame.box((0, sy, 0.1 * s), (0.13 * s, 0.1 * s, 1.25 * s))            # stock
    frame.box((0, sy + 0.06 * s, 0.1 * s), (0.05 * s, 0.03 * s, 1.2 * s))  # bolt groove
    fz = 0.5 * s
    for x in (-0.17 * s, 0.17 * s):                                        # torsion springs
        fittings.tube([(x, sy - 0.18 * s, fz), (x, 1.2, fz)], 0.055 * s, sides=10, color=None)
        string.tube([(x, sy - 0.12 * s, fz), (x, 1.2 - 0.06 * s, fz)], 0.065 * s, sides=10)
    frame.box((0, 1.2 - 0.03 * s, fz), (0.5 * s, 0.06 * s, 0.14 * s))
    frame.box((0, sy - 0.18 * s, fz), (0.5 * s, 0.06 * s, 0.14 * s))
    arm_y = 0.5 * (sy + 1.2)
    tips = []
    for side in (-1, 1):
        path = [(side * 0.2 * s, arm_y, fz), (side * 0.42 * s, arm_y, fz - 0.06 * s),
                (side * 0.62 * s, arm_y, fz - 0.2 * s)]
        frame.tube(path, [0.04 * s, 0.032 * s, 0.022 * s], sides=6)
        tips.append(path[-1])
    nock = (0, sy + 0.07 * s, -0.25 * s)
    for tip in tips:
        string.tube([tip, nock], 0.01, sides=4, caps=False)
    fittings.tube([(-0.12 * s, sy, -0.45 * s), (0.12 * s, sy, -0.45 * s)], 0.05 * s, sides=8)  # winch
    for side in (-1, 1):
        frame.beam((side * 0.12 * s, sy, -0.45 * s), (side * 0.22 * s, sy - 0.1 * s, -0.45 * s), 0.03 * s, 0.03 * s)
    return m


def catapult():
    """An onager: base frame, uprights with a padded crossbar, the arm and its cup."""
    m = Model()
    frame = m.part("Frame", color=WOOD)
    dark = m.part("Beams", color=DARK_WOOD)
    rope = m.part("Torsion", color=ROPE)
    cup = m.part("Cup", color=BRONZE, metallic=0.5)
    for x in (-0.36, 0.36):
        dark.box((x, 0.09, 0), (0.14, 0.18, 1.4))
        frame.beam((x, 0.18, 0.25), (x, 1.5, 0.25), 0.12, 0.12, up=(0, 0, 1))
        frame.beam((x, 0.18, 0.55), (x, 1.25, 0.3), 0.08, 0.08, up=(1, 0, 0))  # braces
    for z in (-0.6, 0.0, 0.6):
        dark.box((0, 0.12, z), (0.86, 0.1, 0.12))
    frame.box((0, 1.38, 0.25), (0.86, 0.14, 0.14))
    rope.box((0, 1.38, 0.16), (0.4, 0.16, 0.06))                           # buffer pad
    rope.tube([(-0.3, 0.32, -0.35), (0.3, 0.32, -0.35)], 0.13, sides=12)   # twisted skein
    for x in (-0.36, 0.36):
        dark.box((x, 0.32, -0.35), (0.1, 0.3, 0.3))
    pivot, end = (0, 0.32, -0.35), (0, 0.82, 0.55)
    frame.beam(pivot, end, 0.1, 0.1)
    rows = []
    centre = (0, 0.9, 0.6)
    for i in range(6):
        a = math.pi / 2 * i / 5
        rows.append([add(centre, (0.15 * math.sin(a) * math.cos(2 * math.pi * k / 12), -0.1 * math.cos(a),
                                  0.15 * math.sin(a) * math.sin(2 * math.pi * k / 12))) for k in range(12)])
    cup.grid(rows, inside=(0, 1.2, 0.6), closed=True, outward=False)       # the bowl, seen from above
    cup.grid(rows, inside=(0, 1.2, 0.6), closed=True, outward=True)        # and from below
    return m


def bolt(total, shaft_r, fletch):
    m = Model()
    shaft = m.part("Shaft", color=WOOD)
    head = m.part("Head", color=IRON, metallic=0.7)
    fin = m.part("Fletching", color=(0.90, 0.88, 0.80))
    half = total / 2
    shaft.tube([(0, 0, -half), (0, 0, half - 0.12 * total)], shaft_r, sides=8)
    head.tube([(0, 0, half - 0.15 * total), (0, 0, half - 0.1 * total), (0, 0, half)],
              [shaft_r * 1.2, shaft_r * 2.0, 0.0], sides=8)
    for k in range(3):
        a = 2 * math.pi * k / 3
        d = (math.cos(a), math.sin(a), 0)
        fin.beam(add((0, 0, -half + 0.02), mul(d, shaft_r + fletch * 0.5)),
                 add((0, 0, -half + 0.02 + 0.22 * total), mul(d, shaft_r + fletch * 0.5)), 0.008, fletch, up=d)
    return m


def stone(diameter):
    m = Model()
    part = m.part("Stone", color=(0.52, 0.50, 0.46))
    r = diameter / 2
    bump = lambda u, v: 0.05 * math.sin(3 * u + 1.0) * math.sin(2 * v) + 0.04 * math.cos(5 * v + 2 * u)
    part.ellipsoid((0, 0, 0), (r * 0.9, r * 0.9, r * 0.9), rings=12, segments=16, bump=bump)
    # Scale to the agreed size across.
    lo, hi = m.bounds()
    k = diameter / max(hi[i] - lo[i] for i in range(3))
    part.positions = [mul(p, k) for p in part.positions]
    return m


# --- main ---------------------------------------------------------------------

def load(name):
    with open(os.path.join(HERE, "models", name)) as f:
        return json.load(f)


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(ROOT, "content", "BattleScene", "Models"))
    args = parser.parse_args(argv)
    ships = load("ships.json")
    weapons = load("weapons.json")
    written = []
    for name, ship in ships["ships"].items():
        c = dict(ships["classes"][ship["class"]])
        c.update({k: v for k, v in ship.items() if k != "class"})
        livery = ships["liveries"]["Pirate" if name.startswith("goPirate") else "Egypt"]
        m = build_ship(name, c, livery)
        written.append((os.path.join(args.out, "Ships", name + ".glb"), m))
    for name, w in weapons["weapons"].items():
        if w["kind"] == "catapult":
            m = catapult()
        else:
            m = bolt_thrower(w["scale"], w.get("tripod", False))
        written.append((os.path.join(args.out, "Weapons", name + ".glb"), m))
    for name, p in weapons["projectiles"].items():
        m = stone(p["diameter"]) if p["kind"] == "stone" else bolt(p["length"], p["shaft"], p["fletching"])
        written.append((os.path.join(args.out, "Projectiles", name + ".glb"), m))
    for path, m in written:
        write_glb(m, path)
        lo, hi = m.bounds()
        print("%-60s %2d meshes  x %6.2f..%6.2f  y %6.2f..%6.2f  z %6.2f..%6.2f" % (
            os.path.relpath(path, ROOT), sum(not p.empty() for p in m.parts.values()),
            lo[0], hi[0], lo[1], hi[1], lo[2], hi[2]))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
