#!/usr/bin/env python3
"""Draws the include graph of the source folders and fails when it is wrong.

A folder is a module: each folder under engine/, and each top-level folder of
the game (core, panels, world, city, ...), app/, dev/, tests/, bench/, stress/. The
check fails when
  - modules include each other in a cycle,
  - an engine module includes a game folder (the engine knows no game),
  - shipping code includes the test harness (engine/testing), tests, benchmarks
    or the app.
It prints the modules bottom up, each with what it includes.
Usage: tools/check-includes.py [ROOT]
"""
import collections
import os
import re
import sys

ROOT = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
SKIP = {"content", "tools", "play", ".git", ".ci"}
NOT_SHIPPED = {"tests", "bench", "stress", "engine/testing"}


def module(path):
    parts = path.split("/")
    if parts[0] == "engine":
        return "engine/" + parts[1] if len(parts) > 2 else "engine"
    return parts[0]


def sources():
    for top in sorted(os.listdir(ROOT)):
        if top in SKIP or top.startswith(("build", ".")) or not os.path.isdir(os.path.join(ROOT, top)):
            continue
        for folder, _, files in os.walk(os.path.join(ROOT, top)):
            for f in files:
                if f.endswith((".h", ".hpp", ".cpp")):
                    yield os.path.relpath(os.path.join(folder, f), ROOT)


edges = collections.defaultdict(lambda: collections.defaultdict(list))
modules = set()
for src in sources():
    here = module(src)
    modules.add(here)
    with open(os.path.join(ROOT, src), errors="replace") as f:
        text = f.read()
    for inc in INCLUDE.findall(text):
        if not os.path.exists(os.path.join(ROOT, inc)):
            continue  # a system or library header
        there = module(inc)
        if there != here:
            edges[here][there].append(f"{src} -> {inc}")

faults = []
for a in sorted(edges):
    for b in sorted(edges[a]):
        example = edges[a][b][0]
        if a.startswith("engine") and not b.startswith("engine"):
            faults.append(f"the engine includes the game: {example}")
        if a not in NOT_SHIPPED and a != "app" and (b in NOT_SHIPPED or b == "app"):
            faults.append(f"shipping code includes {b}: {example}")

# Tarjan's strongly connected components: any with two or more modules is a cycle.
index, low, stack, on_stack, order, cycles = {}, {}, [], set(), [], []


def visit(v):
    index[v] = low[v] = len(index)
    stack.append(v)
    on_stack.add(v)
    for w in edges.get(v, {}):
        if w not in index:
            visit(w)
            low[v] = min(low[v], low[w])
        elif w in on_stack:
            low[v] = min(low[v], index[w])
    if low[v] == index[v]:
        comp = []
        while True:
            w = stack.pop()
            on_stack.discard(w)
            comp.append(w)
            if w == v:
                break
        order.extend(sorted(comp))  # components come out dependencies first
        if len(comp) > 1:
            cycles.append(sorted(comp))


sys.setrecursionlimit(10000)
for m in sorted(modules):
    if m not in index:
        visit(m)

print("include graph of the source folders, bottom up:")
for m in order:
    print(f"  {m:18} -> {' '.join(sorted(edges[m])) or '(nothing)'}")
for comp in cycles:
    lines = [f"    {edges[a][b][0]}" for a in comp for b in comp if b in edges[a]]
    faults.append("a cycle between " + ", ".join(comp) + ":\n" + "\n".join(lines))
for f in faults:
    print("include check: " + f, file=sys.stderr)
if faults:
    sys.exit(1)
print(f"include check: {len(modules)} folders, no cycle")
