"""The arcade race "ArcadeCity": the city circuit of Gameplay raced by the kit cars, with the race
kit and its HUD but no bus level. It reads the race preferences when it is created (player car,
race type, laps, opponents, AI difficulty).

Laps close on this track: the racers register the route nodes from just past the grid to just
before the finish line, so the last node of a lap lies before the line they cross to close it.
The stretch from the line to the end of the grid has no nodes of its own; the road and the route
the progress runs on (the waypoint circuit) still follow every node from the line."""
import json
import math
import os

import cars
import make_city as mc
import scenery as sc
from components import asset, box_collider, obj, ref

GRID_SLOTS = 8
SPEED_TRAPS = 3
CHECKPOINT_TIME = 30.0  # seconds each time gate adds; the race starts with as much
GRID_CLEAR = 16.0 + 8.0 * GRID_SLOTS + 40.0  # route distance of the first node the racers register
CHASE = {"distance": 6.8, "height": 2.5, "lookAtHeight": 1.0, "heightDamping": 3.0, "rotationDamping": 3.5,
         "distanceMultiplier": 0.03, "sightBack": 2.0, "sightHeight": 0.5, "sightSpread": 0.8}


def corner_speed(radius, tight):
    """Brake zone speeds for a kit car (miles per hour): what its tyres hold round the corner."""
    # The AI drivers slow further by their own caution in the bend, so the zone asks for more
    # than the tyres would hold at the apex.
    grip = 22.0
    return round(min(90.0, math.sqrt(grip * (16.0 if tight else radius)) * 2.237), 1)


def checkpoints(city):
    """Time gates for a checkpoints race and speed traps for a speed-trap race: each race type counts
    only its own kind, so both share the container."""
    # A kit car covers a quarter lap in about 25 s; each gate gives a little more than the next needs.
    gates = mc.checkpoint_gates(city, mc.CHECKPOINTS, time_to_add=CHECKPOINT_TIME)
    gates += mc.checkpoint_gates(city, SPEED_TRAPS, kind="Speedtrap", phase=0.25, name="SpeedTrap")
    return obj("Checkpoints", [{"type": "Kestrel::CheckpointContainer"}], children=gates)


def grid_slot(k):
    """Route distance and side of grid slot k (0 = pole, the front of the grid, furthest from the
    finish line)."""
    row = GRID_SLOTS - 1 - k
    return 16.0 + 8.0 * row, -3.3 if row % 2 == 0 else 3.3


def race_objects(city):
    n = len(city.nodes)
    first = next(i for i in range(n) if city.route.dist_of_node(i) >= GRID_CLEAR)
    path = [obj("Node%03d" % i, position=city.nodes[i]) for i in range(first, n)]
    items = [ref("/RoadLine/Node%03d" % i) for i in range(n)]
    route = obj("Route", [{"type": "Kestrel::WaypointCircuit",
                           "waypointList": {"circuit": ref("/RaceManager/Route", "Kestrel::WaypointCircuit"),
                                            "items": items},
                           "showPath": False}], children=path)
    slots = []
    for k in range(GRID_SLOTS):
        s, side = grid_slot(k)
        pos, yaw, slope = city.frame(s, side, 0.25)
        slots.append(obj("Slot%d" % (k + 1), position=pos, rotation=(city.pitch(slope), yaw, 0)))
    spawn = obj("Spawnpoints", [{"type": "Kestrel::SpawnpointContainer"}], children=slots)
    start_pos, start_yaw, _ = city.frame(-30.0, -3.3, 0.25)
    manager = {
        "type": "Kestrel::RaceManager",
        "_raceType": "Circuit", "totalLaps": 3, "totalRacers": 6, "aiDifficulty": "Meduim",
        "_playerSpawnPosition": "Randomized", "_aiSpawnType": "Randomized",
        "countdownFrom": 3, "countdownDelay": 3.0, "initialCheckpointTime": CHECKPOINT_TIME,
        "pathContainer": ref("/RaceManager/Route"), "spawnpointContainer": ref("/RaceManager/Spawnpoints"),
        "checkpointContainer": ref("/RaceManager/Checkpoints"), "timeTrialStartPoint": ref("/RaceManager/TimeTrialStart"),
        "playerCar": {"template": "resources/PlayerVehicles/KitCar"},
        "opponentCars": [{"template": "templates/AICar%d" % k} for k in (1, 2, 3)],
        "raceRewards": [{"currency": 500}, {"currency": 250}, {"currency": 100}],
        "playerName": "You", "loadRacePreferences": True, "allowDuplicateRacers": True,
        "showStartingGrid": False, "enableGhostVehicle": True, "enableReplay": True,
        "continueAfterFinish": True, "showRacerNames": True, "showRacerPointers": False,
        "racerName": {"template": "templates/hud/RacerName"},
    }
    return obj("RaceManager", [manager, {"type": "Kestrel::DataLoader",
                                "motorbikeOpponents": [{"template": "templates/AIMotorbike%d" % k} for k in (1, 2, 3)]}, {"type": "Kestrel::RankManager"},
                               {"type": "Kestrel::ReplayManager"}],
               children=[route, spawn, checkpoints(city),
                         obj("TimeTrialStart", position=start_pos, rotation=(0, start_yaw, 0))])


def race_hud():
    """The race HUD of an arcade track: its Exit leads back to the arcade's own menu."""
    return {"template": "templates/hud/RaceHUD", "name": "HUD",
            "overrides": {"Kestrel::RaceUI": {"menuScene": "ArcadeMenu"}}}


def build_scene(city):
    objects = []
    gameplay = mc.build_scene(city)["objects"]
    # The look of the city is Gameplay's: its sun and sky.
    objects += [o for o in gameplay if o["name"] in ("Sun", "Environment")]
    objects.append(obj("RoadLine", children=[obj("Node%03d" % i, position=p) for i, p in enumerate(city.nodes)]))
    objects.append(race_objects(city))
    for o in gameplay:
        if o["name"] in ("Road", "MinimapRoute"):
            o = json.loads(json.dumps(o).replace('"/RaceManager/Route"', '"/RoadLine"'))
            objects.append(o)
    objects += [o for o in gameplay if o["name"] == "Ground"]
    objects.append(cars.surface_table())
    objects.append(cars.skidmarks())
    objects += [o for o in gameplay if o["name"].startswith(("Block_", "Detail_")) or o["name"] == "FinishLine"]
    # The markings follow this track's own eight slots, not the bus grid of Gameplay.
    objects.append(sc.grid_markings(city, GRID_SLOTS, grid_slot))
    objects.append(sc.brakezones(city, [(x * mc.SCALE, z * mc.SCALE, r) for x, z, r in mc.CORNERS], mc.TIGHT,
                                 corner_speed))
    objects.append(sc.nitro_triggers(city))
    objects.append(race_hud())
    objects.append({"template": "templates/hud/RaceAudio", "name": "RaceAudio"})
    objects.append(obj("InputManager", [{"type": "Kestrel::InputManager"}]))
    objects.append(mc.camera_rig(city, CHASE))
    return {"objects": objects}


def write(root, city):
    scene = build_scene(city)
    path = os.path.join(root, "scenes", "ArcadeCity.scene.json")
    with open(path, "w") as f:
        json.dump(scene, f, separators=(",", ":"))
        f.write("\n")
    print("wrote", path, "%.0f kB" % (os.path.getsize(path) / 1024))
