#!/usr/bin/env python3
"""Carom's sound synthesiser: renders a recipe (JSON) into a 16-bit PCM WAV file.

Standard library only. Two kinds of recipe:

  effect  a list of layers (oscillators, modal partials, noise) with ADSR envelopes, pitch
          sweeps and filters, mixed, then optional echo and reverb, then normalised to a peak.
  music   a seeded pattern: a chord progression per section, and pad, bass, lead and drum parts
          built from patches of the same layer vocabulary. The track is exactly its bars long and
          loops seamlessly: note and reverb tails past the end are folded back onto the start.

Usage: synth.py RECIPE.json OUT.wav
Rendering is deterministic: every random choice comes from the recipe's seed.
"""

import json
import math
import random
import struct
import sys
import wave

TWO_PI = 2.0 * math.pi


# ----------------------------------------------------------------------------------------------
# Building blocks


def midi_to_hz(note):
    return 440.0 * 2.0 ** ((note - 69) / 12.0)


def envelope(n, sr, env, gate):
    """ADSR gains for n samples. `gate` (seconds) is when the release begins."""
    a = max(env.get("attack", 0.005), 1.0 / sr)
    h = env.get("hold", 0.0)
    d = max(env.get("decay", 0.1), 1.0 / sr)
    s = env.get("sustain", 0.0)
    r = max(env.get("release", 0.05), 1.0 / sr)
    curve = env.get("curve", 3.0)  # >1: exponential-like decay
    out = [0.0] * n
    level_at_gate = None
    for i in range(n):
        t = i / sr
        if t < a:
            g = t / a
        elif t < a + h:
            g = 1.0
        elif t < a + h + d:
            x = (t - a - h) / d
            g = s + (1.0 - s) * (1.0 - x) ** curve
        else:
            g = s
        if t >= gate:
            if level_at_gate is None:
                level_at_gate = g
            x = (t - gate) / r
            g = level_at_gate * max(0.0, 1.0 - x) ** curve if x < 1.0 else 0.0
        out[i] = g
    return out


def sweep_freq(base, sweep, t):
    if not sweep:
        return base
    to = sweep["to"]
    dur = max(sweep.get("time", 0.1), 1e-6)
    x = min(t / dur, 1.0)
    if sweep.get("curve", "exp") == "exp":
        return base * (to / base) ** x
    return base + (to - base) * x


class Biquad:
    """RBJ cookbook biquad; cutoff may be changed while running."""

    def __init__(self, kind, sr, cutoff, q=0.707):
        self.kind, self.sr, self.q = kind, sr, q
        self.x1 = self.x2 = self.y1 = self.y2 = 0.0
        self.set(cutoff)

    def set(self, cutoff):
        cutoff = min(max(cutoff, 10.0), self.sr * 0.45)
        w = TWO_PI * cutoff / self.sr
        cw, sw = math.cos(w), math.sin(w)
        alpha = sw / (2.0 * self.q)
        if self.kind == "lowpass":
            b0, b1, b2 = (1 - cw) / 2, 1 - cw, (1 - cw) / 2
        elif self.kind == "highpass":
            b0, b1, b2 = (1 + cw) / 2, -(1 + cw), (1 + cw) / 2
        elif self.kind == "bandpass":
            b0, b1, b2 = alpha, 0.0, -alpha
        else:
            raise ValueError("unknown filter type: " + self.kind)
        a0, a1, a2 = 1 + alpha, -2 * cw, 1 - alpha
        self.b0, self.b1, self.b2 = b0 / a0, b1 / a0, b2 / a0
        self.a1, self.a2 = a1 / a0, a2 / a0

    def run(self, x):
        y = self.b0 * x + self.b1 * self.x1 + self.b2 * self.x2 - self.a1 * self.y1 - self.a2 * self.y2
        self.x2, self.x1, self.y2, self.y1 = self.x1, x, self.y1, y
        return y


def apply_filter(buf, sr, spec):
    if not spec:
        return buf
    f = Biquad(spec["type"], sr, spec["cutoff"], spec.get("q", 0.707))
    to = spec.get("cutoff_to")
    dur = spec.get("time", len(buf) / sr)
    out = [0.0] * len(buf)
    for i, x in enumerate(buf):
        if to is not None and i % 32 == 0:
            k = min(i / sr / max(dur, 1e-6), 1.0)
            f.set(spec["cutoff"] * (to / spec["cutoff"]) ** k)
        out[i] = f.run(x)
    return out


def harmonics_for(osc, freq, sr):
    """Band-limited partial lists (ratio, gain) for the classic waves, so nothing aliases."""
    limit = max(1, int(sr * 0.45 / max(freq, 1.0)))
    if osc == "square":
        return [(k, 1.0 / k) for k in range(1, min(limit, 15) + 1, 2)]
    if osc == "saw":
        return [(k, 1.0 / k) for k in range(1, min(limit, 16) + 1)]
    return None


def render_layer(layer, sr, rng, freq_override=None, gate_override=None):
    """One layer as a list of floats (starting at the layer's own time zero)."""
    osc = layer.get("osc", "sine")
    freq = freq_override if freq_override is not None else layer.get("freq", 440.0)
    env = layer.get("env", {})
    gate = gate_override if gate_override is not None else layer.get("duration", 0.2)
    length = gate + env.get("release", 0.05)
    if osc == "modal":
        length = max(length, max(m[2] for m in layer["modes"]) * 1.2 if layer["modes"] else 0)
    n = max(1, int(length * sr))
    sweep = layer.get("sweep")
    vib = layer.get("vibrato")
    detune = layer.get("detune_cents", 0.0)
    out = [0.0] * n

    if osc == "modal":
        # Struck body: decaying sines at inharmonic ratios; each mode its own decay (seconds to -60 dB).
        for ratio, gain, decay in layer["modes"]:
            f = freq * ratio
            if f >= sr * 0.45:
                continue
            k = math.log(1000.0) / max(decay, 1e-4)
            ph = rng.random()
            for i in range(n):
                t = i / sr
                out[i] += gain * math.exp(-k * t) * math.sin(TWO_PI * (f * t + ph))
        # A very short soft attack keeps the strike from clicking.
        att = max(1, int(layer.get("attack", 0.0015) * sr))
        for i in range(min(att, n)):
            out[i] *= i / att
    elif osc == "noise":
        for i in range(n):
            out[i] = rng.uniform(-1.0, 1.0)
    else:
        voices = [0.0] if not detune else [-detune, detune]
        fm = layer.get("fm")
        for cents in voices:
            ratio = 2.0 ** (cents / 1200.0)
            phase = rng.random()
            mphase = 0.0
            parts = harmonics_for(osc, freq, sr)
            for i in range(n):
                t = i / sr
                f = sweep_freq(freq, sweep, t) * ratio
                if vib:
                    f *= 1.0 + vib["depth"] * math.sin(TWO_PI * vib["rate"] * t)
                p = phase
                if fm:
                    mphase += f * fm["ratio"] / sr
                    idx = fm["index"] * math.exp(-t / fm.get("decay", 1e9))
                    p += idx * math.sin(TWO_PI * mphase) / TWO_PI
                if osc == "sine":
                    v = math.sin(TWO_PI * p)
                elif osc == "triangle":
                    x = p - math.floor(p)
                    v = 4.0 * abs(x - 0.5) - 1.0
                else:
                    v = 0.0
                    for k, g in parts:
                        v += g * math.sin(TWO_PI * k * p)
                    v *= 0.6
                out[i] += v / len(voices)
                phase += f / sr

    out = apply_filter(out, sr, layer.get("filter"))
    if osc != "modal" or env:
        g = envelope(n, sr, env, gate)
        out = [a * b for a, b in zip(out, g)]
    gain = layer.get("gain", 1.0)
    return [x * gain for x in out]


def mix_into(dst, src, start, gain=1.0, wrap=False):
    n = len(dst)
    for i, x in enumerate(src):
        j = start + i
        if j >= n:
            if not wrap:
                break
            j %= n
        dst[j] += x * gain


# ----------------------------------------------------------------------------------------------
# Effects: echo and reverb


def echo(buf, sr, spec):
    d = int(spec["delay"] * sr)
    fb = spec.get("feedback", 0.3)
    mix = spec.get("mix", 0.3)
    out = buf[:] + [0.0] * int(d * spec.get("repeats", 4))
    line = [0.0] * len(out)
    for i in range(len(out)):
        x = out[i] if i < len(buf) else 0.0
        delayed = line[i - d] if i >= d else 0.0
        line[i] = x + delayed * fb
        out[i] = (buf[i] if i < len(buf) else 0.0) + mix * delayed
    return out


def reverb(buf, sr, spec, tail=True, offset=0):
    """Small Schroeder reverb: parallel damped combs, then two allpasses. Returns the wet signal
    (length of buf, plus a tail when `tail`). `offset` varies the delay lengths per channel."""
    size = spec.get("size", 0.5)
    damp = spec.get("damp", 0.4)
    fb = 0.70 + 0.25 * size
    scale = sr / 44100.0
    comb_lengths = [int((1116 + offset) * scale * (0.6 + 0.8 * size)),
                    int((1277 + offset) * scale * (0.6 + 0.8 * size)),
                    int((1422 + offset) * scale * (0.6 + 0.8 * size)),
                    int((1617 + offset) * scale * (0.6 + 0.8 * size))]
    ap_lengths = [int((556 + offset) * scale), int((341 + offset) * scale)]
    n = len(buf) + (int(sr * spec.get("tail", 2.0)) if tail else 0)
    wet = [0.0] * n
    for L in comb_lengths:
        line = [0.0] * L
        idx = 0
        store = 0.0
        for i in range(n):
            x = buf[i] if i < len(buf) else 0.0
            y = line[idx]
            store = y * (1.0 - damp) + store * damp
            line[idx] = x + store * fb
            idx += 1
            if idx == L:
                idx = 0
            wet[i] += y
    for L in ap_lengths:
        line = [0.0] * L
        idx = 0
        for i in range(n):
            x = wet[i]
            y = line[idx]
            line[idx] = x + y * 0.5
            wet[i] = y - x * 0.5
            idx += 1
            if idx == L:
                idx = 0
    g = 1.0 / len(comb_lengths)
    return [w * g for w in wet]


def peak(bufs):
    return max(max((abs(x) for x in b), default=0.0) for b in bufs)


def normalise(bufs, peak_db):
    p = peak(bufs)
    if p <= 0:
        return bufs
    g = 10.0 ** (peak_db / 20.0) / p
    return [[x * g for x in b] for b in bufs]


def fade(buf, sr, fade_in, fade_out):
    n = len(buf)
    fi, fo = int(fade_in * sr), int(fade_out * sr)
    for i in range(min(fi, n)):
        buf[i] *= i / fi
    for i in range(min(fo, n)):
        buf[n - 1 - i] *= i / fo
    return buf


# ----------------------------------------------------------------------------------------------
# Effect recipes


def render_effect(recipe):
    sr = recipe.get("sample_rate", 44100)
    rng = random.Random(recipe.get("seed", 1))
    length = recipe["length"]
    n = int(length * sr)
    buf = [0.0] * n
    for layer in recipe["layers"]:
        mix_into(buf, render_layer(layer, sr, rng), int(layer.get("start", 0.0) * sr))
    if "echo" in recipe:
        buf = echo(buf, sr, recipe["echo"])[:n]
    if "reverb" in recipe:
        spec = recipe["reverb"]
        wet = reverb(buf, sr, spec, tail=False)
        m = spec.get("mix", 0.2)
        buf = [d * (1 - m) + w * m for d, w in zip(buf, wet)]
    buf = fade(buf, sr, 0.0, recipe.get("fade_out", 0.02))
    return sr, normalise([buf], recipe.get("peak_db", -3.0))


# ----------------------------------------------------------------------------------------------
# Music recipes

SCALES = {
    "major": [0, 2, 4, 5, 7, 9, 11],
    "minor": [0, 2, 3, 5, 7, 8, 10],
    "dorian": [0, 2, 3, 5, 7, 9, 10],
    "lydian": [0, 2, 4, 6, 7, 9, 11],
    "mixolydian": [0, 2, 4, 5, 7, 9, 10],
    "pentatonic": [0, 2, 4, 7, 9],
}


def scale_note(root, scale, degree):
    """MIDI note of a 0-based scale degree (may be negative or above one octave)."""
    octave, step = divmod(degree, len(scale))
    return root + 12 * octave + scale[step]


def chord_degrees(deg, size):
    """0-based scale degrees of a chord stacked in thirds on 1-based degree `deg`."""
    return [deg - 1 + 2 * k for k in range(size)]


class Track:
    """A stereo bus of exactly `n` samples; everything past the end wraps to the start."""

    def __init__(self, n):
        self.left = [0.0] * n
        self.right = [0.0] * n
        self.n = n

    def add(self, mono, start, gain, pan):
        # Equal-power pan, pan in [-1, 1].
        a = (pan + 1.0) * math.pi / 4.0
        mix_into(self.left, mono, start, gain * math.cos(a), wrap=True)
        mix_into(self.right, mono, start, gain * math.sin(a), wrap=True)


class NoteCache:
    """Rendered notes by (patch, pitch, length): progressions repeat, so most notes are reused."""

    def __init__(self, sr, seed):
        self.sr = sr
        self.rng = random.Random(seed)
        self.cache = {}

    def get(self, patch_name, patch, freq, gate):
        key = (patch_name, round(freq, 3), round(gate, 4))
        if key not in self.cache:
            out = None
            for layer in patch["layers"]:
                f = freq * layer.get("ratio", 1.0) if "freq" not in layer else layer["freq"]
                part = render_layer(layer, self.sr, self.rng, freq_override=f, gate_override=gate)
                if out is None:
                    out = part
                else:
                    if len(part) > len(out):
                        out += [0.0] * (len(part) - len(out))
                    for i, x in enumerate(part):
                        out[i] += x
            self.cache[key] = out
        return self.cache[key]


def make_melody(rng, bars, root, scale, spec):
    """Seeded melody: a rhythm motif per pass through a section's progression, kept or renewed on
    the next pass. Strong beats take the nearest chord tone, the rest move by step.
    Returns (beat, length_beats, midi, velocity) tuples."""
    rhythms = spec["rhythms"]  # lists of (beat, length) in beats within one bar
    lo, hi = spec.get("range", [7, 14])  # scale degrees relative to the root
    notes = []
    motif = None
    degree = (lo + hi) // 2
    for b, info in enumerate(bars):
        pos, cycle = info["pos"], len(info["prog"])
        bar = b
        if pos == 0:
            if motif is None or len(motif) != cycle or rng.random() < spec.get("new_motif", 0.5):
                motif = [rng.randrange(len(rhythms)) for _ in range(cycle)]
        rhythm = rhythms[motif[pos]]
        chord = chord_degrees(info["chord"][0], 3)
        for beat, length in rhythm:
            if rng.random() < spec.get("rest", 0.1):
                continue
            if beat == int(beat) and int(beat) % 2 == 0:
                # Nearest chord tone in range.
                cands = [c + 7 * o for c in chord for o in range(-1, 4) if lo <= c + 7 * o <= hi]
                degree = min(cands, key=lambda c: (abs(c - degree), rng.random()))
            else:
                degree += rng.choice([-1, 1, 1, -1, 2, -2, 0])
                degree = max(lo, min(hi, degree))
            vel = spec.get("velocity", 0.8) * (1.0 if beat == 0 else rng.uniform(0.75, 0.95))
            notes.append((bar * spec["beats_per_bar"] + beat, length, scale_note(root, scale, degree), vel))
    return notes


def render_music(recipe):
    sr = recipe.get("sample_rate", 44100)
    rng = random.Random(recipe["seed"])
    bpm = recipe["tempo"]
    bpb = recipe.get("beats_per_bar", 4)
    beat_s = 60.0 / bpm
    root = recipe["root"]
    scale = SCALES[recipe["scale"]]
    patches = recipe["patches"]
    cache = NoteCache(sr, recipe["seed"] + 1)

    # Expand sections into one chord (1-based degree, size) per bar with its active parts.
    bars = []
    for sec in recipe["sections"]:
        for _ in range(sec.get("repeat", 1)):
            for pos, ch in enumerate(sec["chords"]):
                deg, size = (ch, 3) if isinstance(ch, int) else (ch[0], ch[1])
                bars.append({"chord": (deg, size), "parts": sec["parts"], "prog": sec["chords"], "pos": pos})
    total_beats = len(bars) * bpb
    n = int(round(total_beats * beat_s * sr))
    dry = Track(n)
    send = Track(n)

    def place(patch_name, midi, beat, length_beats, vel, pan):
        patch = patches[patch_name]
        note = cache.get(patch_name, patch, midi_to_hz(midi), length_beats * beat_s)
        start = int(round(beat * beat_s * sr))
        dry.add(note, start, vel * patch.get("gain", 1.0), pan)
        if patch.get("reverb_send", 0.0) > 0:
            send.add(note, start, vel * patch.get("gain", 1.0) * patch["reverb_send"], pan)

    # Pad: the chord voiced around the pad octave, held for the bar.
    for b, bar in enumerate(bars):
        deg, size = bar["chord"]
        degs = chord_degrees(deg, size)
        if "pad" in bar["parts"]:
            for k, d in enumerate(degs):
                midi = scale_note(root + recipe.get("pad_octave", 0) * 12, scale, d % len(scale))
                place("pad", midi, b * bpb, bpb, 0.5, -0.5 + k / max(1, len(degs) - 1))
        if "bass" in bar["parts"]:
            bass_root = scale_note(root + 12 * recipe.get("bass_octave", -2), scale, degs[0] % len(scale))
            for beat, length, interval in recipe["bass_pattern"]:
                place("bass", bass_root + interval, b * bpb + beat, length, 0.9, 0.0)
        if "drums" in bar["parts"]:
            for part, pattern in recipe["drums"].items():
                steps = len(pattern)
                for s, ch in enumerate(pattern):
                    if ch == ".":
                        # Sparse seeded ghost hats keep the loop from sounding mechanical.
                        if part == "hat" and rng.random() < recipe.get("ghost_hats", 0.0):
                            place(part, 60, b * bpb + s * bpb / steps, 0.1, 0.35, -0.3)
                        continue
                    vel = {"x": 1.0, "o": 0.6}.get(ch, 0.8)
                    place(part, 60, b * bpb + s * bpb / steps, 0.1, vel, -0.3 if part == "hat" else 0.0)

    # Lead melody over the bars whose section has "lead".
    melody_spec = dict(recipe["melody"], beats_per_bar=bpb)
    melody = make_melody(rng, bars, root, scale, melody_spec)
    for beat, length, midi, vel in melody:
        bar = bars[int(beat // bpb)]
        if "lead" in bar["parts"]:
            place("lead", midi, beat, length, vel, 0.25)

    # Reverb over the send bus; the tail past the end wraps to the start so the loop is seamless.
    spec = recipe.get("reverb", {"size": 0.6, "damp": 0.4, "mix": 1.0})
    for ch, off in ((dry.left, 0), (dry.right, 23)):
        src = send.left if off == 0 else send.right
        wet = reverb(src, sr, spec, tail=True, offset=off)
        m = spec.get("mix", 1.0)
        for i, w in enumerate(wet):
            ch[i % n] += w * m
    return sr, normalise([dry.left, dry.right], recipe.get("peak_db", -4.0))


# ----------------------------------------------------------------------------------------------


def write_wav(path, sr, channels):
    n = len(channels[0])
    frames = bytearray()
    pack = struct.Struct("<h").pack
    for i in range(n):
        for ch in channels:
            v = max(-1.0, min(1.0, ch[i]))
            frames += pack(int(round(v * 32767)))
    with wave.open(path, "wb") as w:
        w.setnchannels(len(channels))
        w.setsampwidth(2)
        w.setframerate(sr)
        w.writeframes(bytes(frames))


def main(argv):
    if len(argv) != 3:
        print("usage: synth.py RECIPE.json OUT.wav", file=sys.stderr)
        return 2
    try:
        with open(argv[1], encoding="utf-8") as f:
            recipe = json.load(f)
    except (OSError, json.JSONDecodeError) as e:
        print(f"{argv[1]}: cannot read recipe: {e}", file=sys.stderr)
        return 1
    kind = recipe.get("kind")
    try:
        if kind == "effect":
            sr, chans = render_effect(recipe)
        elif kind == "music":
            sr, chans = render_music(recipe)
        else:
            print(f"{argv[1]}: kind: expected \"effect\" or \"music\", got {kind!r}", file=sys.stderr)
            return 1
    except KeyError as e:
        print(f"{argv[1]}: missing field {e}", file=sys.stderr)
        return 1
    write_wav(argv[2], sr, chans)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
