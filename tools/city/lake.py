"""The arcade race "ArcadeLake": a lap round a lake in the hills, raced by the kit cars. The start
straight runs along the lake's south shore; the east straight crosses an arm of the lake on a
bridge with a wet deck; the road climbs into the hills and runs as a dirt track along the north
side before it drops back to the shore. The lake and the bridge deck mirror the hills, the trees
and the bridge (`Kestrel::Reflection`).

It reads the race preferences as "ArcadeCity" does (the same race controller, arcade.race_objects)
and adds its own checkpoint gates and the trackside camera positions (children of
"CameraPositions", each looking at the road)."""
import json
import math
import os
import random

import arcade
import cars
import make_city as mc
import materials
import scenery as sc
from components import asset, obj, piece, scenery
from geometry import Route, resample_closed, rounded_polygon

# ---- layout ----------------------------------------------------------------------------------
# Corners in driving order: (x, z, corner radius). The lap runs anticlockwise seen from above.
CORNERS = [(-250, 0, 40), (300, 0, 40), (300, 330, 45), (60, 390, 60), (-250, 330, 40)]
TIGHT = []
FINISH_AT = (-120, 0)
WATER_Y = 0.0
# The lake: an ellipse (centre, half axes) and an arm running east from it under the bridge.
LAKE = ((40.0, 100.0), (230.0, 70.0))
ARM = (150.0, 460.0, 125.0, 28.0)  # x from, x to, centre z, half width
BRIDGE_X = 300.0
BRIDGE_FLAT = (72.0, 178.0)  # z of the level nodes on the bridge
BRIDGE_DECK = (80.0, 170.0)  # z of the wet deck (inside the level part, so that it is flat)
DECK_Y = 4.5
RAMP = 40.0
DIRT_X = (190.0, -70.0)  # the dirt track along the north side, in driving order
CHECKPOINTS = 4
REFLECT_MASK = mc.WORLD_MASK  # the lake mirrors everything but the map (and never itself)
# (centre x, centre z, radius, height): the hills round the lake; the one inside the lap rises
# behind the lake's north shore, where the start straight looks across the water at it.
HILLS = [(40, 250, 95, 30), (-100, 580, 190, 48), (570, 220, 150, 36), (-540, 170, 170, 42),
         (0, -270, 210, 26), (420, 520, 140, 30), (-420, 470, 130, 34)]

MATERIALS = {
    "lake_water": {"shader": "Reflective", "color": [0.15, 0.3, 0.38, 1.0], "floats": {"_Reflectivity": 0.85}},
    "wet_road": {"shader": "Reflective", "mainTexture": "textures/road", "floats": {"_Reflectivity": 0.45}},
    "dirt_track": {"shader": "Standard", "mainTexture": "textures/dirt"},
}
BRIDGE_MATERIALS = ["materials/concrete", "materials/metal_light", "materials/metal_dark"]
TREE_MATERIALS = sc.CITY_MATERIALS


def smoothstep(a, b, x):
    t = min(max((x - a) / (b - a), 0.0), 1.0)
    return t * t * (3 - 2 * t)


def lake_inside(x, z):
    """Metres inside the lake's shore (negative on land)."""
    (cx, cz), (rx, rz) = LAKE
    e = math.sqrt(((x - cx) / rx) ** 2 + ((z - cz) / rz) ** 2)
    ellipse = (1.0 - e) * rz
    x0, x1, az, half = ARM
    arm = min(half - abs(z - az), x - x0, x1 - x)
    return max(ellipse, arm)


def hills(x, z):
    return sum(h * math.exp(-((x - hx) ** 2 + (z - hz) ** 2) / (r * r)) for hx, hz, r, h in HILLS)


def terrain(x, z):
    """The ground away from the road: the lake bed under the water, rising shores and hills."""
    d = lake_inside(x, z)
    if d > 0:
        return WATER_Y - min(3.0, 0.5 + d * 0.12)
    land = -d
    return (WATER_Y + 0.7 * smoothstep(0, 14, land) + hills(x, z) * smoothstep(0, 60, land)
            + 0.8 * math.sin(x / 47.0 + 1.3) * math.cos(z / 61.0) * smoothstep(10, 60, land))


def road_height(x, z):
    """The road rises from the shore into the northern hills; the bridge is level."""
    base = 1.6 + 8.0 * smoothstep(170, 330, z) + 2.0 * math.sin(x / 60.0) * smoothstep(250, 340, z)
    if abs(x - BRIDGE_X) > 8.0:
        return base
    z0, z1 = BRIDGE_FLAT
    if z0 <= z <= z1:
        return DECK_Y
    if z0 - RAMP < z < z0:
        return base + (DECK_Y - base) * smoothstep(z0 - RAMP, z0, z)
    if z1 < z < z1 + RAMP:
        return DECK_Y + (base - DECK_Y) * smoothstep(z1, z1 + RAMP, z)
    return base


class LakeTrack:
    """The route and the ground of the lake circuit, with the queries the scenery helpers ask
    of the city (frame, pitch, ground_height, free, is_straight)."""

    def __init__(self):
        self.rng = random.Random(23)
        dense = rounded_polygon(CORNERS)
        start = min(range(len(dense)), key=lambda i: math.hypot(dense[i][0] - FINISH_AT[0], dense[i][1] - FINISH_AT[1]))
        flat = resample_closed(dense, mc.NODE_SPACING, start)
        self.nodes = [(x, road_height(x, z), z) for x, z in flat]
        self.route = Route(self.nodes)
        self.corner_s = [self.route.nearest(cx, cz, reach=200)[2] for cx, cz, _ in CORNERS]
        self.deck = tuple(self.route.nearest(BRIDGE_X, z)[2] for z in BRIDGE_DECK)
        self.dirt = tuple(self.route.nearest(x, 400.0, reach=120)[2] for x in DIRT_X)
        self.occupied = []

    frame = mc.City.frame
    pitch = mc.City.pitch
    is_straight = mc.City.is_straight
    free = mc.City.free

    def on_deck(self, s):
        return self.deck[0] - 2.0 <= s <= self.deck[1] + 2.0

    def ground_height(self, x, z):
        """The ground under a point: cut and fill beside the road, none under the bridge."""
        d, road_y, s = self.route.nearest(x, z, reach=70)
        h = terrain(x, z)
        if self.on_deck(s):
            return h
        inner, outer = mc.ROADSIDE + 0.6, mc.ROADSIDE + 25.0
        if d <= inner:
            return road_y - 0.35
        if d < outer:
            f = smoothstep(inner, outer, d)
            return (road_y - 0.35) * (1 - f) + h * f
        return h


# ---- pieces of the scene -------------------------------------------------------------------

def road_piece(name, track, s0, s1, material, physic, wet=False):
    """The road of one stretch of the lap (the whole road is four of them)."""
    dirt = material == "materials/dirt_track"
    builder = {"type": "RoadBuilder", "route": {"ref": "/RoadLine"}, "roadWidth": mc.ROAD_WIDTH,
               "kerbWidth": 0.0 if dirt else mc.KERB_WIDTH, "kerbHeight": 0.0 if dirt else mc.KERB_HEIGHT,
               "pavementWidth": 1.5 if dirt else mc.PAVEMENT, "spacing": 2.0, "textureLength": 12.0,
               "roadMaterial": asset(material), "kerbMaterial": asset("materials/dirt_track" if dirt else "materials/kerb"),
               "pavementMaterial": asset("materials/grass" if dirt else "materials/pavement"),
               "physicMaterial": asset(physic), "fromDistance": round(s0, 2), "toDistance": round(s1, 2)}
    components = [builder]
    position = None
    if wet:
        # The mirror plane is the object's own: the deck is level at DECK_Y.
        components.append({"type": "Kestrel::Reflection", "reflectionQuality": "Low",
                           "m_ReflectLayers": REFLECT_MASK})
        position = (0, DECK_Y, 0)
    return obj(name, components, position=position, layer="Track")


def roads(track):
    L = track.route.length
    (d0, d1), (t0, t1) = track.deck, track.dirt
    return [road_piece("Road", track, t1, d0 + L, "materials/road", "physicMaterials/Road"),
            road_piece("BridgeDeck", track, d0, d1, "materials/wet_road", "physicMaterials/Road", wet=True),
            road_piece("RoadNorth", track, d1, t0, "materials/road", "physicMaterials/Road"),
            road_piece("DirtTrack", track, t0, t1, "materials/dirt_track", "physicMaterials/Dirt")]


def water(track):
    """One level sheet over the whole lake; the ground hides it wherever the land is higher."""
    (cx, cz), (rx, rz) = LAKE
    x0, x1 = cx - rx - 20, ARM[1] + 20
    z0, z1 = cz - rz - 20, cz + rz + 20
    sheet = piece("box", (0, -0.05, 0), (x1 - x0, 0.1, z1 - z0), 0, solid=False)
    return obj("Lake", [scenery([sheet], ["materials/lake_water"], static=False, collide=False, shadows=False),
                        {"type": "Kestrel::Reflection", "reflectionQuality": "Medium", "m_ReflectLayers": REFLECT_MASK}],
               position=((x0 + x1) / 2, WATER_Y, (z0 + z1) / 2), layer="Water")


def bridge(track):
    """Piers, the slab under the deck, abutments and railings (solid, so no car drops into the
    lake); the deck itself is the road."""
    z0, z1 = BRIDGE_DECK
    half = mc.ROADSIDE
    length = z1 - z0
    mid = (z0 + z1) / 2
    pieces = [piece("box", (0, DECK_Y - 0.75, mid), (2 * half + 0.6, 1.3, length + 1.0), 0)]
    for z in (z0, z1):
        ground = terrain(BRIDGE_X, z) - 1.0
        pieces.append(piece("box", (0, (ground + DECK_Y - 0.2) / 2, z), (2 * half + 1.2, DECK_Y - 0.2 - ground, 3.0), 0))
    span = length / 4
    for k in range(1, 4):
        z = z0 + span * k
        bed = terrain(BRIDGE_X, z) - 0.5
        for side in (-1, 1):
            pieces.append(piece("cylinder", (side * (half - 2.5), (bed + DECK_Y - 1.4) / 2, z),
                                (1.6, DECK_Y - 1.4 - bed, 1.6), 0))
    for side in (-1, 1):
        x = side * (half - 0.15)
        pieces.append(piece("box", (x, DECK_Y + mc.KERB_HEIGHT + 1.0, mid), (0.12, 0.12, length), 1))
        pieces.append(piece("box", (x, DECK_Y + mc.KERB_HEIGHT + 0.5, mid), (0.08, 0.08, length), 1, solid=False))
        for k in range(int(length / 3) + 1):
            pieces.append(piece("box", (x, DECK_Y + mc.KERB_HEIGHT + 0.5, z0 + k * length / int(length / 3)),
                                (0.1, 1.0, 0.1), 2, solid=False))
        # A low parapet under the railing stops a car; the posts alone would let it through.
        pieces.append(piece("box", (x, DECK_Y + mc.KERB_HEIGHT + 0.25, mid), (0.3, 0.5, length), 0))
    return obj("Bridge", [scenery(pieces, BRIDGE_MATERIALS)], position=(BRIDGE_X, 0, 0), layer="Track")


def trees(track):
    """Woods on the hills and the shores, kept clear of the road and the water."""
    rng = track.rng
    b = sc.Batches("Woods", TREE_MATERIALS, 150.0)
    xs = [n[0] for n in track.nodes]
    zs = [n[2] for n in track.nodes]
    x0, x1, z0, z1 = min(xs) - 220, max(xs) + 220, min(zs) - 200, max(zs) + 220
    step = 19.0
    z = z0
    while z < z1:
        x = x0
        while x < x1:
            px, pz = x + rng.uniform(-7, 7), z + rng.uniform(-7, 7)
            height = terrain(px, pz)
            # Denser on the hills, sparse on the low shores.
            if (lake_inside(px, pz) < -6 and rng.random() < 0.25 + min(height / 25.0, 0.6)
                    and track.free(px, pz, 3.0, mc.ROADSIDE + 7.0)):
                sc.tree(b, track, px, pz, rng, scale=rng.uniform(1.1, 1.7), solid=False)
            x += step
        z += step
    return b.objects(layer="Detail")


def camera_positions(track):
    """Trackside camera positions: each stands off the road and looks at a point of the lap."""
    spots = [(40.0, 18.0, 5.0), (track.deck[0] - 60.0, -26.0, 7.0), ((track.deck[0] + track.deck[1]) / 2, 30.0, 2.5),
             (track.dirt[0] + 60.0, 20.0, 6.0), (track.dirt[1] + 40.0, -22.0, 5.0),
             (track.route.length - 260.0, 24.0, 8.0)]
    out = []
    for k, (s, side, lift) in enumerate(spots):
        pos, _, _ = track.frame(s, side, 0.0)
        ground = track.ground_height(pos[0], pos[2]) if not track.on_deck(s) else pos[1]
        eye = (pos[0], max(ground, WATER_Y) + lift, pos[2])
        target, _, _ = track.frame(s + 25.0, 0.0, 1.0)
        dx, dy, dz = target[0] - eye[0], target[1] - eye[1], target[2] - eye[2]
        yaw = math.degrees(math.atan2(dx, dz))
        pitch = -math.degrees(math.atan2(dy, math.hypot(dx, dz)))
        out.append(obj("TracksideCamera%d" % (k + 1), position=eye, rotation=(pitch, yaw, 0)))
    return obj("CameraPositions", children=out)


def build_scene(track, gameplay):
    objects = [o for o in gameplay if o["name"] in ("Sun", "Environment")]
    objects.append(obj("RoadLine", children=[obj("Node%03d" % i, position=p) for i, p in enumerate(track.nodes)]))
    race = arcade.race_objects(track)
    for child in race["children"]:
        if child["name"] == "Checkpoints":
            child["children"] = mc.checkpoint_gates(track, CHECKPOINTS)
    objects.append(race)
    objects += roads(track)
    for o in gameplay:
        if o["name"] == "MinimapRoute":
            objects.append(json.loads(json.dumps(o).replace('"/RaceManager/Route"', '"/RoadLine"')))
    objects.append(mc.ground_object(track))
    objects.append(water(track))
    objects.append(bridge(track))
    objects.append(cars.surface_table())
    objects.append(cars.skidmarks())
    objects += trees(track)
    objects.append(sc.finish_arch(track))
    objects.append(sc.grid_markings(track, arcade.GRID_SLOTS, arcade.grid_slot))
    objects.append(sc.brakezones(track, CORNERS, TIGHT, arcade.corner_speed))
    objects.append(sc.nitro_triggers(track))
    objects.append(arcade.race_hud())
    objects.append({"template": "templates/hud/RaceAudio", "name": "RaceAudio"})
    objects.append(obj("InputManager", [{"type": "Kestrel::InputManager"}]))
    objects.append(mc.camera_rig(track, arcade.CHASE))
    objects.append(camera_positions(track))
    return {"objects": objects}


def write(root, gameplay):
    for name, data in MATERIALS.items():
        materials.write(root, name, data)
    track = LakeTrack()
    print("lake lap %.0f m, %d nodes; deck %.0f-%.0f m, dirt %.0f-%.0f m" %
          (track.route.length, len(track.nodes), *track.deck, *track.dirt))
    scene = build_scene(track, gameplay)
    path = os.path.join(root, "scenes", "ArcadeLake.scene.json")
    with open(path, "w") as f:
        json.dump(scene, f, separators=(",", ":"))
        f.write("\n")
    print("wrote", path, "%.0f kB" % (os.path.getsize(path) / 1024))
