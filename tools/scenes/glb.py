"""Small glTF binary helpers for the house generator: the moving parts of a model as files of
their own (the engine draws a whole file as one mesh, so a door's leaf must be its own file to
swing), and room shells built from boxes with textures repeating every 2 units (uv = position
x 0.5, like the models), so a long wall shows its wallpaper at the right scale.

Positions are given in engine axes (left-handed, +x east); glTF is right-handed, so x is
negated on the way out, as the models' loader undoes on the way in.
"""
import json
import struct


def read_glb(path):
    data = open(path, "rb").read()
    assert data[:4] == b"glTF"
    jlen = struct.unpack("<I", data[12:16])[0]
    doc = json.loads(data[20:20 + jlen])
    rest = data[20 + jlen:]
    blen = struct.unpack("<I", rest[:4])[0]
    return doc, rest[8:8 + blen]


def write_glb(path, doc, binary):
    text = json.dumps(doc, sort_keys=True, separators=(",", ":")).encode()
    text += b" " * (-len(text) % 4)
    binary += b"\0" * (-len(binary) % 4)
    total = 12 + 8 + len(text) + 8 + len(binary)
    with open(path, "wb") as f:
        f.write(b"glTF" + struct.pack("<II", 2, total))
        f.write(struct.pack("<I", len(text)) + b"JSON" + text)
        f.write(struct.pack("<I", len(binary)) + b"BIN\0" + binary)


def split_part(src, node_name, dst, texture_prefix="../../textures/"):
    """Writes the node `node_name` of `src` (with its children) as a file of its own, its origin
    on the node's own origin (a leaf's hinge, a drawer's closed position)."""
    doc, binary = read_glb(src)
    index = next(i for i, n in enumerate(doc["nodes"]) if n.get("name") == node_name)
    doc["nodes"][index].pop("translation", None)
    doc["scenes"][0]["nodes"] = [index]
    for image in doc.get("images", []):
        if "uri" in image:
            image["uri"] = texture_prefix + image["uri"].split("/")[-1]
    write_glb(dst, doc, binary)


# Surface name -> (base colour texture or None, normal map or None, linear colour factor, roughness).
SURFACES = {
    "wallpaper_floral": ("wallpaper_floral", None, (0.8, 0.8, 0.78), 0.85),
    "wallpaper_striped": ("wallpaper_striped", None, (0.8, 0.78, 0.76), 0.85),
    "wallpaper_trellis": ("wallpaper_trellis", None, (0.8, 0.8, 0.82), 0.85),
    "plaster": ("plaster", None, (0.75, 0.74, 0.72), 0.9),
    "wood_painted": ("wood_painted", None, (1, 1, 1), 0.75),
    "wood_dark": ("wood_dark", None, (1, 1, 1), 0.62),
    "floorboards": ("floorboards", "floorboards_normal", (0.9, 0.9, 0.9), 0.7),
    "tiles": ("tiles", "tiles_normal", (0.85, 0.85, 0.85), 0.4),
    "stone": ("stone", "stone_normal", (0.9, 0.9, 0.9), 0.9),
    "brick": ("brick", "brick_normal", (0.9, 0.9, 0.9), 0.9),
    "bark": ("bark", "bark_normal", (1, 1, 1), 0.95),
    "linen": ("linen", None, (1, 1, 1), 0.95),
    "soil": (None, None, (0.05, 0.045, 0.035), 1.0),
    "grass": ("bark", None, (0.16, 0.2, 0.12), 1.0),
    "gravel": ("stone", "stone_normal", (0.5, 0.48, 0.45), 1.0),
    "soot": (None, None, (0.015, 0.013, 0.012), 1.0),
    "iron": (None, None, (0.07, 0.065, 0.06), 0.7),
    "red_thread": (None, None, (0.5, 0.02, 0.02), 0.6),
    "roof": ("wood_dark", None, (0.55, 0.5, 0.45), 0.9),
}

FACES = [  # normal, the two axes across the face (u, v); v runs down the picture
    ((1, 0, 0), 2, 1), ((-1, 0, 0), 2, 1), ((0, 0, 1), 0, 1), ((0, 0, -1), 0, 1),
    ((0, 1, 0), 0, 2), ((0, -1, 0), 0, 2)]
FACE_NAMES = ["+x", "-x", "+z", "-z", "+y", "-y"]


def _shell_surfaces(boxes):
    """The visible faces of `boxes` by surface, as (surface, positions, normals, uvs, indices)
    in glTF axes, surfaces sorted by name."""
    by_surface = {}
    for centre, size, faces in boxes:
        for (normal, ua, va), fname in zip(FACES, FACE_NAMES):
            surf = faces.get(fname)
            if surf is None:
                continue
            by_surface.setdefault(surf, []).append((centre, size, normal, ua, va))
    out = []
    for surf in sorted(by_surface):
        pos, nrm, uv, idx = [], [], [], []
        for centre, size, normal, ua, va in by_surface[surf]:
            axis = [i for i in range(3) if normal[i] != 0][0]
            base = len(pos)
            corners = []
            for su, sv in ((-1, -1), (1, -1), (1, 1), (-1, 1)):
                p = list(centre)
                p[axis] += normal[axis] * size[axis] / 2
                p[ua] += su * size[ua] / 2
                p[va] += sv * size[va] / 2
                corners.append(p)
            for p in corners:
                g = (-p[0], p[1], p[2])
                pos.append(g)
                nrm.append((-normal[0], normal[1], normal[2]))
                u = p[ua] * 0.5 * (-1 if (axis == 0 and normal[0] < 0) or (axis == 2 and normal[2] > 0) else 1)
                v = -p[va] * 0.5 if va == 1 else p[va] * 0.5
                uv.append((round(u, 5), round(v, 5)))
            a, b, c, d = base, base + 1, base + 2, base + 3
            # Counter-clockwise seen from the front in glTF's axes.
            ga, gb, gc = pos[a], pos[b], pos[c]
            e1 = [gb[i] - ga[i] for i in range(3)]
            e2 = [gc[i] - ga[i] for i in range(3)]
            cr = (e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2], e1[0] * e2[1] - e1[1] * e2[0])
            gn = nrm[a]
            if cr[0] * gn[0] + cr[1] * gn[1] + cr[2] * gn[2] > 0:
                idx += [a, b, c, a, c, d]
            else:
                idx += [a, c, b, a, d, c]
        out.append((surf, pos, nrm, uv, idx))
    return out


def _surface_materials(surfaces, texture_prefix):
    """Materials for the surfaces named, in order, and the images and textures they use."""
    images, textures, materials = [], [], []

    def texture(name):
        uri = texture_prefix + name + ".png"
        for i, im in enumerate(images):
            if im["uri"] == uri:
                return i
        images.append({"uri": uri})
        textures.append({"source": len(images) - 1, "sampler": 0})
        return len(images) - 1

    for surf in surfaces:
        tex, normal_map, factor, rough = SURFACES[surf]
        pbr = {"baseColorFactor": list(factor) + [1], "metallicFactor": 0, "roughnessFactor": rough}
        m = {"name": surf, "pbrMetallicRoughness": pbr}
        if tex:
            pbr["baseColorTexture"] = {"index": texture(tex)}
        if normal_map:
            m["normalTexture"] = {"index": texture(normal_map)}
        materials.append(m)
    return images, textures, materials


def _finish(doc, images, textures, materials):
    doc["materials"] = materials
    if images:
        doc["images"] = images
        doc["textures"] = textures
        doc["samplers"] = [{"magFilter": 9729, "minFilter": 9987, "wrapS": 10497, "wrapT": 10497}]


def shells_glb(path, chunks, texture_prefix="../../textures/"):
    """Several shells in one file, each its own node and mesh named by its key in `chunks`, drawn
    as "file#name". chunks: name -> list of (centre, size, {face: surface}) in engine axes; faces
    named "+x", "-y"...; a face whose surface is None is left out (it touches another box and is
    never seen). The surfaces' materials are shared,
    and every kind of list lies in one buffer view (one file is read, and parsed, once)."""
    names = sorted(chunks)
    meshes = [_shell_surfaces(chunks[n]) for n in names]
    surfaces = sorted({s[0] for m in meshes for s in m})
    lists = [bytearray() for _ in range(4)]  # positions, normals, uvs, indices
    accessors, gl_meshes = [], []

    def add(kind, raw, accessor):
        data = lists[kind]
        data.extend(b"\0" * (-len(data) % 4))
        accessor.update({"bufferView": kind, "byteOffset": len(data)})
        data.extend(raw)
        accessors.append(accessor)
        return len(accessors) - 1

    for mesh in meshes:
        primitives = []
        for surf, pos, nrm, uv, idx in mesh:
            big = len(pos) > 65535
            lo = [min(p[i] for p in pos) for i in range(3)]
            hi = [max(p[i] for p in pos) for i in range(3)]
            n = len(pos)
            a_p = add(0, b"".join(struct.pack("<3f", *p) for p in pos),
                      {"componentType": 5126, "count": n, "type": "VEC3", "min": lo, "max": hi})
            a_n = add(1, b"".join(struct.pack("<3f", *v) for v in nrm),
                      {"componentType": 5126, "count": n, "type": "VEC3"})
            a_t = add(2, b"".join(struct.pack("<2f", *t) for t in uv),
                      {"componentType": 5126, "count": n, "type": "VEC2"})
            a_i = add(3, b"".join(struct.pack("<I" if big else "<H", i) for i in idx),
                      {"componentType": 5125 if big else 5123, "count": len(idx), "type": "SCALAR"})
            primitives.append({"attributes": {"POSITION": a_p, "NORMAL": a_n, "TEXCOORD_0": a_t}, "indices": a_i,
                               "material": surfaces.index(surf)})
        gl_meshes.append({"primitives": primitives})

    binary = bytearray()
    views = []
    for kind, (data, stride) in enumerate(zip(lists, (12, 12, 8, None))):
        binary.extend(b"\0" * (-len(binary) % 4))
        view = {"buffer": 0, "byteOffset": len(binary), "byteLength": len(data),
                "target": 34963 if kind == 3 else 34962}
        if stride:
            view["byteStride"] = stride  # the view holds many accessors
        views.append(view)
        binary.extend(data)
    images, textures, materials = _surface_materials(surfaces, texture_prefix)
    doc = {"asset": {"version": "2.0", "generator": "tools/scenes/glb.py"}, "scene": 0,
           "scenes": [{"nodes": list(range(len(names)))}],
           "nodes": [{"name": n, "mesh": i} for i, n in enumerate(names)],
           "meshes": gl_meshes, "accessors": accessors, "bufferViews": views,
           "buffers": [{"byteLength": len(binary) + (-len(binary) % 4)}]}
    _finish(doc, images, textures, materials)
    write_glb(path, doc, bytes(binary))
