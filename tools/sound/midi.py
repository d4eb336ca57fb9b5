"""A small Standard MIDI File writer (format 1), enough for our compositions.

    song = Song(bpm=96)
    harp = song.track('harp', channel=0, program=46, volume=90, pan=40)
    harp.note(beat=0, length=1, pitch=62, velocity=80)
    song.write('piece.mid')

Times are in beats (quarter notes), converted to ticks at write time.
"""
import struct

TICKS = 480  # per quarter note


def _varlen(n):
    out = bytearray([n & 0x7F])
    n >>= 7
    while n:
        out.insert(0, 0x80 | (n & 0x7F))
        n >>= 7
    return bytes(out)


class Track:
    def __init__(self, name, channel, program, volume, pan, reverb, chorus):
        self.name = name
        self.channel = channel
        self.events = []  # (tick, order, bytes); note-offs sort before note-ons at the same tick
        self._setup = [(0xB0, 7, volume), (0xB0, 10, pan), (0xB0, 91, reverb), (0xB0, 93, chorus)]
        self.program = program

    def note(self, beat, length, pitch, velocity):
        if not 0 <= pitch <= 127:
            return
        on = int(round(beat * TICKS))
        off = max(on + 1, int(round((beat + length) * TICKS)) - 1)
        v = max(1, min(127, int(round(velocity))))
        self.events.append((on, 1, bytes([0x90 | self.channel, pitch, v])))
        self.events.append((off, 0, bytes([0x80 | self.channel, pitch, 0])))

    def control(self, beat, number, value):
        self.events.append((int(round(beat * TICKS)), 0, bytes([0xB0 | self.channel, number, value])))

    def chunk(self):
        data = bytearray()
        name = self.name.encode('ascii')
        data += b'\x00\xff\x03' + _varlen(len(name)) + name
        for status, a, b in self._setup:
            data += b'\x00' + bytes([status | self.channel, a, b])
        if self.program is not None:
            data += b'\x00' + bytes([0xC0 | self.channel, self.program])
        last = 0
        for tick, _, ev in sorted(self.events, key=lambda e: (e[0], e[1])):
            data += _varlen(tick - last) + ev
            last = tick
        data += b'\x00\xff\x2f\x00'
        return b'MTrk' + struct.pack('>I', len(data)) + bytes(data)


class Song:
    def __init__(self, bpm):
        self.bpm = bpm
        self.tracks = []

    def track(self, name, channel, program, volume=100, pan=64, reverb=40, chorus=0):
        t = Track(name, channel, program, volume, pan, reverb, chorus)
        self.tracks.append(t)
        return t

    def write(self, path, end_beat):
        tempo = int(round(60_000_000 / self.bpm))
        meta = bytearray()
        meta += b'\x00\xff\x51\x03' + struct.pack('>I', tempo)[1:]
        meta += b'\x00\xff\x58\x04\x04\x02\x18\x08'
        # The conductor track runs to the end, so the file lasts exactly end_beat beats.
        meta += _varlen(int(round(end_beat * TICKS))) + b'\xff\x2f\x00'
        chunks = [b'MTrk' + struct.pack('>I', len(meta)) + bytes(meta)] + [t.chunk() for t in self.tracks]
        with open(path, 'wb') as f:
            f.write(b'MThd' + struct.pack('>IHHH', 6, 1, len(chunks), TICKS))
            for c in chunks:
                f.write(c)
