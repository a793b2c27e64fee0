#!/usr/bin/env python3
"""Paints the house's tiling surface textures into PNGs (standard library only).

    python3 tools/textures/make_textures.py [OUT_DIR] [name ...]

OUT_DIR defaults to content/textures. Every pattern is periodic over the image, so the
textures tile without seams; all noise comes from seeded generators, so two runs write
byte-identical files. See tools/models/README.md for what each file is.
"""
import math
import os
import random
import struct
import sys
import zlib


# ---------------------------------------------------------------- images and PNG

class Image:
    """Float RGB image, values 0..1 in sRGB, stored row by row (row 0 is the top)."""

    def __init__(self, w, h, rgb=(0.0, 0.0, 0.0)):
        self.w, self.h = w, h
        self.px = [list(rgb) for _ in range(w * h)]


def write_png(path, w, h, rows_bytes, channels=3):
    def chunk(tag, data):
        c = tag + data
        return struct.pack(">I", len(data)) + c + struct.pack(">I", zlib.crc32(c) & 0xFFFFFFFF)

    colour_type = {1: 0, 3: 2, 4: 6}[channels]
    raw = b"".join(b"\x00" + r for r in rows_bytes)
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, colour_type, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(data)


def save_rgb(path, img):
    rows = []
    for y in range(img.h):
        row = bytearray()
        for x in range(img.w):
            for c in img.px[y * img.w + x]:
                row.append(max(0, min(255, int(c * 255 + 0.5))))
        rows.append(bytes(row))
    write_png(path, img.w, img.h, rows)


def save_normal(path, height, w, h, strength):
    """Tangent-space normal map from a periodic height field (glTF convention: +x right,
    +y up in the picture, so green rises towards the top of the image)."""
    rows = []
    for y in range(h):
        row = bytearray()
        for x in range(w):
            dx = height[y * w + (x + 1) % w] - height[y * w + (x - 1) % w]
            dy = height[((y + 1) % h) * w + x] - height[((y - 1) % h) * w + x]
            nx, ny, nz = -dx * strength, dy * strength, 1.0
            inv = 1.0 / math.sqrt(nx * nx + ny * ny + nz * nz)
            for c in (nx, ny, nz):
                row.append(max(0, min(255, int((c * inv * 0.5 + 0.5) * 255 + 0.5))))
        rows.append(bytes(row))
    write_png(path, w, h, rows)


# ---------------------------------------------------------------- periodic noise

def value_noise(w, h, period, seed, period_v=None):
    """Smooth value noise with `period` lattice cells across the image (`period_v` down it,
    by default square cells), tiling exactly."""
    rng = random.Random(seed)
    px, py = period, period_v or max(1, round(period * h / w))
    lat = [rng.random() for _ in range(px * py)]
    out = [0.0] * (w * h)
    for y in range(h):
        fy = y * py / h
        iy = int(fy)
        ty = fy - iy
        ty = ty * ty * (3 - 2 * ty)
        r0, r1 = (iy % py) * px, ((iy + 1) % py) * px
        for x in range(w):
            fx = x * px / w
            ix = int(fx)
            tx = fx - ix
            tx = tx * tx * (3 - 2 * tx)
            i0, i1 = ix % px, (ix + 1) % px
            a = lat[r0 + i0] + (lat[r0 + i1] - lat[r0 + i0]) * tx
            b = lat[r1 + i0] + (lat[r1 + i1] - lat[r1 + i0]) * tx
            out[y * w + x] = a + (b - a) * ty
    return out


def fbm(w, h, period, octaves, seed, gain=0.5, stretch=1):
    total = [0.0] * (w * h)
    amp, norm = 1.0, 0.0
    for o in range(octaves):
        n = value_noise(w, h, period << o, seed * 31 + o, (period << o) * stretch)
        for i in range(w * h):
            total[i] += n[i] * amp
        norm += amp
        amp *= gain
    return [t / norm for t in total]


def voronoi(w, h, cells, seed, jitter=0.85):
    """Distance to the nearest and second nearest feature point on a periodic grid of
    `cells` x `cells`, plus the id of the nearest cell (per pixel, in cell units)."""
    rng = random.Random(seed)
    pts = [(0.5 + (rng.random() - 0.5) * jitter, 0.5 + (rng.random() - 0.5) * jitter) for _ in range(cells * cells)]
    f1, f2, ids = [0.0] * (w * h), [0.0] * (w * h), [0] * (w * h)
    for y in range(h):
        fy = y * cells / h
        cy = int(fy)
        for x in range(w):
            fx = x * cells / w
            cx = int(fx)
            d1 = d2 = 9.0
            best = 0
            for oy in (-1, 0, 1):
                for ox in (-1, 0, 1):
                    gx, gy = cx + ox, cy + oy
                    k = (gy % cells) * cells + gx % cells
                    p = pts[k]
                    ddx, ddy = gx + p[0] - fx, gy + p[1] - fy
                    d = math.sqrt(ddx * ddx + ddy * ddy)
                    if d < d1:
                        d2, d1, best = d1, d, k
                    elif d < d2:
                        d2 = d
            i = y * w + x
            f1[i], f2[i], ids[i] = d1, d2, best
    return f1, f2, ids


def mix(a, b, t):
    return [a[i] + (b[i] - a[i]) * t for i in range(3)]


def smooth(e0, e1, x):
    t = max(0.0, min(1.0, (x - e0) / (e1 - e0)))
    return t * t * (3 - 2 * t)


def stains(img, seed, count, strength):
    """Water stains: soft brown blotches with a darker tide-line at their rim."""
    w, h = img.w, img.h
    rng = random.Random(seed)
    edge = fbm(w, h, 8, 3, seed + 7)
    blots = [(rng.random(), rng.random(), 0.08 + rng.random() * 0.16) for _ in range(count)]
    tint = (0.36, 0.27, 0.16)
    for y in range(h):
        for x in range(w):
            i = y * w + x
            u, v = x / w, y / h
            s = 0.0
            for bx, by, br in blots:
                du = min(abs(u - bx), 1 - abs(u - bx))
                dv = min(abs(v - by), 1 - abs(v - by)) * 0.8   # stains run down a little
                d = math.sqrt(du * du + dv * dv) / br + (edge[i] - 0.5) * 0.7
                if d < 1.0:
                    s = max(s, 0.45 * (1 - d) + 0.55 * smooth(0.75, 0.95, d) * (1 - smooth(0.95, 1.0, d)))
            if s > 0:
                img.px[i] = mix(img.px[i], [c * 0.75 + t * 0.25 for c, t in zip(img.px[i], tint)], s * strength)


def age(img, seed, dirt=0.12, fade=0.0):
    """Uneven fading and grime over the whole surface."""
    w, h = img.w, img.h
    n = fbm(w, h, 4, 4, seed)
    for i in range(w * h):
        p = img.px[i]
        g = (n[i] - 0.5) * 2 * dirt
        grey = (p[0] + p[1] + p[2]) / 3
        p = [c + (grey - c) * fade for c in p]
        img.px[i] = [max(0.0, c * (1 - g)) for c in p]


# ---------------------------------------------------------------- the textures

def wallpaper_floral(size=512):
    """Faded sage-green paper with small rose sprays on a half-drop grid."""
    w = h = size
    img = Image(w, h)
    base, line = (0.44, 0.46, 0.38), (0.50, 0.52, 0.44)
    rose, rose_dark, leaf = (0.56, 0.40, 0.36), (0.42, 0.27, 0.25), (0.32, 0.37, 0.28)
    grain = fbm(w, h, 32, 2, 11)
    reps = 4
    cell = w / reps
    for y in range(h):
        for x in range(w):
            i = y * w + x
            col = list(base)
            # faint vertical ribbing of the paper
            col = mix(col, line, 0.25 * (0.5 + 0.5 * math.cos(x * 2 * math.pi * 64 / w)))
            cx_i = int(x / cell)
            oy = (cell / 2) if cx_i % 2 else 0.0            # half-drop repeat
            lx = x - (cx_i + 0.5) * cell
            ly = ((y + oy) % cell) - cell / 2
            r = math.hypot(lx, ly) / cell
            a = math.atan2(ly, lx)
            # rose: five petals around a dark heart
            petal = 0.17 + 0.045 * math.cos(5 * a)
            if r < petal:
                t = r / petal
                col = mix(rose_dark, rose, smooth(0.15, 0.7, t) * (0.7 + 0.3 * math.cos(10 * a)))
            else:
                # two leaves and a curling stem
                for la, ls in ((0.8, 1.0), (3.6, -1.0)):
                    da = (a - la + math.pi) % (2 * math.pi) - math.pi
                    if 0.16 < r < 0.4 and abs(da) < 0.5 * math.sin(math.pi * (r - 0.16) / 0.24):
                        col = mix(col, leaf, 0.85)
                sx = (x + cell * 0.5) % cell - cell / 2
                sy = ((y + oy + cell * 0.5) % cell) - cell / 2
                stem = abs(math.hypot(sx, sy) / cell - 0.22)
                if stem < 0.012 and -1.2 < math.atan2(sy, sx) < 0.9:
                    col = mix(col, leaf, 0.7)
            col = [c * (0.94 + 0.12 * grain[i]) for c in col]
            img.px[i] = col
    age(img, 12, dirt=0.16, fade=0.15)
    stains(img, 13, 5, 0.8)
    return img


def wallpaper_striped(size=512):
    """Dusty rose and cream regency stripes, yellowed, with a thin dark pinstripe."""
    w = h = size
    img = Image(w, h)
    a, b, pin = (0.55, 0.45, 0.40), (0.62, 0.58, 0.49), (0.33, 0.25, 0.22)
    grain = fbm(w, h, 16, 3, 21)
    period = w / 8
    for y in range(h):
        for x in range(w):
            i = y * w + x
            t = (x % period) / period
            col = list(a if t < 0.5 else b)
            if abs(t - 0.75) < 0.012 or abs(t - 0.5) < 0.006 or t < 0.006:
                col = mix(col, pin, 0.7)
            col = [c * (0.93 + 0.14 * grain[i]) for c in col]
            img.px[i] = col
    age(img, 22, dirt=0.18, fade=0.3)
    stains(img, 23, 4, 0.9)
    return img


def wallpaper_trellis(size=512):
    """Blue-grey paper with a diamond trellis and a dot at each crossing (the bedrooms)."""
    w = h = size
    img = Image(w, h)
    base, line, dot = (0.40, 0.43, 0.46), (0.52, 0.53, 0.52), (0.58, 0.52, 0.40)
    grain = fbm(w, h, 16, 3, 31)
    n = 6
    for y in range(h):
        for x in range(w):
            i = y * w + x
            u, v = x * n / w, y * n / h
            d1 = abs(((u + v) % 1.0) - 0.5)
            d2 = abs(((u - v) % 1.0) - 0.5)
            col = list(base)
            if min(d1, d2) > 0.455:
                col = mix(col, line, 0.8)
            cu, cv = (u % 1.0) - 0.5, (v % 1.0) - 0.5
            if cu * cu + cv * cv < 0.01:
                col = mix(col, dot, 0.9)
            col = [c * (0.93 + 0.14 * grain[i]) for c in col]
            img.px[i] = col
    age(img, 32, dirt=0.15, fade=0.25)
    stains(img, 33, 6, 0.85)
    return img


def plaster(size=256):
    w = h = size
    img = Image(w, h)
    n = fbm(w, h, 4, 5, 41)
    fine = fbm(w, h, 64, 2, 42)
    for i in range(w * h):
        v = 0.47 + (n[i] - 0.5) * 0.16 + (fine[i] - 0.5) * 0.08
        img.px[i] = [v * 1.02, v * 1.0, v * 0.92]
    stains(img, 43, 3, 0.5)
    return img


def wood_grain(w, h, seed, rings, warp):
    """Grain along u: a warped sine of v, giving long streaks."""
    n = fbm(w, h, 2, 4, seed, stretch=3)
    fine = fbm(w, h, 8, 2, seed + 1, stretch=16)
    out = [0.0] * (w * h)
    for y in range(h):
        for x in range(w):
            i = y * w + x
            t = y / h * rings + n[i] * warp
            g = 0.5 + 0.5 * math.sin(t * 2 * math.pi)
            out[i] = g * g * 0.7 + fine[i] * 0.3
    return out


def wood_dark(size=256):
    """Dark stained furniture wood, grain along u."""
    w = h = size
    img = Image(w, h)
    g = wood_grain(w, h, 51, 18, 1.2)
    light, dark = (0.36, 0.24, 0.15), (0.19, 0.12, 0.07)
    for i in range(w * h):
        img.px[i] = mix(dark, light, g[i])
    age(img, 52, dirt=0.12)
    return img


def wood_painted(size=256):
    """Chalky grey-green paint over wood, brush streaks along u, chipped to the wood."""
    w = h = size
    img = Image(w, h)
    streak = fbm(w, h, 4, 3, 61)
    streak2 = value_noise(w, h, 128, 62)
    chips = fbm(w, h, 8, 4, 63)
    g = wood_grain(w, h, 64, 14, 1.0)
    paint, wood = (0.55, 0.56, 0.50), (0.26, 0.18, 0.11)
    for y in range(h):
        for x in range(w):
            i = y * w + x
            # brush streaks: noise stretched along u
            s = streak2[((y * 4) % h) * w + (x // 8)] * 0.5 + streak[i] * 0.5
            col = [c * (0.9 + 0.18 * s) for c in paint]
            c = chips[i]
            if c > 0.72:
                col = mix(col, mix(wood, [0.32, 0.22, 0.14], g[i]), smooth(0.72, 0.75, c))
            elif c > 0.69:
                col = [v * 0.85 for v in col]            # a dark rim round each chip
            img.px[i] = col
    age(img, 65, dirt=0.14, fade=0.2)
    return img


def floorboards(size=512):
    """Four dark boards across the tile (along u), ends staggered, with gaps; height for
    the normal map."""
    w = h = size
    img = Image(w, h)
    height = [0.0] * (w * h)
    rng = random.Random(71)
    boards = 4
    ends = [rng.random() for _ in range(boards)]
    tones = [0.85 + rng.random() * 0.3 for _ in range(boards * 2)]
    g = wood_grain(w, h, 72, 48, 0.8)
    scuff = fbm(w, h, 4, 4, 73)
    light, dark = (0.30, 0.21, 0.14), (0.14, 0.09, 0.06)
    bh = h / boards
    for y in range(h):
        b = int(y / bh)
        fy = (y - b * bh) / bh
        for x in range(w):
            i = y * w + x
            u = (x / w + ends[b]) % 1.0
            seg = 0 if u < 0.5 else 1
            fu = (u % 0.5) / 0.5
            tone = tones[b * 2 + seg]
            col = [c * tone for c in mix(dark, light, g[i])]
            # worn path: lighter, less grain where feet go
            col = mix(col, (0.27, 0.20, 0.14), max(0.0, scuff[i] - 0.55) * 1.2)
            edge = min(fy, 1 - fy) * bh
            endd = min(fu, 1 - fu) * w * 0.5
            e = min(edge, endd)
            hgt = 0.5 + 0.08 * g[i]
            if e < 2.0:
                shade = 0.35 + 0.65 * (e / 2.0)
                col = [c * shade for c in col]
                hgt = 0.5 * (e / 2.0)
            # two nails at each board end
            for nu in (0.02, 0.98):
                if abs(fu - nu) * w * 0.5 < 3 and (abs(fy - 0.25) * bh < 3 or abs(fy - 0.75) * bh < 3):
                    col = [0.09, 0.08, 0.08]
            img.px[i] = col
            height[i] = hgt
    age(img, 74, dirt=0.1)
    return img, height


def tiles(size=256):
    """Off-white kitchen tiles, four by four, grey grout, some chipped corners and cracks."""
    w = h = size
    img = Image(w, h)
    height = [0.0] * (w * h)
    rng = random.Random(81)
    n = 4
    tone = [(0.6 + rng.random() * 0.08, rng.random()) for _ in range(n * n)]
    chipmap = fbm(w, h, 16, 3, 82)
    grime = fbm(w, h, 8, 3, 83)
    glaze, grout, body = (0.66, 0.67, 0.60), (0.30, 0.29, 0.26), (0.50, 0.45, 0.38)
    ts = w / n
    for y in range(h):
        for x in range(w):
            i = y * w + x
            tx, ty = int(x / ts), int(y / ts)
            fx, fy = x - tx * ts, y - ty * ts
            e = min(fx, fy, ts - fx, ts - fy)
            t, r = tone[ty * n + tx]
            col = [c * t / 0.64 for c in glaze]
            hgt = 1.0
            corner = min(math.hypot(fx, fy), math.hypot(ts - fx, fy), math.hypot(fx, ts - fy),
                         math.hypot(ts - fx, ts - fy))
            if r > 0.8 and corner < 4 + 10 * chipmap[i]:
                col, hgt = list(body), 0.6                 # chipped glaze shows the biscuit
            if e < 2.5:
                col, hgt = mix(grout, col, max(0.0, e - 1.5)), 0.2 + 0.3 * max(0.0, e - 1.5)
            elif e < 4:
                hgt = 0.85 + 0.15 * (e - 2.5) / 1.5       # rounded tile edge
            col = [c * (1 - 0.25 * max(0.0, grime[i] - 0.45)) for c in col]
            img.px[i] = col
            height[i] = hgt
    return img, height


def stone(size=512):
    """Rough cellar stone: irregular set stones in dark mortar."""
    w = h = size
    img = Image(w, h)
    height = [0.0] * (w * h)
    f1, f2, ids = voronoi(w, h, 6, 91)
    rough = fbm(w, h, 16, 4, 92)
    damp = fbm(w, h, 4, 3, 93)
    rng = random.Random(94)
    tints = [(0.9 + rng.random() * 0.25, rng.random() * 0.06) for _ in range(36)]
    for i in range(w * h):
        gap = f2[i] - f1[i]
        t, warm = tints[ids[i]]
        v = (0.30 + 0.18 * rough[i]) * t
        col = [v + warm, v + warm * 0.5, v * 0.95]
        m = smooth(0.04, 0.12, gap + (rough[i] - 0.5) * 0.06)
        col = mix([0.12, 0.115, 0.10], col, m)
        col = mix(col, [c * 0.6 for c in col], max(0.0, damp[i] - 0.5) * 1.2)
        img.px[i] = col
        height[i] = m * (0.7 + 0.3 * min(1.0, gap * 3)) + rough[i] * 0.25
    return img, height


def brick(size=512):
    """Old red-brown brick, eight courses, stretcher bond, crumbly mortar, soot."""
    w = h = size
    img = Image(w, h)
    height = [0.0] * (w * h)
    rng = random.Random(101)
    rows, per = 8, 4
    tint = [(0.8 + rng.random() * 0.35, rng.random()) for _ in range(rows * per)]
    rough = fbm(w, h, 32, 3, 102)
    soot = fbm(w, h, 4, 3, 103)
    bh, bw = h / rows, w / per
    mortar = (0.34, 0.32, 0.28)
    for y in range(h):
        r = int(y / bh)
        fy = y - r * bh
        off = bw / 2 if r % 2 else 0.0
        for x in range(w):
            i = y * w + x
            xx = (x + off) % w
            c = int(xx / bw)
            fx = xx - c * bw
            t, k = tint[r * per + c]
            base = (0.40 * t, 0.24 * t, 0.18 * t) if k > 0.2 else (0.30 * t, 0.22 * t, 0.19 * t)
            col = [v * (0.85 + 0.3 * rough[i]) for v in base]
            e = min(fx, fy, bw - fx, bh - fy) + (rough[i] - 0.5) * 3
            m = smooth(2.0, 4.5, e)
            col = mix([v * (0.8 + 0.4 * rough[i]) for v in mortar], col, m)
            col = [v * (1 - 0.45 * max(0.0, soot[i] - 0.45)) for v in col]
            img.px[i] = col
            height[i] = m * (0.8 + 0.2 * rough[i])
    return img, height


def bark(size=256):
    """Walnut bark: deep vertical furrows (along v), grey-brown."""
    w = h = size
    img = Image(w, h)
    height = [0.0] * (w * h)
    warp = fbm(w, h, 4, 3, 111)
    fine = fbm(w, h, 32, 3, 112)
    lichen = fbm(w, h, 8, 3, 113)
    ridges = 8
    for y in range(h):
        for x in range(w):
            i = y * w + x
            t = x / w * ridges + warp[i] * 2.5 + math.sin(y / h * 2 * math.pi * 2) * 0.15
            r = abs(math.sin(t * math.pi))
            r = r ** 0.6 * (0.7 + 0.3 * fine[i])
            v = 0.08 + 0.26 * r
            col = [v * 1.05, v * 0.95, v * 0.82]
            col = mix(col, [0.30, 0.32, 0.24], max(0.0, lichen[i] - 0.62) * 2 * r)
            img.px[i] = col
            height[i] = r
    return img, height


def linen(size=256):
    """Pale, slightly yellowed plain weave with irregular threads."""
    w = h = size
    img = Image(w, h)
    slub_u = fbm(w, h, 8, 2, 121)
    slub_v = fbm(w, h, 8, 2, 122)
    wear = fbm(w, h, 4, 3, 123)
    threads = 64
    for y in range(h):
        for x in range(w):
            i = y * w + x
            u, v = x * threads / w, y * threads / h
            over = (int(u) + int(v)) % 2
            su = 0.5 + 0.5 * math.cos((u % 1.0 - 0.5) * math.pi)
            sv = 0.5 + 0.5 * math.cos((v % 1.0 - 0.5) * math.pi)
            t = (su * (0.85 + 0.3 * slub_u[i])) if over else (sv * (0.85 + 0.3 * slub_v[i]))
            b = 0.58 + 0.14 * t
            col = [b * 1.02, b * 0.99, b * 0.90]
            col = [c * (1 - 0.12 * max(0.0, wear[i] - 0.5)) for c in col]
            img.px[i] = col
    return img


def paper(size=512):
    """A sheet of old writing paper for the notes: warm cream, mottled, with faint fibres,
    two water stains and browned edges. Shown whole (stretched over the page), not tiled."""
    w = h = size
    img = Image(w, h)
    mottle = fbm(w, h, 6, 4, 141)
    fibre = fbm(w, h, 48, 2, 142, stretch=6)
    for y in range(h):
        for x in range(w):
            i = y * w + x
            u, v = x / (w - 1), y / (h - 1)
            b = 0.86 + 0.07 * (mottle[i] - 0.5) + 0.03 * (fibre[i] - 0.5)
            col = [b * 1.0, b * 0.95, b * 0.82]
            # The edges browned by the years: distance to the nearest side.
            edge = min(u, 1 - u, v, 1 - v)
            brown = 1 - smooth(0.0, 0.05, edge + (mottle[i] - 0.5) * 0.04 + (fibre[i] - 0.5) * 0.02)
            col = mix(col, (0.58, 0.45, 0.28), 0.5 * brown)
            img.px[i] = col
    stains(img, 143, 2, 0.45)
    age(img, 144, dirt=0.05)
    return img


def portrait(size=256):
    """The wedding portrait: a couple in dark clothes on a brown ground, in cracked,
    yellowed varnish. Painted for a canvas about 1 wide and 1.4 high (stretched in v)."""
    w = h = size
    img = Image(w, h)
    ground = fbm(w, h, 4, 4, 131)
    crack1, crack2, _ = voronoi(w, h, 16, 132)
    aspect = 1.4
    figures = [(-0.2, -0.04, (0.18, 0.15, 0.14)), (0.2, 0.04, (0.30, 0.27, 0.26))]   # him, her (paler dress)
    skin = (0.62, 0.50, 0.40)
    for y in range(h):
        for x in range(w):
            i = y * w + x
            u = x / w - 0.5
            v = (y / h - 0.5) * aspect                  # picture units, v down
            col = mix((0.16, 0.11, 0.07), (0.30, 0.22, 0.13), ground[i] * (1 - min(1.0, math.hypot(u, v) * 1.2)))
            for fx, fdy, cloth in figures:
                hx, hy = fx, -0.22 + fdy
                du, dv = u - hx, v - hy
                if (du / 0.1) ** 2 + (dv / 0.135) ** 2 < 1:          # head
                    col = mix(col, skin, 0.85)
                    if abs(dv + 0.01) < 0.015 and 0.025 < abs(du) < 0.06:
                        col = (0.08, 0.06, 0.05)                       # eyes
                    if dv < -0.08:
                        col = mix(col, (0.14, 0.10, 0.07), 0.9)        # hair
                elif v > hy + 0.12:
                    sw = 0.08 + (v - hy - 0.12) * 1.2                  # shoulders widening down
                    if abs(du) < min(0.24, sw):
                        col = mix(col, cloth, 0.9)
            if crack2[i] - crack1[i] < 0.02:
                col = [c * 0.75 for c in col]                          # craquelure
            col = [c * 0.9 + 0.05 * t for c, t in zip(col, (1.0, 0.8, 0.3))]   # yellowed varnish
            img.px[i] = col
    return img


def main():
    out = sys.argv[1] if len(sys.argv) > 1 and not sys.argv[1].isidentifier() else "content/textures"
    names = [a for a in sys.argv[1:] if a != out]
    os.makedirs(out, exist_ok=True)
    colour = {
        "wallpaper_floral": wallpaper_floral, "wallpaper_striped": wallpaper_striped,
        "wallpaper_trellis": wallpaper_trellis, "plaster": plaster, "wood_dark": wood_dark,
        "wood_painted": wood_painted, "linen": linen, "portrait": portrait, "paper": paper,
    }
    with_normal = {
        "floorboards": (floorboards, 6.0), "tiles": (tiles, 3.0), "stone": (stone, 5.0),
        "brick": (brick, 4.0), "bark": (bark, 4.0),
    }
    for name, fn in colour.items():
        if names and name not in names:
            continue
        save_rgb(os.path.join(out, name + ".png"), fn())
        print(name)
    for name, (fn, strength) in with_normal.items():
        if names and name not in names:
            continue
        img, height = fn()
        save_rgb(os.path.join(out, name + ".png"), img)
        save_normal(os.path.join(out, name + "_normal.png"), height, img.w, img.h, strength)
        print(name, "+ normal")


if __name__ == "__main__":
    main()
