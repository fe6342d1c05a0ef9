"""The kit cars and what their wheels touch: the player's car (resources/PlayerVehicles/KitCar), three
AI cars (templates/AICar1..3), the physic materials of the ground, the dust, smoke and nitro
particle templates, the surface table and skidmark objects a scene places, and their materials.
The player's car owns its body material, so that repainting it colours nothing else."""
import json
import os

from components import asset, box_collider, obj, piece, ref, rigid_body, scenery

# Body (length, width, height of the lower body), wheel layout and handling of every car. Speeds
# are in miles per hour, the kit's default unit.
CAR = dict(length=4.3, width=1.86, height=0.62, cabin=(2.2, 1.6, 0.55, -0.25), front=1.38, rear=-1.32,
           track=0.84, mass=1250, radius=0.34, suspension=0.22)
LOOKS = {
    # name: body material, handling overrides
    "KitCar": ("materials/kitcar_body", {}),
    "KitCarGT": ("materials/kitcar_gt_body", {"engineTorque": 880, "topSpeed": 118, "maxSteerAngle": 31}),
    "AICar1": ("materials/ai_car1_body", {}),
    "AICar2": ("materials/ai_car2_body", {"engineTorque": 780}),
    "AICar3": ("materials/ai_car3_body", {"engineTorque": 820, "maxSteerAngle": 31}),
}
# The kit cars the player races (resources/PlayerVehicles): each has its own body and rim
# materials, so the arcade's paint and rims tint that car alone.
PLAYER_CARS = ["KitCar", "KitCarGT"]
# The paints tint a white body (a plain white material or a neutral texture: see
# tools/textures/make_textures.py), so each swatch is the colour the car gets. Red, the kit car's
# own look, is the default.
BODY_COLORS = [[0.95, 0.25, 0.2, 1], [1, 1, 1, 1], [0.25, 0.5, 1.0, 1], [0.3, 0.85, 0.35, 1], [1.0, 0.8, 0.2, 1],
               [0.35, 0.35, 0.4, 1]]
RIM_COLORS = [[0.75, 0.75, 0.78, 1], [0.12, 0.12, 0.14, 1], [0.95, 0.75, 0.25, 1], [0.9, 0.2, 0.2, 1]]


def rim_material(name):
    return "materials/%s_rim" % name.lower() if name in PLAYER_CARS else "materials/hub"


def livery(name):
    return {"type": "Kestrel::VehicleLivery", "vehicleName": name, "bodyMaterial": asset(LOOKS[name][0]),
            "rimMaterial": asset(rim_material(name)), "bodyColors": BODY_COLORS, "rimColors": RIM_COLORS}


# The AI cars are kit cars in their own paint, and the results table names them so.
DISPLAY_NAMES = {"KitCar": "Kit Car", "KitCarGT": "Kit Car GT", **{"AICar%d" % n: "Kit Car" for n in (1, 2, 3)}}
HANDLING = {"topSpeed": 110, "engineTorque": 800, "brakeTorque": 2000, "handbrakeTourque": 6000,
            "maxSteerAngle": 30, "maxReverseSpeed": 30, "boost": 100, "brakeForce": 9000, "numberOfGears": 6,
            "antiRollAmount": 8000, "downforce": 50, "steerHelper": 0.8, "traction": 0.5,
            "torqueCurve": [[0, 0.85], [0.55, 1.0], [1, 0.9]],
            "nitroStrength": 5, "nitroAddedSpeed": 20, "slipstreamStrength": 2.5, "slipstreamRayLength": 20,
            "slipstreamRayHeight": 0.5}

# Ground surfaces: physic material name -> (dynamic friction, static friction).
PHYSIC = {"Road": (0.6, 0.65), "Kerb": (0.6, 0.65), "Grass": (0.5, 0.55), "Dirt": (0.5, 0.55)}
# The surface table of a scene: (label, physic material, type, particle, sound, skidmarks, penalty, drag)
SURFACES = [
    ("Road", "Road", "OnRoad", "templates/effects/TyreSmoke", "sounds/cues/skid_road", True, False, 0.0),
    ("Kerb", "Kerb", "OnRoad", "templates/effects/TyreSmoke", "sounds/cues/skid_road", True, False, 0.0),
    ("Grass", "Grass", "OffRoad", "templates/effects/Dust", "sounds/cues/skid_gravel", False, False, 0.14),
    ("Dirt", "Dirt", "OffRoad", "templates/effects/Dust", "sounds/cues/skid_gravel", True, True, 0.08),
]


def write(root, relative, data):
    path = os.path.join(root, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


# ---- scene objects --------------------------------------------------------------------------

def surface_table(drag=True, sounds=True):
    """The scene's SurfaceManager. Without `drag` the surfaces only show (the bus levels, whose buses
    the vehicle package drives)."""
    entries = []
    for label, material, kind, particle, sound, marks, penalty, resistance in SURFACES:
        entry = {"surfaceName": label, "surfaceType": kind, "physicMaterial": asset("physicMaterials/" + material),
                 "skidParticle": asset(particle), "allowSkidmark": marks, "isPenaltySurface": penalty,
                 "rollingResistance": resistance if drag else 0.0}
        if sounds:
            entry["skidSound"] = asset(sound)
        entries.append(entry)
    return obj("SurfaceManager", [{"type": "Kestrel::SurfaceManager", "physicMaterialSurface": entries}])


def skidmarks():
    return obj("Skidmarks", [{"type": "Kestrel::Skidmark", "skidmarksMaterial": asset("materials/skidmark")}])


def wheel_effects():
    """What a wheel needs for its surface effects: the Wheels component and a skid sound source."""
    return [{"type": "Kestrel::Wheels"},
            {"type": "AudioSource", "loop": True, "playOnAwake": False, "volume": 0.0, "spatialBlend": 1.0,
             "minDistance": 4.0}]


# ---- the cars -------------------------------------------------------------------------------

def wheel_mesh(name, x, z, r, rim="materials/hub"):
    pieces = [piece("cylinder", (0, 0, 0), (r * 2, 0.24, r * 2), 0, rotation=(0, 0, 90), solid=False),
              piece("cylinder", (0.015 if x > 0 else -0.015, 0, 0), (0.42, 0.25, 0.42), 1, rotation=(0, 0, 90),
                    solid=False)]
    return obj(name, [scenery(pieces, ["materials/tyre", rim], static=False, collide=False)],
               position=(x, r, z))


def body(c, material):
    length, width, height = c["length"], c["width"], c["height"]
    cl, cw, ch, cz = c["cabin"]
    base = 0.3
    pieces = [
        piece("box", (0, base + height / 2, 0), (width, height, length), 0, solid=False),
        piece("box", (0, base + height + ch / 2, cz), (cw, ch, cl), 1, solid=False),  # glasshouse
        piece("box", (0, base + height + ch + 0.03, cz), (cw - 0.1, 0.06, cl - 0.3), 0, solid=False),  # roof
        piece("box", (0, base + height + 0.05, -length / 2 + 0.15), (width - 0.1, 0.08, 0.3), 2,
              solid=False),  # rear wing
    ]
    lights = [piece("box", (s * (width / 2 - 0.25), base + height - 0.15, length / 2 + 0.01), (0.34, 0.12, 0.03), 3,
                    solid=False) for s in (-1, 1)]
    return obj("Body", [scenery(pieces + lights, [material, "materials/car_glass", "materials/bus_trim",
                                                   "materials/bus_headlight"], static=False, collide=False)])


def nitro_flame(name, x, z):
    return obj(name, [{"type": "ParticleSystem", "materials": [asset("materials/nitro_flame")], "emitting": False,
                       "emissionRate": 0, "startLifetime": 0.25, "startSpeed": 6.0, "startSize": 0.28,
                       "endSizeFactor": 0.3, "startColor": [0.45, 0.7, 1.0, 0.95], "coneAngle": 6,
                       "shapeRadius": 0.04, "maxParticles": 60, "castShadows": False}],
               position=(x, 0.42, z), rotation=(0, 180, 0))


def racer_components(mass, controller, display_name, player, wander):
    """What makes a kit vehicle a racer: its body, controller, record, progress and both drivers (the
    AI one switched off on the player's vehicle)."""
    components = [rigid_body(mass, drag=0.01, angular_drag=0.0), controller,
                  {"type": "Kestrel::Statistics", "racerDetails": {"vehicleName": display_name}},
                  {"type": "Kestrel::ProgressTracker"},
                  {"type": "Kestrel::OpponentControl", "enabled": not player, "sensorHeight": 0.55,
                   "steerSensitivity": 0.03, "maxWanderDistance": wander, "cautionAngle": 40.0}]
    if player:
        components.append({"type": "Kestrel::PlayerControl"})
    return components


def car_object(name, material, overrides, player, sounds=True):
    c = CAR
    r, susp = c["radius"], c["suspension"]
    half = c["length"] / 2
    wheels, meshes = [], []
    controller = {"type": "Kestrel::Car_Controller", "_propulsion": "RWD", "_speedUnit": "MPH",
                  "centerOfMass": [0, 0.32, 0.05], "rigid": ref("/%s" % name, "RigidBody"),
                  "engineAudioSource": ref("/%s/EngineSound" % name, "AudioSource"),
                  "nitroAudioSource": ref("/%s/NitroSound" % name, "AudioSource"),
                  "engineSound": asset("sounds/cues/engine_loop"), "nitroSound": asset("sounds/cues/nitro_loop"),
                  "crashSounds": [asset("sounds/cues/impact_%d" % k) for k in (1, 2, 3)],
                  "brakelightGroup": ref("/%s/BrakeLights" % name), "nitroGroup": ref("/%s/Nitro" % name),
                  "enableNitro": True, "enableSlipstream": True, "controllable": False,
                  **HANDLING, **overrides}
    if not sounds:
        for key in ("engineSound", "nitroSound", "crashSounds"):
            del controller[key]
    for label, x, z in (("FL", -c["track"], c["front"]), ("FR", c["track"], c["front"]),
                        ("RL", -c["track"], c["rear"]), ("RR", c["track"], c["rear"])):
        collider = {"type": "WheelCollider", "radius": r, "suspensionDistance": susp,
                    "suspensionSpring": {"spring": 25000, "damper": 2000, "targetPosition": 0.5},
                    "forwardFriction": {"extremumSlip": 0.4, "extremumValue": 1.0, "asymptoteSlip": 0.8,
                                        "asymptoteValue": 0.6, "stiffness": 1.0},
                    "sidewaysFriction": {"extremumSlip": 0.2, "extremumValue": 1.1, "asymptoteSlip": 0.5,
                                         "asymptoteValue": 0.8, "stiffness": 1.0}}
        wheels.append(obj("Wheel" + label, [collider] + wheel_effects(), position=(x, r + susp * 0.5, z)))
        meshes.append(wheel_mesh(label, x, z, r, rim_material(name)))
        controller[label + "_Wheel"] = ref("/%s/WheelMeshes/%s" % (name, label))
        controller[label + "_WheelCollider"] = ref("/%s/Wheels/Wheel%s" % (name, label), "WheelCollider")
    top = 0.3 + c["height"]
    components = racer_components(c["mass"], controller, DISPLAY_NAMES.get(name, name), player, 1.5)
    if player:
        components.append(livery(name))
    brake_lights = [piece("box", (s * (c["width"] / 2 - 0.25), top - 0.15, -half - 0.02), (0.36, 0.13, 0.03), 0,
                          solid=False) for s in (-1, 1)]
    children = [
        body(c, material),
        obj("Collider", [box_collider((c["width"], c["height"] + 0.1, c["length"]), center=(0, 0.3 + c["height"] / 2, 0)),
                         box_collider((c["cabin"][1], c["cabin"][2], c["cabin"][0]),
                                      center=(0, top + c["cabin"][2] / 2, c["cabin"][3]))]),
        obj("Wheels", children=wheels),
        obj("WheelMeshes", children=meshes),
        obj("BrakeLights", [scenery(brake_lights, ["materials/bus_brakelight"], static=False, collide=False)],
            active=False),
        obj("Nitro", children=[nitro_flame("FlameL", -0.4, -half - 0.05), nitro_flame("FlameR", 0.4, -half - 0.05)]),
        obj("EngineSound", [{"type": "AudioSource", "volume": 0.6, "spatialBlend": 1.0, "minDistance": 3.0,
                             "playOnAwake": False}], position=(0, 0.6, half - 0.6)),
        obj("NitroSound", [{"type": "AudioSource", "volume": 0.0, "spatialBlend": 1.0, "minDistance": 3.0,
                            "playOnAwake": False}], position=(0, 0.5, -half)),
        obj("MinimapMarker", [scenery([piece("box", (0, 4.0, 0), (16, 0.4, 22), 0, solid=False)],
                                      ["materials/minimap_player" if player else "materials/minimap_rival"],
                                      static=False, collide=False, shadows=False)], layer="Minimap"),
        obj("CameraDriver", [{"type": "Kestrel::ChildCameraPosition", "mode": "FirstPerson"}],
            position=(-0.35, 1.25, -0.2)),
        obj("CameraFront", [{"type": "Kestrel::ChildCameraPosition", "mode": "Fixed"}],
            position=(0, 1.1, half + 0.3), rotation=(6, 0, 0)),
    ]
    return obj(name, components, children=children, tag="Player" if player else None, layer="Default")


# ---- effects --------------------------------------------------------------------------------

def particles(name, material, color, lifetime, size, grow, rate_cap, speed, gravity):
    return obj(name, [{"type": "ParticleSystem", "materials": [asset(material)], "emitting": False,
                       "emissionRate": 0, "startLifetime": lifetime, "startSpeed": speed, "startSize": size,
                       "endSizeFactor": grow, "startColor": color, "coneAngle": 70, "shapeRadius": 0.15,
                       "damping": 1.2, "gravityModifier": gravity, "maxParticles": rate_cap,
                       "castShadows": False}])


def write_effects(root):
    for name, (dynamic, static) in PHYSIC.items():
        write(root, "physicMaterials/%s.json" % name, {"dynamicFriction": dynamic, "staticFriction": static,
                                                       "bounciness": 0, "frictionCombine": "Average",
                                                       "bounceCombine": "Average"})
    write(root, "templates/effects/Dust.json",
          particles("Dust", "materials/dust", [0.58, 0.47, 0.33, 0.85], 2.2, 0.9, 3.0, 160, 1.2, -0.03))
    write(root, "templates/effects/TyreSmoke.json",
          particles("TyreSmoke", "materials/tyre_smoke", [0.85, 0.85, 0.88, 0.6], 1.3, 0.5, 3.2, 160, 0.8, -0.05))


def write_all(root):
    for name, data in MATERIALS.items():
        write(root, "materials/%s.json" % name, data)
    write_effects(root)
    for name in PLAYER_CARS:
        write(root, "resources/PlayerVehicles/%s.json" % name, car_object(name, LOOKS[name][0], LOOKS[name][1], True))
    for n in (1, 2, 3):
        name = "AICar%d" % n
        write(root, "templates/%s.json" % name, car_object(name, LOOKS[name][0], LOOKS[name][1], False))


MATERIALS = {
    "kitcar_body": {"shader": "Standard", "mainTexture": "textures/kitcar_body"},
    "kitcar_gt_body": {"shader": "Standard", "color": [1, 1, 1, 1]},  # plain, so each paint shows true
    "kitcar_rim": {"shader": "Standard", "color": RIM_COLORS[0]},
    "kitcargt_rim": {"shader": "Standard", "color": RIM_COLORS[0]},
    "ai_car1_body": {"shader": "Standard", "mainTexture": "textures/ai_car1_body"},
    "ai_car2_body": {"shader": "Standard", "mainTexture": "textures/ai_car2_body"},
    "ai_car3_body": {"shader": "Standard", "mainTexture": "textures/ai_car3_body"},
    "car_glass": {"shader": "Standard", "color": [0.12, 0.16, 0.22, 1.0]},
    "skidmark": {"shader": "Transparent/Diffuse", "mainTexture": "textures/skidmark", "color": [1, 1, 1, 1]},
    "dust": {"shader": "Particles", "color": [1, 1, 1, 0.8]},
    "tyre_smoke": {"shader": "Particles", "color": [1, 1, 1, 0.7]},
    "nitro_flame": {"shader": "Particles", "color": [1, 1, 1, 1]},
}
