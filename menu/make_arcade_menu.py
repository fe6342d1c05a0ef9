#!/usr/bin/env python3
"""Writes the race kit's arcade menu scene "ArcadeMenu" in the front end's look: choosers for the
track, vehicle, race type, laps, opponents and AI difficulty on the left, the chosen car on a
slowly turning turntable, paint and rim swatches, the kit currency, buy and race buttons.
Run from the repository root after the vehicles exist: python3 menu/make_arcade_menu.py

The tracks and vehicles are data: adding a track is one line of TRACKS."""
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "frontend"))
sys.path.insert(0, os.path.join(HERE, "..", "tools", "city"))
import make_frontend_assets as fe  # noqa: E402  (the menus' look: panels, buttons, texts)
import cars  # noqa: E402

# (name the last choice is stored under, shown name, scene)
TRACKS = [
    ("ArcadeCity", "CITY", "ArcadeCity"),
    ("ArcadeLake", "LAKE", "ArcadeLake"),
]
# (template under resources/PlayerVehicles, shown name, price in kit currency, a vehicle of the game)
VEHICLES = [
    ("KitCar", "KIT CAR", 0, False),
    ("KitCarGT", "KIT CAR GT", 25000, False),
    ("Bus1", "CITY BUS", 0, True),
    ("Bus2", "METRO EXPRESS", 0, True),
    ("Bus3", "COACH", 0, True),
    ("KitMotorbike", "KIT MOTORBIKE", 0, False),
]
BUS_NAMES = ["Bus1", "Bus2", "Bus3"]  # the store's catalogue order
RIM_PRICES = [0, 2000, 5000, 8000]
M = "/ArcadeMenu"
P = "/ArcadeCanvas/Panel"


def without_behaviour(o):
    """Drops the kit's behaviour (the rider's IK and its viewer) from a display copy: its references point
    into the template, and on the turntable the rider keeps the rest pose it was built in."""
    o["components"] = [c for c in o.get("components", []) if not c["type"].startswith("Kestrel::")]
    for child in o.get("children", []):
        without_behaviour(child)


def display_vehicle(index, name):
    """The look of the vehicle template (body, wheels, lights) without its physics, with its livery."""
    with open(os.path.join(fe.ROOT, "resources", "PlayerVehicles", name + ".json")) as f:
        vehicle = json.load(f)
    keep = [c for c in vehicle["children"] if c["name"] in ("Body", "Chassis", "WheelMeshes", "BrakeLights")]
    for part in keep:
        without_behaviour(part)
    liveries = [c for c in vehicle["components"] if c["type"] == "Kestrel::VehicleLivery"]
    o = {"name": name, "active": index == 0, "transform": {"position": [0, 0, 0]}, "children": keep}
    if liveries:
        o["components"] = [dict(liveries[0], enabled=False)]  # the menu applies it
    return o


def stepper(key, label, operation, y):
    """A row: label, left arrow, value, right arrow. The arrows fade out for a race type that does
    not heed the row."""
    r = fe.rect
    arrows = [
        fe.button(key + "Prev", None, r((0, 1), pos=(360, y), size=(80, 80)), [fe.binding(M, operation, -1, "Kestrel::ArcadeMenu")],
                  extra=[fe.image("Icon", fe.stretch(12), fe.WHITE, "ui_arrow_left")]),
        fe.button(key + "Next", None, r((0, 1), pos=(840, y), size=(80, 80)), [fe.binding(M, operation, 1, "Kestrel::ArcadeMenu")],
                  extra=[fe.image("Icon", fe.stretch(12), fe.WHITE, "ui_arrow_right")]),
    ]
    for arrow in arrows:
        arrow["components"].append({"type": "CanvasGroup"})
    return [
        fe.text(key + "Label", label, 32, r((0, 1), pos=(60, y), size=(300, 70), pivot=(0, 0.5)), align="MiddleLeft",
                colour=fe.MUTED),
        arrows[0],
        fe.text(key + "Value", "-", 36, r((0, 1), pos=(600, y), size=(380, 70))),
        arrows[1],
    ]


def swatch_row(prefix, colours, operation, y, caption):
    r = fe.rect
    row = [fe.text(prefix + "Caption", caption, 30, r((1, 0), pos=(-760, y), size=(260, 60)), align="MiddleLeft",
                   colour=fe.MUTED)]
    for k, colour in enumerate(colours):
        b = fe.button("%s%d" % (prefix, k + 1), None, r((1, 0), pos=(-560 + k * 100, y), size=(86, 86)),
                      [fe.binding(M, operation, k + 1, "Kestrel::ArcadeMenu")], spr="ui_option_unselected")
        b["children"] = [fe.image("Swatch", fe.stretch(12), colour)]
        row.append(b)
    return row


def arcade_menu():
    r = fe.rect
    rows = []
    for i, (key, label, op) in enumerate([("Track", "TRACK", "OnTrackBtnClick"), ("Vehicle", "VEHICLE", "OnVehicleBtnClick"),
                                          ("RaceType", "RACE", "OnRaceTypeBtnClick"), ("Laps", "LAPS", "OnLapsBtnClick"),
                                          ("Opponents", "OPPONENTS", "OnOpponentsBtnClick"),
                                          ("Difficulty", "AI", "OnDifficultyBtnClick")]):
        rows += stepper(key, label, op, -80 - i * 105)
    chooser = fe.image("Chooser", r((0, 0.5), pos=(530, 40), size=(940, 700)), fe.WHITE, "ui_panel", children=rows)
    rim_swatches = [[0.75, 0.75, 0.78, 1], [0.12, 0.12, 0.14, 1], [0.95, 0.75, 0.25, 1], [0.9, 0.2, 0.2, 1]]
    custom = (swatch_row("Color", cars.BODY_COLORS, "OnColorBtnClick", 330, "PAINT") +
              swatch_row("Rim", cars.RIM_COLORS, "OnRimBtnClick", 220, "RIMS"))
    assert rim_swatches == cars.RIM_COLORS
    texts = [
        fe.text("ColorText", "", 26, r((1, 0), pos=(-310, 400), size=(300, 40)), bold=False, colour=fe.MUTED),
        fe.text("RimText", "", 26, r((1, 0), pos=(-110, 220), size=(180, 40)), bold=False, colour=fe.MUTED),
        fe.text("Price", "", 34, r((1, 0), pos=(-560, 120), size=(560, 60))),
        fe.text("Message", "", 32, r((0.5, 0), pos=(0, 40), size=(1400, 60)), colour=fe.ACCENT),
    ]
    buttons = [
        fe.button("RaceButton", "RACE", r((1, 0), pos=(-200, 120), size=(320, 120)),
                  [fe.binding(M, "OnRaceBtnClick", component="Kestrel::ArcadeMenu")], spr="ui_button_accent", size=54,
                  main=True),
        fe.button("BuyButton", "BUY", r((1, 0), pos=(-200, 120), size=(320, 120)),
                  [fe.binding(M, "OnBuyBtnClick", component="Kestrel::ArcadeMenu")], spr="ui_button_accent", size=54,
                  active=False),
    ]
    currency = fe.image("Currency", r((1, 1), pos=(-250, -90), size=(400, 96)), fe.WHITE, "ui_panel", children=[
        fe.text("Caption", "CREDITS", 26, r((0, 0.5), pos=(90, 0), size=(150, 60)), bold=False, colour=fe.MUTED),
        fe.text("Value", "0", 40, r((1, 0.5), pos=(-130, 0), size=(240, 70)), colour=fe.ACCENT)])
    # The free screen beside the chooser, under the title and the credits, over the paint texts: the
    # camera frames the vehicle on show inside it. Its edges follow the panels they keep clear of.
    view = fe.obj("TurntableView", [r((0, 0), (1, 1), pos=(1020, 440), size=(-1050, -600), pivot=(0, 0))])
    panel = fe.obj("Panel", [fe.stretch()], fe.header("ARCADE", M, component="Kestrel::ArcadeMenu") +
                   [chooser, currency, view] + custom + texts + buttons)
    t = P + "/Chooser/"
    manager = {
        "type": "Kestrel::ArcadeMenu",
        "tracks": [{"trackName": n, "displayName": d, "sceneName": s} for n, d, s in TRACKS],
        "vehicles": [dict({"vehicleName": n, "displayName": d, "price": p, "fromGame": g,
                           "displayObj": {"ref": "/Turntable/Vehicles/" + n}},
                          **({"livery": {"ref": "/Turntable/Vehicles/" + n, "component": "Kestrel::VehicleLivery"}}
                             if not g else {}))
                     for n, d, p, g in VEHICLES],
        "rimPrices": RIM_PRICES,
        "turntable": {"ref": "/Turntable/Vehicles"}, "turnSpeed": 12.0,
        "currencyText": {"ref": P + "/Currency/Value", "component": "Text"},
        "priceText": {"ref": P + "/Price", "component": "Text"},
        "colorText": {"ref": P + "/ColorText", "component": "Text"},
        "rimText": {"ref": P + "/RimText", "component": "Text"},
        "messageText": {"ref": P + "/Message", "component": "Text"},
        "buyButton": {"ref": P + "/BuyButton"}, "raceButton": {"ref": P + "/RaceButton"},
        "lapsArrows": [{"ref": t + "Laps" + side, "component": "CanvasGroup"} for side in ("Prev", "Next")],
        "opponentsArrows": [{"ref": t + "Opponents" + side, "component": "CanvasGroup"} for side in ("Prev", "Next")],
    }
    for key, field in [("Track", "trackText"), ("Vehicle", "vehicleText"), ("RaceType", "raceTypeText"),
                       ("Laps", "lapsText"), ("Opponents", "opponentsText"), ("Difficulty", "difficultyText")]:
        manager[field] = {"ref": t + key + "Value", "component": "Text"}
    objects = [
        {"name": "ArcadeMenu", "components": [manager]},
        {"name": "OwnedBuses", "components": [{"type": "OwnedBuses", "busNames": BUS_NAMES}]},
        *fe.showroom_light(),
        {"name": "Turntable", "transform": {"position": [0, 0, 0]}, "children": [
            {"name": "Floor", "transform": {"position": [0, -0.05, 0], "scale": [16, 0.1, 16]},
             "components": [{"type": "MeshFilter", "mesh": {"asset": "primitive:cylinder"}},
                            {"type": "MeshRenderer", "materials": [{"asset": "materials/frontend_turntable"}]}]},
            {"name": "Vehicles", "children": [display_vehicle(i, v[0]) for i, v in enumerate(VEHICLES)]},
        ]},
        # The camera looks down at the table a little; how far back it stands and how far it is
        # off to the side follows from the vehicle on show and the free screen beside the chooser.
        fe.framed_camera(fe.camera("MenuCamera", (-3.3, 3.4, -11.0), (13, 0, 0), "Skybox", 40), "/Turntable/Vehicles",
                         P + "/TurntableView"),
        fe.canvas("ArcadeCanvas", [panel]),
    ]
    fe.write_scene("ArcadeMenu", objects, "The race kit's arcade menu: track, vehicle, race, paint, rims, race.")


if __name__ == "__main__":
    arcade_menu()
