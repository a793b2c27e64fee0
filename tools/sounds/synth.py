#!/usr/bin/env python3
"""Raw sound synthesis for Hushwood's sound effects.

Writes one 32-bit float mono WAV per sound into an output directory.
make_sounds.sh then applies room/filter effects with sox, sets the final
level and encodes OGG Vorbis.

Only the Python standard library is used. Every random source is a
random.Random with a fixed seed, so the output is identical on every run.

Loopable sounds are rendered "circularly": events that run past the end
wrap around to the start, and filters are run over two periods with only
the second kept, so the last sample flows straight into the first.

Usage: synth.py OUTDIR [NAME ...]
"""

import math
import os
import random
import struct
import sys

TAU = 2.0 * math.pi
SR = 44100


# ---------------------------------------------------------------- basics

def secs(t, sr):
    return int(round(t * sr))


def zeros(n):
    return [0.0] * n


def peak(x):
    return max(abs(v) for v in x) if x else 0.0


def nrm(x, level=1.0):
    p = peak(x)
    if p <= 0.0:
        return x[:]
    g = level / p
    return [v * g for v in x]


def gain(x, g):
    return [v * g for v in x]


def add(dst, src, t, sr, g=1.0, wrap=False):
    """Mix src into dst starting at time t (seconds)."""
    o = secs(t, sr)
    n = len(dst)
    for i, v in enumerate(src):
        j = o + i
        if wrap:
            dst[j % n] += v * g
        elif 0 <= j < n:
            dst[j] += v * g
    return dst


def mul(x, env):
    return [a * b for a, b in zip(x, env)]


def curve(points):
    """Piecewise-linear function of time from [(t, value), ...]."""
    pts = sorted(points)

    def f(t):
        if t <= pts[0][0]:
            return pts[0][1]
        for (t0, v0), (t1, v1) in zip(pts, pts[1:]):
            if t <= t1:
                return v0 + (v1 - v0) * (t - t0) / (t1 - t0)
        return pts[-1][1]
    return f


def sample(fn, n, sr):
    return [fn(i / sr) for i in range(n)]


def white(n, rng):
    return [rng.gauss(0.0, 1.0) for _ in range(n)]


def circ(fn, x):
    """Run a stateful process over two periods and keep the second."""
    y = fn(x + x)
    return y[len(x):]


def write_wav(path, x, sr):
    """32-bit IEEE float mono WAV."""
    n = len(x)
    data = struct.pack('<%df' % n, *x)
    fmt = struct.pack('<HHIIHHH', 3, 1, sr, sr * 4, 4, 32, 0)
    fact = struct.pack('<I', n)
    body = (b'WAVE' + b'fmt ' + struct.pack('<I', len(fmt)) + fmt +
            b'fact' + struct.pack('<I', 4) + fact +
            b'data' + struct.pack('<I', len(data)) + data)
    with open(path, 'wb') as f:
        f.write(b'RIFF' + struct.pack('<I', len(body)) + body)


# ---------------------------------------------------------------- filters

def biquad(x, kind, f, q, sr):
    """RBJ biquad: 'lp', 'hp', 'bp' (0 dB peak)."""
    w = TAU * f / sr
    cw, sw = math.cos(w), math.sin(w)
    al = sw / (2.0 * q)
    if kind == 'lp':
        b0, b1, b2 = (1 - cw) / 2, 1 - cw, (1 - cw) / 2
    elif kind == 'hp':
        b0, b1, b2 = (1 + cw) / 2, -(1 + cw), (1 + cw) / 2
    else:
        b0, b1, b2 = al, 0.0, -al
    a0, a1, a2 = 1 + al, -2 * cw, 1 - al
    b0, b1, b2, a1, a2 = b0 / a0, b1 / a0, b2 / a0, a1 / a0, a2 / a0
    y = [0.0] * len(x)
    x1 = x2 = y1 = y2 = 0.0
    for i, v in enumerate(x):
        o = b0 * v + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
        x2, x1, y2, y1 = x1, v, y1, o
        y[i] = o
    return y


def lp(x, f, sr, q=0.707):
    return biquad(x, 'lp', f, q, sr)


def hp(x, f, sr, q=0.707):
    return biquad(x, 'hp', f, q, sr)


def bp(x, f, sr, q=1.0):
    return biquad(x, 'bp', f, q, sr)


def svf_bp(x, fc, q, sr):
    """Band-pass with a cutoff that changes per sample (fc is a list)."""
    low = band = 0.0
    d = 1.0 / q
    y = [0.0] * len(x)
    for i, v in enumerate(x):
        f = 2.0 * math.sin(math.pi * fc[i] / sr)
        high = v - low - d * band
        band += f * high
        low += f * band
        y[i] = band
    return y


def modes(x, ms, sr):
    """Bank of 2-pole resonators. ms = [(freq Hz, T60 s, amplitude)].

    A unit impulse makes each mode ring as a sine of the given amplitude
    that falls by 60 dB over T60 seconds.
    """
    out = [0.0] * len(x)
    for f, t60, a in ms:
        if f >= 0.45 * sr:
            continue
        w = TAU * f / sr
        r = math.exp(-6.9078 / (t60 * sr))
        c1, c2, g = 2 * r * math.cos(w), -r * r, a * math.sin(w)
        y1 = y2 = 0.0
        for i, v in enumerate(x):
            y = g * v + c1 * y1 + c2 * y2
            y2, y1 = y1, y
            out[i] += y
    return out


def formants(x, fs, sr):
    """Cascade of unity-gain resonators, fs = [(freq, bandwidth)]."""
    y = x
    for f, bw in fs:
        r = math.exp(-math.pi * bw / sr)
        c = -r * r
        b = 2 * r * math.cos(TAU * f / sr)
        a = 1 - b - c
        z = [0.0] * len(y)
        y1 = y2 = 0.0
        for i, v in enumerate(y):
            o = a * v + b * y1 + c * y2
            y2, y1 = y1, o
            z[i] = o
        y = z
    return y


def fade_tail(x, dur, sr):
    """Smoothly fade the last dur seconds to silence."""
    m = secs(dur, sr)
    n = len(x)
    y = x[:]
    for i in range(max(0, n - m), n):
        g = (n - 1 - i) / m
        y[i] *= g * g
    return y


def softclip(x, drive):
    k = math.tanh(drive)
    return [math.tanh(drive * v) / k for v in x]


# ---------------------------------------------------------------- sources

def pulse(width, sr):
    """Hann-shaped pulse, a soft impulse (knuckle, heel, click)."""
    n = max(2, secs(width, sr))
    return [0.5 - 0.5 * math.cos(TAU * i / (n - 1)) for i in range(n)]


def burst(dur, tau, sr, rng):
    """Noise burst with an exponential decay."""
    n = secs(dur, sr)
    return [rng.gauss(0, 1) * math.exp(-i / (tau * sr)) for i in range(n)]


def sweep_sine(dur, f0, f1, attack, tau, sr, phase=0.0):
    """Sine gliding exponentially from f0 to f1 with attack/decay."""
    n = secs(dur, sr)
    y = [0.0] * n
    ph = phase
    k = math.log(f1 / f0) / dur
    na = max(1, secs(attack, sr))
    for i in range(n):
        t = i / sr
        f = f0 * math.exp(k * t)
        ph += TAU * f / sr
        e = (i / na if i < na else 1.0) * math.exp(-t / tau)
        y[i] = math.sin(ph) * e
    return y


def polyblep(t, dt):
    if t < dt:
        t /= dt
        return t + t - t * t - 1.0
    if t > 1.0 - dt:
        t = (t - 1.0) / dt
        return t * t + t + t + 1.0
    return 0.0


def saw(freq, n, sr, phase=0.0):
    """Band-limited sawtooth; freq is a number or a per-sample list."""
    y = [0.0] * n
    p = phase
    for i in range(n):
        f = freq[i] if isinstance(freq, list) else freq
        dt = f / sr
        y[i] = 2.0 * p - 1.0 - polyblep(p, dt)
        p += dt
        if p >= 1.0:
            p -= 1.0
    return y


def smooth_noise(n, cutoff, std, sr, rng):
    """Slowly wandering random signal with the given standard deviation."""
    a = math.exp(-TAU * cutoff / sr)
    y = [0.0] * n
    s = 0.0
    for i in range(n):
        s = a * s + (1 - a) * rng.gauss(0, 1)
        y[i] = s
    m = math.sqrt(sum(v * v for v in y) / n) or 1.0
    return [v * std / m for v in y]


def sparks(dur, rate_fn, sr, rng, amp_fn=lambda t: 1.0):
    """Poisson impulse train (crackle); rate_fn gives events per second."""
    n = secs(dur, sr)
    y = [0.0] * n
    t = 0.0
    rmax = max(rate_fn(i * dur / 50.0) for i in range(51)) + 1e-9
    while True:
        t += rng.expovariate(rmax)
        if t >= dur:
            break
        if rng.random() < rate_fn(t) / rmax:
            y[int(t * sr)] += amp_fn(t) * rng.uniform(0.2, 1.0) * rng.choice((-1, 1))
    return y


def voice(dur, f0, amp, fmts, sr, rng, breath=0.15, jitter=0.02,
          vib_rate=5.5, vib_depth=0.015, rough=0.0, tilt=0.5):
    """Simple source-filter voice.

    f0, amp, breath: functions of time. fmts: [(freq, bandwidth)].
    rough: alternate-period amplitude drop (period doubling), gives rasp.
    """
    n = secs(dur, sr)
    wander = smooth_noise(n, 12.0, jitter, sr, rng)
    src = [0.0] * n
    p = 0.0
    odd = False
    shim = 1.0
    lpa = tilt
    s = 0.0
    for i in range(n):
        t = i / sr
        f = f0(t) * (1.0 + vib_depth * math.sin(TAU * vib_rate * t) + wander[i])
        dt = f / sr
        v = 2.0 * p - 1.0 - polyblep(p, dt)
        p += dt
        if p >= 1.0:
            p -= 1.0
            odd = not odd
            shim = 1.0 + rng.gauss(0, 0.08)
        v *= shim * ((1.0 - rough) if odd else 1.0)
        s = lpa * s + (1 - lpa) * v          # spectral tilt
        b = breath(t)
        a = amp(t)
        src[i] = a * ((1.0 - b) * s + b * rng.gauss(0, 0.6))
    return formants(src, fmts, sr)


# ---------------------------------------------------------------- mode sets

LATCH = [(1450, .04, .3), (2300, .03, 1.0), (3650, .025, .8),
         (5100, .02, .6), (6900, .015, .4)]

DOOR = [(68, .25, 1.0), (115, .2, .9), (178, .17, .8), (260, .14, .7),
        (390, .1, .5), (590, .08, .35), (870, .06, .25), (1300, .04, .15),
        (2100, .03, .08)]

HINGE = [(480, .05, .6), (820, .04, 1.0), (1250, .035, .8), (1900, .03, .6),
         (2600, .025, .4), (3500, .02, .25), (4700, .015, .12)]


def scaled(ms, k=1.0, tk=1.0):
    return [(f * k, t * tk, a) for f, t, a in ms]


def creak(dur, rate_fn, amp_fn, ms, sr, rng, jitter=0.25):
    """Stick-slip friction: an irregular pulse train through resonances."""
    n = secs(dur, sr)
    exc = zeros(n)
    t = 0.0
    while t < dur:
        exc[int(t * sr)] += amp_fn(t) * rng.uniform(0.6, 1.3)
        t += (1.0 / rate_fn(t)) * (1.0 + jitter * rng.uniform(-1, 1))
    return modes(exc, ms, sr)


def click(ms, sr, rng, width=0.0004, noise=0.3, dur=0.12):
    n = secs(dur, sr)
    exc = zeros(n)
    add(exc, pulse(width, sr), 0.0, sr)
    add(exc, burst(0.004, 0.0008, sr, rng), 0.0, sr, noise)
    return modes(exc, ms, sr)


# ---------------------------------------------------------------- sounds

def footstep(seed, heavy=1.0, creaky=False):
    sr = SR
    rng = random.Random(seed)
    n = secs(0.5, sr)
    k = rng.uniform(0.9, 1.1)
    floor = [(92 * k, .10, 1.0), (171 * k, .08, .8), (263 * k, .07, .6),
             (410 * k, .05, .45), (655 * k, .04, .3), (980 * k, .03, .2),
             (1530 * k, .02, .12), (2400 * k, .012, .06)]
    exc = zeros(n)
    heel = 0.01
    toe = heel + rng.uniform(0.07, 0.11)
    add(exc, burst(0.012, 0.0025, sr, rng), heel, sr, 1.0)
    add(exc, pulse(0.003, sr), heel, sr, 3.0 * heavy)
    add(exc, burst(0.01, 0.002, sr, rng), toe, sr, 0.5)
    add(exc, pulse(0.002, sr), toe, sr, rng.uniform(0.9, 1.4))
    body = nrm(modes(exc, floor, sr))
    thump = nrm(lp(lp(exc, 220, sr), 220, sr))
    scuff = zeros(n)
    sc = hp(burst(0.06, 0.02, sr, rng), 2500, sr)
    add(scuff, sc, heel + 0.004, sr)
    add(scuff, gain(sc, 0.5), toe + 0.002, sr)
    scuff = nrm(scuff)
    out = zeros(n)
    out = [b + 0.5 * heavy * t + 0.12 * s for b, t, s in zip(body, thump, scuff)]
    if creaky:
        c = creak(0.22, curve([(0, 90), (0.1, 160), (0.22, 60)]),
                  curve([(0, 0), (0.05, 1), (0.22, 0)]),
                  scaled(HINGE, 0.6, 1.5), sr, rng)
        add(out, gain(nrm(c), 0.35), toe + 0.02, sr)
    return out, sr


def door_open():
    sr = SR
    rng = random.Random(101)
    n = secs(2.5, sr)
    out = zeros(n)
    add(out, nrm(click(LATCH, sr, rng)), 0.02, sr, 0.6)
    add(out, nrm(click(scaled(LATCH, 0.8), sr, rng)), 0.11, sr, 0.8)
    rate = curve([(0, 25), (0.25, 70), (0.6, 190), (0.9, 320), (1.1, 260),
                  (1.4, 150), (1.7, 90), (1.95, 40)])
    amp = curve([(0, 0.0), (0.15, 0.6), (0.8, 1.0), (1.4, 0.8), (1.95, 0.0)])
    c = creak(1.95, rate, amp, HINGE, sr, rng)
    add(out, nrm(c), 0.28, sr, 1.0)
    return out, sr


def door_close():
    sr = SR
    rng = random.Random(102)
    n = secs(1.4, sr)
    out = zeros(n)
    c = creak(0.4, curve([(0, 120), (0.2, 220), (0.4, 90)]),
              curve([(0, 0), (0.1, 1), (0.4, 0.2)]), HINGE, sr, rng)
    add(out, nrm(c), 0.0, sr, 0.25)
    exc = zeros(n)
    add(exc, burst(0.02, 0.004, sr, rng), 0.42, sr, 1.0)
    add(exc, pulse(0.006, sr), 0.42, sr, 4.0)
    thud = nrm(modes(exc, scaled(DOOR, 1.0, 0.8), sr))
    low = nrm(lp(lp(exc, 150, sr), 150, sr))
    add(out, [a + 0.4 * b for a, b in zip(thud, low)], 0.0, sr, 1.0)
    add(out, nrm(click(LATCH, sr, rng)), 0.425, sr, 0.5)
    add(out, nrm(click(scaled(LATCH, 0.85), sr, rng)), 0.455, sr, 0.35)
    return out, sr


def door_slam():
    sr = SR
    rng = random.Random(103)
    n = secs(2.0, sr)
    out = zeros(n)
    exc = zeros(n)
    add(exc, burst(0.04, 0.008, sr, rng), 0.02, sr, 1.0)
    add(exc, pulse(0.008, sr), 0.02, sr, 8.0)
    thud = nrm(modes(exc, scaled(DOOR, 0.92, 1.3), sr))
    low = nrm(lp(lp(exc, 120, sr), 120, sr))
    boom = nrm(sweep_sine(0.8, 75, 42, 0.004, 0.18, sr))
    body = [a + 0.5 * b for a, b in zip(thud, low)]
    add(out, body, 0.0, sr, 1.0)
    add(out, boom, 0.02, sr, 0.6)
    add(out, nrm(click(LATCH, sr, rng)), 0.022, sr, 0.6)
    # frame and hinge rattle after the hit
    rat = sparks(0.4, curve([(0, 90), (0.4, 0)]), sr, rng,
                 curve([(0, 1), (0.4, 0.1)]))
    r = nrm(modes(rat, scaled(LATCH, 0.7, 0.7) + [(240, .05, .5), (410, .04, .4)], sr))
    add(out, r, 0.05, sr, 0.22)
    return out, sr


def switch(on):
    sr = SR
    rng = random.Random(201 if on else 202)
    k = 1.0 if on else 0.82
    ms = [(650 * k, .02, .2), (1800 * k, .012, .5), (2900 * k, .01, 1.0),
          (4300 * k, .008, .8), (6200 * k, .006, .5), (8700 * k, .004, .3)]
    n = secs(0.25, sr)
    out = zeros(n)
    rub = hp(burst(0.02, 0.008, sr, rng), 3000, sr)
    add(out, nrm(rub), 0.01, sr, 0.06)
    first, second = (0.03, 0.037) if on else (0.025, 0.036)
    add(out, nrm(click(ms, sr, rng)), first, sr, 1.0)
    add(out, nrm(click(scaled(ms, 1.12), sr, rng)), second, sr, 0.45)
    return out, sr


def fan_hum():
    sr = 22050
    rng = random.Random(301)
    L = 3.0
    n = secs(L, sr)
    rot = 4 / L          # four turns per loop
    blade = 3 * rot      # three blades
    hum = [0.0] * n
    for f, a in [(50, 1.0), (100, .7), (150, .3), (200, .25), (300, .1), (400, .05)]:
        for i in range(n):
            hum[i] += a * math.sin(TAU * f * i / sr)
    for i in range(n):
        hum[i] *= 1.0 + 0.12 * math.sin(TAU * rot * i / sr)
    hum = nrm(hum)
    air = white(n, rng)
    air = circ(lambda s: lp(bp(s, 450, sr, 0.6), 2500, sr), air)
    am = [0.55 + 0.45 * (0.5 + 0.5 * math.cos(TAU * blade * i / sr)) ** 2 for i in range(n)]
    air = nrm(mul(air, am))
    tick = zeros(n)
    for k in range(4):
        add(tick, pulse(0.0006, sr), k / rot + 0.13, sr, 1.0, wrap=True)
    tick = nrm(circ(lambda s: modes(s, [(900, .03, 1), (1700, .02, .6), (2600, .015, .3)], sr), tick))
    return [0.55 * h + 0.45 * a + 0.06 * t for h, a, t in zip(hum, air, tick)], sr


def knocks():
    sr = SR
    rng = random.Random(401)
    ms = [(105, .12, .6), (190, .1, .9), (285, .09, 1.0), (440, .07, .8),
          (690, .05, .6), (1050, .04, .4), (1650, .03, .25), (2600, .02, .1)]
    n = secs(1.3, sr)
    exc = zeros(n)
    for t, g in [(0.02, 1.0), (0.29, 0.9), (0.555, 1.05)]:
        add(exc, pulse(0.0012, sr), t, sr, g)
        add(exc, burst(0.003, 0.0008, sr, rng), t, sr, 0.05 * g)
    body = nrm(modes(exc, ms, sr))
    low = nrm(lp(exc, 200, sr))
    return [a + 0.15 * b for a, b in zip(body, low)], sr


def heartbeat():
    sr = 22050
    rng = random.Random(501)
    n = secs(1.0, sr)
    out = zeros(n)
    for t, g, f0, f1, tau in [(0.012, 1.0, 70, 45, 0.06), (0.30, 0.75, 88, 56, 0.045)]:
        s = sweep_sine(0.35, f0, f1, 0.008, tau, sr)
        s2 = sweep_sine(0.35, 2 * f0, 2 * f1, 0.008, tau * 0.6, sr)
        nz = lp(lp(burst(0.2, 0.025, sr, rng), 180, sr), 180, sr)
        beat = [a + 0.35 * b for a, b in zip(s, s2)]
        beat = [a + 0.6 * b for a, b in zip(nrm(beat), nrm(nz))]
        add(out, beat, t, sr, g, wrap=True)
    return out, sr


def scream(kind):
    sr = SR
    if kind == 1:      # high, terrified
        rng = random.Random(601)
        d = 1.7
        f0 = curve([(0, 480), (0.14, 1050), (0.5, 1120), (1.1, 1000), (1.5, 820), (1.7, 700)])
        amp = curve([(0, 0), (0.08, 0.8), (0.2, 1), (1.2, 0.9), (1.55, 0.3), (1.7, 0)])
        fm = [(1050, 160), (1600, 200), (2900, 260), (3800, 300), (4900, 400)]
        x = voice(d, f0, amp, fm, sr, rng, breath=curve([(0, .5), (.15, .22), (1.7, .35)]),
                  jitter=0.025, vib_rate=6.5, vib_depth=0.025, rough=0.25)
    elif kind == 2:    # lower, agonised
        rng = random.Random(602)
        d = 1.5
        f0 = curve([(0, 220), (0.12, 430), (0.6, 470), (1.1, 400), (1.5, 260)])
        amp = curve([(0, 0), (0.06, 1), (1.0, 0.85), (1.35, 0.3), (1.5, 0)])
        fm = [(780, 130), (1250, 160), (2550, 220), (3400, 280), (4500, 380)]
        x = voice(d, f0, amp, fm, sr, rng, breath=curve([(0, .4), (.1, .18), (1.5, .4)]),
                  jitter=0.03, vib_rate=5.0, vib_depth=0.02, rough=0.45, tilt=0.35)
    else:              # short shriek
        rng = random.Random(603)
        d = 0.8
        f0 = curve([(0, 700), (0.08, 1450), (0.35, 1380), (0.6, 1100), (0.8, 900)])
        amp = curve([(0, 0), (0.04, 1), (0.45, 0.8), (0.8, 0)])
        fm = [(700, 200), (2300, 250), (3100, 300), (4100, 400)]
        x = voice(d, f0, amp, fm, sr, rng, breath=curve([(0, .5), (.08, .25), (.8, .5)]),
                  jitter=0.02, vib_rate=8.0, vib_depth=0.02, rough=0.15)
    return softclip(nrm(x), 2.5), sr


def bell_hit(f0, ms_ratio, sr, rng, amp=1.0):
    """One small jingle bell: inharmonic partials above f0."""
    return [(f0 * r, t, a * amp) for r, t, a in ms_ratio]


def anklet():
    sr = SR
    rng = random.Random(701)
    L = 2.4
    n = secs(L, sr)
    partials = [(1.0, .28, 1.0), (1.47, .2, .6), (2.09, .13, .45), (2.56, .09, .3), (3.3, .06, .15)]
    bells = [rng.uniform(3000, 4600) for _ in range(7)]
    excs = [zeros(n) for _ in bells]
    for step, g in [(0.0, 1.0), (0.6, 0.8), (1.2, 0.95), (1.8, 0.7)]:
        t0 = step + 0.02
        for _ in range(rng.randint(9, 14)):
            b = rng.randrange(len(bells))
            t = t0 + rng.expovariate(1 / 0.03)
            excs[b][secs(t, sr) % n] += g * rng.uniform(0.2, 1.0) * rng.choice((-1, 1))
    out = zeros(n)
    for f, e in zip(bells, excs):
        ms = bell_hit(f, partials, sr, rng)
        r = circ(lambda s: modes(s, ms, sr), e)
        out = [a + b for a, b in zip(out, r)]
    # the little metal balls clicking inside
    clk = zeros(n)
    for step, g in [(0.0, 1.0), (0.6, 0.8), (1.2, 0.95), (1.8, 0.7)]:
        for _ in range(6):
            clk[secs(step + 0.02 + rng.expovariate(1 / 0.02), sr) % n] += g * rng.uniform(-1, 1)
    clk = circ(lambda s: hp(modes(s, [(6500, .01, 1), (8200, .008, .7)], sr), 3000, sr), clk)
    out = [a + 0.25 * b for a, b in zip(nrm(out), nrm(clk))]
    return out, sr


def rustle(dur, rate_fn, amp_fn, sr, rng, lo=1500, hi=7000):
    """Paper: noise gated by a dense crackle envelope, plus sharp ticks."""
    n = secs(dur, sr)
    spk = sparks(dur, rate_fn, sr, rng, amp_fn)
    env = [0.0] * n
    a = math.exp(-1.0 / (0.003 * sr))
    s = 0.0
    for i in range(n):
        s = a * s + abs(spk[i])
        env[i] = s
    nz = lp(hp(white(n, rng), lo, sr), hi, sr)
    body = nrm(mul(nz, env))
    ticks = nrm(bp(spk, 4200, sr, 0.8))
    floor = nrm(bp(white(n, rng), 3000, sr, 0.5))
    fl = sample(amp_fn, n, sr)
    return [b + 0.35 * t + 0.05 * f * w for b, t, f, w in zip(body, ticks, floor, fl)]


def paper_pickup():
    sr = SR
    rng = random.Random(801)
    n = secs(0.8, sr)
    out = zeros(n)
    r = rustle(0.55, curve([(0, 30), (0.1, 220), (0.2, 90), (0.3, 160), (0.55, 10)]),
               curve([(0, 0.2), (0.08, 1), (0.35, 0.6), (0.55, 0.05)]), sr, rng)
    add(out, r, 0.02, sr, 1.0)
    # the sheet flexing as it is lifted: a soft low "whup"
    flap = bp(white(secs(0.2, sr), rng), 500, sr, 0.8)
    flap = mul(flap, sample(curve([(0, 0), (0.05, 1), (0.2, 0)]), len(flap), sr))
    add(out, nrm(flap), 0.3, sr, 0.25)
    return out, sr


def paper_discard():
    sr = SR
    rng = random.Random(802)
    n = secs(1.3, sr)
    out = zeros(n)
    r = rustle(0.7, curve([(0, 60), (0.06, 320), (0.14, 80), (0.24, 360), (0.33, 70),
                          (0.44, 300), (0.55, 60), (0.7, 10)]),
               curve([(0, 0.4), (0.06, 1), (0.14, 0.4), (0.24, 1), (0.33, 0.4),
                      (0.44, 0.9), (0.55, 0.3), (0.7, 0.1)]), sr, rng,
               lo=1000, hi=8000)
    add(out, r, 0.02, sr, 1.0)
    # crumpled ball landing on the floor
    exc = zeros(secs(0.3, sr))
    add(exc, burst(0.02, 0.004, sr, rng), 0.0, sr, 1.0)
    land = modes(exc, [(320, .05, 1), (780, .04, .7), (1600, .03, .5), (3200, .02, .4)], sr)
    land = [a + 0.2 * b for a, b in zip(nrm(land), nrm(hp(exc, 2000, sr)))]
    add(out, nrm(land), 1.02, sr, 0.35)
    add(out, nrm(land), 1.14, sr, 0.12)
    return out, sr


def bell():
    sr = SR
    rng = random.Random(901)
    d = 8.0
    n = secs(d, sr)
    prime = 220.0
    parts = [(0.5, 9.0, .55), (1.0, 7.0, .8), (1.19, 5.0, .6), (1.5, 4.0, .35),
             (2.0, 3.6, 1.0), (2.51, 2.6, .45), (2.66, 2.2, .4), (3.01, 1.8, .3),
             (4.07, 1.2, .25), (5.33, 0.8, .15), (6.4, 0.6, .1), (7.7, 0.4, .06)]
    out = [0.0] * n
    for r, t60, a in parts:
        for det, g in [(0.0, 1.0), (rng.uniform(0.4, 1.2), 0.6)]:
            f = prime * r + det
            ph = rng.uniform(0, TAU)
            dec = 6.9078 / t60
            w = TAU * f / sr
            for i in range(n):
                t = i / sr
                out[i] += a * g * math.sin(w * i + ph) * math.exp(-dec * t)
    att = secs(0.002, sr)
    for i in range(att):
        out[i] *= i / att
    # clang of the striker
    cl = modes(burst(0.03, 0.004, sr, rng), [(2900, .06, 1), (4100, .05, .8), (5600, .04, .6)], sr)
    add(out, nrm(cl), 0.0, sr, 0.3 * peak(out))
    return out, sr


def drop(seed):
    sr = SR
    rng = random.Random(seed)
    n = secs(0.25, sr)
    f0 = rng.uniform(900, 1400)
    sig = rng.uniform(14, 30)
    tau = rng.uniform(0.012, 0.022)
    y = [0.0] * n
    ph = 0.0
    for i in range(n):
        t = i / sr
        f = f0 * (1 + sig * t) if t < 0.06 else f0 * (1 + sig * 0.06)
        ph += TAU * f / sr
        e = min(1.0, t / 0.0015) * math.exp(-t / tau)
        y[i] = math.sin(ph) * e
    tick = hp(burst(0.003, 0.0006, sr, rng), 3000, sr)
    add(y, nrm(tick), 0.0, sr, 0.15)
    return y, sr


def fuse_blast():
    sr = SR
    rng = random.Random(1001)
    d = 1.8
    n = secs(d, sr)
    out = zeros(n)
    bang = burst(0.08, 0.012, sr, rng)
    add(out, nrm(bang), 0.01, sr, 1.0)
    add(out, nrm(sweep_sine(0.5, 110, 45, 0.002, 0.08, sr)), 0.01, sr, 0.8)
    # arc buzz: distorted mains-rate sawtooth with chaotic amplitude
    m = secs(0.35, sr)
    bz = saw(120.0, m, sr)
    flick = smooth_noise(m, 40, 1.0, sr, rng)
    bz = [b * (0.5 + abs(f)) * math.exp(-i / (0.12 * sr)) for i, (b, f) in enumerate(zip(bz, flick))]
    bz = softclip(hp(bz, 200, sr), 4.0)
    add(out, nrm(bz), 0.02, sr, 0.5)
    # crackle: sparks thinning out
    spk = sparks(d - 0.05, curve([(0, 600), (0.2, 250), (0.6, 40), (1.2, 6), (1.75, 0)]),
                 sr, rng, curve([(0, 1), (0.5, 0.6), (1.75, 0.3)]))
    crack = modes(spk, [(2500, .004, 1), (4200, .003, .8), (6800, .002, .6), (1200, .006, .4)], sr)
    add(out, nrm(hp(crack, 800, sr)), 0.04, sr, 0.55)
    # a couple of bigger secondary pops
    for t in (0.31, 0.58):
        add(out, nrm(burst(0.02, 0.004, sr, rng)), t, sr, 0.35)
    return out, sr


def tv_static():
    sr = SR
    rng = random.Random(1101)
    L = 4.0
    n = secs(L, sr)
    hiss = circ(lambda s: lp(hp(s, 350, sr), 9000, sr), white(n, rng))
    hiss = nrm(hiss)
    # a little grain: the hiss level flickers with the picture
    fl = circ(lambda s: lp(s, 30, sr), white(n, rng))
    fl = nrm(fl)
    hiss = [h * (0.85 + 0.15 * f) for h, f in zip(hiss, fl)]
    hum = [0.0] * n
    for k, a in [(1, 1.0), (2, .6), (3, .45), (4, .3), (5, .2), (6, .12), (8, .08)]:
        for i in range(n):
            hum[i] += a * math.sin(TAU * 60 * k * i / sr)
    hum = nrm(hum)
    spk = zeros(n)
    for _ in range(14):
        spk[rng.randrange(n)] += rng.uniform(-1, 1)
    spk = nrm(circ(lambda s: modes(s, [(2500, .004, 1), (5000, .003, .6)], sr), spk))
    return [0.6 * h + 0.22 * m + 0.25 * s for h, m, s in zip(hiss, hum, spk)], sr


NOTE = {'C': 0, 'C#': 1, 'D': 2, 'D#': 3, 'E': 4, 'F': 5, 'F#': 6, 'G': 7,
        'G#': 8, 'A': 9, 'A#': 10, 'B': 11}


def hz(name):
    p, o = name[:-1], int(name[-1])
    return 440.0 * 2 ** ((NOTE[p] + 12 * (o + 1) - 69) / 12.0)


def radio_music():
    sr = 22050
    rng = random.Random(1201)
    beat = 0.6
    bars = 8
    L = bars * 3 * beat          # 14.4 s, a slow waltz
    n = secs(L, sr)
    melody = [('E5', 1), ('A4', 1), ('C5', 1), ('B4', 2), ('G#4', 1),
              ('A4', 1), ('C5', 1), ('E5', 1), ('F5', 2), ('E5', 1),
              ('D5', 1), ('C5', 1), ('B4', 1), ('C5', 1.5), ('B4', .5), ('A4', 1),
              ('G#4', 1), ('B4', 1), ('D5', 1), ('D#5', 2), ('E5', 1)]
    chords = [('A2', 'C4 E4'), ('E2', 'G#3 D4'), ('A2', 'C4 E4'), ('D2', 'F3 A3'),
              ('D2', 'F3 G#3'), ('A2', 'C4 E4'), ('E2', 'G#3 D4'), ('E2', 'G#3 B3')]
    wow_f, flut_f = 5 / L, 90 / L
    out = zeros(n)

    def tone(t0, f, dur, amp, tau, harm):
        m = secs(dur + 1.5, sr)
        y = [0.0] * m
        for det in (-0.004, 0.004):
            ph = rng.uniform(0, TAU)
            for i in range(m):
                t = t0 + i / sr
                mod = 1 + 0.005 * math.sin(TAU * wow_f * t) + 0.0015 * math.sin(TAU * flut_f * t)
                ph += TAU * f * (1 + det) * mod / sr
                s = sum(a * math.sin(k * ph) for k, a in harm)
                tt = i / sr
                e = min(1.0, tt / 0.012) * math.exp(-tt / tau)
                if tt > dur:
                    e *= math.exp(-(tt - dur) / 0.08)
                y[i] += s * e * amp
        add(out, y, t0, sr, 1.0, wrap=True)

    t = 0.0
    for name, b in melody:
        tone(t, hz(name), b * beat, 0.5, 0.9, [(1, 1.0), (2, .35), (3, .12)])
        t += b * beat
    for bar, (bass, ch) in enumerate(chords):
        t0 = bar * 3 * beat
        tone(t0, hz(bass), beat * 0.9, 0.35, 0.5, [(1, 1.0), (2, .5), (3, .2)])
        for k in (1, 2):
            for c in ch.split():
                tone(t0 + k * beat, hz(c), beat * 0.6, 0.12, 0.3, [(1, 1.0), (2, .3)])
    music = nrm(out)
    fade = [0.85 + 0.15 * math.sin(TAU * 3 * i / n) for i in range(n)]
    music = mul(music, fade)
    hiss = nrm(circ(lambda s: bp(s, 2500, sr, 0.7), white(n, rng)))
    spk = zeros(n)
    for _ in range(40):
        spk[rng.randrange(n)] += rng.uniform(-1, 1)
    crackle = nrm(circ(lambda s: modes(s, [(1800, .003, 1), (3000, .002, .5)], sr), spk))
    return [m + 0.06 * h + 0.2 * c for m, h, c in zip(music, hiss, crackle)], sr


def baby_laugh():
    sr = SR
    rng = random.Random(1301)
    # (start, length, f0 start, f0 end, level)
    syl = [(0.05, .11, 420, 380, .7), (0.22, .11, 460, 400, .85), (0.38, .12, 500, 430, 1.0),
           (0.55, .12, 520, 440, 1.0), (0.72, .11, 480, 410, .85), (0.88, .1, 440, 380, .65),
           (1.02, .09, 400, 350, .45),
           (1.6, .12, 560, 470, .9), (1.77, .12, 600, 500, 1.0), (1.95, .13, 620, 480, .9),
           (2.14, .2, 540, 400, .6)]
    d = 2.55
    f0pts = [(0, 420)]
    apts = [(0, 0)]
    bpts = [(0, 0.9)]
    for t, ln, fa, fb, g in syl:
        f0pts += [(t, fa), (t + ln, fb)]
        apts += [(t - 0.035, 0), (t - 0.01, 0.25 * g), (t + 0.02, g), (t + ln - 0.03, 0.8 * g), (t + ln, 0)]
        bpts += [(t - 0.035, 0.9), (t, 0.7), (t + 0.025, 0.15), (t + ln - 0.02, 0.2), (t + ln, 0.8)]
    x = voice(d, curve(f0pts), curve(apts), [(1100, 180), (2000, 220), (3800, 350), (5000, 450)],
              sr, rng, breath=curve(bpts), jitter=0.03, vib_rate=9, vib_depth=0.02)
    # gasping in-breath between the bursts, a squeaky voiced "hii"
    gasp = voice(0.3, curve([(0, 700), (0.3, 820)]), curve([(0, 0), (0.08, .5), (0.22, .45), (0.3, 0)]),
                 [(550, 150), (2900, 300), (3900, 400)], sr, rng,
                 breath=curve([(0, .8), (.3, .6)]), jitter=0.04)
    add(x, gasp, 1.2, sr, 1.0)
    return x, sr


def wood_break():
    sr = SR
    rng = random.Random(1401)
    d = 1.6
    n = secs(d, sr)
    out = zeros(n)
    # strain before the break
    c = creak(0.3, curve([(0, 40), (0.3, 260)]), curve([(0, 0), (0.3, 1)]),
              scaled(HINGE, 0.7, 1.2), sr, rng, jitter=0.4)
    add(out, nrm(c), 0.0, sr, 0.3)
    # the snap: a cluster of sharp fractures
    exc = zeros(n)
    t = 0.3
    for _ in range(6):
        add(exc, pulse(0.0005, sr), t, sr, rng.uniform(0.5, 1.0))
        t += rng.uniform(0.002, 0.008)
    add(exc, burst(0.03, 0.006, sr, rng), 0.3, sr, 0.3)
    spl = sparks(0.5, curve([(0, 500), (0.15, 200), (0.5, 0)]), sr, rng, curve([(0, 0.6), (0.5, 0.2)]))
    add(exc, spl, 0.31, sr, 1.0)
    hi = modes(exc, [(1300, .03, .6), (2100, .025, 1), (3300, .02, .8), (4800, .015, .5), (6500, .01, .3)], sr)
    lo = modes(exc, [(140, .15, 1), (230, .12, .8), (370, .09, .6), (600, .07, .4)], sr)
    add(out, [a + 0.7 * b for a, b in zip(nrm(hi), nrm(lo))], 0.0, sr, 1.0)
    # pieces dropping to the floor
    for t, g in [(0.78, 0.35), (0.95, 0.2), (1.06, 0.12)]:
        e = zeros(secs(0.3, sr))
        add(e, pulse(0.002, sr), 0.0, sr, 1.0)
        add(out, nrm(modes(e, scaled(DOOR[2:], 1.6, 0.4), sr)), t, sr, g)
    return out, sr


def impact(kind):
    sr = SR
    rng = random.Random(1500 + kind)
    n = secs(1.2, sr)
    out = zeros(n)
    if kind == 1:   # heavy box on the floorboards
        hits = [(0.01, 1.0), (0.21, 0.18)]
        body = [(62, .25, 1), (104, .2, .8), (155, .15, .6), (240, .1, .5), (380, .07, .35), (620, .05, .2), (1100, .03, .1)]
        boom_f = (95, 48)
        w = 0.009
    else:           # smaller wooden object, bounces twice
        hits = [(0.01, 1.0), (0.19, 0.45), (0.31, 0.2), (0.38, 0.08)]
        body = [(180, .1, .6), (290, .09, 1), (470, .07, .8), (760, .05, .6), (1230, .035, .4), (2000, .025, .2)]
        boom_f = (140, 90)
        w = 0.003
    exc = zeros(n)
    for t, g in hits:
        add(exc, pulse(w, sr), t, sr, g)
        add(exc, burst(0.015, 0.003, sr, rng), t, sr, 0.15 * g)
    res = nrm(modes(exc, body, sr))
    boom = zeros(n)
    for t, g in hits:
        add(boom, sweep_sine(0.5, boom_f[0], boom_f[1], 0.002, 0.07, sr), t, sr, g)
    floor = nrm(modes(exc, [(92, .1, 1), (171, .08, .8), (263, .07, .6), (410, .05, .45)], sr))
    return [a + 0.5 * b + 0.4 * c for a, b, c in zip(res, nrm(boom), floor)], sr


def ambience():
    sr = 22050
    rng = random.Random(1601)
    L = 24.0
    n = secs(L, sr)
    drone = [0.0] * n
    # (freq, level, AM cycles per loop, AM depth)
    for f, a, c, dp in [(55.0, 1.0, 2, .3), (55 + 1 / 3.0, .8, 3, .4), (82.5, .45, 4, .5),
                        (110.0, .35, 5, .6), (116.5, .18, 3, .8), (164.8, .12, 6, .7),
                        (233.0, .06, 2, .9)]:
        ph = rng.uniform(0, TAU)
        for i in range(n):
            am = 1 - dp * (0.5 + 0.5 * math.sin(TAU * c * i / n + ph))
            drone[i] += a * am * math.sin(TAU * f * i / sr + ph)
    drone = nrm(drone)
    # wind: noise through a wandering band-pass, gusting in level
    def wind(centre, spread, q, cyc, seed):
        r = random.Random(seed)
        ph = [r.uniform(0, TAU) for _ in cyc]
        fc = [centre * (1 + spread * sum(math.sin(TAU * c * i / n + p) for c, p in zip(cyc, ph)) / len(cyc))
              for i in range(n)]
        g = [0.35 + 0.65 * (0.5 + 0.5 * math.sin(TAU * cyc[0] * i / n + ph[-1] + 1.0)) ** 2 for i in range(n)]
        nz = white(n, r)
        y = svf_bp(nz + nz, fc + fc, q, sr)[n:]
        return nrm(mul(y, g))
    w1 = wind(420, 0.6, 1.5, [3, 5, 7], 1602)
    w2 = wind(1100, 0.35, 6.0, [2, 5, 9], 1603)
    return [0.6 * d + 0.5 * a + 0.12 * b for d, a, b in zip(drone, w1, w2)], sr


def item_pickup():
    sr = SR
    rng = random.Random(1701)
    d = 0.55
    n = secs(d, sr)
    fc = sample(curve([(0, 350), (0.3, 2400), (0.55, 3200)]), n, sr)
    y = svf_bp(white(n, rng), fc, 2.0, sr)
    env = sample(curve([(0, 0), (0.22, 1), (0.32, 0.7), (0.55, 0)]), n, sr)
    y = mul(nrm(y), [e * e for e in env])
    # a faint glint on top
    gl = sweep_sine(0.35, 1320, 1400, 0.02, 0.12, sr)
    add(y, gl, 0.2, sr, 0.08)
    return y, sr


def jumpscare():
    sr = SR
    rng = random.Random(1801)
    d = 3.0
    n = secs(d, sr)
    out = zeros(n)
    t0 = 0.01
    add(out, nrm(sweep_sine(1.6, 90, 34, 0.003, 0.45, sr)), t0, sr, 1.0)
    add(out, nrm(lp(burst(0.15, 0.03, sr, rng), 3000, sr)), t0, sr, 0.7)
    cl = zeros(n)
    env = [min(1.0, i / (0.004 * sr)) * math.exp(-i / (0.6 * sr)) for i in range(n)]
    for name in ['C2', 'C#3', 'F#3', 'G4', 'G#4', 'D5']:
        f = hz(name)
        for det in (-0.006, 0.006):
            add(cl, saw(f * (1 + det), n, sr, rng.random()), 0.0, sr, 1.0)
    cl = lp(mul(cl, env), 2500, sr)
    add(out, nrm(cl), t0, sr, 0.8)
    # screeching strings: tremolo cluster high up
    sc = zeros(n)
    for f in (1760, 1865, 2490):
        vib = [f * (1 + 0.01 * math.sin(TAU * 6.5 * i / sr)) for i in range(n)]
        add(sc, saw(vib, n, sr, rng.random()), 0.0, sr, 1.0)
    trem = [(0.6 + 0.4 * math.sin(TAU * 13 * i / sr)) * min(1.0, i / (0.05 * sr)) * math.exp(-i / (0.5 * sr))
            for i in range(n)]
    sc = bp(mul(sc, trem), 2200, sr, 0.8)
    add(out, nrm(sc), t0, sr, 0.35)
    return fade_tail(softclip(nrm(out), 1.8), 0.8, sr), sr


def lock_rattle():
    sr = SR
    rng = random.Random(1901)
    n = secs(1.1, sr)
    metal = [(1800, .05, .7), (2900, .04, 1), (4300, .03, .8), (6100, .02, .5), (950, .06, .3)]
    exc = zeros(n)
    wood = zeros(n)
    for t0 in (0.02, 0.26, 0.47, 0.66):
        for k in range(rng.randint(2, 4)):
            add(exc, pulse(0.0003, sr), t0 + k * rng.uniform(0.008, 0.02), sr, rng.uniform(0.4, 1.0))
        add(wood, pulse(0.004, sr), t0 + 0.01, sr, rng.uniform(0.6, 1.0))
    m = nrm(modes(exc, metal, sr))
    w = nrm(modes(wood, scaled(DOOR, 1.4, 0.35), sr))
    return [a + 0.5 * b for a, b in zip(m, w)], sr


def key_unlock():
    sr = SR
    rng = random.Random(2001)
    n = secs(0.9, sr)
    out = zeros(n)
    pins = zeros(n)
    t = 0.03
    for k in range(6):
        add(pins, pulse(0.0003, sr), t, sr, rng.uniform(0.3, 0.6))
        t += 0.025 + 0.006 * k
    scrape = hp(burst(0.25, 0.2, sr, rng), 3500, sr)
    pin = nrm(modes(pins, [(3200, .015, 1), (4700, .012, .7), (6900, .01, .4)], sr))
    add(out, pin, 0.0, sr, 0.45)
    add(out, nrm(scrape), 0.03, sr, 0.08)
    bolt = [(900, .08, .5), (1250, .07, .8), (2100, .06, 1), (3300, .04, .7), (4900, .03, .4)]
    e = zeros(n)
    add(e, pulse(0.0008, sr), 0.5, sr, 1.0)
    add(e, pulse(0.0006, sr), 0.545, sr, 0.7)
    add(e, burst(0.005, 0.001, sr, rng), 0.5, sr, 0.2)
    add(out, nrm(modes(e, bolt, sr)), 0.0, sr, 1.0)
    add(out, nrm(lp(e, 300, sr)), 0.0, sr, 0.2)
    return out, sr


# ---------------------------------------------------------------- scares

LULLABY = [('E5', 1), ('G5', 1), ('E5', 1), ('D5', 1.5), ('C5', .5), ('D5', 1),
           ('E5', 1), ('C5', 1), ('A4', 1), ('G4', 2), ('R', 1),
           ('E5', 1), ('G5', 1), ('A5', 1), ('G5', 1.5), ('E5', .5), ('D5', 1),
           ('C5', 1), ('D5', 1), ('B4', 1), ('C5', 2), ('R', 1)]


def music_box_note(f, sr, rng, dur=2.2, detune=0.0):
    """A music-box tine: a bright inharmonic pluck with a soft metallic tick."""
    n = secs(dur, sr)
    y = [0.0] * n
    for ratio, tau, a in [(1.0, 1.1, 1.0), (2.0, .45, .3), (2.76, .35, .22), (5.4, .12, .12), (8.93, .05, .06)]:
        ph = rng.uniform(0, TAU)
        fr = f * ratio * (1 + detune)
        for i in range(n):
            t = i / sr
            y[i] += a * math.sin(TAU * fr * t + ph) * math.exp(-t / tau) * min(1.0, t / 0.002)
    add(y, lp(burst(0.01, 0.002, sr, rng), 6000, sr), 0.0, sr, 0.05)
    return y


def lullaby_chime():
    """The nursery: the lullaby's first phrase on a music box, unwinding at the end."""
    sr = SR
    rng = random.Random(2101)
    beat = 0.42
    phrase = LULLABY[:11]
    L = sum(b for _, b in phrase) * beat + 2.5
    out = zeros(secs(L, sr))
    t = 0.05
    for k, (name, b) in enumerate(phrase):
        slow = 1 + 0.05 * max(0, k - 7)          # the spring runs down
        if name != 'R':
            add(out, music_box_note(hz(name), sr, rng, detune=rng.uniform(-0.003, 0.003)), t, sr, 0.5)
        t += b * beat * slow
    return fade_tail(out, 1.0, sr), sr


def lullaby_warped():
    """The attic: the whole lullaby slowed, sagging in pitch like a wound-down box, loop."""
    sr = 22050
    rng = random.Random(2201)
    beat = 0.62
    L = sum(b for _, b in LULLABY) * beat
    n = secs(L, sr)
    out = zeros(n)
    t = 0.0
    for name, b in LULLABY:
        if name != 'R':
            sag = -0.035 * (0.5 + 0.5 * math.sin(TAU * t / L * 2))
            note = music_box_note(hz(name) * (1 + sag), sr, rng, dur=3.0, detune=rng.uniform(-0.01, 0.01))
            add(out, note, t, sr, 0.45, wrap=True)
            # a ghost of each note a semitone off, far quieter: the box is wrong
            add(out, music_box_note(hz(name) * 1.059 * (1 + sag), sr, rng, dur=1.5), t + 0.03, sr, 0.08, wrap=True)
        t += b * beat
    drone = [0.12 * math.sin(TAU * 55 * i / sr) * (0.6 + 0.4 * math.sin(TAU * 2 * i / n)) for i in range(n)]
    hiss = nrm(circ(lambda x: bp(x, 1800, sr, 0.8), white(n, rng)))
    return [o + d + 0.01 * h for o, d, h in zip(nrm(out), drone, hiss)], sr


def mira_singing():
    """A girl humming the lullaby to herself at the window, breathy, wavering."""
    sr = SR
    rng = random.Random(2301)
    beat = 0.5
    phrase = LULLABY[:10]
    pts, amp_pts, t = [], [(0, 0)], 0.1
    for name, b in phrase:
        f = hz(name) / 2 * 1.0  # an octave down: a child's voice, not a whistle
        pts += [(t, f), (t + b * beat * 0.85, f)]
        amp_pts += [(t + 0.05, 0.8), (t + b * beat * 0.8, 0.65), (t + b * beat * 0.98, 0.25)]
        t += b * beat
    d = t + 0.4
    amp_pts.append((d, 0))
    x = voice(d, curve(pts), curve(amp_pts), [(420, 90), (1150, 120), (2900, 200), (3900, 300)], sr, rng,
              breath=curve([(0, .35), (d, .45)]), jitter=0.03, vib_rate=5.0, vib_depth=0.012, tilt=0.6)
    return fade_tail(nrm(x), 0.3, sr), sr


def candle_blow():
    """A breath blown across a flame: a soft 'foo', the flame fluttering out."""
    sr = SR
    rng = random.Random(2401)
    d = 0.9
    n = secs(d, sr)
    breath = svf_bp(white(n, rng), sample(curve([(0, 700), (0.15, 1100), (0.6, 800)]), n, sr), 1.2, sr)
    env = sample(curve([(0, 0), (0.06, 1), (0.35, 0.7), (0.7, 0.1), (0.9, 0)]), n, sr)
    y = mul(nrm(breath), env)
    flutter = mul(nrm(lp(white(n, rng), 180, sr)),
                  [0.5 * (1 + math.sin(TAU * 14 * i / sr)) * math.exp(-i / (0.2 * sr)) for i in range(n)])
    add(y, flutter, 0.12, sr, 0.5)
    return y, sr


def ghost_cry():
    """A soft, falling cry from under a cloth: a woman's voice, more breath than tone."""
    sr = SR
    rng = random.Random(2501)
    d = 2.6
    f0 = curve([(0, 520), (0.25, 610), (1.2, 480), (2.2, 300), (2.6, 260)])
    amp = curve([(0, 0), (0.2, 0.7), (0.9, 1), (2.0, 0.45), (2.6, 0)])
    x = voice(d, f0, amp, [(650, 140), (1080, 160), (2650, 260), (3500, 320)], sr, rng,
              breath=curve([(0, .7), (0.4, .45), (2.6, .8)]), jitter=0.03, vib_rate=4.5, vib_depth=0.03,
              rough=0.1, tilt=0.65)
    return fade_tail(nrm(x), 0.5, sr), sr


def cellar_drone():
    """The tube corridor: a low drone with the buzz of failing ballasts, swelling for the scare."""
    sr = 22050
    rng = random.Random(2601)
    d = 9.5
    n = secs(d, sr)
    out = zeros(n)
    for f, a in [(41.2, 1.0), (41.6, .8), (61.7, .45), (87.3, .3), (98.0, .22)]:
        ph = rng.uniform(0, TAU)
        for i in range(n):
            out[i] += a * math.sin(TAU * f * i / sr + ph)
    swell = sample(curve([(0, 0), (1.5, 0.6), (6, 0.8), (8, 1), (9.5, 0)]), n, sr)
    out = mul(nrm(out), swell)
    buzz = saw([100 * (1 + 0.002 * math.sin(TAU * 0.3 * i / sr)) for i in range(n)], n, sr)
    flick = smooth_noise(n, 6.0, 1.0, sr, rng)
    buzz = mul(bp(buzz, 900, sr, 0.7), [max(0.0, 0.3 + f) * s for f, s in zip(flick, swell)])
    add(out, nrm(buzz), 0.0, sr, 0.18)
    return fade_tail(out, 1.0, sr), sr


def horror_bed():
    """The horror bed after the landing ghost: a slow swell of low strings, a groan and breath."""
    sr = 22050
    rng = random.Random(2701)
    d = 40.0
    n = secs(d, sr)
    out = zeros(n)
    for name, a in [('D2', 1.0), ('A2', .5), ('D#3', .35), ('G#3', .2)]:
        f = hz(name)
        for det in (-0.004, 0.0, 0.005):
            w = saw([f * (1 + det) * (1 + 0.003 * math.sin(TAU * 0.13 * i / sr)) for i in range(n)], n, sr,
                    rng.random())
            add(out, w, 0.0, sr, a / 3)
    out = lp(out, 900, sr)
    swell = sample(curve([(0, 0.3), (10, 0.7), (20, 1), (30, 0.8), (40, 0)]), n, sr)
    out = mul(nrm(out), swell)
    groan = voice(3.5, curve([(0, 95), (1.5, 80), (3.5, 62)]), curve([(0, 0), (0.8, 1), (3.5, 0)]),
                  [(500, 120), (900, 150), (2400, 250)], sr, rng, breath=lambda t: 0.5, rough=0.5, tilt=0.3)
    add(out, nrm(groan), 14.0, sr, 0.35)
    whisper = svf_bp(white(secs(4, sr), rng), sample(curve([(0, 2500), (4, 3500)]), secs(4, sr), sr), 3.0, sr)
    whisper = mul(nrm(whisper), sample(curve([(0, 0), (1, .8), (2.5, .3), (3, .9), (4, 0)]), secs(4, sr), sr))
    add(out, whisper, 26.0, sr, 0.12)
    return fade_tail(out, 3.0, sr), sr


def piano_note():
    """One key of the out-of-tune parlour piano: three detuned strings and the hammer's knock."""
    sr = SR
    rng = random.Random(2801)
    d = 3.2
    n = secs(d, sr)
    f = hz('D4')
    out = zeros(n)
    for det in (-0.0035, 0.0, 0.0045):
        for k in range(1, 9):
            fr = f * k * math.sqrt(1 + 0.0004 * k * k) * (1 + det)
            tau = 1.4 / (1 + 0.35 * (k - 1))
            a = 1.0 / k ** 1.1
            ph = rng.uniform(0, TAU)
            for i in range(n):
                t = i / sr
                out[i] += a * math.sin(TAU * fr * t + ph) * math.exp(-t / tau) * min(1.0, t / 0.003)
    add(out, nrm(lp(burst(0.03, 0.008, sr, rng), 1500, sr)), 0.0, sr, 0.15)
    return fade_tail(nrm(out), 0.5, sr), sr


def lunge_shriek():
    """A face in the view: the sting under a short shriek, one hit."""
    x, sr = jumpscare()
    y, _ = scream(3)
    out = list(nrm(x))
    add(out, nrm(y), 0.02, sr, 0.7)
    return softclip(nrm(out), 1.5), sr


SOUNDS = {
    'footstep_1': lambda: footstep(11),
    'footstep_2': lambda: footstep(12, heavy=0.8),
    'footstep_3': lambda: footstep(13, heavy=1.2),
    'footstep_4': lambda: footstep(14, creaky=True),
    'door_open': door_open,
    'door_close': door_close,
    'door_slam': door_slam,
    'switch_on': lambda: switch(True),
    'switch_off': lambda: switch(False),
    'fan_hum': fan_hum,
    'door_knock': knocks,
    'heartbeat': heartbeat,
    'scream_1': lambda: scream(1),
    'scream_2': lambda: scream(2),
    'scream_3': lambda: scream(3),
    'anklet_bells': anklet,
    'paper_pickup': paper_pickup,
    'paper_discard': paper_discard,
    'bell': bell,
    'water_drop_1': lambda: drop(21),
    'water_drop_2': lambda: drop(22),
    'water_drop_3': lambda: drop(23),
    'fuse_blast': fuse_blast,
    'tv_static': tv_static,
    'radio_music': radio_music,
    'baby_laugh': baby_laugh,
    'wood_break': wood_break,
    'impact_1': lambda: impact(1),
    'impact_2': lambda: impact(2),
    'ambience_creepy': ambience,
    'item_pickup': item_pickup,
    'jumpscare_sting': jumpscare,
    'lock_rattle': lock_rattle,
    'key_unlock': key_unlock,
    'lullaby_chime': lullaby_chime,
    'lullaby_warped': lullaby_warped,
    'mira_singing': mira_singing,
    'candle_blow': candle_blow,
    'ghost_cry': ghost_cry,
    'cellar_drone': cellar_drone,
    'horror_bed': horror_bed,
    'piano_note': piano_note,
    'lunge_shriek': lunge_shriek,
}


def main(argv):
    if len(argv) < 2:
        sys.stderr.write(__doc__)
        return 2
    outdir = argv[1]
    names = argv[2:] or list(SOUNDS)
    os.makedirs(outdir, exist_ok=True)
    for name in names:
        x, sr = SOUNDS[name]()
        write_wav(os.path.join(outdir, name + '.wav'), nrm(x, 0.5), sr)
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
