#!/usr/bin/env python3
"""Writes the Pellar House from its description in tools/scenes/pellar_house.py:

    content/scenes/house.json       the play scene (build index 2)
    content/house/shell_*.glb       the rooms' floors, walls, ceilings and stairs, textured (a node each)
    content/house/parts/*.glb       moving parts of the models (door leaves, drawers, wardrobe doors)
    content/animation/house_*.json  the controllers and clips of those parts

    python3 tools/scenes/make_house.py

The output depends only on the description: running it twice gives the same bytes. The
on-screen controls, the bag, the pause menu and the game-over panel are the test house's.
"""
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import glb  # noqa: E402
import make_test_house as test_house  # noqa: E402
import models  # noqa: E402
import pellar_house as H  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
CONTENT = os.path.join(ROOT, "content")
INTERACT, PLACE_OF_USE, VOLUMES, PLAYER, PLAYER_ONLY, PROPS = 8, 5, 9, 10, 11, 12


def r3(v):
    return [round(float(x), 4) for x in v]


def calls(target, op, type_=None):
    return test_house.calls(target, op, type_)


# ---------------------------------------------------------------- rooms and their shells

def room_at(level_y, x, z):
    """The room whose floor is at `level_y` and whose rectangle holds (x, z)."""
    for name, y, (x0, x1), (z0, z1), *_ in H.ROOMS:
        if abs(y - level_y) < 0.01 and x0 <= x <= x1 and z0 <= z <= z1:
            return name
    return None


ROOM = {r[0]: r for r in H.ROOMS}


class Shells:
    """Collects visible boxes per shell file and collider boxes per layer."""

    def __init__(self):
        self.visible = {}   # shell name -> [(centre, size, faces)]
        self.colliders = []  # (name, centre, size, layer)

    def add(self, shell, name, lo, hi, faces, solid=True, layer=0):
        centre = [(a + b) / 2 for a, b in zip(lo, hi)]
        size = [b - a for a, b in zip(lo, hi)]
        if min(size) <= 1e-4:
            return
        if any(v is not None for v in faces.values()):
            # Drawn in tiles of at most TILE along x and z: a renderer takes only its few
            # nearest lamps, so a long floor or wall drawn whole would miss the lamp at its far end.
            nx, nz = (max(1, math.ceil(size[i] / TILE - 1e-6)) for i in (0, 2))
            for i in range(nx):
                for k in range(nz):
                    tlo = (lo[0] + size[0] * i / nx, lo[1], lo[2] + size[2] * k / nz)
                    thi = (lo[0] + size[0] * (i + 1) / nx, hi[1], lo[2] + size[2] * (k + 1) / nz)
                    tf = {f: v for f, v in faces.items()
                          if not ((f == "-x" and i > 0) or (f == "+x" and i < nx - 1) or
                                  (f == "-z" and k > 0) or (f == "+z" and k < nz - 1))}
                    self.visible.setdefault(shell, []).append(
                        ([(a + b) / 2 for a, b in zip(tlo, thi)], [b - a for a, b in zip(tlo, thi)], tf))
        if solid:
            self.colliders.append((name, centre, size, layer))


TILE = 12.0  # the largest piece of a room's shell drawn as one, along x and z


def shell_of(y):
    if y < -0.1:
        return "cellar"
    if y < 6.4:
        return "ground"
    if y < 12.9:
        return "upper"
    return "attic"


def wall_surface(level_y, x, z, explicit):
    if explicit is not None:
        return explicit
    room = room_at(level_y, x, z)
    return ROOM[room][5] if room else None


def build_walls(sh):
    for axis, at, lo, hi, y0, sides, openings in H.WALLS:
        height = H.WALL_HEIGHT.get((axis, at, lo, y0), H.ROOM_H + 0.5)
        level = y0 if y0 in (H.GROUND, H.UPPER, H.CELLAR, H.ATTIC) else H.CELLAR
        t = H.WALL_T / 2
        cuts = []
        for o in sorted(openings, key=lambda o: o[1]):
            if o[0] == "arch":
                cuts.append((o[1] - o[2] / 2, o[1] + o[2] / 2, 0.0, o[3], False))
            else:
                cuts.append((o[1] - o[2] / 2, o[1] + o[2] / 2, o[3], o[4], True))

        def piece(name, c0, c1, ya, yb, reveal_lo, reveal_hi, under=False, over=False):
            # A wall running past several rooms takes each room's own surface: cut it where a
            # room ends (only where the surfaces are the rooms', not written out).
            if None in sides:
                cuts_at = sorted({e for r in H.ROOMS if abs(r[1] - level) < 0.01
                                  for e in (r[3] if axis == "x" else r[2]) if c0 + 0.2 < e < c1 - 0.2})
                if cuts_at:
                    edges = [c0] + cuts_at + [c1]
                    for i in range(len(edges) - 1):
                        piece("%s/%d" % (name, i), edges[i], edges[i + 1], ya, yb,
                              reveal_lo if i == 0 else None, reveal_hi if i == len(edges) - 2 else None,
                              under, over)
                    return
            mid = (c0 + c1) / 2
            if axis == "x":
                lo3, hi3 = (at - t, y0 + ya, c0), (at + t, y0 + yb, c1)
                neg = wall_surface(level, at - 1, mid, sides[0])
                pos = wall_surface(level, at + 1, mid, sides[1])
                faces = {"-x": neg, "+x": pos, "-z": reveal_lo, "+z": reveal_hi}
            else:
                lo3, hi3 = (c0, y0 + ya, at - t), (c1, y0 + yb, at + t)
                neg = wall_surface(level, mid, at - 1, sides[0])
                pos = wall_surface(level, mid, at + 1, sides[1])
                faces = {"-z": neg, "+z": pos, "-x": reveal_lo, "+x": reveal_hi}
            if under:
                faces["-y"] = "wood_painted"
            if over:
                faces["+y"] = "wood_painted"
            sh.add(shell_of(level), name, lo3, hi3, faces)

        base = "Wall %s%g %g..%g @%g" % (axis, at, lo, hi, y0)
        cur, k = lo, 0
        end_surface = "plaster" if level >= 0 else "stone"
        for c0, c1, sill, top, glass in cuts:
            if c0 > cur:
                piece("%s #%d" % (base, k), cur, c0, 0, height, end_surface if cur == lo else "wood_painted",
                      "wood_painted")
                k += 1
            if sill > 0:
                piece("%s #%d sill" % (base, k), c0, c1, 0, sill, None, None, over=True)
            if top < height:
                piece("%s #%d lintel" % (base, k), c0, c1, top, height, None, None, under=True)
            if glass:
                g = H.WALL_T * 0.15
                if axis == "x":
                    glo, ghi = (at - g, y0 + sill, c0), (at + g, y0 + top, c1)
                else:
                    glo, ghi = (c0, y0 + sill, at - g), (c1, y0 + top, at + g)
                sh.glass.append(("Glass %s #%d" % (base, k), glo, ghi))
            k += 1
            cur = c1
        if cur < hi:
            piece("%s #%d" % (base, k), cur, hi, 0, height, "wood_painted" if cuts else end_surface, end_surface)


def build_floors(sh):
    for name, y, (x0, x1), (z0, z1), floor, walls, ceiling, at in H.ROOMS:
        layer = H.NAV_LAYER if name in H.NAV_FLOORS else 0
        side = "stone" if y < 0 else "wood_dark"
        for i, (a0, a1, b0, b1) in enumerate(H.FLOOR_PIECES.get(name, [(x0, x1, z0, z1)])):
            shell = "garden" if name in ("Garden", "Porch") else shell_of(y)
            sh.add(shell, "Floor %s %d" % (name, i), (a0, y - 0.25, b0), (a1, y, b1),
                   {"+y": floor, "-x": side, "+x": side, "-z": side, "+z": side}, layer=layer)
        if ceiling is None:
            continue
        for i, (a0, a1, b0, b1) in enumerate(H.CEILING_PIECES.get(name, [(x0, x1, z0, z1)])):
            top = y + H.ROOM_H
            sh.add(shell_of(y), "Ceiling %s %d" % (name, i), (a0, top, b0), (a1, top + 0.25, b1),
                   {"-y": ceiling, "-x": "plaster", "+x": "plaster", "-z": "plaster", "+z": "plaster"})


def build_stairs(sh):
    for name, (a0, a1), foot, y0, direction, n, run in H.STAIRS:
        sign = -1 if direction[0] == "-" else 1
        along = direction[1]
        riser = "stone" if y0 < 0 else "wood_painted"
        tread = "stone" if y0 < 0 else "wood_dark"
        for k in range(1, n + 1):
            near = foot + sign * run * (k - 1)
            far = foot + sign * run * k
            if k == n:
                far += sign * 0.6
            top = y0 + H.RISE * k
            c0, c1 = sorted((near, far))
            riser_face = ("+" if sign < 0 else "-") + along
            faces = {"+y": tread, riser_face: riser}
            side = "stone" if y0 < 0 else "wood_dark"
            faces["-x" if along == "z" else "-z"] = side
            faces["+x" if along == "z" else "+z"] = side
            if along == "z":
                lo, hi = (a0, y0 - 0.25, c0), (a1, top, c1)
            else:
                lo, hi = (c0, y0 - 0.25, a0), (c1, top, a1)
            sh.add("stairs", "%s step %d" % (name, k), lo, hi, faces)
            if name == "CellarFlight":
                # The stair shaft's ceiling follows the steps, 6 above them; its steps face
                # up the climb, towards whoever looks down the flight from the top.
                climb_face = ("-" if sign < 0 else "+") + along
                sh.add("stairs", "%s ceiling %d" % (name, k), (c0, top + H.ROOM_H, 28.5),
                       (c1, top + H.ROOM_H + 0.6, 31.5), {"-y": "stone", climb_face: "stone"})


def build_fence(sh):
    for axis, at, lo, hi in H.FENCE:
        if axis == "x":
            a, b = (at - 0.1, 0, lo), (at + 0.1, H.FENCE_H, hi)
        else:
            a, b = (lo, 0, at - 0.1), (hi, H.FENCE_H, at + 0.1)
        faces = {f: "wood_dark" for f in ("-x", "+x", "-z", "+z", "+y")}
        sh.add("garden", "Fence %s%g" % (axis, at), a, b, faces)


def roof_objects():
    """The attic roof: two slopes from the eaves (3 above the floor) to the ridge (6) along
    z 7, and the dormer's flat roof over the stair top."""
    r = H.ROOF
    y0 = H.ATTIC
    (x0, x1), (z0, z1) = r["x"], r["z"]
    zm = (z0 + z1) / 2
    rise = r["ridge"] - r["eave"]
    dx0, dx1, dz1, dh = r["dormer"]
    out = []
    # Laid on in world space, two units to a repeat: the box's own UVs would stretch one
    # repeat of the grain over the roof's whole length.
    wood = "materials/house/wood_dark.json"

    def slope(name, xa, xb, za, ya, zb, yb, north):
        length = math.hypot(zb - za, yb - ya)
        angle = math.degrees(math.atan2(abs(yb - ya), abs(zb - za)))
        nrm = (0, math.cos(math.radians(angle)), (1 if north else -1) * math.sin(math.radians(angle)))
        c = [(xa + xb) / 2, (ya + yb) / 2 + 0.15 * nrm[1], (za + zb) / 2 + 0.15 * nrm[2]]
        out.append({"name": name, "position": r3(c), "rotation": [round(angle if north else -angle, 4), 0, 0],
                    "components": [{"type": "MeshRenderer", "mesh": "Box", "material": wood,
                                    "color": [0.5, 0.46, 0.42]},
                                   {"type": "BoxCollider"}],
                    "scale": r3([xb - xa, 0.3, length])})

    eave, ridge = y0 + r["eave"], y0 + r["ridge"]
    slope("RoofSouth", dx1, x1, z0, eave, zm, ridge, False)
    yd = eave + rise * (dz1 - z0) / (zm - z0)
    slope("RoofSouthBehindDormer", x0, dx1, dz1, yd, zm, ridge, False)
    slope("RoofNorth", x0, x1, zm, ridge, z1, eave, True)
    out.append({"name": "DormerRoof", "position": r3([(dx0 + dx1) / 2, y0 + dh + 0.125, dz1 / 2]),
                "scale": r3([dx1 - dx0, 0.25, dz1]),
                "components": [{"type": "MeshRenderer", "mesh": "Box", "material": wood,
                                "color": [0.5, 0.46, 0.42]}, {"type": "BoxCollider"}]})
    return out


def room_facing(point):
    """The room a face looks into: the one holding `point` (just in front of the face) whose
    floor is the highest at or below it."""
    x, y, z = point
    best = None
    for name, fy, (x0, x1), (z0, z1), *_ in H.ROOMS:
        if x0 - 0.3 <= x <= x1 + 0.3 and z0 - 0.3 <= z <= z1 + 0.3 and fy <= y + 0.3:
            inside = x0 <= x <= x1 and z0 <= z <= z1
            key = (inside, fy)
            if best is None or key > best[0]:
                best = (key, name)
    return best[1] if best else "Outside"


FACE_NORMALS = {"+x": (0, 1), "-x": (0, -1), "+y": (1, 1), "-y": (1, -1), "+z": (2, 1), "-z": (2, -1)}


def shell_chunks(boxes):
    """Splits a shell's faces by the room each one faces, so that every room's walls, floor and
    ceiling are one renderer and take the lamps nearest that room (a renderer is lit by its
    few nearest lights, chosen from its bounds)."""
    chunks = {}
    for centre, size, faces in boxes:
        by_room = {}
        for fname, surf in faces.items():
            if surf is None:
                continue
            axis, sign = FACE_NORMALS[fname]
            p = list(centre)
            p[axis] += sign * (size[axis] / 2 + 0.4)
            if axis != 1:
                p[1] = centre[1] - size[1] / 2 + 0.5 if size[1] > 1 else centre[1]
            by_room.setdefault(room_facing(p), {})[fname] = surf
        cell = "%d_%d" % (math.floor(centre[0] / TILE), math.floor(centre[2] / TILE))
        for room, fs in by_room.items():
            chunks.setdefault("%s_%s" % (room, cell), []).append((centre, size, fs))
    return chunks


def house_geometry():
    sh = Shells()
    sh.glass = []
    build_walls(sh)
    build_floors(sh)
    build_stairs(sh)
    build_fence(sh)
    os.makedirs(os.path.join(CONTENT, "house"), exist_ok=True)
    children = []
    for old in os.listdir(os.path.join(CONTENT, "house")):
        if old.startswith("shell_") and old.endswith(".glb"):
            os.remove(os.path.join(CONTENT, "house", old))
    for shell in sorted(sh.visible):
        chunks = shell_chunks(sh.visible[shell])
        # One file per storey, each room's piece its own node: the files are read once each.
        rel = "house/shell_%s.glb" % shell
        glb.shells_glb(os.path.join(CONTENT, rel), chunks, texture_prefix="../textures/")
        for room in sorted(chunks):
            # The shells cast shadows: the frame's one shadow then stops at walls and floors,
            # and a lamp downstairs no longer throws the furniture up the walls above it.
            children.append({"name": "Shell %s %s" % (shell, room), "components": [
                {"type": "MeshRenderer", "model": rel + "#" + room, "castShadows": True}]})
    colliders = []
    for name, centre, size, layer in sh.colliders:
        o = {"name": name, "position": r3(centre), "components": [{"type": "BoxCollider", "size": r3(size)}]}
        if layer:
            o["layer"] = layer
        colliders.append(o)
    children.append({"name": "Colliders", "children": colliders})
    glass = []
    for name, lo, hi in sh.glass:
        c = [(a + b) / 2 for a, b in zip(lo, hi)]
        s = [b - a for a, b in zip(lo, hi)]
        glass.append({"name": name, "position": r3(c), "scale": r3(s), "components": [
            # A faint cold sheen: from inside, a window reads as night sky, not as a hole.
            {"type": "MeshRenderer", "mesh": "Box", "color": [0.32, 0.38, 0.45, 0.22], "emission": [0.035, 0.045, 0.08],
             "castShadows": False},
            {"type": "BoxCollider"}]})
    children.append({"name": "Windows", "children": glass})
    children.append({"name": "Roof", "children": roof_objects()})
    return {"name": "House", "children": children}


# ---------------------------------------------------------------- models' moving parts, clips

def write_parts():
    parts = os.path.join(CONTENT, "house", "parts")
    os.makedirs(parts, exist_ok=True)
    models = os.path.join(CONTENT, "models")
    for src, node, dst in [("door", "Frame", "door_frame"), ("door", "Leaf", "door_leaf"),
                           ("chest", "Body", "chest_body"), ("chest", "Drawer", "chest_drawer"),
                           ("wardrobe", "Body", "wardrobe_body"), ("wardrobe", "DoorLeft", "wardrobe_door_left"),
                           ("wardrobe", "DoorRight", "wardrobe_door_right"), ("lamp", "Base", "lamp_base"),
                           ("lamp", "Shade", "lamp_shade"), ("candle", "Holder", "candle_holder"),
                           ("candle", "Flame", "candle_flame")]:
        glb.split_part(os.path.join(models, src + ".glb"), node, os.path.join(parts, dst + ".glb"))


def write_json(rel, data):
    with open(os.path.join(CONTENT, rel), "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def controller(name, states, default_state, default_open):
    return {"parameters": [{"name": "isDoorOpen", "type": "bool", "default": default_open}],
            "defaultState": default_state,
            "states": [{"name": s, "clip": "animation/%s_%s.clip.json" % (name, c)} for s, c in states],
            "transitions": [
                {"from": "Closed", "to": "Opening", "conditions": [{"parameter": "isDoorOpen", "equals": True}]},
                {"from": "Opening", "to": "Open", "exitTime": 1},
                {"from": "Open", "to": "Closing", "conditions": [{"parameter": "isDoorOpen", "equals": False}]},
                {"from": "Closing", "to": "Closed", "exitTime": 1}]}


STATES = [("Closed", "closed"), ("Opening", "open"), ("Open", "opened"), ("Closing", "close")]


def write_animation():
    # A door that starts open: its controller's first state is Open.
    write_json("animation/house_door_open_at_start.controller.json",
               {**controller("door", STATES, "Open", True),
                "states": [{"name": s, "clip": "animation/door_%s.clip.json" % c} for s, c in STATES]})
    # Doors that creak: the sounds come from events on the swing (PlayAudio).
    swing = {"open": [[0, [0, 0, 0]], [0.2, [0, 30, 0]], [0.8, [0, 84, 0]], [1, [0, 90, 0]]],
             "close": [[0, [0, 90, 0]], [0.2, [0, 60, 0]], [0.8, [0, 6, 0]], [1, [0, 0, 0]]]}
    for kind, op in (("open", "DoorOpen"), ("close", "DoorClose")):
        write_json("animation/house_creaky_door_%s.clip.json" % kind, {
            "length": 1, "curves": [{"path": "Hinge", "property": "localEulerAngles", "keys": swing[kind]}],
            "events": [{"time": 0, "path": "", "type": "PlayAudio", "op": op}]})
    write_json("animation/house_creaky_door.controller.json", {
        **controller("door", STATES, "Closed", False),
        "states": [{"name": "Closed", "clip": "animation/door_closed.clip.json"},
                   {"name": "Opening", "clip": "animation/house_creaky_door_open.clip.json"},
                   {"name": "Open", "clip": "animation/door_opened.clip.json"},
                   {"name": "Closing", "clip": "animation/house_creaky_door_close.clip.json"}]})
    # Wardrobes: both doors swing out, with a creak.
    def wardrobe_keys(a, b):
        return [{"path": "DoorLeft", "property": "localEulerAngles", "keys": [[0, [0, a, 0]], [0.8, [0, b, 0]]]},
                {"path": "DoorRight", "property": "localEulerAngles", "keys": [[0, [0, -a, 0]], [0.8, [0, -b, 0]]]}]
    write_json("animation/house_wardrobe_open.clip.json", {
        "length": 0.8, "curves": wardrobe_keys(0, 100), "events": [{"time": 0, "path": "", "type": "PlayAudio",
                                                                    "op": "DoorOpen"}]})
    write_json("animation/house_wardrobe_close.clip.json", {
        "length": 0.8, "curves": wardrobe_keys(100, 0), "events": [{"time": 0, "path": "", "type": "PlayAudio",
                                                                    "op": "DoorClose"}]})
    write_json("animation/house_wardrobe_opened.clip.json", {"curves": wardrobe_keys(100, 100)[:2]})
    write_json("animation/house_wardrobe_closed.clip.json", {"curves": wardrobe_keys(0, 0)[:2]})
    write_json("animation/house_wardrobe.controller.json", controller("house_wardrobe", STATES, "Closed", False))


# ---------------------------------------------------------------- furniture, lights, doors

def yaw_rot(yaw):
    return [0, yaw, 0] if yaw else None


def place(o, yaw=0, active=True, layer=None, tag=None):
    if yaw:
        o["rotation"] = [0, yaw, 0]
    if not active:
        o["active"] = False
    if layer is not None:
        o["layer"] = layer
    if tag:
        o["tag"] = tag
    return o


# The garden path: gravel is the stone's grain, greyed and small, laid on in world space.
GRAVEL = {"texture": "textures/stone.png", "normalMap": "textures/stone_normal.png", "color": [0.85, 0.83, 0.8, 1],
          "roughness": 1.0, "specular": 0.04, "worldUv": 1.0}


def surface_material(surface):
    # The world-space variant where there is one: a box's own UVs stretch one repeat of the
    # grain over its whole length (the stairwell's rail is 12.8 long).
    if surface in test_house.HOUSE_MATERIALS:
        return test_house.house_material(surface)
    if surface == "gravel":
        return "materials/house/gravel.json"
    return "materials/surfaces/%s.json" % surface if surface in SURFACE_FILES else None


SURFACE_FILES = {f[:-5] for f in os.listdir(os.path.join(CONTENT, "materials", "surfaces"))}


def renderer_box(color=None, surface=None):
    r = {"type": "MeshRenderer", "mesh": "Box"}
    mat = surface_material(surface) if surface and not color else None
    if mat:
        r["material"] = mat
    else:
        r["color"] = color or glb.SURFACES.get(surface, (None, None, (0.3, 0.25, 0.2)))[2]
    return r


def furniture(f):
    x, y, z = f["at"]
    if f["model"]:
        o = {"name": f["name"], "position": r3([x, y, z]),
             "components": [{"type": "MeshRenderer", "model": f["model"]}]}
        if f["scale"]:
            o["scale"] = [f["scale"]] * 3
        if f["parts"]:
            # Each part on its pivot, relative to the node the piece itself draws.
            path, node = f["model"].split("#")
            stem = os.path.basename(path)[:-4]
            at = models.pivot(stem, node)
            o["children"] = [{"name": part, "position": r3([a - b for a, b in zip(models.pivot(stem, part), at)]),
                              "rotation": list(rot),
                              "components": [{"type": "MeshRenderer", "model": path + "#" + part}]}
                             for part, rot in f["parts"]]
        if f["solid"]:
            boxes = [{"type": "BoxCollider", "center": list(c), "size": list(s)} for c, s in f["colliders"]]
            o["components"] += boxes or [{"type": "BoxCollider"}]
    else:
        sx, sy, sz = f["box"]
        drawn = f["color"] is not None or f["surface"] is not None
        o = {"name": f["name"], "position": r3([x, y + sy / 2, z]), "scale": r3([sx, sy, sz]),
             "components": [renderer_box(f["color"], f["surface"] if not f["color"] else None)] if drawn else []}
        if f["solid"]:
            o["components"].append({"type": "BoxCollider"})
    return place(o, f["yaw"], f["active"], layer=PROPS if not f["solid"] else None)


def light_zone(name, pos):
    """The Light's fields for the zone a lamp keeps to (H.ZONES): one named in H.LIGHT_ZONES
    that one (or none); one in a room of the house that room's storey; one outside the house
    the storey at its height."""
    if name in H.LIGHT_ZONES:
        zone = H.LIGHT_ZONES[name]
        if zone is None:
            return {}
    else:
        x, y, z = pos
        rooms = [r for r in H.ROOMS if r[0] not in ("Garden", "Porch") and r[2][0] <= x <= r[2][1]
                 and r[3][0] <= z <= r[3][1] and r[1] - 0.01 <= y <= r[1] + H.ROOM_H + 0.5]
        level = max(r[1] for r in rooms) if rooms else max(lv for lv, _ in H.STOREY_ZONES if lv <= y + 0.01)
        zone = dict(H.STOREY_ZONES)[level]
    lo, hi = H.ZONES[zone]
    return {"zoneCenter": r3([(a + b) / 2 for a, b in zip(lo, hi)]), "zoneSize": r3([b - a for a, b in zip(lo, hi)])}


def light(name, kind, pos, color, intensity, rng, on):
    zone = light_zone(name, pos)
    comps = []
    glow = [c * 0.9 for c in color] if on else [0, 0, 0]
    children = []
    if kind != "fan" and kind != "moon":
        # A glow without a fixture casts no shadow: nothing stands at it to cast one.
        comps.append({"type": "Light", "lightType": "Point", "color": color, "intensity": intensity, "range": rng,
                      **({} if on else {"enabled": False}), **({"shadows": False} if kind == "light" or name in H.NO_SHADOWS else {}), **zone})
    if kind == "moon":
        comps.append({"type": "Light", "lightType": "Point", "color": color, "intensity": intensity, "range": rng,
                      "shadows": False, **zone})
    if kind == "chandelier":
        children = [{"name": "Arms", "position": [0, 0.5, 0], "scale": [1.6, 0.08, 1.6], "components": [
            {"type": "MeshRenderer", "mesh": "Cylinder", "color": [0.45, 0.33, 0.12], "castShadows": False}]},
                    {"name": "Chain", "position": [0, 0.8, 0], "scale": [0.05, 0.5, 0.05], "components": [
                        {"type": "MeshRenderer", "mesh": "Cylinder", "color": [0.2, 0.16, 0.1], "castShadows": False}]}]
        for i in range(5):
            a = 2 * math.pi * i / 5
            children.append({"name": "Bulb %d" % (i + 1), "position": r3([0.75 * math.cos(a), 0.62, 0.75 * math.sin(a)]),
                             "scale": [0.16, 0.22, 0.16], "components": [
                                 {"type": "MeshRenderer", "mesh": "Sphere", "color": [0.4, 0.35, 0.25],
                                  "emission": r3(glow), "castShadows": False}]})
    elif kind in ("bulb", "sconce", "oil"):
        size = {"bulb": [0.22, 0.3, 0.22], "sconce": [0.3, 0.4, 0.3], "oil": [0.25, 0.45, 0.25]}[kind]
        children = [{"name": "Glass", "scale": size, "components": [
            {"type": "MeshRenderer", "mesh": "Sphere", "color": [0.35, 0.3, 0.22], "emission": r3(glow),
             "castShadows": False}]}]
        if kind == "bulb":
            children.append({"name": "Flex", "position": [0, 0.8, 0], "scale": [0.02, 0.65, 0.02], "components": [
                {"type": "MeshRenderer", "mesh": "Cylinder", "color": [0.05, 0.05, 0.05], "castShadows": False}]})
        if kind == "oil":
            children.append({"name": "Base", "position": [0, -0.3, 0], "scale": [0.35, 0.12, 0.35], "components": [
                {"type": "MeshRenderer", "mesh": "Cylinder", "color": [0.45, 0.33, 0.12], "castShadows": False}]})
    elif kind == "tube":
        children = [{"name": "Tube", "scale": [0.12, 0.12, 2.4], "components": [
            {"type": "MeshRenderer", "mesh": "Box", "color": [0.5, 0.55, 0.52], "emission": r3(glow),
             "castShadows": False}]}]
    elif kind == "lamp":
        # The lamp model's light sits in its shade, 1.2 above its base.
        children = [{"name": "Base", "position": [0, -1.2, 0], "components": [
            {"type": "MeshRenderer", "model": "house/parts/lamp_base.glb"}]},
                    {"name": "Shade", "components": [
                        {"type": "MeshRenderer", "model": "house/parts/lamp_shade.glb",
                         "castShadows": False}]}]
        pos = (pos[0], pos[1] + 1.2, pos[2])
    elif kind == "candle":
        children = [{"name": "Holder", "components": [{"type": "MeshRenderer", "model": "house/parts/candle_holder.glb"}]},
                    {"name": "Flame", "position": [0, 0.43, 0], "active": on, "components": [
                        {"type": "MeshRenderer", "model": "house/parts/candle_flame.glb", "castShadows": False}]}]
        if on:
            del children[1]["active"]
        return {"name": name, "position": r3(pos), "children": [
            {"name": "Light", "position": [0, 0.6, 0], "components": comps}] + children}
    elif kind == "fan":
        children = [{"name": "Blades", "scale": [3.2, 0.05, 0.4], "components": [
            {"type": "MeshRenderer", "mesh": "Box", "color": [0.25, 0.2, 0.15]}]},
                    {"name": "Blades2", "scale": [0.4, 0.05, 3.2], "components": [
                        {"type": "MeshRenderer", "mesh": "Box", "color": [0.25, 0.2, 0.15]}]}]
    o = {"name": name, "position": r3(pos), "components": comps}
    if children:
        o["children"] = children
    return o


def door(name, axis, x, y, z, swing, is_on, locked, text, open_at_start, creaks):
    """A door of the house: the root stands on the floor in the middle of the opening
    with the controller and InspectItems; the frame is fixed; the leaf swings on its hinge and
    carries its box collider (which InspectItems toggles) and a capsule of the same height."""
    if axis == "x":
        yaw = 0 if swing > 0 else 180
    else:
        yaw = -90 if swing > 0 else 90
    ctrl = "animation/door.controller.json"
    if open_at_start:
        ctrl = "animation/house_door_open_at_start.controller.json"
    elif creaks:
        ctrl = "animation/house_creaky_door.controller.json"
    comps = [{"type": "Animator", "controller": ctrl}]
    leaf_comps = [{"type": "MeshRenderer", "model": "house/parts/door_leaf.glb"},
                  {"type": "BoxCollider", "center": [0, 2.285, 1.2], "size": [0.12, 4.57, 2.36],
                   **({"isTrigger": True} if is_on else {})},
                  {"type": "CapsuleCollider", "isTrigger": True, "center": [0, 2.285, 1.2], "radius": 0.3,
                   "height": 4.57},
                  {"type": "Outline"}]
    leaf_children = []
    if text is not None or name in ("FuseRoomDoor", "BathroomDoor", "NurseryDoor"):
        ii = {"type": "InspectItems", "AssetAnimator": name, "animBool": "isDoorOpen", "isLocked": locked,
              "isOn": is_on, "asset": "%s/Hinge/Leaf" % name, "doorText": text or "",
              "targetObj": name, "pitch": 1, "volume": 0.8}
        if not creaks:
            ii.update({"audioClip": "sounds/door_open.ogg", "audioClip2": "sounds/door_close.ogg",
                       "audioGameObj": "%s/Speaker" % name})
        comps.append(ii)
        leaf_comps.append({"type": "InspectGameObj", "inspectObjFunc": calls(name, "OpenClose", "InspectItems")})
    if creaks:
        comps.append({"type": "AudioSource", "playOnAwake": False, "spatialBlend": 1, "minDistance": 2,
                      "maxDistance": 30, "volume": 0.8})
        comps.append({"type": "PlayAudio", "soundSource": name, "doorOpen": "sounds/door_open.ogg",
                      "doorClose": "sounds/door_close.ogg"})
    if name == "MasterDoor":
        leaf_children = [
            {"name": "Keyhole", "position": [-0.12, 2.5, 2.18], "scale": [0.08, 0.3, 0.2], "components": [
                {"type": "MeshRenderer", "mesh": "Box", "color": [0.6, 0.45, 0.18]},
                {"type": "SphereCollider", "isTrigger": True, "radius": 1.2}, {"type": "Outline"}]},
            {"name": "KeyTwin", "active": False, "position": [-0.18, 2.5, 2.18], "rotation": [0, 90, 0],
             "components": [{"type": "MeshRenderer", "model": "models/key.glb"}]}]
    leaf = {"name": "Leaf", "tag": "Interactable", "layer": INTERACT, "components": leaf_comps}
    if leaf_children:
        leaf["children"] = leaf_children
    o = {"name": name, "position": r3([x if axis == "z" else x, y, z]), "rotation": [0, yaw, 0],
         "components": comps, "children": [
             {"name": "Frame", "components": [{"type": "MeshRenderer", "model": "house/parts/door_frame.glb"}]},
             {"name": "Hinge", "position": [0, 0, -1.2], "children": [leaf]},
             {"name": "Speaker", "components": [{"type": "AudioSource", "playOnAwake": False, "spatialBlend": 1,
                                                 "minDistance": 2, "maxDistance": 30}]}]}
    if open_at_start:
        o["children"][1]["rotation"] = [0, 90, 0]
    return o


def collectible(name, model, pos, yaw, place_of_use, pick, use, twins):
    if isinstance(model, str):
        comps = [{"type": "MeshRenderer", "model": model}]
    else:
        comps = [{"type": "MeshRenderer", "mesh": "Box", "color": [0.55, 0.5, 0.42]}]
    comps += [
        {"type": "BoxCollider"},
        {"type": "SphereCollider", "isTrigger": True, "radius": 0.35},
        {"type": "Outline"},
        {"type": "InspectGameObj", "inspectObjFunc": calls(name, "Inspect")},
        {"type": "Rotate3DObj", "rotationRate": 0.7, "isCollectibleButtonOn": True, "objSlotGameObj": place_of_use,
         "closeButton": calls(name, "CloseInspect"), "collectButtonS": calls(name, "CollectObj"),
         "useItemButtons": calls(name, "UseItem"), "audioSource": "SingleAudioSource", "soundClip": pick,
         "soundClip2": use, "target": name, "pitch": 1, "volume": 1, "gsObj": twins},
    ]
    o = {"name": name, "tag": "Interactable", "layer": INTERACT, "position": r3(pos), "components": comps}
    if not isinstance(model, str):
        o["scale"] = r3(model)
        o["components"][2]["radius"] = 1.0
    return place(o, yaw)


def drawer(name, model, pos, yaw, inside):
    comps = [{"type": "Animator", "controller": "animation/drawer.controller.json"},
             {"type": "InspectItems", "AssetAnimator": name, "animBool": "isDoorOpen",
              "asset": "%s/Drawer/Front" % name, "audioClip": "sounds/door_open.ogg",
              "audioClip2": "sounds/door_close.ogg", "audioGameObj": "SingleAudioSource", "pitch": 1.6,
              "volume": 0.6}]
    front_comps = [{"type": "Outline"}, {"type": "SphereCollider", "isTrigger": True, "radius": 0.5},
                   {"type": "InspectGameObj", "inspectObjFunc": calls(name, "OpenClose", "InspectItems")}]
    if model == "chest":
        body = {"name": "Body", "components": [{"type": "MeshRenderer", "model": "house/parts/chest_body.glb"},
                                               {"type": "BoxCollider"}]}
        drawer_obj = {"name": "Drawer", "position": [0, 1.76, 0], "children": [
            {"name": "Front", "tag": "Interactable", "layer": INTERACT, "components": [
                {"type": "MeshRenderer", "model": "house/parts/chest_drawer.glb"},
                {"type": "BoxCollider", "center": [0, 0.3, 0.2], "size": [2.0, 0.6, 0.8]}] + front_comps}]}
    else:
        body = {"name": "Body", "position": [0, 1.0, 0], "scale": [3.0, 2.0, 1.2],
                "components": [renderer_box(surface="wood_dark"), {"type": "BoxCollider"}]}
        drawer_obj = {"name": "Drawer", "position": [0, 1.5, 0], "children": [
            {"name": "Front", "tag": "Interactable", "layer": INTERACT, "position": [0, 0, 0.63],
             "scale": [2.4, 0.5, 0.08], "components": [renderer_box(surface="wood_painted"),
                                                       {"type": "BoxCollider"}] + front_comps}]}
        if inside:
            drawer_obj["children"].append({"name": inside, "position": [0, -0.04, 0.2], "scale": [0.5, 0.02, 0.6],
                                           "components": [renderer_box([0.8, 0.76, 0.66])]})
    return place({"name": name, "position": r3(pos), "components": comps, "children": [body, drawer_obj]}, yaw)


def wardrobe(name, pos, yaw, behaviour, inside):
    comps = [{"type": "Animator", "controller": "animation/house_wardrobe.controller.json"},
             {"type": "AudioSource", "playOnAwake": False, "spatialBlend": 1, "minDistance": 2, "maxDistance": 25,
              "volume": 0.7},
             {"type": "PlayAudio", "soundSource": name, "doorOpen": "sounds/door_open.ogg",
              "doorClose": "sounds/door_close.ogg"}]
    if behaviour == "InspectItem":
        comps.append({"type": "InspectItem", "AssetAnimator": name, "asset": "%s/DoorLeft" % name})
        op = calls(name, "DoorOpenClose", "InspectItem")
    else:
        comps.append({"type": "InspectItems", "AssetAnimator": name, "animBool": "isDoorOpen", "isLocked": False,
                      "asset": "%s/DoorLeft" % name,
                      "doorText": "Held shut from inside. Someone in there is humming.", "pitch": 1, "volume": 0.8})
        op = calls(name, "OpenClose", "InspectItems")
    children = [
        {"name": "Body", "components": [{"type": "MeshRenderer", "model": "house/parts/wardrobe_body.glb"},
                                        {"type": "BoxCollider", "center": [0, 2.5, -0.05], "size": [2.6, 5.0, 1.2]}]},
        {"name": "DoorLeft", "tag": "Interactable", "layer": INTERACT, "position": [1.22, 0.3, 0.65], "components": [
            {"type": "MeshRenderer", "model": "house/parts/wardrobe_door_left.glb"},
            {"type": "BoxCollider", "center": [-0.6, 2.2, 0], "size": [1.2, 4.4, 0.1]},
            {"type": "CapsuleCollider", "isTrigger": True, "center": [-0.6, 2.2, 0], "radius": 0.3, "height": 4.4},
            {"type": "Outline"}, {"type": "InspectGameObj", "inspectObjFunc": op}]},
        {"name": "DoorRight", "position": [-1.22, 0.3, 0.65], "components": [
            {"type": "MeshRenderer", "model": "house/parts/wardrobe_door_right.glb"},
            {"type": "BoxCollider", "center": [0.6, 2.2, 0], "size": [1.2, 4.4, 0.1]}]},
    ]
    return place({"name": name, "position": r3(pos), "components": comps, "children": children}, yaw)


# ---------------------------------------------------------------- notes and scares

def notes(objects):
    """The notes where they lie, note 3 in the hall desk's drawer with its ball and the laugh
    volume it wakes, the album, and the test house's reading overlay, notes panel and its shelf,
    and album panel."""
    by_name = {o["name"]: o for o in objects}
    for name, which, where, yaw, shown in H.NOTES:
        extra = []
        if name == "Note3":
            extra = [{"type": "NotesEvents", "rotateNotes": "HallDesk/Drawer/Note3", "simpleBall": "RedBall",
                      "ballPosinHall": "BallStart", "ballspeed": 150, "babyLaughCollider": "LaughVolume"}]
        if isinstance(where, str):
            # In a drawer: it slides out with the drawer, so it lies in the drawer's own frame.
            o = test_house.note(name, which, [0, -0.04, 0.2], yaw=yaw, extra=extra)
            o["components"][3]["target"] = "%s/Drawer/%s" % (where, name)
            o["components"][2]["inspectObjFunc"] = calls("%s/Drawer/%s" % (where, name), "Inspect", "rotateNotes")
            o["components"][3]["closeNoteButton"] = [
                c for op in ("CollectNotes", "CloseNotes") for c in calls("%s/Drawer/%s" % (where, name), op,
                                                                           "rotateNotes")]
            by_name[where]["children"][1]["children"].append(place(o, layer=INTERACT))
        else:
            objects.append(place(test_house.note(name, which, r3(where), yaw=yaw, extra=extra), active=shown,
                                 layer=INTERACT))
    objects.append({"name": "RedBall", "position": r3(H.BALL_REST), "scale": [0.5, 0.5, 0.5], "components": [
        {"type": "MeshRenderer", "mesh": "Sphere", "color": [0.6, 0.03, 0.02]},
        {"type": "SphereCollider", "radius": 0.5}, {"type": "RigidBody", "mass": 0.5}]})
    objects.append({"name": "BallStart", "position": r3(H.BALL_START)})
    (lx, ly, lz), (sx, sy, sz) = H.LAUGH_VOLUME
    objects.append({"name": "LaughVolume", "layer": VOLUMES, "position": [lx, ly, lz], "components": [
        {"type": "BoxCollider", "isTrigger": True, "size": [sx, sy, sz]}]})
    # The album on Vesna's table opens its panel: the photographs and the back of the first.
    album = by_name["Album"]
    album.update({"tag": "Interactable", "layer": INTERACT})
    album["components"] += [{"type": "BoxCollider"}, {"type": "Outline"},
                            {"type": "InspectGameObj", "inspectObjFunc": calls("AlbumPanel", "ReadNotes", "Notes")}]
    objects.append(test_house.album())
    shelf = test_house.notes_shelf()
    shelf["layer"] = 18
    objects += [shelf, test_house.notes_overlay(), test_house.notes_panel()]


def tube_scare(objects):
    """Four units past the cellar's inner door: the door slams, the tubes light one by one, the
    witch under the first two."""
    t = H.TUBE_SCARE
    for o in objects:
        if o["name"] in t["lights"]:
            o["active"] = False
    objects.append(test_house.figure("TubeWitch", r3(t["witch"]), "models/witch.glb", yaw=0, active=False))
    for k, at in enumerate(t["stands"]):
        objects.append({"name": "TubeWitchPoint%d" % (k + 1), "position": r3(at)})
    objects.append({"name": "CellarDrone", "components": [
        {"type": "AudioSource", "playOnAwake": False, "spatialBlend": 0, "volume": 0.8}]})
    objects.append({"name": "TubeVolume", "layer": PLAYER_ONLY, "position": r3(t["volume"]), "components": [
        {"type": "BoxCollider", "isTrigger": True, "size": r3(t["size"])},
        {"type": "TubelightJumpscare", "lights": t["lights"],
         "transPoints": ["TubeWitchPoint%d" % (k + 1) for k in range(len(t["stands"]))], "witchObj": "TubeWitch",
         "Bgsource": "CellarDrone", "bgClip": "sounds/cellar_drone.ogg", "singleSource": "SingleAudioSource",
         "jumpscare": "sounds/scream_2.ogg", "showObj": [], "focalCam": "Player/Main Camera",
         "door": t["door"]}]})


def landing(objects):
    """On the landing: 5 s later the player is held and turned to Mira staring down the corridor."""
    t = H.LANDING
    objects.append(test_house.figure("LandingMira", r3(t["mira"]), "models/girl.glb", yaw=180, extra=[
        {"type": "Animation", "clip": "animation/mira_stare.clip.json", "playAutomatically": False}]))
    objects.append({"name": "LandingVolume", "layer": PLAYER_ONLY, "position": r3(t["at"]), "components": [
        *[{"type": "BoxCollider", "isTrigger": True, "center": r3(c), "size": r3(size)} for c, size in t["boxes"]],
        {"type": "GhostTrigger", "ghostAnim": "LandingMira", "girl": "LandingMira", "cam": "Player/Main Camera",
         "player": "Player", "Camera": "Player/Main Camera"}]})


def mira_rush(objects):
    """At her doorway: Mira sings at her window, rushes 5 s later, and her wardrobe unlocks."""
    t = H.MIRA_RUSH
    objects.append(test_house.figure("Mira", r3(t["mira"]), "models/girl.glb", yaw=t["yaw"], extra=[
        {"type": "CutScenePlayer", "timeline": "animation/mira_window.timeline.json"},
        {"type": "AudioSource", "playOnAwake": False, "spatialBlend": 1, "minDistance": 2, "maxDistance": 25}]))
    wardrobe = next(o for o in objects if o["name"] == t["wardrobe"])
    next(c for c in wardrobe["components"] if c["type"] == "InspectItems")["isLocked"] = True
    objects.append({"name": "RushVolume", "layer": PLAYER_ONLY, "position": r3(t["volume"]), "components": [
        {"type": "BoxCollider", "isTrigger": True, "size": r3(t["size"])},
        {"type": "GhostJumpscare", "ghostGirl": "Mira", "doors": t["wardrobe"]}]})


def stair_ghost(objects):
    """Armed by the lantern: the cloth figure glides up the hall stairs with a soft cry."""
    t = H.STAIR_GHOST
    # Hidden with its volume until the lantern: the trigger only ever hides it, and standing
    # at the stair foot from the start it would spoil its own scare.
    objects.append({"name": "StairGhost", "active": False, "position": r3(t["foot"]), "rotation": [0, t["yaw"], 0],
                    "children": [
        {"name": "Figure", "components": [
            {"type": "Animator", "controller": "animation/ghost_walk.controller.json"},
            {"type": "AudioSource", "playOnAwake": False, "spatialBlend": 1, "minDistance": 2, "maxDistance": 30}],
         "children": [{"name": "Body", "components": [
             {"type": "MeshRenderer", "model": "models/cloth_figure.glb", "castShadows": False}]}]}]})
    objects.append({"name": "StairVolume", "active": False, "layer": PLAYER_ONLY, "position": r3(t["volume"]),
                    "components": [
                        {"type": "BoxCollider", "isTrigger": True, "size": r3(t["size"])},
                        {"type": "GhostInteractiveTrigger", "ghostAnim": "StairGhost/Figure", "ghost": "StairGhost",
                         "jumpscareAudio": "StairGhost/Figure", "jumpscareClip": "sounds/ghost_cry.ogg"}]})


def jumpscares(objects):
    """J1 the nursery's memory flash; J2-J4 faces lunging at the camera, waiting for their
    figures (J3 and J4 ride on them)."""
    by_name = {o["name"]: o for o in objects}
    glitch = "Player/Main Camera/GlitchCam"
    faces = "Player/Main Camera/Scare Faces/"
    objects.append({"name": "J1Point", "position": r3(H.J1_POINT)})
    for name, where, size, clip, face, fatal, shown in H.JUMPSCARES:
        j = {"type": "JumpscareTrigger", "audioSource": "SingleAudioSource", "audioClip": clip, "pitch": 1,
             "volume": 0.9 if face is None else 1, "isGameOverT": fatal, "isItemDestroy": not fatal}
        if face is None:
            j.update({"target": "J1Point", "showGameObj": ["MemoryOverlay", glitch],
                      "HideGameObj": ["MemoryOverlay", glitch]})
        else:
            j.update({"target": "Player/Main Camera", "objAnim": faces + face, "animParameter": "isJumpscare",
                      "paramBool": True, "showGameObj": [faces + face, glitch], "HideGameObj": [faces + face, glitch]})
        if name == "J2":
            j["aiAnkletGbj"] = "VesnaSpirit"
        if isinstance(where, str):
            # On the figure: its box's scale is undone so the volume has its own size.
            carrier = by_name[where]
            scale = carrier.get("scale", [1, 1, 1])
            o = {"name": name, "layer": PLAYER_ONLY, "components": [
                {"type": "BoxCollider", "isTrigger": True, "size": r3([a / b for a, b in zip(size, scale)])}, j]}
            carrier.setdefault("children", []).append(place(o, active=shown))
        else:
            objects.append(place({"name": name, "layer": PLAYER_ONLY, "position": r3(where), "components": [
                {"type": "BoxCollider", "isTrigger": True, "size": r3(size)}, j]}, active=shown))


def finale(objects):
    """At the edge of the candle circle: the cloth figure behind the player, the lantern blown
    out, the closing screen."""
    f = H.FINALE
    objects.append(test_house.figure("ClothFigure", r3(f["figure"]), "models/cloth_figure.glb", active=False,
                                     tag="Interactable", layer=INTERACT, extra=[
        {"type": "BoxCollider", "center": [0, 1.8, 0], "size": [1.6, 3.6, 1.6]},
        {"type": "CapsuleCollider", "center": [0, 1.8, 0], "radius": 0.8, "height": 3.6},
        # No outline: the probe still finds her by her tag, and a highlight would spoil the last look.
        {"type": "Animator", "controller": "animation/cloth_figure.controller.json"}]))
    objects.append({"name": "ClothSpot", "position": r3(f["spot"])})
    objects.append({"name": "AtticLullaby", "components": [
        {"type": "AudioSource", "clip": "sounds/lullaby_warped.ogg", "loop": True, "playOnAwake": True,
         "enabled": False, "spatialBlend": 0, "volume": 0.7}]})
    objects.append({"name": "BlowSource", "position": r3(f["spot"]), "components": [
        {"type": "AudioSource", "playOnAwake": False, "spatialBlend": 1, "minDistance": 2, "maxDistance": 20}]})
    lantern = next(o for o in objects if o["name"] == "MirasLantern")
    lantern.setdefault("children", []).append({"name": "Flame", "components": [
        {"type": "Light", "lightType": "Point", "color": H.WARM, "intensity": 2.2, "range": 8}]})
    objects.append({"name": "AtticVolume", "layer": PLAYER_ONLY, "position": r3(f["volume"]), "components": [
        {"type": "BoxCollider", "isTrigger": True, "size": r3(f["size"])},
        {"type": "GhostClothTrigger", "ghostAnim": "ClothFigure", "animParam": "isAppear", "Ghost": "ClothFigure",
         "candle": "MirasLantern/Flame", "playerTrans": "Player", "ThankYouForPlaying": "HUD/ThankYou",
         "witchTransf": "ClothSpot", "bgCreepyAudioSource": "AtticLullaby", "ghostAudioSource": "BlowSource",
         "clip": "sounds/candle_blow.ogg"}]})


def walnut_crown():
    """The walnut's limbs and leaf masses, drawn only (the trunk's capsule is the tree's collider).
    A limb leans in its own node, turned to its heading by its parent, so no rotation order matters."""
    limbs = []
    for name, base, yaw, lean, length, thick in H.WALNUT_LIMBS:
        a = math.radians(lean)
        limbs.append({"name": name, "position": r3(base), "rotation": [0, yaw, 0], "children": [
            {"name": "Wood", "position": r3([0, math.cos(a) * length / 2, math.sin(a) * length / 2]),
             "rotation": [lean, 0, 0], "scale": r3([thick, length / 2, thick]), "components": [
                 {"type": "MeshRenderer", "mesh": "Cylinder", "material": "materials/surfaces/bark.json"}]}]})
    # Dark, cold green masses: the bark's relief, tinted, breaks up their round faces under the moon.
    leaves = [{"name": name, "position": r3(c), "scale": r3(size), "components": [
        {"type": "MeshRenderer", "mesh": "Sphere", "material": "materials/surfaces/bark.json",
         "color": [0.3, 0.48, 0.2]}]} for name, c, size in H.WALNUT_CROWN]
    return {"name": "Crown", "layer": PROPS, "children": limbs + leaves}


def build():
    write_parts()
    write_animation()
    base = {o["name"]: o for o in test_house.build()["objects"]}
    objects = [{"name": "Atmosphere", "components": [
        {"type": "Atmosphere", "fog": True, "fogMode": "ExponentialSquared", "fogColor": [0.012, 0.015, 0.025],
         "fogDensity": 0.03, "ambientLight": [0.03, 0.034, 0.048], "skyColor": [0.01, 0.012, 0.02]}]}]
    objects.append(house_geometry())

    # ---- the player: the test house's, at the spawn, on the Player layer, with the house's
    # probe mask and the inspection point 1.3 ahead ----
    player = json.loads(json.dumps(base["Player"]))
    sx, sy, sz, syaw = H.SPAWN
    player["position"] = [sx, sy, sz]
    player["layer"] = PLAYER
    for c in player["components"]:
        if c["type"] == "CharacterCapsule":
            c.update({"radius": 0.5, "stepOffset": 0.45})
        if c["type"] == "PlayerMovementScript":
            c["groundMask"] = [0, H.NAV_LAYER]
    cam = player["children"][1]
    for c in cam["components"]:
        if c["type"] == "ObjectTrigger":
            c["raylayers"] = [0, PLACE_OF_USE, INTERACT, 17]
    cam["children"][0]["position"] = [0, 0, 1.3]
    # The view's own faint light reaches the floor a few steps ahead and no further; it throws
    # no shadow, so the frame's one shadow goes to the room's lamp.
    breath = next(c for c in cam["children"] if c["name"] == "Breath Light")
    breath["position"] = [0, -1.3, 0.5]  # at the chest, so it falls on the floor more than on the walls
    breath["components"][0].update({"intensity": 0.9, "range": 8, "shadows": False})
    objects.append(player)
    for name in ("SingleAudioSource", "Admanager", "Ambience", "HorrorBed"):
        objects.append(base[name])
    systems = json.loads(json.dumps(base["Systems"]))
    objects.append(systems)
    objects.append({"name": "Navigation", "components": [{"type": "NavMeshSurface", "floorLayers": [H.NAV_LAYER]}]})

    # ---- where --at puts the player: one point per room ----
    objects.append({"name": "StartPoints", "children": [
        {"name": name, "position": r3([at[0], H.START_Y.get(name, y), at[1]]), "rotation": [0, at[2], 0]}
        for name, y, _x, _z, _f, _w, _c, at in H.ROOMS]})

    # Furniture, lights, doors and the rest stand at the top of the scene, so behaviours name
    # them by their own names.
    furniture_objects = [furniture(f) for f in H.FURNITURE]
    objects += furniture_objects
    objects += [light(*l) for l in H.LIGHTS]
    objects += [door(*d) for d in H.DOORS]
    objects += [drawer(*d) for d in H.DRAWERS]
    objects += [wardrobe(*w) for w in H.WARDROBES]
    notes(objects)
    tube_scare(objects)
    landing(objects)
    mira_rush(objects)
    stair_ghost(objects)
    jumpscares(objects)
    finale(objects)

    # ---- the first slice: things collected and used, their places of use, what they drive ----
    for c in H.COLLECTIBLES:
        objects.append(collectible(*c))
    for name, centre, radius in H.PLACES_OF_USE:
        objects.append({"name": name, "position": r3(centre), "components": [
            {"type": "SphereCollider", "isTrigger": True, "radius": radius},
            {"type": "BoxCollider", "isTrigger": True, "size": [radius * 1.4] * 3}]})
    bname, bpos, byaw = H.BOARDS
    objects.append(place({"name": bname, "position": r3(bpos), "components": [
        {"type": "MeshRenderer", "model": "models/boards.glb"},
        {"type": "BoxCollider", "center": [0, 0, 0.06], "size": [3.0, 1.8, 0.14]},
        {"type": "SphereCollider", "isTrigger": True, "radius": 0.8},
        {"type": "WoodBreak", "rotate3DObj": "Cleaver", "singleAudioSource": "SingleAudioSource",
         "clip": "sounds/wood_break.ogg"}]}, byaw))
    objects.append({"name": "Reactions", "components": [
        {"type": "MainDoorKey", "doorAnimator": "MasterDoor", "rotate3DObj": "BrassKey"},
        {"type": "RoomObjectsManager", "toyRotate3D": "Horse", "KnifeRotate3D": "Cleaver",
         "doorInspectItem": "PantryDoor"},
        {"type": "ObjectRevealHide", "rotate3DObj": "Horse", "showHallObject": ["MiraSilhouette"],
         "HideHallObject": ["HallTableLamp"], "hideObjects": ["MiraSilhouette"],
         "showObjects": ["Drawing", "HallTableLamp"]},
        {"type": "ItemUseTrigger", "rotate3DObj": "Cleaver", "doubleDoorScriptRotate": "CellarDoor",
         "hideObj": ["CellarBoards"], "showObj": ["CellarSplinters"], "audioSource": "SingleAudioSource",
         "audioClip": "sounds/impact_1.ogg", "audioClipPlace": "CellarBoards"},
        {"type": "ItemUseTrigger", "rotate3DObj": "TVFuse", "showObj": ["TVPowerKnobLight"],
         "audioSource": "SingleAudioSource", "audioClip": "sounds/switch_on.ogg", "audioClipPlace": "TV"},
    ]})

    # ---- the dollhouse: its body says its name on the first look ----
    objects.append({"name": "Dollhouse", "tag": "Interactable", "layer": INTERACT, "position": [-6.0, 1.4, 9.0],
                    "rotation": [0, 90, 0], "components": [
                        {"type": "MeshRenderer", "model": "models/dollhouse.glb"}, {"type": "BoxCollider"},
                        {"type": "Outline"}, {"type": "InspectGameObj", "inspectObjFunc": []},
                        {"type": "ItemsName", "nameText": "HUD/ItemName", "audioSource": "SingleAudioSource",
                         "clip": "sounds/bell.ogg", "audioPlace": "Dollhouse", "showGameObj": ["DollhouseFigures"]}],
                    "children": [{"name": "Plate%d" % (i + 1), "layer": 17,
                                  "position": r3([(-0.75, 0.75)[i % 2] if i < 4 else (-0.55, 0.95)[i % 2],
                                                  (0.3, 1.15, 2.0)[i // 2] + 0.02, 0.62]),
                                  "scale": [0.5, 0.04, 0.12],
                                  "components": [{"type": "MeshRenderer", "mesh": "Box", "color": [0.6, 0.45, 0.18]}]}
                                 for i in range(6)]})
    for o in furniture_objects:
        if o["name"] in H.LOOK_TARGETS:
            o["tag"] = "Interactable"
            o["layer"] = INTERACT
            # A sphere 0.5 round in the house, whatever the box's scale: scaled with a wide box
            # it would swallow what lies near it (the note on the piano's top).
            radius = 0.5 / max(o.get("scale", [1, 1, 1]))
            o["components"] += [{"type": "BoxCollider"}, {"type": "SphereCollider", "isTrigger": True,
                                                          "radius": round(radius, 4)}, {"type": "Outline"}]
            if o["name"] in H.LOOK_SOUNDS:
                # Before the empty inspect list that takes the press, so the sound is not lost.
                clip, pitch = H.LOOK_SOUNDS[o["name"]]
                o["components"].append({"type": "ObjAudioManager", "audioClip": clip,
                                        "audioGameObj": "SingleAudioSource", "pitch": pitch, "volume": 0.8,
                                        "priority": 100, "targetObj": o["name"]})
            o["components"].append({"type": "InspectGameObj", "inspectObjFunc": []})

    # ---- the red threads across the stair foot; their blockers wait for the dollhouse ----
    threads = []
    for name, z, y in H.THREADS:
        threads.append({"name": name, "position": r3([5.4, y, z]), "scale": [2.8, 0.03, 0.03], "components": [
            {"type": "MeshRenderer", "mesh": "Box", "color": [0.55, 0.02, 0.02], "emission": [0.08, 0.0, 0.0]}],
            "children": [{"name": "Blocker", "active": False, "components": [
                {"type": "BoxCollider", "size": [1, 140, 10]}]}]})
    objects.append({"name": "StairThreads", "children": threads})
    (bx, by, bz), bsize = H.PORCH_BLOCKER
    objects.append({"name": "PorchBlocker", "layer": PLAYER_ONLY, "position": [bx, by, bz], "components": [
        {"type": "BoxCollider", "size": list(bsize)}]})
    # The walnut, its swing and the old well.
    objects.append({"name": "Walnut", "position": [0, 0, -22], "children": [
        {"name": "Trunk", "position": [0, 4.5, 0], "scale": [3.0, 4.5, 3.0], "components": [
            {"type": "MeshRenderer", "mesh": "Cylinder", "material": "materials/surfaces/bark.json"}]},
        {"name": "TrunkCollider", "components": [
            {"type": "CapsuleCollider", "center": [0, 5, 0], "radius": 1.5, "height": 10}]},
        walnut_crown()]})
    objects.append({"name": "OldWell", "position": [16, 0, -30], "children": [
        {"name": "Wall", "position": [0, 0.8, 0], "scale": [3.0, 0.8, 3.0], "components": [
            {"type": "MeshRenderer", "mesh": "Cylinder", "material": "materials/surfaces/stone.json"}]},
        {"name": "Collider", "components": [{"type": "CapsuleCollider", "center": [0, 0.8, 0], "radius": 1.5,
                                             "height": 3.0}]}]})

    # ---- the interface: the test house's inventory panel (built 200 below the house, on the
    # interface layer), HUD with a crouch button, pause menu ----
    panel = json.loads(json.dumps(base["InventoryPanel"]))
    panel["position"] = [0, -200, 0]
    panel["layer"] = 18
    for c in panel["components"]:
        if c["type"] == "InventoryObj":
            c["rotationRate"] = 0.7
    objects.append(panel)
    hud = json.loads(json.dumps(base["HUD"]))
    # Crouch sits above the joystick, in the left third, clear of the look half.
    # It goes in before the end panels, which are drawn last so that they cover every control.
    crouch = test_house.button("CrouchButton", [0, 0], [260, 490], [200, 100], "Crouch",
                               calls("Player", "Crouch", "FPSController"))
    crouch["components"].append({"type": "JoyButton"})
    first_panel = next(i for i, c in enumerate(hud["children"]) if c["name"] in ("ThankYou", "GameOver"))
    hud["children"].insert(first_panel, crouch)
    objects.append(hud)
    objects.append(base["PauseMenu"])
    # The game manager silences the sounds the house holds.
    held = {o["name"] for o in objects}
    for c in systems["components"]:
        if c["type"] == "GameManager":
            c["Audio"] = [a for a in c["Audio"] if a in held]
    return {"name": "House", "objects": objects}


def write_room_list():
    """content/house/rooms.json: each room's floor rectangle and the doorways open at start
    (both sides of each), for the collider check of the tests."""
    closed = {(d[1], d[2] if d[1] == "x" else d[4], d[4] if d[1] == "x" else d[2], d[3])
              for d in H.DOORS if not d[9]}
    # Walking out of the main door is stopped by the porch blocker; the bookcase closes the nook.
    closed |= {("z", 0, 0, H.GROUND), ("z", 18, 16, H.GROUND)}
    doorways = []
    for axis, at, lo, hi, y0, sides, openings in H.WALLS:
        for o in openings:
            if o[0] != "arch" or (axis, at, o[1], y0) in closed or o[3] < 4.0:
                continue
            if axis == "x":
                a, b = [at - 1.0, y0, o[1]], [at + 1.0, y0, o[1]]
            else:
                a, b = [o[1], y0, at - 1.0], [o[1], y0, at + 1.0]
            if room_at(y0, *a[::2]) and room_at(y0, *b[::2]):
                doorways.append({"wall": "%s %g at %g" % (axis, at, o[1]), "from": r3(a), "to": r3(b)})
    rooms = [{"name": n, "floor": y, "x": list(x), "z": list(z)} for n, y, x, z, *_ in H.ROOMS]
    write_json("house/rooms.json", {"rooms": rooms, "doorways": doorways})


def main():
    write_room_list()
    write_json("materials/house/gravel.json", GRAVEL)
    scene = build()
    out = os.path.join(CONTENT, "scenes", "house.json")
    with open(out, "w") as f:
        json.dump(scene, f, indent=1)
        f.write("\n")
    print("wrote", os.path.relpath(out, ROOT))


if __name__ == "__main__":
    main()
