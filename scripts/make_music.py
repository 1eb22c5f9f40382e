#!/usr/bin/env python3
"""Synthesises the level music and the remaining sounds into content/audio/.

Music: three loops of about half a minute, one per level kind (normal, horde, boss), each a song
with bass, drums, a lead and chords in four sections (groove, theme, variation, break) so that ten
minutes of play do not wear it thin. Every note fades to silence inside its own length and notes
that run past the loop's end wrap round to its start, so the loop joins without a click.
Sounds: the explosion, the boss's hurt grunt and the boss's vital-point hit, each as the live
slow-motion clip and a muffled, deeper kill-cam clip; the enemy's shot, a coin, the win and lose
stings and the button click.
All clips are mono, 16-bit, 22050 Hz, built with the standard library only (seeded noise), and
scaled so that no sample clips; the same script always writes the same bytes.
Run from anywhere: python3 scripts/make_music.py
"""
import math
import os
import random
import struct
import wave

RATE = 22050
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "audio")


def silence(seconds):
    return [0.0] * int(round(seconds * RATE))


def add(track, start, samples):
    """Mixes `samples` into `track` from `start` seconds on, wrapping round the loop's end."""
    offset = int(round(start * RATE))
    n = len(track)
    for i, s in enumerate(samples):
        track[(offset + i) % n] += s


def note(hz, seconds, volume, decay, harmonics=(1.0,), seed=None, noise=0.0, attack=0.004):
    """A plucked tone that dies away and ends exactly at zero after `seconds`."""
    rng = random.Random(seed)
    n = int(round(seconds * RATE))
    out = []
    total = sum(harmonics)
    w = [2 * math.pi * hz * (k + 1) / RATE for k in range(len(harmonics))]
    for i in range(n):
        t = i / RATE
        tone = sum(a * math.sin(wk * i) for a, wk in zip(harmonics, w)) / total
        if noise:
            tone = (1 - noise) * tone + noise * (rng.random() * 2 - 1)
        env = math.exp(-t / decay) * (1 - i / n) * min(1.0, t / attack)
        out.append(volume * tone * env)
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


def hiss(volume, seconds, decay, seed, tone=1.0):
    """A hi-hat or snare: seeded noise that dies away; `tone` below 1 darkens it."""
    rng = random.Random(seed)
    n = int(round(seconds * RATE))
    out, last = [], 0.0
    for i in range(n):
        x = rng.random() * 2 - 1
        last += tone * (x - last)
        out.append(volume * last * math.exp(-(i / RATE) / decay) * (1 - i / n))
    return out


def snare(volume, seed):
    body = note(185, 0.16, volume * 0.6, 0.05)
    return [a + b for a, b in zip(hiss(volume, 0.16, 0.05, seed, tone=0.6), body)]


def midi(n):
    return 440.0 * 2 ** ((n - 69) / 12)


class Song:
    """A loop of `bars` bars of 4 beats at `bpm`, with helpers to place notes on the grid."""

    def __init__(self, bpm, bars):
        self.beat = 60.0 / bpm
        self.bars = bars
        self.track = silence(bars * 4 * self.beat)

    def at(self, bar, beat):
        return (bar * 4 + beat) * self.beat

    def put(self, bar, beat, samples):
        add(self.track, self.at(bar, beat), samples)


def song(bpm, bars, chords, scale, seed, drums, bass_style, lead_voice, pad_volume):
    """Sections of four bars each: groove (bass, drums), theme (+ lead), variation (lead moves up,
    busier hats), break (pad and half-time drums), and round again as the bars allow."""
    rng = random.Random(seed)
    s = Song(bpm, bars)
    b = s.beat
    # A one-bar motif of the lead, in scale steps, with its rhythm in eighths (None = rest).
    motif = [rng.choice([0, 2, 4, 7, 4, 2]) if rng.random() > 0.25 else None for _ in range(8)]
    answer = [(m + rng.choice([1, 2, -1])) if m is not None else None for m in motif]
    for bar in range(bars):
        section = (bar // 4) % 4  # 0 groove, 1 theme, 2 variation, 3 break
        root = chords[bar % len(chords)]
        # Bass.
        if bass_style == "pulse":
            hits = [(k * 0.5, 0.45) for k in range(8)]
        elif bass_style == "drive":
            hits = [(k * 0.5, 0.4) for k in range(8) if k != 3]
        else:  # "slow"
            hits = [(0, 1.8), (2, 0.9), (3, 0.9)]
        if section == 3:
            hits = hits[::2]
        for k, (beat, length) in enumerate(hits):
            hz = midi(root - 24 + (7 if bass_style == "drive" and k % 4 == 3 else 0))
            s.put(bar, beat, note(hz, length * b, 0.34, 0.25, harmonics=(1.0, 0.55, 0.3, 0.12)))
        # Drums.
        for beat in range(4):
            if drums == "four" or beat in (0, 2) or (section == 2 and beat == 3):
                if not (section == 3 and beat % 2 == 1):
                    s.put(bar, beat, kick(0.6, 0.22))
            if beat in (1, 3) and section != 3:
                s.put(bar, beat, snare(0.22, seed=bar * 8 + beat))
        hats = 4 if section == 2 else 2
        for k in range(4 * hats):
            if section == 3 and k % 2:
                continue
            s.put(bar, k / hats, hiss(0.05 if k % 2 == 0 else 0.03, 0.05, 0.012, seed=1000 + bar * 16 + k))
        if bar % 4 == 3 and section != 3:  # a fill into the next section
            for k in range(4):
                s.put(bar, 3 + k / 4, snare(0.12 + 0.03 * k, seed=5000 + bar * 4 + k))
        # Chords: a soft pad on every bar, stronger in the break.
        for interval in (0, 3 if scale == "minor" else 4, 7):
            s.put(bar, 0, note(midi(root + interval), 4 * b, pad_volume * (1.6 if section == 3 else 1.0),
                               4 * b, harmonics=(1.0, 0.25), attack=0.3))
        # Lead in the theme and the variation.
        if section in (1, 2):
            steps = [0, 2, 3, 5, 7, 8, 10] if scale == "minor" else [0, 2, 4, 5, 7, 9, 11]
            phrase = motif if bar % 2 == 0 else answer
            lift = 12 if section == 2 else 0
            for k, step in enumerate(phrase):
                if step is None:
                    continue
                octave, degree = divmod(step, len(steps))
                pitch = root + 12 + lift + 12 * octave + steps[degree]
                s.put(bar, k * 0.5, note(midi(pitch), 0.5 * b * 0.95, 0.16, 0.18, harmonics=lead_voice))
    return s.track


def normal_music():
    # A minor, 120 bpm, 16 bars: about 32 s.
    return song(120, 16, chords=[57, 53, 48, 55], scale="minor", seed=1, drums="two", bass_style="pulse",
                lead_voice=(1.0, 0.5, 0.25, 0.12), pad_volume=0.035)


def horde_music():
    # E minor, 150 bpm, 20 bars: 32 s, driving.
    return song(150, 20, chords=[52, 52, 48, 50], scale="minor", seed=2, drums="four", bass_style="drive",
                lead_voice=(1.0, 0.8, 0.5, 0.3), pad_volume=0.025)


def boss_music():
    # D minor, 100 bpm, 14 bars: 33.6 s, heavy and slow.
    return song(100, 14, chords=[50, 51, 50, 46], scale="minor", seed=3, drums="two", bass_style="slow",
                lead_voice=(1.0, 0.9, 0.7, 0.4), pad_volume=0.05)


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


def enemy_shot():
    """A heavy, slow pop: the enemy fires its one shot."""
    boom = kick(0.6, 0.25)
    crack = hiss(0.5, 0.25, 0.04, seed=80, tone=0.5)
    return [a + b for a, b in zip(boom, crack)]


def coin():
    """Two quick bright notes."""
    track = silence(0.32)
    add(track, 0, note(1318.5, 0.1, 0.4, 0.06, harmonics=(1.0, 0.3)))
    add(track, 0.08, note(1975.5, 0.24, 0.45, 0.1, harmonics=(1.0, 0.3)))
    return track


def sting(pitches, step, length, volume):
    track = silence(step * (len(pitches) - 1) + length)
    for i, p in enumerate(pitches):
        add(track, i * step, note(midi(p), length, volume, length * 0.6, harmonics=(1.0, 0.5, 0.3, 0.1)))
    return track


def click():
    return [a + b for a, b in zip(note(2200, 0.05, 0.35, 0.01), hiss(0.2, 0.05, 0.008, seed=90))]


def write(name, samples, max_seconds):
    assert len(samples) <= max_seconds * RATE + 1, name + " is too long"
    peak = max(1e-9, max(abs(s) for s in samples))
    scale = min(1.0, 0.89 / peak)  # never clip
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
        "enemy_shot.wav": enemy_shot(),
        "coin.wav": coin(),
        "button_click.wav": click(),
    }
    stings = {
        "win.wav": sting([72, 76, 79, 84], 0.11, 0.6, 0.35),   # C major, rising
        "lose.wav": sting([67, 63, 60, 55], 0.18, 0.7, 0.35),  # falling, minor
    }
    for name, samples in music.items():
        write(name, samples, 60)
    for name, samples in effects.items():
        write(name, samples, 0.6)
    for name, samples in stings.items():
        write(name, samples, 1.5)
    print("wrote %d clips to %s" % (len(music) + len(effects) + len(stings), os.path.normpath(OUT)))


if __name__ == "__main__":
    main()
