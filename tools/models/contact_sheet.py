"""Lays PNGs out on a grid in one picture (run inside Blender, which brings numpy).

    blender -b --factory-startup -P tools/models/contact_sheet.py -- OUT.png CELL COLUMNS [--tile] IN.png ...

With --tile every input is repeated 2 x 2 in its cell, which shows whether a texture tiles.
"""
import sys

import bpy
import numpy as np


def load(path):
    img = bpy.data.images.load(path)
    w, h = img.size
    px = np.array(img.pixels[:], dtype=np.float32).reshape(h, w, img.channels)
    if img.channels == 3:
        px = np.concatenate([px, np.ones((h, w, 1), np.float32)], axis=2)
    return px[:, :, :4]


def fit(px, cell):
    h, w = px.shape[:2]
    ys = (np.arange(cell) * h // cell).clip(0, h - 1)
    xs = (np.arange(cell) * w // cell).clip(0, w - 1)
    return px[ys][:, xs]


def main():
    args = sys.argv[sys.argv.index("--") + 1:]
    out, cell, cols = args[0], int(args[1]), int(args[2])
    tile = "--tile" in args
    ins = [a for a in args[3:] if a != "--tile"]
    rows = (len(ins) + cols - 1) // cols
    pad = 4
    sheet = np.full((rows * (cell + pad) + pad, cols * (cell + pad) + pad, 4), 0.08, np.float32)
    sheet[:, :, 3] = 1
    for k, path in enumerate(ins):
        px = load(path)
        if tile:
            px = np.concatenate([np.concatenate([px, px], axis=1)] * 2, axis=0)
        px = fit(px, cell)
        r, c = k // cols, k % cols
        y0 = sheet.shape[0] - (r + 1) * (cell + pad)          # Blender images start at the bottom row
        x0 = pad + c * (cell + pad)
        sheet[y0:y0 + cell, x0:x0 + cell] = px
    img = bpy.data.images.new("sheet", sheet.shape[1], sheet.shape[0])
    img.pixels[:] = sheet.ravel()
    img.filepath_raw = out
    img.file_format = "PNG"
    img.save()


main()
