"""Builds the house's models into .glb files (run by Blender, headless).

    blender -b --factory-startup -P tools/models/make_models.py -- OUT_DIR [name ...]

Blender axes: z up, the model's front faces -y, its right (seen from the front) is +x.
In the engine (left-handed, y up) that is: front +z, up +y, the viewer's right -x. All sizes
are in house units (eye 3.4, doors 2.4 x 4.6, a table 2.0, a chair seat 1.2).
What each file contains is listed in README.md.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import modelkit as mk  # noqa: E402


# ---------------------------------------------------------------- doors

def door():
    """Panelled door leaf in a painted frame, for an opening 2.4 wide and 4.6 high in a wall
    0.4 thick. Root at the floor in the middle of the opening; the opening runs along y
    (engine z), the wall's thickness along x. The leaf's node sits on the hinge axis."""
    m = mk.Model("Door")
    w, h, wall = 2.4, 4.6, 0.4
    fr = m.node("Frame")
    for s in (-1, 1):
        fr.box((wall + 0.04, 0.08, h + 0.08), (0, s * (w / 2 + 0.04), (h + 0.08) / 2), "WoodPainted", bevel=0, grain="z")
        for face in (-1, 1):
            fr.box((0.06, 0.26, h + 0.26), (face * (wall / 2 + 0.03), s * (w / 2 + 0.13), (h + 0.26) / 2),
                   "WoodPainted", bevel=0.02, grain="z")
    fr.box((wall + 0.04, w + 0.16, 0.08), (0, 0, h + 0.04), "WoodPainted", bevel=0, grain="y")
    for face in (-1, 1):
        fr.box((0.06, w + 0.62, 0.28), (face * (wall / 2 + 0.03), 0, h + 0.14), "WoodPainted", bevel=0.02, grain="y")
        fr.box((0.1, w + 0.74, 0.07), (face * (wall / 2 + 0.05), 0, h + 0.3), "WoodPainted", bevel=0.025, grain="y")
    # the leaf: pivot on the hinge (y = +1.2), the leaf reaching to y = -1.2
    hinge = (0, w / 2, 0)
    lf = m.node("Leaf", origin=hinge, parent=None, moving=True)
    lw, lh, t = w - 0.04, h - 0.03, 0.1
    y0 = w / 2 - 0.02 - lw / 2            # leaf centre in model space
    lf.box((t, lw, lh), (0, y0, 0.015 + lh / 2), "WoodDark", bevel=0.015, grain="z")
    for face in (-1, 1):
        x = face * (t / 2 + 0.012)
        for s in (-1, 1):   # stiles
            lf.box((0.024, 0.3, lh), (x, y0 + s * (lw / 2 - 0.15), 0.015 + lh / 2), "WoodDark", bevel=0.01, grain="z")
        for zc, hh in ((0.25, 0.46), (2.3, 0.36), (lh - 0.15, 0.3)):   # bottom, lock and top rails
            lf.box((0.024, lw - 0.6, hh), (x, y0, 0.015 + zc), "WoodDark", bevel=0.01, grain="y")
        lf.box((0.024, 0.18, lh - 0.9), (x, y0, 0.015 + 0.46 + (lh - 0.9) / 2), "WoodDark", bevel=0.01, grain="z")
        # handle (2.6 above the floor) on a back plate, with the keyhole plate below it
        hy = y0 - lw / 2 + 0.2
        lf.box((0.012, 0.09, 0.5), (face * (t / 2 + 0.03), hy, 2.45), "Brass", bevel=0.008)
        lf.box((0.004, 0.025, 0.06), (face * (t / 2 + 0.037), hy, 2.3), "Black", bevel=0)
        lf.lathe([(0.03, 0), (0.022, 0.08), (0.07, 0.12), (0.075, 0.16), (0.05, 0.19), (0, 0.195)],
                 (face * (t / 2 + 0.036), hy, 2.6), "Brass", n=8, rot=(0, face * 90, 0))
    for zc in (0.6, 2.3, 4.0):
        lf.cyl(0.03, 0.36, (-(t / 2 + 0.02), w / 2 - 0.02, zc), "Iron", n=6, bevel=0)
    occ = m.occluder("Wall")
    occ.box((wall, 5, 7), (0, -(w / 2 + 0.04) - 2.5, 3.5), "Black", bevel=0)
    occ.box((wall, 5, 7), (0, (w / 2 + 0.04) + 2.5, 3.5), "Black", bevel=0)
    occ.box((wall, w + 0.08, 2), (0, 0, h + 0.08 + 1), "Black", bevel=0)
    m.floor()
    return m


def boards():
    """Three rough boards nailed across a doorway 2.4 wide (the boarded cellar door). Root on
    the wall's face at the middle board's centre; the boards stand out towards -y (engine +z)."""
    m = mk.Model("Boards")
    rows = [(0.55, -4.0, 2.9), (0.0, 3.0, 3.0), (-0.6, 8.0, 2.85)]
    for k, (zc, tilt, length) in enumerate(rows):
        b = m.node(f"Board{k + 1}", origin=(0, -0.06, zc))
        b.box((length, 0.1, 0.42), (0, -0.06, zc), "WoodRaw", bevel=0.02, grain="x", rot=(0, tilt, 0))
        for s in (-1, 1):
            a = math.radians(tilt)
            x = s * (length / 2 - 0.18)
            for dz in (-0.1, 0.1):
                b.cyl(0.022, 0.03, (x * math.cos(a) + dz * math.sin(a), -0.12, zc - x * math.sin(a) + dz * math.cos(a)),
                      "Iron", n=6, axis="y", bevel=0)
    occ = m.occluder("Wall")
    occ.box((6, 0.4, 6), (0, 0.2, 0), "Black", bevel=0)
    return m


# ---------------------------------------------------------------- furniture

def tapered_leg(node, x, y, height, top, bottom, mat="WoodDark"):
    node.lathe([(bottom * 0.8, 0), (bottom, 0.04), (bottom, 0.1), (top * 0.85, height * 0.55),
                (top, height * 0.8), (top, height)], (x, y, 0), mat, n=8, grain="z")


def table():
    """Dining table, 4 x 2, top at 2.0. Root on the floor under the centre."""
    m = mk.Model("Table")
    t = m.node("Mesh")
    L, W, H = 4.0, 2.0, 2.0
    t.box((L, W, 0.1), (0, 0, H - 0.05), "WoodDark", bevel=0.03, segments=2, grain="x")
    for s in (-1, 1):
        t.box((L - 0.5, 0.06, 0.28), (0, s * (W / 2 - 0.2), H - 0.24), "WoodDark", bevel=0.01, grain="x")
        t.box((0.06, W - 0.5, 0.28), (s * (L / 2 - 0.2), 0, H - 0.24), "WoodDark", bevel=0.01, grain="y")
    for sx in (-1, 1):
        for sy in (-1, 1):
            tapered_leg(t, sx * (L / 2 - 0.2), sy * (W / 2 - 0.2), H - 0.1, 0.09, 0.055)
    m.floor()
    return m


def chair():
    """Dining chair, seat at 1.2, back to 2.5. Root on the floor under the seat; it faces -y
    (engine +z), the back is at +y."""
    m = mk.Model("Chair")
    c = m.node("Mesh")
    S, D, H = 0.95, 0.9, 1.2
    c.box((S, D, 0.08), (0, 0, H - 0.04), "WoodDark", bevel=0.025, segments=2, grain="x")
    for sx in (-1, 1):
        tapered_leg(c, sx * (S / 2 - 0.07), -(D / 2 - 0.07), H - 0.08, 0.05, 0.035)
        # back legs run up into the back posts
        c.box((0.08, 0.08, 2.5), (sx * (S / 2 - 0.07), D / 2 - 0.06, 1.25), "WoodDark", bevel=0.015, grain="z",
              rot=(-4, 0, 0))
        c.box((0.05, D - 0.2, 0.05), (sx * (S / 2 - 0.07), 0, 0.4), "WoodDark", bevel=0.01, grain="y")
    for zc in (1.65, 2.05, 2.42):
        c.box((S - 0.1, 0.05, 0.16 if zc > 2.3 else 0.09), (0, D / 2 - 0.02 + (zc - 1.25) * 0.07, zc), "WoodDark",
              bevel=0.015, grain="x")
    c.box((S - 0.1, 0.05, 0.05), (0, -(D / 2 - 0.07), 0.4), "WoodDark", bevel=0.01, grain="x")
    m.floor()
    return m


def bed():
    """Single bed: head at +y (engine -z), foot towards -y, mattress top at 1.4. Root on the
    floor under the centre."""
    m = mk.Model("Bed")
    fr = m.node("Frame")
    W, L = 2.4, 4.4
    for s in (-1, 1):
        fr.box((0.1, L, 0.35), (s * (W / 2 - 0.05), 0, 0.75), "WoodDark", bevel=0.02, grain="y")
        for e, top in ((1, 3.0), (-1, 1.9)):
            fr.box((0.16, 0.16, top), (s * (W / 2 - 0.08), e * (L / 2 - 0.08), top / 2), "WoodDark", bevel=0.025,
                   grain="z")
            fr.lathe([(0.09, 0), (0.11, 0.05), (0.06, 0.1), (0.09, 0.18), (0, 0.22)],
                     (s * (W / 2 - 0.08), e * (L / 2 - 0.08), top), "WoodDark", n=8)
    fr.box((W - 0.2, 0.08, 1.6), (0, L / 2 - 0.08, 1.9), "WoodDark", bevel=0.02, grain="x")
    fr.box((W - 0.2, 0.1, 0.14), (0, L / 2 - 0.08, 2.8), "WoodDark", bevel=0.03, grain="x")
    fr.box((W - 0.2, 0.08, 0.8), (0, -(L / 2 - 0.08), 1.25), "WoodDark", bevel=0.02, grain="x")
    fr.box((W - 0.2, 0.1, 0.12), (0, -(L / 2 - 0.08), 1.7), "WoodDark", bevel=0.03, grain="x")
    fr.box((W - 0.2, L - 0.3, 0.05), (0, 0, 0.8), "WoodDark", bevel=0, grain="y")
    cl = m.node("Bedding")
    cl.box((W - 0.22, L - 0.34, 0.5), (0, 0, 1.07), "Linen", bevel=0.1, segments=2)
    cl.box((W - 0.6, 0.7, 0.22), (0, L / 2 - 0.6, 1.42), "Linen", bevel=0.1, segments=2)
    # blanket turned down, hanging over the sides
    cl.box((W + 0.04, L * 0.62, 0.06), (0, -L * 0.17, 1.33), "Linen", bevel=0.03, grain="y")
    for s in (-1, 1):
        cl.box((0.05, L * 0.62, 0.5), (s * (W / 2 + 0.0), -L * 0.17, 1.1), "Linen", bevel=0.02, grain="y")
    m.floor()
    return m


def chest():
    """Chest of drawers, 2.2 wide, 2.4 high, 1.2 deep. Root on the floor under the centre,
    front at -y (engine +z). The top drawer is its own node and slides along -y (engine +z);
    the lower drawers are fixed fronts."""
    m = mk.Model("Chest")
    W, H, D = 2.2, 2.4, 1.2
    b = m.node("Body")
    b.box((W, D, 0.1), (0, 0, H - 0.05), "WoodDark", bevel=0.03, segments=2)
    b.box((W - 0.04, D - 0.04, 0.16), (0, 0.0, 0.08), "WoodDark", bevel=0.02)
    for s in (-1, 1):
        b.box((0.08, D - 0.06, H - 0.26), (s * (W / 2 - 0.06), 0, 0.16 + (H - 0.26) / 2), "WoodDark", bevel=0.015,
              grain="z")
    b.box((W - 0.16, 0.04, H - 0.26), (0, D / 2 - 0.05, 0.16 + (H - 0.26) / 2), "WoodDark", bevel=0)
    # rails between drawer openings and the two fixed drawer fronts
    b.box((W - 0.16, D - 0.1, 0.04), (0, 0, 1.2), "WoodDark", bevel=0)
    fronts = [(0.25, 0.85), (0.72, 0.85)]
    for z0, hgt in ((0.2, 0.46), (0.7, 0.46)):
        b.box((W - 0.24, 0.05, hgt), (0, -(D / 2 - 0.02), z0 + hgt / 2), "WoodDark", bevel=0.015)
        for s in (-1, 1):
            b.lathe([(0.04, 0), (0.05, 0.03), (0.035, 0.05), (0, 0.07)], (s * 0.5, -(D / 2 + 0.005), z0 + hgt / 2),
                    "Brass", n=8, rot=(90, 0, 0))
    b.box((W - 0.16, D - 0.1, 0.04), (0, 0, 0.68), "WoodDark", bevel=0)
    b.box((W - 0.16, 0.06, 0.06), (0, -(D / 2 - 0.03), 1.2), "WoodDark", bevel=0.01)
    b.box((W - 0.16, 0.06, 0.06), (0, -(D / 2 - 0.03), 0.68), "WoodDark", bevel=0.01)
    # the top drawer: closed at its rest position, pulled out along -y
    zc = 1.22 + (H - 0.1 - 1.22) / 2
    d = m.node("Drawer", origin=(0, 0, zc), moving=True)
    fh = H - 0.1 - 1.22 - 0.04
    d.box((W - 0.24, 0.06, fh), (0, -(D / 2 - 0.02), zc), "WoodDark", bevel=0.015)
    d.box((W - 0.3, D - 0.2, 0.03), (0, 0.03, zc - fh / 2 + 0.04), "WoodRaw", bevel=0)
    for s in (-1, 1):
        d.box((0.03, D - 0.2, fh - 0.15), (s * (W / 2 - 0.17), 0.03, zc - 0.05), "WoodRaw", bevel=0, grain="y")
    d.box((W - 0.3, 0.03, fh - 0.15), (0, D / 2 - 0.08, zc - 0.05), "WoodRaw", bevel=0)
    for s in (-1, 1):
        d.lathe([(0.04, 0), (0.05, 0.03), (0.035, 0.05), (0, 0.07)], (s * 0.5, -(D / 2 + 0.015), zc), "Brass", n=8,
                rot=(90, 0, 0))
    d.box((0.16, 0.006, 0.1), (0, -(D / 2 + 0.012), zc + 0.05), "Brass", bevel=0.003)
    m.floor()
    return m


def wardrobe():
    """Wardrobe (also the cupboard), 2.6 wide, 5.0 high, 1.3 deep, two doors hinged at the
    outer edges. Root on the floor under the centre, front at -y (engine +z)."""
    m = mk.Model("Wardrobe")
    W, H, D = 2.6, 5.0, 1.3
    b = m.node("Body")
    b.box((W + 0.12, D + 0.1, 0.16), (0, 0, H - 0.08), "WoodDark", bevel=0.04, segments=2)
    b.box((W + 0.04, D + 0.04, 0.1), (0, 0, H - 0.2), "WoodDark", bevel=0.02)
    b.box((W, D, 0.3), (0, 0, 0.15), "WoodDark", bevel=0.02)
    for s in (-1, 1):
        b.box((0.08, D, H - 0.55), (s * (W / 2 - 0.04), 0, 0.3 + (H - 0.55) / 2), "WoodDark", bevel=0.015, grain="z")
    b.box((W - 0.16, 0.04, H - 0.55), (0, D / 2 - 0.02, 0.3 + (H - 0.55) / 2), "WoodDark", bevel=0)
    b.box((W - 0.16, D - 0.1, 0.04), (0, 0, 0.32), "WoodDark", bevel=0)
    b.box((W - 0.16, D - 0.1, 0.04), (0, 0, H - 0.27), "WoodDark", bevel=0)
    b.box((W - 0.16, D - 0.2, 0.04), (0, 0.03, 3.6), "WoodRaw", bevel=0)                         # hat shelf
    b.cyl(0.025, W - 0.16, (0, 0.05, 3.4), "Brass", n=8, axis="x", bevel=0)                        # rail
    dh = H - 0.55 - 0.04
    for s, name in ((-1, "DoorLeft"), (1, "DoorRight")):
        hinge = (s * (W / 2 - 0.08), -(D / 2), 0.3)
        dn = m.node(name, origin=hinge, moving=True)
        dw = W / 2 - 0.1
        xc = s * (W / 2 - 0.08) - s * dw / 2
        zc = 0.32 + dh / 2
        dn.box((dw, 0.06, dh), (xc, -(D / 2) - 0.0, zc), "WoodDark", bevel=0.015, grain="z")
        dn.box((dw - 0.3, 0.03, dh * 0.38), (xc, -(D / 2) - 0.04, 0.32 + dh * 0.72), "WoodDark", bevel=0.012, grain="z")
        dn.box((dw - 0.3, 0.03, dh * 0.38), (xc, -(D / 2) - 0.04, 0.32 + dh * 0.26), "WoodDark", bevel=0.012, grain="z")
        hx = s * (W / 2 - 0.08) - s * (dw - 0.1)
        dn.lathe([(0.03, 0), (0.035, 0.03), (0.025, 0.05), (0, 0.065)], (hx, -(D / 2 + 0.03), 2.6), "Brass", n=8,
                 rot=(90, 0, 0))
        if s > 0:
            dn.box((0.12, 0.008, 0.18), (hx + 0.0, -(D / 2 + 0.033), 2.4), "Brass", bevel=0.004)
    m.floor()
    return m


# ---------------------------------------------------------------- props

def key():
    """The brass key, 0.46 long: ring bow, collar, shaft and a bit with teeth. It lies flat,
    the shaft along x (bow at -x), the root under the shaft centre on the surface it lies on."""
    m = mk.Model("Key")
    k = m.node("Mesh")
    r = 0.018                      # height of the shaft's axis above the surface
    k.torus(0.06, 0.016, (-0.17, 0, r), "Brass", n=14, m=6, rot=(90, 0, 0))
    k.lathe([(0.016, 0), (0.018, 0.01), (0.018, 0.03), (0.014, 0.04)], (-0.1, 0, r), "Brass", n=8,
            rot=(0, 90, 0))
    k.cyl(0.012, 0.27, (0.04, 0, r), "Brass", n=8, axis="x", bevel=0.003)
    k.cyl(0.015, 0.02, (0.175, 0, r), "Brass", n=8, axis="x", bevel=0.003)
    # the bit: a plate sticking out sideways with three teeth of different depths
    k.box((0.07, 0.05, 0.012), (0.145, 0.03, r), "Brass", bevel=0.003)
    for x, d in ((0.122, 0.035), (0.145, 0.02), (0.168, 0.042)):
        k.box((0.016, d, 0.012), (x, 0.05 + d / 2, r), "Brass", bevel=0.003)
    return m


def cleaver():
    """Kitchen cleaver, 0.9 long, lying flat: blade towards +x, handle towards -x. Root under
    its centre on the surface it lies on."""
    m = mk.Model("Cleaver")
    c = m.node("Mesh")
    t = 0.02
    blade = [(-0.05, -0.18), (0.42, -0.18), (0.45, -0.15), (0.45, 0.06), (0.40, 0.08), (-0.05, 0.08)]
    c.prism(blade, t, (0.0, 0, t / 2), "Steel", plane="xy", bevel=0.006)
    c.box((0.36, 0.07, 0.05), (-0.24, 0.02, 0.025), "WoodDark", bevel=0.015, segments=2)
    for x in (-0.32, -0.24, -0.16):
        c.cyl(0.011, 0.054, (x, 0.02, 0.025), "Brass", n=6, bevel=0)
    c.cyl(0.012, 0.03, (0.37, 0.02, t / 2), "Black", n=8, bevel=0)      # the hanging hole
    return m


def toy_horse():
    """Mira's wooden horse on a wheeled board, 0.8 long and 0.8 high, facing -x. Root on
    the surface under its centre."""
    m = mk.Model("ToyHorse")
    h = m.node("Horse")
    # side profile in the xz plane: head at -x
    body = [(-0.36, 0.72), (-0.25, 0.78), (-0.18, 0.72), (-0.14, 0.56), (0.22, 0.52), (0.30, 0.50),
            (0.36, 0.58), (0.34, 0.46), (0.24, 0.40), (0.24, 0.14), (0.18, 0.14), (0.16, 0.38),
            (-0.06, 0.38), (-0.1, 0.14), (-0.16, 0.14), (-0.16, 0.42), (-0.24, 0.58), (-0.35, 0.64)]
    h.prism(body, 0.16, (0, 0, 0), "PaleGrey", plane="xz", bevel=0.025, segments=1, bevel_angle=30)
    for s in (-1, 1):   # legs on the far side paint the same; an ear and a saddle cloth
        h.box((0.2, 0.02, 0.14), (0.04, s * 0.085, 0.49), "RedPaint", bevel=0.006)
        h.box((0.03, 0.03, 0.06), (-0.21, s * 0.04, 0.79), "PaleGrey", bevel=0.008)
        h.cyl(0.012, 0.01, (-0.29, s * 0.081, 0.69), "Black", n=6, axis="y", bevel=0)   # eyes
    h.box((0.1, 0.04, 0.22), (-0.17, 0, 0.72), "Black", bevel=0.01, rot=(0, -40, 0))              # mane
    h.box((0.04, 0.03, 0.2), (0.35, 0, 0.45), "Black", bevel=0.01, rot=(0, 25, 0))                # tail
    h.box((0.72, 0.3, 0.05), (0.04, 0, 0.1), "RedPaint", bevel=0.012)
    for x in (-0.22, 0.3):
        for s in (-1, 1):
            h.cyl(0.065, 0.03, (x, s * 0.17, 0.065), "WoodDark", n=8, axis="y", bevel=0.008)
    return m


def portrait():
    """The wedding portrait: carved frame 1.2 wide, 1.6 high, 0.1 deep, the canvas inset.
    Root at the back of the frame, in its middle (it hangs on the wall there); the picture
    faces -y (engine +z)."""
    m = mk.Model("Portrait")
    p = m.node("Frame")
    W, H, D = 1.2, 1.6, 0.1
    fw = 0.14
    for s in (-1, 1):
        p.box((fw, D, H), (s * (W / 2 - fw / 2), -D / 2, 0), "WoodDark", bevel=0.025, segments=2, grain="z")
        p.box((W - 2 * fw, D, fw), (0, -D / 2, s * (H / 2 - fw / 2)), "WoodDark", bevel=0.025, segments=2)
        p.box((0.04, 0.03, H - 2 * fw + 0.02), (s * (W / 2 - fw - 0.005), -D + 0.01, 0), "Brass", bevel=0.01,
              grain="z")
        p.box((W - 2 * fw + 0.02, 0.03, 0.04), (0, -D + 0.01, s * (H / 2 - fw - 0.005)), "Brass", bevel=0.01)
    cw, ch = W - 2 * fw, H - 2 * fw
    p.box((cw, 0.02, ch), (0, -0.03, 0), "Canvas", bevel=0,
          uv_fit=("x", "z", cw / 2, -cw / 2, -ch / 2, ch / 2))
    occ = m.occluder("Wall")
    occ.box((4, 0.4, 4), (0, 0.2, 0), "Black", bevel=0)
    return m


def candle():
    """A candle on a brass dish: 0.5 high with its flame. Root under the dish."""
    m = mk.Model("Candle")
    c = m.node("Holder")
    c.lathe([(0, 0), (0.15, 0), (0.16, 0.015), (0.14, 0.03), (0.05, 0.035), (0.04, 0.07), (0, 0.075)], (0, 0, 0),
            "Brass", n=14)
    c.torus(0.05, 0.012, (0.17, 0, 0.05), "Brass", n=8, m=6, rot=(0, 0, 0))          # finger ring
    c.lathe([(0.045, 0.06), (0.045, 0.36), (0.042, 0.38), (0.03, 0.385), (0, 0.385)], (0, 0, 0), "Wax", n=12)
    c.lathe([(0.05, 0.3), (0.052, 0.32), (0.046, 0.36)], (0, 0, 0), "Wax", n=12)                 # a drip ring
    c.cyl(0.006, 0.05, (0, 0, 0.405), "Black", n=4, bevel=0)
    f = m.node("Flame", origin=(0, 0, 0.43))
    f.lathe([(0, 0.405), (0.016, 0.42), (0.02, 0.44), (0.012, 0.48), (0, 0.52)], (0, 0, 0), "Flame", n=8)
    return m


def lamp():
    """Table lamp: turned brass base and stem, linen shade, a bulb; 1.6 high. The shade and
    the bulb are emissive (switch them with the light). Root under the base."""
    m = mk.Model("Lamp")
    b = m.node("Base")
    b.lathe([(0, 0), (0.32, 0), (0.33, 0.03), (0.3, 0.07), (0.18, 0.12), (0.1, 0.16), (0.08, 0.22),
             (0.05, 0.24), (0.045, 0.9), (0.07, 0.93), (0.05, 0.98), (0.04, 1.05), (0, 1.05)], (0, 0, 0), "Brass",
            n=16)
    b.cyl(0.012, 0.4, (0, 0, 1.18), "Brass", n=6, bevel=0)                           # harp rod
    s = m.node("Shade", origin=(0, 0, 1.2))
    s.lathe([(0.52, 0.85), (0.5, 0.87), (0.3, 1.52), (0.28, 1.54)], (0, 0, 0), "Shade", n=16)
    s.lathe([(0.275, 1.535), (0.295, 1.515), (0.495, 0.865), (0.515, 0.845)], (0, 0, 0), "Shade", n=16)  # inside
    u = m.node("Bulb", origin=(0, 0, 1.2))
    u.lathe([(0.03, 1.05), (0.035, 1.1), (0.09, 1.16), (0.1, 1.22), (0.08, 1.28), (0.03, 1.31), (0, 1.32)],
            (0, 0, 0), "Bulb", n=10)
    m.floor()
    return m


def dollhouse():
    """Mira's dollhouse: 3.0 wide, 1.2 deep, 3.2 to the ridge, open at the front (-y, engine
    +z) with six rooms on three floors. Empty nodes Room1..Room6 mark the floor centre of
    each room (hall, living, dining, kitchen, pantry, study); RoofDial marks the dial on the
    roof. Root on the floor under the centre."""
    m = mk.Model("Dollhouse")
    b = m.node("House")
    W, D = 3.0, 1.2
    floors = [0.3, 1.15, 2.0]
    fh = 0.8
    b.box((W + 0.2, D + 0.2, 0.3), (0, 0, 0.15), "WoodDark", bevel=0.03, segments=2)               # plinth
    for z in floors[1:] + [2.85]:
        b.box((W, D, 0.05), (0, 0, z - 0.025), "WoodPainted", bevel=0.01)
    for s in (-1, 1):
        b.box((0.06, D, 2.55), (s * (W / 2 - 0.03), 0, 0.3 + 2.55 / 2), "WoodPainted", bevel=0.015, grain="z")
    b.box((W, 0.05, 2.55), (0, D / 2 - 0.025, 0.3 + 2.55 / 2), "WoodPainted", bevel=0)
    b.box((0.05, D - 0.1, 1.7), (0, 0.05, 0.3 + 0.85), "WoodPainted", bevel=0.01, grain="z")     # middle walls
    b.box((0.05, D - 0.1, fh), (0.4, 0.05, 2.0 + fh / 2), "WoodPainted", bevel=0.01, grain="z")
    # the roof: two slopes and gable ends, a chimney
    pitch = math.radians(35)
    half = W / 2 + 0.15
    slope = half / math.cos(pitch)
    for s in (-1, 1):
        b.box((slope, D + 0.2, 0.06), (s * half / 2, 0, 2.85 + half * math.tan(pitch) / 2 + 0.03), "WoodDark",
              bevel=0.02, rot=(0, s * math.degrees(pitch), 0))
    gable = [(-W / 2, 0), (W / 2, 0), (0, W / 2 * math.tan(pitch))]
    b.prism(gable, 0.04, (0, D / 2 - 0.02, 2.85), "WoodPainted", plane="xz", bevel=0)
    b.box((0.22, 0.22, 0.5), (0.8, 0.15, 3.3), "WoodPainted", bevel=0.02, grain="z")
    # window frames cut into the side walls (frames only; the rooms stay open at the front)
    for s in (-1, 1):
        for z in (0.75, 1.6, 2.45):
            b.box((0.02, 0.4, 0.35), (s * (W / 2 + 0.005), 0, z), "WoodDark", bevel=0.005)
    # the dial on the roof's front slope
    b.cyl(0.16, 0.04, (0, -(D / 2 + 0.12), 3.25), "Brass", n=16, axis="y", bevel=0.01)
    for i, (x, z) in enumerate([(-0.75, 0.3), (0.75, 0.3), (-0.75, 1.15), (0.75, 1.15), (-0.55, 2.0),
                                (0.95, 2.0)]):
        m.marker(f"Room{i + 1}", (x, 0, z))
    m.marker("RoofDial", (0, -(D / 2 + 0.14), 3.25))
    m.floor()
    return m


def _head(node, centre, scale=1.0, mouth=0.13, n=20):
    """A pale head facing -y: an egg, hollow black eyes, an open mouth, long black hair."""
    x0, y0, z0 = centre
    k = scale
    prof = [(0, 0), (0.09, 0.015), (0.16, 0.07), (0.195, 0.15), (0.212, 0.25), (0.218, 0.35), (0.208, 0.45),
            (0.17, 0.53), (0.1, 0.585), (0, 0.605)]
    node.lathe([(r * k, z * k) for r, z in prof], (x0, y0, z0 - 0.3 * k), "GhostSkin", n=n)
    for s in (-1, 1):
        node.cyl(0.048 * k, 0.05 * k, (x0 + s * 0.075 * k, y0 - 0.19 * k, z0 + 0.06 * k), "Black", n=10, axis="y",
                 bevel=0.01 * k, radius2=0.038 * k)
        node.box((0.05 * k, 0.26 * k, 0.5 * k), (x0 + s * 0.2 * k, y0 + 0.06 * k, z0 - 0.03 * k), "Hair",
                 bevel=0.02 * k, grain="z")
    node.cyl(0.045 * k, 0.05 * k, (x0, y0 - 0.185 * k, z0 - 0.14 * k), "Black", n=10, axis="y", bevel=0.01 * k,
             rot=None)
    node.box((0.07 * k, 0.05 * k, mouth * k), (x0, y0 - 0.18 * k, z0 - 0.15 * k), "Black", bevel=0.02 * k)
    node.box((0.035 * k, 0.05 * k, 0.08 * k), (x0, y0 - 0.215 * k, z0 - 0.02 * k), "GhostSkin", bevel=0.015 * k)
    node.lathe([(0.2 * k, 0.3 * k), (0.225 * k, 0.42 * k), (0.2 * k, 0.54 * k), (0.12 * k, 0.6 * k),
                (0, 0.625 * k)], (x0, y0 + 0.03 * k, z0 - 0.3 * k), "Hair", n=n)
    node.box((0.4 * k, 0.06 * k, 0.7 * k), (x0, y0 + 0.2 * k, z0 - 0.15 * k), "Hair", bevel=0.02 * k, grain="z")


def face():
    """The face that lunges into the view: a pale head 0.6 high, eyes hollow, mouth open, black
    hair falling past it. Root at the middle of the face; it looks towards -y (engine +z)."""
    m = mk.Model("Face")
    _head(m.node("Head"), (0, 0, 0), scale=1.0, mouth=0.17, n=24)
    return m


def girl():
    """Mira: a girl in a pale nightgown, 2.6 tall, arms hanging, black hair down her back.
    Root on the floor between her feet; she faces -y (engine +z)."""
    m = mk.Model("Girl")
    b = m.node("Body")
    b.lathe([(0, 0.02), (0.5, 0.02), (0.46, 0.4), (0.36, 1.0), (0.27, 1.45), (0.26, 1.7), (0.2, 1.85),
             (0.09, 1.95), (0, 1.96)], (0, 0, 0), "Nightgown", n=16)
    for s in (-1, 1):
        b.cyl(0.06, 0.8, (s * 0.3, 0, 1.42), "Nightgown", n=8, radius2=0.075, rot=(0, s * 8, 0))
        b.cyl(0.045, 0.16, (s * 0.36, 0, 0.95), "GhostSkin", n=8)
        b.cyl(0.05, 0.1, (s * 0.12, -0.02, 0.04), "GhostSkin", n=8)
    b.cyl(0.06, 0.14, (0, 0, 1.98), "GhostSkin", n=8)
    _head(b, (0, 0, 2.27), scale=0.95, mouth=0.06)
    b.box((0.36, 0.08, 0.9), (0, 0.2, 1.75), "Hair", bevel=0.03, grain="z")
    return m


def witch():
    """The witch: a tall stooped woman in dark rags, 4.2 tall, long pale arms, her face
    half behind black hair. Root on the floor; she faces -y (engine +z)."""
    m = mk.Model("Witch")
    b = m.node("Body")
    b.lathe([(0, 0.02), (0.75, 0.02), (0.62, 0.5), (0.45, 1.6), (0.36, 2.6), (0.4, 3.1), (0.3, 3.35),
             (0.12, 3.48), (0, 3.5)], (0, 0.12, 0), "Rags", n=14)
    for s in (-1, 1):
        b.cyl(0.07, 1.7, (s * 0.46, -0.08, 2.35), "Rags", n=8, radius2=0.09, rot=(12, s * 6, 0))
        b.cyl(0.045, 0.7, (s * 0.52, -0.22, 1.25), "GhostSkin", n=8, rot=(10, 0, 0))
        for f in (-1, 0, 1):
            b.cyl(0.012, 0.22, (s * 0.52 + f * 0.03, -0.27, 0.82), "GhostSkin", n=4, bevel=0)
    b.cyl(0.07, 0.3, (0, -0.05, 3.5), "GhostSkin", n=8, rot=(25, 0, 0))
    _head(b, (0, -0.2, 3.78), scale=1.1, mouth=0.2)
    b.box((0.5, 0.1, 1.4), (0, -0.3, 3.3), "Hair", bevel=0.03, grain="z")
    return m


def cloth_figure():
    """The figure under the white cloth: a sheet over a head and shoulders, falling in folds to
    the floor, two dark hollows where the eyes are; 3.6 tall. Root on the floor; faces -y."""
    m = mk.Model("ClothFigure")
    b = m.node("Body")
    n = 20
    b.lathe([(0, 0.01), (1.0, 0.01), (0.96, 0.1), (0.82, 0.6), (0.66, 1.5), (0.6, 2.25), (0.62, 2.55),
             (0.56, 2.78), (0.42, 2.92), (0.31, 3.0), (0.31, 3.12), (0.33, 3.3), (0.29, 3.48), (0.17, 3.6),
             (0, 3.63)], (0, 0, 0), "GhostCloth", n=n)
    for k in range(6):   # folds hanging from the shoulders, inside the hem
        a = math.radians(-90 + (k - 2.5) * 30)
        b.prism([(-0.05, 0.05), (0.05, 0.05), (0.09, 2.3), (-0.09, 2.3)], 0.08,
                (0.6 * math.cos(a), 0.6 * math.sin(a), 0), "GhostCloth", plane="xz", bevel=0.02,
                rot=(0, 0, math.degrees(a) + 90))
    for s in (-1, 1):
        b.cyl(0.06, 0.06, (s * 0.11, -0.31, 3.3), "Black", n=10, axis="y", bevel=0.015)
    return m


# ---------------------------------------------------------------- second set of furniture

def piano():
    """Upright piano, 4.4 wide, 3.0 high, 1.6 deep with its keyboard. Root on the floor under
    the centre of that footprint, front (the keys) at -y (engine +z). `Lid` is the fallboard,
    modelled shut over the keys; its node sits on the hinge at the back of the keys and it
    opens by turning -90 degrees about x (the front edge lifts and it stands against the case)."""
    m = mk.Model("Piano")
    W, H, D = 4.4, 3.0, 1.6
    yb = -0.2                      # the case front above and below the keys
    kb_front = -D / 2 + 0.04       # the front of the keybed
    b = m.node("Case")
    for s in (-1, 1):
        # sides, the cheeks that carry the keyboard, the front legs on toe blocks
        b.box((0.12, D / 2 - yb, H - 0.06), (s * (W / 2 - 0.06), (D / 2 + yb) / 2, (H - 0.06) / 2), "WoodDark",
              bevel=0.02, grain="z")
        b.box((0.14, yb - kb_front + 0.04, 0.42), (s * (W / 2 - 0.07), (kb_front + yb) / 2, 1.98), "WoodDark",
              bevel=0.03, segments=2, grain="y")
        b.lathe([(0.07, 0.1), (0.09, 0.16), (0.06, 0.5), (0.085, 1.1), (0.07, 1.5), (0.09, 1.66), (0.09, 1.77)],
                (s * (W / 2 - 0.1), -D / 2 + 0.14, 0), "WoodDark", n=8)
        b.box((0.18, 0.5, 0.1), (s * (W / 2 - 0.1), -D / 2 + 0.3, 0.05), "WoodDark", bevel=0.02, grain="y")
    iw = W - 0.24                  # between the sides
    b.box((W + 0.06, D / 2 - yb + 0.08, 0.1), (0, (D / 2 + yb) / 2 - 0.02, H - 0.05), "WoodDark", bevel=0.03,
          segments=2)                                                                             # top
    b.box((iw, 0.06, H - 0.1), (0, D / 2 - 0.05, (H - 0.1) / 2), "WoodDark", bevel=0)              # back
    # lower front board with a raised panel, the plinth, three pedals
    b.box((iw, 0.06, 1.67), (0, yb, 0.1 + 0.835), "WoodDark", bevel=0.01, grain="x")
    b.box((iw - 0.5, 0.03, 1.05), (0, yb - 0.04, 0.9), "WoodDark", bevel=0.015, grain="x")
    b.box((iw, 0.1, 0.12), (0, yb - 0.02, 0.06), "WoodDark", bevel=0.02)
    for x in (-0.28, 0, 0.28):
        b.box((0.07, 0.34, 0.035), (x, yb - 0.2, 0.2), "Brass", bevel=0.012, grain="y", rot=(-6, 0, 0))
    # keybed, key slip, the keys (52 naturals, 36 sharps) and the felt behind them
    b.box((iw, yb - kb_front, 0.1), (0, (kb_front + yb) / 2, 1.82), "WoodDark", bevel=0)
    b.box((iw, 0.05, 0.16), (0, kb_front - 0.01, 1.86), "WoodDark", bevel=0.02)
    kw, n_white = (iw - 0.06) / 52, 52
    x0 = -(iw - 0.06) / 2
    key_len = (yb - 0.08) - (kb_front + 0.02)
    kc = (kb_front + 0.02 + yb - 0.08) / 2
    for i in range(n_white):
        b.box((kw - 0.008, key_len, 0.06), (x0 + (i + 0.5) * kw, kc, 1.9), "Porcelain", bevel=0, grain="y")
    # sharps follow the octave pattern from A: A# . C# D# . F# G# (a sharp after every natural
    # whose note is A, C, D, F or G)
    names = "ABCDEFG"
    for i in range(n_white - 1):
        if names[i % 7] in "ACDFG":
            b.box((kw * 0.55, key_len * 0.6, 0.07), (x0 + (i + 1) * kw, kc + key_len * 0.2, 1.96), "Black",
                  bevel=0, grain="y")
    b.box((iw, 0.06, 0.05), (0, yb - 0.05, 1.94), "Black", bevel=0)                               # felt
    # upper front: two raised panels
    b.box((iw, 0.05, H - 0.1 - 2.02), (0, yb, 2.02 + (H - 2.12) / 2), "WoodDark", bevel=0.01)
    for s in (-1, 1):
        b.box((1.7, 0.03, 0.62), (s * 0.95, yb - 0.035, 2.52), "WoodDark", bevel=0.012)
    # the fallboard, shut: it lies over the keys, hinged at its back edge (its top) along x
    hy, hz = yb - 0.06, 2.2
    lid = m.node("Lid", origin=(0, hy, hz), moving=True)
    ll = hy - (kb_front - 0.02)
    lid.box((iw - 0.04, ll, 0.05), (0, hy - ll / 2, hz - 0.025), "WoodDark", bevel=0.015, segments=2)
    lid.box((iw - 0.04, 0.05, 0.14), (0, kb_front - 0.02 + 0.025, hz - 0.09), "WoodDark", bevel=0.015)
    for s in (-1, 1):
        lid.cyl(0.015, 0.3, (s * 1.2, hy, hz), "Brass", n=6, axis="x", bevel=0)
    lid.box((0.14, 0.01, 0.06), (0, kb_front - 0.047, hz - 0.08), "Brass", bevel=0.004)           # lock plate
    m.floor()
    return m


def grandfather_clock():
    """Longcase clock, 1.1 wide, 5.2 high, 0.9 deep. Root on the floor under the centre, the
    dial at -y (engine +z). `Pendulum` hangs from its node at the suspension (height 3.95)
    and swings about the front-back axis; the trunk leaves room for about 6 degrees
    either way. `HourHand` and `MinuteHand` have their nodes on the dial's centre and turn
    about the same axis; they stand at ten past three, like every clock in the house."""
    m = mk.Model("GrandfatherClock")
    c = m.node("Case")
    # base and plinth, with a raised panel
    c.box((1.1, 0.9, 0.2), (0, 0, 0.1), "WoodDark", bevel=0.03, segments=2)
    c.box((1.0, 0.8, 1.1), (0, 0, 0.75), "WoodDark", bevel=0.015, grain="z")
    c.box((0.7, 0.03, 0.75), (0, -0.41, 0.75), "WoodDark", bevel=0.015, grain="z")
    c.box((1.06, 0.86, 0.08), (0, 0, 1.34), "WoodDark", bevel=0.025, segments=2)
    # the trunk: sides, back, and a door frame round a window that shows the pendulum
    t0, t1 = 1.38, 3.62
    for s in (-1, 1):
        c.box((0.08, 0.7, t1 - t0), (s * 0.38, 0, (t0 + t1) / 2), "WoodDark", bevel=0.012, grain="z")
        c.box((0.12, 0.05, t1 - t0), (s * 0.28, -0.33, (t0 + t1) / 2), "WoodDark", bevel=0.012, grain="z")
        c.box((0.02, 0.02, 1.7), (s * 0.215, -0.35, 2.5), "Brass", bevel=0.006, grain="z")
    c.box((0.7, 0.05, t1 - t0), (0, 0.32, (t0 + t1) / 2), "WoodDark", bevel=0, grain="z")
    for zc, hh in ((t0 + 0.14, 0.28), (t1 - 0.14, 0.28)):
        c.box((0.46, 0.05, hh), (0, -0.33, zc), "WoodDark", bevel=0.012)
    c.lathe([(0.025, 0), (0.03, 0.03), (0.02, 0.05), (0, 0.06)], (0.27, -0.355, 2.5), "Brass", n=6, rot=(90, 0, 0))
    c.box((1.0, 0.8, 0.1), (0, 0, t1 + 0.05), "WoodDark", bevel=0.025, segments=2)
    # the hood: sides, back, columns, the dial and its frame, cornice and pediment
    h0, h1 = 3.72, 4.95
    for s in (-1, 1):
        c.box((0.06, 0.78, h1 - h0), (s * 0.47, 0.02, (h0 + h1) / 2), "WoodDark", bevel=0.012, grain="z")
        c.lathe([(0.05, 0), (0.06, 0.05), (0.035, 0.1), (0.035, 1.13), (0.06, 1.18), (0.05, 1.23)],
                (s * 0.45, -0.39, h0), "WoodDark", n=8)
    c.box((0.9, 0.05, h1 - h0), (0, 0.38, (h0 + h1) / 2), "WoodDark", bevel=0)
    dz = 4.5                                   # the dial's centre
    c.box((0.84, 0.04, 0.06), (0, -0.38, h0 + 0.03), "WoodDark", bevel=0.01)
    c.box((0.84, 0.04, 0.06), (0, -0.38, h1 - 0.03), "WoodDark", bevel=0.01)
    c.box((0.84, 0.03, h1 - h0 - 0.1), (0, -0.34, (h0 + h1) / 2), "WoodDark", bevel=0, grain="z")
    c.box((0.8, 0.03, 0.8), (0, -0.36, dz), "Brass", bevel=0.01)
    c.cyl(0.33, 0.02, (0, -0.37, dz), "Porcelain", n=24, axis="y", bevel=0.005)
    for k in range(12):
        a = math.radians(30 * k)
        c.box((0.018, 0.006, 0.06), (0.28 * math.sin(a), -0.381, dz + 0.28 * math.cos(a)), "Black", bevel=0,
              rot=(0, 30 * k, 0))
    for s in (-1, 1):
        c.cyl(0.018, 0.01, (s * 0.11, -0.381, dz - 0.13), "Black", n=6, axis="y", bevel=0)      # winding holes
    c.cyl(0.02, 0.03, (0, -0.39, dz), "Brass", n=8, axis="y", bevel=0)
    c.box((1.12, 0.92, 0.08), (0, 0.0, h1 + 0.04), "WoodDark", bevel=0.025, segments=2)
    c.prism([(-0.52, 0), (0.52, 0), (0.3, 0.12), (0, 0.17), (-0.3, 0.12)], 0.06, (0, -0.42, h1 + 0.03),
            "WoodDark", plane="xz", bevel=0.012)
    c.box((1.0, 0.76, 0.14), (0, 0.05, h1 + 0.13), "WoodDark", bevel=0.02)
    # the pendulum: rod and bob below the suspension, baked as a moving part (against itself
    # only): baked with the case it would be as dark as the trunk and not read through the window
    pz = 3.95
    py = -0.16
    pn = m.node("Pendulum", origin=(0, py, pz), moving=True)
    pn.box((0.03, 0.012, 2.0), (0, py, pz - 1.0), "Brass", bevel=0, grain="z")
    pn.cyl(0.13, 0.04, (0, py, pz - 2.02), "Brass", n=16, axis="y", bevel=0.012)
    # the hands at ten past three (seen from the front: 3 is +x, 12 is +z)
    for name, angle, shape in (("HourHand", 95, [(0, -0.05), (0.028, 0.1), (0, 0.19), (-0.028, 0.1)]),
                               ("MinuteHand", 60, [(0, -0.07), (0.02, 0.17), (0, 0.3), (-0.02, 0.17)])):
        y = -0.392 if name == "HourHand" else -0.4
        hn = m.node(name, origin=(0, y, dz))
        hn.prism(shape, 0.006, (0, y, dz), "Black", plane="xz", bevel=0, rot=(0, angle, 0))
    m.floor()
    return m


ARMCHAIR_FEET = [(sx * 0.88, sy * 0.85) for sy in (-1, 1) for sx in (-1, 1)]


def armchair():
    """Upholstered wing armchair, 2.2 wide, 2.6 high, 2.2 deep, seat cushion top at 1.2.
    Root on the floor under the centre; the sitter faces -y (engine +z), the back is at +y."""
    m = mk.Model("Armchair")
    c = m.node("Chair")
    for x, y in ARMCHAIR_FEET:
        c.lathe([(0.05, 0), (0.065, 0.04), (0.08, 0.16), (0.07, 0.3), (0.09, 0.34)], (x, y, 0), "WoodDark", n=8)
    c.box((2.0, 1.9, 0.6), (0, 0, 0.62), "Upholstery", bevel=0.06, segments=2)                      # seat base
    c.box((1.4, 1.55, 0.3), (0, -0.12, 1.05), "Upholstery", bevel=0.1, segments=2)                 # cushion
    c.box((1.38, 0.05, 0.3), (0, -0.9, 1.05), "Upholstery", bevel=0.02)                            # its front welt
    for s in (-1, 1):
        c.box((0.32, 1.95, 0.85), (s * 0.86, 0.0, 1.2), "Upholstery", bevel=0.06, segments=2, grain="y")
        c.cyl(0.21, 1.95, (s * 0.88, 0.0, 1.62), "Upholstery", n=12, axis="y", bevel=0.05, grain="y")   # scroll
        c.cyl(0.18, 0.04, (s * 0.88, -0.985, 1.6), "Upholstery", n=12, axis="y", bevel=0.015)     # scroll face
        # wings from the arm to the top of the back
        c.prism([(0.55, 0), (0.95, 0), (0.95, 1.05), (0.6, 1.1), (0.3, 0.95), (0.2, 0.5)], 0.2,
                (s * 0.93, -0.06, 1.5), "Upholstery", plane="yz", bevel=0.06, segments=2, grain="z")
    c.box((1.86, 0.32, 1.9), (0, 0.8, 1.6), "Upholstery", bevel=0.12, segments=3, grain="z", rot=(-8, 0, 0))
    c.box((1.4, 0.22, 1.2), (0, 0.6, 1.7), "Upholstery", bevel=0.1, segments=2, grain="z", rot=(-8, 0, 0))
    m.floor()
    return m


def armchair_sheeted():
    """The armchair under a dust sheet: the same footprint and height (2.2 x 2.6 x 2.2), the
    sheet over the back, wings and arms, hanging in folds to just above the floor, the turned
    feet showing beneath. Root on the floor under the centre, front at -y (engine +z)."""
    m = mk.Model("ArmchairSheeted")
    c = m.node("Sheet")
    for x, y in ARMCHAIR_FEET:
        c.lathe([(0.05, 0), (0.065, 0.04), (0.08, 0.16), (0.075, 0.3)], (x, y, 0), "WoodDark", n=8)
    c.box((2.22, 2.12, 0.08), (0, -0.02, 0.26), "Linen", bevel=0.03)                               # the hem
    # the skirt flares a little towards the hem: a square frustum
    c.cyl(1.56, 0.98, (0, 0, 0.74), "Linen", n=4, radius2=1.47, bevel=0.08, segments=2, grain="z", rot=(0, 0, 45))
    c.box((1.5, 1.7, 0.2), (0, -0.1, 1.14), "Linen", bevel=0.09, segments=2)                        # over the seat
    for s in (-1, 1):
        c.box((0.44, 2.06, 0.5), (s * 0.86, -0.02, 1.42), "Linen", bevel=0.2, segments=3, grain="y")
        c.prism([(0.5, 0), (1.0, 0), (1.0, 1.1), (0.6, 1.16), (0.25, 0.98), (0.1, 0.45)], 0.26,
                (s * 0.95, -0.06, 1.4), "Linen", plane="yz", bevel=0.1, segments=2, grain="z")
    c.box((2.04, 0.42, 2.0), (0, 0.8, 1.56), "Linen", bevel=0.18, segments=3, grain="z", rot=(-7, 0, 0))
    # folds hanging down the front and the sides
    for x, y, h in ((-0.55, -1.06, 0.9), (0.1, -1.07, 0.95), (0.6, -1.06, 0.85), (-1.11, -0.4, 1.1),
                    (-1.11, 0.5, 1.2), (1.11, -0.3, 1.15), (1.11, 0.55, 1.05)):
        c.cyl(0.09, h, (x, y, 0.24 + h / 2), "Linen", n=6, radius2=0.025, bevel=0.0, grain="z")
    m.floor()
    return m


def cot():
    """Tobias's cot: 2.4 wide, 3.6 long (along y, engine z, like the bed), 2.2 high, painted,
    barred on all four sides. Root on the floor under the centre. `DropSide` is the barred side
    at -x (engine +x), its node at its closed position; it slides down along z (engine y) by
    up to 0.8, its top rail then standing at 1.15 above the floor."""
    m = mk.Model("Cot")
    W, L, H = 2.4, 3.6, 2.2
    px, py = W / 2 - 0.06, L / 2 - 0.06            # post centres
    rail_lo, rail_hi = 0.72, 1.95
    f = m.node("Frame")
    for sx in (-1, 1):
        for sy in (-1, 1):
            f.box((0.12, 0.12, H - 0.2), (sx * px, sy * py, 0.1 + (H - 0.2) / 2), "WoodPainted", bevel=0.02,
                  grain="z")
            f.lathe([(0.05, H - 0.1), (0.065, H - 0.07), (0.05, H - 0.02), (0, H)], (sx * px, sy * py, 0),
                    "WoodPainted", n=8)
            f.cyl(0.06, 0.04, (sx * px, sy * py, 0.06), "Iron", n=8, axis="x", bevel=0)       # castors
            f.box((0.02, 0.1, 0.06), (sx * px, sy * py, 0.1), "Iron", bevel=0)
    def bars(node, axis, fixed, length, z0, z1, spacing=0.2):
        count = int(length / spacing)
        for k in range(count):
            t = -length / 2 + (k + 0.5) * length / count
            c = (fixed, t, (z0 + z1) / 2) if axis == "y" else (t, fixed, (z0 + z1) / 2)
            node.cyl(0.026, z1 - z0, c, "WoodPainted", n=6, bevel=0, caps=False)
    # the fixed side (+x) and the two ends, with their rails
    for zc, hh in ((rail_lo, 0.14), (rail_hi, 0.1)):
        f.box((0.08, 2 * py - 0.12, hh), (px, 0, zc), "WoodPainted", bevel=0.02, grain="y")
        for sy in (-1, 1):
            f.box((2 * px - 0.12, 0.08, hh), (0, sy * py, zc), "WoodPainted", bevel=0.02, grain="x")
    bars(f, "y", px, 2 * py - 0.12, rail_lo + 0.07, rail_hi - 0.05)
    for sy in (-1, 1):
        bars(f, "x", sy * py, 2 * px - 0.12, rail_lo + 0.07, rail_hi - 0.05)
        f.box((2 * px - 0.12, 0.06, 0.22), (0, sy * py, rail_hi + 0.12), "WoodPainted", bevel=0.02)   # end boards
    f.box((2 * px - 0.1, 2 * py - 0.1, 0.04), (0, 0, rail_lo + 0.02), "WoodRaw", bevel=0)              # the base
    f.box((W - 0.36, L - 0.36, 0.22), (0, 0, rail_lo + 0.15), "Linen", bevel=0.07, segments=2)        # mattress
    f.box((1.1, 0.6, 0.12), (0, py - 0.5, rail_lo + 0.31), "Linen", bevel=0.05, segments=2)           # pillow
    f.box((W - 0.32, L * 0.55, 0.05), (0, -L * 0.18, rail_lo + 0.285), "Linen", bevel=0.02, grain="y")  # blanket
    d = m.node("DropSide", origin=(-px, 0, rail_lo), moving=True)
    for zc, hh in ((rail_lo, 0.14), (rail_hi, 0.1)):
        d.box((0.08, 2 * py - 0.12, hh), (-px, 0, zc), "WoodPainted", bevel=0.02, grain="y")
    bars(d, "y", -px, 2 * py - 0.12, rail_lo + 0.07, rail_hi - 0.05)
    m.floor()
    return m


def stove():
    """Cast-iron kitchen range, 2.4 wide, 1.6 deep, hotplate at 2.05, on four feet, with a
    kettle on the hob and its flue pipe rising from the back to 3.3 and turning into the wall
    behind (+y, engine -z). Root on the floor under the centre of the body, front at -y
    (engine +z). Left: the firebox and ash-pit doors (fixed); right: `OvenDoor`, hinged on its
    right-hand edge (seen from the front), its node on the hinge axis at the door's foot; it
    opens by turning about z (engine y) towards the front."""
    m = mk.Model("Stove")
    W, D = 2.4, 1.6
    b = m.node("Body")
    fy = -(D / 2 - 0.1)                       # the front face of the body
    z0, z1 = 0.22, 1.96                        # the body between the feet and the hotplate
    ox0, ox1, oz0, oz1 = 0.0, 0.9, 0.38, 1.36  # the oven opening
    for x, y in ((-1.0, -0.55), (1.0, -0.55), (-1.0, 0.55), (1.0, 0.55)):
        b.lathe([(0.07, 0), (0.1, 0.04), (0.09, 0.12), (0.12, 0.2), (0.12, z0 + 0.02)], (x, y, 0), "Iron", n=8)
    b.box((W - 0.1, D - 0.2, 0.14), (0, 0, z0 + 0.07), "Iron", bevel=0.02)                  # plinth
    # the body round the oven opening: the left part, the strips right, above and below
    b.box((1.15 + ox0 - 0.05, D - 0.2, z1 - z0), ((-1.15 + ox0 - 0.05) / 2, 0, (z0 + z1) / 2), "Iron",
          bevel=0.02, grain="z")
    b.box((1.15 - ox1, D - 0.2, z1 - z0), ((1.15 + ox1) / 2, 0, (z0 + z1) / 2), "Iron", bevel=0.02, grain="z")
    b.box((ox1 - ox0 + 0.1, D - 0.2, z1 - oz1), ((ox0 + ox1) / 2, 0, (oz1 + z1) / 2), "Iron", bevel=0)
    b.box((ox1 - ox0 + 0.1, D - 0.2, oz0 - z0), ((ox0 + ox1) / 2, 0, (z0 + oz0) / 2), "Iron", bevel=0)
    b.box((ox1 - ox0, 0.05, oz1 - oz0), ((ox0 + ox1) / 2, 0.5, (oz0 + oz1) / 2), "Black", bevel=0)  # oven back
    b.box((ox1 - ox0, 0.9, 0.03), ((ox0 + ox1) / 2, 0.05, oz0 + 0.3), "Iron", bevel=0)              # oven shelf
    # hotplate, two rings with lids, the brass towel rail
    b.box((W, D, 0.09), (0, 0, z1 + 0.045), "Iron", bevel=0.025, segments=2)
    for x in (-0.55, 0.5):
        b.cyl(0.3, 0.02, (x, -0.1, z1 + 0.1), "Iron", n=16, bevel=0.006)
        b.cyl(0.24, 0.025, (x, -0.1, z1 + 0.12), "Steel", n=16, bevel=0.008)
        b.box((0.1, 0.02, 0.02), (x, -0.1, z1 + 0.14), "Iron", bevel=0.005)
    b.box((W - 0.2, 0.06, 0.3), (0, D / 2 - 0.03, z1 + 0.24), "Iron", bevel=0.02)               # back plate
    for s in (-1, 1):
        b.box((0.05, 0.14, 0.05), (s * 1.05, -(D / 2 + 0.02), z1 - 0.1), "Brass", bevel=0.01, grain="y")
    b.cyl(0.03, 2.2, (0, -(D / 2 + 0.07), z1 - 0.1), "Brass", n=8, axis="x", bevel=0.008, grain="x")
    # firebox door with vents, ash-pit door below, a damper knob
    for zc, hh in ((1.2, 0.6), (0.55, 0.3)):
        b.box((0.7, 0.05, hh), (-0.6, fy - 0.025, zc), "Iron", bevel=0.015)
        b.box((0.56, 0.03, hh - 0.14), (-0.6, fy - 0.06, zc), "Iron", bevel=0.012)
        b.lathe([(0.03, 0), (0.035, 0.04), (0.028, 0.07), (0, 0.08)], (-0.32, fy - 0.07, zc), "Brass", n=8,
                rot=(90, 0, 0))
    for k in range(4):
        b.box((0.06, 0.01, 0.22), (-0.75 + k * 0.09, fy - 0.078, 1.2), "Black", bevel=0)
    b.cyl(0.05, 0.06, (-0.6, fy - 0.03, 1.75), "Brass", n=8, axis="y", bevel=0.01)
    # the kettle on the left ring
    b.lathe([(0.2, 0), (0.24, 0.04), (0.25, 0.14), (0.2, 0.26), (0.1, 0.3), (0.06, 0.34), (0, 0.35)],
            (-0.55, -0.1, z1 + 0.145), "Iron", n=12)
    b.cyl(0.04, 0.3, (-0.3, -0.1, z1 + 0.3), "Iron", n=6, radius2=0.02, bevel=0, rot=(0, 55, 0))
    b.torus(0.15, 0.015, (-0.55, -0.1, z1 + 0.5), "Iron", n=10, m=4, rot=(0, 0, 90), flatten=1.0)
    # the flue pipe: up from the back and into the wall
    fx, fyb = 0.75, 0.5
    b.cyl(0.2, 0.08, (fx, fyb, z1 + 0.13), "Iron", n=12, bevel=0.015)
    b.cyl(0.15, 1.1, (fx, fyb, z1 + 0.6), "Iron", n=12, bevel=0, grain="z", caps=False)
    b.lathe([(0.15, 0), (0.17, 0.02), (0.17, 0.08), (0.15, 0.1)], (fx, fyb, z1 + 0.7), "Iron", n=12)
    b.cyl(0.15, 0.3, (fx, fyb, 3.15), "Iron", n=12, bevel=0.0, caps=True)
    b.cyl(0.15, 0.45, (fx, fyb + 0.2, 3.15), "Iron", n=12, axis="y", bevel=0, grain="y")
    b.cyl(0.2, 0.04, (fx, D / 2 + 0.02, 3.15), "Iron", n=12, axis="y", bevel=0.01)             # wall collar
    # the oven door, hinged at its right-hand edge (+x, seen from the front)
    hx = ox1 + 0.05
    dw, dh = ox1 - ox0 + 0.1, oz1 - oz0 + 0.1
    d = m.node("OvenDoor", origin=(hx, fy - 0.05, oz0 - 0.05), moving=True)
    xc = hx - dw / 2
    d.box((dw, 0.05, dh), (xc, fy - 0.025, oz0 - 0.05 + dh / 2), "Iron", bevel=0.015)
    d.box((dw - 0.16, 0.03, dh - 0.16), (xc, fy - 0.06, oz0 - 0.05 + dh / 2), "Iron", bevel=0.012)
    d.cyl(0.1, 0.03, (xc, fy - 0.08, oz1 - 0.2), "Brass", n=14, axis="y", bevel=0.008)          # thermometer
    d.cyl(0.08, 0.01, (xc, fy - 0.095, oz1 - 0.2), "Porcelain", n=14, axis="y", bevel=0)
    d.box((0.006, 0.004, 0.06), (xc + 0.01, fy - 0.101, oz1 - 0.18), "Black", bevel=0, rot=(0, 30, 0))
    d.box((0.05, 0.05, 0.3), (hx - dw + 0.09, fy - 0.08, oz0 - 0.05 + dh / 2), "Brass", bevel=0.015, grain="z")
    for zc in (oz0 + 0.1, oz1 - 0.1):
        d.cyl(0.03, 0.16, (hx, fy - 0.03, zc), "Iron", n=6, bevel=0)                             # hinge knuckles
    m.floor()
    occ = m.occluder("Wall")
    occ.box((6, 0.4, 6), (0, D / 2 + 0.2, 3), "Black", bevel=0)
    return m


def jar(node, x, y, z, h=0.32, r=0.11, fill="Preserve", top="Linen", n=6):
    """A preserving jar standing at (x, y, z): glass full of jam or pickles under a cloth
    cover tied at the neck (top="Linen") or a screw lid (top="Iron"). A few dozen triangles:
    there are many of them."""
    node.lathe([(r, 0), (r, h - 0.07), (r * 0.78, h - 0.03), (0, h - 0.03)], (x, y, z), fill, n=n)
    if top == "Linen":
        node.lathe([(r * 1.0, h - 0.09), (r * 0.82, h - 0.01), (0, h + 0.005)], (x, y, z), "Linen", n=n)
    else:
        node.cyl(r * 0.82, 0.05, (x, y, z + h - 0.035), top, n=n, bevel=0)


def bottle(node, x, y, z, h=0.5, r=0.07, n=6):
    node.lathe([(r, 0), (r, h * 0.62), (r * 0.35, h * 0.8), (r * 0.35, h), (0, h)], (x, y, z), "Black", n=n)


# the same jars along every shelf, without random numbers: (height, radius, fill, top, gap after)
JARS = [(0.36, 0.13, "Preserve", "Linen", 0.06), (0.3, 0.12, "Preserve", "Linen", 0.05),
        (0.4, 0.14, "Pickle", "Iron", 0.1), (0.36, 0.13, "Preserve", "Linen", 0.04),
        (0.32, 0.12, "Preserve", "Brass", 0.3), (0.38, 0.13, "Pickle", "Linen", 0.06)]


def jar_row(node, x0, x1, y, z, start=0, front=0.0):
    """Jars side by side from x0 to x1 on a shelf top at height z."""
    x, k = x0, start
    while True:
        h, r, fill, top, gap = JARS[k % len(JARS)]
        if x + 2 * r > x1:
            break
        jar(node, x + r, y + front * ((k * 7) % 3 - 1), z, h, r, fill, top)
        x += 2 * r + gap
        k += 1


def jam_shelf():
    """A pantry wall shelf 7.0 wide and 1.1 deep, a board 0.15 thick on five iron brackets,
    with a row of jam and pickle jars. Root at the centre of the board's underside; the back
    edge is against the wall at +y (engine -z), the front at -y."""
    m = mk.Model("JamShelf")
    b = m.node("Shelf")
    L, D, T = 7.0, 1.1, 0.15
    b.box((L, D, T), (0, 0, T / 2), "WoodDark", bevel=0.025, segments=2, grain="x")
    b.box((L - 0.1, 0.04, 0.06), (0, -D / 2 + 0.06, T + 0.03), "WoodDark", bevel=0.01)        # lip
    for k in range(5):
        x = -L / 2 + 0.3 + k * (L - 0.6) / 4
        b.prism([(D / 2, 0), (D / 2 - 0.8, 0), (D / 2 - 0.8, -0.05), (D / 2 - 0.05, -0.7), (D / 2, -0.7)], 0.05,
                (x, 0, 0), "Iron", plane="yz", bevel=0.006)
    jar_row(b, -L / 2 + 0.12, L / 2 - 0.12, 0.08, T, front=0.1)
    occ = m.occluder("Wall")
    occ.box((10, 0.4, 6), (0, D / 2 + 0.2, 0), "Black", bevel=0)
    return m


def shelves():
    """Cellar storage shelving, 3.5 wide, 4.0 high with what stands on top, 1.0 deep, in raw
    wood: four posts, five boards (the top one at 3.6), crossed braces at the back; jars, bottles, a crate and tins on the boards. Root on
    the floor under the centre, front at -y (engine +z). Two side by side make 7.0."""
    m = mk.Model("Shelves")
    s = m.node("Shelving")
    W, H, D = 3.5, 4.0, 1.0
    boards = [0.25, 1.1, 1.95, 2.8, 3.6]
    post = boards[-1] + 0.06
    for sx in (-1, 1):
        for sy in (-1, 1):
            s.box((0.09, 0.09, post), (sx * (W / 2 - 0.045), sy * (D / 2 - 0.045), post / 2), "WoodRaw",
                  bevel=0.015, grain="z")
        s.box((0.05, D - 0.18, 0.12), (sx * (W / 2 - 0.045), 0, 0.12), "WoodRaw", bevel=0.01, grain="y")
    for z in boards:
        s.box((W - 0.02, D - 0.04, 0.06), (0, 0, z - 0.03), "WoodRaw", bevel=0.01, grain="x")
    # crossed braces at the back, between the second and the top board
    ang = math.degrees(math.atan2(boards[3] - boards[1], W - 0.2))
    length = math.hypot(W - 0.2, boards[3] - boards[1])
    for sgn in (-1, 1):
        s.box((length, 0.03, 0.1), (0, D / 2 - 0.015, (boards[1] + boards[3]) / 2), "WoodRaw", bevel=0.008,
              rot=(0, sgn * ang, 0))
    # what is stored: each board its own mix
    jar_row(s, -W / 2 + 0.1, 0.3, 0.0, boards[3], start=0, front=0.12)
    for k in range(5):
        bottle(s, 0.55 + k * 0.2, 0.15 - 0.1 * (k % 2), boards[3], h=0.46 + 0.04 * (k % 3))
    jar_row(s, -W / 2 + 0.15, -0.4, 0.05, boards[2], start=2, front=0.1)
    s.box((1.0, 0.7, 0.5), (0.45, 0.0, boards[2] + 0.25), "WoodRaw", bevel=0.015, grain="x")          # crate
    for zc in (boards[2] + 0.14, boards[2] + 0.36):
        s.box((1.02, 0.72, 0.06), (0.45, 0.0, zc), "WoodDark", bevel=0.01, grain="x")
    for k in range(3):
        s.cyl(0.12, 0.24, (1.05 + k * 0.26, -0.1 + 0.1 * k, boards[2] + 0.12), "Iron", n=10, bevel=0.01)   # tins
    jar_row(s, 0.2, W / 2 - 0.1, -0.05, boards[1], start=4, front=0.12)
    s.box((1.2, 0.8, 0.18), (-0.95, 0.0, boards[1] + 0.09), "Linen", bevel=0.06, segments=2)         # folded sacks
    s.box((1.0, 0.7, 0.14), (-0.9, 0.05, boards[1] + 0.25), "Linen", bevel=0.05, segments=2)
    for k in range(4):
        bottle(s, -1.3 + k * 0.32, 0.05 * (k % 2), boards[0], h=0.55, r=0.08)
    s.box((1.2, 0.8, 0.6), (0.9, 0.0, boards[0] + 0.3), "WoodRaw", bevel=0.015, grain="x")           # a box
    jar_row(s, -W / 2 + 0.2, -0.2, -0.1, boards[4], start=1)
    m.floor()
    return m


def knife_rack():
    """Kitchen knife rack for the wall: a board 2.0 wide and 0.6 high, a slotted rail on
    spacers along its top, five knives hanging blade down in the slots and a gap with two
    empty hooks where the cleaver hung. Root on the wall at the middle of the board's back;
    it faces -y (engine +z)."""
    m = mk.Model("KnifeRack")
    r = m.node("Rack")
    W, H, T = 2.0, 0.6, 0.05
    r.box((W, T, H), (0, -T / 2, 0), "WoodDark", bevel=0.015, segments=2, grain="x")
    for x in (-0.9, 0.9):
        r.box((0.08, 0.1, 0.1), (x, -T - 0.05, 0.2), "WoodDark", bevel=0.01)
        r.cyl(0.018, 0.01, (x, -0.151, 0.2), "Brass", n=6, axis="y", bevel=0)                      # screws
    r.box((W - 0.04, 0.12, 0.08), (0, -T - 0.16, 0.2), "WoodDark", bevel=0.015, grain="x")          # slotted rail
    # knives: (x, blade length, blade width, handle length)
    for x, bl, bw, hl in ((-0.78, 0.5, 0.1, 0.22), (-0.58, 0.38, 0.07, 0.2), (-0.38, 0.56, 0.12, 0.24),
                          (0.42, 0.3, 0.05, 0.18), (0.66, 0.45, 0.06, 0.2)):
        blade = [(-0.012, 0), (bw - 0.012, 0), (bw - 0.012, -bl * 0.7), (0.004, -bl), (-0.012, -bl + 0.02)]
        r.prism(blade, 0.012, (x - bw / 2, -T - 0.16, 0.16), "Steel", plane="xz", bevel=0.003)
        r.box((0.05, 0.05, hl), (x, -T - 0.16, 0.24 + hl / 2), "WoodDark", bevel=0.012, grain="z")
        r.cyl(0.008, 0.052, (x, -T - 0.16, 0.24 + hl * 0.6), "Brass", n=6, axis="x", bevel=0)
    for x in (-0.02, 0.16):                                                                          # empty hooks
        r.cyl(0.012, 0.1, (x, -T - 0.05, -0.12), "Iron", n=6, axis="y", bevel=0)
        r.cyl(0.012, 0.05, (x, -T - 0.1, -0.1), "Iron", n=6, bevel=0)
    occ = m.occluder("Wall")
    occ.box((4, 0.4, 4), (0, 0.2, 0), "Black", bevel=0)
    return m


def fuse_board():
    """The cellar fuse board: a board 1.4 wide and 1.8 high on the wall, an iron fuse box with
    porcelain fuse carriers behind `Door`, a main switch with its lever above, cables up the
    wall and a meter. Root on the wall at the middle of the board's back; it faces -y (engine
    +z). `Door` is hinged on its left-hand edge seen from the front; its node is on the hinge
    axis at the door's foot."""
    m = mk.Model("FuseBoard")
    b = m.node("Board")
    W, H, T = 1.4, 1.8, 0.05
    b.box((W, T, H), (0, -T / 2, 0), "WoodDark", bevel=0.015, segments=2, grain="z")
    # the fuse box: back, four walls, open at the front
    bx0, bx1, bz0, bz1, bd = -0.5, 0.5, -0.75, 0.2, 0.14
    yb = -T
    b.box((bx1 - bx0, 0.02, bz1 - bz0), ((bx0 + bx1) / 2, yb - 0.01, (bz0 + bz1) / 2), "Iron", bevel=0)
    for x in (bx0, bx1):
        b.box((0.03, bd, bz1 - bz0), (x, yb - bd / 2, (bz0 + bz1) / 2), "Iron", bevel=0.008, grain="z")
    for z in (bz0, bz1):
        b.box((bx1 - bx0 + 0.03, bd, 0.03), ((bx0 + bx1) / 2, yb - bd / 2, z), "Iron", bevel=0.008)
    for row, zc in enumerate((-0.1, -0.5)):
        b.box((0.82, 0.02, 0.04), (0, yb - 0.03, zc + 0.12), "Brass", bevel=0)                  # bus bar
        for k in range(5):
            x = -0.32 + k * 0.16
            if row == 1 and k == 3:
                continue                                                                         # one is missing
            b.box((0.11, 0.07, 0.2), (x, yb - 0.06, zc), "Porcelain", bevel=0.012, grain="z")
            b.box((0.05, 0.02, 0.05), (x, yb - 0.1, zc), "Black", bevel=0)
    b.box((0.06, 0.03, 0.08), (0.16, yb - 0.035, -0.5), "Brass", bevel=0)                       # bare contacts
    # the main switch, its lever, the meter, the cables
    b.box((0.36, 0.16, 0.36), (-0.25, yb - 0.08, 0.52), "Iron", bevel=0.02)
    b.cyl(0.02, 0.28, (-0.06, yb - 0.1, 0.5), "Iron", n=6, axis="x", bevel=0)
    b.box((0.04, 0.04, 0.24), (0.1, yb - 0.1, 0.6), "Iron", bevel=0.01, grain="z", rot=(0, -25, 0))
    b.cyl(0.035, 0.1, (0.15, yb - 0.1, 0.7), "Black", n=8, bevel=0.01, rot=(0, -25, 0))
    b.box((0.34, 0.12, 0.3), (0.35, yb - 0.06, 0.55), "Black", bevel=0.03, segments=2)
    b.cyl(0.09, 0.02, (0.35, yb - 0.12, 0.6), "Porcelain", n=12, axis="y", bevel=0.005)
    for x in (-0.35, -0.25, -0.15):
        b.cyl(0.02, H / 2 - 0.7 + 0.02, (x, yb - 0.02, 0.7 + (H / 2 - 0.7) / 2 + 0.01), "Black", n=6, bevel=0)
    b.cyl(0.02, 0.18, (-0.25, yb - 0.02, 0.26), "Black", n=6, bevel=0)
    # the door over the fuse box
    hx, hy = bx0 - 0.03, yb - bd - 0.01
    d = m.node("Door", origin=(hx, hy, bz0 - 0.03), moving=True)
    dw, dh = bx1 - bx0 + 0.06, bz1 - bz0 + 0.06
    d.box((dw, 0.025, dh), (hx + dw / 2, hy - 0.0125, (bz0 + bz1) / 2), "Iron", bevel=0.01)
    d.box((dw - 0.14, 0.015, dh - 0.14), (hx + dw / 2, hy - 0.03, (bz0 + bz1) / 2), "Iron", bevel=0.008)
    d.box((0.3, 0.006, 0.12), (hx + dw / 2, hy - 0.04, bz1 - 0.16), "Porcelain", bevel=0.003)         # label
    d.box((0.04, 0.04, 0.14), (hx + dw - 0.07, hy - 0.045, (bz0 + bz1) / 2), "Brass", bevel=0.01, grain="z")
    for zc in (bz0 + 0.12, bz1 - 0.12):
        d.cyl(0.018, 0.1, (hx, hy - 0.01, zc), "Iron", n=6, bevel=0)
    occ = m.occluder("Wall")
    occ.box((4, 0.4, 4), (0, 0.2, 0), "Black", bevel=0)
    return m


def wall_safe():
    """The master bedroom's wall safe: a frame 2.4 square on the wall face, a steel box 0.3
    deep set into the wall behind it, and `Door` (1.8 square, 0.12 thick) with a keypad, a
    brass wheel and hinges on its left-hand edge seen from the front. Root on the wall face at
    the safe's centre; it faces -y (engine +z) and the box goes into the wall at +y. The keypad
    is centred 0.45 right of the door's middle at the root's height."""
    m = mk.Model("WallSafe")
    b = m.node("Frame")
    O, F, dep = 1.8, 2.4, 0.3                  # opening, frame, depth into the wall
    fw = (F - O) / 2
    for s in (-1, 1):
        b.box((fw, 0.05, F), (s * (O / 2 + fw / 2), -0.025, 0), "Iron", bevel=0.015, segments=2, grain="z")
        b.box((O, 0.05, fw), (0, -0.025, s * (O / 2 + fw / 2)), "Iron", bevel=0.015, segments=2)
        b.box((0.03, dep, O), (s * (O / 2 + 0.015), dep / 2, 0), "Steel", bevel=0, grain="z")      # inside walls
        b.box((O, dep, 0.03), (0, dep / 2, s * (O / 2 + 0.015)), "Steel", bevel=0)
    b.box((O, 0.02, O), (0, dep, 0), "Black", bevel=0)
    b.box((O, dep - 0.06, 0.03), (0, dep / 2 + 0.03, 0.05), "Steel", bevel=0)                          # shelf
    b.box((0.7, 0.2, 0.12), (-0.4, 0.17, -0.8), "Linen", bevel=0.02)                                    # papers
    b.box((0.5, 0.18, 0.3), (0.45, 0.18, 0.22), "WoodDark", bevel=0.02)                                 # a box
    b.box((0.2, 0.01, 0.08), (0, -0.051, O / 2 + 0.15), "Brass", bevel=0.003)                           # maker's plate
    hx, hy = -O / 2, -0.06
    d = m.node("Door", origin=(hx, hy, -O / 2), moving=True)
    dw = O - 0.01
    d.box((dw, 0.12, O - 0.01), (hx + O / 2, hy + 0.06, 0), "Iron", bevel=0.02, segments=2)
    d.box((dw - 0.3, 0.03, O - 0.3), (hx + O / 2, hy - 0.01, 0), "Iron", bevel=0.012)
    # keypad: a black housing, twelve porcelain buttons in four rows of three
    kx = hx + O / 2 + 0.45
    d.box((0.4, 0.04, 0.56), (kx, hy - 0.04, 0), "Black", bevel=0.015)
    for r in range(4):
        for c in range(3):
            d.box((0.08, 0.02, 0.07), (kx + (c - 1) * 0.11, hy - 0.065, 0.17 - r * 0.11), "Porcelain", bevel=0)
    # the wheel: a rim, a hub, three spokes with knobs
    wx, wz = hx + O / 2 - 0.3, 0.1
    d.torus(0.2, 0.018, (wx, hy - 0.09, wz), "Brass", n=16, m=5)
    d.cyl(0.06, 0.06, (wx, hy - 0.06, wz), "Brass", n=10, axis="y", bevel=0.01)
    for k in range(3):
        a = math.radians(90 + 120 * k)
        d.box((0.24, 0.02, 0.025), (wx + 0.12 * math.cos(a), hy - 0.09, wz + 0.12 * math.sin(a)), "Brass",
              bevel=0.006, rot=(0, -math.degrees(a), 0))
        d.lathe([(0.03, 0), (0.035, 0.03), (0, 0.05)], (wx + 0.23 * math.cos(a), hy - 0.09, wz + 0.23 * math.sin(a)),
                "Brass", n=6, rot=(0, 90 - math.degrees(a), 0))
    d.box((0.05, 0.01, 0.1), (wx, hy - 0.005, -0.4), "Black", bevel=0)                                 # keyhole
    d.box((0.14, 0.01, 0.2), (wx, hy - 0.002, -0.4), "Brass", bevel=0.004)
    for zc in (-0.6, 0.6):
        d.cyl(0.035, 0.3, (hx, hy, zc), "Iron", n=8, bevel=0.006)
    occ = m.occluder("Wall")
    occ.box((6, 0.4, 6), (F / 2 + 1.5 + 0.001, 0.2, 0), "Black", bevel=0)
    occ.box((6, 0.4, 6), (-(F / 2 + 1.5 + 0.001), 0.2, 0), "Black", bevel=0)
    return m


def dress_form():
    """Ilse's dressmaker's form in the attic: a padded linen torso on a turned pole and a
    three-legged stand with castors, pins stuck in at the waist; 3.6 high, within
    1.0 x 1.0. Root on the floor under the pole; the front faces -y (engine +z)."""
    m = mk.Model("DressForm")
    f = m.node("Form")
    for k in range(3):
        a = math.radians(90 + 120 * k)
        x, y = 0.44 * math.cos(a), 0.44 * math.sin(a)
        ang = math.degrees(math.atan2(0.32, 0.42))
        f.box((0.5, 0.07, 0.06), (0.2 * math.cos(a), 0.2 * math.sin(a), 0.28), "WoodDark", bevel=0.015,
              rot=(0, ang, math.degrees(a)))
        f.cyl(0.045, 0.03, (x, y, 0.045), "Iron", n=8, axis="x", bevel=0, rot=(0, 0, math.degrees(a)))
        f.box((0.03, 0.06, 0.06), (x, y, 0.1), "Iron", bevel=0)
    f.lathe([(0.07, 0.36), (0.09, 0.42), (0.08, 0.5), (0.045, 0.6), (0.04, 1.5), (0.05, 1.55), (0.035, 1.6),
             (0.035, 2.02)], (0, 0, 0), "WoodDark", n=8)
    f.cyl(0.055, 0.08, (0, 0, 1.52), "Brass", n=8, bevel=0.01)                                 # height collar
    f.cyl(0.015, 0.08, (0.06, 0, 1.52), "Brass", n=6, axis="x", bevel=0)                         # its screw
    z0 = 2.0
    torso = [(0, 0), (0.3, 0.01), (0.36, 0.06), (0.4, 0.18), (0.38, 0.36), (0.31, 0.6), (0.33, 0.8), (0.41, 1.0),
             (0.39, 1.15), (0.33, 1.26), (0.16, 1.34), (0.09, 1.39), (0.085, 1.5)]
    f.lathe(torso, (0, 0, z0), "Linen", n=16, squash=(1.0, 0.72))
    f.lathe([(0.085, 1.49), (0.12, 1.52), (0.12, 1.56), (0, 1.6)], (0, 0, z0), "WoodDark", n=10)
    for k in range(5):                          # pins stuck in at the waist
        a = math.radians(-150 + k * 30)
        f.cyl(0.006, 0.08, (0.34 * math.cos(a), 0.72 * 0.34 * math.sin(a), z0 + 0.68 + 0.02 * (k % 2)), "Steel",
              n=4, axis="x", bevel=0, rot=(0, 0, math.degrees(a)))
    m.floor()
    return m


# ---------------------------------------------------------------- living room: the television

def tv_stand():
    """The television's stand: a low table 2.4 wide, 1.4 high, 1.6 deep on four splayed
    tapered legs, a shelf with old magazines. Root on the floor under the centre."""
    m = mk.Model("TVStand")
    t = m.node("Stand")
    W, D, H = 2.4, 1.6, 1.4
    t.box((W, D, 0.08), (0, 0, H - 0.04), "WoodDark", bevel=0.03, segments=2)
    for s in (-1, 1):
        t.box((W - 0.3, 0.05, 0.18), (0, s * (D / 2 - 0.12), H - 0.17), "WoodDark", bevel=0.01)
        t.box((0.05, D - 0.3, 0.18), (s * (W / 2 - 0.12), 0, H - 0.17), "WoodDark", bevel=0.01, grain="y")
    t.box((W - 0.32, D - 0.32, 0.05), (0, 0, 0.42), "WoodDark", bevel=0.015)                       # the shelf
    for sx in (-1, 1):
        for sy in (-1, 1):
            tapered_leg(t, sx * (W / 2 - 0.14), sy * (D / 2 - 0.14), H - 0.08, 0.07, 0.045)
    for k, (x, w, h) in enumerate(((-0.5, 0.7, 0.05), (-0.46, 0.66, 0.04), (0.45, 0.6, 0.06))):
        t.box((w, 0.9, h), (x, 0.05 - 0.04 * k, 0.445 + h / 2 + (0.05 if k == 1 else 0)), "Linen", bevel=0.01,
              rot=(0, 0, 6 * (k - 1)))
    m.floor()
    return m


def tv():
    """An old television set in a wooden cabinet, 2.2 wide, 1.6 high, 1.5 deep, rabbit-ear
    aerial to 2.3. The screen on the left seen from the front (x -1.0..0.44, z 0.3..1.34, its
    glass bulging to y -0.83), the knobs and the speaker cloth on the right, the tube's hood
    narrowing to the back panel (y 0.75) with its vents and the empty fuse holder (z 0.9).
    Root under the centre of the cabinet, which stands on the stand's top; front at -y."""
    m = mk.Model("TV")
    t = m.node("Set")
    W, H = 2.2, 1.6
    y0, y1 = -0.8, 0.15                           # the cabinet front to back
    for sx in (-1, 1):
        for sy in (-1, 1):
            t.cyl(0.07, 0.06, (sx * 0.9, (y0 + 0.15 if sy < 0 else y1 - 0.1), 0.03), "Black", n=8, bevel=0.01)
    t.box((W, y1 - y0, H - 0.06), (0, (y0 + y1) / 2, 0.06 + (H - 0.06) / 2), "WoodDark", bevel=0.12, segments=3)
    # the tube's hood, a square frustum, and the back panel
    t.cyl(1.05, 0.6, (0, y1 + 0.28, 0.86), "WoodDark", n=4, radius2=0.7, axis="y", bevel=0.05, rot=(0, 45, 0),
          grain="y")
    t.box((1.0, 0.04, 0.9), (0, y1 + 0.59, 0.88), "WoodRaw", bevel=0.01, grain="z")
    for k in range(5):
        t.box((0.7, 0.02, 0.04), (0, y1 + 0.615, 1.16 - k * 0.09), "Black", bevel=0)
    t.box((0.36, 0.05, 0.2), (0, y1 + 0.63, 0.5), "Iron", bevel=0.01)                              # fuse holder
    t.box((0.26, 0.02, 0.1), (0, y1 + 0.66, 0.5), "Black", bevel=0)
    for x in (-0.13, 0.13):
        t.box((0.03, 0.05, 0.12), (x, y1 + 0.67, 0.5), "Brass", bevel=0.005)
    # the screen: a dark glass bulging from a pale mask, a brass bead round it
    sx0, sx1, sz0, sz1 = -1.0, 0.44, 0.3, 1.34
    scx, scz = (sx0 + sx1) / 2, (sz0 + sz1) / 2
    t.box((sx1 - sx0 + 0.12, 0.04, sz1 - sz0 + 0.12), (scx, y0 - 0.01, scz), "Brass", bevel=0.015)
    t.box((sx1 - sx0 + 0.04, 0.04, sz1 - sz0 + 0.04), (scx, y0 - 0.02, scz), "PaleGrey", bevel=0.02, segments=2)
    t.box((sx1 - sx0 - 0.04, 0.06, sz1 - sz0 - 0.04), (scx, y0 - 0.03, scz), "Black", bevel=0.1, segments=3)
    # the control side: two knobs, the power light's jewel, the speaker cloth
    t.box((0.5, 0.03, 0.62), (0.78, y0 - 0.005, 0.56), "Upholstery", bevel=0.01, grain="z")
    for k in range(4):
        t.box((0.46, 0.02, 0.025), (0.78, y0 - 0.025, 0.32 + k * 0.16), "WoodDark", bevel=0)
    for z in (1.0, 1.25):
        t.cyl(0.09, 0.08, (0.75, y0 - 0.04, z), "Black", n=12, axis="y", bevel=0.015)
        t.cyl(0.04, 0.02, (0.75, y0 - 0.085, z), "Brass", n=8, axis="y", bevel=0.005)
    t.cyl(0.04, 0.03, (0.95, y0 - 0.015, 1.25), "Brass", n=8, axis="y", bevel=0.005)
    # the aerial: a black base and two steel rods in a V
    t.cyl(0.16, 0.08, (0.35, -0.2, H + 0.04), "Black", n=10, radius2=0.12, bevel=0.02)
    for a in (-28, 24):
        t.cyl(0.012, 0.75, (0.35 + 0.37 * math.sin(math.radians(a)), -0.2, H + 0.06 + 0.34 * math.cos(math.radians(a))),
              "Steel", n=6, bevel=0, rot=(0, a, 0))
    m.occluder("StandTop").box((2.4, 1.6, 0.1), (0, 0, -0.05), "Black", bevel=0)
    return m


# ---------------------------------------------------------------- study: the bookcase

BOOK_COLOURS = ("RedPaint", "Upholstery", "Linen", "WoodRaw", "Black", "PaleGrey", "Upholstery", "WoodDark")


def book_row(node, x0, x1, y, z, k0, lean_gap=True):
    """Books side by side from x0 to x1 on a board at height z, their spines at y; sizes and
    colours follow a fixed cycle (no random numbers), a gap with one book leaning into it."""
    x, k = x0, k0
    while True:
        w = 0.07 + 0.035 * ((k * 7) % 5)
        h = 0.62 + 0.06 * ((k * 5) % 6)
        d = 0.52 + 0.04 * (k % 3)
        if x + w > x1:
            break
        if lean_gap and k % 11 == 6 and x + w + 0.3 < x1:     # a gap, the next book leaning into it
            node.box((w, d, h), (x + 0.22, y + d / 2, z + h / 2 - 0.04), BOOK_COLOURS[k % 8], bevel=0, grain="z",
                     rot=(0, 22, 0))
            x += 0.34 + w
        else:
            node.box((w, d, h), (x + w / 2, y + d / 2, z + h / 2), BOOK_COLOURS[k % 8], bevel=0, grain="z")
            x += w + 0.005
        k += 1
    return k


def bookcase():
    """The study's tall bookcase, 3.2 wide, 5.4 high, 0.9 deep, full of books: the case that
    slides aside from the nook's doorway (the same model closed and open). Plinth to 0.3,
    boards at 0.3, 1.35, 2.4, 3.45 and 4.4, a cornice at the top. Root on the floor under the
    centre, front at -y."""
    m = mk.Model("Bookcase")
    b = m.node("Case")
    W, D, H = 3.2, 0.9, 5.4
    y0 = -D / 2
    for s in (-1, 1):
        b.box((0.1, D - 0.04, H - 0.2), (s * (W / 2 - 0.08), 0.02, (H - 0.2) / 2), "WoodDark", bevel=0.02, grain="z")
    b.box((W - 0.1, 0.05, H - 0.3), (0, D / 2 - 0.03, (H - 0.3) / 2 + 0.1), "WoodDark", bevel=0.01, grain="z")
    b.box((W - 0.04, D - 0.06, 0.3), (0, 0.03, 0.15), "WoodDark", bevel=0.02)                        # plinth
    b.box((W - 0.2, 0.04, 0.22), (0, y0 + 0.02, 0.13), "WoodDark", bevel=0.015)
    boards = (0.3, 1.35, 2.4, 3.45, 4.4)
    for z in boards[1:]:
        b.box((W - 0.2, D - 0.1, 0.06), (0, 0.03, z - 0.03), "WoodDark", bevel=0.012)
    b.box((W - 0.1, D - 0.06, 0.1), (0, 0.03, H - 0.25), "WoodDark", bevel=0.02)                    # top
    b.box((W + 0.16, D + 0.08, 0.1), (0, -0.02, H - 0.15), "WoodDark", bevel=0.03, segments=2)       # cornice
    b.box((W + 0.08, D + 0.04, 0.1), (0, 0.0, H - 0.05), "WoodDark", bevel=0.03, segments=2)
    k = 0
    inner = W / 2 - 0.14
    for i, z in enumerate(boards):
        top = boards[i + 1] - 0.06 if i + 1 < len(boards) else H - 0.3
        if top - z < 0.7:
            continue
        if i == 2:      # a shorter row, and two boxes lying flat beside it
            k = book_row(b, -inner, 0.5, y0 + 0.12, z, k)
            b.box((0.9, 0.6, 0.16), (0.98, 0.05, z + 0.08), "WoodRaw", bevel=0.01)
            b.box((0.86, 0.56, 0.12), (0.98, 0.05, z + 0.22), "RedPaint", bevel=0.01)
        else:
            k = book_row(b, -inner, inner, y0 + 0.1 + 0.02 * (i % 2), z, k + 3)
    m.floor()
    m.occluder("Wall").box((W + 2, 0.2, H + 1), (0, D / 2 + 0.1, H / 2), "Black", bevel=0)
    return m


# ---------------------------------------------------------------- vestibule and hall

def coat_stand():
    """A turned coat stand 4.3 high on three splayed feet, six brass hooks near the top, a
    dark coat and a hat hanging from them. Root on the floor under the pole."""
    m = mk.Model("CoatStand")
    c = m.node("Stand")
    c.lathe([(0.1, 0.0), (0.12, 0.06), (0.1, 0.3), (0.07, 0.36), (0.05, 0.5), (0.045, 3.6), (0.06, 3.7),
             (0.06, 3.9), (0.045, 3.95), (0.045, 4.1), (0.09, 4.18), (0.06, 4.28), (0, 4.3)],
            (0, 0, 0), "WoodDark", n=10, grain="z")
    for k in range(3):
        a = math.radians(90 + 120 * k)
        c.box((0.62, 0.08, 0.1), (0.32 * math.cos(a), 0.32 * math.sin(a), 0.12), "WoodDark", bevel=0.025,
              rot=(0, 12, math.degrees(a)))
        c.cyl(0.05, 0.04, (0.6 * math.cos(a), 0.6 * math.sin(a), 0.02), "WoodDark", n=8, bevel=0.01)
    for k in range(6):
        a = math.radians(30 + 60 * k)
        z = 3.8 if k % 2 else 4.0
        c.cyl(0.014, 0.3, (0.13 * math.cos(a), 0.13 * math.sin(a), z + 0.06), "Brass", n=6, bevel=0,
              rot=(0, 55, math.degrees(a)))
        c.cyl(0.025, 0.02, (0.25 * math.cos(a), 0.25 * math.sin(a), z + 0.16), "Brass", n=6, bevel=0.005)
    # the coat, hanging from the hook at the front left; a hat on the back right
    c.lathe([(0.06, 3.82), (0.2, 3.7), (0.3, 3.45), (0.32, 2.9), (0.36, 2.2), (0.4, 1.55), (0, 1.5)],
            (-0.27, -0.2, 0), "Rags", n=10, squash=(1.0, 0.55))
    c.cyl(0.02, 0.16, (-0.2, -0.15, 3.8), "Rags", n=6, bevel=0, rot=(0, -50, 35))
    c.lathe([(0.28, 0.0), (0.28, 0.02), (0.15, 0.04), (0.14, 0.2), (0.1, 0.25), (0, 0.26)],
            (0.22, 0.12, 3.9), "Black", n=12, rot=(-25, 20, 0))
    m.floor()
    return m


def console():
    """The hall console table, 2.6 wide, 1.0 deep, top at 2.0 (a letter and a lamp stand on
    it): two shallow drawers in the apron with brass knobs, four tapered legs, a shelf low
    down with a box and a stack of old letters. Root on the floor under the centre, front at
    -y, the back against a wall."""
    m = mk.Model("Console")
    c = m.node("Table")
    W, D, H = 2.6, 1.0, 2.0
    c.box((W, D, 0.08), (0, 0, H - 0.04), "WoodDark", bevel=0.03, segments=2)
    c.box((W - 0.24, D - 0.24, 0.3), (0, 0.02, H - 0.23), "WoodDark", bevel=0.01)                 # the apron
    for x in (-0.6, 0.6):
        c.box((1.02, 0.04, 0.22), (x, -(D / 2 - 0.12) - 0.01, H - 0.23), "WoodDark", bevel=0.012)
        c.lathe([(0.025, 0), (0.035, 0.02), (0.02, 0.045), (0, 0.06)], (x, -(D / 2 - 0.12) - 0.03, H - 0.23),
                "Brass", n=8, rot=(90, 0, 0))
    for sx in (-1, 1):
        for sy in (-1, 1):
            tapered_leg(c, sx * (W / 2 - 0.14), sy * (D / 2 - 0.14), H - 0.08, 0.065, 0.04)
    c.box((W - 0.3, D - 0.32, 0.05), (0, 0, 0.42), "WoodDark", bevel=0.015)                       # the shelf
    c.box((0.6, 0.45, 0.3), (-0.6, 0.05, 0.595), "WoodRaw", bevel=0.02)
    c.box((0.64, 0.49, 0.05), (-0.6, 0.05, 0.77), "WoodRaw", bevel=0.015)
    for k in range(4):
        c.box((0.5 - 0.02 * k, 0.34, 0.025), (0.5 + 0.02 * k, 0.02 * (k % 2), 0.457 + 0.026 * k), "Linen", bevel=0,
              rot=(0, 0, 5 * (k % 3) - 4))
    m.floor()
    m.occluder("Wall").box((W + 2, 0.2, H + 1), (0, D / 2 + 0.1, H / 2), "Black", bevel=0)
    return m


# ---------------------------------------------------------------- living room: the fireplace

def fireplace():
    """The living room's fireplace, 4.4 wide, 2.8 high to the mantel shelf's top, 1.0 deep
    from the wall, and its stone hearth (4.6 x 1.0, 0.15 high) in front. A dark wooden
    surround with a stone slip round the opening (2.4 wide, 1.9 high), a sooty brick firebox,
    an iron grate with cold coals, a brass fender on the hearth. Root on the floor under the
    middle of the surround (the hearth reaches y -0.4..-1.4), front at -y, back on the wall."""
    m = mk.Model("Fireplace")
    f = m.node("Surround")
    W, D, H = 4.2, 1.0, 2.8
    ox, oz = 1.2, 2.05                                      # half the opening's width, its top
    f.box((4.6, 1.0, 0.15), (0, -0.9, 0.075), "Stone", bevel=0.02)                                     # hearth
    f.box((W - 0.2, D - 0.1, 0.06), (0, 0.05, 0.03), "Stone", bevel=0.01)
    for s in (-1, 1):
        xc = s * (ox + (W / 2 - ox) / 2 + 0.1)
        f.box((W / 2 - ox - 0.2, D, 2.5), (xc, 0, 1.25), "WoodDark", bevel=0.03, segments=2, grain="z")  # jambs
        f.box((W / 2 - ox, D + 0.06, 0.3), (xc, -0.03, 0.15), "WoodDark", bevel=0.02)                   # plinths
        f.box((0.2, 0.06, 2.0), (xc, -D / 2 - 0.03, 1.25), "WoodDark", bevel=0.02, grain="z")          # pilasters
        f.box((0.28, D + 0.1, 0.12), (xc, -0.05, 2.32), "WoodDark", bevel=0.02)                        # capitals
        f.box((0.3, 0.05, oz + 0.15), (s * (ox + 0.15), -D / 2 + 0.06, (oz + 0.15) / 2 + 0.06), "Stone", bevel=0.01,
              grain="z")                                                                                 # the slip
        f.box((0.1, 0.85, oz), (s * (ox - 0.12), 0.02, oz / 2 + 0.06), "Brick", bevel=0, grain="z",
              rot=(0, 0, -s * 14))                                                                       # cheeks
    f.box((2 * ox + 0.6, 0.05, 0.3), (0, -D / 2 + 0.06, oz + 0.15), "Stone", bevel=0.01)
    f.box((W, D, H - 0.12 - oz - 0.3), (0, 0, (oz + 0.3 + H - 0.12) / 2), "WoodDark", bevel=0.02)        # frieze
    f.box((W + 0.3, D + 0.14, 0.12), (0, -0.07, H - 0.06), "WoodDark", bevel=0.03, segments=2)          # mantel
    f.box((W + 0.1, D + 0.06, 0.06), (0, -0.03, H - 0.15), "WoodDark", bevel=0.02)
    f.box((2 * ox, 0.1, oz), (0, D / 2 - 0.08, oz / 2 + 0.06), "Brick", bevel=0, grain="z")             # the back
    f.box((2 * ox, D - 0.1, 0.08), (0, 0.05, oz + 0.02), "Black", bevel=0)                              # the throat
    # the grate: an iron basket on four legs, cold coals in it
    for x in (-0.55, 0.55):
        for y in (-0.15, 0.2):
            f.cyl(0.025, 0.3, (x, y, 0.21), "Iron", n=6, bevel=0)
    f.box((1.2, 0.45, 0.04), (0, 0.02, 0.37), "Iron", bevel=0.01)
    for k in range(7):
        f.cyl(0.018, 0.3, (-0.54 + 0.18 * k, -0.2, 0.52), "Iron", n=6, bevel=0)
    f.cyl(0.02, 1.16, (0, -0.2, 0.68), "Iron", n=6, axis="x", bevel=0, grain="x")
    for k in range(9):
        f.box((0.16 + 0.03 * (k % 3), 0.14, 0.11), (-0.45 + 0.115 * k, 0.05 - 0.08 * (k % 2), 0.45 + 0.04 * (k % 3)),
              "Black", bevel=0.02, rot=(10 * (k % 3), 15 * (k % 4), 20 * k))
    # the fender along the hearth's front, on ball feet
    for x in (-2.0, 2.0):
        f.cyl(0.045, 0.12, (x, -1.28, 0.21), "Brass", n=8, bevel=0.01)
        f.cyl(0.025, 0.9, (x, -0.85, 0.24), "Brass", n=6, axis="y", bevel=0, grain="y")
    f.cyl(0.025, 4.0, (0, -1.28, 0.26), "Brass", n=8, axis="x", bevel=0, grain="x")
    m.floor()
    m.occluder("Wall").box((W + 3, 0.2, H + 3), (0, D / 2 + 0.1, (H + 3) / 2), "Black", bevel=0)
    return m


# ---------------------------------------------------------------- bathroom

def bathtub():
    """A roll-top bathtub on four claw feet, oval: 3.26 wide, 5.9 long (along y), the rim at
    1.8, the enamelled hollow down to 0.6. Two brass pillar taps on the rim at -y (the end
    towards engine +z). Root on the floor under the centre."""
    m = mk.Model("Bathtub")
    t = m.node("Tub")
    sq = (1.0, 1.8)
    outer = [(0, 0.42), (1.0, 0.42), (1.25, 0.5), (1.42, 0.8), (1.52, 1.3), (1.57, 1.62), (1.62, 1.7), (1.63, 1.77)]
    inner = [(1.63, 1.77), (1.6, 1.81), (1.54, 1.8), (1.5, 1.74), (1.45, 1.5), (1.36, 1.0), (1.18, 0.72),
             (0.85, 0.61), (0, 0.6)]
    t.lathe(outer, (0, 0, 0), "PaleGrey", n=28, squash=sq)
    t.lathe(inner, (0, 0, 0), "Porcelain", n=28, squash=sq)
    for x, y in ((-0.72, -1.45), (0.72, -1.45), (-0.72, 1.45), (0.72, 1.45)):
        t.lathe([(0.1, 0.0), (0.15, 0.04), (0.16, 0.1), (0.1, 0.2), (0.08, 0.3), (0.14, 0.45), (0, 0.5)],
                (x, y, 0), "Brass", n=8)
        for k in range(3):                            # the claw's toes
            a = math.radians(-60 + 60 * k + (0 if x < 0 else 180))
            t.box((0.18, 0.07, 0.07), (x + 0.12 * math.cos(a), y + 0.12 * math.sin(a), 0.035), "Brass", bevel=0.02,
                  rot=(0, 0, math.degrees(a)))
    y = -2.78                                         # on the rim at the tap end
    for x in (-0.3, 0.3):
        t.lathe([(0.07, 0), (0.07, 0.04), (0.045, 0.06), (0.04, 0.3), (0.06, 0.34), (0.06, 0.4), (0, 0.42)],
                (x, y, 1.8), "Brass", n=10)
        t.box((0.3, 0.04, 0.04), (x, y, 2.2), "Brass", bevel=0.012)
        t.box((0.04, 0.3, 0.04), (x, y, 2.2), "Brass", bevel=0.012)
        t.cyl(0.03, 0.22, (x, y + 0.1, 2.08), "Brass", n=8, axis="y", bevel=0, grain="y")
        t.cyl(0.035, 0.06, (x, y + 0.21, 2.05), "Brass", n=8, bevel=0)
    t.cyl(0.09, 0.02, (0, -1.9, 0.61), "Brass", n=10, bevel=0.005)                                   # the plug hole
    m.floor()
    return m


def basin():
    """A wash-basin on a pedestal, 2.0 wide, 1.0 deep, its top at 2.2: a porcelain slab round
    an oval bowl, a ledge behind it with two brass pillar taps and room at the right back
    corner (x 0.6, y 0.2) for a candle; the pedestal flares to the floor. Root on the floor
    under the centre, front at -y, the back against a wall."""
    m = mk.Model("Basin")
    b = m.node("Bowl")
    W, D, H = 2.0, 1.0, 2.2
    bx, by0, by1 = 0.36, -0.31, 0.03                     # the opening, inside the bowl's oval
    b.lathe([(0.26, 0.0), (0.3, 0.04), (0.22, 0.2), (0.16, 0.5), (0.15, 1.2), (0.18, 1.55), (0.3, 1.75),
             (0.3, 1.8)], (0, 0.05, 0), "Porcelain", n=14, squash=(1.0, 0.8))
    b.lathe([(0, 1.72), (0.35, 1.72), (0.6, 1.85), (0.72, 2.05)], (0, -0.14, 0), "Porcelain", n=20,
            squash=(1.0, 0.62))
    t = 0.15
    b.box((W, D - (by1 - by0) - 0.12, t), (0, (by1 + D / 2) / 2, H - t / 2), "Porcelain", bevel=0.04, segments=2)
    b.box((W, 0.12, t), (0, by0 - 0.06, H - t / 2), "Porcelain", bevel=0.04, segments=2)
    for s in (-1, 1):
        b.box((W / 2 - bx, by1 - by0, t), (s * (bx + W / 2) / 2, (by0 + by1) / 2, H - t / 2), "Porcelain", bevel=0.04,
              segments=2)
    b.lathe([(0.52, H - 0.02), (0.5, H - 0.12), (0.42, H - 0.3), (0.25, H - 0.38), (0, H - 0.4)], (0, -0.14, 0),
            "Porcelain", n=20, squash=(1.0, 0.5))     # the bowl's inside
    b.cyl(0.05, 0.01, (0, -0.14, H - 0.395), "Brass", n=8, bevel=0)
    for x in (-0.4, 0.25):
        b.lathe([(0.06, 0), (0.06, 0.03), (0.04, 0.05), (0.035, 0.24), (0.05, 0.27), (0.05, 0.32), (0, 0.34)],
                (x, 0.33, H), "Brass", n=10)
        b.box((0.24, 0.035, 0.035), (x, 0.33, H + 0.3), "Brass", bevel=0.01)
        b.cyl(0.025, 0.2, (x, 0.24, H + 0.2), "Brass", n=8, axis="y", bevel=0, grain="y")
    m.floor()
    m.occluder("Wall").box((W + 2, 0.2, H + 2), (0, D / 2 + 0.1, (H + 2) / 2), "Black", bevel=0)
    return m


# ---------------------------------------------------------------- kitchen

def kitchen_sink():
    """The kitchen sink under the window: a painted cupboard 3.0 wide, 1.2 deep with two
    doors, a scrubbed worktop at 2.0 with a deep porcelain sink set in on the left (seen from
    the front) and a grooved drainboard on the right, a swan-neck tap at the back (x 0,
    y 0.3). Root on the floor under the centre, front at -y, the back against a wall."""
    m = mk.Model("KitchenSink")
    k = m.node("Sink")
    W, D, H = 3.0, 1.2, 2.0
    k.box((W - 0.1, D - 0.12, 0.2), (0, 0.04, 0.1), "WoodPainted", bevel=0.02)                        # plinth
    k.box((W - 0.04, D - 0.06, 1.22), (0, 0.03, 0.2 + 0.61), "WoodPainted", bevel=0.02, grain="z")
    for s in (-1, 1):                           # above it a frame, so the sink's hollow stays open
        k.box((W - 0.04, 0.08, 0.5), (0, 0.03 + s * (D - 0.14) / 2, 1.66), "WoodPainted", bevel=0.02)
        k.box((0.08, D - 0.06, 0.5), (s * (W / 2 - 0.06), 0.03, 1.66), "WoodPainted", bevel=0.02, grain="y")
    for x in (-0.72, 0.72):
        k.box((1.36, 0.05, 1.5), (x, -D / 2 + 0.01, 1.05), "WoodPainted", bevel=0.02, grain="z")
        k.box((1.0, 0.03, 1.1), (x, -D / 2 - 0.02, 1.05), "WoodPainted", bevel=0.015, grain="z")
        k.lathe([(0.03, 0), (0.04, 0.02), (0.025, 0.05), (0, 0.06)], (x - 0.5 * (1 if x > 0 else -1), -D / 2 - 0.02,
                1.55), "Brass", n=8, rot=(90, 0, 0))
    # the worktop round the sink's opening (x -1.25..0.15, y -0.45..0.3)
    sx0, sx1, sy0, sy1 = -1.25, 0.15, -0.45, 0.3
    t, zt = 0.1, H - 0.05
    k.box((sx0 + W / 2, D, t), ((sx0 - W / 2) / 2, 0, zt), "WoodRaw", bevel=0.02)
    k.box((W / 2 - sx1, D, t), ((sx1 + W / 2) / 2, 0, zt), "WoodRaw", bevel=0.02)
    k.box((sx1 - sx0, sy0 + D / 2, t), ((sx0 + sx1) / 2, (sy0 - D / 2) / 2, zt), "WoodRaw", bevel=0.02)
    k.box((sx1 - sx0, D / 2 - sy1, t), ((sx0 + sx1) / 2, (sy1 + D / 2) / 2, zt), "WoodRaw", bevel=0.02)
    for j in range(6):                                                                           # drainboard
        k.box((1.1, 0.03, 0.012), (0.85, -0.35 + 0.13 * j, H + 0.002), "WoodDark", bevel=0)
    # the sink: four walls and a floor
    cx, cy = (sx0 + sx1) / 2, (sy0 + sy1) / 2
    w, d, z0 = sx1 - sx0, sy1 - sy0, 1.45
    for s in (-1, 1):
        k.box((w, 0.06, H + 0.04 - z0), (cx, cy + s * (d / 2 - 0.03), (z0 + H + 0.04) / 2), "Porcelain", bevel=0.025)
        k.box((0.06, d, H + 0.04 - z0), (cx + s * (w / 2 - 0.03), cy, (z0 + H + 0.04) / 2), "Porcelain", bevel=0.025)
    k.box((w, d, 0.06), (cx, cy, z0 + 0.03), "Porcelain", bevel=0.02)
    k.cyl(0.06, 0.01, (cx, cy, z0 + 0.065), "Iron", n=8, bevel=0)
    # the swan-neck tap: a column, a bent neck over the sink, a cross handle
    tx, ty = 0.0, 0.3
    k.lathe([(0.07, 0), (0.07, 0.03), (0.045, 0.06), (0.04, 0.5), (0.05, 0.54), (0.04, 0.58)], (tx, ty, H), "Steel",
            n=10)
    for j in range(5):
        a = math.radians(20 + 35 * j)
        k.cyl(0.032, 0.14, (tx - 0.18 + 0.18 * math.cos(a), ty, H + 0.58 + 0.18 * math.sin(a)), "Steel", n=8,
              bevel=0, rot=(0, -90 + math.degrees(a), 0))
    k.cyl(0.035, 0.1, (tx - 0.36, ty, H + 0.56), "Steel", n=8, bevel=0)
    k.box((0.26, 0.035, 0.035), (tx, ty, H + 0.4), "Brass", bevel=0.01)
    k.box((0.035, 0.26, 0.035), (tx, ty, H + 0.4), "Brass", bevel=0.01)
    m.floor()
    m.occluder("Wall").box((W + 2, 0.2, H + 2), (0, D / 2 + 0.1, (H + 2) / 2), "Black", bevel=0)
    return m


# ---------------------------------------------------------------- nursery

def changing_table():
    """The nursery's changing table, 2.6 wide, 1.2 deep, the top at 2.2 (a note lies on it at
    x 0.2, y -0.2) with a low gallery rail round the back and the sides, a pile of folded
    cloths at the left and a tin at the right; two open shelves below with a basket and
    linen. Painted. Root on the floor under the centre, front at -y, the back against a
    wall."""
    m = mk.Model("ChangingTable")
    c = m.node("Table")
    W, D, H = 2.6, 1.2, 2.2
    for sx in (-1, 1):
        for sy in (-1, 1):
            c.box((0.1, 0.1, H - 0.06), (sx * (W / 2 - 0.07), sy * (D / 2 - 0.07), (H - 0.06) / 2), "WoodPainted",
                  bevel=0.02, grain="z")
            c.lathe([(0.05, 0), (0.07, 0.04), (0.045, 0.1), (0, 0.14)], (sx * (W / 2 - 0.07), sy * (D / 2 - 0.07), H),
                    "WoodPainted", n=8)                                                          # finials
    c.box((W, D, 0.06), (0, 0, H - 0.03), "WoodPainted", bevel=0.02)
    c.box((W - 0.14, 0.05, 0.24), (0, -D / 2 + 0.05, H - 0.18), "WoodPainted", bevel=0.012)        # apron
    for z in (0.3, 1.15):
        c.box((W - 0.1, D - 0.1, 0.05), (0, 0, z), "WoodPainted", bevel=0.012)
    c.box((W - 0.14, 0.04, 1.6), (0, D / 2 - 0.05, 0.95), "WoodPainted", bevel=0.01, grain="z")     # the back
    # the gallery round three sides of the top
    c.box((W - 0.14, 0.05, 0.06), (0, D / 2 - 0.07, H + 0.24), "WoodPainted", bevel=0.015)
    for s in (-1, 1):
        c.box((0.05, D - 0.14, 0.06), (s * (W / 2 - 0.07), 0, H + 0.24), "WoodPainted", bevel=0.015, grain="y")
    for k in range(9):
        c.cyl(0.015, 0.22, (-1.05 + 0.26 * k, D / 2 - 0.07, H + 0.11), "WoodPainted", n=6, bevel=0)
    for s in (-1, 1):
        for j in range(3):
            c.cyl(0.015, 0.22, (s * (W / 2 - 0.07), -0.3 + 0.3 * j, H + 0.11), "WoodPainted", n=6, bevel=0)
    for j in range(4):                                                                             # folded cloths
        c.box((0.6 - 0.02 * j, 0.5, 0.06), (-0.85 + 0.01 * j, 0.15, H + 0.03 + 0.062 * j), "Linen", bevel=0.025,
              rot=(0, 0, 3 * (j % 2) - 1))
    c.cyl(0.1, 0.22, (0.95, 0.3, H + 0.11), "PaleGrey", n=12, bevel=0.01)                          # a talc tin
    c.box((1.1, 0.8, 0.45), (-0.5, 0.0, 0.545), "WoodRaw", bevel=0.04)                             # the basket
    c.box((1.0, 0.7, 0.08), (-0.5, 0.0, 0.73), "Linen", bevel=0.03)
    for j in range(3):
        c.box((0.8, 0.6, 0.08), (0.6, 0.05, 1.215 + 0.082 * j), "Linen", bevel=0.03, rot=(0, 0, 4 * j - 4))
    m.floor()
    m.occluder("Wall").box((W + 2, 0.2, H + 2), (0, D / 2 + 0.1, (H + 2) / 2), "Black", bevel=0)
    return m


# ---------------------------------------------------------------- dust sheets

def sheet_folds(node, folds, z0):
    """Folds hanging from the sheet: (x, y, length) thin cones whose point is up."""
    for x, y, h in folds:
        node.cyl(0.09, h, (x, y, z0 + h / 2), "Linen", n=6, radius2=0.025, bevel=0.0, grain="z")


def sofa_sheeted():
    """A sofa under a dust sheet, 4.5 wide, 2.0 deep, 2.1 high at the back: the sheet over the
    back, the scrolled arms and the two seat cushions, falling in folds to a hem at 0.22, the
    turned feet beneath. Root on the floor under the centre, front at -y."""
    m = mk.Model("SofaSheeted")
    c = m.node("Sheet")
    W, D = 4.3, 1.9
    for x in (-1.95, 0, 1.95):
        for y in (-0.75, 0.75):
            c.lathe([(0.05, 0), (0.065, 0.04), (0.08, 0.16), (0.075, 0.3)], (x, y, 0), "WoodDark", n=8)
    c.box((W + 0.1, D + 0.1, 0.08), (0, 0, 0.26), "Linen", bevel=0.03)                               # the hem
    c.prism([(-D / 2 - 0.05, 0.22), (D / 2 + 0.05, 0.22), (D / 2, 1.0), (-D / 2, 1.0)], W, (0, 0, 0), "Linen",
            plane="yz", bevel=0.08, segments=2, grain="z")
    for x in (-1.0, 1.0):                                                                             # cushions
        c.box((1.75, 1.3, 0.3), (x, -0.15, 1.05), "Linen", bevel=0.13, segments=3)
    for s in (-1, 1):                                                                                  # the arms
        c.box((0.5, D + 0.02, 0.55), (s * (W / 2 - 0.22), 0, 1.25), "Linen", bevel=0.22, segments=3, grain="y")
    c.box((W - 0.1, 0.5, 1.0), (0, D / 2 - 0.28, 1.55), "Linen", bevel=0.2, segments=3, grain="z", rot=(-8, 0, 0))
    c.box((1.2, 0.3, 0.3), (-0.6, D / 2 - 0.4, 2.0), "Linen", bevel=0.13, segments=2, rot=(-8, 0, 6))  # a lump
    sheet_folds(c, ((-1.6, -D / 2 - 0.06, 0.75), (-0.35, -D / 2 - 0.06, 0.7), (0.55, -D / 2 - 0.06, 0.78),
                    (1.7, -D / 2 - 0.06, 0.72), (-W / 2 - 0.05, -0.3, 0.95), (W / 2 + 0.05, 0.35, 1.0)), 0.24)
    m.floor()
    m.occluder("Wall").box((W + 2, 0.2, 4), (0, D / 2 + 0.35, 2), "Black", bevel=0)
    return m


def chest_sheeted():
    """A chest under a dust sheet in the attic, 2.4 wide, 1.6 deep, 2.1 high, something boxy
    lying on top under the cloth; the hem at 0.2 over four bun feet. Root on the floor under
    the centre, front at -y."""
    m = mk.Model("ChestSheeted")
    c = m.node("Sheet")
    W, D, H = 2.3, 1.5, 1.9
    for x in (-0.95, 0.95):
        for y in (-0.55, 0.55):
            c.lathe([(0.07, 0), (0.1, 0.05), (0.1, 0.14), (0.07, 0.22)], (x, y, 0), "WoodDark", n=8)
    c.box((W + 0.14, D + 0.14, 0.08), (0, 0, 0.24), "Linen", bevel=0.03)
    c.prism([(-D / 2 - 0.07, 0.2), (D / 2 + 0.07, 0.2), (D / 2, H - 0.1), (-D / 2, H - 0.1)], W + 0.08, (0, 0, 0),
            "Linen", plane="yz", bevel=0.08, segments=2, grain="z")
    c.box((W + 0.04, D + 0.04, 0.2), (0, 0, H - 0.05), "Linen", bevel=0.09, segments=2)
    c.box((0.9, 0.7, 0.35), (0.5, 0.1, H + 0.2), "Linen", bevel=0.12, segments=2, rot=(0, 0, 12))     # a box on top
    sheet_folds(c, ((-0.7, -D / 2 - 0.08, 1.1), (0.3, -D / 2 - 0.08, 1.25), (-W / 2 - 0.07, 0.2, 1.2),
                    (W / 2 + 0.07, -0.3, 1.15), (W / 2 + 0.07, 0.5, 0.9)), 0.22)
    m.floor()
    return m


MODELS = {
    "door": door, "boards": boards, "table": table, "chair": chair, "bed": bed, "chest": chest,
    "wardrobe": wardrobe, "key": key, "cleaver": cleaver, "toy_horse": toy_horse, "portrait": portrait,
    "candle": candle, "lamp": lamp, "dollhouse": dollhouse,
    "face": face, "girl": girl, "witch": witch, "cloth_figure": cloth_figure,
    "piano": piano, "grandfather_clock": grandfather_clock,
    "armchair": armchair, "armchair_sheeted": armchair_sheeted,
    "cot": cot, "stove": stove,
    "shelves": shelves, "jam_shelf": jam_shelf,
    "knife_rack": knife_rack, "fuse_board": fuse_board,
    "wall_safe": wall_safe, "dress_form": dress_form,
    "tv": tv, "tv_stand": tv_stand, "bookcase": bookcase,
    "coat_stand": coat_stand, "console": console,
    "fireplace": fireplace, "bathtub": bathtub, "basin": basin,
    "kitchen_sink": kitchen_sink, "changing_table": changing_table,
    "sofa_sheeted": sofa_sheeted, "chest_sheeted": chest_sheeted,
}
AO_DISTANCE = {"face": 0.3, "girl": 0.6, "witch": 0.8, "cloth_figure": 0.8, "key": 0.15, "cleaver": 0.2, "candle": 0.3, "toy_horse": 0.4, "portrait": 0.5, "lamp": 0.8,
               "knife_rack": 0.5, "fuse_board": 0.8, "wall_safe": 0.8}


def main():
    args = sys.argv[sys.argv.index("--") + 1:] if "--" in sys.argv else []
    out = os.path.abspath(args[0] if args else "content/models")
    names = args[1:] or list(MODELS)
    os.makedirs(out, exist_ok=True)
    for name in names:
        model = MODELS[name]()
        path = model.build(os.path.join(out, name + ".glb"), ao_distance=AO_DISTANCE.get(name, 1.5))
        print("wrote", path)


main()
