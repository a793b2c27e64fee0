#!/usr/bin/env python3
"""Writes content/scenes/samples/gallery.json: every model in content/models/ and every
surface material in content/materials/surfaces/ side by side on a dark floor, under warm
lamps like the house's, for screenshots and the picture tests. Also writes one material
file per texture of content/textures/ (with its normal map when there is one).

    python3 tools/scenes/make_gallery.py
"""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
CONTENT = os.path.join(ROOT, "content")
PER_ROW = 7
SPACING = 4.0
ROW_SPACING = 5.0
CAMERA = ([0, 12, -11], [30, 0, 0])  # position, rotation


def write(path, data):
    with open(path, "w") as f:
        json.dump(data, f, indent=2)
        f.write("\n")


def surface_materials():
    textures = sorted(f[:-4] for f in os.listdir(os.path.join(CONTENT, "textures")) if f.endswith(".png"))
    out = os.path.join(CONTENT, "materials", "surfaces")
    os.makedirs(out, exist_ok=True)
    names = []
    for t in textures:
        if t.endswith("_normal") or t == "portrait":
            continue
        m = {"texture": "textures/%s.png" % t, "roughness": 0.8, "specular": 0.1}
        if t + "_normal" in textures:
            m["normalMap"] = "textures/%s_normal.png" % t
        write(os.path.join(out, t + ".json"), m)
        names.append(t)
    return names


def lamp(name, pos, color, intensity, rng):
    return {"name": name, "position": pos, "components": [
        {"type": "MeshRenderer", "mesh": "Sphere", "color": [0.2, 0.16, 0.1], "emission": color, "castShadows": False},
        {"type": "Light", "lightType": "Point", "color": color, "intensity": intensity, "range": rng}]}


def main():
    models = sorted(f for f in os.listdir(os.path.join(CONTENT, "models")) if f.endswith(".glb"))
    surfaces = surface_materials()
    width = (PER_ROW - 1) * SPACING
    rows = (len(models) + PER_ROW - 1) // PER_ROW
    # The wall of surface samples stands behind the last row, so it hides none of the models;
    # the camera looks down over the front rows onto the back ones.
    wall_z = (rows - 1) * ROW_SPACING + 4.5
    floor_z0, floor_z1 = -9.0, wall_z + 1.5
    objects = [
        {"name": "Atmosphere", "components": [{"type": "Atmosphere", "fog": True, "fogMode": "ExponentialSquared",
                                                "fogColor": [0.03, 0.035, 0.05], "fogDensity": 0.02,
                                                "ambientLight": [0.06, 0.065, 0.08]}]},
        {"name": "Main Camera", "tag": "MainCamera", "position": CAMERA[0], "rotation": CAMERA[1],
         "components": [{"type": "Camera", "fieldOfView": 60, "nearClipPlane": 0.1, "farClipPlane": 80}]},
        {"name": "Floor", "position": [0, -0.1, (floor_z0 + floor_z1) / 2], "scale": [34, 0.2, floor_z1 - floor_z0],
         "components": [{"type": "MeshRenderer", "mesh": "Box", "color": [0.3, 0.25, 0.2]}]},
    ]
    for i, m in enumerate(models):
        row, col = divmod(i, PER_ROW)
        objects.append({"name": m[:-4], "position": [col * SPACING - width / 2, 0, row * ROW_SPACING],
                        "rotation": [0, 180, 0],  # fronts towards the camera
                        "components": [{"type": "MeshRenderer", "model": "models/" + m}]})
    for i, s in enumerate(surfaces):
        x = (i - (len(surfaces) - 1) / 2) * 2.4
        objects.append({"name": "Surface " + s, "position": [x, 2.6, wall_z], "scale": [2.2, 5.2, 0.3],
                        "components": [{"type": "MeshRenderer", "mesh": "Box", "material": "materials/surfaces/%s.json" % s}]})
    # Warm lamps like the house's over the front and the back rows, and one cold moonlight-like one.
    objects += [lamp("Lamp West", [-8, 6.3, 2], [1.0, 0.72, 0.42], 3.2, 16),
                lamp("Lamp East", [8, 6.3, 2], [1.0, 0.7, 0.4], 3.0, 16),
                lamp("Lamp Back", [0, 6.3, 14], [0.55, 0.62, 1.0], 2.0, 14),
                lamp("Lamp North West", [-8, 6.3, 16], [1.0, 0.72, 0.42], 2.6, 14),
                lamp("Lamp North East", [8, 6.3, 16], [1.0, 0.7, 0.4], 2.4, 14)]
    write(os.path.join(CONTENT, "scenes", "samples", "gallery.json"), {"name": "Gallery", "objects": objects})


if __name__ == "__main__":
    main()
