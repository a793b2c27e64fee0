#!/usr/bin/env python3
"""Writes content/scenes/test_house.json: a hall and two rooms at the player's scale (the
player stands 3.8 units tall, walks 12 units a second and reaches 4 units), with the first
puzzle of the house: a key on the study table opens the locked bedroom door.

    python3 tools/scenes/make_test_house.py
"""
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from models import pivot  # noqa: E402
from note_texts import ALBUM_BACK, NOTES, PANEL_HINT  # noqa: E402

import hud  # noqa: E402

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


COLD = [0.7, 0.92, 0.88]


def figure(name, pos, model, yaw=180, active=True, extra=(), children=(), tag=None, layer=None):
    """A ghost or figure: the root on the floor, its model on the child "Body" (the part its
    animations sway), facing the player coming from -z when turned 180 degrees."""
    o = {"name": name, "position": pos, "rotation": [0, yaw, 0], "components": list(extra), "children": [
        {"name": "Body", "components": [{"type": "MeshRenderer", "model": model, "castShadows": False}]},
        *children]}
    if not active:
        o["active"] = False
    if tag:
        o["tag"] = tag
    if layer is not None:
        o["layer"] = layer
    return o


def volume(name, pos, size, comps, active=True):
    o = {"name": name, "position": [pos[0], 1.9, pos[1]],
         "components": [{"type": "BoxCollider", "isTrigger": True, "size": size}, *comps]}
    if not active:
        o["active"] = False
    return o


INK = [0.12, 0.1, 0.16, 1]
HAND = "fonts/Humor-Sans.ttf"
PAPER = "textures/paper.png"
OVERLAY = "NotesOverlay"


def paper_page(name, anchor, pos, size, text, bar_path, active=True, text_enabled=True, image_enabled=True,
               font_size=46, margin=(180, 170)):
    """A sheet of paper with its text in the notes' hand, wrapped, and a bar that shows only
    when the text is longer than the sheet; a longer text also scrolls under the finger."""
    image = {"type": "Image", "sprite": PAPER, "color": [1, 1, 1, 1]}
    if not image_enabled:
        image["enabled"] = False
    text_c = {"type": "Text", "text": text, "fontSize": font_size, "color": INK, "alignment": "Left", "font": HAND,
              "wrap": True, "scrollbar": bar_path}
    if not text_enabled:
        text_c["enabled"] = False
    o = {"name": name, "components": [
        ui_rect(anchor, pos, size), image,
        {"type": "ScrollRect", "horizontal": False, "verticalScrollbar": bar_path}], "children": [
        {"name": "Text", "components": [
            {"type": "RectPlacement", "anchorMin": [0, 0], "anchorMax": [1, 1], "anchoredPosition": [-10, 0],
             "sizeDelta": [-margin[0], -margin[1]]}, text_c]},
        {"name": "Bar", "components": [
            ui_rect([1, 0.5], [-55, 0], [16, size[1] - 200]),
            {"type": "Image", "color": [0.3, 0.24, 0.18, 0.25]},
            {"type": "Scrollbar", "direction": "TopToBottom", "autoHide": True,
             "handleRect": f"{bar_path}/Handle"}], "children": [
            {"name": "Handle", "components": [{"type": "RectPlacement", "sizeDelta": [0, 0]},
                                              {"type": "Image", "color": [0.12, 0.1, 0.16, 0.6]}]}]}]}
    if not active:
        o["active"] = False
    return o


def face(name):
    """A face on the camera that lunges into the view when its scare sets "isJumpscare",
    lit from below by its own faint light."""
    return {"name": name, "active": False, "position": [0, -0.1, 4], "rotation": [0, 180, 0], "components": [
        {"type": "MeshRenderer", "model": "models/face.glb", "castShadows": False},
        {"type": "Animator", "controller": "animation/face_lunge.controller.json"}], "children": [
        {"name": "Under Light", "position": [0, -0.45, 0.25], "components": [
            {"type": "Light", "lightType": "Point", "color": COLD, "intensity": 1.6, "range": 1.6}]}]}


def scare_gallery():
    """The scares, each in its own bay east of the house (x 30..74), until the real house
    takes them: the tube-light corridor, Mira's room, the landing, the hall stairs, the attic
    finale, the nursery's jumpscare and the three jumpscares carried by figures that come
    later (inactive). Reached by standing the player there."""
    objs = [box("Gallery Floor", [52, -0.25, 8], [44, 0.5, 36], [0.2, 0.17, 0.14]),
            box("Gallery Ceiling", [52, WALL_H + 0.25, 8], [44, 0.5, 36], [0.25, 0.25, 0.24], solid=False)]

    # The cellar's tube corridor: the inner door starts ajar; 4 units past it the scare.
    cellar = wall_z("Cellar Wall", -6, 30, 38, gaps=[(32, 36, 5)])
    cellar += wall_x("Tube West", 31.8, -6, 20) + wall_x("Tube East", 36.2, -6, 20) + wall_z("Tube End", 20, 31.6, 36.4)
    objs.append({"name": "Cellar", "children": cellar})
    cellar_door = door("CellarDoor", [34, 0, -6], [0, 90, 0], False, "The door will not move.")
    cellar_door["components"][0]["controller"] = "animation/door_ajar.controller.json"
    objs.append(cellar_door)
    for k, z in enumerate([14, 8, 3.5]):
        objs.append({"name": f"Tube{k + 1}", "active": False, "position": [34, 6.6, z], "components": [
            {"type": "MeshRenderer", "mesh": "Box", "color": [0.3, 0.35, 0.33], "emission": COLD},
            {"type": "Light", "lightType": "Point", "color": COLD, "intensity": 2.6, "range": 11}],
            "scale": [0.22, 0.12, 2.4]})
    objs.append(figure("Witch", [34, 0, 19], "models/witch.glb", active=False))
    objs.append({"name": "WitchPoint1", "position": [34, 0, 14]})
    objs.append({"name": "WitchPoint2", "position": [34, 0, 8]})
    objs.append({"name": "CellarDrone", "components": [
        {"type": "AudioSource", "playOnAwake": False, "spatialBlend": 0, "volume": 0.8}]})
    objs.append(volume("TubeVolume", (34, -2), [4, 3.8, 1], [
        {"type": "TubelightJumpscare", "lights": ["Tube1", "Tube2", "Tube3"], "transPoints": ["WitchPoint1", "WitchPoint2"],
         "witchObj": "Witch", "Bgsource": "CellarDrone", "bgClip": "sounds/cellar_drone.ogg",
         "singleSource": "SingleAudioSource", "jumpscare": "sounds/scream_2.ogg", "showObj": [],
         "focalCam": "Player/Main Camera", "door": "CellarDoor"}]))

    # Mira's room: she sings at her window; 5 s later she rushes and the wardrobe unlocks.
    objs.append(figure("Mira", [46, 0, 0], "models/girl.glb", extra=[
        {"type": "CutScenePlayer", "timeline": "animation/mira_window.timeline.json"},
        {"type": "AudioSource", "playOnAwake": False, "spatialBlend": 1, "minDistance": 2, "maxDistance": 25}],
        children=[{"name": "Window Light", "position": [0, 4.5, 1.5], "components": [
            {"type": "Light", "lightType": "Point", "color": [0.55, 0.62, 0.9], "intensity": 1.4, "range": 7}]}]))
    objs.append(door("MiraWardrobe", [52, 0, -4], [0, 0, 0], True, "The wardrobe is locked."))
    objs.append(volume("RushVolume", (46, -8), [4, 3.8, 2], [
        {"type": "GhostJumpscare", "ghostGirl": "Mira", "doors": "MiraWardrobe"}]))

    # The landing: Mira at the far end of the corridor, staring.
    objs.append(figure("LandingMira", [58.5, 0, 22], "models/girl.glb", extra=[
        {"type": "Animation", "clip": "animation/mira_stare.clip.json", "playAutomatically": False}],
        children=[{"name": "Sconce", "position": [0, 4.2, -1.2], "components": [
            {"type": "Light", "lightType": "Point", "color": [1.0, 0.7, 0.4], "intensity": 1.2, "range": 6}]}]))
    objs.append(volume("LandingVolume", (58.5, -4), [5, 3.8, 4], [
        {"type": "GhostTrigger", "ghostAnim": "LandingMira", "girl": "LandingMira", "cam": "Player/Main Camera",
         "player": "Player", "Camera": "Player/Main Camera"}]))

    # The hall stairs: the cloth figure glides up them with a soft cry.
    stairs = [box(f"Step {k}", [46, 0.25 + 0.5 * k, 13 + 1.1 * k], [3, 0.5 + k * 1.0, 1.1], DARK_WOOD)
              for k in range(10)]
    objs.append({"name": "Stairs", "children": stairs})
    objs.append({"name": "StairGhost", "position": [46, 0, 12], "children": [
        {"name": "Figure", "rotation": [0, 0, 0], "components": [
            {"type": "Animator", "controller": "animation/ghost_walk.controller.json"},
            {"type": "AudioSource", "playOnAwake": False, "spatialBlend": 1, "minDistance": 2, "maxDistance": 30}],
         "children": [{"name": "Body", "components": [
             {"type": "MeshRenderer", "model": "models/cloth_figure.glb", "castShadows": False}]}]}]})
    objs.append(volume("StairVolume", (46, 8), [4, 3.8, 2], [
        {"type": "GhostInteractiveTrigger", "ghostAnim": "StairGhost/Figure", "ghost": "StairGhost",
         "jumpscareAudio": "StairGhost/Figure", "jumpscareClip": "sounds/ghost_cry.ogg"}]))

    # The attic: the candle circle, the figure under the cloth, the lantern's flame.
    for k in range(6):
        a = math.radians(60 * k)
        objs.append({"name": f"Circle Candle {k + 1}", "position": [68 + 2.2 * math.cos(a), 0, 20 + 2.2 * math.sin(a)],
                     "components": [{"type": "MeshRenderer", "model": "models/candle.glb"}]})
    objs.append({"name": "Circle Glow", "position": [68, 1.2, 20], "components": [
        {"type": "Light", "lightType": "Point", "color": [1.0, 0.62, 0.3], "intensity": 1.8, "range": 9}]})
    objs.append(figure("ClothFigure", [68, 0, 22], "models/cloth_figure.glb", active=False, tag="Interactable",
                       extra=[{"type": "BoxCollider", "center": [0, 1.8, 0], "size": [1.6, 3.6, 1.6]},
                              {"type": "CapsuleCollider", "center": [0, 1.8, 0], "radius": 0.8, "height": 3.6},
                              {"type": "Outline"}, {"type": "InspectGameObj"},
                              {"type": "Animator", "controller": "animation/cloth_figure.controller.json"}]))
    objs.append({"name": "ClothSpot", "position": [68, 0, 13.5]})
    objs.append({"name": "Lantern", "position": [68.8, 2.3, 15.3], "components": [
        {"type": "MeshRenderer", "model": "models/candle.glb"}], "children": [
        {"name": "Flame", "position": [0, 0.45, 0], "components": [
            {"type": "Light", "lightType": "Point", "color": [1.0, 0.6, 0.28], "intensity": 2.2, "range": 8}]}]})
    objs.append({"name": "AtticLullaby", "components": [
        {"type": "AudioSource", "clip": "sounds/lullaby_warped.ogg", "loop": True, "playOnAwake": True, "enabled": False,
         "spatialBlend": 0, "volume": 0.7}]})
    objs.append({"name": "BlowSource", "position": [68.8, 2.7, 15.3], "components": [
        {"type": "AudioSource", "playOnAwake": False, "spatialBlend": 1, "minDistance": 2, "maxDistance": 20}]})
    objs.append(volume("AtticVolume", (68, 16), [6, 3.8, 1], [
        {"type": "GhostClothTrigger", "ghostAnim": "ClothFigure", "animParam": "isAppear", "Ghost": "ClothFigure",
         "candle": "Lantern/Flame", "playerTrans": "Player", "ThankYouForPlaying": "HUD/ThankYou",
         "witchTransf": "ClothSpot", "bgCreepyAudioSource": "AtticLullaby", "ghostAudioSource": "BlowSource",
         "clip": "sounds/candle_blow.ogg"}]))

    # A piano's keys: a note each time the inspect button is pressed on them (the sound before
    # the empty inspect trigger that takes the press).
    objs.append(box("Piano", [40, 1.3, 24.5], [4, 2.6, 1.4], DARK_WOOD))
    objs.append(box("PianoKeys", [40, 2.7, 23.7], [3.6, 0.15, 0.5], [0.8, 0.78, 0.7], tag="Interactable", extra=[
        {"type": "Outline"},
        {"type": "ObjAudioManager", "audioClip": "sounds/piano_note.ogg", "audioGameObj": "SingleAudioSource",
         "pitch": 1, "volume": 0.8, "priority": 100, "targetObj": "PianoKeys"},
        {"type": "InspectGameObj"}]))

    # The jumpscares: J1 the nursery's memory flash; J2 Vesna's lunge, J3 and J4 the Keeper's
    # and the demon's touch (fatal), inactive until their figures come.
    objs.append({"name": "MemoryOverlay", "active": False})
    objs.append({"name": "J1Point", "position": [34, 3, 24]})
    objs.append(volume("J1", (34, 23.5), [4, 3.8, 2], [
        {"type": "JumpscareTrigger", "audioSource": "SingleAudioSource", "audioClip": "sounds/lullaby_chime.ogg",
         "target": "J1Point", "pitch": 1, "volume": 0.9, "showGameObj": ["MemoryOverlay", "Player/Main Camera/GlitchCam"],
         "HideGameObj": ["MemoryOverlay", "Player/Main Camera/GlitchCam"], "isItemDestroy": True}]))
    faces = "Player/Main Camera/Scare Faces/"
    for name, face_name, clip, fatal in [("J2", "VesnaFace", "sounds/scream_1.ogg", False),
                                         ("J3", "KeeperFace", "sounds/lunge_shriek.ogg", True),
                                         ("J4", "DemonFace", "sounds/lunge_shriek.ogg", True)]:
        objs.append(volume(name, (52 + 4 * int(name[1]), 25), [3, 3.8, 1.5], [
            {"type": "JumpscareTrigger", "audioSource": "SingleAudioSource", "audioClip": clip,
             "target": "Player/Main Camera", "pitch": 1, "volume": 1, "objAnim": faces + face_name,
             "animParameter": "isJumpscare", "paramBool": True,
             "showGameObj": [faces + face_name, "Player/Main Camera/GlitchCam"],
             "HideGameObj": [faces + face_name, "Player/Main Camera/GlitchCam"], "isGameOverT": fatal,
             "isItemDestroy": not fatal}], active=False))
    return objs


def notes_overlay():
    """The reading overlay (tag "NotesContext"): a sheet of paper left of the action buttons,
    shown by its "isNotesUp"."""
    page = paper_page("Page", [0.42, 0.5], [0, 0], [960, 960], "", f"{OVERLAY}/Page/Bar", active=False)
    page["components"].append({"type": "CanvasGroup", "alpha": 0, "blocksRaycasts": True})
    return {"name": OVERLAY, "tag": "NotesContext", "components": [
        hud.canvas(3),
        {"type": "Animator", "controller": "animation/notes_overlay.controller.json"}], "children": [page]}


# Where the found notes rest and where the chosen one is shown, far below the house.
SHELF_Y = -200
SHOW_AT = (4.5, 0, -3)
# What the panel camera sees across the shown note (world units, along the screen's height):
# the panel's layout is 1080 units high, so 3.6 units make a note 0.9 long 270 units tall.
PANEL_SIGHT = 3.6
PANEL_FOV = 30
# Where the shown note sits in the panel's layout (units from the centre), and the opening left
# for it in the backdrop (left, bottom, right, top): right of the page, clear of the
# crosshair at the centre and of the action buttons in the bottom-right corner.
NOTE_IN_PANEL = (530, 40)
NOTE_WINDOW = (360, -250, 700, 330)
PANEL_DARK = [0.02, 0.02, 0.03, 1]


def edges(anchor_min, anchor_max, offset_min, offset_max):
    """A rectangle given by its anchors and its edges' offsets from them (canvas units)."""
    size = [offset_max[0] - offset_min[0], offset_max[1] - offset_min[1]]
    return {"type": "RectPlacement", "anchorMin": list(anchor_min), "anchorMax": list(anchor_max),
            "anchoredPosition": [(offset_min[0] + offset_max[0]) / 2, (offset_min[1] + offset_max[1]) / 2],
            "sizeDelta": size}


def backdrop_around(window, color):
    """A clear backdrop that takes every touch, darkened all round an opening in which the
    picture drawn below the interface shows."""
    left, bottom, right, top = window
    pieces = [("Left", (0, 0), (0.5, 1), (0, 0), (left, 0)),
              ("Right", (0.5, 0), (1, 1), (right, 0), (0, 0)),
              ("Below", (0.5, 0), (0.5, 0.5), (left, 0), (right, bottom)),
              ("Above", (0.5, 0.5), (0.5, 1), (left, top), (right, 0))]
    return {"name": "Backdrop", "components": [
        {"type": "RectPlacement", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        {"type": "Image", "color": [0, 0, 0, 0]}], "children": [
        {"name": name, "components": [edges(amin, amax, omin, omax), {"type": "Image", "color": list(color)}]}
        for name, amin, amax, omin, omax in pieces]}


def notes_panel():
    """The notes panel: seven buttons (the drawing and six notes, usable once found), a page
    with the chosen note's text, and the note itself, seen by the panel's camera at the
    shelf's showing place through an opening in the backdrop. The camera covers the screen;
    its view and the panel's layout both scale with the screen's height, so the note stays in
    the opening on every landscape screen."""
    buttons = []
    for k, (_, title, text) in enumerate(NOTES):
        # Paper-brown, so that the buttons of notes not yet found show plainly dimmed.
        b = button(f"NoteButton{k}", [0.5, 0.5], [-465, 330 - k * 105], [380, 90], title,
                   calls("NotesPanel/PanelUI/Page/Text", "SetText", "Text"), color=(0.42, 0.33, 0.22, 1))
        b["components"][2]["onClick"][0]["arg"] = text
        b["children"][0]["components"][1]["fontSize"] = 34
        b["components"].append({"type": "NotesSystem", "defPos": f"NotesShelf/Rest {k}", "midPos": "NotesShelf/Show"})
        buttons.append(b)
    ui = [backdrop_around(NOTE_WINDOW, PANEL_DARK)]
    ui += buttons
    ui.append(paper_page("Page", [0.5, 0.5], [40, 0], [590, 960], PANEL_HINT, "NotesPanel/PanelUI/Page/Bar",
                         font_size=40, margin=(110, 150)))
    ui.append(button("CloseNotesPanel", [0.5, 0.5], [-465, -420], [380, 100], "Close",
                     calls("NotesPanel", "NotesClosed")))
    # Straight down on the showing place, shifted so the note lands at NOTE_IN_PANEL.
    height = PANEL_SIGHT / 2 / math.tan(math.radians(PANEL_FOV / 2))
    units = PANEL_SIGHT / 1080
    sx, sy, sz = SHOW_AT
    cam = [sx - NOTE_IN_PANEL[0] * units, SHELF_Y + sy + height, sz - NOTE_IN_PANEL[1] * units]
    return {"name": "NotesPanel", "components": [
        {"type": "Animator", "controller": "animation/notes_panel.controller.json"},
        {"type": "NoteInventory", "isAnBtnPsd": True, "noteAnim": "NotesPanel",
         "NotesButton": [f"NotesPanel/PanelUI/NoteButton{k}" for k in range(7)]}], "children": [
        # Hidden by its canvas group, not deactivated: the note buttons' glides go on while
        # the panel is closed, so a found note files itself away at once.
        {"name": "PanelUI", "components": [hud.canvas(4), {"type": "CanvasGroup", "alpha": 0, "blocksRaycasts": False}],
         "children": ui},
        {"name": "PanelCamera", "active": False, "position": [round(v, 4) for v in cam], "rotation": [90, 0, 0],
         "components": [
             {"type": "Camera", "fieldOfView": PANEL_FOV, "nearClipPlane": 0.1, "farClipPlane": 12, "depth": 2,
              "clearFlags": "SolidColor", "backgroundColor": PANEL_DARK,
              "showOutlines": False}]},
        {"name": "Panel Light", "position": [sx, SHELF_Y + sy + 2.5, sz - 0.6], "components": [
            {"type": "Light", "lightType": "Point", "color": [1, 0.92, 0.8], "intensity": 3, "range": 8}]}]}


def notes_shelf():
    return {"name": "NotesShelf", "position": [0, SHELF_Y, 0], "children": [
        {"name": f"Rest {k}", "position": [k * 1.5, 0, 0]} for k in range(7)] + [
        {"name": "Show", "position": list(SHOW_AT)}]}


def note(name, which, pos, yaw=0, extra=()):
    """A note lying flat (its sheet faces +z, so it faces the reader when inspected); a sphere
    around it always meets the view's centre line while it is read."""
    text = next(t for key, _, t in NOTES if key == which)
    comps = [
        {"type": "SphereCollider", "radius": 0.45},
        {"type": "Outline"},
        {"type": "InspectGameObj", "inspectObjFunc": calls(name, "Inspect", "rotateNotes")},
        {"type": "rotateNotes", "rotationRate": 0.7, "isCollectibleButtonOn": False, "notesObj": which,
         "notePosTras": "Player/Main Camera/NoteAnchor", "notesText": f"{OVERLAY}/Page/Text", "n_Context": text,
         "closeNoteButton": calls(name, "CollectNotes", "rotateNotes") + calls(name, "CloseNotes", "rotateNotes"),
         "paperPick": "sounds/paper_pickup.ogg", "paperDiscard": "sounds/paper_discard.ogg",
         "singleAudioSource": "SingleAudioSource", "pitch": 1, "volume": 0.9, "target": name,
         "notesPos": [0, 0, 0], "isNotRotatable": False},
    ]
    comps.extend(extra)
    return {"name": name, "tag": "Interactable", "position": pos, "rotation": [90, yaw, 0], "components": comps,
            "children": [{"name": "Sheet", "scale": [0.7, 0.9, 0.012], "components": [
                {"type": "MeshRenderer", "mesh": "Box", "color": [0.92, 0.88, 0.8], "texture": PAPER}]}]}


# The album's pages lie this far apart on its strip: the next page shows at the screen's edge.
ALBUM_PITCH = 720


def album():
    """The album (inspected, it opens its panel): two photographs on a page strip that slides
    under the finger and snaps to a page, and the back of the first one, read with "Turn over".
    The strip is one pitch wider than the screen, so its bar's value 0 centres page 0 and 1
    centres page 1."""
    strip = [{"name": f"Photo {k}", "components": [
        ui_rect([0.5, 0.5], [-ALBUM_PITCH / 2 + k * ALBUM_PITCH, 40], [480, 600]),
        {"type": "Image", "sprite": "textures/portrait.png" if k == 0 else "textures/linen.png",
         "color": [1, 1, 1, 1], "raycastTarget": False}]} for k in range(2)]
    strip += [{"name": f"Spacer {k}", "components": [
        ui_rect([0.5, 0.5], [-ALBUM_PITCH / 2 + k * ALBUM_PITCH, 40], [0, 0])]} for k in range(2, 6)]
    panel = {"name": "Panel", "active": False, "children": [
        {"name": "Backdrop", "components": [
            {"type": "RectPlacement", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
            {"type": "Image", "color": [0.02, 0.02, 0.03, 0.88]}]},
        # The pages take no touches: a drag anywhere on the view slides the strip.
        {"name": "Pages", "components": [
            {"type": "RectPlacement", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
            {"type": "Image", "color": [0, 0, 0, 0]},
            {"type": "ScrollRect", "content": "AlbumPanel/Panel/Pages/Strip", "vertical": False,
             "horizontalScrollbar": "AlbumPanel/Panel/StripBar", "inertia": False}], "children": [
            {"name": "Strip", "components": [
                {"type": "RectPlacement", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0, 0.5],
                 "sizeDelta": [ALBUM_PITCH, 0]},
                {"type": "SwipeNotes", "scrollbar": "AlbumPanel/Panel/StripBar"}],
             "children": strip}]},
        {"name": "StripBar", "components": [
            ui_rect([0.5, 0.5], [0, -330], [1000, 40]), {"type": "Image", "color": [0.3, 0.27, 0.24, 0.6]},
            {"type": "Scrollbar", "handleRect": "AlbumPanel/Panel/StripBar/Handle", "size": 0.2}], "children": [
            {"name": "Handle", "components": [{"type": "RectPlacement", "sizeDelta": [0, 0]},
                                              {"type": "Image", "color": [0.85, 0.8, 0.7, 0.9]}]}]},
        {"name": "BackShade", "active": False, "components": [
            {"type": "RectPlacement", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
            {"type": "Image", "color": [0, 0, 0, 0.6]}]},
        paper_page("Back", [0.5, 0.5], [0, 40], [900, 600], ALBUM_BACK, "AlbumPanel/Panel/Back/Bar",
                   text_enabled=False, image_enabled=False),
        button("TurnOver", [0.5, 0.5], [-260, -440], [380, 100], "Turn over",
               calls("AlbumPanel/Panel/TurnOver", "ReadNote", "ReadNotes")),
        button("CloseAlbum", [0.5, 0.5], [260, -440], [380, 100], "Close", calls("AlbumPanel", "CloseNotes", "Notes")),
    ]}
    panel["children"][5]["components"].append({"type": "ReadNotes", "noteImage": "AlbumPanel/Panel/Back",
                                                "text": "AlbumPanel/Panel/Back/Text",
                                                "notesGameObj": "AlbumPanel/Panel/BackShade"})
    return {"name": "AlbumPanel", "components": [
        hud.canvas(4),
        {"type": "Notes", "notes": "AlbumPanel/Panel", "gameController": "Player"}], "children": [panel]}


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
            {"name": "NoteAnchor", "position": [0, 0, 1.1]},
            {"name": "Breath Light", "position": [0.3, 0.2, 0.2], "components": [
                {"type": "Light", "lightType": "Point", "color": [0.85, 0.8, 0.7], "intensity": 0.9, "range": 5}]},
            # A copy of the view drawn over it through the glitch pass, shown by the scares.
            {"name": "GlitchCam", "active": False, "components": [
                {"type": "Camera", "fieldOfView": 60, "nearClipPlane": 0.1, "farClipPlane": 60, "depth": 1},
                {"type": "FastGlitch", "material": "materials/glitch.json", "ChromaticGlitch": 0.8,
                 "FrameGlitch": 0.6, "PixelGlitch": 1.2}]},
            {"name": "Scare Faces", "children": [face("VesnaFace"), face("KeeperFace"), face("DemonFace")]}]},
    ]})
    objects.append({"name": "SingleAudioSource", "tag": "SingleAudioSource", "components": [
        {"type": "AudioSource", "playOnAwake": False, "spatialBlend": 1, "minDistance": 2, "maxDistance": 40}]})

    # ---- the game's flow: the ad service's initialiser (kept across loads), the game manager with
    # the rewarded advert, the ambient drone it silences on game over, and a stand-in volume in
    # the hall's south-west corner that ends the game ----
    objects.append({"name": "Admanager", "tag": "Admanager", "components": [
        {"type": "KovexAds"}, {"type": "KovexAdManager"}]})
    objects.append({"name": "Systems", "components": [
        {"type": "GameManager", "Audio": ["Ambience", "HorrorBed", "AtticLullaby"], "pausemenuAnimator": "PauseMenu"},
        {"type": "KovexRewardedAds"},
        {"type": "AudioManager", "audioSource": "HorrorBed", "soundeffects": ["sounds/horror_bed.ogg"]}]})
    objects.append({"name": "HorrorBed", "components": [
        {"type": "AudioSource", "playOnAwake": False, "spatialBlend": 0}]})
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

    # ---- the notes: two and the drawing on a hall console, one on the study table, Mira's
    # letter on the bedroom's bedside table with the ball and the laughter volume it wakes;
    # the album on the study's chest ----
    objects.append(box("Hall Console", [-7.0, 1.0, -1.0], [1.6, 2.0, 3.2], DARK_WOOD))
    objects.append(note("Note1", "note1", [-6.8, 2.03, -1.8], yaw=-80))
    objects.append(note("Drawing", "Drawing", [-6.8, 2.03, 0.1], yaw=-100))
    objects.append(note("Note2", "note2", [1.4, 2.08, 16.3], yaw=10))
    objects.append(box("Bedside", [19.8, 1.0, -5.0], [1.6, 2.0, 1.6], DARK_WOOD))
    objects.append(note("Note3", "note3", [19.8, 2.03, -5.0], yaw=160, extra=[
        {"type": "NotesEvents", "rotateNotes": "Note3", "simpleBall": "Ball", "ballPosinHall": "BallStart",
         "ballspeed": 150, "babyLaughCollider": "LaughVolume"}]))
    objects.append({"name": "BallStart", "position": [-7.2, 0.5, 5.0]})
    objects.append({"name": "Ball", "position": [-6.5, 0.35, 7.0], "scale": [0.7, 0.7, 0.7], "components": [
        {"type": "MeshRenderer", "mesh": "Sphere", "color": [0.7, 0.08, 0.06]},
        {"type": "SphereCollider", "radius": 0.5}, {"type": "RigidBody", "mass": 0.5}]})
    objects.append({"name": "LaughVolume", "layer": 9, "position": [4.0, 1.9, 5.0], "components": [
        {"type": "BoxCollider", "isTrigger": True, "size": [2, 3.8, 5]}]})
    objects.append(box("Album", [-6.8, 2.3, 11.0], [0.9, 0.16, 0.7], [0.28, 0.1, 0.08], tag="Interactable", extra=[
        {"type": "Outline"}, {"type": "InspectGameObj", "inspectObjFunc": calls("AlbumPanel", "ReadNotes", "Notes")}]))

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

    objects.extend(scare_gallery())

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
             "rect": hud.PANEL_VIEW, "clearFlags": "SolidColor", "backgroundColor": [0.06, 0.05, 0.05, 1]}]},
        {"name": "Strip", "position": [0, 0, 6.2], "children": slots},
        {"name": "Panel Light", "position": [0, 2, 3], "components": [
            {"type": "Light", "lightType": "Point", "color": [1, 0.9, 0.75], "intensity": 2, "range": 10}]},
        hud.inventory_ui(),
    ]})

    objects.append(notes_shelf())
    objects.append(notes_overlay())
    objects.append(notes_panel())
    objects.append(album())

    # ---- the on-screen controls, the game-over panel and the pause menu (tools/scenes/hud.py) ----
    objects.append(hud.controls())
    objects.append(hud.pause_menu())
    hud_canvas = next(o for o in objects if o["name"] == "HUD")
    # The notebook opens the notes panel; it sits under Pause, in the left third. It goes in
    # before the game-over panel, which is drawn after every control so that it covers them.
    game_over = next(i for i, c in enumerate(hud_canvas["children"]) if c["name"] == "GameOver")
    hud_canvas["children"].insert(game_over, hud.button("NotebookButton", [0, 1], [130, -340], [200, 100], "Notes",
                                                        hud.calls("NotesPanel", "NotesButtonPressed")))
    gm = "Systems"
    hud_canvas["children"].append({"name": "ThankYou", "active": False, "components": [
        {"type": "RectPlacement", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        {"type": "Image", "color": [0.01, 0.01, 0.015, 0.96]}], "children": [
        {"name": "Title", "components": [ui_rect([0.5, 0.5], [0, 140], [1400, 130]),
                                        {"type": "Text", "text": "Thank you for playing", "fontSize": 88,
                                         "color": [0.92, 0.88, 0.8, 1]}]},
        {"name": "Note", "components": [ui_rect([0.5, 0.5], [0, 30], [1400, 70]),
                                       {"type": "Text", "text": "The candle is out. The house is quiet at last.",
                                        "fontSize": 40, "color": [0.75, 0.72, 0.68, 1]}]},
        button("ThanksMenuButton", [0.5, 0.5], [0, -120], [420, 120], "Main menu", calls(gm, "MainMBtn")),
    ]})
    return {"name": "House", "objects": objects}


if __name__ == "__main__":
    write_house_materials(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
    out = os.path.join(os.path.dirname(__file__), "..", "..", "content", "scenes", "test_house.json")
    with open(out, "w") as f:
        json.dump(build(), f, indent=1)
        f.write("\n")
    print("wrote", os.path.normpath(out))
