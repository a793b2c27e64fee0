#!/usr/bin/env python3
"""Pictures every model in the engine from above: the gallery scene
(content/scenes/samples/gallery.json) without its wall of surface samples behind the last
row, seen from higher up with two more lamps at the back. Writes the scene to a
temporary file and runs the game headless on it.

    python3 tools/models/gallery_overview.py build/debug/app/hushwood docs/pictures/gallery_overview.png
"""
import copy
import json
import os
import subprocess
import sys
import tempfile

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")


def main():
    game, out = sys.argv[1], sys.argv[2]
    with open(os.path.join(ROOT, "content", "scenes", "samples", "gallery.json")) as f:
        scene = json.load(f)
    objects = [o for o in scene["objects"] if not o["name"].startswith("Surface ")]
    lamps = [o for o in objects if o["name"].startswith("Lamp")]
    for o in objects:
        if o["name"] == "Main Camera":
            o["position"], o["rotation"] = [0, 12, -10], [35, 0, 0]
        elif o["name"] == "Floor":
            o["position"], o["scale"] = [0, -0.1, 10], [34, 0.2, 34]
        elif o["name"].startswith("Lamp"):
            o["position"][2] += 8 if o["name"] == "Lamp Back" else 4
    for name, x in (("Lamp Far West", -8), ("Lamp Far East", 8)):
        lamp = copy.deepcopy(lamps[0])
        lamp["name"], lamp["position"] = name, [x, 6.3, 16]
        objects.append(lamp)
    scene["objects"] = objects
    with tempfile.NamedTemporaryFile("w", suffix=".json", delete=False) as f:
        json.dump(scene, f)
        path = f.name
    try:
        subprocess.run([game, "--headless", "--frames", "3", "--scene", path, "--screenshot", out], check=True)
    finally:
        os.unlink(path)


if __name__ == "__main__":
    main()
