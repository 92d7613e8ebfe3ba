"""A small deterministic synthesiser for the game's effects and music.

Oscillators are band-limited (additive), so high notes do not alias.
Music is rendered into a circular buffer: whatever rings past the end of
the loop (note tails, echoes, reverb) wraps around onto its start, so the
track loops without a seam.
"""
import math

import numpy as np
from scipy import signal

SR = 44100


def midi_hz(m):
    return 440.0 * 2.0 ** ((m - 69) / 12.0)


NOTE_INDEX = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def n(name):
    """'A4' -> 69, 'F#5' -> 78, 'Bb3' -> 58."""
    base = NOTE_INDEX[name[0]]
    rest = name[1:]
    while rest and rest[0] in "#b":
        base += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    return base + 12 * (int(rest) + 1)


# ------------------------------------------------------------ oscillators

def phase_of(freq, count):
    """Phase (radians) of an oscillator whose frequency may vary per sample."""
    f = np.broadcast_to(np.asarray(freq, np.float64), (count,))
    return 2 * np.pi * np.cumsum(f) / SR


def wave(kind, freq, count, bright=1.0, top=15000.0):
    """Band-limited 'sine', 'saw', 'square', 'triangle' or 'pulse' (25%).
    `bright` (0..1) tilts the upper harmonics down like a gentle filter."""
    ph = phase_of(freq, count)
    if kind == "sine":
        return np.sin(ph)
    fmax = float(np.max(freq))
    hmax = max(1, int(top / max(fmax, 1.0)))
    hmax = min(hmax, 48)
    out = np.zeros(count)
    for h in range(1, hmax + 1):
        tilt = bright ** (h - 1) if bright < 1.0 else 1.0
        if kind == "saw":
            a = 1.0 / h
        elif kind == "square":
            if h % 2 == 0:
                continue
            a = 1.0 / h
        elif kind == "triangle":
            if h % 2 == 0:
                continue
            a = ((-1) ** ((h - 1) // 2)) / (h * h)
        elif kind == "pulse":
            a = math.sin(math.pi * h * 0.25) / h
        else:
            raise ValueError(kind)
        out += a * tilt * np.sin(h * ph)
    peak = np.max(np.abs(out)) or 1.0
    return out / peak


def noise(count, seed):
    return np.random.default_rng(seed).uniform(-1.0, 1.0, count)


# -------------------------------------------------------------- envelopes

def adsr(count, a=0.005, d=0.1, s=0.7, r=0.1, hold=None):
    """Attack-decay-sustain-release; the release starts after `hold`
    seconds (default: so that it ends with the buffer)."""
    t = np.arange(count) / SR
    total = count / SR
    hold = total - r if hold is None else hold
    env = np.where(t < a, t / max(a, 1e-6), 1.0)
    dec = np.clip((t - a) / max(d, 1e-6), 0.0, 1.0)
    env = np.where(t >= a, 1.0 - (1.0 - s) * dec, env)
    rel = np.clip((t - hold) / max(r, 1e-6), 0.0, 1.0)
    return env * (1.0 - rel)


def expdecay(count, tau, attack=0.002):
    t = np.arange(count) / SR
    return np.minimum(1.0, t / attack) * np.exp(-t / tau)


def sweep(count, start, end, curve=1.0):
    u = np.linspace(0.0, 1.0, count) ** curve
    return start * (end / start) ** u


# ---------------------------------------------------------------- filters

def lowpass(x, fc, order=2):
    fc = min(fc, SR * 0.45)
    sos = signal.butter(order, fc, "low", fs=SR, output="sos")
    return signal.sosfilt(sos, x)


def highpass(x, fc, order=2):
    sos = signal.butter(order, fc, "high", fs=SR, output="sos")
    return signal.sosfilt(sos, x)


def bandpass(x, lo, hi, order=2):
    sos = signal.butter(order, [lo, min(hi, SR * 0.45)], "band", fs=SR, output="sos")
    return signal.sosfilt(sos, x)


def lowpass_sweep(x, fc_start, fc_end, block=256):
    """A low-pass whose cut-off glides from fc_start to fc_end."""
    out = np.zeros_like(x)
    zi = np.zeros((1, 2))
    blocks = int(math.ceil(len(x) / block))
    for i in range(blocks):
        u = i / max(1, blocks - 1)
        fc = fc_start * (fc_end / fc_start) ** u
        sos = signal.butter(2, min(fc, SR * 0.45), "low", fs=SR, output="sos")
        seg = x[i * block:(i + 1) * block]
        y, zi = signal.sosfilt(sos, seg, zi=zi)
        out[i * block:(i + 1) * block] = y
    return out


def fm_bell(freq, count, ratio=3.5, index=2.5, tau=0.8):
    t = np.arange(count) / SR
    mod_env = np.exp(-t / (tau * 0.35))
    mod = np.sin(2 * np.pi * freq * ratio * t) * index * mod_env
    return np.sin(2 * np.pi * freq * t + mod) * expdecay(count, tau)


def normalise(x, peak=0.8):
    m = np.max(np.abs(x))
    return x * (peak / m) if m > 0 else x


def fade_edges(x, fin=0.002, fout=0.01):
    """Tiny fades at the ends of a one-shot sound so it starts and stops
    without a click."""
    a, b = int(fin * SR), int(fout * SR)
    x = x.copy()
    if a:
        x[:a] *= np.linspace(0.0, 1.0, a)
    if b:
        x[-b:] *= np.linspace(1.0, 0.0, b)
    return x


def secs(s):
    return int(round(s * SR))


# ----------------------------------------------------------------- music

class Loop:
    """A stereo circular buffer of exactly `bars` bars at `bpm`."""

    def __init__(self, bpm, bars, beats_per_bar=4):
        self.bpm = bpm
        self.beat = 60.0 / bpm
        self.length = int(round(bars * beats_per_bar * self.beat * SR))
        self.buses = {}

    def at(self, beats):
        return int(round(beats * self.beat * SR))

    def bus(self, name):
        if name not in self.buses:
            self.buses[name] = np.zeros((2, self.length))
        return self.buses[name]

    def add(self, bus, sound, start_beats, pan=0.0, gain=1.0):
        """Mix a mono sound in, wrapping around the loop's end."""
        buf = self.bus(bus)
        start = self.at(start_beats) % self.length
        idx = (start + np.arange(len(sound))) % self.length
        lg = gain * math.cos((pan + 1) * math.pi / 4) * math.sqrt(2)
        rg = gain * math.sin((pan + 1) * math.pi / 4) * math.sqrt(2)
        np.add.at(buf[0], idx, sound * lg)
        np.add.at(buf[1], idx, sound * rg)


def circular_delay(stereo, delay_s, feedback, repeats=5, pingpong=True):
    d = secs(delay_s)
    out = stereo.copy()
    g = 1.0
    for i in range(1, repeats + 1):
        g *= feedback
        shifted = np.roll(stereo, d * i, axis=1)
        if pingpong and i % 2 == 1:
            shifted = shifted[::-1]
        out += g * shifted
    return out


def circular_reverb(stereo, seconds=1.8, seed=5, damp=6000.0):
    """Convolution with a decaying noise tail, done circularly over the
    whole loop (FFT), so the reverb of the end rings into the start."""
    L = stereo.shape[1]
    m = min(secs(seconds), L)
    out = np.zeros_like(stereo)
    t = np.arange(m) / SR
    for ch in range(2):
        ir = noise(m, seed + ch) * np.exp(-t * 6.9 / seconds)
        ir = lowpass(ir, damp)
        ir[: secs(0.012)] = 0.0  # a little pre-delay
        ir /= np.sqrt(np.sum(ir ** 2)) or 1.0
        full = np.zeros(L)
        full[:m] = ir
        out[ch] = np.fft.irfft(np.fft.rfft(stereo[ch]) * np.fft.rfft(full), L)
    return out
