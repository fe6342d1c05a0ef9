#!/usr/bin/env python3
"""Synthesises the game's music and sound cues into assets/sounds/.

Everything is made from sine, square, saw and noise voices with envelopes, so the sounds are ours,
small and the same on every run. Short cues are written as WAV; music and ambience are converted to
OGG with sox to stay small.

    python3 tools/sounds/make_sounds.py [assets/sounds]
"""
import math
import os
import random
import struct
import subprocess
import sys
import wave

RATE = 22050


def note_hz(name):
    """'A4' -> 440.0; sharps as 'C#4'."""
    names = {"C": -9, "C#": -8, "D": -7, "D#": -6, "E": -5, "F": -4, "F#": -3, "G": -2, "G#": -1,
             "A": 0, "A#": 1, "B": 2}
    pitch, octave = name[:-1], int(name[-1])
    return 440.0 * 2 ** ((names[pitch] + 12 * (octave - 4)) / 12)


def envelope(i, n, attack, release):
    t = i / RATE
    total = n / RATE
    a = min(1.0, t / attack) if attack > 0 else 1.0
    r = min(1.0, (total - t) / release) if release > 0 else 1.0
    return max(0.0, min(a, r))


def voice(kind, hz, seconds, volume=0.5, attack=0.01, release=0.08, decay=0.0, rng=None):
    n = int(seconds * RATE)
    out = []
    phase = 0.0
    for i in range(n):
        phase += hz / RATE
        p = phase % 1.0
        if kind == "sine":
            s = math.sin(2 * math.pi * p)
        elif kind == "square":
            s = 1.0 if p < 0.5 else -1.0
        elif kind == "saw":
            s = 2.0 * p - 1.0
        elif kind == "tri":
            s = 4.0 * abs(p - 0.5) - 1.0
        elif kind == "noise":
            s = rng.uniform(-1, 1)
        else:
            raise ValueError(kind)
        e = envelope(i, n, attack, release)
        if decay > 0:
            e *= math.exp(-decay * i / RATE)
        out.append(s * e * volume)
    return out


def mix_into(track, sound, at_seconds, gain=1.0):
    start = int(at_seconds * RATE)
    need = start + len(sound)
    if len(track) < need:
        track.extend([0.0] * (need - len(track)))
    for i, s in enumerate(sound):
        track[start + i] += s * gain


def lowpass(samples, amount):
    """One-pole low-pass: amount 0..1, higher is darker."""
    out, y = [], 0.0
    for s in samples:
        y += (s - y) * (1.0 - amount)
        out.append(y)
    return out


def normalise(samples, peak=0.85):
    top = max(1e-9, max(abs(s) for s in samples))
    return [s * peak / top for s in samples]


def write_wav(path, samples):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1, min(1, s)) * 32767)) for s in samples))


def write_ogg(path, samples):
    tmp = path + ".tmp.wav"
    write_wav(tmp, samples)
    subprocess.run(["sox", tmp, "-C", "3", path], check=True)
    os.remove(tmp)


# ---------------------------------------------------------------- cues

def beep(hz, seconds=0.18):
    return normalise([a + b for a, b in zip(voice("square", hz, seconds, 0.3, 0.005, 0.06),
                                            voice("sine", hz * 2, seconds, 0.3, 0.005, 0.06))], 0.7)


def chime(notes, step=0.09, length=0.5):
    out = []
    for k, n in enumerate(notes):
        mix_into(out, voice("sine", note_hz(n), length, 0.4, 0.003, 0.3, decay=5.0), k * step)
        mix_into(out, voice("tri", note_hz(n) * 2, length, 0.15, 0.003, 0.3, decay=7.0), k * step)
    return normalise(out, 0.75)


def crash(seed, seconds=0.6):
    rng = random.Random(seed)
    hit = voice("noise", 0, seconds, 0.8, 0.002, 0.2, decay=9.0, rng=rng)
    thump = voice("sine", 70 + seed * 15, seconds * 0.6, 0.9, 0.002, 0.15, decay=12.0)
    out = lowpass(hit, 0.55)
    mix_into(out, thump, 0)
    return normalise(out, 0.9)


def engine_loop(seconds=2.0):
    """A steady low rumble that loops cleanly: whole cycles of every partial."""
    base = 55.0  # pitched up and down by the game with rpm
    n = int(seconds * RATE)
    out = []
    for i in range(n):
        t = i / RATE
        s = (0.55 * math.sin(2 * math.pi * base * t) + 0.3 * math.sin(2 * math.pi * base * 2 * t + 0.3)
             + 0.18 * (2 * ((base * 3 * t) % 1.0) - 1) + 0.12 * math.sin(2 * math.pi * base * 0.5 * t))
        s *= 0.8 + 0.2 * math.sin(2 * math.pi * 10 * t)  # cylinder throb
        out.append(s)
    return normalise(lowpass(out, 0.6), 0.7)


def noise_loop(seed, seconds, smooth, hum_hz=0.0, hum=0.0, peak=0.7):
    """Filtered noise that loops without a click (the ends are faded into each other)."""
    rng = random.Random(seed)
    n = int(seconds * RATE)
    raw = lowpass([rng.uniform(-1, 1) for _ in range(n)], smooth)
    fade = int(0.05 * RATE)
    out = raw[:n - fade]
    for i in range(fade):  # the tail blends into the head, so the seam is continuous
        k = i / fade
        out[i] = out[i] * k + raw[n - fade + i] * (1 - k)
    for i in range(len(out)):
        out[i] += hum * math.sin(2 * math.pi * hum_hz * i / RATE)
    return normalise(out, peak)


def skid(seed, seconds=1.5):
    """A tyre squeal: a wavering whine over hiss."""
    base = noise_loop(seed, seconds, 0.3, peak=0.4)
    n = len(base)
    out = []
    for i in range(n):
        t = i / RATE
        whine = 0.5 * math.sin(2 * math.pi * (880 + 40 * math.sin(2 * math.pi * 4 * t)) * t)
        out.append(base[i] + whine * 0.6)
    return normalise(out, 0.6)


def impact(seed, seconds=0.5):
    """A car body hit: a sharp metallic clank over a thud."""
    rng = random.Random(seed + 40)
    out = lowpass(voice("noise", 0, seconds, 0.7, 0.001, 0.15, decay=14.0, rng=rng), 0.3)
    mix_into(out, voice("square", 190 + seed * 37, seconds * 0.5, 0.25, 0.001, 0.1, decay=18.0), 0)
    mix_into(out, voice("sine", 90, seconds * 0.6, 0.8, 0.001, 0.12, decay=14.0), 0)
    return normalise(out, 0.9)


def ambience(seconds=12.0):
    rng = random.Random(7)
    hiss = lowpass(voice("noise", 0, seconds, 0.3, 0.5, 0.5, rng=rng), 0.97)
    out = list(hiss)
    for k in range(6):  # distant traffic swells and a horn or two
        at = rng.uniform(0, seconds - 2.5)
        swell = lowpass(voice("noise", 0, 2.5, 0.25, 1.0, 1.2, rng=rng), 0.9)
        mix_into(out, swell, at)
    mix_into(out, voice("square", 392, 0.25, 0.05, 0.02, 0.05), 4.2)
    mix_into(out, voice("square", 330, 0.35, 0.04, 0.02, 0.08), 9.1)
    # Fade the ends so the loop has no click.
    fade = int(0.5 * RATE)
    for i in range(fade):
        out[i] *= i / fade
        out[-1 - i] *= i / fade
    return normalise(out, 0.5)


# ---------------------------------------------------------------- music

def song(bpm, progression, melody, bass_kind, lead_kind, seed, bars_per_chord=1):
    """A loop of chords, bass, a lead melody and a drum kit."""
    rng = random.Random(seed)
    beat = 60.0 / bpm
    bar = beat * 4
    out = []
    t = 0.0
    for rep in range(4):
        for ci, chord in enumerate(progression):
            for b in range(bars_per_chord):
                bar_start = t
                root = note_hz(chord[0])
                # Pad: the chord, soft.
                for n in chord:
                    mix_into(out, voice("tri", note_hz(n), bar, 0.08, 0.05, 0.2), bar_start)
                # Bass on every beat, an octave below the root.
                for k in range(4):
                    mix_into(out, voice(bass_kind, root / 2, beat * 0.8, 0.22, 0.005, 0.05, decay=2.0),
                             bar_start + k * beat)
                # Drums: kick on 1 and 3, snare on 2 and 4, hats on eighths.
                for k in range(4):
                    at = bar_start + k * beat
                    if k % 2 == 0:
                        mix_into(out, voice("sine", 60, 0.18, 0.6, 0.002, 0.05, decay=18.0), at)
                    else:
                        mix_into(out, lowpass(voice("noise", 0, 0.16, 0.35, 0.002, 0.05, decay=20.0, rng=rng),
                                              0.3), at)
                    for h in range(2):
                        mix_into(out, voice("noise", 0, 0.04, 0.045, 0.001, 0.02, decay=60.0, rng=rng),
                                 at + h * beat / 2)
                # Lead: the melody line for this chord.
                line = melody[(ci * bars_per_chord + b) % len(melody)]
                step = bar / len(line)
                for k, n in enumerate(line):
                    if n:
                        mix_into(out, voice(lead_kind, note_hz(n), step * 0.9, 0.12, 0.01, 0.06, decay=1.5),
                                 bar_start + k * step)
                t += bar
    # Soften the square and saw edges so long listening does not tire the ear.
    return normalise(lowpass(out, 0.45), 0.8)


def main():
    target = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..",
                                                                 "assets", "sounds")
    os.makedirs(os.path.join(target, "music"), exist_ok=True)
    os.makedirs(os.path.join(target, "cues"), exist_ok=True)

    cues = {
        "countdown_beep": beep(660),
        "countdown_go": beep(1320, 0.45),
        "checkpoint": chime(["E5", "G5", "C6"]),
        "speedtrap": chime(["C6", "G5"], 0.07, 0.35),
        "new_best": chime(["C5", "E5", "G5", "C6"], 0.11, 0.8),
        "passenger": chime(["G5", "C6"], 0.06, 0.3),
        "click": beep(1000, 0.05),
        "back": beep(520, 0.06),
        "locked": beep(180, 0.2),
        "crash_1": crash(1),
        "crash_2": crash(2, 0.5),
        "crash_3": crash(3, 0.8),
        "finish": chime(["C5", "G5", "E5", "C6", "G6"], 0.12, 0.9),
        "fail": chime(["E4", "C4", "A3"], 0.18, 0.7),
        "horn": normalise([a + b for a, b in zip(voice("saw", 311, 0.6, 0.4, 0.02, 0.08),
                                                 voice("saw", 392, 0.6, 0.4, 0.02, 0.08))], 0.6),
    }
    for name, samples in cues.items():
        write_wav(os.path.join(target, "cues", name + ".wav"), samples)
    write_wav(os.path.join(target, "cues", "engine_loop.wav"), engine_loop())
    # The kit cars: tyre squeal on tarmac, gravel rumble off the road, the nitro roar, body hits.
    write_wav(os.path.join(target, "cues", "skid_road.wav"), skid(5))
    write_wav(os.path.join(target, "cues", "skid_gravel.wav"), noise_loop(6, 1.5, 0.75, 45, 0.3))
    write_wav(os.path.join(target, "cues", "nitro_loop.wav"), noise_loop(7, 1.5, 0.45, 110, 0.25))
    for k in (1, 2, 3):
        write_wav(os.path.join(target, "cues", "impact_%d.wav" % k), impact(k))
    write_ogg(os.path.join(target, "music", "city_ambience.ogg"), ambience())

    songs = {
        "race_1": song(128, [["A3", "C4", "E4"], ["F3", "A3", "C4"], ["C3", "E3", "G3"], ["G3", "B3", "D4"]],
                       [["A4", "C5", "E5", "C5", "A4", "E5", "D5", "C5"],
                        ["F4", "A4", "C5", "A4", "F4", "C5", "A4", "G4"],
                        ["E4", "G4", "C5", "G4", "E5", "D5", "C5", "G4"],
                        ["D5", "B4", "G4", "B4", "D5", "G5", "F#5", None]], "square", "saw", 11),
        "race_2": song(140, [["E3", "G3", "B3"], ["C3", "E3", "G3"], ["D3", "F#3", "A3"], ["B2", "D3", "F#3"]],
                       [["E5", None, "B4", "E5", "G5", "F#5", "E5", "B4"],
                        ["C5", "E5", "G5", "E5", "C5", None, "E5", "G5"],
                        ["D5", "F#5", "A5", "F#5", "D5", "A4", "D5", "F#5"],
                        ["B4", "D5", "F#5", "B5", "A5", "F#5", "D5", None]], "saw", "square", 12),
        "race_3": song(118, [["D3", "F3", "A3"], ["A#2", "D3", "F3"], ["F3", "A3", "C4"], ["C3", "E3", "G3"]],
                       [["D5", "F5", "A5", "F5", "E5", "D5", "C5", "A4"],
                        ["A#4", "D5", "F5", "D5", "C5", "A#4", "A4", "F4"],
                        ["C5", "F5", "A5", "C6", "A5", "F5", "C5", "A4"],
                        ["G4", "C5", "E5", "G5", "E5", "C5", "E5", "G5"]], "tri", "square", 13),
        "menu": song(96, [["C3", "E3", "G3"], ["A2", "C3", "E3"], ["F2", "A2", "C3"], ["G2", "B2", "D3"]],
                     [["E5", "G5", "C6", None, "G5", "E5", "D5", None],
                      ["C5", "E5", "A5", None, "E5", "C5", "B4", None],
                      ["A4", "C5", "F5", None, "C5", "A4", "G4", None],
                      ["B4", "D5", "G5", None, "F5", "D5", "B4", None]], "sine", "tri", 14),
    }
    for name, samples in songs.items():
        write_ogg(os.path.join(target, "music", name + ".ogg"), samples)


if __name__ == "__main__":
    main()
