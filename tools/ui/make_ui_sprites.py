#!/usr/bin/env python3
"""Writes the interface pictures in content/ui/ (standard library only):
joystick_ring.png (the stick's base) and joystick_knob.png (its handle).

    python3 tools/ui/make_ui_sprites.py
"""
import math
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(__file__), "..", "..", "content", "ui")


def write_png(path, size, pixel):
    rows = b""
    for y in range(size):
        row = bytearray([0])
        for x in range(size):
            row.extend(pixel(x, y))
        rows += bytes(row)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def coverage(d, edge):
    """1 inside, 0 outside, smooth over one pixel at `edge`."""
    return max(0.0, min(1.0, edge - d + 0.5))


def ring(x, y, size=256):
    c = (size - 1) / 2
    d = math.hypot(x - c, y - c)
    outer = coverage(d, c - 1)
    inner = coverage(d, c - 10)
    # a faint filled disc with a brighter rim
    a = outer * (0.35 + 0.65 * (1 - inner))
    return bytes([255, 255, 255, int(255 * a)])


def knob(x, y, size=128):
    c = (size - 1) / 2
    d = math.hypot(x - c, y - c)
    a = coverage(d, c - 1)
    shade = 0.75 + 0.25 * (1 - d / c) if d < c else 0.75
    v = int(255 * min(1.0, shade))
    return bytes([v, v, v, int(255 * a)])


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    write_png(os.path.join(OUT, "joystick_ring.png"), 256, ring)
    write_png(os.path.join(OUT, "joystick_knob.png"), 128, lambda x, y: knob(x, y))
    print("wrote", os.path.normpath(OUT))
