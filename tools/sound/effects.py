"""Short battle and interface sounds, synthesized from noise, strings and
membranes with the standard library only. Every sound is made from a fixed
seed, so the same samples come out every time.
"""
import math
import os
import random
import struct
import wave

RATE = 22050
TAU = 2.0 * math.pi


# --- building blocks -------------------------------------------------------

class Buffer:
    """Mono float samples. A looping buffer wraps writes past its end."""

    def __init__(self, seconds, loop=False):
        self.n = int(round(seconds * RATE))
        self.s = [0.0] * self.n
        self.loop = loop

    def add(self, start, samples, gain=1.0):
        i0 = int(round(start * RATE))
        n = self.n
        s = self.s
        for k, v in enumerate(samples):
            i = i0 + k
            if self.loop:
                i %= n
            elif i >= n:
                break
            s[i] += v * gain

    def normalize(self, peak):
        m = max(abs(v) for v in self.s) or 1.0
        g = peak / m
        self.s = [v * g for v in self.s]

    def fade_out(self, seconds):
        k = int(seconds * RATE)
        for i in range(max(0, self.n - k), self.n):
            self.s[i] *= (self.n - i) / k


def note(name):
    """'D4', 'Eb4', 'F#3' -> frequency in Hz (equal temperament, A4 = 440)."""
    steps = {'C': -9, 'D': -7, 'E': -5, 'F': -4, 'G': -2, 'A': 0, 'B': 2}
    semis = steps[name[0]]
    rest = name[1:]
    while rest and rest[0] in '#b':
        semis += 1 if rest[0] == '#' else -1
        rest = rest[1:]
    octave = int(rest)
    return 440.0 * 2.0 ** ((semis + 12 * (octave - 4)) / 12.0)


def pluck(freq, seconds, rng, brightness=0.5, decay=0.996):
    """Karplus-Strong string: a soft oud or harp tone."""
    period = max(2, int(round(RATE / freq)))
    line = [rng.uniform(-1, 1) for _ in range(period)]
    # A softer excitation for a rounder tone.
    for _ in range(int((1 - brightness) * 4)):
        line = [(line[i] + line[i - 1]) * 0.5 for i in range(period)]
    out = []
    n = int(seconds * RATE)
    idx = 0
    for k in range(n):
        a = line[idx]
        b = line[(idx + 1) % period]
        line[idx] = (a + b) * 0.5 * decay
        out.append(a)
        idx = (idx + 1) % period
    attack = int(0.004 * RATE)
    for k in range(min(attack, n)):
        out[k] *= k / attack
    tail = int(0.05 * RATE)
    for k in range(max(0, n - tail), n):
        out[k] *= (n - k) / tail
    return out


def tone(freq, seconds, attack=0.01, release=0.1, harmonics=((1, 1.0),), vibrato=0.0, vib_rate=5.0,
         glide_to=None):
    """Additive tone with a linear attack and release, optional vibrato and glide."""
    n = int(seconds * RATE)
    out = []
    phase = 0.0
    a = max(1, int(attack * RATE))
    r = max(1, int(release * RATE))
    for k in range(n):
        t = k / RATE
        f = freq if glide_to is None else freq + (glide_to - freq) * (k / n)
        if vibrato:
            f *= 1.0 + vibrato * math.sin(TAU * vib_rate * t)
        phase += TAU * f / RATE
        v = 0.0
        for h, g in harmonics:
            v += g * math.sin(phase * h)
        env = 1.0
        if k < a:
            env = k / a
        if k > n - r:
            env = min(env, (n - k) / r)
        out.append(v * env)
    return out


def drum(freq_start, freq_end, seconds, decay, noise=0.0, rng=None, noise_decay=0.02):
    """A membrane: a sine whose pitch drops, with an optional noisy skin slap."""
    n = int(seconds * RATE)
    out = []
    phase = 0.0
    for k in range(n):
        t = k / RATE
        f = freq_end + (freq_start - freq_end) * math.exp(-t / 0.03)
        phase += TAU * f / RATE
        v = math.sin(phase) * math.exp(-t / decay)
        if noise and rng:
            v += noise * rng.uniform(-1, 1) * math.exp(-t / noise_decay)
        out.append(v)
    return out


class Biquad:
    """RBJ cookbook filter (low-pass or band-pass)."""

    def __init__(self, kind, freq, q=0.707):
        self.set(kind, freq, q)
        self.x1 = self.x2 = self.y1 = self.y2 = 0.0

    def set(self, kind, freq, q=0.707):
        freq = min(max(freq, 20.0), RATE * 0.45)
        w = TAU * freq / RATE
        alpha = math.sin(w) / (2 * q)
        c = math.cos(w)
        if kind == 'low':
            b0, b1, b2 = (1 - c) / 2, 1 - c, (1 - c) / 2
        elif kind == 'high':
            b0, b1, b2 = (1 + c) / 2, -(1 + c), (1 + c) / 2
        else:  # band-pass, 0 dB peak
            b0, b1, b2 = alpha, 0.0, -alpha
        a0, a1, a2 = 1 + alpha, -2 * c, 1 - alpha
        self.b0, self.b1, self.b2 = b0 / a0, b1 / a0, b2 / a0
        self.a1, self.a2 = a1 / a0, a2 / a0

    def __call__(self, x):
        y = self.b0 * x + self.b1 * self.x1 + self.b2 * self.x2 - self.a1 * self.y1 - self.a2 * self.y2
        self.x2, self.x1 = self.x1, x
        self.y2, self.y1 = self.y1, y
        return y


def filtered_noise(seconds, rng, kind, freq, q=0.707, env=None, sweep=None):
    """Noise through a biquad; env(t) shapes the level, sweep(t) moves the cut-off."""
    n = int(seconds * RATE)
    f = Biquad(kind, freq, q)
    out = []
    for k in range(n):
        t = k / RATE
        if sweep and k % 32 == 0:
            f.set(kind, sweep(t), q)
        v = f(rng.uniform(-1, 1))
        out.append(v * (env(t) if env else 1.0))
    return out


def noise_bed(buf, rng, kind, freq, gain, env, q=0.707):
    """A continuous bed for a loop, cross-faded over its seam."""
    fade = int(0.5 * RATE)
    total = (buf.n + fade) / RATE
    s = filtered_noise(total, rng, kind, freq, q)
    n = buf.n
    for i in range(n):
        v = s[i]
        if i < fade:
            w = i / fade
            v = v * math.sqrt(w) + s[n + i] * math.sqrt(1 - w)
        buf.s[i] += v * gain * env(i / RATE)


def bubbles(buf, rng, start, end, count, gain):
    for _ in range(count):
        t = rng.uniform(start, end)
        f0 = rng.uniform(350, 700)
        d = rng.uniform(0.03, 0.07)
        buf.add(t, tone(f0, d, attack=0.003, release=0.02, glide_to=f0 * rng.uniform(1.6, 2.2)),
                gain * rng.uniform(0.4, 1.0))


def write(buf, path):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    frames = bytearray()
    for v in buf.s:
        frames += struct.pack('<h', int(max(-1.0, min(1.0, v)) * 32767))
    with wave.open(path, 'wb') as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(bytes(frames))


# --- effects -----------------------------------------------------------------

def ballista_shot():
    rng = random.Random(53)
    buf = Buffer(0.8)
    buf.add(0, pluck(98, 0.5, rng, brightness=0.9, decay=0.985), 0.8)
    buf.add(0, filtered_noise(0.03, rng, 'band', 1800, 1.0, env=lambda t: math.exp(-t / 0.006)), 0.8)
    buf.add(0.02, filtered_noise(0.6, rng, 'band', 900, 1.2, env=lambda t: math.sin(math.pi * t / 0.6) ** 2,
                                 sweep=lambda t: 1400 - 900 * t), 0.5)
    buf.normalize(0.9)
    buf.fade_out(0.05)
    return buf


def catapult_shot():
    rng = random.Random(59)
    buf = Buffer(1.1)
    buf.add(0, tone(180, 0.16, attack=0.01, release=0.05, harmonics=((1, 1.0), (2, 0.5), (3, 0.3), (5, 0.2)),
                    vibrato=0.05, vib_rate=30, glide_to=120), 0.25)
    buf.add(0.12, drum(90, 40, 0.5, 0.15, noise=0.4, rng=rng), 0.9)
    buf.add(0.16, filtered_noise(0.9, rng, 'band', 500, 1.0, env=lambda t: math.sin(math.pi * t / 0.9) ** 2,
                                 sweep=lambda t: 800 - 500 * t), 0.5)
    buf.normalize(0.9)
    buf.fade_out(0.05)
    return buf


def hit_wood():
    rng = random.Random(61)
    buf = Buffer(0.55)
    buf.add(0, filtered_noise(0.05, rng, 'band', 1500, 0.8, env=lambda t: math.exp(-t / 0.01)), 1.0)
    for f, d, g in ((180, 0.2, 0.6), (410, 0.12, 0.4), (730, 0.08, 0.3)):
        buf.add(0, [v * math.exp(-k / RATE / d) for k, v in enumerate(tone(f, 0.4, attack=0.001, release=0.01))], g)
    for _ in range(14):
        t = rng.uniform(0.02, 0.35)
        buf.add(t, filtered_noise(0.008, rng, 'band', rng.uniform(2000, 4000), 1.5), 0.25 * math.exp(-t / 0.15))
    buf.normalize(0.9)
    buf.fade_out(0.05)
    return buf


def splash():
    rng = random.Random(67)
    buf = Buffer(1.2)
    buf.add(0, filtered_noise(1.0, rng, 'low', 4000,
                              env=lambda t: min(1.0, t / 0.01) * math.exp(-t / 0.25),
                              sweep=lambda t: 600 + 3400 * math.exp(-t / 0.15)), 1.0)
    bubbles(buf, rng, 0.15, 1.0, 14, 0.25)
    buf.normalize(0.9)
    buf.fade_out(0.1)
    return buf


def ship_sinking():
    rng = random.Random(71)
    buf = Buffer(3.2)
    # The hull gives way with a crack of timbers, then the sea pours in.
    buf.add(0, filtered_noise(0.06, rng, 'band', 1200, 0.8, env=lambda t: math.exp(-t / 0.015)), 1.4)
    buf.add(0, drum(120, 45, 0.6, 0.2, noise=0.3, rng=rng), 0.8)
    buf.add(0, filtered_noise(3.2, rng, 'low', 160, env=lambda t: math.sin(math.pi * t / 3.2)), 1.2)
    for t, f, d in ((0.1, 85, 1.2), (1.3, 70, 1.4)):
        groan = tone(f, d, attack=0.2, release=0.4, harmonics=((1, 1.0), (2, 0.6), (3, 0.4), (4, 0.25)),
                     vibrato=0.03, vib_rate=7, glide_to=f * 0.8)
        lp = Biquad('low', 500)
        buf.add(t, [lp(v) for v in groan], 0.35)
    bubbles(buf, rng, 0.4, 3.0, 40, 0.18)
    buf.normalize(0.85)
    buf.fade_out(0.4)
    return buf


def click():
    rng = random.Random(73)
    buf = Buffer(0.06)
    buf.add(0, [v * math.exp(-k / RATE / 0.008) for k, v in enumerate(tone(1800, 0.06, attack=0.0005,
                                                                              release=0.005))], 0.8)
    buf.add(0, filtered_noise(0.004, rng, 'band', 4000, 1.0), 0.3)
    buf.normalize(0.7)
    return buf



def explosion():
    """A fire-pot bursting on a deck: a thump, a crackling roar and falling splinters."""
    rng = random.Random(79)
    buf = Buffer(1.6)
    buf.add(0, drum(70, 32, 0.9, 0.3, noise=0.6, rng=rng, noise_decay=0.05), 1.0)
    buf.add(0, filtered_noise(1.4, rng, 'low', 1800, env=lambda t: min(1.0, t / 0.004) * math.exp(-t / 0.35),
                              sweep=lambda t: 300 + 2600 * math.exp(-t / 0.12)), 0.9)
    for _ in range(22):
        t = rng.uniform(0.05, 1.1)
        buf.add(t, filtered_noise(0.012, rng, 'band', rng.uniform(1500, 3800), 1.5), 0.3 * math.exp(-t / 0.5))
    buf.normalize(0.95)
    buf.fade_out(0.15)
    return buf


def scorpio_shot():
    """The small bolt thrower: a taut twang and a fast hiss."""
    rng = random.Random(83)
    buf = Buffer(0.5)
    buf.add(0, pluck(196, 0.3, rng, brightness=0.95, decay=0.98), 0.8)
    buf.add(0, filtered_noise(0.02, rng, 'band', 2600, 1.0, env=lambda t: math.exp(-t / 0.004)), 0.9)
    buf.add(0.01, filtered_noise(0.35, rng, 'band', 2200, 1.5, env=lambda t: math.sin(math.pi * t / 0.35) ** 2,
                                 sweep=lambda t: 2600 - 2500 * t), 0.45)
    buf.normalize(0.9)
    buf.fade_out(0.04)
    return buf


EFFECTS = {
    'sound/Effects/BallistaShot': ballista_shot,
    'sound/Effects/CatapultShot': catapult_shot,
    'sound/Effects/ScorpioShot': scorpio_shot,
    'sound/Effects/HitWood': hit_wood,
    'sound/Effects/Explosion': explosion,
    'sound/Effects/Splash': splash,
    'sound/Effects/ShipSinking': ship_sinking,
    'sound/Effects/Click': click,
}
