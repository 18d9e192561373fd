#!/usr/bin/env python3
"""Writes the three alert sounds of the program into resources/sounds/.

101 error or refusal:    PCM mono 8 bit 22050 Hz, 0.44 s, a low double beep
102 warning:             PCM stereo 16 bit 22050 Hz, 1.35 s, a falling two-tone
103 success or notice:   PCM mono 8 bit 22050 Hz, 1.40 s, a soft two-note chime

The clips are computed, so the output is the same on every run:
    python3 scripts/gen-sounds.py [output folder]
"""
import math
import os
import struct
import sys
import wave

RATE = 22050


def frames(seconds):
    return int(round(seconds * RATE))


def tone(freq, t, harmonics=((1, 1.0),)):
    return sum(a * math.sin(2 * math.pi * freq * k * t) for k, a in harmonics)


def beep_envelope(t, length, attack=0.008, release=0.03):
    """Flat beep with soft edges, so it does not click."""
    if t < 0 or t > length:
        return 0.0
    e = 1.0
    if t < attack:
        e = t / attack
    if t > length - release:
        e = min(e, (length - t) / release)
    return e


def bell_envelope(t, decay, attack=0.006):
    if t < 0:
        return 0.0
    if t < attack:
        return t / attack
    return math.exp(-(t - attack) / decay)


def error_sound():
    # Two short low beeps; a little of the third harmonic gives them edge.
    n = frames(0.44)
    beeps = ((0.0, 0.16), (0.22, 0.16))
    harm = ((1, 1.0), (3, 0.18))
    out = []
    for i in range(n):
        t = i / RATE
        v = 0.0
        for start, length in beeps:
            v += beep_envelope(t - start, length) * tone(294.0, t - start, harm)
        out.append(0.55 * v / 1.18)
    return out


def warning_sound():
    # A higher then a lower tone, each fading a little, the right channel a
    # touch behind the left for some width.
    n = frames(1.35)
    notes = ((0.0, 0.55, 880.0), (0.62, 0.68, 659.25))
    harm = ((1, 1.0), (2, 0.25))
    left, right = [], []
    for i in range(n):
        t = i / RATE
        l = r = 0.0
        for start, length, f in notes:
            d = t - start
            l += beep_envelope(d, length, release=0.12) * math.exp(-d * 1.2) * tone(f, d, harm)
            d2 = d - 0.004
            r += beep_envelope(d2, length, release=0.12) * math.exp(-d2 * 1.2) * tone(f, d2, harm)
        left.append(0.5 * l / 1.25)
        right.append(0.5 * r / 1.25)
    return left, right


def info_sound():
    # Two bell-like notes (C6, then E6) ringing out.
    n = frames(1.40)
    notes = ((0.0, 1046.5), (0.18, 1318.5))
    harm = ((1, 1.0), (2, 0.3), (3, 0.08))
    out = []
    for i in range(n):
        t = i / RATE
        v = 0.0
        for start, f in notes:
            v += bell_envelope(t - start, 0.32) * tone(f, t - start, harm)
        # Fade the last 50 ms to silence.
        tail = min(1.0, (n - i) / frames(0.05))
        out.append(0.32 * v / 1.38 * tail)
    return out


def clamp(v):
    return max(-1.0, min(1.0, v))


def write_u8_mono(path, samples):
    data = bytes(int(round(128 + 127 * clamp(s))) for s in samples)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(1)
        w.setframerate(RATE)
        w.writeframes(data)


def write_s16_stereo(path, left, right):
    data = b"".join(
        struct.pack("<hh", int(round(32767 * clamp(l))), int(round(32767 * clamp(r))))
        for l, r in zip(left, right))
    with wave.open(path, "wb") as w:
        w.setnchannels(2)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(data)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "resources", "sounds")
    os.makedirs(out, exist_ok=True)
    write_u8_mono(os.path.join(out, "101.wav"), error_sound())
    write_s16_stereo(os.path.join(out, "102.wav"), *warning_sound())
    write_u8_mono(os.path.join(out, "103.wav"), info_sound())


if __name__ == "__main__":
    main()
