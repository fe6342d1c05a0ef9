"""The kit motorbikes: the player's bike (resources/PlayerVehicles/KitMotorbike) and three AI bikes
(templates/AIMotorbike1..3), each with its rider sitting on the chassis that leans into bends. They
share the wheel effects, nitro flames and sounds of the kit cars. Speeds are in miles per hour."""
from cars import BODY_COLORS, RIM_COLORS, nitro_flame, racer_components, wheel_effects, write
from components import asset, box_collider, obj, piece, ref, scenery
import rider

BARS = (0, 1.02, 0.45)  # the handlebars' centre on the chassis
BIKE = dict(mass=230, radius=0.33, suspension=0.16, front=0.74, rear=-0.7)
LOOKS = {
    # name: body colour, suit colour, handling overrides
    "KitMotorbike": ([1, 1, 1, 1], [0.15, 0.17, 0.22, 1], {}),
    "AIMotorbike1": ([0.9, 0.22, 0.18, 1], [0.2, 0.2, 0.22, 1], {}),
    "AIMotorbike2": ([0.2, 0.45, 0.95, 1], [0.85, 0.85, 0.88, 1], {"engineTorque": 960}),
    "AIMotorbike3": ([0.25, 0.75, 0.3, 1], [0.95, 0.75, 0.2, 1], {"engineTorque": 980, "maxSteerAngle": 29}),
}
PLAYER_BIKES = ["KitMotorbike"]
DISPLAY_NAMES = {"KitMotorbike": "Kit Motorbike", **{"AIMotorbike%d" % n: "Kit Motorbike" for n in (1, 2, 3)}}
HANDLING = {"topSpeed": 105, "engineTorque": 1000, "brakeTorque": 1000, "maxSteerAngle": 30, "boost": 1200,
            "brakeForce": 3000, "numberOfGears": 6, "downforce": 60, "steerHelper": 0.5, "traction": 0.5,
            "leanAmount": 60, "maxLeanAngle": 40, "leanDamping": 2.5, "maxWheelieAngle": 25, "maxStoppieAngle": 15,
            "nitroStrength": 5, "nitroAddedSpeed": 20, "slipstreamStrength": 2.5, "slipstreamRayLength": 20,
            "slipstreamRayHeight": 0.5, "enableNitro": True, "enableSlipstream": True}


def body_material(name):
    return "materials/%s_body" % name.lower()


def suit_material(name):
    return "materials/%s_suit" % name.lower()


def wheel_mesh(name, z, r, rim):
    pieces = [piece("cylinder", (0, 0, 0), (r * 2, 0.14, r * 2), 0, rotation=(0, 0, 90), solid=False),
              piece("cylinder", (0, 0, 0), (0.3, 0.15, 0.3), 1, rotation=(0, 0, 90), solid=False)]
    return obj(name, [scenery(pieces, ["materials/tyre", rim], static=False, collide=False)], position=(0, BIKE["radius"], z))


def chassis(name):
    """The body and rider that lean together: tank, seat, fairing, forks, and the rider (rider.py) with
    its hands on the handlebar grips and its feet on the pegs."""
    bike = [
        piece("box", (0, 0.62, 0.05), (0.34, 0.3, 1.0), 0, solid=False),        # frame and tank
        piece("box", (0, 0.8, -0.35), (0.3, 0.1, 0.6), 1, solid=False),         # seat
        piece("box", (0, 0.86, 0.52), (0.4, 0.34, 0.32), 0, rotation=(-20, 0, 0), solid=False),  # fairing
        piece("box", (0, 0.55, 0.66), (0.08, 0.5, 0.08), 2, rotation=(-25, 0, 0), solid=False),  # forks
        piece("box", (0, 0.5, -0.62), (0.1, 0.12, 0.5), 2, solid=False),        # swing arm
        piece("box", (0.12, 0.42, -0.45), (0.1, 0.1, 0.5), 2, solid=False),     # exhaust
        piece("box", (0, 0.92, 0.7), (0.16, 0.1, 0.03), 3, solid=False),        # headlight
    ]
    lights = [piece("box", (0, 0.78, -0.72), (0.16, 0.07, 0.03), 0, solid=False)]
    materials = [body_material(name), "materials/car_glass", "materials/bus_trim", "materials/bus_headlight"]
    rider_materials = [suit_material(name), body_material(name), "materials/tyre", "materials/car_glass"]
    return obj("Chassis", [scenery(bike, materials, static=False, collide=False)], children=[
        obj("Handlebars", [scenery([piece("box", (0, 0, 0), (0.62, 0.04, 0.04), 0, solid=False)], ["materials/bus_trim"],
                                   static=False, collide=False)], position=BARS, children=rider.grip_targets(BARS)),
        obj("BrakeLights", [scenery(lights, ["materials/bus_brakelight"], static=False, collide=False)], active=False),
        *rider.peg_targets(),
        rider.rider("/" + name, rider_materials),
    ])


def bike_object(name, overrides, player):
    b = BIKE
    r, susp = b["radius"], b["suspension"]
    controller = {"type": "Kestrel::Motorbike_Controller", "_speedUnit": "MPH", "centerOfMass": [0, 0.35, 0.0],
                  "engineAudioSource": ref("/%s/EngineSound" % name, "AudioSource"),
                  "nitroAudioSource": ref("/%s/NitroSound" % name, "AudioSource"),
                  "engineSound": asset("sounds/cues/engine_loop"), "nitroSound": asset("sounds/cues/nitro_loop"),
                  "crashSounds": [asset("sounds/cues/impact_%d" % k) for k in (1, 2, 3)],
                  "chassis": ref("/%s/Chassis" % name), "handlebars": ref("/%s/Chassis/Handlebars" % name),
                  "brakelightGroup": ref("/%s/Chassis/BrakeLights" % name), "nitroGroup": ref("/%s/Nitro" % name),
                  "controllable": False, **HANDLING, **overrides}
    wheels, meshes = [], []
    for label, z in (("Front", b["front"]), ("Rear", b["rear"])):
        collider = {"type": "WheelCollider", "radius": r, "suspensionDistance": susp,
                    "suspensionSpring": {"spring": 60000, "damper": 4500, "targetPosition": 0.5},
                    "forwardFriction": {"extremumSlip": 0.4, "extremumValue": 1.0, "asymptoteSlip": 0.8,
                                        "asymptoteValue": 0.6, "stiffness": 1.0},
                    "sidewaysFriction": {"extremumSlip": 0.2, "extremumValue": 1.2, "asymptoteSlip": 0.5,
                                         "asymptoteValue": 0.85, "stiffness": 1.0}}
        wheels.append(obj("Wheel" + label, [collider] + wheel_effects(), position=(0, r + susp * 0.5, z)))
        meshes.append(wheel_mesh(label, z, r, "materials/hub"))
        controller[label.lower() + "WheelTransform"] = ref("/%s/WheelMeshes/%s" % (name, label))
        controller[label.lower() + "WheelCollider"] = ref("/%s/Wheels/Wheel%s" % (name, label), "WheelCollider")
    components = racer_components(b["mass"], controller, DISPLAY_NAMES.get(name, name), player, 1.2)
    if player:
        components.append({"type": "Kestrel::VehicleLivery", "vehicleName": name,
                           "bodyMaterial": asset(body_material(name)), "rimMaterial": asset("materials/hub"),
                           "bodyColors": BODY_COLORS, "rimColors": RIM_COLORS})
    children = [
        chassis(name),
        obj("Collider", [box_collider((0.45, 0.55, 1.9), center=(0, 0.72, 0))]),
        obj("Wheels", children=wheels),
        obj("WheelMeshes", children=meshes),
        obj("Nitro", children=[nitro_flame("Flame", 0.12, -0.75)]),
        obj("EngineSound", [{"type": "AudioSource", "volume": 0.6, "spatialBlend": 1.0, "minDistance": 3.0,
                             "playOnAwake": False}], position=(0, 0.5, 0)),
        obj("NitroSound", [{"type": "AudioSource", "volume": 0.0, "spatialBlend": 1.0, "minDistance": 3.0,
                            "playOnAwake": False}], position=(0, 0.5, -0.7)),
        obj("MinimapMarker", [scenery([piece("box", (0, 4.0, 0), (14, 0.4, 20), 0, solid=False)],
                                      ["materials/minimap_player" if player else "materials/minimap_rival"],
                                      static=False, collide=False, shadows=False)], layer="Minimap"),
        obj("CameraDriver", [{"type": "Kestrel::ChildCameraPosition", "mode": "FirstPerson"}],
            position=(0, 1.45, 0.2)),
        obj("CameraFront", [{"type": "Kestrel::ChildCameraPosition", "mode": "Fixed"}],
            position=(0, 1.0, 1.2), rotation=(6, 0, 0)),
    ]
    return obj(name, components, children=children, tag="Player" if player else None, layer="Default")


def write_all(root):
    for name, (paint, suit, _) in LOOKS.items():
        write(root, "%s.json" % body_material(name), {"shader": "Standard", "color": paint})
        write(root, "%s.json" % suit_material(name), {"shader": "Standard", "color": suit})
    for name in PLAYER_BIKES:
        write(root, "resources/PlayerVehicles/%s.json" % name, bike_object(name, LOOKS[name][2], True))
    for n in (1, 2, 3):
        name = "AIMotorbike%d" % n
        write(root, "templates/%s.json" % name, bike_object(name, LOOKS[name][2], False))


if __name__ == "__main__":
    import os
    import sys
    write_all(os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else
                              os.path.join(os.path.dirname(__file__), "..", "..", "assets")))
