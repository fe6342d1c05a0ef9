#!/usr/bin/env python3
"""Writes tests/assets/cars: a flat test ground with parallel strips of road, kerb, grass and dirt,
the kit car and an AI car on them (both left to the test's inputs), the surface table and the
skidmark builder. Textures and sounds stay out (plain colours, silent cars), so that the root is
small; its handling is the game's own.

    python3 tools/city/test_track.py
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import cars  # noqa: E402
from components import asset, box_collider, obj, piece, scenery  # noqa: E402

REPO = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
ROOT = os.path.join(REPO, "tests", "assets", "cars")
LENGTH = 1600.0  # every strip runs from z = -50 along +z
# name, physic material, centre x, width, colour
STRIPS = [("Road", "Road", 0.0, 30.0, (0.3, 0.3, 0.32)), ("Kerb", "Kerb", 16.0, 2.0, (0.85, 0.2, 0.2)),
          ("Grass", "Grass", 37.0, 40.0, (0.35, 0.6, 0.3)), ("Dirt", "Dirt", 67.0, 20.0, (0.5, 0.38, 0.25))]
COLOURS = {"kitcar_body": (0.9, 0.22, 0.27), "ai_car1_body": (0.18, 0.5, 0.93), "car_glass": (0.12, 0.16, 0.22),
           "bus_trim": (0.13, 0.14, 0.16), "bus_headlight": (1.0, 0.97, 0.85), "bus_brakelight": (1.0, 0.12, 0.08),
           "tyre": (0.1, 0.1, 0.11), "hub": (0.75, 0.76, 0.78), "minimap_player": (1.0, 0.8, 0.1),
           "minimap_rival": (0.9, 0.2, 0.2)}


def strip(name, material, x, width, tile=400.0):
    # Tiles: one very long box loses precision in the wheel rays far from its centre. Each tile
    # shows as a flat slab of the surface's colour.
    tiles = []
    z = -50.0
    while z < LENGTH - 50.0:
        look = scenery([piece("box", (0, 0.49, 0), (width, 0.02, tile), 0, solid=False)],
                       ["materials/strip_" + name.lower()], collide=False, shadows=False)
        tiles.append(obj("Tile%d" % len(tiles), [box_collider((width, 1, tile)) |
                                                 {"sharedMaterial": asset("physicMaterials/" + material)}, look],
                         position=(x, -0.5, z + tile / 2)))
        z += tile
    return obj(name, children=tiles, layer="Track")


def main():
    with open(os.path.join(REPO, "assets", "project.json")) as f:
        project = json.load(f)
    project["buildList"] = ["SurfaceStrips"]
    cars.write(ROOT, "project.json", project)
    for name, _, _, _, rgb in STRIPS:
        cars.write(ROOT, "materials/strip_%s.json" % name.lower(), {"shader": "Standard", "color": [*rgb, 1.0]})
    for name, rgb in COLOURS.items():
        cars.write(ROOT, "materials/%s.json" % name, {"shader": "Standard", "color": [*rgb, 1.0]})
    for name in ("dust", "tyre_smoke", "nitro_flame", "kitcar_rim"):
        cars.write(ROOT, "materials/%s.json" % name, cars.MATERIALS[name])
    cars.write(ROOT, "materials/skidmark.json", {"shader": "Transparent/Diffuse", "color": [0.08, 0.08, 0.09, 1]})
    cars.write_effects(ROOT)
    cars.write(ROOT, "templates/KitCar.json", cars.car_object("KitCar", "materials/kitcar_body", {}, True, sounds=False))
    cars.write(ROOT, "templates/AICar.json", cars.car_object("AICar", "materials/ai_car1_body", {}, False,
                                                             sounds=False))
    objects = [obj("Sun", [{"type": "Light", "lightType": "Directional", "intensity": 1.1}], rotation=(50, -30, 0)),
               obj("InputManager", [{"type": "Kestrel::InputManager"}]),
               cars.surface_table(sounds=False), cars.skidmarks()]
    objects += [strip(*s[:4]) for s in STRIPS]
    # The cars stand still until a test hands them control; each has its own lane.
    objects.append({"template": "templates/KitCar", "name": "KitCar",
                    "transform": {"position": [-11.0, 0.1, 0.0]}})
    objects.append({"template": "templates/AICar", "name": "Leader", "transform": {"position": [-1.0, 0.1, 20.0]}})
    objects.append({"template": "templates/AICar", "name": "Follower", "transform": {"position": [-1.0, 0.1, 0.0]}})
    objects.append({"template": "templates/AICar", "name": "Solo", "transform": {"position": [8.0, 0.1, 0.0]}})
    objects.append({"template": "templates/AICar", "name": "OffRoad", "transform": {"position": [37.0, 0.1, 0.0]}})
    minimap = 1 << 10  # the cars' map markers float above them on their own layer
    objects.append(obj("Camera", [{"type": "Camera", "fieldOfView": 60, "cullingMask": ~minimap}],
                       tag="MainCamera",
                       position=(-14, 6, -12), rotation=(14, 35, 0)))
    cars.write(ROOT, "scenes/SurfaceStrips.scene.json", {"objects": objects})
    print("wrote", ROOT)


if __name__ == "__main__":
    main()
