#!/usr/bin/env python3
"""Packs the game's content for the browser page.

  package_content.py CONTENT_DIR OUT_DIR FILE_PACKAGER

OUT_DIR/galleys.data (with its loader OUT_DIR/content.js) holds what the first
screens need, under /content on the page's file system. The music (the long
Ogg files under sound/Map, sound/City and sound/Battle) stays out of it: each
piece is copied to OUT_DIR/music/<path> and listed in /deferred.json with its
size, length, rate and channels, so the game knows the clip before it has the
file, and the page fetches the file when a scene first plays it. SVG sources
of the pictures are left out (the game loads the PNGs made from them).
"""
import json
import os
import shutil
import struct
import subprocess
import sys

DEFERRED_FOLDERS = ("sound/Map/", "sound/City/", "sound/Battle/")
LEFT_OUT_SUFFIXES = (".svg",)


def ogg_facts(path):
    """(seconds, rate, channels) of an Ogg Vorbis file: the identification
    header gives rate and channels, the last page's granule position the length."""
    with open(path, "rb") as f:
        data = f.read()
    at = data.find(b"\x01vorbis")
    if at < 0:
        raise ValueError(f"{path}: not Ogg Vorbis")
    channels = data[at + 11]
    rate = struct.unpack_from("<I", data, at + 12)[0]
    last = data.rfind(b"OggS")
    granule = struct.unpack_from("<q", data, last + 6)[0]
    if rate <= 0 or granule < 0:
        raise ValueError(f"{path}: no length")
    return granule / rate, rate, channels


def main():
    content, out, packager = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2]), sys.argv[3]
    stage = os.path.join(out, "package")
    music = os.path.join(out, "music")
    for d in (stage, music):
        shutil.rmtree(d, ignore_errors=True)
    os.makedirs(os.path.join(stage, "content"))
    deferred = {}
    packed = 0
    for root, _, files in os.walk(content):
        for name in sorted(files):
            src = os.path.join(root, name)
            rel = os.path.relpath(src, content).replace(os.sep, "/")
            if rel.endswith(LEFT_OUT_SUFFIXES):
                continue
            if rel.startswith(DEFERRED_FOLDERS) and rel.endswith(".ogg"):
                seconds, rate, channels = ogg_facts(src)
                deferred[rel] = {"size": os.path.getsize(src), "seconds": round(seconds, 4),
                                 "rate": rate, "channels": channels}
                dst = os.path.join(music, rel)
            else:
                dst = os.path.join(stage, "content", rel)
                packed += os.path.getsize(src)
            os.makedirs(os.path.dirname(dst), exist_ok=True)
            shutil.copy2(src, dst)
    with open(os.path.join(stage, "deferred.json"), "w") as f:
        json.dump(deferred, f, indent=1, sort_keys=True)
    # The package is kept in IndexedDB by the page: a reload or the next
    # visit reads it from there unless it changed.
    subprocess.run([sys.executable if packager.endswith(".py") else packager] +
                   ([packager] if packager.endswith(".py") else []) +
                   [os.path.join(out, "galleys.data"), "--preload", "content@/content",
                    "deferred.json@/deferred.json", "--use-preload-cache", "--no-node",
                    "--js-output=" + os.path.join(out, "content.js")],
                   cwd=stage, check=True)
    print(f"packed {packed / 1e6:.1f} MB; {len(deferred)} music files "
          f"({sum(d['size'] for d in deferred.values()) / 1e6:.1f} MB) fetched when first played")


if __name__ == "__main__":
    main()
