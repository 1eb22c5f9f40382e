#!/usr/bin/env python3
"""Synthesises the game's short sound effects into content/audio/.

Every clip is mono, 16-bit, 22050 Hz and shorter than half a second, built from sine sweeps and
seeded noise with the standard library only, so the same script always writes the same bytes.
Run from anywhere: python3 scripts/make_audio.py
"""
import math
import os
import random
import struct
import wave

RATE = 22050
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "audio")


def envelope(i, n, attack=0.01, release=0.6):
    """A quick rise and an exponential fall over n samples."""
    t = i / RATE
    rise = min(1.0, t / attack) if attack > 0 else 1.0
    return rise * math.exp(-t / (release * n / RATE))


def sweep(seconds, start_hz, end_hz, noise=0.0, volume=0.8, seed=1, release=0.35):
    """A sine that glides from start_hz to end_hz, mixed with some noise."""
    rng = random.Random(seed)
    n = int(seconds * RATE)
    phase = 0.0
    out = []
    for i in range(n):
        f = start_hz + (end_hz - start_hz) * i / n
        phase += 2 * math.pi * f / RATE
        s = (1 - noise) * math.sin(phase) + noise * (rng.random() * 2 - 1)
        out.append(volume * envelope(i, n, release=release) * s)
    return out


def thump(seconds, hz, volume=0.9, seed=2):
    """A low hit: a falling tone under a burst of noise."""
    return sweep(seconds, hz * 2, hz, noise=0.45, volume=volume, seed=seed, release=0.25)


def lower(samples, factor):
    """The same sound, muffled and softer: the kill-cam version of a clip."""
    out, last = [], 0.0
    for s in samples:
        last = last + 0.35 * (s - last)
        out.append(last * factor)
    return out


def write(name, samples):
    assert len(samples) < RATE // 2, name + " is longer than half a second"
    path = os.path.join(OUT, name)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        frames = b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s)) * 32767)) for s in samples)
        w.writeframes(frames)


def main():
    os.makedirs(OUT, exist_ok=True)
    fire = sweep(0.30, 900, 120, noise=0.6, seed=3)
    impact = thump(0.20, 140, seed=4)
    grunt = sweep(0.28, 220, 150, noise=0.15, volume=0.6, seed=5, release=0.5)
    clips = {
        "slowmo_fire.wav": fire,
        "replay_fire.wav": lower(fire, 0.7),
        "slowmo_impact.wav": impact,
        "replay_impact.wav": lower(impact, 0.7),
        "obstacle_impact.wav": sweep(0.25, 300, 60, noise=0.8, seed=6, release=0.3),
        "slowmo_grunt.wav": grunt,
        "replay_grunt.wav": lower(grunt, 0.7),
        "button_click.wav": sweep(0.05, 1500, 1200, volume=0.4, seed=8, release=0.4),
    }
    for name, samples in clips.items():
        write(name, samples)
    print("wrote %d clips to %s" % (len(clips), os.path.normpath(OUT)))


if __name__ == "__main__":
    main()
