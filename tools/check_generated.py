#!/usr/bin/env python3
"""Reruns every content generator that needs only Python's standard library on a
copy of the tree and fails when what it writes differs from what is committed.

Generated content is committed (the game and its tests need no generator), so a
source changed without rerunning its tool, or a generated file edited by hand,
would otherwise go unnoticed. The generators below write content/ (data tables,
scenes, templates, models) and the SVG sources of the art under tools/art/; the
pictures rendered from those need rsvg-convert and the sounds FluidSynth, and
are checked by their own tools (tools/check_sounds.py).
Usage: tools/check_generated.py [ROOT]
"""
import filecmp
import os
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
# In the order they read each other's output (the ship templates read the ship table).
GENERATORS = [
    "tools/make_battle_data.py",
    "tools/make_ship_templates.py",
    "tools/make_battle_scenes.py",
    "tools/make_result_panels.py",
    "tools/make_tutorial_template.py",
    "tools/make_models.py",
    "tools/art/city_art.py",
    "tools/art/tutorial_art.py",
    "tools/art/world_art.py",
]
CHECKED = ["content", "tools"]


def files_under(top):
    out = set()
    for folder, dirs, files in os.walk(top):
        dirs[:] = [d for d in dirs if d != "__pycache__"]
        for f in files:
            if not f.endswith(".pyc"):
                out.add(os.path.relpath(os.path.join(folder, f), top))
    return out


def main():
    faults = []
    with tempfile.TemporaryDirectory(prefix="galleys-generated-") as work:
        for top in CHECKED:
            shutil.copytree(os.path.join(ROOT, top), os.path.join(work, top),
                            ignore=shutil.ignore_patterns("__pycache__"))
        for gen in GENERATORS:
            run = subprocess.run([sys.executable, "-B", os.path.join(work, gen)], cwd=work,
                                 capture_output=True, text=True)
            if run.returncode != 0:
                faults.append(f"{gen} failed ({run.returncode}): {run.stderr.strip()[-500:]}")
        for top in CHECKED:
            committed, made = files_under(os.path.join(ROOT, top)), files_under(os.path.join(work, top))
            for f in sorted(made - committed):
                faults.append(f"{top}/{f} is generated but not committed")
            for f in sorted(committed - made):
                faults.append(f"{top}/{f} was removed by a generator")
            for f in sorted(committed & made):
                if not filecmp.cmp(os.path.join(ROOT, top, f), os.path.join(work, top, f), shallow=False):
                    faults.append(f"{top}/{f} differs from what its generator writes")
    for f in faults:
        print("generated content: " + f, file=sys.stderr)
    if faults:
        print(f"generated content: {len(faults)} faults; rerun the generator and commit what it writes",
              file=sys.stderr)
        return 1
    print(f"generated content: {len(GENERATORS)} generators rerun, every file as committed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
