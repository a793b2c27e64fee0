"""Node pivots of the models in content/models/, for the scene scripts: where to put the
child object that draws "models/NAME.glb#NODE" so the part sits where the model has it.

    from models import pivot
    pivot("door", "Leaf")   # [0, 0, -1.2]: engine axes, relative to the model's origin
"""
import json
import os
import struct

MODELS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content", "models")
_cache = {}


def _nodes(model):
    if model not in _cache:
        with open(os.path.join(MODELS, model + ".glb"), "rb") as f:
            data = f.read()
        length, kind = struct.unpack_from("<II", data, 12)
        assert kind == 0x4E4F534A, model + ".glb has no JSON chunk first"
        _cache[model] = json.loads(data[20:20 + length])["nodes"]
    return _cache[model]


def pivot(model, node):
    """The node's origin in engine axes (x mirrored), summed over its parents (the models'
    nodes have translations only)."""
    nodes = _nodes(model)
    parent = {c: i for i, n in enumerate(nodes) for c in n.get("children", [])}
    index = next(i for i, n in enumerate(nodes) if n.get("name") == node)
    x = y = z = 0.0
    while index is not None:
        t = nodes[index].get("translation", [0, 0, 0])
        x, y, z = x + t[0], y + t[1], z + t[2]
        index = parent.get(index)
    return [round(-x, 4) + 0.0, round(y, 4), round(z, 4)]


def _gltf(model):
    _nodes(model)
    with open(os.path.join(MODELS, model + ".glb"), "rb") as f:
        data = f.read()
    length = struct.unpack_from("<I", data, 12)[0]
    return json.loads(data[20:20 + length])


def bounds(model, node):
    """(min, max) of the node and its children in the node's own space, engine axes: the
    box a collider of the part that draws "#NODE" should be."""
    g = _gltf(model)
    nodes = g["nodes"]
    lo, hi = [1e9] * 3, [-1e9] * 3

    def walk(i, off):
        n = nodes[i]
        if "mesh" in n:
            for p in g["meshes"][n["mesh"]]["primitives"]:
                a = g["accessors"][p["attributes"]["POSITION"]]
                for k in range(3):
                    lo[k] = min(lo[k], a["min"][k] + off[k])
                    hi[k] = max(hi[k], a["max"][k] + off[k])
        for c in n.get("children", []):
            t = nodes[c].get("translation", [0, 0, 0])
            walk(c, [off[k] + t[k] for k in range(3)])

    walk(next(i for i, n in enumerate(nodes) if n.get("name") == node), [0, 0, 0])
    # mirrored x
    return [round(-hi[0], 4), round(lo[1], 4), round(lo[2], 4)], [round(-lo[0], 4), round(hi[1], 4), round(hi[2], 4)]
