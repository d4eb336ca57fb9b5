"""The game's music, composed as data: each piece names its mode, tempo,
instruments, drum rhythm and form, and a seeded generator writes the notes.

A piece is one loop: its last bar leads back into its first, and the
renderer folds the notes still ringing at the end back onto the start.

Instruments are General MIDI programs standing in for the eastern
Mediterranean of the bronze and iron ages: harp (46), lute as a nylon-strung
guitar (24), dulcimer (15) for the Mesopotamian santur, reed flute as
shakuhachi (77) or pan flute (75), the aulos as oboe (68), horns (60, 61),
and frame drums from the percussion kit (congas, bongos, tambourine, triangle
for finger cymbals), with taiko (116) and timpani (47) as war drums.
"""
import random

from midi import Song

MODES = {
    'hijaz': [0, 1, 4, 5, 7, 8, 10],
    'phrygian': [0, 1, 3, 5, 7, 8, 10],
    'dorian': [0, 2, 3, 5, 7, 9, 10],
    'aeolian': [0, 2, 3, 5, 7, 8, 10],
    'mixolydian': [0, 2, 4, 5, 7, 9, 10],
    'double_harmonic': [0, 1, 4, 5, 7, 8, 11],
}

# Frame-drum rhythms, one bar of eighths (or sixteenths when 16 long):
# D the deep stroke at the centre, T the sharp one at the rim, k a light rim tap.
RHYTHMS = {
    'wahda': 'D---T-k-',
    'maqsum': 'DT-TD-T-',
    'baladi': 'DD-TD-T-',
    'saidi': 'DT-DD-T-',
    'malfuf': 'D--T--T-',
    'ayyub': 'D-kTD-kT',
    'war': 'D-kTD-kTD-D-T-kk',
    'gallop': 'D-TkD-TkD-TkDDTk',
    'charge': 'D-D-T-kTD-D-TkTk',
}

# Melody rhythms for one bar: (start, length) in eighths.
BAR_RHYTHMS = [
    [(0, 2), (2, 1), (3, 1), (4, 4)],
    [(0, 3), (3, 1), (4, 2), (6, 2)],
    [(0, 2), (2, 2), (4, 2), (6, 2)],
    [(0, 1), (1, 1), (2, 2), (4, 3), (7, 1)],
    [(0, 4), (4, 2), (6, 2)],
    [(0, 6), (6, 1), (7, 1)],
    [(0, 1), (1, 1), (2, 1), (3, 1), (4, 4)],
]
CADENCES = [[(0, 2), (2, 2), (4, 4)], [(0, 3), (3, 1), (4, 4)], [(0, 8)]]
STEPS = [(-3, 1), (-2, 2), (-1, 6), (0, 1), (1, 6), (2, 3), (3, 1), (4, 1)]


class Piece:
    def __init__(self, path, bpm, root, mode, seed, form, rhythm, melody, counter, accomp, drone,
                 accomp_style='arp', war_drums=False, horns=None, reverb=70, melody_octave=1):
        self.path = path
        self.bpm = bpm
        self.root = root
        self.mode = MODES[mode]
        self.seed = seed
        self.form = form
        self.rhythm = RHYTHMS[rhythm]
        self.melody = melody          # GM program of the lead
        self.counter = counter        # GM program answering in B sections
        self.accomp = accomp          # harp, lute or dulcimer
        self.drone = drone
        self.accomp_style = accomp_style
        self.war_drums = war_drums
        self.horns = horns
        self.reverb = reverb
        self.melody_octave = melody_octave

    @property
    def bars(self):
        return 8 * len(self.form)

    @property
    def seconds(self):
        return self.bars * 4 * 60.0 / self.bpm

    def pitch(self, degree, octave=0):
        o, d = divmod(degree, 7)
        return self.root + 12 * (o + octave) + self.mode[d]


def _walk(rng, start, count, lo, hi):
    out, d = [], start
    for _ in range(count):
        out.append(d)
        moves, weights = zip(*STEPS)
        step = rng.choices(moves, weights)[0]
        d = min(hi, max(lo, d + step))
    return out


def _motif(rng, start, lo, hi):
    """Two bars: rhythm and scale degrees."""
    bars = []
    d = start
    for _ in range(2):
        rhythm = rng.choice(BAR_RHYTHMS)
        degrees = _walk(rng, d, len(rhythm), lo, hi)
        bars.append(list(zip(rhythm, degrees)))
        d = degrees[-1] + rng.choice([-1, 1])
    return bars


def _cadence(rng, from_degree, target):
    rhythm = rng.choice(CADENCES)
    n = len(rhythm)
    # Step down (or up) onto the target, the way these modes close.
    path = [target + (n - 1 - i) * (1 if from_degree > target else -1) for i in range(n)]
    return list(zip(rhythm, path))


def _phrase(rng, motif, target, lo, hi, shift):
    """Four bars: the motif, its first bar moved by `shift` degrees, a cadence."""
    bars = [motif[0], motif[1], [(r, min(hi, max(lo, d + shift))) for r, d in motif[0]]]
    bars.append(_cadence(rng, bars[2][-1][1], target))
    return bars


def _section_melody(rng, kind, motifs, lo, hi):
    """Eight bars of (bar, start8, len8, degree) for a section, or [] for a rest."""
    if kind == 'C':
        return []
    motif = motifs['B' if kind == 'B' else 'A']
    phrases = [_phrase(rng, motif, 4, lo, hi, 1 if kind != 'B' else -1),
               _phrase(rng, motif, 0, lo, hi, 2 if kind == 'A2' else -2)]
    notes = []
    for p, phrase in enumerate(phrases):
        for b, bar in enumerate(phrase):
            for (start, length), d in bar:
                notes.append((p * 4 + b, start, length, d))
    return notes


PROGRESSIONS = [
    [0, 0, 6, 0, 0, 5, 6, 0],
    [0, 3, 0, 6, 0, 3, 4, 0],
    [0, 6, 5, 6, 0, 6, 5, 0],
    [0, 0, 3, 3, 6, 6, 4, 0],
]


def compose(piece, rounds=1):
    """The piece's MIDI song with its loop written `rounds` times, the loop's length in beats and the song's."""
    rng = random.Random(piece.seed)
    song = Song(piece.bpm)
    battle = piece.war_drums
    lead = song.track('lead', 0, piece.melody, volume=100, pan=64, reverb=piece.reverb)
    counter = song.track('counter', 1, piece.counter, volume=92, pan=80, reverb=piece.reverb)
    accomp = song.track('accomp', 2, piece.accomp, volume=84 if battle else 76, pan=44, reverb=piece.reverb)
    drone = song.track('drone', 3, piece.drone, volume=58 if battle else 52, pan=64, reverb=piece.reverb)
    drums = song.track('drums', 9, None, volume=100 if battle else 88, pan=64, reverb=piece.reverb // 2)
    taiko = song.track('taiko', 4, 116, volume=110, pan=64, reverb=30) if battle else None
    timpani = song.track('timpani', 5, 47, volume=90, pan=64, reverb=40) if battle else None
    horns = song.track('horns', 6, piece.horns, volume=90, pan=56, reverb=piece.reverb) if piece.horns else None

    lo, hi = -2, 9
    motifs = {'A': _motif(rng, 0, lo, hi), 'B': _motif(rng, 4, 2, hi + 2)}
    sections = []
    for kind in piece.form:
        sections.append((kind, _section_melody(rng, kind, motifs, lo, hi + (2 if kind == 'B' else 0)),
                         rng.choice(PROGRESSIONS)))
    velocities = [rng.uniform(-8, 8) for _ in range(4096)]
    loop_beats = piece.bars * 4

    def vel(base, i):
        return base + velocities[i % len(velocities)]

    for r in range(rounds):
        offset = r * loop_beats
        for s, (kind, melody, progression) in enumerate(sections):
            s0 = offset + s * 32
            # The lead, or its answer in B sections; long notes get a grace note from above.
            track = counter if kind == 'B' else lead
            octave = piece.melody_octave + (1 if kind == 'A2' and not battle else 0)
            for i, (bar, start, length, d) in enumerate(melody):
                t = s0 + bar * 4 + start / 2.0
                p = piece.pitch(d, octave)
                if length >= 3 and kind in ('A2', 'B') and not battle:
                    track.note(t, 0.12, piece.pitch(d + 1, octave), vel(70, i))
                    track.note(t + 0.12, length / 2.0 - 0.12, p, vel(100, i))
                else:
                    track.note(t, length / 2.0, p, vel(104 if start == 0 else 94, i))
            # The lead doubles the answer softly an octave down in B sections.
            if kind == 'B':
                for i, (bar, start, length, d) in enumerate(melody):
                    lead.note(s0 + bar * 4 + start / 2.0, length / 2.0, piece.pitch(d, octave - 1), vel(58, i))
            for bar in range(8):
                b0 = s0 + bar * 4
                chord = progression[bar]
                tones = [piece.pitch(chord + k, -1) for k in (0, 2, 4)] + \
                        [piece.pitch(chord + k, 0) for k in (0, 2, 4)]
                if piece.accomp_style == 'arp':
                    for e, k in enumerate([0, 2, 3, 4, 5, 4, 3, 2]):
                        accomp.note(b0 + e / 2.0, 1.0 if e == 0 else 0.6, tones[k], vel(74 if e % 4 == 0 else 62, e + bar))
                else:  # strummed with the drums
                    pattern = piece.rhythm
                    step = 4.0 / len(pattern)
                    for e, stroke in enumerate(pattern):
                        if stroke in 'DT':
                            for n, k in enumerate((0, 2, 3)):
                                accomp.note(b0 + e * step + n * 0.02, 0.35, tones[k], vel(86 if stroke == 'D' else 70, e))
                if bar % 4 == 0:
                    for k in (0, 4):
                        drone.note(b0, 16, piece.pitch(chord + k, -1 if battle else 0), 64)
                    if horns and kind != 'C':
                        for n, k in enumerate((0, 2, 4)):
                            horns.note(b0, 3, piece.pitch(chord + k, 0), 84 - 6 * n)
                        horns.note(b0 + 6, 2, piece.pitch(chord + 4, 0), 76)
                # Frame drums; the last bar of a section rolls into the next.
                pattern = piece.rhythm
                last_bar = bar == 7
                step = 4.0 / len(pattern)
                for e, stroke in enumerate(pattern):
                    t = b0 + e * step
                    if stroke == 'D':
                        drums.note(t, step, 64, vel(100, e))
                    elif stroke == 'T':
                        drums.note(t, step, 63, vel(86, e))
                    elif stroke == 'k':
                        drums.note(t, step, 62, vel(62, e))
                if last_bar:
                    for e in range(8):
                        drums.note(b0 + 2 + e * 0.25, 0.25, 60 if e % 2 else 61, 50 + e * 7)
                if battle:
                    for e in range(16):
                        drums.note(b0 + e * 0.25, 0.2, 54, vel(40 if e % 2 else 54, e))
                else:  # a light jingle on the off-beats
                    for e in (1, 3, 5, 7):
                        drums.note(b0 + e * 0.5, 0.2, 54, vel(34, e + bar))
                if bar % 4 == 0:
                    drums.note(b0, 1, 81, 44)  # finger cymbals
                if battle:
                    taiko.note(b0, 1, 38, 110)
                    taiko.note(b0 + 2, 1, 38, 92)
                    if kind == 'C':
                        taiko.note(b0 + 3, 0.5, 45, 90)
                        taiko.note(b0 + 3.5, 0.5, 45, 96)
                    if bar % 4 == 3:
                        for e in range(8):
                            timpani.note(b0 + 2 + e * 0.25, 0.25, piece.pitch(0, -2), 60 + e * 6)
    return song, loop_beats, rounds * loop_beats


# Root notes: C3 = 48, D3 = 50, E3 = 52, F3 = 53, G3 = 55, A3 = 57.
PIECES = [
    # The strategic map: the Nile in D hijaz, harp and reed flute over a soft choir.
    Piece('sound/Map/EgyptNile', 84, 50, 'hijaz', 101, ['A', 'C', 'A2', 'B'], 'maqsum',
          melody=77, counter=68, accomp=46, drone=52),
    # One piece for every city of the city list, by its music id. Egypt: harp,
    # lute and reed flutes; Mesopotamia: the dulcimer and the aulos.
    Piece('sound/City/Heliopolis', 88, 50, 'hijaz', 202, ['A', 'B', 'A2', 'C', 'A'], 'maqsum',
          melody=77, counter=68, accomp=46, drone=52),
    Piece('sound/City/Memphis', 92, 55, 'dorian', 212, ['A', 'A2', 'C', 'B', 'A'], 'wahda',
          melody=75, counter=68, accomp=46, drone=49),
    Piece('sound/City/Sais', 96, 57, 'phrygian', 303, ['A', 'A2', 'C', 'B', 'A'], 'baladi',
          melody=77, counter=68, accomp=24, drone=52),
    Piece('sound/City/Buto', 90, 52, 'phrygian', 313, ['A', 'B', 'C', 'A2', 'A'], 'malfuf',
          melody=74, counter=77, accomp=46, drone=49),
    Piece('sound/City/Tanis', 100, 48, 'mixolydian', 404, ['A', 'A2', 'B', 'C', 'A'], 'saidi',
          melody=75, counter=77, accomp=24, drone=49),
    Piece('sound/City/Alexandria', 104, 50, 'dorian', 414, ['A', 'B', 'A2', 'C', 'B', 'A'], 'malfuf',
          melody=73, counter=75, accomp=46, drone=49),
    Piece('sound/City/Thebes', 84, 53, 'hijaz', 424, ['A', 'C', 'A2', 'B'], 'maqsum',
          melody=68, counter=77, accomp=46, drone=52),
    Piece('sound/City/Babylon', 88, 48, 'double_harmonic', 505, ['A', 'A2', 'B', 'C'], 'saidi',
          melody=68, counter=77, accomp=15, drone=52),
    Piece('sound/City/Ur', 82, 50, 'phrygian', 515, ['A', 'C', 'B', 'A2'], 'wahda',
          melody=77, counter=68, accomp=15, drone=52),
    Piece('sound/City/Uruk', 94, 57, 'double_harmonic', 525, ['A', 'B', 'C', 'A2', 'A'], 'baladi',
          melody=68, counter=75, accomp=24, drone=49),
    Piece('sound/City/Nineveh', 98, 55, 'aeolian', 535, ['A', 'A2', 'C', 'B', 'A'], 'ayyub',
          melody=68, counter=77, accomp=15, drone=52),
    # Battles: ids 0 to 4 of the battle music table.
    Piece('sound/Battle/WarDrums', 126, 50, 'phrygian', 606, ['A', 'C', 'A2', 'B', 'A', 'C'], 'war',
          melody=68, counter=61, accomp=24, drone=48, accomp_style='strum', war_drums=True, horns=60,
          reverb=40),
    Piece('sound/Battle/RamSpeed', 138, 52, 'hijaz', 707, ['A', 'A2', 'C', 'B', 'A', 'C', 'A2'], 'gallop',
          melody=68, counter=75, accomp=24, drone=48, accomp_style='strum', war_drums=True, reverb=40),
    Piece('sound/Battle/BronzeHorns', 120, 48, 'aeolian', 808, ['A', 'B', 'C', 'A2', 'B', 'A'], 'ayyub',
          melody=61, counter=68, accomp=46, drone=48, accomp_style='strum', war_drums=True, horns=60,
          reverb=45),
    Piece('sound/Battle/StormOars', 132, 57, 'hijaz', 909, ['A', 'C', 'B', 'A2', 'C', 'A'], 'charge',
          melody=77, counter=68, accomp=24, drone=48, accomp_style='strum', war_drums=True, horns=61,
          reverb=40),
    Piece('sound/Battle/CorsairChase', 144, 55, 'dorian', 1010, ['A', 'A2', 'C', 'B', 'A', 'C', 'B', 'A2'], 'war',
          melody=68, counter=75, accomp=24, drone=48, accomp_style='strum', war_drums=True, reverb=35),
]
