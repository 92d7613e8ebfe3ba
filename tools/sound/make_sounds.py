#!/usr/bin/python3
"""Synthesises every sound effect and music track of the game, encodes them
as OGG Vorbis into Assets/Sounds and writes Assets/Sounds/SoundList.json.

Deterministic: fixed seeds, and oggenc is given a fixed stream serial per
file (it picks a random one otherwise).
"""
import json
import math
import os
import subprocess
import sys
import tempfile
import wave as wavefile

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from synth import (SR, Loop, adsr, bandpass, circular_delay, circular_reverb, expdecay,  # noqa: E402
                   fade_edges, fm_bell, highpass, lowpass, lowpass_sweep, midi_hz, n, noise,
                   normalise, secs, sweep, wave)

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
SOUNDS = os.path.join(ROOT, "Assets", "Sounds")

EFFECT_QUALITY = 4
MUSIC_QUALITY = 3


# ================================================================ effects

def click():
    c = secs(0.05)
    tone = wave("sine", sweep(c, 1900, 1100), c) * expdecay(c, 0.012)
    tick = highpass(noise(c, 1), 3000) * expdecay(c, 0.003)
    return tone * 0.8 + tick * 0.4


def jump():
    c = secs(0.2)
    f = sweep(c, 260, 720, 0.7)
    s = wave("square", f, c, bright=0.75) * 0.5 + wave("triangle", f * 0.5, c) * 0.5
    s = lowpass(s, 3200) * adsr(c, 0.004, 0.08, 0.6, 0.09)
    return s


def snip():
    """Cut or copy: a quick double snip with a descending zap."""
    c = secs(0.22)
    out = np.zeros(c)
    for i, at in enumerate((0.0, 0.07)):
        k = secs(0.05)
        burst = bandpass(noise(k, 10 + i), 2500, 9000) * expdecay(k, 0.01)
        s = secs(at)
        out[s:s + k] += burst * 0.8
    z = secs(0.16)
    zap = wave("saw", sweep(z, 1500, 300), z, bright=0.8) * expdecay(z, 0.05)
    out[secs(0.04):secs(0.04) + z] += lowpass(zap, 5000) * 0.45
    return out


def copy_blip():
    c = secs(0.18)
    out = np.zeros(c)
    for at, m in ((0.0, n("E6")), (0.07, n("B6"))):
        k = secs(0.1)
        s = secs(at)
        out[s:s + k] += wave("triangle", midi_hz(m), k) * expdecay(k, 0.04)
    return out


def paste():
    """A soft thunk with a rising sparkle."""
    c = secs(0.45)
    out = np.zeros(c)
    k = secs(0.16)
    thunk = wave("sine", sweep(k, 220, 90), k) * expdecay(k, 0.05)
    out[:k] += thunk
    for i, m in enumerate((n("C6"), n("E6"), n("G6"), n("C7"))):
        s = secs(0.04 + i * 0.045)
        kk = secs(0.25)
        seg = fm_bell(midi_hz(m), kk, ratio=2.0, index=1.2, tau=0.12) * 0.28
        out[s:s + kk] += seg[: c - s]
    return out


def pop():
    """A timed platform starts crumbling, or a sign's card pops up."""
    c = secs(0.35)
    out = np.zeros(c)
    k = secs(0.09)
    out[:k] += wave("sine", sweep(k, 300, 900), k) * expdecay(k, 0.03)
    for at, m in ((0.06, n("E5")), (0.14, n("B5"))):
        kk = secs(0.2)
        s = secs(at)
        out[s:s + kk] += fm_bell(midi_hz(m), kk, ratio=3.0, index=0.8, tau=0.07)[: c - s] * 0.5
    return out


def bounce():
    c = secs(0.45)
    t = np.arange(c) / SR
    f = sweep(c, 180, 560, 0.5) * (1 + 0.06 * np.sin(2 * np.pi * 18 * t) * np.exp(-t / 0.2))
    s = wave("sine", f, c) * 0.7 + wave("triangle", f * 2, c) * 0.3
    return s * adsr(c, 0.003, 0.2, 0.5, 0.2)


def fade_whoosh():
    c = secs(0.5)
    nz = lowpass_sweep(noise(c, 20), 6000, 400)
    tone = wave("sine", sweep(c, 900, 250), c) * 0.35
    return (nz * 0.8 + tone) * adsr(c, 0.06, 0.2, 0.7, 0.2)


def lose():
    """A slow descending minor line."""
    notes = [n("E5"), n("D5"), n("C5"), n("A4"), n("G#4"), n("A4")]
    durs = [0.16, 0.16, 0.16, 0.22, 0.3, 0.7]
    c = secs(sum(durs) + 0.5)
    out = np.zeros(c)
    t0 = 0.0
    for m, d in zip(notes, durs):
        k = secs(d + 0.35)
        s = secs(t0)
        tone = wave("square", midi_hz(m), k, bright=0.7) * 0.4 + wave("triangle", midi_hz(m) / 2, k) * 0.6
        tone = lowpass(tone, 2200) * adsr(k, 0.01, 0.1, 0.6, 0.3, hold=d)
        out[s:s + k] += tone[: c - s]
        t0 += d
    return out


def hurt():
    c = secs(0.22)
    f = sweep(c, 420, 160)
    s = wave("square", f, c, bright=0.8) * 0.6 + lowpass(noise(c, 30), 2000) * 0.4
    return lowpass(s, 2600) * expdecay(c, 0.08)


def checkpoint():
    notes = [n("C5"), n("E5"), n("G5"), n("C6"), n("E6")]
    c = secs(1.2)
    out = np.zeros(c)
    for i, m in enumerate(notes):
        s = secs(i * 0.075)
        k = c - s
        out[s:] += fm_bell(midi_hz(m), k, ratio=2.0, index=1.5, tau=0.35) * (0.5 if i < 4 else 0.6)
    return out


def confirm():
    c = secs(0.3)
    out = np.zeros(c)
    for at, m in ((0.0, n("G4")), (0.1, n("D5"))):
        k = secs(0.2)
        s = secs(at)
        tone = wave("pulse", midi_hz(m), k, bright=0.7)
        out[s:s + k] += lowpass(tone, 3000) * adsr(k, 0.004, 0.05, 0.6, 0.08) * 0.6
    return out


def coin():
    c = secs(0.32)
    out = np.zeros(c)
    k1 = secs(0.07)
    out[:k1] += wave("square", midi_hz(n("B5")), k1, bright=0.8) * 0.5
    k2 = c - k1
    out[k1:] += wave("square", midi_hz(n("E6")), k2, bright=0.8) * expdecay(k2, 0.09) * 0.5
    return lowpass(out, 7000)


def win():
    """A short fanfare: a rising arpeggio into a held major chord."""
    c = secs(2.2)
    out = np.zeros(c)
    arp = [n("C5"), n("E5"), n("G5"), n("C6")]
    for i, m in enumerate(arp):
        s = secs(i * 0.11)
        k = secs(0.3)
        tone = wave("square", midi_hz(m), k, bright=0.75) * adsr(k, 0.005, 0.08, 0.5, 0.12)
        out[s:s + k] += lowpass(tone, 4000) * 0.45
    s = secs(0.46)
    k = c - s
    chord = [n("C5"), n("E5"), n("G5"), n("C6"), n("E6")]
    for j, m in enumerate(chord):
        for det in (-0.12, 0.12):
            tone = wave("saw", midi_hz(m + det), k, bright=0.8)
            out[s:] += lowpass(tone, 3000) * adsr(k, 0.02, 0.3, 0.6, 0.9) * 0.12
        out[s:] += fm_bell(midi_hz(m), k, ratio=2.0, index=1.0, tau=0.6) * 0.12
    return out


def footstep(variant):
    c = secs(0.09)
    r = np.random.default_rng(40 + variant)
    f0 = 110 + 25 * variant
    thump = wave("sine", sweep(c, f0 * 1.6, f0), c) * expdecay(c, 0.025)
    scuff = bandpass(noise(c, 50 + variant), 900 + 250 * variant, 4500) * expdecay(c, 0.012)
    return thump * 0.7 + scuff * (0.35 + 0.05 * r.random())


def typing(variant):
    c = secs(0.045)
    f = [1500, 1750, 1350, 1950][variant]
    tone = wave("square", f, c, bright=0.6) * expdecay(c, 0.008)
    tick = highpass(noise(c, 60 + variant), 4000) * expdecay(c, 0.003)
    return lowpass(tone * 0.5 + tick * 0.5, 8000)


def platform_motion():
    """A short servo whirr as a platform sets off."""
    c = secs(0.55)
    t = np.arange(c) / SR
    f = 70 + 50 * np.sin(np.pi * t / t[-1])
    hum = wave("saw", f, c, bright=0.85)
    hum = lowpass_sweep(hum, 500, 1600) * 0.7
    whirr = bandpass(noise(c, 70), 600, 2500) * (0.2 + 0.1 * np.sin(2 * np.pi * 30 * t))
    return (hum + whirr) * adsr(c, 0.05, 0.2, 0.8, 0.2)


# name, alias, generator, volume in the sound list
EFFECTS = [
    ("Click.ogg", 0, click, 0.55),
    ("Jump.ogg", 1, jump, 0.45),
    ("Snip.ogg", 2, snip, 0.75),
    ("CopyBlip.ogg", 3, copy_blip, 0.5),
    ("Paste.ogg", 4, paste, 0.65),
    ("Pop.ogg", 5, pop, 0.6),
    ("Bounce.ogg", 6, bounce, 0.5),
    ("Fade.ogg", 7, fade_whoosh, 0.45),
    ("Lose.ogg", 8, lose, 0.7),
    ("Hurt.ogg", 9, hurt, 0.55),
    ("Checkpoint.ogg", 10, checkpoint, 0.7),
    ("Confirm.ogg", 11, confirm, 0.55),
    ("Coin.ogg", 12, coin, 0.4),
    ("Win.ogg", 13, win, 0.85),
] + [("Footstep%d.ogg" % (i + 1), 14, (lambda i=i: footstep(i)), 0.35) for i in range(4)] + [
    ("Type%d.ogg" % (i + 1), 15, (lambda i=i: typing(i)), 0.3) for i in range(4)] + [
    ("PlatformMove.ogg", 16, platform_motion, 0.35),
]


# ============================================================ instruments

_cache = {}


def _cached(key, make):
    if key not in _cache:
        _cache[key] = make()
    return _cache[key]


def pad(m, seconds, bright=0.85, cutoff=1800.0):
    def make():
        rel = 0.9
        c = secs(seconds + rel)
        s = np.zeros(c)
        for det in (-0.09, 0.0, 0.09):
            s += wave("saw", midi_hz(m + det), c, bright=bright)
        s = lowpass(s / 3.0, cutoff)
        return s * adsr(c, 0.35, 0.4, 0.8, rel, hold=seconds)
    return _cached(("pad", m, seconds, bright, cutoff), make)


def pluck(m, seconds, tau=0.28, top=5000.0):
    def make():
        c = secs(seconds + 0.6)
        s = wave("triangle", midi_hz(m), c) * 0.6 + wave("saw", midi_hz(m), c, bright=0.7) * 0.4
        s = lowpass_sweep(s, top, 700)
        return s * expdecay(c, tau) * adsr(c, 0.002, 0.1, 1.0, 0.05)
    return _cached(("pluck", m, seconds, tau, top), make)


def bass(m, seconds, drive=0.4):
    def make():
        rel = 0.06
        c = secs(seconds + rel)
        f = midi_hz(m)
        s = wave("sine", f, c) + drive * wave("saw", f, c, bright=0.7)
        s = lowpass(s, 800)
        return s * adsr(c, 0.006, 0.18, 0.65, rel, hold=seconds)
    return _cached(("bass", m, seconds, drive), make)


def lead(m, seconds, kind="pulse", cutoff=4200.0, vib=0.22):
    def make():
        rel = 0.14
        c = secs(seconds + rel)
        t = np.arange(c) / SR
        depth = vib * np.clip((t - 0.18) / 0.25, 0.0, 1.0)
        f = midi_hz(m) * 2 ** (depth * np.sin(2 * np.pi * 5.5 * t) / 12)
        s = wave(kind, f, c, bright=0.82)
        s = lowpass(s, cutoff)
        return s * adsr(c, 0.012, 0.2, 0.75, rel, hold=seconds)
    return _cached(("lead", m, seconds, kind, cutoff, vib), make)


def bell(m, seconds, tau=0.9):
    return _cached(("bell", m, seconds, tau),
                   lambda: fm_bell(midi_hz(m), secs(seconds + tau * 3), ratio=3.5, index=1.6, tau=tau))


def kick():
    def make():
        c = secs(0.3)
        return wave("sine", sweep(c, 140, 45, 0.4), c) * expdecay(c, 0.11) + \
            lowpass(noise(c, 80), 1200) * expdecay(c, 0.004) * 0.3
    return _cached("kick", make)


def snare():
    def make():
        c = secs(0.22)
        return bandpass(noise(c, 81), 1200, 9000) * expdecay(c, 0.05) * 0.7 + \
            wave("sine", sweep(c, 240, 170), c) * expdecay(c, 0.04) * 0.5
    return _cached("snare", make)


def hat(open_=False, seed=82):
    def make():
        c = secs(0.25 if open_ else 0.06)
        return highpass(noise(c, seed), 7000) * expdecay(c, 0.07 if open_ else 0.014)
    return _cached(("hat", open_, seed), make)


def shaker(seed=83):
    def make():
        c = secs(0.09)
        return bandpass(noise(c, seed), 4000, 12000) * adsr(c, 0.02, 0.02, 0.6, 0.05)
    return _cached(("shaker", seed), make)


QUALITIES = {"": [0, 4, 7], "m": [0, 3, 7], "7": [0, 4, 7, 10], "m7": [0, 3, 7, 10], "maj7": [0, 4, 7, 11],
             "sus4": [0, 5, 7], "sus2": [0, 2, 7], "add9": [0, 4, 7, 14]}


def chord(name):
    """'Am' -> (root midi in octave 3, intervals)."""
    root = name[0]
    rest = name[1:]
    if rest[:1] in ("#", "b"):
        root += rest[0]
        rest = rest[1:]
    return n(root + "3"), QUALITIES[rest]


def voicing(name, low=n("E4")):
    """Chord tones placed from `low` upwards (a close, warm pad voicing)."""
    root, iv = chord(name)
    notes = []
    for i in iv:
        m = root + i
        while m < low:
            m += 12
        while m >= low + 12:
            m -= 12
        notes.append(m)
    return sorted(notes)


def melody(loop, bus, notes, start_beat, instrument, pan=0.0, gain=1.0, transpose=0):
    """notes: list of (note name or None for a rest, beats)."""
    b = start_beat
    for name, beats in notes:
        if name is not None:
            loop.add(bus, instrument(n(name) + transpose, beats * loop.beat * 0.95), b, pan, gain)
        b += beats
    return b


def check_bars(notes, bars):
    total = sum(b for _, b in notes)
    assert abs(total - bars * 4) < 1e-6, (total, bars * 4)


# ================================================================= tracks

def track_menu():
    """Menu: a calm A minor drift. 90 BPM, 16 bars (42.7 s)."""
    prog = ["Am", "F", "C", "G", "Am", "F", "C", "E"] * 2
    L = Loop(90, len(prog))
    for bar, ch in enumerate(prog):
        b0 = bar * 4
        for m in voicing(ch):
            L.add("pad", pad(m, 4 * L.beat), b0, pan=(m % 5 - 2) * 0.2, gain=0.16)
        root, iv = chord(ch)
        for i, beat in enumerate((0, 2.5, 3)):
            L.add("bass", bass(root - 12 + (7 if i == 2 else 0), 1.4 * L.beat), b0 + beat, gain=0.55)
        tones = voicing(ch, n("A4"))
        pattern = [0, 1, 2, 1, 2, 0, 1, 2]
        for j, p in enumerate(pattern):
            m = tones[p % len(tones)] + (12 if j in (4,) else 0)
            L.add("arp", pluck(m, 0.5 * L.beat, tau=0.22), b0 + j * 0.5, pan=-0.4 + 0.1 * j, gain=0.22)
        for beat in (1, 3):
            L.add("perc", shaker(), b0 + beat + 0.5, pan=0.3, gain=0.08)
    tune = [("E5", 1.5), ("D5", .5), ("C5", 1), ("E5", 1),
            ("A5", 2), ("G5", 1), ("F5", 1),
            ("E5", 1.5), ("G5", .5), ("E5", 1), ("C5", 1),
            ("D5", 3), (None, 1),
            ("C5", 1), ("E5", 1), ("A5", 1.5), ("G5", .5),
            ("F5", 1), ("A5", 1), ("C6", 2),
            ("G5", 1.5), ("E5", .5), ("G5", 1), ("C5", 1),
            ("B4", 2), ("G#4", 1), (None, 1)]
    check_bars(tune, 8)
    melody(L, "lead", tune, 0, lambda m, s: bell(m, s, tau=0.7), pan=0.1, gain=0.3)
    melody(L, "lead", tune, 32, lambda m, s: lead(m, s, kind="triangle", cutoff=3000), pan=0.1, gain=0.26)
    melody(L, "lead", tune, 32, lambda m, s: bell(m, s, tau=0.5), pan=-0.3, gain=0.12, transpose=12)
    return mixdown(L, sends={"arp": (0.5, 0.35), "lead": (0.5, 0.3)}, reverb=0.3, delay_beats=0.75)


def track_win():
    """Win screen: bright C major, 120 BPM, 16 bars (32 s)."""
    prog = ["C", "G", "Am", "F", "C", "G", "F", "G"] * 2
    L = Loop(120, len(prog))
    for bar, ch in enumerate(prog):
        b0 = bar * 4
        for m in voicing(ch, n("G4")):
            L.add("pad", pad(m, 4 * L.beat, bright=0.88, cutoff=2600), b0, pan=(m % 3 - 1) * 0.3, gain=0.12)
        root, _ = chord(ch)
        for j in range(8):
            m = root - 12 + (12 if j % 2 else 0)
            L.add("bass", bass(m, 0.45 * L.beat, drive=0.6), b0 + j * 0.5, gain=0.42)
        tones = voicing(ch, n("C5"))
        for j in range(16):
            m = tones[j % len(tones)] + (12 if (j // 4) % 2 else 0)
            L.add("arp", pluck(m, 0.25 * L.beat, tau=0.12, top=7000), b0 + j * 0.25, pan=0.35, gain=0.13)
        for beat in range(4):
            L.add("drums", kick(), b0 + beat, gain=0.55 if beat % 2 == 0 else 0.4)
            if beat % 2 == 1:
                L.add("drums", snare(), b0 + beat, gain=0.35)
            L.add("drums", hat(), b0 + beat + 0.5, pan=0.25, gain=0.16)
            L.add("drums", hat(seed=90 + beat), b0 + beat, pan=-0.25, gain=0.08)
    tune = [("E5", .5), ("G5", .5), ("C6", 1), ("B5", .5), ("G5", .5), ("E5", 1),
            ("D5", .5), ("G5", .5), ("B5", 1), ("A5", .5), ("G5", .5), ("D5", 1),
            ("C5", .5), ("E5", .5), ("A5", 1), ("G5", .5), ("E5", .5), ("C5", 1),
            ("F5", 1), ("A5", 1), ("C6", 1.5), ("A5", .5),
            ("G5", 1), ("E5", .5), ("G5", .5), ("C6", 2),
            ("B5", 1), ("G5", .5), ("B5", .5), ("D6", 2),
            ("C6", 1), ("A5", 1), ("F5", 1), ("A5", 1),
            ("G5", 2), ("D5", 1), ("B4", 1)]
    check_bars(tune, 8)
    melody(L, "lead", tune, 0, lambda m, s: lead(m, s, kind="square", cutoff=3800), gain=0.2)
    melody(L, "lead", tune, 32, lambda m, s: lead(m, s, kind="square", cutoff=4200), gain=0.2)
    melody(L, "lead", tune, 32, lambda m, s: bell(m, s, tau=0.4), pan=0.4, gain=0.1, transpose=12)
    return mixdown(L, sends={"lead": (0.4, 0.25), "arp": (0.3, 0.2)}, reverb=0.2, delay_beats=0.5)


def track_lose():
    """Lose screen: a slow D minor lament, 70 BPM, 12 bars (41.1 s)."""
    prog = ["Dm", "Bb", "F", "C", "Gm", "Dm", "Bb", "A", "Dm", "Bb", "Gm", "A"]
    L = Loop(70, len(prog))
    for bar, ch in enumerate(prog):
        b0 = bar * 4
        for m in voicing(ch, n("D4")):
            L.add("pad", pad(m, 4 * L.beat, bright=0.8, cutoff=1300), b0, pan=(m % 3 - 1) * 0.3, gain=0.17)
        root, _ = chord(ch)
        L.add("bass", bass(root - 12, 3.8 * L.beat, drive=0.2), b0, gain=0.5)
        tones = voicing(ch, n("A3")) + voicing(ch, n("A4"))
        for j, p in enumerate((0, 2, 4, 3)):
            L.add("arp", pluck(tones[p % len(tones)], L.beat, tau=0.5, top=3000), b0 + j, pan=-0.3, gain=0.2)
    tune = [("A4", 2), ("F4", 1), ("D4", 1),
            ("D5", 2), ("C5", 1), ("Bb4", 1),
            ("A4", 3), ("C5", 1),
            ("G4", 2), ("E4", 2),
            ("Bb4", 2), ("D5", 1), ("G4", 1),
            ("F4", 2), ("A4", 1), ("D5", 1),
            ("F5", 2), ("E5", 1), ("D5", 1),
            ("C#5", 3), (None, 1),
            ("D5", 1.5), ("E5", .5), ("F5", 2),
            ("D5", 2), ("Bb4", 2),
            ("G4", 1), ("Bb4", 1), ("D5", 1), ("C5", 1),
            ("C#5", 2), ("E5", 1), ("A4", 1)]
    check_bars(tune, 12)
    melody(L, "lead", tune, 0, lambda m, s: lead(m, s, kind="triangle", cutoff=2500, vib=0.3), pan=0.15, gain=0.3)
    return mixdown(L, sends={"lead": (0.55, 0.3), "arp": (0.45, 0.25)}, reverb=0.38, delay_beats=1.0)


def track_levels():
    """Early levels: a playful G major groove, 112 BPM, 16 bars (34.3 s)."""
    prog = ["G", "Em", "C", "D", "G", "Em", "Am", "D"] * 2
    L = Loop(112, len(prog))
    bass_rhythm = [(0, 0.75), (0.75, 0.25), (1.5, 0.5), (2, 0.75), (3, 0.5), (3.5, 0.5)]
    for bar, ch in enumerate(prog):
        b0 = bar * 4
        for m in voicing(ch, n("D4")):
            L.add("pad", pad(m, 4 * L.beat, bright=0.85, cutoff=2000), b0, pan=(m % 3 - 1) * 0.35, gain=0.1)
        root, iv = chord(ch)
        for j, (beat, length) in enumerate(bass_rhythm):
            m = root - 12 + (7 if j == 4 else 0) + (12 if j == 5 else 0)
            L.add("bass", bass(m, length * L.beat * 0.9, drive=0.5), b0 + beat, gain=0.45)
        tones = voicing(ch, n("B4"))
        for j in range(16):
            if j % 4 == 3:
                continue
            m = tones[(j * 2) % len(tones)] + (12 if j in (6, 14) else 0)
            L.add("arp", pluck(m, 0.25 * L.beat, tau=0.1, top=6500), b0 + j * 0.25, pan=-0.35, gain=0.12)
        for beat in range(4):
            if beat in (0, 2):
                L.add("drums", kick(), b0 + beat, gain=0.5)
            if beat == 2 and bar % 2 == 1:
                L.add("drums", kick(), b0 + beat + 0.5, gain=0.35)
            if beat in (1, 3):
                L.add("drums", snare(), b0 + beat, gain=0.3)
            L.add("drums", hat(seed=100 + beat), b0 + beat + 0.5, pan=0.3, gain=0.13)
            L.add("drums", shaker(seed=110 + beat), b0 + beat, pan=-0.3, gain=0.06)
    tune = [("D5", .5), ("G5", .5), ("B5", .5), ("A5", .5), ("G5", 1), ("D5", 1),
            ("E5", .5), ("G5", .5), ("B5", 1), ("A5", .5), ("G5", .5), ("E5", 1),
            ("C5", .5), ("E5", .5), ("G5", .5), ("E5", .5), ("A5", 1.5), ("G5", .5),
            ("F#5", 1), ("D5", 1), ("A4", 1), (None, 1),
            ("B4", .5), ("D5", .5), ("G5", 1), ("B5", 1), ("A5", 1),
            ("G5", .5), ("F#5", .5), ("E5", 1), ("B4", 1), ("E5", 1),
            ("C6", 1), ("B5", .5), ("A5", .5), ("E5", 1), ("A5", 1),
            ("F#5", 1.5), ("E5", .5), ("D5", 1), ("F#5", 1)]
    check_bars(tune, 8)
    melody(L, "lead", tune, 0, lambda m, s: lead(m, s, kind="pulse", cutoff=4000), gain=0.22)
    melody(L, "lead", tune, 32, lambda m, s: lead(m, s, kind="pulse", cutoff=4500), gain=0.2)
    melody(L, "lead", tune, 32, lambda m, s: bell(m, s, tau=0.35), pan=0.45, gain=0.1, transpose=12)
    return mixdown(L, sends={"lead": (0.35, 0.25), "arp": (0.35, 0.2)}, reverb=0.18, delay_beats=0.75)


def track_late():
    """Later levels: a driving E minor pulse, 128 BPM, 24 bars (45 s)."""
    prog = ["Em", "C", "D", "Bm", "Em", "C", "Am", "B"] * 3
    L = Loop(128, len(prog))
    for bar, ch in enumerate(prog):
        b0 = bar * 4
        section = bar // 8
        for m in voicing(ch, n("E4")):
            L.add("pad", pad(m, 4 * L.beat, bright=0.9, cutoff=1500 + 700 * section), b0,
                  pan=(m % 3 - 1) * 0.35, gain=0.1)
        root, _ = chord(ch)
        for j in range(16):
            m = root - 12 + (12 if j % 4 == 2 else 0)
            L.add("bass", bass(m, 0.22 * L.beat, drive=0.8), b0 + j * 0.25, gain=0.34 if j % 4 else 0.42)
        tones = voicing(ch, n("E5"))
        for j in range(16):
            m = tones[j % len(tones)] + (12 if j % 8 == 7 else 0)
            L.add("arp", pluck(m, 0.25 * L.beat, tau=0.09, top=3000 + 2000 * section), b0 + j * 0.25,
                  pan=0.4 if j % 2 else -0.4, gain=0.1)
        for beat in range(4):
            L.add("drums", kick(), b0 + beat, gain=0.55)
            if beat in (1, 3):
                L.add("drums", snare(), b0 + beat, gain=0.32)
            L.add("drums", hat(open_=True, seed=120), b0 + beat + 0.5, pan=0.2, gain=0.09)
            for q in (0.25, 0.75):
                L.add("drums", hat(seed=121), b0 + beat + q, pan=-0.2, gain=0.06)
    tune = [("E5", 1), ("G5", .5), ("B5", .5), ("E6", 1), ("D6", .5), ("B5", .5),
            ("C6", 1.5), ("B5", .5), ("G5", 1), ("E5", 1),
            ("F#5", .5), ("A5", .5), ("D6", 1), ("C6", .5), ("A5", .5), ("F#5", 1),
            ("B5", 2), ("F#5", 1), ("D5", 1),
            ("E5", .5), ("E5", .5), ("G5", .5), ("B5", .5), ("A5", 1), ("G5", 1),
            ("E5", 1), ("G5", 1), ("C6", 1), ("B5", 1),
            ("A5", 1), ("C6", 1), ("E6", 1), ("D6", .5), ("C6", .5),
            ("B5", 1.5), ("A5", .5), ("F#5", 1), ("D#5", 1)]
    check_bars(tune, 8)
    saw = lambda m, s: lead(m, s, kind="saw", cutoff=3200, vib=0.15)  # noqa: E731
    melody(L, "lead", tune, 32, saw, gain=0.17)
    melody(L, "lead", tune, 64, saw, gain=0.17)
    melody(L, "lead", tune, 64, lambda m, s: lead(m, s, kind="square", cutoff=2500), pan=0.35, gain=0.08,
           transpose=-12)
    # the first section carries a quieter, sparser line so the loop breathes
    sparse = [(name if i % 2 == 0 else None, b) for i, (name, b) in enumerate(tune)]
    melody(L, "lead", sparse, 0, lambda m, s: bell(m, s, tau=0.5), pan=-0.2, gain=0.14)
    return mixdown(L, sends={"lead": (0.3, 0.25), "arp": (0.3, 0.2)}, reverb=0.15, delay_beats=0.75)


def mixdown(L, sends, reverb, delay_beats):
    """Sum the buses with circular echo and reverb sends, then level."""
    total = np.zeros((2, L.length))
    echo_in = np.zeros((2, L.length))
    verb_in = np.zeros((2, L.length))
    for name, buf in sorted(L.buses.items()):
        total += buf
        e, v = sends.get(name, (0.0, 0.12 if name == "pad" else 0.05))
        echo_in += buf * e
        verb_in += buf * v
    total += circular_delay(echo_in, delay_beats * L.beat, 0.4) - echo_in
    total += circular_reverb(verb_in + total * 0.0, seconds=2.2) * (reverb * 4)
    # level: a common loudness, then a soft limit below full scale
    rms = np.sqrt(np.mean(total ** 2))
    total *= 0.16 / rms
    total = np.tanh(total * 1.1) / 1.1
    peak = np.max(np.abs(total))
    if peak > 0.85:
        total *= 0.85 / peak
    return total


# name, alias, generator, volume in the sound list
MUSIC = [
    ("Music_Menu.ogg", 1, track_menu, 0.6),
    ("Music_Win.ogg", 2, track_win, 0.6),
    ("Music_Lose.ogg", 3, track_lose, 0.6),
    ("Music_Levels.ogg", 4, track_levels, 0.55),
    ("Music_LateLevels.ogg", 5, track_late, 0.55),
]


# ================================================================ output

def write_wav(path, data):
    data = np.atleast_2d(data)
    pcm = np.clip(np.round(data.T * 32767.0), -32768, 32767).astype("<i2")
    with wavefile.open(path, "wb") as w:
        w.setnchannels(data.shape[0])
        w.setsampwidth(2)
        w.setframerate(SR)
        w.writeframes(pcm.tobytes())


def encode(data, name, quality, serial):
    os.makedirs(SOUNDS, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, "in.wav")
        write_wav(wav, data)
        out = os.path.join(SOUNDS, name)
        subprocess.run(["oggenc", "-Q", "-q", str(quality), "--serial", str(serial),
                        "-o", out, wav], check=True)


def main(argv):
    only = set(argv)
    effects, music = [], []
    serial = 1000
    for name, alias, make, vol in EFFECTS:
        serial += 1
        if not only or "effects" in only or name in only:
            x = fade_edges(normalise(make(), 0.8))
            encode(x, name, EFFECT_QUALITY, serial)
            print("effect %2d  %-20s %.2f s" % (alias, name, len(x) / SR))
        effects.append({"alias": alias, "filename": name, "islooping": False, "volume": vol})
    for name, alias, make, vol in MUSIC:
        serial += 1
        if not only or "music" in only or name in only:
            x = make()
            encode(x, name, MUSIC_QUALITY, serial)
            print("music  %2d  %-20s %.2f s" % (alias, name, x.shape[1] / SR))
        music.append({"alias": alias, "filename": name, "islooping": True, "volume": vol})
    listing = {
        "SoundEffectsSize": len(effects),
        "SoundEffects": effects,
        "MusicTrackSize": len(music),
        "MusicTracks": music,
    }
    with open(os.path.join(SOUNDS, "SoundList.json"), "w") as f:
        json.dump(listing, f, indent=2)
        f.write("\n")


if __name__ == "__main__":
    main(sys.argv[1:])
