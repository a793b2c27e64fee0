"""Shared building blocks for the model scripts (runs inside Blender 3.4).

Models are built in Blender's own axes (z up, the front facing -y); the glTF exporter turns
them into glTF's y-up axes, and the engine's loader mirrors x (see README.md). A model is a
root node with child nodes; each node is one mesh whose parts are bevelled primitives with
box-projected UVs in world units. Ambient occlusion is ray traced per corner against the
model (and helper occluders such as the floor) with a fixed set of directions, so it is the
same on every run, and stored as the colour attribute that becomes COLOR_0.
"""
import json
import math
import os
import struct

import bmesh
import bpy
from mathutils import Euler, Matrix, Vector
from mathutils.bvhtree import BVHTree

UV_SCALE = 0.5          # texture repeats per unit: every texture covers 2 x 2 units
TEXTURE_URI = "../textures/{}.png"

# name: base colour (linear RGB factor, multiplies the texture), metallic, roughness,
# emissive (linear RGB), colour texture, normal texture
MATERIALS = {
    "WoodDark":    dict(base=(1.0, 1.0, 1.0), metal=0.0, rough=0.62, tex="wood_dark"),
    "WoodPainted": dict(base=(1.0, 1.0, 1.0), metal=0.0, rough=0.75, tex="wood_painted"),
    "WoodRaw":     dict(base=(1.0, 0.93, 0.86), metal=0.0, rough=0.8, tex="wood_dark"),
    "Linen":       dict(base=(1.0, 1.0, 1.0), metal=0.0, rough=0.95, tex="linen"),
    "Canvas":      dict(base=(1.0, 1.0, 1.0), metal=0.0, rough=0.55, tex="portrait"),
    "Brass":       dict(base=(0.80, 0.52, 0.16), metal=0.6, rough=0.38),
    "Steel":       dict(base=(0.56, 0.57, 0.58), metal=0.5, rough=0.4),
    "Iron":        dict(base=(0.07, 0.065, 0.06), metal=0.6, rough=0.7),
    "RedPaint":    dict(base=(0.42, 0.035, 0.03), metal=0.0, rough=0.55),
    "PaleGrey":    dict(base=(0.50, 0.48, 0.44), metal=0.0, rough=0.7, tex="wood_painted"),
    "Wax":         dict(base=(0.72, 0.66, 0.52), metal=0.0, rough=0.45),
    "Flame":       dict(base=(1.0, 0.6, 0.2), metal=0.0, rough=1.0, emit=(1.0, 0.55, 0.15)),
    "Shade":       dict(base=(0.62, 0.46, 0.28), metal=0.0, rough=0.9, emit=(0.55, 0.30, 0.10), tex="linen"),
    "Bulb":        dict(base=(1.0, 0.85, 0.6), metal=0.0, rough=0.2, emit=(1.0, 0.72, 0.38)),
    "Porcelain":   dict(base=(0.70, 0.66, 0.60), metal=0.0, rough=0.3),
    "Preserve":    dict(base=(0.20, 0.06, 0.035), metal=0.0, rough=0.22),    # jam behind old glass
    "Pickle":      dict(base=(0.11, 0.12, 0.045), metal=0.0, rough=0.22),
    "Upholstery":  dict(base=(0.30, 0.31, 0.23), metal=0.0, rough=0.95, tex="linen"),   # faded olive plush
    "Black":       dict(base=(0.02, 0.02, 0.02), metal=0.0, rough=0.5),
    "Brick":       dict(base=(0.8, 0.72, 0.66), metal=0.0, rough=0.9, tex="brick"),      # sooty, inside a fireplace
    "Stone":       dict(base=(0.9, 0.88, 0.84), metal=0.0, rough=0.85, tex="stone"),
    # The figures glow faintly of themselves, so they read in the dark (ART: lit by nothing).
    "GhostSkin":   dict(base=(0.78, 0.80, 0.78), metal=0.0, rough=0.7, emit=(0.10, 0.11, 0.12)),
    "GhostCloth":  dict(base=(0.86, 0.86, 0.83), metal=0.0, rough=0.95, emit=(0.06, 0.065, 0.07), tex="linen"),
    "Nightgown":   dict(base=(0.62, 0.64, 0.66), metal=0.0, rough=0.9, emit=(0.03, 0.035, 0.04), tex="linen"),
    "Hair":        dict(base=(0.015, 0.013, 0.012), metal=0.0, rough=0.6),
    "Rags":        dict(base=(0.09, 0.085, 0.08), metal=0.0, rough=0.95, tex="linen"),
}


def reset():
    bpy.ops.wm.read_factory_settings(use_empty=True)
    for block in (bpy.data.meshes, bpy.data.materials, bpy.data.objects):
        for b in list(block):
            block.remove(b)


def material(name):
    m = bpy.data.materials.get(name)
    if m:
        return m
    look = MATERIALS[name]
    m = bpy.data.materials.new(name)
    m.use_nodes = True
    bsdf = m.node_tree.nodes["Principled BSDF"]
    base = look["base"]
    bsdf.inputs["Base Color"].default_value = (min(base[0], 1), min(base[1], 1), min(base[2], 1), 1)
    bsdf.inputs["Metallic"].default_value = look["metal"]
    bsdf.inputs["Roughness"].default_value = look["rough"]
    if "emit" in look:
        bsdf.inputs["Emission"].default_value = (*look["emit"], 1)
        bsdf.inputs["Emission Strength"].default_value = 1.0
    return m


def _rot(rot):
    return Euler([math.radians(a) for a in rot], "XYZ").to_matrix().to_4x4() if rot else Matrix.Identity(4)


class Node:
    """One mesh node of a model: parts are added into one bmesh, each with its material."""

    def __init__(self, model, name, origin=(0, 0, 0), parent=None, moving=False, export=True):
        self.model, self.name, self.origin = model, name, Vector(origin)
        self.parent, self.moving, self.export = parent, moving, export
        self.bm = bmesh.new()
        self.uv = self.bm.loops.layers.uv.new("UVMap")
        self.mats = []
        model.nodes.append(self)

    # --- bookkeeping
    def _mat(self, name):
        if name not in self.mats:
            self.mats.append(name)
        return self.mats.index(name)

    def _finish_part(self, before, mat, grain, bevel, segments, uv_fit=None, bevel_angle=40):
        new_faces = [f for f in self.bm.faces if f not in before]
        if bevel > 0:
            self.bm.edges.index_update()
            # sorted, not in set order: the set's order follows memory addresses
            edges = sorted({e for f in new_faces for e in f.edges}, key=lambda e: e.index)
            sharp = [e for e in edges if e.is_manifold and e.calc_face_angle(0) > math.radians(bevel_angle)]
            if sharp:
                bmesh.ops.bevel(self.bm, geom=sharp, offset=bevel, offset_type="OFFSET", segments=segments,
                                profile=0.5, affect="EDGES", clamp_overlap=True)
            new_faces = [f for f in self.bm.faces if f not in before]
        idx = self._mat(mat)
        for f in new_faces:
            f.material_index = idx
            f.smooth = True
        self._uv(new_faces, grain, uv_fit)
        return new_faces

    def _uv(self, faces, grain, uv_fit):
        """Box projection in world units; u runs along `grain` (x, y or z) where it can.
        uv_fit=(axis_u, axis_v, min_u, max_u, min_v, max_v) maps a box onto 0..1 instead."""
        ax = {"x": 0, "y": 1, "z": 2}
        g = ax[grain]
        for f in faces:
            n = f.normal
            d = max(range(3), key=lambda i: abs(n[i]))
            others = [i for i in range(3) if i != d]
            if uv_fit:
                au, av, u0, u1, v0, v1 = uv_fit
                for l in f.loops:
                    co = l.vert.co
                    l[self.uv].uv = ((co[ax[au]] - u0) / (u1 - u0), (co[ax[av]] - v0) / (v1 - v0))
                continue
            if g in others:
                u_i, v_i = g, [i for i in others if i != g][0]
            else:
                u_i, v_i = others
            for l in f.loops:
                co = l.vert.co + self.origin
                l[self.uv].uv = (co[u_i] * UV_SCALE, co[v_i] * UV_SCALE)

    def _place(self, geom_verts, center, rot):
        m = Matrix.Translation(Vector(center) - self.origin) @ _rot(rot)
        bmesh.ops.transform(self.bm, matrix=m, verts=geom_verts)

    # --- primitives (all positions in model space)
    def box(self, size, center, mat, bevel=0.03, segments=1, grain="x", rot=None, uv_fit=None):
        before = set(self.bm.faces)
        r = bmesh.ops.create_cube(self.bm, size=1.0)
        bmesh.ops.scale(self.bm, vec=Vector(size), verts=r["verts"])
        self._place(r["verts"], center, rot)
        self.bm.normal_update()
        return self._finish_part(before, mat, grain, min(bevel, min(size) * 0.45), segments, uv_fit)

    def cyl(self, radius, depth, center, mat, n=12, radius2=None, axis="z", bevel=0.02, segments=1, grain="z",
            rot=None, caps=True):
        before = set(self.bm.faces)
        r = bmesh.ops.create_cone(self.bm, cap_ends=caps, cap_tris=False, segments=n, radius1=radius,
                                  radius2=radius if radius2 is None else radius2, depth=depth)
        pre = {"x": (0, 90, 0), "y": (90, 0, 0), "z": None}[axis]
        if pre:
            bmesh.ops.transform(self.bm, matrix=_rot(pre), verts=r["verts"])
        self._place(r["verts"], center, rot)
        self.bm.normal_update()
        return self._finish_part(before, mat, grain, bevel, segments)

    def lathe(self, profile, center, mat, n=12, grain="z", rot=None, bevel=0.0, smooth_angle=None, squash=(1, 1)):
        """Surface of revolution about z: profile is [(radius, height), ...] from bottom to top;
        a radius of 0 closes the end with a fan. squash=(sx, sy) makes the rings elliptic."""
        before = set(self.bm.faces)
        rings = []
        sx, sy = squash
        for rad, hgt in profile:
            if rad <= 1e-6:
                rings.append([self.bm.verts.new((0, 0, hgt))])
            else:
                rings.append([self.bm.verts.new((sx * rad * math.cos(2 * math.pi * k / n),
                                                 sy * rad * math.sin(2 * math.pi * k / n), hgt)) for k in range(n)])
        for a, b in zip(rings, rings[1:]):
            for k in range(n):
                if len(a) == 1 and len(b) == 1:
                    continue
                if len(a) == 1:
                    self.bm.faces.new((a[0], b[k], b[(k + 1) % n])[::-1])
                elif len(b) == 1:
                    self.bm.faces.new((a[k], a[(k + 1) % n], b[0]))
                else:
                    self.bm.faces.new((a[k], a[(k + 1) % n], b[(k + 1) % n], b[k]))
        verts = [v for r in rings for v in r]
        self._place(verts, center, rot)
        self.bm.normal_update()
        return self._finish_part(before, mat, grain, bevel, 1)

    def torus(self, major, minor, center, mat, n=16, m=8, rot=None, flatten=1.0, grain="x"):
        """Ring in the xz plane (its hole along y) unless rotated."""
        before = set(self.bm.faces)
        rings = []
        for k in range(n):
            a = 2 * math.pi * k / n
            ring = []
            for j in range(m):
                b = 2 * math.pi * j / m
                r = major + minor * math.cos(b)
                ring.append(self.bm.verts.new((r * math.cos(a), minor * math.sin(b) * flatten, r * math.sin(a))))
            rings.append(ring)
        for k in range(n):
            a, b = rings[k], rings[(k + 1) % n]
            for j in range(m):
                self.bm.faces.new((a[j], a[(j + 1) % m], b[(j + 1) % m], b[j]))
        self._place([v for r in rings for v in r], center, rot)
        self.bm.normal_update()
        return self._finish_part(before, mat, grain, 0.0, 1)

    def prism(self, outline, thickness, center, mat, plane="xz", bevel=0.02, segments=1, grain="x", rot=None,
              bevel_angle=40):
        """Extrudes a polygon [(a, b), ...] drawn in `plane` (xz: a along x, b along z) by
        `thickness` across it, centred on `center`."""
        before = set(self.bm.faces)
        def co(a, b, c):
            return {"xz": (a, c, b), "yz": (c, a, b), "xy": (a, b, c)}[plane]
        # built by hand: bmesh's extrude creates its vertices in hash order, which changes
        # from run to run
        vs = [self.bm.verts.new(co(a, b, -thickness / 2)) for a, b in outline]
        top = [self.bm.verts.new(co(a, b, thickness / 2)) for a, b in outline]
        k = len(outline)
        area = sum(outline[i][0] * outline[(i + 1) % k][1] - outline[(i + 1) % k][0] * outline[i][1] for i in range(k))
        if area < 0:
            vs, top = vs[::-1], top[::-1]
        flip = plane == "xz"          # (a, b, c) -> (x, z, y) mirrors the winding
        bottom_face, top_face = vs[::-1], top
        if flip:
            bottom_face, top_face = vs, top[::-1]
        self.bm.faces.new(bottom_face)
        self.bm.faces.new(top_face)
        for i in range(k):
            j = (i + 1) % k
            quad = (vs[i], vs[j], top[j], top[i])
            self.bm.faces.new(quad[::-1] if flip else quad)
        self._place(vs + top, center, rot)
        self.bm.normal_update()
        return self._finish_part(before, mat, grain, bevel, segments, bevel_angle=bevel_angle)


class Model:
    def __init__(self, name):
        reset()
        self.name = name
        self.nodes = []
        self.empties = []      # (name, position, parent) marker nodes without a mesh

    def node(self, name, origin=(0, 0, 0), parent=None, moving=False):
        return Node(self, name, origin, parent, moving)

    def occluder(self, name="Occluder"):
        """Geometry that darkens the model's AO but is not exported (the floor, a wall)."""
        n = Node(self, name, export=False)
        return n

    def floor(self, size=12.0):
        self.occluder("Floor").box((size, size, 1.0), (0, 0, -0.5), "Black", bevel=0)

    def marker(self, name, position, parent=None):
        self.empties.append((name, Vector(position), parent))

    # --- building the Blender objects, AO, export
    def _objects(self):
        root = bpy.data.objects.new(self.name, None)
        bpy.context.scene.collection.objects.link(root)
        objs = {}
        for n in self.nodes:
            bmesh.ops.triangulate(n.bm, faces=n.bm.faces[:], quad_method="BEAUTY", ngon_method="BEAUTY")
            n.bm.normal_update()
            me = bpy.data.meshes.new(n.name)
            n.bm.to_mesh(me)
            for mname in n.mats:
                me.materials.append(material(mname))
            ob = bpy.data.objects.new(n.name, me)
            bpy.context.scene.collection.objects.link(ob)
            me.use_auto_smooth = True
            me.auto_smooth_angle = math.radians(35)
            objs[n.name] = ob
        for n in self.nodes:
            ob = objs[n.name]
            parent = objs[n.parent.name] if n.parent else (root if n.export else None)
            ob.parent = parent
            base = n.parent.origin if n.parent else Vector()
            ob.location = n.origin - base
        for name, pos, parent in self.empties:
            e = bpy.data.objects.new(name, None)
            bpy.context.scene.collection.objects.link(e)
            e.parent = objs[parent.name] if parent else root
            e.location = pos - (parent.origin if parent else Vector())
        bpy.context.view_layer.update()
        for n in self.nodes:
            ob = objs[n.name]
            mod = ob.modifiers.new("wn", "WEIGHTED_NORMAL")
            mod.keep_sharp = True
            mod.weight = 50
            bpy.context.view_layer.objects.active = ob
            bpy.ops.object.modifier_apply(modifier="wn")
        return root, objs

    def bake_ao(self, objs, rays=96, distance=1.5, floor_min=0.0):
        """Per-corner ambient occlusion: the cosine-weighted share of `rays` fixed directions
        that escape within `distance`. A moving part sees only itself and the occluders; the
        fixed parts do not see moving ones (so an opened drawer leaves no dark print)."""
        def bvh_of(nodes):
            verts, polys = [], []
            for n in nodes:
                ob = objs[n.name]
                mw = ob.matrix_world
                base = len(verts)
                verts.extend(mw @ v.co for v in ob.data.vertices)
                polys.extend([base + i for i in p.vertices] for p in ob.data.polygons)
            return BVHTree.FromPolygons(verts, polys, epsilon=0.0) if polys else None

        # Hammersley points, cosine-weighted on the hemisphere about +z
        dirs = []
        for i in range(rays):
            u = (i + 0.5) / rays
            v, f, k = 0.0, 0.5, i
            while k:
                v += f * (k & 1)
                k >>= 1
                f *= 0.5
            r, phi = math.sqrt(u), 2 * math.pi * v
            dirs.append(Vector((r * math.cos(phi), r * math.sin(phi), math.sqrt(max(0.0, 1 - u)))))
        fixed = [n for n in self.nodes if not n.moving]
        occl = [n for n in self.nodes if not n.export]
        fixed_tree = bvh_of(fixed)
        for n in self.nodes:
            if not n.export:
                continue
            tree = bvh_of([n] + occl) if n.moving else fixed_tree
            ob = objs[n.name]
            me = ob.data
            me.calc_normals_split()
            mw = ob.matrix_world
            nm = mw.to_3x3().inverted().transposed()
            attr = me.color_attributes.new("AO", "BYTE_COLOR", "CORNER")
            cache = {}
            for li, loop in enumerate(me.loops):
                p = mw @ me.vertices[loop.vertex_index].co
                # rounded: Blender's normals may differ in the last bit between runs
                nrm = Vector([round(c, 3) for c in (nm @ loop.normal).normalized()]).normalized()
                key = (tuple(round(c, 5) for c in p), tuple(round(c, 4) for c in nrm))
                if key not in cache:
                    t = nrm.orthogonal().normalized()
                    b = nrm.cross(t)
                    origin = p + nrm * 0.002
                    open_ = 0
                    for d in dirs:
                        w = t * d.x + b * d.y + nrm * d.z
                        hit = tree.ray_cast(origin, w, distance)
                        if hit[0] is None:
                            open_ += 1
                    ao = open_ / rays
                    ao = floor_min + (1 - floor_min) * ao
                    q = round(ao * 255) / 255
                    cache[key] = q
                q = cache[key]
                attr.data[li].color = (q, q, q, 1.0)
            me.color_attributes.active_color = attr
            me.attributes.render_color_index = me.attributes.active_color_index

    def build(self, path, ao_distance=1.5, ao_rays=96):
        root, objs = self._objects()
        self.bake_ao(objs, rays=ao_rays, distance=ao_distance)
        for n in self.nodes:
            if not n.export:
                bpy.data.objects.remove(objs[n.name])
        bpy.ops.object.select_all(action="DESELECT")
        for ob in bpy.context.scene.objects:
            ob.select_set(True)
        bpy.ops.export_scene.gltf(
            filepath=path, export_format="GLB", use_selection=True, export_yup=True, export_apply=True,
            export_texcoords=True, export_normals=True, export_tangents=True, export_colors=True,
            export_materials="EXPORT", export_image_format="NONE", export_extras=False, export_cameras=False,
            export_lights=False, export_animations=False, export_skins=False, export_morph=False,
            export_attributes=False, use_mesh_edges=False, use_mesh_vertices=False)
        postprocess(path)
        return path


def _round_vectors(gltf, rest, names, step=2.0 ** -14):
    """Snaps the float components of the named attributes to multiples of `step` (exact in
    a float), so that last-bit differences between runs of Blender's normal and tangent
    code do not reach the file."""
    blen = struct.unpack_from("<I", rest, 0)[0]
    binary = bytearray(rest[8:8 + blen])
    done = set()
    for mesh in gltf["meshes"]:
        for prim in mesh["primitives"]:
            for name in names:
                ai = prim["attributes"].get(name)
                if ai is None or ai in done:
                    continue
                done.add(ai)
                acc = gltf["accessors"][ai]
                bv = gltf["bufferViews"][acc["bufferView"]]
                comps = {"VEC3": 3, "VEC4": 4}[acc["type"]]
                stride = bv.get("byteStride", 4 * comps)
                base = bv.get("byteOffset", 0) + acc.get("byteOffset", 0)
                for i in range(acc["count"]):
                    off = base + i * stride
                    vals = struct.unpack_from("<%df" % comps, binary, off)
                    struct.pack_into("<%df" % comps, binary, off, *[round(v / step) * step for v in vals])
    return rest[:8] + bytes(binary) + rest[8 + blen:]


def _repair_tangents(gltf, rest):
    """Blender writes a zero tangent where the UVs around a corner have no area; the
    validator refuses those. They get a unit tangent at right angles to the normal instead
    (w = 1): with no UV extent there, no texture can tell the difference."""
    blen = struct.unpack_from("<I", rest, 0)[0]
    binary = bytearray(rest[8:8 + blen])

    def view(ai):
        acc = gltf["accessors"][ai]
        bv = gltf["bufferViews"][acc["bufferView"]]
        comps = {"VEC3": 3, "VEC4": 4}[acc["type"]]
        return acc["count"], bv.get("byteOffset", 0) + acc.get("byteOffset", 0), bv.get("byteStride", 4 * comps)

    done = set()
    for mesh in gltf["meshes"]:
        for prim in mesh["primitives"]:
            ti, ni = prim["attributes"].get("TANGENT"), prim["attributes"].get("NORMAL")
            if ti is None or ni is None or ti in done:
                continue
            done.add(ti)
            count, tbase, tstride = view(ti)
            _, nbase, nstride = view(ni)
            for i in range(count):
                toff = tbase + i * tstride
                t = struct.unpack_from("<4f", binary, toff)
                if t[0] * t[0] + t[1] * t[1] + t[2] * t[2] > 0.25:
                    continue
                n = Vector(struct.unpack_from("<3f", binary, nbase + i * nstride))
                axis = Vector((0, 1, 0)) if abs(n.y) < 0.9 else Vector((1, 0, 0))
                fix = axis.cross(n).normalized()
                struct.pack_into("<4f", binary, toff, fix.x, fix.y, fix.z, 1.0)
    return rest[:8] + bytes(binary) + rest[8 + blen:]


def postprocess(path):
    """Points the materials at the shared textures in content/textures (by relative URI),
    writes the material factors from MATERIALS exactly, and rewrites the file with sorted
    keys."""
    with open(path, "rb") as f:
        data = f.read()
    magic, version, length = struct.unpack_from("<III", data, 0)
    jlen, jtype = struct.unpack_from("<II", data, 12)
    gltf = json.loads(data[20:20 + jlen])
    rest = data[20 + jlen:]
    images, textures = [], []

    def tex_index(name):
        uri = TEXTURE_URI.format(name)
        for i, im in enumerate(images):
            if im["uri"] == uri:
                return i
        images.append({"uri": uri})
        textures.append({"sampler": 0, "source": len(images) - 1})
        return len(images) - 1

    for m in gltf.get("materials", []):
        look = MATERIALS[m["name"]]
        pbr = m.setdefault("pbrMetallicRoughness", {})
        base = [round(c, 4) for c in look["base"]]
        pbr["baseColorFactor"] = base + [1.0]
        pbr["metallicFactor"] = look["metal"]
        pbr["roughnessFactor"] = look["rough"]
        if look.get("tex"):
            pbr["baseColorTexture"] = {"index": tex_index(look["tex"])}
        if look.get("normal"):
            m["normalTexture"] = {"index": tex_index(look["normal"])}
        if "emit" in look:
            m["emissiveFactor"] = [round(c, 4) for c in look["emit"]]
        else:
            m.pop("emissiveFactor", None)
    rest = _repair_tangents(gltf, rest)
    rest = _round_vectors(gltf, rest, ("NORMAL", "TANGENT"))
    if images:
        gltf["images"] = images
        gltf["textures"] = textures
        gltf["samplers"] = [{"magFilter": 9729, "minFilter": 9987, "wrapS": 10497, "wrapT": 10497}]
    js = json.dumps(gltf, separators=(",", ":"), sort_keys=True).encode()
    js += b" " * ((4 - len(js) % 4) % 4)
    out = struct.pack("<III", magic, version, 12 + 8 + len(js) + len(rest)) + struct.pack("<II", len(js), jtype) + js + rest
    with open(path, "wb") as f:
        f.write(out)
