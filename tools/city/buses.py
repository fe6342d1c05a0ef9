"""The bus templates: three player buses (resources/PlayerVehicles/Bus1..3) and three AI buses
(templates/AIBus1..3). Each model has its own size and handling; every player bus owns its body
and glass materials so that the store can repaint it."""
import json
import os

from cars import wheel_effects
from components import asset, box_collider, obj, piece, ref, rigid_body, scenery

# name, display name, length, height, wheelbase front/rear axle z, mass, handling
MODELS = {
    "bus1": dict(display="City Classic", length=11.0, width=2.55, height=2.7, front=3.4, rear=-2.7, mass=9500,
                 maxSpeed=90, motorTorque=12000, brakeTorque=30000, maxSteerAngle=38, cornering=6.5,
                 spring=90000, damper=7000, antiRoll=25000),
    "bus2": dict(display="Metro Express", length=12.0, width=2.55, height=2.8, front=3.8, rear=-3.1, mass=10500,
                 maxSpeed=100, motorTorque=13500, brakeTorque=32000, maxSteerAngle=35, cornering=6.0,
                 spring=100000, damper=8000, antiRoll=30000),
    "bus3": dict(display="Hill Climber", length=10.0, width=2.5, height=2.9, front=3.0, rear=-2.3, mass=11500,
                 maxSpeed=84, motorTorque=15500, brakeTorque=34000, maxSteerAngle=42, cornering=7.0,
                 spring=110000, damper=9000, antiRoll=28000),
}
# The rivals' own set-up on top of their model: the long Metro Express pulls harder out of the
# hairpins under the computer's hands, so that it keeps up with the pack.
RIVAL_TUNING = {
    "bus2": dict(motorTorque=15500),
}
WHEEL_RADIUS = 0.52
SUSPENSION = 0.3


def wheel_collider(m):
    return {"type": "WheelCollider", "radius": WHEEL_RADIUS, "suspensionDistance": SUSPENSION, "mass": 80.0,
            "wheelDampingRate": 0.5,
            "suspensionSpring": {"spring": m["spring"], "damper": m["damper"], "targetPosition": 0.5}}


def tyre(name, x, z, root):
    # The controller places the wheel object on its collider; the tyre child turns the upright
    # cylinder onto the axle.
    pieces = [piece("cylinder", (0, 0, 0), (WHEEL_RADIUS * 2, 0.42, WHEEL_RADIUS * 2), 0, rotation=(0, 0, 90),
                    solid=False),
              piece("cylinder", (0.02 if x > 0 else -0.02, 0, 0), (0.6, 0.44, 0.6), 1, rotation=(0, 0, 90),
                    solid=False)]
    return obj(name, position=(x, WHEEL_RADIUS, z), children=[
        obj("Tyre", [scenery(pieces, ["materials/tyre", "materials/hub"], static=False, collide=False)])])


def bus_object(key, name, body_material, glass_material, player):
    m = MODELS[key] if player else dict(MODELS[key], **RIVAL_TUNING.get(key, {}))
    hw = m["width"] / 2 - 0.22
    wheels = []
    wheel_objects = []
    meshes = []
    wheel_layout = [("FL", -hw, m["front"], True, False, False), ("FR", hw, m["front"], True, False, False),
                    ("RL", -hw, m["rear"], False, True, True), ("RR", hw, m["rear"], False, True, True)]
    for label, x, z, steer, drive, handbrake in wheel_layout:
        # The package's controller flags the skidding wheels; their Wheels lay marks and dust.
        wheel_objects.append(obj("Wheel" + label, [wheel_collider(m)] + wheel_effects(),
                                 position=(x, WHEEL_RADIUS + SUSPENSION * 0.5, z)))
        meshes.append(tyre(label, x, z, name))
        wheels.append({"collider": ref("/%s/Wheels/Wheel%s" % (name, label), "WheelCollider"),
                       "mesh": ref("/%s/WheelMeshes/%s" % (name, label)),
                       "steer": steer, "drive": drive, "handbrake": handbrake})
    half = m["length"] / 2
    lights_back = lambda mat: [piece("box", (s * (m["width"] / 2 - 0.35), 0.35 + 0.7, -half - 0.06),  # noqa: E731
                                     (0.32, 0.36, 0.04), 0, solid=False) for s in (-1, 1)]
    # A bus on the grid stands on its parking brake until the race hands over control at "GO!"
    # (the grid slopes, and a free-rolling bus creeps forward during the countdown).
    controller = {
        "type": "CarController", "canControl": False, "externalController": not player,
        "wheels": wheels, "centerOfMass": [0, 0.95, 0.2],
        "brakeLights": ref("/%s/BrakeLights" % name), "reverseLights": ref("/%s/ReverseLights" % name),
        "engineSound": ref("/%s/EngineSound" % name, "AudioSource"),
        "maxSpeed": m["maxSpeed"], "motorTorque": m["motorTorque"], "brakeTorque": m["brakeTorque"],
        "maxSteerAngle": m["maxSteerAngle"], "maxCorneringAcceleration": m["cornering"],
        "antiRollStiffness": m["antiRoll"],
    }
    components = [rigid_body(m["mass"], drag=0.02, angular_drag=0.6), controller,
                  {"type": "Kestrel::Statistics", "racerDetails": {"vehicleName": m["display"]}},
                  {"type": "Kestrel::ProgressTracker"},
                  {"type": "PickPassengers"}]
    # Every bus carries the AI driver tuned for a bus. The player's starts disabled and leaves the
    # package's inputs to the player; the race switches it on when it hands the bus to the AI
    # (after the finish, in a knockout), so that it drives as well as the rivals.
    driver = {"type": "Kestrel::OpponentControl", "sensorHeight": 1.3, "steerSensitivity": 0.035,
              "maxWanderDistance": 1.5, "cautionAngle": 40.0}
    if player:
        components.append({"type": "Kestrel::PlayerControl"})
        driver["enabled"] = False
    components.append(driver)
    height = m["height"]
    children = [
        obj("Body", [{"type": "BusBodyBuilder", "length": m["length"], "width": m["width"], "height": height,
                      "bodyMaterial": asset(body_material), "glassMaterial": asset(glass_material),
                      "trimMaterial": asset("materials/bus_trim"), "lightMaterial": asset("materials/bus_headlight"),
                      "tailLightMaterial": asset("materials/bus_taillight")}]),
        obj("Collider", [box_collider((m["width"], height - 0.15, m["length"]), center=(0, 0.45 + height / 2, 0))]),
        obj("Wheels", children=wheel_objects),
        obj("WheelMeshes", children=meshes),
        obj("BrakeLights", [scenery(lights_back(0), ["materials/bus_brakelight"], static=False, collide=False)],
            active=False),
        obj("ReverseLights", [scenery([piece("box", (0, 0.35 + 0.35, -half - 0.06), (0.5, 0.16, 0.04), 0,
                                             solid=False)],
                                      ["materials/bus_reverselight"], static=False, collide=False)], active=False),
        obj("EngineSound", [{"type": "AudioSource", "clip": asset("sounds/cues/engine_loop"), "loop": True,
                             "playOnAwake": True, "volume": 0.35, "spatialBlend": 1.0,
                             "minDistance": 6.0}], position=(0, 1.0, -half + 1.0)),
        obj("MinimapMarker", [scenery([piece("box", (0, 4.0, 0), (22, 0.4, 30), 0, solid=False)],
                                      ["materials/minimap_player" if player else "materials/minimap_rival"],
                                      static=False, collide=False, shadows=False)], layer="Minimap"),
        # The driver's eyes just behind the windscreen and under the destination sign, looking a
        # little down the road.
        obj("CameraDriver", [{"type": "Kestrel::ChildCameraPosition", "mode": "FirstPerson"}],
            position=(-0.55, 2.2, half - 0.45), rotation=(6, 0, 0)),
        obj("CameraFront", [{"type": "Kestrel::ChildCameraPosition", "mode": "Fixed"}],
            position=(0, 3.9, half + 0.5), rotation=(12, 0, 0)),
    ]
    return obj(name, components, children=children, tag="Player" if player else None, layer="Default")


def write(root, relative, data):
    path = os.path.join(root, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def write_all(root):
    for n in (1, 2, 3):
        key = "bus%d" % n
        write(root, "resources/PlayerVehicles/Bus%d.json" % n,
              bus_object(key, "Bus%d" % n, "materials/bus%d_body" % n, "materials/bus%d_glass" % n, True))
        write(root, "templates/AIBus%d.json" % n,
              bus_object(key, "AIBus%d" % n, "materials/ai_bus%d_body" % n, "materials/ai_bus%d_glass" % n, False))
