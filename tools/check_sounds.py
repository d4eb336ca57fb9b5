#!/usr/bin/env python3
"""Checks the committed sound content with sox, without rendering anything.

    tools/check_sounds.py [CONTENT_DIR]

Music (sound/Map, sound/City, sound/Battle): Ogg Vorbis, 1 to 3 minutes,
sound in every second (no silent gap), and a loop point without a click: the
wave runs on from the last sample to the first without a kink sharper than
the music's own around it, and the level at the end matches the start.
Effects (sound/Effects): Ogg Vorbis, under 4 seconds, heard within 30 ms.
Every sound table entry names a file that exists, and every music id the city,
battle and arena lists hand over is in its table. Exits 1 with one line per
fault.
"""
import array
import math
import os
import re
import subprocess
import sys

MUSIC_DIRS = ['sound/Map', 'sound/City', 'sound/Battle']
TABLES = [('XML_Store/XML_sound/sound_city.xml', 'name', 'sound/City'),
          ('XML_Store/XML_sound/sound_battle_background.xml', 'name', 'sound/Battle'),
          ('XML_Store/XML_sound/sound_effects.xml', 'sound', 'sound/Effects')]
# Lists that hand music ids over, their attribute and the table that must know the ids.
USERS = [('XML_Store/XML_city/citylist.xml', 'sound_city', TABLES[0][0]),
         ('XML_Store/XML_enemy/BattleScene/battlelist.xml', 'sound_battle', TABLES[1][0]),
         ('XML_Store/XML_enemy/ArenaScene/arenalist.xml', 'sound_arena', TABLES[1][0])]


def decode(path):
    """Mono 16-bit samples at the file's own rate (no resampling: its filter would smear the ends)."""
    rate = int(subprocess.run(['soxi', '-r', path], capture_output=True, text=True, check=True).stdout)
    raw = subprocess.run(['sox', path, '-t', 'raw', '-e', 'signed', '-b', '16', '-c', '1', '-'],
                         capture_output=True, check=True).stdout
    samples = array.array('h')
    samples.frombytes(raw)
    if sys.byteorder == 'big':
        samples.byteswap()
    return samples, rate


def rms(samples, start, end):
    n = max(1, end - start)
    return math.sqrt(sum(samples[i] * samples[i] for i in range(start, end)) / n) / 32768.0


def check_music(path, faults):
    s, rate = decode(path)
    seconds = len(s) / rate
    if not 60.0 <= seconds <= 180.0:
        faults.append('%s: %.1f s long, not 1 to 3 minutes' % (path, seconds))
    # Sound in every second: no window quieter than -50 dBFS.
    for k in range(int(seconds)):
        level = rms(s, k * rate, min(len(s), (k + 1) * rate))
        if level < 10 ** (-50 / 20):
            faults.append('%s: silent at %d s (%.1f dBFS)' % (path, k, 20 * math.log10(max(level, 1e-9))))
            break
    # The loop point: a click is a kink in the wave at the wrap (its second
    # difference) sharper than nearly all of the music's own within 50 ms.
    n = len(s)

    def kink(i):
        return abs(s[(i + 1) % n] - 2 * s[i % n] + s[(i - 1) % n])

    seam = max(kink(-1), kink(0))
    near = rate // 20
    around = sorted([kink(i) for i in range(-near, -2)] + [kink(i) for i in range(2, near)])
    usual = around[int(len(around) * 0.99)]
    if seam > usual:
        faults.append('%s: a click at the loop point (kink %d, the music\'s own reach %d)' % (path, seam, usual))
    head, tail = rms(s, 0, rate // 2), rms(s, len(s) - rate // 2, len(s))
    if not 0.25 <= (head + 1e-9) / (tail + 1e-9) <= 4.0:
        faults.append('%s: the level jumps at the loop point (%.3f at the end, %.3f at the start)' % (path, tail, head))
    return seconds


def check_effect(path, faults):
    s, rate = decode(path)
    seconds = len(s) / rate
    if seconds >= 4.0:
        faults.append('%s: %.1f s long, an effect should be short' % (path, seconds))
    onset = next((i for i, v in enumerate(s) if abs(v) > 3000), None)
    if onset is None or onset > 0.03 * rate:
        faults.append('%s: nothing heard in its first 30 ms' % path)
    return seconds


def main():
    content = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                                                 '..', 'content')
    faults = []
    count = 0
    for d in MUSIC_DIRS + ['sound/Effects']:
        folder = os.path.join(content, d)
        for name in sorted(os.listdir(folder)):
            path = os.path.join(folder, name)
            if not name.endswith('.ogg'):
                faults.append('%s: not an Ogg Vorbis file' % path)
                continue
            seconds = check_effect(path, faults) if d == 'sound/Effects' else check_music(path, faults)
            count += 1
            print('%-40s %6.1f s' % (os.path.join(d, name), seconds))
    for table, attr, folder in TABLES:
        text = open(os.path.join(content, table), encoding='utf-8').read()
        for name in re.findall(r'<sound [^>]*\b%s="([^"]*)"' % attr, text):
            if not os.path.exists(os.path.join(content, folder, name + '.ogg')):
                faults.append('%s names "%s", which is not in %s' % (table, name, folder))
    # Every music id the lists hand over has a track.
    ids = {t: set(re.findall(r'<sound [^>]*\bid="([^"]*)"', open(os.path.join(content, t), encoding='utf-8').read()))
           for t, _, _ in TABLES}
    for lst, attr, table in USERS:
        text = open(os.path.join(content, lst), encoding='utf-8').read()
        for music_id in sorted(set(re.findall(r'\b%s="([^"]*)"' % attr, text)) - ids[table]):
            faults.append('%s hands over music id "%s", which %s has not' % (lst, music_id, table))
    for f in faults:
        print('FAULT', f)
    print('%d sounds checked, %d faults' % (count, len(faults)))
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main())
