#!/usr/bin/env python3
"""Synthesises one sound from a text recipe and encodes it as MP3 (numpy, sox, lame).

usage: synth.py RECIPE.recipe OUT.mp3

Recipe lines (a '#' after a blank starts a comment, so F#4 is a note; times in seconds unless said otherwise):
  length S                         total length of the sound
  gain G                           final peak level, 0..1 (the mix is normalised to it)
  reverb R                         sox reverberance 0..100 applied at the end (0 = none)
  tempo BPM                        for 'notes' lines: the length of a beat
  tone START DUR PITCH VOL VOICE [GLIDE_TO]
                                   one note; PITCH is a note name (A4, F#5) or Hz
  noise START DUR VOL LOW_HZ HIGH_HZ
                                   a filtered breath of noise (whooshes, brushes)
  voice NAME VOICE VOL             declares a part for 'notes'
  notes NAME BEAT note:beats ...   a phrase of part NAME starting at beat BEAT; 'r' is a rest,
                                   'D4+F#4+A4' a chord
Voices: sine, bell, pluck, pad, wood, koto. Every note ends in a smooth release, and the
sound starts and ends at silence, so a looping sound repeats without a click.
"""
import math
import os
import re
import subprocess
import sys
import tempfile
import wave

import numpy as np

RATE = 44100
NOTE = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}


def fail(message):
    sys.stderr.write("synth: %s\n" % message)
    sys.exit(1)


def pitch(text):
    match = re.fullmatch(r"([A-G])([#b]?)(-?\d)", text)
    if not match:
        try:
            return float(text)
        except ValueError:
            fail("bad pitch %s" % text)
    semis = NOTE[match.group(1)] + {"#": 1, "b": -1, "": 0}[match.group(2)] + 12 * (int(match.group(3)) - 4)
    return 440.0 * 2 ** (semis / 12.0)


def envelope(n, attack, release):
    env = np.ones(n)
    a = min(n, max(1, int(attack * RATE)))
    env[:a] = np.linspace(0, 1, a)
    r = min(n, max(1, int(release * RATE)))
    env[n - r:] *= np.linspace(1, 0, r) ** 2
    return env


def voice(kind, freq, dur, glide=None):
    n = max(1, int(dur * RATE))
    t = np.arange(n) / RATE
    f = np.full(n, freq) if glide is None else freq * (glide / freq) ** (t / dur)
    phase = 2 * np.pi * np.cumsum(f) / RATE
    if kind == "sine":
        return np.sin(phase) * envelope(n, 0.01, min(0.08, dur / 2))
    if kind == "bell":
        partials = ((1, 1.0, 1.6), (2.76, 0.4, 3.5), (5.4, 0.2, 6), (8.9, 0.08, 9))
        out = sum(a * np.sin(phase * m) * np.exp(-t * d / max(dur, 0.2)) for m, a, d in partials)
        return out * envelope(n, 0.006, min(0.1, dur / 3))
    if kind in ("pluck", "koto"):
        bright = 1.6 if kind == "koto" else 1.0
        out = sum((0.7 ** k) * np.sin(phase * (k + 1)) * np.exp(-t * (2.5 + k * bright * 1.6)) for k in range(6))
        return out * envelope(n, 0.008, min(0.15, dur / 3))
    if kind == "pad":
        out = (np.sin(phase) + 0.5 * np.sin(phase * 1.003 + 1) + 0.25 * np.sin(phase * 2) +
               0.12 * np.sin(phase * 3.001))
        return out * envelope(n, min(0.6, dur / 3), min(1.2, dur / 2)) * 0.6
    if kind == "wood":
        drop = freq * (1 + 0.6 * np.exp(-t * 60))
        ph = 2 * np.pi * np.cumsum(drop) / RATE
        out = np.sin(ph) * np.exp(-t * 45) + 0.25 * np.sin(ph * 2.3) * np.exp(-t * 80)
        return out * envelope(n, 0.001, min(0.02, dur / 3))
    fail("unknown voice %s" % kind)


def noise(dur, low, high, seed):
    n = max(1, int(dur * RATE))
    rnd = np.random.default_rng(seed)
    spectrum = np.fft.rfft(rnd.standard_normal(n))
    freqs = np.fft.rfftfreq(n, 1 / RATE)
    spectrum[(freqs < low) | (freqs > high)] = 0
    out = np.fft.irfft(spectrum, n)
    out /= max(1e-9, np.abs(out).max())
    # A swell and fade: breath, not hiss.
    return out * np.sin(np.linspace(0, np.pi, n)) ** 2


class Recipe:
    def __init__(self, path):
        self.length, self.gain, self.reverb, self.tempo = None, 0.7, 0, 60.0
        self.voices, self.events = {}, []
        for number, line in enumerate(open(path), 1):
            words = re.sub(r"(^|\s)#.*", "", line).split()
            if words:
                try:
                    self.parse(words)
                except (IndexError, ValueError) as err:
                    fail("%s:%d: %s (%s)" % (path, number, line.strip(), err))
        if not self.length:
            fail("%s: no length" % path)

    def parse(self, w):
        beat = 60.0 / self.tempo
        if w[0] == "length":
            self.length = float(w[1])
        elif w[0] == "gain":
            self.gain = float(w[1])
        elif w[0] == "reverb":
            self.reverb = float(w[1])
        elif w[0] == "tempo":
            self.tempo = float(w[1])
        elif w[0] == "tone":
            glide = pitch(w[6]) if len(w) > 6 else None
            self.events.append(("tone", float(w[1]), float(w[2]), pitch(w[3]), float(w[4]), w[5], glide))
        elif w[0] == "noise":
            self.events.append(("noise", float(w[1]), float(w[2]), float(w[3]), float(w[4]), float(w[5])))
        elif w[0] == "voice":
            self.voices[w[1]] = (w[2], float(w[3]))
        elif w[0] == "notes":
            kind, vol = self.voices[w[1]]
            at = float(w[2]) * beat
            for item in w[3:]:
                name, beats = item.split(":")
                dur = float(beats) * beat
                if name != "r":
                    for note in name.split("+"):
                        # Notes ring a little past their written length, as strings and pads do.
                        self.events.append(("tone", at, dur * 1.35, pitch(note), vol, kind, None))
                at += dur
        else:
            raise ValueError("unknown line kind")

    def render(self):
        total = int(self.length * RATE)
        mix = np.zeros(total)
        for seed, event in enumerate(self.events):
            if event[0] == "tone":
                _, start, dur, freq, vol, kind, glide = event
                sound = voice(kind, freq, dur, glide) * vol
            else:
                _, start, dur, vol, low, high = event
                sound = noise(dur, low, high, seed) * vol
            begin = int(start * RATE)
            end = min(total, begin + len(sound))
            if end > begin:
                mix[begin:end] += sound[:end - begin]
        return mix


def write_wav(path, samples):
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes((np.clip(samples, -1, 1) * 32767).astype("<i2").tobytes())


def read_wav(path):
    with wave.open(path, "rb") as source:
        return np.frombuffer(source.readframes(source.getnframes()), "<i2").astype(float) / 32768.0


def reverberate(samples, amount, workdir):
    """sox's reverb, keeping the sound's length so a loop keeps its period."""
    dry, wet = os.path.join(workdir, "dry.wav"), os.path.join(workdir, "wet.wav")
    write_wav(dry, samples)
    subprocess.run(["sox", dry, wet, "reverb", str(amount)], check=True)
    return read_wav(wet)[:len(samples)]


def finish(samples, gain):
    """Normalises to the recipe's peak and fades both ends to silence."""
    peak = np.abs(samples).max()
    samples = samples * (gain / peak)
    fade = min(len(samples) // 4, int(0.01 * RATE))
    samples[:fade] *= np.linspace(0, 1, fade)
    samples[len(samples) - fade:] *= np.linspace(1, 0, fade)
    return samples


def main():
    if len(sys.argv) != 3:
        fail("usage: synth.py RECIPE.recipe OUT.mp3")
    recipe = Recipe(sys.argv[1])
    mix = recipe.render()
    if np.abs(mix).max() <= 0:
        fail("%s renders silence" % sys.argv[1])
    with tempfile.TemporaryDirectory() as workdir:
        mix = finish(mix, 0.5)
        if recipe.reverb > 0:
            mix = reverberate(mix, recipe.reverb, workdir)
        final = os.path.join(workdir, "final.wav")
        write_wav(final, finish(mix, recipe.gain))
        temp = sys.argv[2] + ".tmp"
        result = subprocess.run(["lame", "--quiet", "--noreplaygain", "-m", "m", "-b", "96", final, temp],
                                capture_output=True, text=True)
        if result.returncode != 0:
            fail("lame failed: %s" % result.stderr.strip())
    os.chmod(temp, 0o644)
    os.replace(temp, sys.argv[2])


if __name__ == "__main__":
    main()
