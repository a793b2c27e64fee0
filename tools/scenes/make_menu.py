#!/usr/bin/env python3
"""Writes content/scenes/main_menu.json, build index 0: the title with Play, Options, the
privacy page and Quit; the options panel with the three graphics quality buttons (the
highlight sits behind the chosen one) and the player's settings; the loading screen shown
while the intro loads. The ad service is set up here, once for the whole run.

    python3 tools/scenes/make_menu.py
"""
from flow_ui import (BUTTON, DIM_TEXT, HIGHLIGHT, LABEL, button, call, camera, canvas, group, loading_screen, panel,
                     rect, text, write)

MENU = "Menu"


def main_panel():
    return panel("MainMenuUI", [0, 0], [760, 900], [
        text("Title", [0, 320], [740, 140], "HUSHWOOD", font=110),
        text("Subtitle", [0, 225], [740, 60], "The Pellar House, Wren Lane", font=LABEL, color=DIM_TEXT),
        button("PlayButton", [0, 80], [520, 100], "Play", call(MENU, "Play")),
        button("OptionsButton", [0, -40], [520, 100], "Options", call(MENU, "Options")),
        button("PrivacyButton", [0, -160], [520, 100], "Privacy policy", call(MENU, "Privacy")),
        button("QuitButton", [0, -280], [520, 100], "Quit", call(MENU, "Exit")),
    ])


def row_label(name, y, words):
    return text(name, [-360, y], [560, 80], words, font=LABEL, align="Left")


def stepper(name, y, words, op, step=1):
    """A setting stepped down and up, its value between the two buttons."""
    return group(name, [0, y], [1280, 90], [
        row_label("Name", 0, words),
        button("Less", [40, 0], [90, 80], "-", call(MENU, op, -step)),
        text("Value", [200, 0], [200, 80], "", font=LABEL),
        button("More", [360, 0], [90, 80], "+", call(MENU, op, step)),
    ])


def switch(name, y, words, op):
    """A setting switched on and off; the button shows its state."""
    return group(name, [0, y], [1280, 90], [
        row_label("Name", 0, words),
        button("Toggle", [200, 0], [290, 80], "", call(MENU, op)),
    ])


def options_panel():
    quality = group("QualityRow", [200, 0], [700, 110], [
        {"name": "QualityHighlight", "active": False, "components": [
            rect([0.5, 0.5], [-230, 0], [228, 104]), {"type": "Image", "color": HIGHLIGHT, "raycastTarget": False}]},
        button("Quality0", [-230, 0], [210, 86], "Low", call(MENU, "GraphicsSettings", 0)),
        button("Quality1", [0, 0], [210, 86], "Medium", call(MENU, "GraphicsSettings", 1)),
        button("Quality2", [230, 0], [210, 86], "High", call(MENU, "GraphicsSettings", 2)),
    ])
    rows = [
        stepper("LookSensitivity", 200, "Look sensitivity", "LookSensitivity"),
        stepper("MasterVolume", 95, "Master volume", "MasterVolume"),
        stepper("MusicVolume", -10, "Music volume", "MusicVolume"),
        stepper("EffectsVolume", -115, "Effects volume", "EffectsVolume"),
        switch("Captions", -220, "Captions", "Captions"),
        switch("Adverts", -325, "Adverts", "Adverts"),
    ]
    o = panel("Options", [0, 0], [1320, 1000], [
        text("Title", [0, 430], [1000, 90], "Options", font=64),
        group("Quality", [0, 320], [1280, 110], [row_label("Name", 0, "Graphics quality"), quality]),
        *rows,
        button("BackButton", [0, -430], [300, 90], "Back", call(MENU, "BackBtn")),
    ], active=False)
    o["components"].append({"type": "GraphicSettingsMenu"})
    return o


def build():
    ui = "MenuCanvas"
    rows = f"{ui}/Options"
    menu = {"name": MENU, "components": [
        {"type": "MainMenu", "MainMenuUI": f"{ui}/MainMenuUI", "options": rows,
         "backgroundImg": f"{rows}/Quality/QualityRow/QualityHighlight",
         "graphicsTransf": [f"{rows}/Quality/QualityRow/Quality{k}" for k in range(3)],
         "loadingScreenObj": f"{ui}/LoadingScreen"},
        {"type": "SettingsPanel", "lookValue": f"{rows}/LookSensitivity/Value",
         "masterValue": f"{rows}/MasterVolume/Value", "musicValue": f"{rows}/MusicVolume/Value",
         "effectsValue": f"{rows}/EffectsVolume/Value", "captionsValue": f"{rows}/Captions/Toggle/Label",
         "advertsValue": f"{rows}/Adverts/Toggle/Label"},
    ]}
    objects = [
        camera(),
        {"name": "Adverts", "tag": "Admanager", "components": [{"type": "KovexAds"}]},
        menu,
        canvas(ui, [main_panel(), options_panel(), loading_screen()]),
    ]
    return {"name": "MainMenu", "objects": objects}


if __name__ == "__main__":
    write(build(), "main_menu.json")
