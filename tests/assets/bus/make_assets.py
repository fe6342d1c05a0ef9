#!/usr/bin/env python3
"""Writes the bus test assets: a flat test ground with a 680 m loop (four 25 m corners), a
grid just past the finish line, two stations, brake zones before the corners, a two-level
GameManager, the player's bus and an AI bus. Run it from this folder after changing the layout."""
import json
import math

STRAIGHT_X, STRAIGHT_Z, CORNER = 120.0, 240.0, 25.0  # loop width, length, corner radius


def route_points(step=20.0):
    """Clockwise seen from above, starting at the middle of the left straight heading +z."""
    w, l, r = STRAIGHT_X, STRAIGHT_Z, CORNER
    # Corner centres of the rounded rectangle spanning x 0..w, z 0..l.
    pts = []

    def line(a, b):
        d = math.dist(a, b)
        n = max(1, round(d / step))
        for i in range(n):
            t = i / n
            pts.append((a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t))

    def arc(cx, cz, start, end):
        n = 4
        for i in range(n):
            a = math.radians(start + (end - start) * i / n)
            pts.append((cx + r * math.cos(a), cz + r * math.sin(a)))

    line((0, l / 2), (0, l - r))
    arc(r, l - r, 180, 90)
    line((r, l), (w - r, l))
    arc(w - r, l - r, 90, 0)
    line((w, l - r), (w, r))
    arc(w - r, r, 0, -90)
    line((w - r, 0), (r, 0))
    arc(r, r, 270, 180)
    line((0, r), (0, l / 2))
    return pts


def obj(name, position=None, rotation=None, components=None, children=None, **extra):
    o = {"name": name}
    o.update(extra)
    if position is not None or rotation is not None:
        o["transform"] = {}
        if position is not None:
            o["transform"]["position"] = list(position)
        if rotation is not None:
            o["transform"]["rotation"] = list(rotation)
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def station(name, x, z):
    figures = [obj(f"P{i}", (0.8 * i - 1.2, 0, 0), active=False) for i in range(4)]
    path = f"/Stations/{name}"
    return obj(name, (x, 0, z), components=[{
        "type": "BusStation",
        "passengers": {"ref": f"{path}/Passengers"},
        "passengersList": [{"ref": f"{path}/Passengers/P{i}"} for i in range(4)],
        "pickupCollider": {"ref": f"{path}/Pickup", "component": "BoxCollider"}}],
        children=[obj("Passengers", (4, 0, 0), children=figures),
                  obj("Pickup", (0, 1.5, 0), tag="PickPassenger", layer=8,
                      components=[{"type": "BoxCollider", "isTrigger": True, "size": [10, 3, 14]}])])


def scene():
    pts = route_points()
    nodes = [obj(f"Node{i:02}", (x, 0, z)) for i, (x, z) in enumerate(pts)]
    tiles = []
    for ix in range(-1, 2):
        for iz in range(-1, 3):
            tiles.append(obj(f"Tile{ix}{iz}", (60 + ix * 150, -0.5, 120 + iz * 150 - 75), layer=8,
                             components=[{"type": "BoxCollider", "size": [150, 1, 150]}]))
    # Grid: two lanes, just past the finish line at Node00 (x 0, z 120), heading +z.
    slots = [obj(f"Slot{k + 1}", (-2.2 if k % 2 == 0 else 2.2, 0.2, 120 + 8 + 14 * (k // 2) + (0 if k % 2 == 0 else 7)))
             for k in range(4)]
    brakezones = []
    for i, (x, z) in enumerate([(0, 190), (95, 240), (120, 50), (25, 0)]):
        brakezones.append(obj(f"Zone{i}", (x, 1.5, z), layer=8, components=[
            {"type": "BoxCollider", "isTrigger": True, "size": [30, 3, 30]},
            {"type": "Brakezone", "targetSpeed": 40}]))
    return {
        "comment": "Bus test ground: a 680 m loop on flat tiles, a grid just past the finish line, two stations, "
                   "brake zones before the corners and a two-level GameManager. Made by make_assets.py.",
        "objects": [
            obj("Ground", children=tiles),
            obj("InputManager", components=[{"type": "InputManager"}]),
            obj("RankManager", components=[{"type": "RankManager"}]),
            obj("CameraManager", components=[{"type": "CameraManager"}]),
            obj("RaceManager", components=[{
                "type": "RaceManager", "_playerSpawnPosition": "Selected", "playerStartRank": 1,
                "_aiSpawnType": "Order", "totalLaps": 1, "totalRacers": 4, "countdownDelay": 1,
                "continueAfterFinish": True, "aiDifficulty": "Hard",
                "pathContainer": {"ref": "/Route"}, "spawnpointContainer": {"ref": "/Grid"},
                "playerCar": {"template": "templates/PlayerBus"},
                "opponentCars": [{"template": "templates/AIBus"}] * 3,
                "raceRewards": [{"currency": 100}, {"currency": 50}]}]),
            obj("Route", components=[{"type": "WaypointCircuit", "waypointList": {
                "items": [{"ref": f"/Route/Node{i:02}"} for i in range(len(pts))]}}], children=nodes),
            obj("Grid", components=[{"type": "SpawnpointContainer"}], children=slots),
            obj("FinishLine", (0, 1.5, 120), tag="FinishLine", layer=8,
                components=[{"type": "BoxCollider", "isTrigger": True, "size": [24, 3, 2]}]),
            obj("Brakezones", children=brakezones),
            obj("Stations", children=[station("North", 60, 240), station("South", 60, 0)]),
            obj("Level1"), obj("Level2"),
            obj("GameManager", components=[{"type": "GameManager", "levels": [
                {"levelName": "Test 1", "levelObj": {"ref": "/Level1"}, "levelObjective": "Drive one lap.",
                 "levelTimer": 180, "levelRewardCash": 1000},
                {"levelName": "Test 2", "levelObj": {"ref": "/Level2"}, "levelObjective": "Again.",
                 "levelTimer": 90, "levelRewardCash": 2000}]}]),
        ]}


def bus(name, tag, driver):
    wheels = []
    wheel_objs = []
    for i, (wn, x, z) in enumerate([("FL", -1.05, 3.0), ("FR", 1.05, 3.0), ("RL", -1.05, -3.0), ("RR", 1.05, -3.0)]):
        wheel_objs.append(obj(wn, (x, 0.8, z), components=[{
            "type": "WheelCollider", "radius": 0.5, "mass": 150, "suspensionDistance": 0.35,
            "suspensionSpring": {"spring": 170000, "damper": 22000, "targetPosition": 0.5}}]))
        wheels.append({"collider": {"ref": f"/{name}/Wheels/{wn}", "component": "WheelCollider"},
                       "steer": i < 2, "drive": i >= 2, "handbrake": i >= 2})
    components = [
        {"type": "RigidBody", "mass": 12000, "drag": 0.02, "angularDrag": 0.5},
        {"type": "CarController", "wheels": wheels, "brakeLights": {"ref": f"/{name}/BrakeLights"},
         "reverseLights": {"ref": f"/{name}/ReverseLights"}},
        {"type": "Statistics", "racerDetails": {"vehicleName": name}},
        {"type": "ProgressTracker"},
        {"type": "PickPassengers"},
    ] + driver
    return obj(name, tag=tag, components=components, children=[
        obj("Body", components=[{"type": "BoxCollider", "size": [2.5, 2.6, 11.5], "center": [0, 1.9, 0]}]),
        obj("Wheels", children=wheel_objs),
        obj("BrakeLights", active=False), obj("ReverseLights", active=False),
        obj("Cockpit", (-0.6, 2.3, 5.2), components=[{"type": "ChildCameraPosition", "mode": "FirstPerson"}])])


def main():
    project = {
        "buildList": ["BusTrack"],
        "tags": ["Untagged", "MainCamera", "Player", "Finish", "FinishLine", "PickPassenger", "NitroTrigger"],
        "layers": {"0": "Default", "2": "Ignore Raycast", "8": "Track", "9": "IgnoreCollision"},
        "collisionMatrix": {"ignore": [["IgnoreCollision", "Default"], ["IgnoreCollision", "IgnoreCollision"]]},
        "fixedDeltaTime": 0.02,
        "quality": {"names": ["Very Low", "Low", "Medium", "High", "Very High", "Ultra"], "default": 2},
    }
    write("project.json", project)
    write("scenes/BusTrack.scene.json", scene())
    write("templates/PlayerBus.json", bus("PlayerBus", "Player", [
        {"type": "PlayerControl", "inputType": "Desktop"}]))
    write("templates/AIBus.json", bus("AIBus", "Untagged", [{"type": "OpponentControl"}]))
    with open("resources/RacerNames.txt", "w") as f:
        f.write("\n".join(["Ada", "Bo", "Cy", "Di", "Ed"]) + "\n")


def write(path, data):
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
