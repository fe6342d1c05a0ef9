"""Bus stations (shelter, waiting figures, pickup trigger) and the per-level content."""
import json
import math
import os
import random

from components import box_collider, obj, piece, place, r3, ref, scenery
from materials import SHIRTS

FIGURES = 7  # a station shows 2..6 of them (the draw never reaches the last one)
STATION_OFFSET = 9.2  # centre line to the shelter, on the pavement

# Pickup zones stand apart: the trigger is TRIGGER_LENGTH long along the road, and no two zones
# of a level come within ZONE_GAP of each other, so one pass never sweeps two stops.
TRIGGER_LENGTH = 14.0
TRIGGER_INNER = 1.5  # metres right of the centre line: a bus hugging the line passes it by
KERB_OFFSET = 6.7  # centre line to just over the kerb
ZONE_GAP = 40.0
SITE_SPACING = ZONE_GAP + TRIGGER_LENGTH + 10.0  # centre to centre, along the route
START_CLEAR = 90.0  # the grid and the first bend of the pack lie before this
FINISH_CLEAR = 60.0
CHECKPOINT_CLEAR = 20.0  # a checkpoint gate's posts stand on the pavement


def write(root, relative, data):
    path = os.path.join(root, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def passenger_template():
    # Materials: 0 skin, 1 trousers, 2 shirt, 3 hair. Placements override them per figure.
    p = [
        piece("box", (-0.11, 0.42, 0), (0.16, 0.84, 0.2), 1, solid=False),
        piece("box", (0.11, 0.42, 0), (0.16, 0.84, 0.2), 1, solid=False),
        piece("box", (0, 1.15, 0), (0.5, 0.66, 0.28), 2, solid=False),
        piece("box", (-0.31, 1.12, 0), (0.12, 0.6, 0.14), 2, rotation=(0, 0, -6), solid=False),
        piece("box", (0.31, 1.12, 0), (0.12, 0.6, 0.14), 2, rotation=(0, 0, 6), solid=False),
        piece("box", (0, 1.52, 0), (0.14, 0.1, 0.14), 0, solid=False),
        piece("sphere", (0, 1.72, 0), (0.34, 0.36, 0.34), 0, solid=False),
        piece("sphere", (0, 1.8, -0.03), (0.36, 0.24, 0.36), 3, solid=False),
    ]
    return obj("Passenger", [
        {"type": "Passenger", "passengerCollider": ref("/Passenger", "BoxCollider")},
        box_collider((0.6, 1.9, 0.5), center=(0, 0.95, 0), trigger=True),
        scenery(p, ["materials/skin_1", "materials/trousers_blue", "materials/shirt_red", "materials/hair_dark"],
                static=False, collide=False),
    ], scale=(1.12, 1.12, 1.12))


GLASS = 1  # the shelter's glass material slot


def shelter_pieces():
    # Materials: 0 frame, 1 glass, 2 bench wood, 3 sign, 4 sign white, 5 concrete
    # Nothing on the pavement stops a bus that runs wide: the shelter has no collider.
    p = [piece("box", (0, 0.08, 0), (2.4, 0.16, 6.4), 5)]
    for z in (-2.9, 2.9):
        for x in (-0.9, 0.9):
            p.append(piece("box", (x, 1.35, z), (0.1, 2.6, 0.1), 0))
    p.append(piece("box", (0, 2.7, 0), (2.4, 0.14, 6.6), 0))
    p.append(piece("box", (0.95, 1.4, 0), (0.04, 2.3, 5.7), 1, solid=False))
    p.append(piece("box", (0, 1.4, -2.92), (1.7, 2.3, 0.04), 1, solid=False))
    p.append(piece("box", (0.55, 0.5, 0), (0.5, 0.08, 3.6), 2, solid=False))
    p.append(piece("box", (0.75, 0.75, 0), (0.08, 0.5, 3.6), 2, solid=False))
    # The stop sign at the kerb end, readable from the approaching bus.
    p.append(piece("cylinder", (-1.7, 1.5, -3.6), (0.1, 3.0, 0.1), 0))
    p.append(piece("box", (-1.7, 3.0, -3.6), (0.06, 0.7, 0.7), 3, solid=False))
    p.append(piece("box", (-1.73, 3.0, -3.6), (0.02, 0.4, 0.4), 4, solid=False))
    return p


def station_template():
    figures = []
    rng = random.Random(3)
    for i in range(FIGURES):
        z = -2.4 + i * 0.82
        x = -1.4 + rng.uniform(-0.2, 0.25)
        shirt = SHIRTS[i % len(SHIRTS)]
        skin = "materials/skin_%d" % (1 + i % 3)
        trousers = ["materials/trousers_blue", "materials/trousers_dark", "materials/trousers_tan"][i % 3]
        hair = "materials/hair_blond" if i % 4 == 1 else "materials/hair_dark"
        figures.append(place("templates/Passenger", name="Passenger%d" % (i + 1),
                             position=(x, 0.02, z), rotation=(0, -90 + rng.uniform(-25, 25), 0),
                             overrides={"SceneryBatch": {"materials": [{"asset": skin}, {"asset": trousers},
                                                                       {"asset": "materials/" + shirt},
                                                                       {"asset": hair}]}},
                             active=False))
    station = {"type": "BusStation", "passengers": ref("/BusStation/Passengers"),
               "passengersList": [ref("/BusStation/Passengers/Passenger%d" % (i + 1)) for i in range(FIGURES)],
               "pickupCollider": ref("/BusStation/PickupTrigger", "BoxCollider")}
    # The trigger covers the kerb-side lane, from the kerb to TRIGGER_INNER right of the centre line:
    # a bus has to pull over towards the stop to serve it, and one passing wide leaves it to the next.
    width = KERB_OFFSET - TRIGGER_INNER
    trigger = obj("PickupTrigger", [box_collider((width, 4.0, TRIGGER_LENGTH), trigger=True)], tag="PickPassenger",
                  position=(-STATION_OFFSET + (KERB_OFFSET + TRIGGER_INNER) / 2, 2.0, 0))
    # The glass panes are a batch of their own: blended surfaces are drawn one by one, and kept
    # apart they let the renderer merge the rest of the shelter with the street around it.
    materials = ["materials/shelter_frame", "materials/shelter_glass", "materials/wood",
                 "materials/sign_blue", "materials/sign_white", "materials/concrete"]
    pieces = [dict(x, solid=False) for x in shelter_pieces()]
    shelter = obj("Shelter", [scenery([x for x in pieces if x["material"] != GLASS], materials)])
    glass = obj("ShelterGlass", [scenery([x for x in pieces if x["material"] == GLASS], materials)])
    return obj("BusStation", [station], children=[shelter, glass, obj("Passengers", children=figures), trigger])


def write_templates(root):
    write(root, "templates/Passenger.json", passenger_template())
    write(root, "templates/BusStation.json", station_template())


def candidate_sites(city, checkpoints):
    """Route distances where a stop fits: straight road from the approach to past the shelter."""
    total = city.route.length
    out = []
    s = START_CLEAR
    while s < total - FINISH_CLEAR:
        straight = city.route.min_radius(s - 25.0, s + 12.0) > 150.0
        clear = all(abs(s - c) > CHECKPOINT_CLEAR for c in checkpoints)
        if straight and clear:
            out.append(s)
        s += 5.0
    return out


def pick_sites(city, checkpoints=()):
    """The pool of station sites: as many as the lap holds at SITE_SPACING, each in the middle of
    its straight. Every level's stations are a spread-out subset of the pool."""
    total = city.route.length
    candidates = candidate_sites(city, checkpoints)
    # Runs of consecutive candidates are the straights; a stop goes in the middle of a short one and
    # at SITE_SPACING steps along a long one.
    runs, run = [], []
    for s in candidates:
        if run and s - run[-1] > 5.0 + 1e-6:
            runs.append(run)
            run = []
        run.append(s)
    if run:
        runs.append(run)
    chosen = []
    for run in runs:
        length = run[-1] - run[0]
        stops = int(length // SITE_SPACING) + 1
        for k in range(stops):
            s = run[0] + length / 2 + (k - (stops - 1) / 2) * SITE_SPACING
            s = min(run, key=lambda c: abs(c - s))
            if all(abs(s - o) >= SITE_SPACING and total - abs(s - o) >= SITE_SPACING for o in chosen):
                chosen.append(s)
    chosen.sort()
    sites = []
    for s in chosen:
        pos, yaw, _ = city.frame(s, STATION_OFFSET, 0.0)
        pos = (pos[0], city.frame(s, 0, 0)[0][1] + 0.12, pos[2])
        sites.append((s, pos, yaw))
        city.occupied.append((pos[0], pos[2], 6.0))
    return sites


def level_sites(pool, count, number):
    """`count` sites of the pool spread round the lap; each level starts the spread elsewhere, so
    the levels do not all stop at the same places."""
    if count > len(pool):
        raise ValueError("level %d wants %d stations; the lap has room for %d" % (number, count, len(pool)))
    step = len(pool) / count
    phase = (number * 0.37) % 1.0
    picks = sorted({int(round((k + phase) * step)) % len(pool) for k in range(count)})
    return [pool[i] for i in picks]


def level_object(city, number, name, sites):
    import scenery as sc
    stations = []
    for k, (s, pos, yaw) in enumerate(sites):
        stations.append(place("templates/BusStation", name="Station%d" % (k + 1), position=pos, rotation=(0, yaw, 0)))
    children = [obj("Stations", children=stations), sc.level_decoration(city, number, sites)]
    return obj("Level%d" % number, children=children, active=number == 1)
