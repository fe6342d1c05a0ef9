"""The materials of the level, the stations and the buses (assets/materials/*.json)."""
import json
import os

SOLID = {
    "roof_grey": (0.55, 0.56, 0.6), "roof_red": (0.72, 0.3, 0.24), "roof_dark": (0.3, 0.32, 0.36),
    "roof_green": (0.36, 0.55, 0.42),
    "trunk": (0.45, 0.3, 0.2), "leaves_1": (0.36, 0.66, 0.3), "leaves_2": (0.25, 0.55, 0.33),
    "leaves_3": (0.55, 0.72, 0.28),
    "metal_dark": (0.22, 0.24, 0.27), "metal_light": (0.7, 0.72, 0.75), "wood": (0.62, 0.44, 0.26),
    "shelter_frame": (0.12, 0.42, 0.75), "sign_blue": (0.1, 0.35, 0.8), "sign_white": (0.95, 0.95, 0.95),
    "banner_red": (0.86, 0.2, 0.22), "banner_yellow": (0.98, 0.78, 0.15), "banner_blue": (0.15, 0.45, 0.9),
    "banner_green": (0.2, 0.7, 0.35), "cone_orange": (1.0, 0.45, 0.08), "white_paint": (0.96, 0.96, 0.96),
    "yellow_paint": (0.98, 0.82, 0.1), "concrete": (0.72, 0.71, 0.68), "flower_pink": (0.95, 0.4, 0.65),
    "flower_yellow": (1.0, 0.85, 0.2), "soil": (0.4, 0.28, 0.18), "stall_white": (0.95, 0.93, 0.88),
    "skin_1": (0.96, 0.78, 0.62), "skin_2": (0.72, 0.5, 0.34), "skin_3": (0.5, 0.34, 0.22),
    "hair_dark": (0.15, 0.1, 0.08), "hair_blond": (0.85, 0.7, 0.35),
    "trousers_blue": (0.18, 0.25, 0.45), "trousers_dark": (0.15, 0.15, 0.18), "trousers_tan": (0.62, 0.52, 0.36),
    "shirt_red": (0.9, 0.2, 0.2), "shirt_yellow": (1.0, 0.8, 0.1), "shirt_green": (0.2, 0.75, 0.35),
    "shirt_blue": (0.2, 0.5, 0.95), "shirt_purple": (0.6, 0.3, 0.85), "shirt_orange": (1.0, 0.5, 0.1),
    "shirt_pink": (1.0, 0.45, 0.7), "shirt_white": (0.95, 0.95, 0.95),
    "bus_trim": (0.13, 0.14, 0.16), "tyre": (0.1, 0.1, 0.11), "hub": (0.75, 0.76, 0.78),
}
UNLIT = {"lamp_glow": (1.0, 0.93, 0.7), "bus_headlight": (1.0, 0.97, 0.85), "bus_taillight": (0.75, 0.08, 0.06),
         "bus_brakelight": (1.0, 0.12, 0.08), "bus_reverselight": (1.0, 1.0, 1.0),
         "minimap_road": (0.92, 0.93, 0.95), "minimap_player": (1.0, 0.8, 0.1), "minimap_rival": (0.9, 0.2, 0.2)}
TEXTURED = {"road": "road", "kerb": "kerb", "pavement": "pavement", "grass": "grass", "chequer": "chequer",
            **{"facade_%d" % i: "facade_%d" % i for i in range(1, 7)}}
TRANSPARENT = {"shelter_glass": (0.75, 0.88, 0.97, 0.45)}

SHIRTS = ["shirt_red", "shirt_yellow", "shirt_green", "shirt_blue", "shirt_purple", "shirt_orange", "shirt_pink",
          "shirt_white"]
# Each bus template owns its body and glass: the store re-textures these for the chosen paint.
BUS_PAINT = {"bus1": 1, "bus2": 1, "bus3": 1, "ai_bus1": 2, "ai_bus2": 3, "ai_bus3": 4}


def write(root, name, data):
    path = os.path.join(root, "materials", name + ".json")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def write_all(root):
    for name, rgb in SOLID.items():
        write(root, name, {"shader": "Standard", "color": [*rgb, 1.0]})
    for name, rgb in UNLIT.items():
        write(root, name, {"shader": "Unlit", "color": [*rgb, 1.0]})
    for name, texture in TEXTURED.items():
        write(root, name, {"shader": "Standard", "mainTexture": "textures/" + texture})
    for name, rgba in TRANSPARENT.items():
        write(root, name, {"shader": "Transparent/Diffuse", "color": list(rgba)})
    for bus, paint in BUS_PAINT.items():
        model = bus[-4:]  # bus1, bus2, bus3
        write(root, bus + "_body", {"shader": "Standard", "mainTexture": "textures/%s_body_%d" % (model, paint)})
        write(root, bus + "_glass", {"shader": "Transparent/Diffuse",
                                     "mainTexture": "textures/%s_glass_%d" % (model, paint)})
