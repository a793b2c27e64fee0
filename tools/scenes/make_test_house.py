#!/usr/bin/env python3
"""Writes content/scenes/test_house.json: a hall and two rooms at the player's scale (the
player stands 3.8 units tall, walks 12 units a second and reaches 4 units), with the first
puzzle of the house: a key on the study table opens the locked bedroom door.

    python3 tools/scenes/make_test_house.py
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from models import pivot  # noqa: E402

WALL_H = 7.0
WALL_T = 0.4
WOOD = [0.30, 0.19, 0.11]
DARK_WOOD = [0.20, 0.12, 0.07]
PLASTER = [0.38, 0.37, 0.33]
BRASS = [0.75, 0.58, 0.22]

# Surfaces laid on in world space (content/materials/house/), two units to a repeat like the
# models' own textures.
HOUSE_MATERIALS = {
    "floor": {"texture": "textures/floorboards.png", "roughness": 0.7, "specular": 0.12},
    "ceiling": {"texture": "textures/plaster.png", "color": [0.8, 0.78, 0.74, 1], "roughness": 0.9, "specular": 0.03},
    "hall_wall": {"texture": "textures/wallpaper_floral.png", "roughness": 0.85, "specular": 0.05},
    "study_wall": {"texture": "textures/wallpaper_striped.png", "roughness": 0.85, "specular": 0.05},
    "bedroom_wall": {"texture": "textures/wallpaper_trellis.png", "roughness": 0.85, "specular": 0.05},
    "closet_wall": {"texture": "textures/plaster.png", "color": [0.7, 0.68, 0.64, 1], "roughness": 0.9,
                    "specular": 0.03},
    "wood_dark": {"texture": "textures/wood_dark.png", "roughness": 0.62, "specular": 0.15},
    "wood_painted": {"texture": "textures/wood_painted.png", "roughness": 0.75, "specular": 0.1},
}


def house_material(name):
    return "materials/house/%s.json" % name


def write_house_materials(root):
    out = os.path.join(root, "content", "materials", "house")
    os.makedirs(out, exist_ok=True)
    for name, m in HOUSE_MATERIALS.items():
        with open(os.path.join(out, name + ".json"), "w") as f:
            json.dump(dict(m, worldUv=0.5), f, indent=2)
            f.write("\n")


def model(name, path, pos=(0, 0, 0), scale=None, rot=None, shadows=True):
    """A looks-only child drawing a model (or one node of it: "models/door.glb#Leaf"); its
    parent keeps the collider and the behaviours."""
    r = {"type": "MeshRenderer", "model": path}
    if not shadows:
        r["castShadows"] = False
    o = {"name": name, "position": list(pos), "components": [r]}
    if scale:
        o["scale"] = list(scale)
    if rot:
        o["rotation"] = list(rot)
    return o


def unscaled(parent_scale, yaw90=False):
    """The local scale that gives a child of a scaled box its own size back (turned a
    quarter about y: the x and z axes trade places)."""
    sx, sy, sz = parent_scale
    return [1 / sz, 1 / sy, 1 / sx] if yaw90 else [1 / sx, 1 / sy, 1 / sz]


def box(name, pos, scale, color, solid=True, tag=None, layer=None, rot=None, extra=(), children=None, active=True,
        emission=None, material=None, visible=True):
    """A box; with `material` a textured one, and not `visible` only its collider (the
    model that shows it is a child, or its parent's)."""
    comps = [{"type": "MeshRenderer", "mesh": "Box", "color": color}]
    if material:
        comps[0] = {"type": "MeshRenderer", "mesh": "Box", "material": house_material(material)}
    if emission:
        comps[0]["emission"] = emission
    if not visible:
        comps = []
    if solid:
        comps.append({"type": "BoxCollider"})
    comps.extend(extra)
    o = {"name": name, "position": pos, "scale": scale, "components": comps}
    if tag:
        o["tag"] = tag
    if layer is not None:
        o["layer"] = layer
    if rot:
        o["rotation"] = rot
    if children:
        o["children"] = children
    if not active:
        o["active"] = False
    return o


def wall_x(name, x, z0, z1, gaps=(), paper="hall_wall"):
    """A wall along z at x, from z0 to z1, with door gaps (z_from, z_to, height)."""
    parts, z, i = [], z0, 0
    for g0, g1, gh in sorted(gaps):
        if g0 > z:
            parts.append(box(f"{name} {i}", [x, WALL_H / 2, (z + g0) / 2], [WALL_T, WALL_H, g0 - z], PLASTER,
                             material=paper))
            i += 1
        parts.append(box(f"{name} {i} lintel", [x, (gh + WALL_H) / 2, (g0 + g1) / 2], [WALL_T, WALL_H - gh, g1 - g0],
                         PLASTER, material=paper))
        i += 1
        z = g1
    if z < z1:
        parts.append(box(f"{name} {i}", [x, WALL_H / 2, (z + z1) / 2], [WALL_T, WALL_H, z1 - z], PLASTER,
                         material=paper))
    return parts


def wall_z(name, z, x0, x1, gaps=(), paper="hall_wall"):
    parts, x, i = [], x0, 0
    for g0, g1, gh in sorted(gaps):
        if g0 > x:
            parts.append(box(f"{name} {i}", [(x + g0) / 2, WALL_H / 2, z], [g0 - x, WALL_H, WALL_T], PLASTER,
                             material=paper))
            i += 1
        parts.append(box(f"{name} {i} lintel", [(g0 + g1) / 2, (gh + WALL_H) / 2, z], [g1 - g0, WALL_H - gh, WALL_T],
                         PLASTER, material=paper))
        i += 1
        x = g1
    if x < x1:
        parts.append(box(f"{name} {i}", [(x + x1) / 2, WALL_H / 2, z], [x1 - x, WALL_H, WALL_T], PLASTER,
                         material=paper))
    return parts


def lamp(name, pos, color, intensity, rng):
    """A hanging lamp: the light inside the table lamp's linen shade and bulb."""
    return {"name": name, "position": pos, "components": [
        {"type": "Light", "lightType": "Point", "color": color, "intensity": intensity, "range": rng}], "children": [
        model("Shade", "models/lamp.glb#Shade", shadows=False),
        model("Bulb", "models/lamp.glb#Bulb", pos=[0, pivot("lamp", "Bulb")[1] - pivot("lamp", "Shade")[1], 0],
              shadows=False)]}


def calls(target, op, type_=None):
    c = {"target": target, "op": op}
    if type_:
        c["type"] = type_
    return [c]


def inspectable(name, pos, scale, color, slot, pick_clip, use_clip, mesh="Box", rot=None):
    """An object that is inspected, put back or collected, and used at `slot`."""
    comps = [
        {"type": "MeshRenderer", "mesh": mesh, "color": color},
        {"type": "BoxCollider"},
        {"type": "RigidBody", "mass": 0.3},
        {"type": "Outline"},
        {"type": "InspectGameObj", "inspectObjFunc": calls(name, "Inspect")},
        {"type": "Rotate3DObj", "isCollectibleButtonOn": True, "objSlotGameObj": slot,
         "closeButton": calls(name, "CloseInspect"), "collectButtonS": calls(name, "CollectObj"),
         "useItemButtons": calls(name, "UseItem"), "audioSource": "SingleAudioSource",
         "soundClip": pick_clip, "soundClip2": use_clip, "target": name, "pitch": 1, "volume": 1},
    ]
    o = {"name": name, "tag": "Interactable", "position": pos, "scale": scale, "components": comps}
    if rot:
        o["rotation"] = rot
    return o


def door(name, pos, rot, locked, text, extra=()):
    """A door in a wall: the root is on the floor at the middle of the opening; the hinge is
    at one edge and the panel (what the probe points at) swings 90 degrees."""
    comps = [{"type": "Animator", "controller": "animation/door.controller.json"}]
    if text is not None:
        comps.append({"type": "InspectItems", "AssetAnimator": name, "animBool": "isDoorOpen", "isLocked": locked,
                      "asset": f"{name}/Hinge/Panel", "doorText": text, "audioClip": "sounds/door_open.ogg",
                      "audioClip2": "sounds/door_close.ogg", "audioGameObj": f"{name}/Speaker", "targetObj": name,
                      "pitch": 1, "volume": 0.8})
    panel_extra = [{"type": "Outline"}]
    if text is not None:
        panel_extra.append({"type": "InspectGameObj", "inspectObjFunc": calls(name, "OpenClose", "InspectItems")})
    # The model's door is 2.4 x 4.6; this opening is 4 x 5, so the leaf and the frame are
    # stretched to it. The leaf is drawn by a child of the panel standing on the hinge.
    fit = [2, 5 / 4.6, 3.98 / 2.4]  # the linings just inside the wall ends, not in them
    leaf = model("Model", "models/door.glb#Leaf", pos=[0, -0.5, -0.5], scale=[fit[i] / v for i, v in
                                                                           enumerate([0.2, 5, 4])])
    hinge_children = [box("Panel", [0, 2.5, 2], [0.2, 5, 4], DARK_WOOD, tag="Interactable" if text is not None else None,
                          extra=panel_extra, visible=False, children=[leaf])]
    hinge_children.extend(extra)
    return {"name": name, "position": pos, "rotation": rot, "components": comps, "children": [
        model("Frame", "models/door.glb#Frame", scale=[1, fit[1], fit[2]]),
        {"name": "Hinge", "position": [0, 0, -2], "children": hinge_children},
        {"name": "Speaker", "components": [{"type": "AudioSource", "playOnAwake": False, "spatialBlend": 1,
                                            "minDistance": 2, "maxDistance": 30}]},
    ]}


def ui_rect(anchor, pos, size, pivot=None):
    r = {"type": "RectPlacement", "anchorMin": anchor, "anchorMax": anchor, "anchoredPosition": pos, "sizeDelta": size}
    if pivot:
        r["pivot"] = pivot
    return r


def button(name, anchor, pos, size, label, on_click=(), shown=True, tag=None, color=(0.1, 0.09, 0.09, 0.8)):
    o = {"name": name, "components": [
        ui_rect(anchor, pos, size),
        {"type": "Image", "color": list(color), "enabled": shown} if not shown else {"type": "Image", "color": list(color)},
        {"type": "Button", "onClick": list(on_click)}],
        "children": [{"name": "Label", "components": [
            {"type": "RectPlacement", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
            {"type": "Text", "text": label, "fontSize": 40, "color": [0.92, 0.9, 0.85, 1]}]}]}
    if tag:
        o["tag"] = tag
    return o


def build():
    objects = []
    objects.append({"name": "Atmosphere", "components": [
        {"type": "Atmosphere", "fog": True, "fogMode": "ExponentialSquared", "fogColor": [0.02, 0.025, 0.04],
         "fogDensity": 0.045, "ambientLight": [0.05, 0.055, 0.075]}]})

    # ---- the building: floor, ceiling, walls ----
    shell = [box("Floor", [5, -0.25, 8], [34, 0.5, 32], [0.26, 0.2, 0.15], material="floor"),
             box("Ceiling", [5, WALL_H + 0.25, 8], [34, 0.5, 32], [0.33, 0.32, 0.3], solid=False, material="ceiling")]
    shell += wall_z("Hall South", -8, -8, 8)
    shell += wall_x("Hall West", -8, -8, 8)
    shell += wall_z("Hall North", 8, -8, 8, gaps=[(-2.5, 2.5, 5.5)])          # archway to the study
    shell += wall_x("Hall East", 8, -8, 8, gaps=[(-2, 2, 5)])                  # the bedroom door
    shell += wall_x("Study West", -8, 8, 24, gaps=[(14, 18, 5)], paper="study_wall")  # the closet door
    shell += wall_x("Study East", 8, 8, 24, paper="study_wall")
    shell += wall_z("Study North", 24, -8, 8, paper="study_wall")
    shell += wall_z("Bedroom South", -7, 8, 22, paper="bedroom_wall")
    shell += wall_z("Bedroom North", 7, 8, 22, paper="bedroom_wall")
    shell += wall_x("Bedroom East", 22, -7, 7, paper="bedroom_wall")
    shell += wall_z("Closet South", 14, -12, -8, paper="closet_wall")
    shell += wall_z("Closet North", 18, -12, -8, paper="closet_wall")
    shell += wall_x("Closet West", -12, 14, 18, paper="closet_wall")
    objects.append({"name": "House", "children": shell})

    objects.append({"name": "Lights", "children": [
        lamp("Hall Lamp", [0, 6.3, 0], [1.0, 0.72, 0.42], 3.2, 14),
        lamp("Study Lamp", [2.5, 6.3, 16], [1.0, 0.7, 0.4], 3.0, 13),
        lamp("Bedroom Lamp", [15, 6.3, 0], [0.55, 0.62, 1.0], 2.0, 12),
    ]})

    # ---- the player ----
    footsteps = [f"sounds/footstep_{i}.ogg" for i in range(1, 5)]
    objects.append({"name": "Player", "tag": "Player", "layer": 2, "position": [0, 0, -4], "components": [
        {"type": "CharacterCapsule", "center": [0, 1.9, 0], "radius": 0.6, "height": 3.8, "stepOffset": 0.4},
        {"type": "FPSController", "cameraTransform": "Player/Main Camera", "cameraSensitivity": 10},
        {"type": "PlayerMovementScript", "controller": "Player", "groundCheck": "Player/GroundCheck",
         "groundMask": [0], "speed": 12},
        {"type": "AudioSource", "playOnAwake": False, "spatialBlend": 0, "volume": 0.5},
        {"type": "PlayerAudioManager", "footStep": footsteps, "footStepAudio": "Player"},
    ], "children": [
        {"name": "GroundCheck", "position": [0, 0, 0]},
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 3.4, 0], "components": [
            {"type": "Camera", "fieldOfView": 60, "nearClipPlane": 0.1, "farClipPlane": 60},
            {"type": "AudioListener"},
            {"type": "ObjectTrigger", "cam": "Player/Main Camera", "raylayers": [0, 5], "rayHitDis": 4},
            {"type": "CameraShake", "enabled": False, "shakeDuration": 1.2, "shakeAmount": 0.25},
        ], "children": [
            {"name": "Search_", "position": [0, 0, 1.6]},
            {"name": "Breath Light", "position": [0.3, 0.2, 0.2], "components": [
                {"type": "Light", "lightType": "Point", "color": [0.85, 0.8, 0.7], "intensity": 0.9, "range": 5}]}]},
    ]})
    objects.append({"name": "SingleAudioSource", "tag": "SingleAudioSource", "components": [
        {"type": "AudioSource", "playOnAwake": False, "spatialBlend": 1, "minDistance": 2, "maxDistance": 40}]})

    # ---- the game's flow: the ad service's initialiser (kept across loads), the game manager with
    # the rewarded advert, the ambient drone it silences on game over, and a stand-in volume in
    # the hall's south-west corner that ends the game ----
    objects.append({"name": "Admanager", "tag": "Admanager", "components": [
        {"type": "KovexAds"}, {"type": "KovexAdManager"}]})
    objects.append({"name": "Systems", "components": [
        {"type": "GameManager", "Audio": ["Ambience"], "pausemenuAnimator": "PauseMenu"},
        {"type": "KovexRewardedAds"}]})
    objects.append({"name": "Ambience", "components": [
        {"type": "AudioSource", "clip": "sounds/ambience_creepy.ogg", "loop": True, "playOnAwake": True,
         "spatialBlend": 0, "volume": 0.25}]})
    objects.append({"name": "GameOverVolume", "position": [-6.5, 1.9, -6.5], "components": [
        {"type": "BoxCollider", "isTrigger": True, "size": [2.5, 3.8, 2.5]}, {"type": "GameOverVolume"}]})

    # ---- the study: the key, the knife, the toy, a chest of drawers ----
    # Colliders stay the boxes they were; the models are drawn by looks-only children.
    objects.append({"name": "Study Table", "position": [3, 0, 16], "children": [
        box("Top", [0, 1.95, 0], [4, 0.2, 2], WOOD, visible=False),
        box("Leg 1", [-1.8, 0.93, -0.8], [0.2, 1.85, 0.2], DARK_WOOD, visible=False),
        box("Leg 2", [1.8, 0.93, -0.8], [0.2, 1.85, 0.2], DARK_WOOD, visible=False),
        box("Leg 3", [-1.8, 0.93, 0.8], [0.2, 1.85, 0.2], DARK_WOOD, visible=False),
        box("Leg 4", [1.8, 0.93, 0.8], [0.2, 1.85, 0.2], DARK_WOOD, visible=False),
        model("Model", "models/table.glb", scale=[1, 1.025, 1])]})  # its top at the collider's, 2.05
    objects.append({"name": "Study Chair", "position": [3, 0, 13.6], "rotation": [0, 10, 0], "components": [
        {"type": "BoxCollider", "center": [0, 1.25, -0.05], "size": [0.95, 2.5, 0.95]}], "children": [
        model("Model", "models/chair.glb")]})
    key = inspectable("Key", [2.4, 2.1, 15.6], [0.5, 0.06, 0.07], BRASS, "BedroomDoor/Hinge/Lock",
                      "sounds/item_pickup.ogg", "sounds/key_unlock.ogg", rot=[0, 30, 0])
    key["components"][1] = {"type": "BoxCollider", "center": [0.08, 0, 0.6], "size": [1.6, 1.2, 3.2]}
    key["components"][0] = {"type": "MeshRenderer", "mesh": "Box", "color": BRASS, "enabled": False}
    # Drawn by the model, twice the size of life so that it reads on the table.
    key["children"] = [model("Model", "models/key.glb", pos=[0, -0.5, 0], rot=[0, 0, 0],
                             scale=[2 * v for v in unscaled([0.5, 0.06, 0.07])])]
    objects.append(key)
    knife = inspectable("Knife", [3.9, 2.1, 16.3], [0.9, 0.06, 0.16], [0.7, 0.72, 0.75], "Cupboard/Plank",
                        "sounds/item_pickup.ogg", None, rot=[0, -20, 0])
    knife["components"][0]["enabled"] = False
    knife["children"] = [model("Model", "models/cleaver.glb", pos=[0, -0.5, 0], scale=unscaled([0.9, 0.06, 0.16]))]
    objects.append(knife)
    objects.append(box("Shelf", [-5.5, 1.0, 22.8], [3, 2, 1.6], DARK_WOOD, visible=False, children=[
        model("Model", "models/chest.glb#Body", pos=[0, -0.5, 0], rot=[0, 180, 0],
              scale=[1.36 / 3, 0.833 / 2, 1.33 / 1.6])]))
    toy = inspectable("Toy", [-5.5, 2.45, 22.6], [0.8, 0.8, 0.8], [0.55, 0.42, 0.3], "Cradle/Basket",
                      "sounds/item_pickup.ogg", "sounds/baby_laugh.ogg", mesh="Sphere")
    toy["components"][0]["enabled"] = False
    toy["components"][1] = {"type": "BoxCollider", "center": [0, 0, 0], "size": [1, 1, 1]}
    toy["children"] = [model("Model", "models/toy_horse.glb", pos=[0, -0.5625, 0], rot=[0, 200, 0],
                             scale=unscaled([0.8, 0.8, 0.8]))]
    objects.append(toy)
    objects.append({"name": "Chest", "position": [-7.0, 0, 11.5], "rotation": [0, 90, 0], "components": [
        {"type": "Animator", "controller": "animation/drawer.controller.json"},
        {"type": "InspectItems", "AssetAnimator": "Chest", "animBool": "isDoorOpen", "asset": "Chest/Drawer/Front",
         "audioClip": "sounds/door_open.ogg", "audioClip2": "sounds/door_close.ogg",
         "audioGameObj": "SingleAudioSource", "pitch": 1.6, "volume": 0.6}], "children": [
        box("Body", [0, 1.2, 0], [2.2, 2.4, 1.2], DARK_WOOD, visible=False),
        model("Model", "models/chest.glb#Body"),
        {"name": "Drawer", "position": pivot("chest", "Drawer"), "children": [
            box("Front", [0, 0, 0.635], [1.96, 1.04, 0.1], WOOD, tag="Interactable", visible=False, extra=[
                {"type": "Outline"},
                {"type": "InspectGameObj", "inspectObjFunc": calls("Chest", "OpenClose", "InspectItems")}],
                children=[model("Model", "models/chest.glb#Drawer", pos=[0, 0, -6.35],
                                scale=unscaled([1.96, 1.04, 0.1]))])]}]})
    objects.append({"name": "Reactions", "components": [
        {"type": "MainDoorKey", "doorAnimator": "BedroomDoor", "rotate3DObj": "Key"},
        {"type": "RoomObjectsManager", "toyRotate3D": "Toy", "KnifeRotate3D": "Knife", "doorInspectItem": "ClosetDoor"},
        {"type": "ObjectRevealHide", "rotate3DObj": "Toy", "showHallObject": ["Hall Figure"], "HideHallObject": [],
         "hideObjects": ["Hall Figure"], "showObjects": ["Cradle/Glow"]},
        {"type": "ItemUseTrigger", "rotate3DObj": "Knife", "hideObj": ["Cupboard/Plank"], "showObj": ["Cupboard/Doll"],
         "audioSource": "SingleAudioSource", "audioClip": "sounds/crying_doll.ogg", "audioClipPlace": "Cupboard"},
    ]})

    # ---- the doors ----
    lock = box("Lock", [-0.2, 2.3, 3.4], [0.16, 0.45, 0.32], BRASS, solid=False, extra=[{"type": "Outline"}])
    objects.append(door("BedroomDoor", [8, 0, 0], [0, 0, 0], True, "The door is locked.", extra=[lock]))
    objects.append(door("ClosetDoor", [-8, 0, 16], [0, 0, 0], False, None))

    # ---- the hall: a boarded cupboard, a portrait, the figure ----
    objects.append({"name": "Cupboard", "position": [-7.2, 0, -5], "components": [
        {"type": "WoodBreak", "rotate3DObj": "Knife", "singleAudioSource": "SingleAudioSource",
         "clip": "sounds/wood_break.ogg"}], "children": [
        box("Back", [-0.4, 2, 0], [0.4, 4, 2.6], DARK_WOOD, material="wood_dark"),
        box("Plank", [0.5, 2.2, 0], [0.12, 0.5, 2.8], WOOD, visible=False, children=[
            model("Model", "models/boards.glb#Board2", pos=[-0.4, 0, 0], rot=[0, 90, 0],
                  scale=unscaled([0.12, 0.5, 2.8], yaw90=True))]),
        box("Doll", [0, 1.0, 0], [0.5, 1.0, 0.5], [0.7, 0.6, 0.55], solid=False, active=False)]})
    portrait = box("Portrait", [-7.75, 4, 2], [0.1, 1.6, 1.2], [0.22, 0.18, 0.2], tag="Interactable", extra=[
        {"type": "Outline"},
        {"type": "ItemsName", "nameText": "HUD/ItemName", "audioSource": "SingleAudioSource",
         "clip": "sounds/bell.ogg", "audioPlace": "Portrait", "showGameObj": ["Portrait Eyes"]}], visible=False,
        children=[model("Model", "models/portrait.glb", pos=[-0.5, 0, 0], rot=[0, 90, 0],
                        scale=unscaled([0.1, 1.6, 1.2], yaw90=True))])
    objects.append(portrait)
    objects.append({"name": "Portrait Eyes", "active": False, "position": [-7.65, 4.25, 2], "children": [
        box("Left", [0, 0, -0.18], [0.06, 0.07, 0.07], [0.3, 0, 0], solid=False, emission=[1, 0.1, 0.05]),
        box("Right", [0, 0, 0.18], [0.06, 0.07, 0.07], [0.3, 0, 0], solid=False, emission=[1, 0.1, 0.05])]})
    objects.append(box("Hall Figure", [-5, 2.0, 6], [0.9, 4.0, 0.9], [0.02, 0.02, 0.02], solid=False, active=False))

    # ---- the bedroom: the cradle ----
    objects.append({"name": "Cradle", "position": [18, 0, 3], "children": [
        box("Basket", [0, 1.3, 0], [2.4, 1.0, 1.4], WOOD, material="wood_painted"),
        box("Stand", [0, 0.4, 0], [2.0, 0.8, 1.0], DARK_WOOD, material="wood_dark"),
        {"name": "Glow", "active": False, "position": [0, 2.6, 0], "components": [
            {"type": "Light", "lightType": "Point", "color": [0.5, 0.9, 0.7], "intensity": 2, "range": 6}]}]})
    objects.append({"name": "Bed", "position": [19.6, 0, -4.2], "rotation": [0, -90, 0], "components": [
        {"type": "BoxCollider", "center": [0, 0.75, 0], "size": [2.4, 1.5, 4.4]}], "children": [
        model("Model", "models/bed.glb")]})
    objects.append({"name": "Wardrobe", "position": [21.1, 0, 4.6], "rotation": [0, -90, 0], "components": [
        {"type": "BoxCollider", "center": [0, 2.5, 0], "size": [2.6, 5.0, 1.3]}], "children": [
        model("Model", "models/wardrobe.glb#Body"),
        model("DoorLeft", "models/wardrobe.glb#DoorLeft", pos=pivot("wardrobe", "DoorLeft"), rot=[0, 8, 0]),
        model("DoorRight", "models/wardrobe.glb#DoorRight", pos=pivot("wardrobe", "DoorRight"))]})
    objects.append({"name": "Hall Table", "position": [5.8, 0, -6.6], "components": [
        {"type": "BoxCollider", "center": [0, 1.0, 0], "size": [2.2, 2.4, 1.2]}], "children": [
        model("Model", "models/chest.glb"),
        model("Candle", "models/candle.glb", pos=[0.6, 2.4, 0.1], shadows=False)]})

    # ---- the inventory panel: slots on a strip far below the house, seen by its camera ----
    slots = [{"name": f"Slot{k}", "tag": f"Slot{k}", "position": [(k - 1) * 2.5, 0, 0],
              "components": [{"type": "ObjSlot"}]} for k in range(1, 8)]
    objects.append({"name": "InventoryPanel", "position": [0, -100, 0], "components": [
        {"type": "Animator", "controller": "animation/inventory_panel.controller.json"},
        {"type": "ObjInventory", "inventAnim": "InventoryPanel",
         "invTransf": [f"InventoryPanel/Strip/Slot{k}" for k in range(1, 8)]},
        {"type": "InventoryObj", "cam": "InventoryPanel/PanelCamera", "rotationRate": 10},
        {"type": "InventorySystem", "direction": 2.5, "inventory": "InventoryPanel/Strip",
         "right": "InventoryPanel/PanelUI/RightArrow", "left": "InventoryPanel/PanelUI/LeftArrow"}], "children": [
        {"name": "PanelCamera", "active": False, "position": [0, 2, 3.2], "rotation": [33.69, 0, 0], "components": [
            {"type": "Camera", "fieldOfView": 24, "nearClipPlane": 0.1, "farClipPlane": 20, "depth": 1,
             "rect": [0.3, 0.3, 0.4, 0.45], "clearFlags": "SolidColor", "backgroundColor": [0.06, 0.05, 0.05, 1]}]},
        {"name": "Strip", "position": [0, 0, 6.2], "children": slots},
        {"name": "Panel Light", "position": [0, 2, 3], "components": [
            {"type": "Light", "lightType": "Point", "color": [1, 0.9, 0.75], "intensity": 2, "range": 10}]},
        {"name": "PanelUI", "active": False, "components": [
            {"type": "Canvas", "referenceResolution": [1920, 1080], "matchWidthOrHeight": 1}], "children": [
            {"name": "Frame", "components": [ui_rect([0.5, 0.5], [0, 30], [900, 620]),
                                              {"type": "Image", "color": [0.04, 0.035, 0.03, 0.55]}]},
            button("LeftArrow", [0.5, 0.5], [-520, 30], [110, 140], "<", calls("InventoryPanel", "Left")),
            button("RightArrow", [0.5, 0.5], [520, 30], [110, 140], ">", calls("InventoryPanel", "Right")),
            button("UseItemButton", [0.5, 0.5], [0, -340], [300, 100], "Use item"),
            button("CloseInventory", [0.5, 0.5], [500, 360], [200, 90], "Close",
                   calls("InventoryPanel", "InvButtonClosed")),
        ]},
    ]})

    # ---- the on-screen controls ----
    objects.append({"name": "HUD", "components": [
        {"type": "Canvas", "referenceResolution": [1920, 1080], "matchWidthOrHeight": 1},
        {"type": "InspectButton", "inspectBut": "HUD/InspectButton", "closeButton": "HUD/CloseButton",
         "collectButton": "HUD/CollectButton", "useItemButton": "InventoryPanel/PanelUI/UseItemButton",
         "collectImg": "HUD/CollectImg"}], "children": [
        # A faint dot where the probe looks: what is under it can be inspected.
        {"name": "Crosshair", "components": [
            ui_rect([0.5, 0.5], [0, 0], [14, 14]),
            {"type": "Image", "sprite": "ui/joystick_knob.png", "color": [1, 1, 1, 0.45], "raycastTarget": False}]},
        {"name": "Joystick", "tag": "Joystick", "components": [
            ui_rect([0, 0], [260, 260], [300, 300]),
            {"type": "Image", "sprite": "ui/joystick_ring.png", "color": [1, 1, 1, 0.5]},
            {"type": "Joystick", "handleRange": 1, "deadZone": 0.05, "handle": "HUD/Joystick/Handle"}],
         "children": [{"name": "Handle", "components": [
             {"type": "RectPlacement", "sizeDelta": [130, 130]},
             {"type": "Image", "sprite": "ui/joystick_knob.png", "color": [1, 1, 1, 0.55]}]}]},
        button("InventoryButton", [0, 1], [150, -90], [200, 100], "Bag", calls("InventoryPanel", "InvButtonPressed"),
               tag="InventoryButton"),
        button("InspectButton", [1, 0], [-200, 200], [280, 120], "Inspect", shown=False),
        button("CloseButton", [1, 0], [-200, 360], [280, 110], "Put back", shown=False),
        button("CollectButton", [1, 0], [-200, 500], [280, 110], "Collect", shown=False),
        {"name": "CollectImg", "active": False, "components": [ui_rect([1, 0], [-400, 500], [80, 80]),
                                                               {"type": "Image", "color": [0.8, 0.65, 0.3, 0.9]}]},
        {"name": "ItemName", "components": [ui_rect([0.5, 0], [0, 120], [800, 60]),
                                           {"type": "Text", "text": "", "fontSize": 36, "color": [0.9, 0.9, 0.85, 1],
                                            "enabled": False}]},
        {"name": "DoorPanel", "components": [
            ui_rect([0.5, 1], [0, -120], [900, 120]), {"type": "CanvasGroup", "alpha": 0, "blocksRaycasts": False},
            {"type": "Image", "color": [0.05, 0.04, 0.04, 0.8]},
            {"type": "Animator", "controller": "animation/message_panel.controller.json"}], "children": [
            {"name": "DoorInfoText", "components": [
                {"type": "RectPlacement", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                {"type": "Text", "text": "", "fontSize": 44, "color": [0.95, 0.85, 0.7, 1]}]}]},
    ]})
    # ---- the pause menu (shown by its "IsPaused") and the game-over panel ----
    objects.append({"name": "PauseMenu", "components": [
        {"type": "Canvas", "referenceResolution": [1920, 1080], "matchWidthOrHeight": 1, "sortingOrder": 10},
        {"type": "Animator", "controller": "animation/pause_menu.controller.json"}], "children": [
        {"name": "Panel", "active": False, "components": [
            {"type": "RectPlacement", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
            {"type": "Image", "color": [0.02, 0.02, 0.03, 0.7]}], "children": [
            {"name": "Title", "components": [ui_rect([0.5, 0.5], [0, 180], [1000, 110]),
                                            {"type": "Text", "text": "Paused", "fontSize": 90,
                                             "color": [0.92, 0.88, 0.8, 1]}]},
            {"name": "Note", "components": [ui_rect([0.5, 0.5], [0, 60], [1300, 70]),
                                           {"type": "Text", "text": "The house does not wait while you rest.",
                                            "fontSize": 40, "color": [0.8, 0.75, 0.7, 1]}]},
            button("ResumeButton", [0.5, 0.5], [0, -110], [360, 110], "Resume", calls("Systems", "PauseBtn")),
        ]}]})
    gm = "Systems"
    hud = next(o for o in objects if o["name"] == "HUD")
    hud["components"].append({"type": "GameManageUI", "gameOverUi": "HUD/GameOver"})
    hud["children"].append(button("PauseButton", [1, 1], [-120, -90], [180, 100], "Pause", calls(gm, "PauseBtn")))
    hud["children"].append({"name": "GameOver", "active": False, "components": [
        {"type": "RectPlacement", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        {"type": "Image", "color": [0.03, 0.0, 0.0, 0.85]}], "children": [
        {"name": "Title", "components": [ui_rect([0.5, 0.5], [0, 170], [1200, 120]),
                                        {"type": "Text", "text": "The house kept you.", "fontSize": 84,
                                         "color": [0.85, 0.2, 0.15, 1]}]},
        button("RestartButton", [0.5, 0.5], [-230, -80], [380, 120], "Restart", calls(gm, "Restart")),
        button("MainMenuButton", [0.5, 0.5], [230, -80], [380, 120], "Main menu", calls(gm, "MainMBtn")),
    ]})
    return {"name": "House", "objects": objects}


if __name__ == "__main__":
    write_house_materials(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
    out = os.path.join(os.path.dirname(__file__), "..", "..", "content", "scenes", "test_house.json")
    with open(out, "w") as f:
        json.dump(build(), f, indent=1)
        f.write("\n")
    print("wrote", os.path.normpath(out))
