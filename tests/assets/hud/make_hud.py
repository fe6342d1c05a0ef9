#!/usr/bin/env python3
"""Writes the race HUD templates (assets/templates/hud/) from one layout description.

The HUD is laid out on a 1280x720 reference canvas that scales with the window, in the game's
one style: DejaVu Sans (bold for numbers and titles), white text with a dark outline, dark
panels at ~80 % opacity and one accent colour. Run from the repository root:

    python3 tests/assets/hud/make_hud.py

It also writes what the HUD scenarios' two assets roots add to the race and bus test roots
(tests/assets/hud/race and bus, and shared/ for what both add); the build puts each root together
(tests/assets/hud/CMakeLists.txt).
"""
import json
import math
import os
import shutil
import struct
import wave

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))
OUT = os.path.join(ROOT, "assets", "templates", "hud")

PANEL = [0.08, 0.1, 0.14, 0.82]
PANEL_LIGHT = [1, 1, 1, 0.08]
ACCENT = [1.0, 0.62, 0.1, 1.0]
WHITE = [1, 1, 1, 1]
MUTED = [0.78, 0.82, 0.88, 1]
NITRO = [0.3, 0.82, 1.0, 1]
DANGER = [1.0, 0.3, 0.25, 1.0]
OUTLINE = [0, 0, 0, 0.85]

HUD = "/RaceHUD"


def rect(anchor_min, anchor_max, pos, size, pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(anchor_min), "anchorMax": list(anchor_max),
            "anchoredPosition": list(pos), "sizeDelta": list(size), "pivot": list(pivot)}


def stretch():
    return rect((0, 0), (1, 1), (0, 0), (0, 0))


def text(value, size, bold=False, align="MiddleCenter", color=WHITE, effect="Outline", shrink_to=None):
    """A text; with `shrink_to`, one that shrinks down to that size to fit its box."""
    t = {"type": "Text", "text": value, "fontSize": size, "fontStyle": "Bold" if bold else "Normal",
         "alignment": align}
    if shrink_to is not None:
        t.update({"bestFit": True, "minSize": shrink_to, "maxSize": size})
    t.update({"color": list(color), "effect": effect, "effectColor": OUTLINE, "wrap": False, "raycastTarget": False})
    return t


def image(color, **extra):
    c = {"type": "Image", "color": list(color), "raycastTarget": False}
    c.update(extra)
    return c


def obj(name, components, children=None, active=True):
    o = {"name": name, "components": components}
    if children:
        o["children"] = children
    if not active:
        o["active"] = False
    return o


def label(name, r, t, active=True):
    return obj(name, [r, t], active=active)


def button(name, r, caption, operation, arg=None, color=ACCENT, active=True, target="Kestrel::RaceUI", size=30,
           main=False):
    """`main`: the screen's main action, which the submit key (Return, a pad's A) clicks too."""
    binding = {"target": {"ref": HUD, "component": target}, "operation": operation}
    if arg is not None:
        binding["arg"] = arg
    press = {"type": "Button", "onClick": [binding]}
    if main:
        press["clickOnSubmit"] = True
    return obj(name, [r, {"type": "Image", "color": list(color)}, press],
               [label("Label", stretch(), text(caption, size, bold=True))], active=active)


def replay_button(name, r, caption, operation, color=ACCENT):
    """A button of the replay's own controls (on the HUD root's ReplayControls)."""
    return button(name, r, caption, operation, color=color, target="Kestrel::ReplayControls", size=24)


def ref(path, component=None):
    r = {"ref": HUD + path}
    if component:
        r["component"] = component
    return r


def tref(path):
    return ref(path, "Text")


# ---- race panel -------------------------------------------------------------------------------

# The standings start with a caption line; empty in the kit's own races, a game that writes a
# score beside each name (the bus game's passengers) says so there through a placement override
# of "RacePanel/Standings/Caption:Text".
CAPTION_HEIGHT = 22


def standings_rows(count):
    rows, fields = [label("Caption", rect((0, 1), (1, 1), (48, 0), (-56, CAPTION_HEIGHT), (0, 1)),
                          text("", 15, bold=True, align="MiddleLeft", color=MUTED))], []
    for i in range(count):
        y = -CAPTION_HEIGHT - 4 - i * 34
        base = "/RacePanel/Standings/Row%d" % (i + 1)
        rows.append(obj("Row%d" % (i + 1), [rect((0, 1), (1, 1), (0, y), (0, 30), (0.5, 1)), image(PANEL)], [
            label("Position", rect((0, 0), (0, 1), (8, 0), (34, 0), (0, 0.5)), text("", 24, bold=True, align="MiddleLeft")),
            label("Name", rect((0, 0), (1, 1), (48, 0), (-56, 0), (0, 0.5)), text("", 22, align="MiddleLeft")),
        ]))
        fields.append({"parent": ref(base), "position": tref(base + "/Position"), "name": tref(base + "/Name")})
    return rows, fields


def race_panel():
    rows, standing_fields = standings_rows(6)
    children = [
        obj("PositionBox", [rect((1, 1), (1, 1), (-16, -16), (250, 96), (1, 1)), image(PANEL)], [
            label("Rank", rect((0, 1), (1, 1), (0, -8), (-24, 52), (0.5, 1)), text("Pos -/-", 44, bold=True)),
            label("Lap", rect((0, 0), (1, 0), (0, 8), (-24, 32), (0.5, 0)), text("Lap -/-", 26, bold=True, color=ACCENT)),
        ]),
        obj("TimesBox", [rect((1, 1), (1, 1), (-16, -120), (250, 128), (1, 1)), image(PANEL)], [
            label("CurrentLapTime", rect((0, 1), (1, 1), (14, -8), (-28, 28), (0, 1)), text("", 22, bold=True, align="MiddleLeft")),
            label("PreviousLapTime", rect((0, 1), (1, 1), (14, -36), (-28, 28), (0, 1)), text("", 22, align="MiddleLeft", color=MUTED)),
            label("BestLapTime", rect((0, 1), (1, 1), (14, -64), (-28, 28), (0, 1)), text("", 22, align="MiddleLeft", color=MUTED)),
            label("TotalTime", rect((0, 1), (1, 1), (14, -92), (-28, 28), (0, 1)), text("", 22, bold=True, align="MiddleLeft")),
        ]),
        # Where the map camera draws the minimap (it follows this box as the window changes shape).
        obj("MinimapFrame", [rect((0, 1), (0, 1), (19, -29), (256, 259), (0, 1))]),
        # Below the minimap, which the map camera draws in the top left corner. Each row has its
        # own backing, so that a short field leaves no empty box.
        obj("Standings", [rect((0, 1), (0, 1), (19, -292), (256, CAPTION_HEIGHT + 4 + 6 * 34), (0, 1))], rows),
        obj("Speedometer", [rect((1, 0), (1, 0), (-16, 16), (260, 132), (1, 0)), image(PANEL)], [
            label("Speed", rect((0, 1), (1, 1), (0, -6), (-32, 66), (0.5, 1)),
                  text("0KMH", 58, bold=True, align="MiddleRight", shrink_to=30)),
            label("GearCaption", rect((0, 0), (0, 0), (16, 30), (80, 24), (0, 0)), text("GEAR", 18, bold=True, align="MiddleLeft", color=MUTED)),
            label("Gear", rect((0, 0), (0, 0), (86, 24), (60, 38), (0, 0)), text("0", 34, bold=True, align="MiddleLeft", color=ACCENT)),
            obj("BarBack", [rect((0, 0), (1, 0), (0, 12), (-32, 10), (0.5, 0)), image(PANEL_LIGHT)]),
            obj("SpeedBar", [rect((0, 0), (1, 0), (0, 12), (-32, 10), (0.5, 0)),
                             image(ACCENT, imageType="Filled", fillMethod="Horizontal", fillAmount=0),
                             {"type": "Kestrel::SpeedGauge"}]),
            obj("Needle", [rect((0.5, 0.5), (0.5, 0.5), (0, 0), (4, 4))]),
            # Beside the gear, for a vehicle with nitro only (the HUD shows it as it finds one).
            obj("Nitro", [rect((1, 0), (1, 0), (-16, 28), (92, 30), (1, 0))], [
                label("Caption", rect((0, 1), (1, 1), (0, 0), (0, 16), (0, 1)),
                      text("NITRO", 15, bold=True, align="MiddleLeft", color=MUTED)),
                obj("Back", [rect((0, 0), (1, 0), (0, 0), (0, 9), (0.5, 0)), image(PANEL_LIGHT)]),
                obj("Bar", [rect((0, 0), (1, 0), (0, 0), (0, 9), (0.5, 0)),
                            image(NITRO, imageType="Filled", fillMethod="Horizontal", fillAmount=1)]),
            ], active=False),
        ]),
        obj("PauseButton", [rect((1, 1), (1, 1), (-278, -16), (76, 76), (1, 1)), {"type": "Image", "color": PANEL},
                            # Escape and a pad's Start pause; the steering keys must never focus it.
                            {"type": "Button", "navigable": False,
                             "onClick": [{"target": {"ref": HUD, "component": "Kestrel::RaceUI"},
                                          "operation": "PauseResume"}]}],
            [label("Label", stretch(), text("II", 36, bold=True))]),
        label("RaceInfo", rect((0.5, 1), (0.5, 1), (0, -112), (1000, 56)), text("", 36, bold=True)),
        obj("WrongWay", [rect((0.5, 0.5), (0.5, 0.5), (0, 170), (520, 84)), image([0.55, 0.05, 0.04, 0.82], enabled=False)], [
            label("Text", stretch(), text("", 56, bold=True)),
        ]),
        label("Countdown", rect((0.5, 0.5), (0.5, 0.5), (0, 40), (700, 240)), text("", 180, bold=True, color=ACCENT)),
        obj("DriftPanel", [rect((0, 0.5), (0, 0.5), (19, -40), (256, 200), (0, 0.5)), image(PANEL)], [
            label("TotalDriftPoints", rect((0, 1), (1, 1), (0, -8), (-24, 40), (0.5, 1)), text("0 Pts", 34, bold=True)),
            label("CurrentDriftPoints", rect((0, 1), (1, 1), (0, -50), (-24, 32), (0.5, 1)), text("", 26, bold=True, color=ACCENT)),
            label("DriftMultiplier", rect((0, 1), (1, 1), (0, -84), (-24, 30), (0.5, 1)), text("", 26, bold=True, color=ACCENT)),
            label("DriftStatus", rect((0, 1), (1, 1), (0, -116), (-24, 28), (0.5, 1)), text("", 22)),
            label("GoldPoints", rect((0, 0), (1, 0), (0, 8), (-24, 22), (0.5, 0)), text("", 18, color=[1, 0.84, 0.2, 1])),
            label("SilverPoints", rect((0, 0), (1, 0), (0, 30), (-24, 22), (0.5, 0)), text("", 18, color=[0.85, 0.87, 0.9, 1])),
            label("BronzePoints", rect((0, 0), (1, 0), (0, 52), (-24, 22), (0.5, 0)), text("", 18, color=[0.85, 0.55, 0.3, 1])),
        ], active=False),
        # Directly under the panel: the end of the race hides everything here but this word.
        label("FinishedText", rect((0.5, 0.5), (0.5, 0.5), (0, 60), (1000, 120)), text("", 84, bold=True, color=ACCENT)),
    ]
    return obj("RacePanel", [stretch()], children, active=False), standing_fields


# ---- panels -----------------------------------------------------------------------------------

def centre_panel(name, size, children, active=False):
    return obj(name, [rect((0.5, 0.5), (0.5, 0.5), (0, 0), size), image(PANEL)], children, active=active)


def starting_grid():
    rows, fields = [], []
    for i in range(6):
        y = -96 - i * 40
        base = "/StartingGridPanel/Row%d" % (i + 1)
        rows.append(obj("Row%d" % (i + 1), [rect((0, 1), (1, 1), (0, y), (-48, 38), (0.5, 1))], [
            label("Position", rect((0, 0), (0, 1), (0, 0), (50, 0), (0, 0.5)), text("", 26, bold=True, align="MiddleLeft", color=ACCENT)),
            label("Name", rect((0, 0), (0.55, 1), (60, 0), (-60, 0), (0, 0.5)), text("", 26, align="MiddleLeft")),
            label("Vehicle", rect((0.55, 0), (1, 1), (0, 0), (0, 0), (0, 0.5)), text("", 24, align="MiddleLeft", color=MUTED)),
        ]))
        fields.append({"position": tref(base + "/Position"), "name": tref(base + "/Name"),
                       "vehicleName": tref(base + "/Vehicle")})
    panel = centre_panel("StartingGridPanel", (680, 440), [
        label("Title", rect((0, 1), (1, 1), (0, -20), (-48, 60), (0.5, 1)), text("STARTING GRID", 44, bold=True)),
        *rows,
        button("StartButton", rect((0.5, 0), (0.5, 0), (0, 24), (260, 64), (0.5, 0)), "START", "StartCountDown", 3.0,
               main=True),
    ])
    return panel, fields


def pause_panel():
    return centre_panel("PausePanel", (520, 420), [
        label("Title", rect((0, 1), (1, 1), (0, -20), (-48, 80), (0.5, 1)), text("PAUSED", 64, bold=True)),
        obj("Hint", [rect((0, 0), (1, 0), (0, 14), (-48, 30), (0.5, 0)), text("The race waits for you", 20, color=MUTED),
                     {"type": "Kestrel::TextAlpha", "fadeSpeed": 0.8}]),
        button("ResumeButton", rect((0.5, 1), (0.5, 1), (0, -118), (320, 68), (0.5, 1)), "RESUME", "PauseResume", main=True),
        button("RestartButton", rect((0.5, 1), (0.5, 1), (0, -202), (320, 68), (0.5, 1)), "RESTART", "Restart", color=[0.22, 0.26, 0.33, 1]),
        button("ExitButton", rect((0.5, 1), (0.5, 1), (0, -286), (320, 68), (0.5, 1)), "EXIT", "Exit", color=[0.22, 0.26, 0.33, 1]),
    ])


def fail_race_panel():
    return centre_panel("FailRacePanel", (680, 340), [
        label("FailTitle", rect((0, 1), (1, 1), (0, -28), (-48, 80), (0.5, 1)), text("", 60, bold=True, color=DANGER)),
        label("FailReason", rect((0, 1), (1, 1), (0, -116), (-48, 60), (0.5, 1)), text("", 28)),
        button("RestartButton", rect((0.5, 0), (0.5, 0), (-130, 32), (240, 68), (0.5, 0)), "RESTART", "Restart",
               main=True),
        button("ExitButton", rect((0.5, 0), (0.5, 0), (130, 32), (240, 68), (0.5, 0)), "EXIT", "Exit", color=[0.22, 0.26, 0.33, 1]),
    ])


# The third column names each racer's vehicle; the bus game writes its passengers there and says
# so through an override of "RaceCompletePanel/RaceResultsPanel/Header/VehicleCaption:Text".
COLUMNS = [("Position", "POS", 0.0, 0.09, "MiddleCenter"), ("Name", "DRIVER", 0.09, 0.42, "MiddleLeft"),
           ("Vehicle", "VEHICLE", 0.42, 0.62, "MiddleCenter"), ("Best", "BEST LAP", 0.62, 0.81, "MiddleCenter"),
           ("Total", "TIME", 0.81, 1.0, "MiddleCenter")]


def results_table():
    header = obj("Header", [rect((0, 1), (1, 1), (0, -78), (-48, 32), (0.5, 1))], [
        label(key + "Caption", rect((a, 0), (b, 1), (0, 0), (0, 0)), text(caption, 18, bold=True, align=align, color=MUTED))
        for key, caption, a, b, align in COLUMNS])
    rows, fields = [], []
    for i in range(6):
        y = -114 - i * 40
        base = "/RaceCompletePanel/RaceResultsPanel/Row%d" % (i + 1)
        cells = []
        for key, _, a, b, align in COLUMNS:
            bold = key in ("Position", "Total", "Vehicle")
            color = ACCENT if key == "Position" else WHITE
            cells.append(label(key, rect((a, 0), (b, 1), (0, 0), (0, 0)), text("", 24, bold=bold, align=align, color=color)))
        rows.append(obj("Row%d" % (i + 1), [rect((0, 1), (1, 1), (0, y), (-48, 38), (0.5, 1))], cells))
        fields.append({"parent": ref(base), "position": tref(base + "/Position"), "name": tref(base + "/Name"),
                       "vehicleName": tref(base + "/Vehicle"), "bestLapTime": tref(base + "/Best"),
                       "totalTime": tref(base + "/Total")})
    panel = obj("RaceResultsPanel", [stretch()], [
        label("Title", rect((0, 1), (1, 1), (0, -18), (-48, 56), (0.5, 1)), text("RESULTS", 44, bold=True)),
        header, *rows])
    return panel, fields


def race_complete_panel():
    results, result_fields = results_table()
    failed = obj("FailedPanel", [stretch()], [
        label("Title", rect((0, 1), (1, 1), (0, -90), (-48, 90), (0.5, 1)), text("LEVEL FAILED", 68, bold=True, color=DANGER)),
        label("Reason", rect((0, 1), (1, 1), (0, -190), (-48, 50), (0.5, 1)), text("Time ran out before you reached the finish.", 30)),
        label("Hint", rect((0, 1), (1, 1), (0, -246), (-48, 40), (0.5, 1)), text("Pick up the passengers faster and try again!", 24, color=MUTED)),
    ], active=False)
    # The medal sits between the drift texts and the reward line.
    medal = lambda name, color, x: obj(name, [rect((0.5, 0), (0.5, 0), (x, 280), (90, 90)), image(color)], [
        label("Label", stretch(), text(name.upper(), 18, bold=True))], active=False)
    drift = obj("DriftResultsPanel", [stretch()], [
        label("Title", rect((0, 1), (1, 1), (0, -18), (-48, 56), (0.5, 1)), text("RESULTS", 44, bold=True)),
        label("TotalPoints", rect((0, 1), (1, 1), (0, -80), (-48, 44), (0.5, 1)), text("", 34, bold=True)),
        label("DriftRaceTime", rect((0, 1), (1, 1), (0, -126), (-48, 34), (0.5, 1)), text("", 26)),
        label("BestDrift", rect((0, 1), (1, 1), (0, -162), (-48, 34), (0.5, 1)), text("", 26)),
        label("LongestDrift", rect((0, 1), (1, 1), (0, -198), (-48, 34), (0.5, 1)), text("", 26)),
        medal("Gold", [1, 0.8, 0.2, 1], -110), medal("Silver", [0.8, 0.82, 0.86, 1], 0), medal("Bronze", [0.8, 0.5, 0.28, 1], 110),
    ], active=False)
    grey = [0.22, 0.26, 0.33, 1]
    panel = centre_panel("RaceCompletePanel", (860, 600), [
        results, failed, drift,
        label("RewardCurrency", rect((0, 0), (1, 0), (0, 142), (-48, 40), (0.5, 0)), text("", 32, bold=True, color=ACCENT)),
        label("RewardVehicle", rect((0, 0), (1, 0), (0, 112), (-48, 30), (0.5, 0)), text("", 24)),
        label("RewardTrack", rect((0, 0), (1, 0), (0, 86), (-48, 30), (0.5, 0)), text("", 24)),
        button("RestartButton", rect((0.5, 0), (0.5, 0), (-250, 20), (220, 64), (0.5, 0)), "RESTART", "Restart", color=grey,
               main=True),
        button("ExitButton", rect((0.5, 0), (0.5, 0), (0, 20), (220, 64), (0.5, 0)), "EXIT", "Exit", color=grey),
        # Shown by the level finish (and drawn over RESTART, so that submit takes it first) when the player wins a level that is not the last one.
        button("NextButton", rect((0.5, 0), (0.5, 0), (250, 20), (220, 64), (0.5, 0)), "NEXT LEVEL", "Next", active=False,
               main=True),
        # Under the panel: watch the race again, or keep it to watch in a later run.
        # The saved one plays in place of this race's, until the arcade menu offers it.
        replay_button("ReplayButton", rect((0.5, 0), (0.5, 0), (-250, -54), (220, 48), (0.5, 0)), "REPLAY", "ViewReplay"),
        replay_button("SaveReplayButton", rect((0.5, 0), (0.5, 0), (0, -54), (220, 48), (0.5, 0)), "SAVE REPLAY",
                      "SaveReplay", color=grey),
        replay_button("WatchSavedButton", rect((0.5, 0), (0.5, 0), (250, -54), (220, 48), (0.5, 0)), "SAVED REPLAY",
                      "WatchSavedReplay", color=grey),
    ])
    return panel, result_fields


def replay_panel():
    grey = [0.22, 0.26, 0.33, 1]
    controls = [("Rewind", "<<", "Rewind"), ("Pause", "II", "PauseReplay"), ("FastForward", ">>", "FastForward"),
                ("Camera", "CAMERA", "SwitchCamera"), ("Exit", "EXIT", "ExitReplay")]
    buttons = [replay_button(name, rect((0.5, 0), (0.5, 0), (-300 + 150 * i, 10), (130, 46), (0.5, 0)), caption, op,
                             color=ACCENT if name != "Exit" else grey)
               for i, (name, caption, op) in enumerate(controls)]
    return obj("ReplayPanel", [rect((0, 0), (1, 0), (0, 0), (0, 110), (0.5, 0)), image(PANEL)], [
        label("Title", rect((0, 1), (0, 1), (24, -8), (200, 40), (0, 1)), text("REPLAY", 30, bold=True, align="MiddleLeft")),
        obj("BarBack", [rect((0, 1), (1, 1), (100, -28), (-300, 12)), image(PANEL_LIGHT)]),
        obj("Progress", [rect((0, 1), (1, 1), (100, -28), (-300, 12)),
                         image(ACCENT, imageType="Filled", fillMethod="Horizontal", fillAmount=0)]),
    ] + buttons, active=False)


def race_hud():
    race, standing_fields = race_panel()
    grid, grid_fields = starting_grid()
    complete, result_fields = race_complete_panel()
    fade = obj("ScreenFade", [stretch(), image([0, 0, 0, 0])])
    ui = {
        "type": "Kestrel::RaceUI",
        "startingGridPanel": ref("/StartingGridPanel"),
        "startingGrid": grid_fields,
        "racePanel": ref("/RacePanel"),
        "pausePanel": ref("/PausePanel"),
        "racingUI": {
            "rank": tref("/RacePanel/PositionBox/Rank"),
            "lap": tref("/RacePanel/PositionBox/Lap"),
            "currentLapTime": tref("/RacePanel/TimesBox/CurrentLapTime"),
            "previousLapTime": tref("/RacePanel/TimesBox/PreviousLapTime"),
            "bestLapTime": tref("/RacePanel/TimesBox/BestLapTime"),
            "totalTime": tref("/RacePanel/TimesBox/TotalTime"),
            "countdown": tref("/RacePanel/Countdown"),
            "raceInfo": tref("/RacePanel/RaceInfo"),
            "finishedText": tref("/RacePanel/FinishedText"),
            "inRaceStandings": standing_fields,
            "playerColor": ACCENT,
            "normalColor": WHITE,
            "wrongwayText": tref("/RacePanel/WrongWay/Text"),
            "wrongwayImage": ref("/RacePanel/WrongWay", "Image"),
        },
        "driftUI": {
            "driftPanel": ref("/RacePanel/DriftPanel"),
            "totalDriftPoints": tref("/RacePanel/DriftPanel/TotalDriftPoints"),
            "currentDriftPoints": tref("/RacePanel/DriftPanel/CurrentDriftPoints"),
            "driftMultiplier": tref("/RacePanel/DriftPanel/DriftMultiplier"),
            "driftStatus": tref("/RacePanel/DriftPanel/DriftStatus"),
            "goldPoints": tref("/RacePanel/DriftPanel/GoldPoints"),
            "silverPoints": tref("/RacePanel/DriftPanel/SilverPoints"),
            "bronzePoints": tref("/RacePanel/DriftPanel/BronzePoints"),
        },
        "vehicleUI": {
            "currentSpeed": tref("/RacePanel/Speedometer/Speed"),
            "currentGear": tref("/RacePanel/Speedometer/Gear"),
            "nitroBar": ref("/RacePanel/Speedometer/Nitro/Bar", "Image"),
            "nitroGauge": ref("/RacePanel/Speedometer/Nitro"),
            "needle": ref("/RacePanel/Speedometer/Needle", "RectTransform"),
        },
        "failRacePanel": ref("/FailRacePanel"),
        "failTitle": tref("/FailRacePanel/FailTitle"),
        "failReason": tref("/FailRacePanel/FailReason"),
        "raceCompletePanel": ref("/RaceCompletePanel"),
        "nextBtn": ref("/RaceCompletePanel/NextButton"),
        "raceResultsPanel": ref("/RaceCompletePanel/RaceResultsPanel"),
        "driftResultsPanel": ref("/RaceCompletePanel/DriftResultsPanel"),
        "failedPanel": ref("/RaceCompletePanel/FailedPanel"),
        "raceResults": result_fields,
        "driftResults": {
            "totalPoints": tref("/RaceCompletePanel/DriftResultsPanel/TotalPoints"),
            "driftRaceTime": tref("/RaceCompletePanel/DriftResultsPanel/DriftRaceTime"),
            "bestDrift": tref("/RaceCompletePanel/DriftResultsPanel/BestDrift"),
            "longestDrift": tref("/RaceCompletePanel/DriftResultsPanel/LongestDrift"),
            "gold": ref("/RaceCompletePanel/DriftResultsPanel/Gold", "Image"),
            "silver": ref("/RaceCompletePanel/DriftResultsPanel/Silver", "Image"),
            "bronze": ref("/RaceCompletePanel/DriftResultsPanel/Bronze", "Image"),
        },
        "rewardTexts": {
            "rewardCurrency": tref("/RaceCompletePanel/RewardCurrency"),
            "rewardVehicle": tref("/RaceCompletePanel/RewardVehicle"),
            "rewardTrack": tref("/RaceCompletePanel/RewardTrack"),
        },
        "replayPanel": ref("/ReplayPanel"),
        "progressBar": ref("/ReplayPanel/Progress", "Image"),
        "screenFade": ref("/ScreenFade", "Image"),
        "fadeSpeed": 0.5,
        "fadeOnStart": True,
        "fadeOnExit": True,
        "menuScene": "MainMenu",
    }
    return {
        "name": "RaceHUD",
        "layer": "UI",
        "comment": "The race HUD: place it in a race scene; the level timer canvas sits above it.",
        "components": [{"type": "Canvas", "referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5,
                        "sortingOrder": 4},
                       rect((0, 0), (0, 0), (0, 0), (0, 0), (0, 0)), ui,
                       {"type": "Kestrel::ReplayControls", "rewindSpeed": -4, "fastForwardSpeed": 4,
                        "pauseLabel": tref("/ReplayPanel/Pause/Label")}],
        "children": [race, grid, pause_panel(), fail_race_panel(), complete, replay_panel(), fade],
    }


# ---- world-space pieces -------------------------------------------------------------------------

def text_mesh(name, y, value, size, color):
    return {"name": name, "transform": {"position": [0, y, 0]},
            "components": [{"type": "TextMesh", "text": value, "characterSize": size, "anchor": "MiddleCenter",
                            "alignment": "Center", "color": color}]}


def racer_name():
    return {
        "name": "RacerName",
        "comment": "The label the race puts over each AI racer; its children show only for the racer ahead, and "
                   "fade out while the HUD's panels would cover them.",
        "components": [{"type": "Kestrel::RacerName", "displayMode": "OnlyRankAhead", "positionOffset": [0, 4.4, 0],
                        "visibleDistance": 30,
                        "racerPosition": {"ref": "/RacerName/Position", "component": "TextMesh"},
                        "racerName": {"ref": "/RacerName/Name", "component": "TextMesh"},
                        "racerDistance": {"ref": "/RacerName/Distance", "component": "TextMesh"}},
                       {"type": "Kestrel::HudOcclusionFade", "fadeSpeed": 8.0}],
        "children": [text_mesh("Position", 1.25, "", 0.9, ACCENT), text_mesh("Name", 0.5, "", 0.6, WHITE),
                     text_mesh("Distance", -0.1, "", 0.42, MUTED)],
    }


def pointer(name, material):
    return {
        "name": name,
        "layer": "Minimap",
        "comment": "A marker over a racer for the minimap camera.",
        "components": [{"type": "Kestrel::RacerPointer", "height": 25}],
        "children": [{"name": "Marker", "layer": "Minimap", "transform": {"scale": [7, 0.5, 10]},
                      "components": [{"type": "MeshFilter", "mesh": {"asset": "primitive:box"}},
                                     {"type": "MeshRenderer", "materials": [{"asset": material}], "castShadows": False}]}],
    }


def waypoint_arrow():
    def part(name, pos, rot, scale):
        return {"name": name, "transform": {"position": pos, "rotation": rot, "scale": scale},
                "components": [{"type": "MeshFilter", "mesh": {"asset": "primitive:box"}},
                               {"type": "MeshRenderer", "materials": [{"asset": "materials/cone_orange"}],
                                "castShadows": False}]}
    return {
        "name": "WaypointArrow",
        "comment": "The guidance arrow; the player's WaypointArrow component finds it by name and turns it.",
        "children": [part("Shaft", [0, 0, -0.25], [0, 0, 0], [0.18, 0.06, 0.7]),
                     part("HeadLeft", [-0.14, 0, 0.18], [0, 45, 0], [0.16, 0.06, 0.5]),
                     part("HeadRight", [0.14, 0, 0.18], [0, -45, 0], [0.16, 0.06, 0.5])],
    }


def race_audio():
    cues = "sounds/cues/"
    return {
        "name": "RaceAudio",
        "comment": "The race's sound manager: three music tracks in order after the countdown, and the cues.",
        "components": [
            {"type": "AudioSource", "playOnAwake": False, "volume": 0.9},
            {"type": "Kestrel::SoundManager", "musicStart": "AfterCountdown", "playMode": "Order", "musicVolume": 0.5,
             "backgroundMusic": [{"asset": "sounds/music/race_%d" % i} for i in (1, 2, 3)],
             "defaultSounds": {"countdownSound": {"asset": cues + "countdown_beep"},
                               "startRaceSound": {"asset": cues + "countdown_go"},
                               "checkpointSound": {"asset": cues + "checkpoint"},
                               "speedTrapSound": {"asset": cues + "speedtrap"}},
             "additionalGameSounds": [{"soundName": "crash_%d" % i, "sound": {"asset": cues + "crash_%d" % i}} for i in (1, 2, 3)]
                                     + [{"soundName": "horn", "sound": {"asset": cues + "horn"}},
                                        {"soundName": "passenger", "sound": {"asset": cues + "passenger"}}]},
        ],
        "children": [{"name": "Ambience", "components": [
            {"type": "AudioSource", "clip": {"asset": "sounds/music/city_ambience"}, "loop": True, "volume": 0.35,
             "playOnAwake": True}]}],
    }


def write(name, data):
    path = os.path.join(OUT, name + ".json")
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def make_templates():
    os.makedirs(OUT, exist_ok=True)
    write("RaceHUD", race_hud())
    write("RacerName", racer_name())
    write("PlayerPointer", pointer("PlayerPointer", "materials/banner_green"))
    write("OpponentPointer", pointer("OpponentPointer", "materials/cone_orange"))
    write("WaypointArrow", waypoint_arrow())
    write("RaceAudio", race_audio())


# ---- test roots ---------------------------------------------------------------------------------
# What the HUD scenarios' two assets roots add to the race and bus test roots: the HUD and race
# audio (shared/, the same for both), and each root's own project, scenes and music. The build
# lays them over the test roots (tests/assets/hud/CMakeLists.txt), so only the differences are kept.

HERE = os.path.dirname(os.path.abspath(__file__))


def tone_wav(path, seconds, freq, volume=0.3, rate=22050):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        frames = bytearray()
        for i in range(int(seconds * rate)):
            fade = min(1.0, i / 200.0, (seconds * rate - i) / 200.0)
            frames += struct.pack("<h", int(32767 * volume * fade * math.sin(2 * math.pi * freq * i / rate)))
        w.writeframes(bytes(frames))


def fresh(folder):
    if os.path.isdir(folder):
        shutil.rmtree(folder)
    os.makedirs(folder)
    return folder


def make_shared():
    target = fresh(os.path.join(HERE, "shared"))
    os.makedirs(os.path.join(target, "templates", "hud"))
    for name in ("RaceHUD", "RacerName"):
        shutil.copy(os.path.join(OUT, name + ".json"), os.path.join(target, "templates", "hud", name + ".json"))
    os.makedirs(os.path.join(target, "sounds", "cues"))
    for cue in ("countdown_beep", "countdown_go", "checkpoint", "speedtrap"):
        shutil.copy(os.path.join(ROOT, "assets", "sounds", "cues", cue + ".wav"), os.path.join(target, "sounds", "cues"))


def start_overlay(source, name):
    """The overlay folder of one root, with the test root's project and the HUD's layers."""
    target = fresh(os.path.join(HERE, name))
    os.makedirs(os.path.join(target, "scenes"))
    project = json.load(open(os.path.join(source, "project.json")))
    project["layers"].update({"5": "UI", "10": "Minimap"})
    return target, project, os.path.join(target, "project.json")


def sound_manager(tracks, mode, start):
    return {"name": "SoundManager", "components": [
        {"type": "AudioSource", "playOnAwake": False},
        {"type": "Kestrel::SoundManager", "musicStart": start, "playMode": mode, "musicVolume": 0.25,
         "backgroundMusic": [{"asset": t} for t in tracks],
         "defaultSounds": {"countdownSound": {"asset": "sounds/cues/countdown_beep"},
                           "startRaceSound": {"asset": "sounds/cues/countdown_go"},
                           "checkpointSound": {"asset": "sounds/cues/checkpoint"},
                           "speedTrapSound": {"asset": "sounds/cues/speedtrap"}}}]}


def hud_placement():
    return {"template": "templates/hud/RaceHUD", "name": "HUD"}


def make_race_root():
    source = os.path.join(ROOT, "tests", "assets", "race")
    target, project, project_path = start_overlay(source, "race")
    json.dump(project, open(project_path, "w"), indent=1)
    music = os.path.join(target, "sounds", "music")
    os.makedirs(music, exist_ok=True)
    for i, freq in enumerate((330, 392, 440)):
        tone_wav(os.path.join(music, "short_%d.wav" % i), 0.6, freq)
    scene = json.load(open(os.path.join(source, "scenes", "TestTrack.scene.json")))
    for o in scene["objects"]:
        if o["name"] == "RaceManager":
            o["components"][0]["racerName"] = {"template": "templates/hud/RacerName"}
    scene["objects"] += [hud_placement(),
                         sound_manager(["sounds/music/short_%d" % i for i in range(3)], "Order", "Immediate"),
                         {"name": "WaypointArrow"}]
    json.dump(scene, open(os.path.join(target, "scenes", "TestTrack.scene.json"), "w"), indent=1)


def make_bus_root():
    # The bus test root's BusTrack becomes Gameplay here (the build leaves BusTrack out).
    source = os.path.join(ROOT, "tests", "assets", "bus")
    target, project, project_path = start_overlay(source, "bus")
    project["buildList"] = ["Gameplay", "LevelSelection", "MainMenu"]
    json.dump(project, open(project_path, "w"), indent=1)
    music = os.path.join(target, "sounds", "music")
    os.makedirs(music, exist_ok=True)
    for i, freq in enumerate((262, 349)):
        tone_wav(os.path.join(music, "short_%d.wav" % i), 0.6, freq)
    scenes = os.path.join(target, "scenes")
    scene = json.load(open(os.path.join(source, "scenes", "BusTrack.scene.json")))
    scene["objects"] += [hud_placement(),
                         sound_manager(["sounds/music/short_0", "sounds/music/short_1"], "Random", "AfterCountdown")]
    json.dump(scene, open(os.path.join(scenes, "Gameplay.scene.json"), "w"), indent=1)
    for name in ("LevelSelection", "MainMenu"):
        json.dump({"comment": "An empty stand-in for the front end.", "objects": [{"name": name}]},
                  open(os.path.join(scenes, name + ".scene.json"), "w"), indent=1)


if __name__ == "__main__":
    make_templates()
    make_shared()
    make_race_root()
    make_bus_root()
