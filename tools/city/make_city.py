#!/usr/bin/env python3
"""Generates the Gameplay level: the city circuit and everything along it.

Writes assets/scenes/Gameplay.scene.json, the station, passenger and AI bus templates, the
player bus templates under assets/resources/PlayerVehicles/, assets/resources/RacerNames.txt and
the materials they use. Run it again after changing the layout below; the output is deterministic.

    python3 tools/city/make_city.py [assets-root]
"""
import json
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(__file__))
from components import (asset, box_collider, camera, image, obj, piece, place, r3, rect, ref,  # noqa: E402
                        rigid_body, scenery, text)
from geometry import Route, hill, resample_closed, right_of, rounded_polygon, yaw_of  # noqa: E402
import buses  # noqa: E402
import cars  # noqa: E402
import materials  # noqa: E402

# ---- layout ----------------------------------------------------------------------------------
SCALE = 1.05
# Corners in driving order: (x, z, radius of the corner). Two tight ones (radius 16) get brake zones.
CORNERS = [(-200, 0, 30), (260, 0, 38), (300, 180, 45), (220, 320, 22), (80, 260, 30), (0, 380, 25),
           (-150, 360, 22), (-120, 200, 35), (-260, 140, 30)]
TIGHT = [3, 6]
FINISH_AT = (-110, 0)         # the finish line lies on the start straight, before scaling
NODE_SPACING = 8.0            # metres between route nodes
ROAD_WIDTH = 13.0
KERB_WIDTH = 0.4
KERB_HEIGHT = 0.12
PAVEMENT = 4.0
ROADSIDE = ROAD_WIDTH / 2 + KERB_WIDTH + PAVEMENT  # centre line to the back of the pavement
GRID_SLOTS = 6
CHECKPOINTS = 4               # time checkpoints, evenly round the lap
GRID_CLEAR = 16.0 + 8.0 * GRID_SLOTS + 40.0  # route distance of the first node the racers register
MINIMAP_LAYER = 10
DETAIL_LAYER = 11
WORLD_MASK = ~(1 << MINIMAP_LAYER)  # every layer but the minimap's
DETAIL_DISTANCE = 260.0  # metres: beyond it the fog has swallowed most of a tree
CULL_DISTANCES = [0.0] * DETAIL_LAYER + [DETAIL_DISTANCE]
CELL = 150.0                  # scenery batches per square of this size, so that whole blocks cull

LEVELS = [
    # name, stations (the level tool spreads them round the lap, tools/city/stations.py), timer, cash
    ("Morning Run", 4, 240.0, 500),
    ("School Rush", 5, 230.0, 750),
    ("Market Day", 6, 220.0, 1000),
    ("Roadworks", 7, 215.0, 1500),
    ("City Festival", 8, 210.0, 2000),
]


def grid_slot(k):
    """Route distance and side of grid slot k (0 = pole): the pole is the slot nearest the first
    bend, so a racer placed at rank n starts behind the n - 1 before it."""
    row = GRID_SLOTS - 1 - k
    return 16.0 + 8.0 * row, -3.3 if row % 2 == 0 else 3.3


def fmt_time(seconds):
    return "%02d:%02d" % (int(seconds // 60), int(seconds % 60))


class City:
    def __init__(self):
        self.rng = random.Random(8)
        corners = [(x * SCALE, z * SCALE, r) for x, z, r in CORNERS]
        dense = rounded_polygon(corners)
        fx, fz = FINISH_AT[0] * SCALE, FINISH_AT[1] * SCALE
        start = min(range(len(dense)), key=lambda i: math.hypot(dense[i][0] - fx, dense[i][1] - fz))
        flat = resample_closed(dense, NODE_SPACING, start)
        self.nodes = [(x, hill(x, z), z) for x, z in flat]
        self.route = Route(self.nodes)
        self.corner_s = self._corner_distances(corners)
        self.occupied = []  # (x, z, radius) of everything placed off the road

    # -- route helpers ----------------------------------------------------------------------
    def _corner_distances(self, corners):
        out = []
        for cx, cz, _ in corners:
            best = min(range(len(self.route.samples)),
                       key=lambda i: math.hypot(self.route.samples[i][0] - cx, self.route.samples[i][2] - cz))
            out.append(self.route.dist[best])
        return out

    def frame(self, s, offset=0.0, lift=0.0):
        """World position `offset` metres right of the centre line at distance s, and the yaw."""
        pos, d, slope = self.route.at(s)
        rx, rz = right_of(d)
        return (pos[0] + rx * offset, pos[1] + lift, pos[2] + rz * offset), yaw_of(d), slope

    def pitch(self, slope):
        return -math.degrees(math.atan(slope))

    def is_straight(self, s, reach=25.0):
        return self.route.min_radius(s - reach, s + reach) > 160.0

    def free(self, x, z, radius, road_clear=ROADSIDE + 1.0):
        d, _, _ = self.route.nearest(x, z, reach=radius + road_clear + 20)
        if d < radius + road_clear:
            return False
        return all(math.hypot(x - ox, z - oz) >= radius + orad for ox, oz, orad in self.occupied)

    def ground_height(self, x, z):
        """The ground under a point, as the ground grid makes it (road-side cut and fill)."""
        d, road_y, _ = self.route.nearest(x, z, reach=70)
        h = hill(x, z) - 0.2
        inner, outer = ROADSIDE + 0.6, ROADSIDE + 25.0
        if d <= inner:
            return road_y - 0.35
        if d < outer:
            f = (d - inner) / (outer - inner)
            f = f * f * (3 - 2 * f)
            return (road_y - 0.35) * (1 - f) + h * f
        return h


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "assets")
    root = os.path.abspath(root)
    city = City()
    print("route length %.0f m, %d nodes" % (city.route.length, len(city.nodes)))
    for i in TIGHT:
        s = city.corner_s[i]
        print("tight corner %d at %.0f m, radius %.1f m" % (i, s, city.route.min_radius(s - 30, s + 30)))

    materials.write_all(root)
    buses.write_all(root)
    cars.write_all(root)
    import bikes
    bikes.write_all(root)
    write_names(root)
    import stations
    stations.write_templates(root)
    scene = build_scene(city)
    path = os.path.join(root, "scenes", "Gameplay.scene.json")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(scene, f, separators=(",", ":"))
        f.write("\n")
    print("wrote", path, "%.0f kB" % (os.path.getsize(path) / 1024))
    import arcade
    arcade.write(root, City())
    import lake
    lake.write(root, scene["objects"])


def write_names(root):
    names = ["Rosa Vance", "Ivo Marsh", "Greta Holm", "Tariq Bell", "Nina Kovac", "Oskar Lind", "Mei Tanaka",
             "Luca Ferri", "Amara Obi", "Jonas Berg", "Sofia Reyes", "Pavel Novak", "Hana Sato", "Diego Cruz",
             "Elin Dahl", "Ravi Patel", "Chloe Dupont", "Bruno Costa", "Ada Quinn", "Felix Brandt",
             "Yara Haddad", "Milo Grant", "Zoe Laurent", "Omar Said"]
    path = os.path.join(root, "resources", "RacerNames.txt")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write("\n".join(names) + "\n")


# ---- the scene --------------------------------------------------------------------------------

def build_scene(city):
    import scenery as sc
    import stations
    objects = []
    objects.append(obj("Sun", [{"type": "Light", "lightType": "Directional", "color": [1.0, 0.95, 0.86, 1.0],
                                "intensity": 1.15, "shadows": "Soft", "shadowStrength": 0.55}],
                       rotation=(48, -35, 0)))
    objects.append(obj("Environment", [{"type": "RenderSettings", "environment": {
        "skyZenith": [0.27, 0.52, 0.9, 1], "skyHorizon": [0.8, 0.89, 0.98, 1],
        "ambientSky": [0.5, 0.56, 0.66, 1], "ambientGround": [0.38, 0.35, 0.3, 1], "ambientIntensity": 1.0,
        "fog": True, "fogColor": [0.8, 0.88, 0.97, 1], "fogDensity": 0.0038, "fogStart": 60.0, "sunDisc": True}}]))

    race = race_objects(city)
    objects.append(race)
    objects.append(road_object())
    # The minimap draws only its own layer: a flat copy of the route and the buses' markers.
    objects.append(obj("MinimapRoute", [{"type": "RoadBuilder", "route": ref("/RaceManager/Route"), "roadWidth": 18.0,
                                         "kerbWidth": 0.0, "kerbHeight": 0.0, "pavementWidth": 0.0, "skirtDepth": 0.0,
                                         "spacing": 6.0, "collide": False, "isStatic": False,
                                         "roadMaterial": asset("materials/minimap_road"),
                                         "kerbMaterial": asset("materials/minimap_road"),
                                         "pavementMaterial": asset("materials/minimap_road")}],
                       position=(0, -60, 0), layer="Minimap"))
    objects.append(ground_object(city))
    # The station sites first, so that the street trees and lamps keep clear of the shelters.
    sites = stations.pick_sites(city, [city.route.length * (k + 0.5) / CHECKPOINTS for k in range(CHECKPOINTS)])
    # Wheel surfaces: dust on the grass and marks on the road (the buses' handling stays the package's).
    objects.append(cars.surface_table(drag=False))
    objects.append(cars.skidmarks())
    objects.extend(sc.city_blocks(city))
    objects.append(sc.finish_arch(city))
    objects.append(sc.grid_markings(city, GRID_SLOTS))
    objects.append(sc.brakezones(city, [(x * SCALE, z * SCALE, r) for x, z, r in CORNERS], TIGHT))
    objects.append(sc.nitro_triggers(city))
    levels = []
    for number, (name, count, timer, cash) in enumerate(LEVELS, start=1):
        chosen = stations.level_sites(sites, count, number)
        level = stations.level_object(city, number, name, chosen)
        objects.append(level)
        # The rule the game applies: passengers rank the buses (the bus ahead wins a tie), and
        # the level fails when the timer runs out.
        objective = ("%s: pick up more passengers than the rival buses at the %d bus stops, then reach the "
                     "finish line before the %s timer runs out." % (name, len(chosen), fmt_time(timer)))
        levels.append({"levelName": name, "levelObj": ref("/" + level["name"]), "levelObjective": objective,
                       "levelTimer": timer, "levelRewardCash": cash})
    # The level controller comes before the race controller: it switches its level on in its first
    # frame, so the level's stations draw their passengers before the grid is drawn, and every level
    # has a grid of its own rather than the same one for a given random seed.
    objects.insert(objects.index(race), obj("GameManager", [{"type": "GameManager",
                                         "objectivePanel": ref("/LevelUI/ObjectivePanel"),
                                         "objectiveText": ref("/LevelUI/ObjectivePanel/ObjectiveText", "Text"),
                                         "timerText": ref("/LevelUI/TimerText", "Text"),
                                         "levels": levels}]))
    objects.append(level_ui())
    # The race HUD (standings, speedometer, race panels) under the objective panel's canvas, and
    # the race's music and cues.
    # The number beside each name in the standings, and the results' third column, are that bus's
    # passengers.
    objects.append({"template": "templates/hud/RaceHUD", "name": "HUD",
                    "overrides": {"RacePanel/Standings/Caption:Text": {"text": "BUS  \u00b7  PASSENGERS"},
                                  "RaceCompletePanel/RaceResultsPanel/Header/VehicleCaption:Text":
                                      {"text": "PASSENGERS"}}})
    objects.append({"template": "templates/hud/RaceAudio", "name": "RaceAudio"})
    objects.append(obj("InputManager", [{"type": "Kestrel::InputManager"}]))
    objects.append(camera_rig(city))
    return {"objects": objects}


def checkpoint_gates(city, count, kind="TimeCheckpoint", phase=0.5, name="Checkpoint", time_to_add=10.0):
    """`count` gates of one kind evenly round the lap, the first at `phase` of a gap from the line."""
    checkpoints = []
    total = city.route.length
    for k in range(count):
        s = total * (k + phase) / count
        pos, yaw, slope = city.frame(s, 0, 2.0)
        # A light gate over the road marks it: two posts on the pavements and a banner.
        span = ROAD_WIDTH / 2 + 1.5
        gate = [piece("cylinder", (side * span, 0.6, 0), (0.25, 5.2, 0.25), 0, solid=False) for side in (-1, 1)]
        gate.append(piece("box", (0, 2.9, 0), (2 * span + 0.4, 0.7, 0.12), 1, solid=False))
        gate.append(piece("box", (0, 2.9, 0), (2 * span - 2.0, 0.25, 0.14), 2, solid=False))
        checkpoints.append(obj("%s%d" % (name, k + 1),
                               [{"type": "Kestrel::Checkpoint", "checkpointType": kind, "timeToAdd": time_to_add},
                                box_collider((ROAD_WIDTH + 2, 5, 2), trigger=True)],
                               position=pos, rotation=(0, yaw, 0), children=[
                                   obj("Marker", [scenery(gate, ["materials/metal_dark", "materials/banner_yellow",
                                                                 "materials/white_paint"], collide=False)])]))
    return checkpoints


def race_objects(city):
    # The racers register the route nodes in hierarchy order with their look-ahead point, which
    # starts 20 m past the start of the route. The grid lies just past the finish line (the
    # route's start), so the node list begins ahead of the whole grid: every racer's look-ahead
    # point runs through the first node soon after the start. The route itself (the waypoint
    # list, and so distances and the road) still starts at the finish line.
    first = next(i for i, n in enumerate(city.nodes) if city.route.dist_of_node(i) >= GRID_CLEAR)
    order = list(range(first, len(city.nodes))) + list(range(first))
    nodes = []
    for i in order:
        x, y, z = city.nodes[i]
        nodes.append(obj("Node%03d" % i, position=(x, y, z)))
    items = [ref("/RaceManager/Route/Node%03d" % i) for i in range(len(city.nodes))]
    route = obj("Route", [{"type": "Kestrel::WaypointCircuit",
                           "waypointList": {"circuit": ref("/RaceManager/Route", "Kestrel::WaypointCircuit"),
                                            "items": items},
                           "showPath": False}], children=nodes)
    slots = []
    for k in range(GRID_SLOTS):
        s, side = grid_slot(k)
        pos, yaw, slope = city.frame(s, side, 0.25)
        slots.append(obj("Slot%d" % (k + 1), position=pos, rotation=(city.pitch(slope), yaw, 0)))
    spawn = obj("Spawnpoints", [{"type": "Kestrel::SpawnpointContainer"}], children=slots)
    checkpoints = checkpoint_gates(city, CHECKPOINTS)
    cps = obj("Checkpoints", [{"type": "Kestrel::CheckpointContainer"}], children=checkpoints)
    start_pos, start_yaw, _ = city.frame(-30.0, -3.3, 0.25)
    tt = obj("TimeTrialStart", position=start_pos, rotation=(0, start_yaw, 0))
    manager = {
        "type": "Kestrel::RaceManager",
        "_raceType": "Circuit", "totalLaps": 1, "totalRacers": 4, "aiDifficulty": "Meduim",
        "_playerSpawnPosition": "Randomized", "playerStartRank": 4, "_aiSpawnType": "Randomized",
        "countdownFrom": 3, "countdownDelay": 3.0,
        "pathContainer": ref("/RaceManager/Route"), "spawnpointContainer": ref("/RaceManager/Spawnpoints"),
        "checkpointContainer": ref("/RaceManager/Checkpoints"), "timeTrialStartPoint": ref("/RaceManager/TimeTrialStart"),
        "playerCar": {"template": "resources/PlayerVehicles/Bus1"},
        "opponentCars": [{"template": "templates/AIBus%d" % n} for n in (1, 2, 3)],
        "raceRewards": [{"currency": 300}, {"currency": 150}, {"currency": 75}, {"currency": 0}],
        "playerName": "You", "loadRacePreferences": True, "allowDuplicateRacers": False,
        "showStartingGrid": False, "enableGhostVehicle": False, "enableReplay": True,
        "continueAfterFinish": True, "showRacerNames": True, "showRacerPointers": False,
        "racerName": {"template": "templates/hud/RacerName"},
    }
    return obj("RaceManager", [manager, {"type": "Kestrel::DataLoader"}, {"type": "Kestrel::RankManager"},
                               {"type": "Kestrel::ReplayManager"}],
               children=[route, spawn, cps, tt])


def road_object():
    return obj("Road", [{"type": "RoadBuilder", "route": ref("/RaceManager/Route"), "roadWidth": ROAD_WIDTH,
                         "kerbWidth": KERB_WIDTH, "kerbHeight": KERB_HEIGHT, "pavementWidth": PAVEMENT,
                         "spacing": 2.0, "textureLength": 12.0,
                         "roadMaterial": asset("materials/road"), "kerbMaterial": asset("materials/kerb"),
                         "pavementMaterial": asset("materials/pavement"),
                         "physicMaterial": asset("physicMaterials/Road")}], layer="Track")


def ground_object(city):
    xs = [n[0] for n in city.nodes]
    zs = [n[2] for n in city.nodes]
    margin = 260.0
    cell = 16.0
    x0, z0 = min(xs) - margin, min(zs) - margin
    cols = int((max(xs) + margin - x0) / cell) + 1
    rows = int((max(zs) + margin - z0) / cell) + 1
    heights = []
    for r in range(rows):
        for c in range(cols):
            heights.append(round(city.ground_height(x0 + c * cell, z0 + r * cell), 2))
    city.ground_box = (x0, z0, x0 + (cols - 1) * cell, z0 + (rows - 1) * cell)
    return obj("Ground", [{"type": "GroundBuilder", "columns": cols, "rows": rows, "cellSize": cell,
                           "heights": heights, "uvMetres": 8.0, "material": asset("materials/grass"),
                           "physicMaterial": asset("physicMaterials/Grass")}],
               position=(x0, 0, z0), layer="Track")


def level_ui():
    # Narrow enough to clear the HUD's standings column on the left.
    panel = obj("ObjectivePanel", [rect((0.5, 0.5), (0.5, 0.5), (0, 0), (700, 340)), image((0.08, 0.1, 0.14, 0.82))],
                children=[
                    obj("Title", [rect((0, 1), (1, 1), (0, -40), (-40, 60)), text("OBJECTIVE", 40, True)]),
                    obj("ObjectiveText", [rect((0, 0), (1, 1), (0, 10), (-80, -150)),
                                          text("", 28, False, "MiddleCenter")]),
                    # The menus' main-action button: the rounded orange sprite, lighter when
                    # hovered and darker when pressed.
                    obj("StartButton", [rect((0.5, 0), (0.5, 0), (0, 56), (260, 80)),
                                        dict(image((1, 1, 1, 1)), sprite=asset("templates/frontend/ui_button_accent")),
                                        {"type": "Button", "onClick": [{"target": ref("/GameManager", "GameManager"),
                                                                        "operation": "StartRace"}],
                                         "clickOnSubmit": True,
                                         "normalColor": [1, 1, 1, 1], "highlightedColor": [1.0, 0.92, 0.8, 1],
                                         "pressedColor": [0.85, 0.72, 0.6, 1]}],
                        children=[obj("Label", [rect((0, 0), (1, 1)), text("START", 34, True)])]),
                ], active=False)
    timer = obj("TimerText", [rect((0.5, 1), (0.5, 1), (0, -44), (240, 64)), text("00:00", 44, True)])
    return obj("LevelUI", [{"type": "Canvas", "referenceResolution": [1280, 720], "sortingOrder": 5}],
               children=[timer, panel])


# The chase camera sits high and close over an 11 m bus: about 4 m behind its tail and well above
# any roof, so a bus tailgating the player's stays under the line of sight instead of filling it.
CHASE_DISTANCE = 9.5
CHASE_HEIGHT = 5.4


CINEMATIC_SPACING = 75.0  # metres of route between two trackside camera positions
CINEMATIC_CLEAR = 45.0    # metres of route either side of the finish line without one


def cinematic_positions(city):
    """Trackside camera positions along the lap: over the pavement, alternating sides, at the
    height of a first-floor window, so the racers pass close by and the zoom has work to do. None
    stands within CINEMATIC_CLEAR of the finish line, whose gantry would fill the picture."""
    import scenery as sc
    usable = city.route.length - 2 * CINEMATIC_CLEAR
    count = max(4, int(usable // CINEMATIC_SPACING))
    out = []
    for k in range(count):
        s = CINEMATIC_CLEAR + (k + 0.5) * usable / count
        side = 10.5 if k % 2 == 0 else -10.5
        pos, _, _ = city.frame(s, side, 6.0)
        # A tree or lamp right beside the camera would fill the picture: step along the road.
        for step in range(1, 6):
            if not sc.near_occupied(city, pos, 4.0):
                break
            pos, _, _ = city.frame(s + 6.0 * step, side, 6.0)
        out.append(obj("Position%02d" % (k + 1), position=pos))
    return out


def replay_cameras(city):
    """The replay's trackside camera and the results' orbiting camera (both off until used)."""
    return [
        obj("CinematicCamera", [camera(60, 0, far=520, enabled=False, culling_mask=WORLD_MASK, cull_distances=CULL_DISTANCES),
                                {"type": "Kestrel::CinematicCamera",
                                 "CameraPositionsParent": ref("/Cameras/CinematicPositions")}]),
        obj("CinematicPositions", children=cinematic_positions(city)),
        obj("ResultsCamera", [camera(50, 0, far=520, enabled=False, culling_mask=WORLD_MASK, cull_distances=CULL_DISTANCES),
                              {"type": "Kestrel::OrbitAroundCamera", "distance": 12, "height": 4, "rotateSpeed": 12}]),
    ]


def camera_rig(city, chase=None):
    grid_pos, grid_yaw, _ = city.frame(34.0, 16.0, 5.0)
    xs = [n[0] for n in city.nodes]
    zs = [n[2] for n in city.nodes]
    cx, cz = (min(xs) + max(xs)) / 2, (min(zs) + max(zs)) / 2
    extent = max(max(xs) - min(xs), max(zs) - min(zs)) / 2 + 30
    children = [
        obj("StartingGridCamera", [camera(55, 0, enabled=False, culling_mask=WORLD_MASK, cull_distances=CULL_DISTANCES)], position=grid_pos,
            rotation=(14, grid_yaw - 120, 0)),
        obj("PlayerCamera", [camera(60, 0, far=520, culling_mask=WORLD_MASK, cull_distances=CULL_DISTANCES), {"type": "Kestrel::PlayerCamera", "distance": CHASE_DISTANCE,
                                                        "height": CHASE_HEIGHT, "lookAtHeight": 2.4, "heightDamping": 4.0,
                                                        "rotationDamping": 3.0, "distanceMultiplier": 0.04,
                                                        "sightBack": 5.6, "sightHeight": 0.9, "sightSpread": 1.1,
                                                        **(chase or {})}],
            tag="MainCamera", position=(city.nodes[0][0], city.nodes[0][1] + 6, city.nodes[0][2])),
        # Low over the map (it draws only its own layer, so nothing is in the way): the distance
        # fog, measured from the camera, would otherwise wash out the racers' markers.
        obj("MinimapCamera", [camera(60, 5, far=200, orthographic=True, size=extent, clear="SolidColor",
                                     culling_mask=1 << MINIMAP_LAYER) | {"backgroundColor": [0.1, 0.14, 0.2, 1]},
                              {"type": "CameraViewport", "x": 0.015, "y": 0.6, "width": 0.2, "height": 0.36,
                               "followBox": "MinimapFrame"}],
            position=(cx, 70, cz), rotation=(90, 0, 0)),
    ]
    children += replay_cameras(city)
    manager = {"type": "Kestrel::CameraManager",
               "startingGridCamera": ref("/Cameras/StartingGridCamera", "Camera"),
               "playerCamera": ref("/Cameras/PlayerCamera", "Camera"),
               "cinematicCamera": ref("/Cameras/CinematicCamera", "Camera"),
               "resultsCamera": ref("/Cameras/ResultsCamera", "Camera"),
               "minimapCamera": ref("/Cameras/MinimapCamera", "Camera")}
    return obj("Cameras", [manager], children=children)


if __name__ == "__main__":
    main()
