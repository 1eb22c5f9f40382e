#!/usr/bin/env python3
"""Synthesises the level music and the remaining live / kill-cam sound pairs into content/audio/.

Music: three two-second loops (normal, horde and boss levels) at 120 beats per minute; every note
fades to silence inside its own beat and the steady tones run whole cycles, so the loops join without
a click. Pairs: the explosion, the boss's hurt grunt and the boss's vital-point hit, each as the live
slow-motion clip and a muffled, deeper kill-cam clip.
All clips are mono, 16-bit, 22050 Hz, built with the standard library only (seeded noise), so the
same script always writes the same bytes. Run from anywhere: python3 scripts/make_music.py
"""
import math
import os
import random
import struct
import wave

RATE = 22050
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "audio")
LOOP_SECONDS = 2.0
BEAT = 0.5  # seconds: 120 beats per minute


def silence(seconds):
    return [0.0] * int(round(seconds * RATE))


def add(track, start, samples):
    """Mixes `samples` into `track` from `start` seconds on, wrapping round the loop's end."""
    offset = int(round(start * RATE))
    for i, s in enumerate(samples):
        track[(offset + i) % len(track)] += s


def note(hz, seconds, volume, decay, harmonics=(1.0,), seed=None, noise=0.0):
    """A plucked tone that dies away and ends exactly at zero after `seconds`."""
    rng = random.Random(seed)
    n = int(round(seconds * RATE))
    out = []
    for i in range(n):
        t = i / RATE
        tone = sum(a * math.sin(2 * math.pi * hz * (k + 1) * t) for k, a in enumerate(harmonics))
        tone /= sum(harmonics)
        if noise:
            tone = (1 - noise) * tone + noise * (rng.random() * 2 - 1)
        out.append(volume * tone * math.exp(-t / decay) * (1 - i / n))
    return out


def kick(volume=0.8, seconds=0.22):
    """A drum: a sine that falls from 120 Hz to 45 Hz."""
    n = int(round(seconds * RATE))
    out, phase = [], 0.0
    for i in range(n):
        t = i / RATE
        phase += 2 * math.pi * (45 + 75 * math.exp(-t / 0.03)) / RATE
        out.append(volume * math.sin(phase) * math.exp(-t / 0.07) * (1 - i / n))
    return out


def hiss(volume, seconds, decay, seed):
    """A hi-hat or snare: seeded noise that dies away."""
    rng = random.Random(seed)
    n = int(round(seconds * RATE))
    return [volume * (rng.random() * 2 - 1) * math.exp(-(i / RATE) / decay) * (1 - i / n) for i in range(n)]


def drone(hz_list, volume):
    """A steady chord over the whole loop; each tone is rounded to whole cycles of the loop."""
    n = int(round(LOOP_SECONDS * RATE))
    tones = [round(hz * LOOP_SECONDS) / LOOP_SECONDS for hz in hz_list]
    return [volume * sum(math.sin(2 * math.pi * f * i / RATE) for f in tones) / len(tones) for i in range(n)]


def normal_music():
    track = drone([220.0, 261.5, 329.5], 0.06)
    for beat, hz in enumerate([110.0, 110.0, 87.5, 98.0]):  # A, A, F, G
        add(track, beat * BEAT, note(hz, BEAT, 0.35, 0.18, harmonics=(1.0, 0.5, 0.25)))
    for eighth, hz in enumerate([440, 523.5, 659, 523.5, 440, 523.5, 587, 523.5]):
        add(track, eighth * BEAT / 2, note(hz, BEAT / 2, 0.10, 0.08, harmonics=(1.0, 0.3)))
    for eighth in range(8):
        add(track, eighth * BEAT / 2, hiss(0.05, 0.06, 0.015, seed=10 + eighth))
    return track


def horde_music():
    track = silence(LOOP_SECONDS)
    for quarter in range(8):  # a kick every half beat: running feet
        add(track, quarter * BEAT / 2, kick(0.55, 0.2))
    for beat in (1, 3):
        add(track, beat * BEAT, hiss(0.22, 0.2, 0.05, seed=20 + beat))
    riff = [82.5, 82.5, 98.0, 82.5, 110.0, 98.0, 82.5, 73.5]  # E minor, driving
    for i, hz in enumerate(riff):
        add(track, i * BEAT / 2, note(hz, BEAT / 2, 0.30, 0.10, harmonics=(1.0, 0.7, 0.4, 0.2)))
    for sixteenth in range(16):
        add(track, sixteenth * BEAT / 4, hiss(0.035, 0.04, 0.01, seed=40 + sixteenth))
    return track


def boss_music():
    track = drone([55.0, 77.5, 110.0], 0.12)  # a low tritone that never settles
    for beat in (0, 2):
        add(track, beat * BEAT, kick(0.8, 0.35))
    for beat in (1, 3):
        add(track, beat * BEAT + BEAT / 2, note(116.5, BEAT / 2, 0.22, 0.12, harmonics=(1.0, 0.8, 0.6), seed=30, noise=0.1))
    for eighth, hz in enumerate([220, 233, 220, 311, 220, 233, 220, 207.5]):
        add(track, eighth * BEAT / 2, note(hz, BEAT / 2, 0.07, 0.1))
    return track


def explosion():
    boom = kick(0.7, 0.45)
    burst = hiss(0.6, 0.45, 0.12, seed=50)
    out, last = [], 0.0
    for b, s in zip(boom, burst):
        last += 0.25 * (s - last)  # a dull roar rather than a hiss
        out.append(b + 1.6 * last)
    return out


def grunt(start_hz, end_hz, seconds, seed):
    n = int(round(seconds * RATE))
    rng = random.Random(seed)
    out, phase = [], 0.0
    for i in range(n):
        t = i / RATE
        phase += 2 * math.pi * (start_hz + (end_hz - start_hz) * i / n) / RATE
        voice = 0.6 * math.sin(phase) + 0.3 * math.sin(2 * phase) + 0.1 * (rng.random() * 2 - 1)
        out.append(0.6 * voice * min(1.0, t / 0.02) * (1 - i / n))
    return out


def ping():
    return [a + b for a, b in zip(note(1250, 0.3, 0.45, 0.07, harmonics=(1.0, 0.4, 0.2)), hiss(0.25, 0.3, 0.02, seed=60))]


def kill_cam(samples, depth=1.25):
    """The replay version: played slower (deeper, longer), muffled and a little softer."""
    n = int(len(samples) * depth)
    out, last = [], 0.0
    for i in range(n):
        pos = i / depth
        j = int(pos)
        frac = pos - j
        a = samples[j] if j < len(samples) else 0.0
        b = samples[j + 1] if j + 1 < len(samples) else 0.0
        last += 0.4 * (a + (b - a) * frac - last)
        out.append(0.8 * last)
    return out


def write(name, samples, max_seconds):
    assert len(samples) <= max_seconds * RATE, name + " is too long"
    peak = max(1e-9, max(abs(s) for s in samples))
    scale = min(1.0, 0.9 / peak)  # never clip
    with wave.open(os.path.join(OUT, name), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(round(s * scale * 32767))) for s in samples))


def main():
    os.makedirs(OUT, exist_ok=True)
    music = {"music_normal.wav": normal_music(), "music_horde.wav": horde_music(), "music_boss.wav": boss_music()}
    boom, hurt, hit = explosion(), grunt(150, 90, 0.4, seed=70), ping()
    effects = {
        "explosion_slowmo.wav": boom,
        "explosion_replay.wav": kill_cam(boom),
        "boss_grunt_slowmo.wav": hurt,
        "boss_grunt_replay.wav": kill_cam(hurt),
        "vital_hit_slowmo.wav": hit,
        "vital_hit_replay.wav": kill_cam(hit),
    }
    for name, samples in music.items():
        write(name, samples, LOOP_SECONDS)
    for name, samples in effects.items():
        write(name, samples, 0.6)
    print("wrote %d clips to %s" % (len(music) + len(effects), os.path.normpath(OUT)))


if __name__ == "__main__":
    main()
