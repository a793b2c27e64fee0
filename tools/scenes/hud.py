"""The play scene's on-screen interface, shared by every house script: the controls ("HUD":
joystick, bag, pause, the action buttons, the message panel, the game-over panel), the
inventory panel's buttons ("PanelUI") and the pause menu ("PauseMenu").

Every canvas is laid out for 1440 x 1080 units and expands to the screen, so landscape
screens from 4:3 to 21:9 scale by their height and only gain width, and a portrait window
shrinks everything to its width. The layout keeps to these rules (tests/game/flow/
HudLayoutTest.cpp checks them on phone sizes from 720 to 3200 pixels wide and a portrait
window):

- the joystick and the buttons that leave play (bag, pause) stay in the left third, the
  bag in the top-left corner;
- the right half belongs to the look: a touch that begins there turns the view. Only the
  action buttons live there, in the bottom-right corner where the thumb rests (the right
  35 % and the bottom 40 % of the screen), clear of LOOK_POINT, the middle of the right
  half where a look drag begins, and of the centre of the view (the probe's crosshair);
- the inventory panel's buttons sit under and beside its frame, which follows the panel
  camera's viewport, so they never cover the look point or the HUD's own buttons;
- nothing overlaps anything else that can be shown at the same time;
- the captions of what the player hears sit at the foot of the screen between the joystick and
  the action buttons, under the bag's buttons, and let touches through; the name of what the
  probe rests on sits above the bag's buttons, as a captioned sound may come with it.
"""

TEXT = [0.92, 0.9, 0.85, 1]
BUTTON = [0.1, 0.09, 0.09, 0.8]

# Where a look drag begins (fractions of the screen): the middle of the right half.
LOOK_POINT = (0.75, 0.5)
# The panel camera's viewport (x, y, width, height as fractions of the screen).
PANEL_VIEW = [0.3, 0.3, 0.4, 0.45]


def rect(anchor, pos, size, pivot=None):
    r = {"type": "RectPlacement", "anchorMin": list(anchor), "anchorMax": list(anchor), "anchoredPosition": pos,
         "sizeDelta": size}
    if pivot:
        r["pivot"] = pivot
    return r


def stretch(anchor_min=(0, 0), anchor_max=(1, 1)):
    return {"type": "RectPlacement", "anchorMin": list(anchor_min), "anchorMax": list(anchor_max), "sizeDelta": [0, 0]}


def canvas(order=0):
    c = {"type": "Canvas", "referenceResolution": [1440, 1080], "screenMatchMode": "Expand"}
    if order:
        c["sortingOrder"] = order
    return c


def calls(target, op, type_=None):
    c = {"target": target, "op": op}
    if type_:
        c["type"] = type_
    return [c]


def button(name, anchor, pos, size, label, on_click=(), shown=True, tag=None, pivot=None):
    image = {"type": "Image", "color": list(BUTTON)}
    if not shown:
        image["enabled"] = False
    o = {"name": name, "components": [rect(anchor, pos, size, pivot), image, {"type": "Button", "onClick": list(on_click)}],
         "children": [{"name": "Label", "components": [
             stretch(), {"type": "Text", "text": label, "fontSize": 40, "color": TEXT}]}]}
    if tag:
        o["tag"] = tag
    return o


def label(name, anchor, pos, size, words, font, color):
    return {"name": name, "components": [rect(anchor, pos, size), {"type": "Text", "text": words, "fontSize": font,
                                                                   "color": color}]}


# The caption lines from the bottom up (CaptionDisplay): centred at the foot of the screen,
# under the bag's buttons (their lower edge at 145), clear of the joystick (its right edge at
# 400) and of the action buttons (their left edge 320 from the right).
CAPTION_LINES = 2
CAPTION_SIZE = [620, 52]
CAPTION_BOTTOM = 12
CAPTION_FONT = 38


def captions():
    """The caption lines, hidden until a captioned sound is heard: light words on a dark
    translucent band, never in the way of a touch."""
    lines = []
    for i in range(CAPTION_LINES):
        y = CAPTION_BOTTOM + CAPTION_SIZE[1] / 2 + i * (CAPTION_SIZE[1] + 6)
        lines.append({"name": f"Caption{i}", "active": False, "components": [
            rect([0.5, 0], [0, y], CAPTION_SIZE),
            {"type": "Image", "color": [0.02, 0.02, 0.02, 0.72], "raycastTarget": False}], "children": [
            {"name": "Words", "components": [stretch(), {"type": "Text", "text": "", "fontSize": CAPTION_FONT,
                                                         "color": TEXT}]}]})
    return {"name": "Captions", "components": [
        stretch(), {"type": "CaptionDisplay", "lines": [f"HUD/Captions/Caption{i}" for i in range(CAPTION_LINES)]}],
        "children": lines}


def inventory_ui(inventory="InventoryPanel"):
    """The inventory panel's canvas, a child of the panel: a frame around the panel camera's
    view, the arrows either side of "Use item" under it, and Close beside its top-right corner."""
    x, y, w, h = PANEL_VIEW
    left, bottom, right, top = round(x - 0.02, 3), round(y - 0.03, 3), round(x + w + 0.02, 3), round(y + h + 0.03, 3)
    return {"name": "PanelUI", "active": False, "components": [canvas()], "children": [
        {"name": "Frame", "components": [stretch((left, bottom), (right, top)),
                                         {"type": "Image", "color": [0.04, 0.035, 0.03, 0.55]}]},
        button("LeftArrow", [0.5, 0], [-225, 200], [110, 110], "<", calls(inventory, "Left")),
        button("RightArrow", [0.5, 0], [225, 200], [110, 110], ">", calls(inventory, "Right")),
        button("UseItemButton", [0.5, 0], [0, 200], [300, 100], "Use item"),
        button("CloseInventory", [right, top], [20, 0], [200, 90], "Close",
               calls(inventory, "InvButtonClosed"), pivot=[0, 1]),
    ]}


def controls(inventory="InventoryPanel", game_manager="Systems"):
    """The HUD canvas with the action buttons' behaviour and the game-over panel's."""
    return {"name": "HUD", "components": [
        canvas(),
        {"type": "InspectButton", "inspectBut": "HUD/InspectButton", "closeButton": "HUD/CloseButton",
         "collectButton": "HUD/CollectButton", "useItemButton": f"{inventory}/PanelUI/UseItemButton",
         "collectImg": "HUD/CollectImg"},
        {"type": "GameManageUI", "gameOverUi": "HUD/GameOver"}], "children": [
        # A faint dot where the probe looks: what is under it can be inspected.
        {"name": "Crosshair", "components": [
            rect([0.5, 0.5], [0, 0], [14, 14]),
            {"type": "Image", "sprite": "ui/joystick_knob.png", "color": [1, 1, 1, 0.45], "raycastTarget": False}]},
        {"name": "Joystick", "tag": "Joystick", "components": [
            rect([0, 0], [250, 250], [300, 300]),
            {"type": "Image", "sprite": "ui/joystick_ring.png", "color": [1, 1, 1, 0.5]},
            {"type": "Joystick", "handleRange": 1, "deadZone": 0.05, "handle": "HUD/Joystick/Handle"}],
         "children": [{"name": "Handle", "components": [
             {"type": "RectPlacement", "sizeDelta": [130, 130]},
             {"type": "Image", "sprite": "ui/joystick_knob.png", "color": [1, 1, 1, 0.55]}]}]},
        button("InventoryButton", [0, 1], [130, -80], [200, 100], "Bag", calls(inventory, "InvButtonPressed"),
               tag="InventoryButton"),
        # Inspect where the thumb rests; while an object is held, putting it back takes that
        # place (a second tap cannot collect by mistake) and collecting sits above.
        button("InspectButton", [1, 0], [-190, 170], [260, 120], "Inspect", shown=False),
        button("CloseButton", [1, 0], [-190, 170], [260, 120], "Put back", shown=False),
        button("CollectButton", [1, 0], [-190, 320], [260, 110], "Collect", shown=False),
        {"name": "CollectImg", "active": False, "components": [rect([1, 0], [-400, 320], [80, 80]),
                                                               {"type": "Image", "color": [0.8, 0.65, 0.3, 0.9]}]},
        {"name": "ItemName", "components": [rect([0.5, 0], [0, 285], [540, 50]),
                                           {"type": "Text", "text": "", "fontSize": 36, "color": [0.9, 0.9, 0.85, 1],
                                            "enabled": False}]},
        captions(),
        {"name": "DoorPanel", "components": [
            rect([0.5, 1], [0, -110], [800, 120]), {"type": "CanvasGroup", "alpha": 0, "blocksRaycasts": False},
            {"type": "Image", "color": [0.05, 0.04, 0.04, 0.8]},
            {"type": "Animator", "controller": "animation/message_panel.controller.json"}], "children": [
            {"name": "DoorInfoText", "components": [
                stretch(), {"type": "Text", "text": "", "fontSize": 44, "color": [0.95, 0.85, 0.7, 1]}]}]},
        button("PauseButton", [0, 1], [130, -210], [200, 100], "Pause", calls(game_manager, "PauseBtn")),
        {"name": "GameOver", "active": False, "components": [
            stretch(), {"type": "Image", "color": [0.03, 0.0, 0.0, 0.85]}], "children": [
            label("Title", [0.5, 0.5], [0, 170], [1200, 120], "The house kept you.", 84, [0.85, 0.2, 0.15, 1]),
            button("RestartButton", [0.5, 0.5], [-230, -200], [380, 120], "Restart", calls(game_manager, "Restart")),
            button("MainMenuButton", [0.5, 0.5], [230, -200], [380, 120], "Main menu",
                   calls(game_manager, "MainMBtn")),
        ]},
    ]}


def pause_menu(game_manager="Systems"):
    """Shown by its animator's "IsPaused"; above every other canvas of the play scene."""
    return {"name": "PauseMenu", "components": [
        canvas(order=10), {"type": "Animator", "controller": "animation/pause_menu.controller.json"}], "children": [
        {"name": "Panel", "active": False, "components": [stretch(), {"type": "Image", "color": [0.02, 0.02, 0.03, 0.7]}],
         "children": [
             label("Title", [0.5, 0.5], [0, 180], [1000, 110], "Paused", 90, [0.92, 0.88, 0.8, 1]),
             label("Note", [0.5, 0.5], [0, 60], [1300, 70], "The house does not wait while you rest.", 40,
                   [0.8, 0.75, 0.7, 1]),
             button("ResumeButton", [0.5, 0.5], [0, -160], [360, 110], "Resume", calls(game_manager, "PauseBtn")),
         ]}]}
