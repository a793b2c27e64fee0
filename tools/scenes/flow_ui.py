"""Interface pieces shared by the menu and intro scene scripts: light text on translucent
dark panels in one typeface, sized for a phone at arm's length (body text at least 3% of the
screen height: 40 canvas units of 1080).

Canvases are laid out for a 4:3 area of 1440 x 1080 units and expand to the screen: on any
landscape screen the height decides the scale, and a portrait window shrinks the layout to
its width instead of cutting it off."""

TEXT = [0.92, 0.9, 0.85, 1]
DIM_TEXT = [0.72, 0.7, 0.66, 1]
PANEL = [0.04, 0.035, 0.035, 0.72]
BUTTON = [0.12, 0.1, 0.1, 0.85]
HIGHLIGHT = [0.75, 0.58, 0.22, 0.9]
BODY = 44
LABEL = 40


def rect(anchor, pos, size, pivot=None):
    r = {"type": "RectPlacement", "anchorMin": anchor, "anchorMax": anchor, "anchoredPosition": pos, "sizeDelta": size}
    if pivot:
        r["pivot"] = pivot
    return r


def stretch():
    return {"type": "RectPlacement", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}


def canvas(name, children, order=0, components=()):
    comps = [{"type": "Canvas", "referenceResolution": [1440, 1080], "screenMatchMode": "Expand",
              "sortingOrder": order}]
    comps.extend(components)
    return {"name": name, "components": comps, "children": children}


def text(name, pos, size, words, font=BODY, color=TEXT, align="Center", anchor=(0.5, 0.5)):
    return {"name": name, "components": [rect(list(anchor), pos, size),
                                         {"type": "Text", "text": words, "fontSize": font, "color": color,
                                          "alignment": align}]}


def panel(name, pos, size, children, active=True, color=PANEL, anchor=(0.5, 0.5)):
    o = {"name": name, "components": [rect(list(anchor), pos, size), {"type": "Image", "color": color}],
         "children": children}
    if not active:
        o["active"] = False
    return o


def group(name, pos, size, children, active=True):
    """A container with no picture of its own."""
    o = {"name": name, "components": [rect([0.5, 0.5], pos, size)], "children": children}
    if not active:
        o["active"] = False
    return o


def button(name, pos, size, label, on_click, anchor=(0.5, 0.5), font=LABEL):
    return {"name": name, "components": [
        rect(list(anchor), pos, size), {"type": "Image", "color": BUTTON}, {"type": "Button", "onClick": on_click}],
        "children": [{"name": "Label", "components": [stretch(), {"type": "Text", "text": label, "fontSize": font,
                                                                  "color": TEXT}]}]}


def call(target, op, arg=None, type_=None):
    c = {"target": target, "op": op}
    if arg is not None:
        c["arg"] = arg
    if type_:
        c["type"] = type_
    return [c]


def loading_screen(name="LoadingScreen"):
    """Covers everything until the engine switches scenes; it shows no progress."""
    return {"name": name, "active": False, "components": [stretch(), {"type": "Image", "color": [0.015, 0.015, 0.02, 1]}],
            "children": [text("Title", [0, 40], [1000, 90], "Loading", font=64),
                         text("Hint", [0, -50], [1200, 60], "The house is waiting.", font=LABEL, color=DIM_TEXT)]}


def camera():
    return {"name": "Main Camera", "tag": "MainCamera", "position": [0, 1.9, -6], "components": [
        {"type": "Camera", "fieldOfView": 60, "nearClipPlane": 0.1, "farClipPlane": 50, "clearFlags": "SolidColor",
         "backgroundColor": [0.02, 0.022, 0.03, 1]}]}


def wrap(words, width):
    """Lines of at most `width` characters, broken between words."""
    lines, line = [], ""
    for w in words.split():
        if line and len(line) + 1 + len(w) > width:
            lines.append(line)
            line = w
        else:
            line = f"{line} {w}" if line else w
    if line:
        lines.append(line)
    return lines


def write(scene, file_name):
    import json
    import os
    out = os.path.join(os.path.dirname(__file__), "..", "..", "content", "scenes", file_name)
    with open(out, "w") as f:
        json.dump(scene, f, indent=1)
        f.write("\n")
    print("wrote", os.path.normpath(out))
