#!/usr/bin/env python3
"""Writes the front end's scenes (Startup, MainMenu, Store, LevelSelection), its sprites and the
store's display buses. Run from the repository root: python3 frontend/make_frontend_assets.py

One style for every screen: a deep blue gradient backdrop, dark panels at ~80 % opacity, one
orange accent for the main action, white DejaVu Sans with an outline, big touch-sized buttons.
The canvases are laid out for 1920x1080 and scale to any window."""
import json
import math
import os
import struct
import sys
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")
SPRITES = "templates/frontend"

ACCENT = [1.0, 0.62, 0.1, 1.0]
ACCENT_DARK = [0.85, 0.45, 0.05, 1.0]
PANEL = [0.07, 0.09, 0.14, 0.82]
DIM = [0.0, 0.0, 0.0, 0.72]
WHITE = [1, 1, 1, 1]
MUTED = [0.75, 0.8, 0.88, 1]
GREEN = [0.2, 0.75, 0.35, 1]
OUTLINE = [0, 0, 0, 0.85]


# ---------------------------------------------------------------------------------------- PNGs
def write_png(path, width, height, pixel):
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            r, g, b, a = pixel(x, y)
            rows += bytes([max(0, min(255, int(round(c * 255)))) for c in (r, g, b, a)])
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def rounded(width, height, radius, fill, border=None, border_width=0, top_light=0.0):
    """A rounded box with an optional border and a soft light on its upper half."""
    def pixel(x, y):
        cx = min(max(x + 0.5, radius), width - radius)
        cy = min(max(y + 0.5, radius), height - radius)
        d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
        alpha = max(0.0, min(1.0, radius - d + 0.5))
        if alpha <= 0:
            return (0, 0, 0, 0)
        inner = radius - d
        edge = min(x + 0.5, width - x - 0.5, y + 0.5, height - y - 0.5)
        inside = min(inner, edge) if d > 0 else edge
        colour = fill
        if border is not None and inside < border_width:
            colour = border
        shade = 1.0 + top_light * (1.0 - y / height - 0.5)
        return (colour[0] * shade, colour[1] * shade, colour[2] * shade, colour[3] * alpha)
    return pixel


def gradient(top, bottom, vignette=0.25):
    def make(width, height):
        def pixel(x, y):
            t = y / (height - 1)
            c = [top[i] + (bottom[i] - top[i]) * t for i in range(3)]
            dx, dy = (x / width - 0.5) * 2, (y / height - 0.5) * 2
            v = 1.0 - vignette * min(1.0, (dx * dx + dy * dy) / 2)
            # faint diagonal stripes, like a road marking pattern in the dark
            stripe = 0.025 if ((x + y) // 24) % 2 == 0 else 0.0
            return (c[0] * v + stripe, c[1] * v + stripe, c[2] * v + stripe, 1.0)
        return pixel
    return make


def arrow(width, height, left, colour):
    def pixel(x, y):
        u = x / width if not left else 1 - x / width
        v = abs(y / height - 0.5) * 2
        inside = u > 0.25 and u < 0.75 and v < (0.75 - u) / 0.5 * 0.8
        return (colour[0], colour[1], colour[2], 1.0 if inside else 0.0)
    return pixel


def padlock(width, height):
    """A white padlock with a dark outline: a rounded body with a keyhole under an arched shackle."""
    body_top = height * 0.45
    box = rounded(width, int(height - body_top), 14, WHITE, [0.1, 0.12, 0.18, 1], 5)

    def pixel(x, y):
        if y >= body_top:
            r, g, b, a = box(x, int(y - body_top))
            cx, cy = width / 2, body_top + (height - body_top) * 0.45
            if a > 0 and (math.hypot(x + 0.5 - cx, y + 0.5 - cy) < 8 or (abs(x + 0.5 - cx) < 4 and cy < y + 0.5 < cy + 20)):
                return (0.1, 0.12, 0.18, 1)
            return (r, g, b, a)
        # the shackle: a half ring over the body
        cx, cy, outer, inner = width / 2, body_top, width * 0.36, width * 0.36 - 14
        d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
        if inner - 4 <= d <= outer + 4:
            edge = inner <= d <= outer
            return (1, 1, 1, 1) if edge else (0.1, 0.12, 0.18, 1)
        return (0, 0, 0, 0)
    return pixel


def write_sprites():
    folder = os.path.join(ROOT, SPRITES)
    os.makedirs(folder, exist_ok=True)
    sprites = {
        "ui_button_accent": (256, 96, rounded(256, 96, 22, ACCENT, [1, 0.85, 0.55, 1], 4, 0.25)),
        "ui_button_dark": (256, 96, rounded(256, 96, 22, [0.14, 0.17, 0.24, 0.95], [0.45, 0.5, 0.6, 1], 3, 0.2)),
        "ui_option_selected": (256, 96, rounded(256, 96, 22, ACCENT, WHITE, 6, 0.25)),
        "ui_option_unselected": (256, 96, rounded(256, 96, 22, [0.2, 0.23, 0.3, 0.95], [0.4, 0.44, 0.52, 1], 3, 0.1)),
        "ui_panel": (256, 256, rounded(256, 256, 28, PANEL, [1, 1, 1, 0.12], 3)),
        # Windows over other screens are opaque: nothing of the screen below reads through them.
        "ui_window": (640, 400, rounded(640, 400, 36, [0.07, 0.09, 0.14, 1.0], [0.36, 0.4, 0.48, 1.0], 4)),
        "ui_knob": (96, 96, rounded(96, 96, 48, WHITE, ACCENT, 10)),
        "ui_lock": (96, 112, padlock(96, 112)),
        "ui_bar_back": (256, 32, rounded(256, 32, 14, [0.05, 0.06, 0.09, 0.9])),
        "ui_bar_fill": (256, 32, rounded(256, 32, 14, ACCENT, None, 0, 0.4)),
        
        "ui_level_tile": (192, 240, rounded(192, 240, 30, WHITE, [1, 1, 0.9, 1], 5, 0.3)),
        "ui_arrow_left": (96, 96, arrow(96, 96, True, WHITE)),
        "ui_arrow_right": (96, 96, arrow(96, 96, False, WHITE)),
        "ui_swatch_ring": (128, 128, rounded(128, 128, 64, [0, 0, 0, 0], WHITE, 8)),
    }
    for name, (w, h, pixel) in sprites.items():
        write_png(os.path.join(folder, name + ".png"), w, h, pixel)
    write_png(os.path.join(folder, "ui_background.png"), 320, 180,
              gradient([0.1, 0.2, 0.42], [0.03, 0.05, 0.12])(320, 180))


def sprite(name):
    return {"asset": f"{SPRITES}/{name}"}


# -------------------------------------------------------------------------------------- objects
def rect(anchor_min=(0.5, 0.5), anchor_max=None, pos=(0, 0), size=(100, 100), pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(anchor_min),
            "anchorMax": list(anchor_max if anchor_max else anchor_min), "anchoredPosition": list(pos),
            "sizeDelta": list(size), "pivot": list(pivot)}


def stretch(margin=0):
    return rect((0, 0), (1, 1), (0, 0), (-2 * margin, -2 * margin))


def obj(name, components, children=None, active=True):
    o = {"name": name, "components": components}
    if children:
        o["children"] = children
    if not active:
        o["active"] = False
    return o


def text(name, value, size, r, bold=True, colour=WHITE, align="MiddleCenter"):
    return obj(name, [r, {"type": "Text", "text": value, "fontSize": size, "fontStyle": "Bold" if bold else "Normal",
                          "alignment": align, "color": colour, "effect": "Outline", "effectColor": OUTLINE,
                          "raycastTarget": False}])


def image(name, r, colour=WHITE, spr=None, children=None, active=True, **extra):
    c = {"type": "Image", "color": colour}
    if spr:
        c["sprite"] = sprite(spr)
    c.update(extra)
    return obj(name, [r, c], children, active)


def binding(target, operation, arg=None, component=None):
    b = {"target": {"ref": target}, "operation": operation}
    if component:
        b["target"]["component"] = component
    if arg is not None:
        b["arg"] = arg
    return b


LEVEL_COLOURS = {"normalColor": ACCENT, "highlightedColor": [1.0, 0.72, 0.3, 1], "pressedColor": ACCENT_DARK,
                 "disabledColor": [0.24, 0.28, 0.36, 0.95]}


def button(name, label, r, bindings, spr="ui_button_dark", size=40, active=True, label_colour=WHITE, extra=None,
           colours=None, main=False):
    """`main`: the screen's main action, which the submit key (Return, a pad's A) clicks too."""
    children = [text("Label", label, size, stretch(), colour=label_colour)] if label else []
    look = colours or {"disabledColor": [0.55, 0.55, 0.6, 0.6]}
    press = dict({"type": "Button", "onClick": bindings}, **look)
    if main:
        press["clickOnSubmit"] = True
    comps = [r, {"type": "Image", "color": WHITE, "sprite": sprite(spr)}, press]
    o = obj(name, comps, children + (extra or []), active)
    return o


def canvas(name, children, order=0):
    return obj(name, [{"type": "Canvas", "referenceResolution": [1920, 1080], "matchWidthOrHeight": 0.5,
                       "sortingOrder": order}], children)


def backdrop():
    return image("Background", stretch(), WHITE, "ui_background")


def loading_panel(path):
    return image("LoadingPanel", stretch(), WHITE, "ui_background", active=False, children=[
        text("Title", "LOADING", 72, rect((0.5, 0.5), pos=(0, 90), size=(900, 120))),
        image("BarBack", rect((0.5, 0.5), pos=(0, -20), size=(900, 44)), WHITE, "ui_bar_back", children=[
            image("Bar", stretch(6), WHITE, "ui_bar_fill", imageType="Filled", fillMethod="Horizontal", fillAmount=0.0),
        ]),
        text("Hint", "Tip: stop inside the bus-stop box to pick up everyone who waits.", 30,
             rect((0.5, 0.5), pos=(0, -110), size=(1400, 60)), bold=False, colour=MUTED),
    ])


def header(title, back_target, back_op="OnBackBtnClick", component=None):
    return [
        text("Title", title, 76, rect((0.5, 1), pos=(0, -90), size=(1200, 110))),
        button("BackButton", "BACK", rect((0, 1), pos=(170, -90), size=(240, 90)),
               [binding(back_target, back_op, component=component)], size=36),
    ]


def camera(name="MainCamera", position=(0, 0, 0), rotation=(0, 0, 0), clear="SolidColor", fov=40):
    return {"name": name, "tag": "MainCamera", "transform": {"position": list(position), "rotation": list(rotation)},
            "components": [{"type": "Camera", "fieldOfView": fov, "nearClipPlane": 0.3, "farClipPlane": 400,
                            "clearFlags": clear, "backgroundColor": [0.06, 0.1, 0.2, 1]}]}


def framed_camera(cam, turntable, view_area):
    """A turntable camera that backs off along its view until the vehicle on show fits the view area."""
    cam["components"].append({"type": "Kestrel::TurntableCamera", "turntable": {"ref": turntable},
                              "viewArea": {"ref": view_area, "component": "RectTransform"}})
    return cam


def showroom_light():
    """The sky and sun of a turntable scene."""
    return [
        {"name": "Environment", "components": [{"type": "RenderSettings", "environment": {
            "skyZenith": [0.2, 0.38, 0.75, 1], "skyHorizon": [0.75, 0.85, 0.97, 1], "ambientSky": [0.5, 0.56, 0.66, 1],
            "ambientGround": [0.38, 0.35, 0.3, 1], "ambientIntensity": 1.0, "fog": False, "sunDisc": False}}]},
        {"name": "Sun", "transform": {"rotation": [48, -35, 0]},
         "components": [{"type": "Light", "lightType": "Directional", "color": [1, 0.95, 0.86, 1], "intensity": 1.2,
                         "shadows": "Soft", "shadowStrength": 0.5}]},
    ]


def write_scene(name, objects, comment):
    path = os.path.join(ROOT, "scenes", name + ".scene.json")
    with open(path, "w") as f:
        json.dump({"comment": comment, "objects": objects}, f, indent=1)
        f.write("\n")


# -------------------------------------------------------------------------------------- scenes
def startup():
    objects = [
        {"name": "PlayerPrefsManager", "components": [{"type": "PlayerPrefsManager"}]},
        obj("SoundManager", [{"type": "SoundManager", "buttonClickSource": {"ref": "/SoundManager/ClickSource", "component": "AudioSource"},
                              "menuMusicSource": {"ref": "/SoundManager/MusicSource", "component": "AudioSource"}}], [
            obj("ClickSource", [{"type": "AudioSource", "clip": {"asset": "sounds/cues/click"}, "playOnAwake": False,
                                 "volume": 0.8}]),
            obj("MusicSource", [{"type": "AudioSource", "clip": {"asset": "sounds/music/menu"}, "playOnAwake": False,
                                 "loop": True, "volume": 0.45}]),
        ]),
        {"name": "AdManager", "components": [{"type": "AdManager"}]},
        camera(),
        canvas("SplashCanvas", [
            backdrop(),
            text("Title", "CITY BUS RUSH", 130, rect((0.5, 0.5), pos=(0, 60), size=(1600, 180))),
            text("Subtitle", "loading...", 40, rect((0.5, 0.5), pos=(0, -70), size=(800, 70)), bold=False, colour=MUTED),
        ]),
    ]
    write_scene("Startup", objects, "The first scene of the build: the three run-wide managers, then the main menu.")


def option_row(names, operation, ops_target, y, label):
    children = [text("Label", label, 38, rect((0, 0.5), pos=(190, y), size=(320, 80)), align="MiddleLeft")]
    for i, (key, title) in enumerate(names):
        children.append(button(f"{key}Button", title, rect((0.5, 0.5), pos=(-90 + i * 260, y), size=(240, 92)),
                               [binding(ops_target, operation, key, "MainMenuManager")], spr="ui_option_unselected",
                               size=34))
    return children


KNOB = 48  # the volume knob, a little taller than its 40-pixel track


def main_menu():
    m = "/MainMenuManager"
    s = "/MenuCanvas/SettingsPanel/Window"
    settings_rows = []
    settings_rows += [text("VolumeLabel", "VOLUME", 38, rect((0, 0.5), pos=(190, 200), size=(320, 80)), align="MiddleLeft"),
                      obj("VolumeSlider", [rect((0.5, 0.5), pos=(170, 200), size=(760, 40)),
                                           {"type": "Image", "color": WHITE, "sprite": sprite("ui_bar_back")},
                                           {"type": "Slider", "value": 1.0,
                                            "fillRect": {"ref": s + "/VolumeSlider/FillArea/Fill", "component": "RectTransform"},
                                            "handleRect": {"ref": s + "/VolumeSlider/HandleArea/Handle", "component": "RectTransform"},
                                            "onValueChanged": [binding(m, "OnChangeGameVolumeBtnClick", component="MainMenuManager")]}],
                          [obj("FillArea", [stretch(6)], [image("Fill", rect((0, 0), (1, 1), (0, 0), (0, 0)), WHITE, "ui_bar_fill")]),
                           # Inset by half the knob, so that at either end the knob stops flush with the track.
                           obj("HandleArea", [rect((0, 0), (1, 1), (0, 0), (-KNOB, 0))],
                               [image("Handle", rect((1, 0.5), pos=(0, 0), size=(KNOB, KNOB)), WHITE, "ui_knob")])])]
    settings_rows += option_row([("Touch", "BUTTONS"), ("Tilt", "TILT"), ("Steering", "WHEEL")],
                                "OnChangeControlsBtnClick", m, 40, "STEERING")
    settings_rows += option_row([("Low", "LOW"), ("Default", "DEFAULT"), ("High", "HIGH")],
                                "OnChangeQualityBtnClick", m, -120, "GRAPHICS")
    settings_rows.append(button("DoneButton", "DONE", rect((0.5, 0), pos=(0, 90), size=(300, 96)),
                                [binding(m, "OnBackBtnClick", component="MainMenuManager")], spr="ui_button_accent", size=42,
                                main=True))
    menu_buttons = [("PlayButton", "PLAY", "OnPlayBtnClick", None, "ui_button_accent", 60, 40),
                    ("ArcadeButton", "ARCADE", "OnArcadeBtnClick", None, "ui_button_dark", 42, -100),
                    ("SettingsButton", "SETTINGS", "OnSettingsBtnClick", None, "ui_button_dark", 42, -210),
                    ("LinkButton", "MORE GAMES", "OnExternalLinkBtnClick", "https://example.org/more-games", "ui_button_dark", 42, -320),
                    ("QuitButton", "EXIT", "OnQuitBtnClick", None, "ui_button_dark", 42, -430)]
    menu_children = [
        text("Title", "CITY BUS RUSH", 150, rect((0.5, 1), pos=(0, -200), size=(1700, 200))),
        text("Subtitle", "pick up everyone  -  beat the clock  -  finish first", 40,
             rect((0.5, 1), pos=(0, -320), size=(1500, 70)), bold=False, colour=MUTED),
        button("BackButton", "<", rect((0, 1), pos=(110, -90), size=(120, 100)),
               [binding(m, "OnQuitBtnClick", component="MainMenuManager")], size=56, active=False),
    ]
    for name, label, op, arg, spr, size, y in menu_buttons:
        big = name == "PlayButton"
        menu_children.append(button(name, label, rect((0.5, 0.5), pos=(0, y),
                                                      size=(520 if big else 440, 130 if big else 100)),
                                    [binding(m, op, arg, "MainMenuManager")], spr=spr, size=size, main=big))
    quit_window = image("Window", rect((0.5, 0.5), size=(960, 480)), WHITE, "ui_window", children=[
        text("Question", "Quit the game?", 64, rect((0.5, 1), pos=(0, -120), size=(900, 100))),
        button("YesButton", "YES", rect((0.5, 0), pos=(-180, 110), size=(300, 100)),
               [binding(m, "OnQuitActionBtnClick", True, "MainMenuManager")], size=44),
        button("NoButton", "NO", rect((0.5, 0), pos=(180, 110), size=(300, 100)),
               [binding(m, "OnQuitActionBtnClick", False, "MainMenuManager")], spr="ui_button_accent", size=44,
               main=True),
    ])
    objects = [
        camera(),
        canvas("MenuCanvas", [
            backdrop(),
            obj("MenuPanel", [stretch()], menu_children),
            image("SettingsPanel", stretch(), DIM, active=False, children=[
                # Tall enough to cover the menu's buttons, whose column it sits over.
                image("Window", rect((0.5, 0.5), size=(1240, 900)), WHITE, "ui_window", children=[
                    text("Title", "SETTINGS", 64, rect((0.5, 1), pos=(0, -80), size=(900, 100)))] + settings_rows)]),
            image("QuitPanel", stretch(), DIM, active=False, children=[quit_window]),
            loading_panel("/MenuCanvas/LoadingPanel"),
        ]),
    ]
    c = "/MenuCanvas/SettingsPanel/Window/"
    manager = {"type": "MainMenuManager",
               "menuPanel": {"ref": "/MenuCanvas/MenuPanel"}, "settingsPanel": {"ref": "/MenuCanvas/SettingsPanel"},
               "quitPanel": {"ref": "/MenuCanvas/QuitPanel"}, "loadingPanel": {"ref": "/MenuCanvas/LoadingPanel"},
               "loadingBar": {"ref": "/MenuCanvas/LoadingPanel/BarBack/Bar", "component": "Image"},
               "gameVolSlider": {"ref": c + "VolumeSlider", "component": "Slider"},
               "backButton": {"ref": "/MenuCanvas/MenuPanel/BackButton"}}
    for key, field in [("Touch", "touchControl"), ("Tilt", "tiltControl"), ("Steering", "steeringControl"),
                       ("Low", "lowQuality"), ("Default", "defaultQuality"), ("High", "highQuality")]:
        manager[field + "Selected"] = sprite("ui_option_selected")
        manager[field + "Unselected"] = sprite("ui_option_unselected")
        manager[field + "Btn"] = {"ref": c + key + "Button", "component": "Image"}
    objects.insert(0, {"name": "MainMenuManager", "components": [manager]})
    write_scene("MainMenu", objects, "The main menu: play, settings, quit confirmation, link, loading panel.")


LEVELS = [
    # name, race type, difficulty, laps, opponents
    ("Morning Run", "Circuit", "Easy", 1, 3),
    ("School Rush", "Circuit", "Easy", 1, 3),
    ("Market Day", "Circuit", "Meduim", 1, 3),
    ("Roadworks", "LapKnockout", "Meduim", 3, 3),
    ("City Festival", "Circuit", "Hard", 2, 3),
]


def level_selection():
    m = "/LevelsManager"
    buttons = []
    for i, (name, race, difficulty, laps, ai) in enumerate(LEVELS):
        x = (i - 2) * 330
        kind = {"Circuit": "RACE", "Checkpoints": "CHECKPOINTS", "Elimination": "ELIMINATION", "LapKnockout": "KNOCKOUT"}[race]
        buttons.append(button(f"Level{i + 1}", None, rect((0.5, 0.5), pos=(x, 20), size=(290, 360)),
                              [binding(m, "OnPlayLevelBtnClick", i + 1, "LevelsManager")], spr="ui_level_tile",
                              colours=LEVEL_COLOURS,
                              extra=[text("Number", str(i + 1), 120, rect((0.5, 1), pos=(0, -110), size=(260, 150))),
                                     text("Name", name.upper(), 30, rect((0.5, 0), pos=(0, 110), size=(270, 50))),
                                     text("Kind", kind, 24, rect((0.5, 0), pos=(0, 60), size=(270, 40)), bold=False),
                                     image("Lock", rect((1, 1), pos=(-52, -56), size=(72, 84)), WHITE, "ui_lock",
                                           raycastTarget=False)]))
    objects = [
        {"name": "LevelsManager", "components": [{
            "type": "LevelsManager", "levelSelectionPanel": {"ref": "/LevelCanvas/LevelSelectionPanel"},
            "loadingPanel": {"ref": "/LevelCanvas/LoadingPanel"},
            "loadingBar": {"ref": "/LevelCanvas/LoadingPanel/BarBack/Bar", "component": "Image"},
            "levelBtns": [{"ref": f"/LevelCanvas/LevelSelectionPanel/Levels/Level{i + 1}", "component": "Button"}
                          for i in range(len(LEVELS))],
            "levels": [{"levelName": n, "raceType": r, "aiDifficulty": d, "laps": l, "aiCount": a}
                       for n, r, d, l, a in LEVELS],
            "levelLocks": [{"ref": f"/LevelCanvas/LevelSelectionPanel/Levels/Level{i + 1}/Lock"}
                           for i in range(len(LEVELS))]}]},
        camera(),
        canvas("LevelCanvas", [
            backdrop(),
            obj("LevelSelectionPanel", [stretch()], header("SELECT LEVEL", m, component="LevelsManager") + [
                text("Hint", "Win a level to unlock the next one", 36, rect((0.5, 0), pos=(0, 160), size=(1400, 60)),
                     bold=False, colour=MUTED),
                obj("Levels", [stretch()], buttons)]),
            loading_panel("/LevelCanvas/LoadingPanel"),
        ]),
    ]
    write_scene("LevelSelection", objects, "Level selection: one button per row of the gameplay scene's level table.")


BUSES = [
    # template, price, top speed, acceleration, handling, braking, title
    ("Bus1", 0, 0.55, 0.5, 0.6, 0.55, "CITY HOPPER"),
    ("Bus2", 5000, 0.7, 0.65, 0.55, 0.65, "METRO LINER"),
    ("Bus3", 12000, 0.9, 0.8, 0.7, 0.8, "EXPRESS COACH"),
]


def paint_swatches(bus):
    """The main colour of each of the bus's paints, from the livery table the textures are painted from."""
    sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools", "textures"))
    from make_textures import PAINTS
    return [[int(base[i:i + 2], 16) / 255.0 for i in (1, 3, 5)] + [1.0] for base, *_ in PAINTS[bus]]


def display_bus(index, template):
    """The store's bus: the look of the vehicle template (body, wheels, lights), without its physics."""
    with open(os.path.join(ROOT, "resources", "PlayerVehicles", template + ".json")) as f:
        vehicle = json.load(f)
    keep = [c for c in vehicle["children"] if c["name"] in ("Body", "WheelMeshes", "BrakeLights", "ReverseLights")]
    return {"name": template, "active": index == 0,
            "transform": {"position": [0, 0, 0]}, "children": keep}


def store():
    m = "/StoreManager"
    p = "/StoreCanvas/StorePanel"
    stat_rows = [text("Title", "STATS", 40, rect((0.5, 1), pos=(0, -45), size=(600, 60)))]
    for i, (field, label) in enumerate([("speed", "SPEED"), ("acceleration", "ACCELERATION"),
                                        ("handling", "HANDLING"), ("braking", "BRAKING")]):
        y = -115 - i * 72
        stat_rows.append(text(label.title() + "Label", label, 28, rect((0, 1), pos=(40, y), size=(300, 50), pivot=(0, 0.5)),
                              align="MiddleLeft"))
        stat_rows.append(image(label.title() + "Back", rect((1, 1), pos=(-40, y), size=(300, 26), pivot=(1, 0.5)), WHITE,
                               "ui_bar_back", children=[image("Bar", stretch(4), WHITE, "ui_bar_fill", imageType="Filled",
                                                              fillMethod="Horizontal", fillAmount=0.0)]))
    stats = image("Stats", rect((0, 0.5), pos=(330, 40), size=(600, 420)), WHITE, "ui_panel", children=stat_rows)
    # The free screen between the stats and the buy/paint buttons, under the title, over the arrows:
    # the camera frames the bus on show inside it. Each edge is anchored with the widgets it keeps
    # clear of, so the box follows the layout at any window shape.
    view = obj("TurntableView", [rect((0, 0.5), (1, 1), pos=(650, -175), size=(-1120, 15), pivot=(0, 0))])
    swatches = []
    # Each bus has paints of its own; the store tints the swatches with the bus on show.
    swatch_colours = {i + 1: paint_swatches(i + 1) for i in range(len(BUSES))}
    for k in range(4):
        swatches.append(button(f"Color{k + 1}", None, rect((0.5, 0.5), pos=(-240 + k * 160, 20), size=(120, 120)),
                               [binding(m, "OnChooseBusColorBtnClick", k + 1, "StoreManager")], spr="ui_option_unselected"))
        swatches[-1]["children"] = [image("Swatch", stretch(14), swatch_colours[1][k])]
    objects = [
        {"name": "StoreManager", "components": [{
            "type": "StoreManager", "storePanel": {"ref": p},
            "cashText": {"ref": "/StoreCanvas/Cash/Value", "component": "Text"},
            "rightArrowBtn": {"ref": p + "/RightArrow", "component": "Button"},
            "leftArrowBtn": {"ref": p + "/LeftArrow", "component": "Button"},
            "selectBusBtn": {"ref": p + "/SelectButton"}, "buyBusBtn": {"ref": p + "/BuyButton"},
            "customizeBusBtn": {"ref": p + "/CustomizeButton"}, "busPriceBox": {"ref": p + "/PriceBox"},
            "busPriceText": {"ref": p + "/PriceBox/Price", "component": "Text"},
            "notEnoughCashPanel": {"ref": p + "/NotEnoughCash"},
            "speed": {"ref": p + "/Stats/SpeedBack/Bar", "component": "Image"},
            "acceleration": {"ref": p + "/Stats/AccelerationBack/Bar", "component": "Image"},
            "handling": {"ref": p + "/Stats/HandlingBack/Bar", "component": "Image"},
            "braking": {"ref": p + "/Stats/BrakingBack/Bar", "component": "Image"},
            "customizePanel": {"ref": "/StoreCanvas/CustomizePanel"},
            "selectedColorObj": {"ref": "/StoreCanvas/CustomizePanel/Window/Marker"},
            "colorsBtn": [{"ref": f"/StoreCanvas/CustomizePanel/Window/Color{k + 1}"} for k in range(4)],
            "colorSwatches": [{"ref": f"/StoreCanvas/CustomizePanel/Window/Color{k + 1}/Swatch", "component": "Image"}
                              for k in range(4)],
            "loadingPanel": {"ref": "/StoreCanvas/LoadingPanel"},
            "loadingBar": {"ref": "/StoreCanvas/LoadingPanel/BarBack/Bar", "component": "Image"},
            "busList": [{"busName": t, "busObj": {"ref": f"/Turntable/Buses/{t}"},
                         "busBody": {"asset": f"materials/bus{i + 1}_body"}, "busGlass": {"asset": f"materials/bus{i + 1}_glass"},
                         "acceleration": acc, "topSpeed": top, "handling": han, "braking": brk, "bus_price": price,
                         "colors": [{"asset": f"textures/bus{i + 1}_body_{k}"} for k in range(1, 5)],
                         "swatchColors": swatch_colours[i + 1]}
                        for i, (t, price, top, acc, han, brk, _) in enumerate(BUSES)],
            "cameraObj": {"ref": "/Turntable/CameraRig"}, "cameraSpeed": 10.0}]},
        *showroom_light(),
        {"name": "Turntable", "children": [
            {"name": "Floor", "transform": {"position": [0, -0.05, 0], "scale": [16, 0.1, 16]},
             "components": [{"type": "MeshFilter", "mesh": {"asset": "primitive:cylinder"}},
                            {"type": "MeshRenderer", "materials": [{"asset": "materials/frontend_turntable"}]}]},
            {"name": "Buses", "children": [display_bus(i, b[0]) for i, b in enumerate(BUSES)]},
            {"name": "CameraRig", "transform": {"rotation": [0, 210, 0]}, "children": [
                framed_camera(camera("StoreCamera", (0, 5.0, -21), (11, 0, 0), "Skybox", 40),
                              "/Turntable/Buses", p + "/TurntableView")]},
        ]},
        canvas("StoreCanvas", [
            obj("StorePanel", [stretch()], header("BUS DEPOT", m, component="StoreManager") + [
                stats, view,
                button("LeftArrow", None, rect((0.5, 0.5), pos=(-260, -250), size=(110, 110)),
                       [binding(m, "OnChooseBusBtnClick", -1, "StoreManager")], spr="ui_button_dark",
                       extra=[image("Icon", stretch(14), WHITE, "ui_arrow_left")]),
                button("RightArrow", None, rect((0.5, 0.5), pos=(260, -250), size=(110, 110)),
                       [binding(m, "OnChooseBusBtnClick", 1, "StoreManager")], spr="ui_button_dark",
                       extra=[image("Icon", stretch(14), WHITE, "ui_arrow_right")]),
                button("SelectButton", "SELECT", rect((1, 0), pos=(-260, 110), size=(380, 120)),
                       [binding(m, "OnSelectBusBtnClick", component="StoreManager")], spr="ui_button_accent", size=50,
                       main=True),
                button("CustomizeButton", "PAINT", rect((1, 0), pos=(-260, 250), size=(380, 100)),
                       [binding(m, "OnCustomizeBusBtnClick", component="StoreManager")], size=40),
                button("BuyButton", "BUY", rect((1, 0), pos=(-260, 110), size=(380, 120)),
                       [binding(m, "OnBuyBusBtnClick", component="StoreManager")], spr="ui_button_accent", size=50,
                       active=False),
                image("PriceBox", rect((1, 0), pos=(-260, 250), size=(380, 100)), WHITE, "ui_panel", active=False,
                      children=[text("Caption", "PRICE", 26, rect((0, 0.5), pos=(80, 0), size=(140, 60)), bold=False,
                                     colour=MUTED),
                                text("Price", "0", 44, rect((1, 0.5), pos=(-120, 0), size=(220, 70)), colour=ACCENT)]),
                image("NotEnoughCash", stretch(), DIM, active=False, children=[
                    image("Window", rect((0.5, 0.5), size=(900, 380)), WHITE, "ui_window", children=[
                        text("Message", "Not enough cash!", 60, rect((0.5, 1), pos=(0, -100), size=(860, 90))),
                        text("Hint", "Win levels to earn more.", 34, rect((0.5, 1), pos=(0, -180), size=(860, 60)),
                             bold=False, colour=MUTED),
                        button("OkButton", "OK", rect((0.5, 0), pos=(0, 80), size=(260, 96)),
                               [binding(m, "OnBackBtnClick", component="StoreManager")], spr="ui_button_accent", size=42,
                               main=True)])]),
            ]),
            image("CustomizePanel", rect((0.5, 0), pos=(0, 220), size=(900, 400)), WHITE, "ui_window", active=False,
                  children=[image("Window", stretch(), [0, 0, 0, 0], children=[
                      text("Title", "PAINT", 52, rect((0.5, 1), pos=(0, -55), size=(600, 80)))] + swatches + [
                      image("Marker", rect((0.5, 0.5), size=(150, 150)), WHITE, "ui_swatch_ring", active=False),
                      button("DoneButton", "DONE", rect((0.5, 0), pos=(0, 70), size=(260, 90)),
                             [binding(m, "OnDoneButtonClick", component="StoreManager")], spr="ui_button_accent",
                             size=40, main=True)])]),
            image("Cash", rect((1, 1), pos=(-250, -90), size=(400, 96)), WHITE, "ui_panel", children=[
                text("Caption", "CASH", 28, rect((0, 0.5), pos=(80, 0), size=(130, 60)), bold=False, colour=MUTED),
                text("Value", "0", 44, rect((1, 0.5), pos=(-130, 0), size=(240, 70)), colour=ACCENT)]),
            loading_panel("/StoreCanvas/LoadingPanel"),
        ]),
    ]
    # The DONE button sits at the panel's bottom edge; push it a little below the swatches.
    write_scene("Store", objects, "The bus store: turntable, catalogue, stats, buying, painting, select.")


def materials():
    with open(os.path.join(ROOT, "materials", "frontend_turntable.json"), "w") as f:
        json.dump({"shader": "Standard", "color": [0.16, 0.19, 0.26, 1]}, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    write_sprites()
    materials()
    startup()
    main_menu()
    level_selection()
    store()
