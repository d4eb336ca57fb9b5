#!/usr/bin/env python3
"""Makes all of the game's sound content: the music and the effects.

    tools/make_sounds.py [--only NAME] [CONTENT_DIR]    (default: content/ beside tools/)

Music: every piece of tools/sound/compose.py is written as a MIDI file,
rendered with FluidSynth and a General MIDI sound font, made into one
seamless round of its loop, normalized and encoded to Ogg Vorbis. Effects: the sounds
of tools/sound/effects.py are synthesized and encoded the same way, in mono.

The tool installs what it needs from Debian when it is missing (listed in
CONTENT_PACKAGES); the game's build and tests need none of it.
"""
import array
import os
import shutil
import subprocess
import sys
import tempfile
import wave

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, 'sound'))

import compose  # noqa: E402
import effects  # noqa: E402

CONTENT_PACKAGES = ['fluidsynth', 'fluid-soundfont-gm', 'vorbis-tools', 'sox']
SOUND_FONT = '/usr/share/sounds/sf2/FluidR3_GM.sf2'
RATE = 44100
MUSIC_QUALITY = '1'    # oggenc -q: about 80 kbit/s in stereo
EFFECT_QUALITY = '3'
TAIL_SECONDS = 6.0   # longest ring of a note and the reverb after the round ends


def ensure_packages():
    missing = [p for p in CONTENT_PACKAGES
               if subprocess.run(['dpkg-query', '-W', '-f=${Status}', p], capture_output=True,
                                 text=True).stdout.find('install ok installed') < 0]
    if not missing:
        return
    print('installing', ' '.join(missing))
    sudo = [] if os.geteuid() == 0 else ['sudo']
    subprocess.run(sudo + ['apt-get', 'update', '-q'], check=True)
    subprocess.run(sudo + ['apt-get', 'install', '-y', '-q', '--no-install-recommends'] + missing, check=True,
                   env=dict(os.environ, DEBIAN_FRONTEND='noninteractive'))


def run(*cmd):
    subprocess.run(cmd, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)


def render_piece(piece, out, work):
    """One round of the piece, its ringing tail folded back onto its start.

    Voices and reverb add up linearly, so the tail laid over the start is what
    the start sounds like when the round before it has just ended: the file
    loops without a seam, and the round is rendered in one go, so no note
    shifts against another.
    """
    song, loop_beats, _ = compose.compose(piece, rounds=1)
    mid = os.path.join(work, 'piece.mid')
    song.write(mid, loop_beats + TAIL_SECONDS * piece.bpm / 60.0)
    raw = os.path.join(work, 'render.wav')
    run('fluidsynth', '-ni', '-q', '-g', '0.5', '-r', str(RATE), '-F', raw, SOUND_FONT, mid)
    with wave.open(raw, 'rb') as w:
        channels = w.getnchannels()
        samples = array.array('h', w.readframes(w.getnframes()))
    if sys.byteorder == 'big':
        samples.byteswap()
    loop = int(round(loop_beats * 60.0 / piece.bpm * RATE)) * channels
    folded = array.array('d', samples[:loop])
    if len(folded) < loop:
        folded.extend([0.0] * (loop - len(folded)))
    for i in range(loop, len(samples)):
        folded[(i - loop) % loop] += samples[i]
    gain = 0.84 * 32767 / max(1.0, max(abs(v) for v in folded))  # about -1.5 dBFS at the peak
    cut = os.path.join(work, 'loop.wav')
    with wave.open(cut, 'wb') as w:
        w.setnchannels(channels)
        w.setsampwidth(2)
        w.setframerate(RATE)
        pcm = array.array('h', (int(round(v * gain)) for v in folded))
        if sys.byteorder == 'big':
            pcm.byteswap()
        w.writeframes(pcm.tobytes())
    run('oggenc', '-Q', '-q', MUSIC_QUALITY, '-o', out, cut)


def write_wav(buf, path):
    frames = bytearray()
    for v in buf.s:
        frames += int(max(-1.0, min(1.0, v)) * 32767).to_bytes(2, 'little', signed=True)
    with wave.open(path, 'wb') as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(effects.RATE)
        w.writeframes(bytes(frames))


def main():
    args = sys.argv[1:]
    only = None
    if len(args) >= 2 and args[0] == '--only':
        only, args = args[1], args[2:]
    content = args[0] if args else os.path.join(HERE, '..', 'content')
    ensure_packages()
    total = 0
    with tempfile.TemporaryDirectory() as work:
        jobs = [(p.path, lambda out, p=p: render_piece(p, out, work)) for p in compose.PIECES]
        for path, make in effects.EFFECTS.items():
            def make_effect(out, make=make):
                wav = os.path.join(work, 'effect.wav')
                write_wav(make(), wav)
                run('oggenc', '-Q', '-q', EFFECT_QUALITY, '-o', out, wav)
            jobs.append((path, make_effect))
        for path, make in jobs:
            if only and os.path.basename(path) != only:
                continue
            out = os.path.join(content, path + '.ogg')
            os.makedirs(os.path.dirname(out), exist_ok=True)
            make(out)
            stale = os.path.join(content, path + '.wav')
            if os.path.exists(stale):
                os.remove(stale)  # the clip loader would prefer the Ogg file anyway
            size = os.path.getsize(out)
            total += size
            print('%-32s %8.1f KB' % (path, size / 1024.0))
    print('total %.1f KB' % (total / 1024.0))


if __name__ == '__main__':
    if not shutil.which('dpkg-query'):
        sys.exit('make_sounds.py needs a Debian system (dpkg-query, apt-get)')
    main()
