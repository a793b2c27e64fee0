#!/usr/bin/env python3
"""Writes content/scenes/start_screen.json, build index 1 ("StartScreen"): the three story
panels paged by one button (an interstitial is asked for as the intro starts), then the
loading screen while the house loads.

    python3 tools/scenes/make_intro.py
"""
from flow_ui import BODY, DIM_TEXT, LABEL, button, call, camera, canvas, loading_screen, panel, text, wrap, write

STORY = [
    "Wren Lane, thirty years later. A solicitor's letter says the Pellar house is yours now: the house where you "
    "were found asleep in your cot on the morning your whole family vanished.",
    "You remember none of them, only a lullaby and the shape of a tree. You have come to look around once, sign "
    "the papers, and sell.",
    "The front door stands open, as if someone expected you. Somewhere inside, a clock is ticking.",
]
LINE = 64  # canvas units between lines
WIDTH = 44  # characters per line at the body size


def story_panel(k, words):
    lines = wrap(words, WIDTH)
    top = (len(lines) - 1) * LINE / 2 + 30
    children = [text(f"Line{n + 1}", [0, top - n * LINE], [1160, LINE], line, font=BODY)
                for n, line in enumerate(lines)]
    children.append(text("Page", [0, -220], [400, 50], f"{k + 1} / {len(STORY)}", font=LABEL, color=DIM_TEXT))
    return panel(f"Panel{k + 1}", [0, 70], [1240, 560], children, active=k == 0)


def build():
    ui = "IntroCanvas"
    objects = [
        camera(),
        {"name": "Adverts", "components": [{"type": "KovexInterstatialAds"}]},
        {"name": "Intro", "components": [
            {"type": "IntroScene", "loadingScreenObj": f"{ui}/LoadingScreen",
             "panels": [f"{ui}/Panel{k + 1}" for k in range(len(STORY))], "button": f"{ui}/NextButton"}]},
        canvas(ui, [*[story_panel(k, s) for k, s in enumerate(STORY)],
                    button("NextButton", [0, -410], [360, 100], "Continue", call("Intro", "NextPanel")),
                    loading_screen()]),
    ]
    return {"name": "StartScreen", "objects": objects}


if __name__ == "__main__":
    write(build(), "start_screen.json")
