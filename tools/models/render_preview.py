"""Renders each .glb (as imported back from the file, textures and all) to a PNG with Cycles
at low samples, under a warm key light and a cold fill, AO shown by multiplying COLOR_0.

    blender -b --factory-startup -P tools/models/render_preview.py -- OUT_DIR SIZE [--pose NODE:AXIS:DEG ...] MODEL.glb ...

--pose turns a node about its pivot (Blender's axes: x, y or z up) before rendering, to check
where a hinged part swings, e.g. --pose Lid:x:-90 for the piano's fallboard.
"""
import math
import os
import sys

import bpy
import numpy
from mathutils import Vector

# Blender 3.4's glTF importer still uses numpy.bool, which newer numpy dropped.
if not hasattr(numpy, "bool_alias"):
    numpy.bool = bool


def setup(size):
    bpy.ops.wm.read_factory_settings(use_empty=True)
    sc = bpy.context.scene
    sc.render.engine = "CYCLES"
    sc.cycles.device = "CPU"
    sc.cycles.samples = 24
    sc.cycles.use_denoising = False
    sc.cycles.seed = 1
    sc.render.resolution_x = sc.render.resolution_y = size
    sc.render.film_transparent = False
    sc.view_settings.view_transform = "Standard"
    world = bpy.data.worlds.new("w")
    world.color = (0.03, 0.035, 0.045)
    sc.world = world


def use_ao(mat):
    """The file's COLOR_0 is the baked occlusion: multiply it into the base colour."""
    nt = mat.node_tree
    bsdf = next((n for n in nt.nodes if n.type == "BSDF_PRINCIPLED"), None)
    if bsdf is None:
        return
    attr = nt.nodes.new("ShaderNodeVertexColor")
    attr.layer_name = "Col"
    mul = nt.nodes.new("ShaderNodeMix")
    mul.data_type = "RGBA"
    mul.blend_type = "MULTIPLY"
    mul.inputs["Factor"].default_value = 1.0
    src = bsdf.inputs["Base Color"]
    if src.links:
        nt.links.new(src.links[0].from_socket, mul.inputs[6])
    else:
        mul.inputs[6].default_value = src.default_value
    nt.links.new(attr.outputs["Color"], mul.inputs[7])
    nt.links.new(mul.outputs[2], src)


def render(path, out, size, poses=()):
    setup(size)
    bpy.ops.import_scene.gltf(filepath=path)
    for name, axis, degrees in poses:
        o = bpy.data.objects.get(name)
        if o is not None:
            o.rotation_mode = "XYZ"
            o.rotation_euler["xyz".index(axis)] = math.radians(degrees)
    bpy.context.view_layer.update()
    # the door's faces look along x: turn it to face the camera like the others
    if os.path.basename(path).startswith("door"):
        for o in bpy.context.scene.objects:
            if o.parent is None:
                o.rotation_mode = "XYZ"
                o.rotation_euler = (0, 0, math.radians(-70))
        bpy.context.view_layer.update()
    objs = [o for o in bpy.context.scene.objects if o.type == "MESH"]
    for o in objs:
        if o.data.color_attributes:
            for slot in o.material_slots:
                if slot.material and not slot.material.get("ao"):
                    slot.material["ao"] = 1
                    use_ao(slot.material)
    lo = Vector((1e9,) * 3)
    hi = Vector((-1e9,) * 3)
    for o in objs:
        for c in o.bound_box:
            w = o.matrix_world @ Vector(c)
            lo = Vector(map(min, lo, w))
            hi = Vector(map(max, hi, w))
    centre, radius = (lo + hi) / 2, (hi - lo).length / 2
    # floor under the model, a warm key light from the front left, a cold rim from behind
    bpy.ops.mesh.primitive_plane_add(size=radius * 8, location=(centre.x, centre.y, lo.z))
    floor = bpy.context.object
    fm = bpy.data.materials.new("floor")
    fm.use_nodes = True
    fm.node_tree.nodes["Principled BSDF"].inputs["Base Color"].default_value = (0.05, 0.045, 0.04, 1)
    floor.data.materials.append(fm)
    cam_dir = Vector((0.75, -1.0, 0.55)).normalized()
    cam = bpy.data.objects.new("cam", bpy.data.cameras.new("cam"))
    bpy.context.scene.collection.objects.link(cam)
    cam.data.lens = 50
    cam.location = centre + cam_dir * radius * 3.1
    cam.rotation_euler = (-cam_dir).to_track_quat("-Z", "Y").to_euler()
    bpy.context.scene.camera = cam
    for loc, energy, col in ((Vector((-1.2, -1.5, 1.6)), 2500, (1.0, 0.78, 0.55)),
                             (Vector((1.5, 1.4, 1.0)), 900, (0.6, 0.7, 1.0))):
        light = bpy.data.objects.new("l", bpy.data.lights.new("l", "AREA"))
        light.data.energy = energy * radius * radius
        light.data.size = radius * 1.5
        light.data.color = col
        light.location = centre + loc * radius * 2.2
        light.rotation_euler = (-loc).to_track_quat("-Z", "Y").to_euler()
        bpy.context.scene.collection.objects.link(light)
    bpy.context.scene.render.filepath = out
    bpy.ops.render.render(write_still=True)


def main():
    args = sys.argv[sys.argv.index("--") + 1:]
    out_dir, size = args[0], int(args[1])
    os.makedirs(out_dir, exist_ok=True)
    poses, paths, rest = [], [], args[2:]
    while rest:
        if rest[0] == "--pose":
            name, axis, degrees = rest[1].split(":")
            poses.append((name, axis, float(degrees)))
            rest = rest[2:]
        else:
            paths.append(rest.pop(0))
    for path in paths:
        render(os.path.abspath(path), os.path.join(out_dir, os.path.splitext(os.path.basename(path))[0] + ".png"), size,
               poses)


main()
