"""Buildings, trees, street furniture, the finish arch, grid markings, brake zones, nitro
triggers and the decoration of each level. Everything static is grouped into SceneryBatch
objects by square, so that the renderer draws a block with a few calls and culls whole blocks."""
import math

from components import box_collider, obj, piece, scenery

FACADES = ["materials/facade_%d" % i for i in range(1, 7)]
ROOFS = ["materials/roof_grey", "materials/roof_red", "materials/roof_dark", "materials/roof_green"]
CITY_MATERIALS = FACADES + ROOFS + ["materials/trunk", "materials/leaves_1", "materials/leaves_2",
                                    "materials/leaves_3", "materials/metal_dark", "materials/lamp_glow",
                                    "materials/wood", "materials/concrete", "materials/soil",
                                    "materials/flower_pink", "materials/flower_yellow"]
M = {name.split("/")[1]: i for i, name in enumerate(CITY_MATERIALS)}


class Batches:
    """Pieces in world space, grouped by square into one SceneryBatch each."""

    def __init__(self, name, materials, cell):
        self.name, self.materials, self.cell = name, materials, cell
        self.cells = {}

    def add(self, shape, position, size, material, rotation=(0, 0, 0), uv=0.0, solid=True):
        key = (int(math.floor(position[0] / self.cell)), int(math.floor(position[2] / self.cell)))
        self.cells.setdefault(key, []).append((shape, position, size, material, rotation, uv, solid))

    def objects(self, layer="Track"):
        out = []
        for (cx, cz), items in sorted(self.cells.items()):
            ox, oz = (cx + 0.5) * self.cell, (cz + 0.5) * self.cell
            pieces = [piece(shape, (p[0] - ox, p[1], p[2] - oz), size, mat, rotation, uv, solid)
                      for shape, p, size, mat, rotation, uv, solid in items]
            out.append(obj("%s_%d_%d" % (self.name, cx, cz), [scenery(pieces, self.materials)],
                           position=(ox, 0, oz), layer=layer))
        return out


def tree(b, city, x, z, rng, scale=1.0, solid=True):
    y = city.ground_height(x, z)
    h = rng.uniform(3.5, 6.5) * scale
    b.add("cylinder", (x, y + h * 0.3, z), (0.35, h * 0.6 + 0.6, 0.35), M["trunk"], solid=solid)
    leaves = M["leaves_%d" % rng.randint(1, 3)]
    if rng.random() < 0.65:
        b.add("cone", (x, y + h * 0.75, z), (h * 0.55, h * 0.8, h * 0.55), leaves, solid=False)
    else:
        r = h * 0.45
        b.add("sphere", (x, y + h * 0.55 + r * 0.5, z), (r * 1.7, r * 1.5, r * 1.7), leaves, solid=False)


def building(b, city, x, z, yaw, width, depth, height, rng):
    """A block of flats or a shop row: facade box, a roof, sometimes a setback top storey."""
    corners = [(x + dx, z + dz) for dx in (-width / 2, width / 2) for dz in (-depth / 2, depth / 2)]
    base = min(city.ground_height(cx, cz) for cx, cz in corners) - 0.6
    top = city.ground_height(x, z) + height
    facade = M["facade_%d" % rng.randint(1, 6)]
    h = top - base
    b.add("box", (x, base + h / 2, z), (width, h, depth), facade, rotation=(0, yaw, 0), uv=12.0)
    if height < 11 and rng.random() < 0.6:
        b.add("prism", (x, top + 1.6, z), (width + 0.6, 3.2, depth + 0.6), M[rng.choice(["roof_red", "roof_dark"])],
              rotation=(0, yaw + 90, 0), solid=False)
    else:
        b.add("box", (x, top + 0.2, z), (width + 0.4, 0.4, depth + 0.4), M[rng.choice(["roof_grey", "roof_dark"])],
              rotation=(0, yaw, 0), solid=False)
        if rng.random() < 0.4:
            b.add("box", (x, top + 1.4, z), (width * 0.5, 2.4, depth * 0.5), M["roof_grey"], rotation=(0, yaw, 0),
                  solid=False)


def city_blocks(city):
    rng = city.rng
    b = Batches("Block", CITY_MATERIALS, 150.0)
    # Trees and lamps are small and many: they go on the detail layer, which the chase camera
    # stops drawing where the fog has nearly swallowed them.
    detail = Batches("Detail", CITY_MATERIALS, 150.0)
    total = city.route.length
    # Rows of buildings facing the road, two deep where there is room.
    for side in (-1, 1):
        for ring, (gap, min_h, max_h) in enumerate([(3.0, 8.0, 26.0), (26.0, 12.0, 40.0)]):
            s = rng.uniform(0, 10)
            while s < total:
                width = rng.uniform(11, 22)
                depth = rng.uniform(11, 18)
                # Corners keep a run-off area free of buildings.
                near_corner = min(abs((s - c + total / 2) % total - total / 2) for c in city.corner_s) < 55.0
                offset = (city_roadside() + gap + (14.0 if near_corner else 0.0) + depth / 2) * side
                pos, yaw, _ = city.frame(s, offset)
                radius = math.hypot(width, depth) / 2
                if city.free(pos[0], pos[2], radius * 0.85, road_clear=city_roadside() + 1.0):
                    building(b, city, pos[0], pos[2], yaw, width, depth, rng.uniform(min_h, max_h), rng)
                    city.occupied.append((pos[0], pos[2], radius * 0.85))
                    s += width + rng.uniform(2, 6)
                else:
                    s += 6.0
    # Street trees and lamps on the pavements.
    s = 5.0
    k = 0
    while s < total:
        for side in (-1, 1):
            pos, yaw, _ = city.frame(s, (city_roadside() - 1.0) * side)
            if not near_occupied(city, pos, 4.0):
                if (k + (side > 0)) % 2 == 0:
                    street_lamp(detail, city, pos, yaw, side)
                else:
                    tree(detail, city, pos[0], pos[2], rng, 0.8, solid=False)
        s += 22.0
        k += 1
    # Parks and woods wherever the ground is still free.
    x0, z0, x1, z1 = city.ground_box
    for _ in range(450):
        x, z = rng.uniform(x0 + 10, x1 - 10), rng.uniform(z0 + 10, z1 - 10)
        if city.free(x, z, 2.5, road_clear=city_roadside() + 2.0):
            tree(detail, city, x, z, rng, rng.uniform(0.9, 1.5))
            city.occupied.append((x, z, 2.5))
    return b.objects() + detail.objects(layer="Detail")


def city_roadside():
    from make_city import ROADSIDE
    return ROADSIDE


def near_occupied(city, pos, radius):
    return any(math.hypot(pos[0] - ox, pos[2] - oz) < radius + orad for ox, oz, orad in city.occupied)


def street_lamp(b, city, pos, yaw, side):
    x, y, z = pos
    # Street furniture on the pavement does not stop a bus that clips the kerb: no collider.
    b.add("cylinder", (x, y + 3.5, z), (0.18, 7.0, 0.18), M["metal_dark"], solid=False)
    rx, rz = math.cos(math.radians(yaw)) * -side, -math.sin(math.radians(yaw)) * -side
    b.add("box", (x + rx * 0.9, y + 6.95, z + rz * 0.9), (0.12, 0.12, 1.9), M["metal_dark"], rotation=(0, yaw + 90, 0),
          solid=False)
    b.add("box", (x + rx * 1.7, y + 6.8, z + rz * 1.7), (0.5, 0.18, 0.8), M["lamp_glow"], rotation=(0, yaw + 90, 0),
          solid=False)


def finish_arch(city):
    """The start/finish gantry over the road; its trigger spans the carriageway."""
    from make_city import ROAD_WIDTH
    pos, yaw, _ = city.frame(0.0, 0.0)
    span = ROAD_WIDTH / 2 + 0.4 + 1.2
    pieces = []
    mats = ["materials/metal_light", "materials/chequer", "materials/banner_red", "materials/white_paint"]
    for s in (-1, 1):
        pieces.append(piece("box", (s * span, 3.6, 0), (0.8, 7.2, 0.8), 0))
    pieces.append(piece("box", (0, 7.6, 0), (2 * span + 1.2, 1.4, 1.0), 2))
    pieces.append(piece("box", (0, 7.6, -0.52), (2 * span - 1.0, 1.0, 0.04), 1, solid=False))
    pieces.append(piece("box", (0, 7.6, 0.52), (2 * span - 1.0, 1.0, 0.04), 1, solid=False))
    # The chequered line painted across the road.
    pieces.append(piece("box", (0, 0.012, 0), (ROAD_WIDTH, 0.02, 1.2), 1, solid=False))
    return obj("FinishLine", [box_collider((ROAD_WIDTH + 1.0, 6.0, 2.0), center=(0, 3.0, 0), trigger=True)],
               tag="FinishLine", position=pos, rotation=(0, yaw, 0), children=[
                   obj("Gantry", [scenery(pieces, mats)], layer="Track")])


def grid_markings(city, slots, slot_at=None):
    """An open box painted round each grid slot; slot_at(k) gives slot k's route distance and
    side (Gameplay's grid by default)."""
    from make_city import grid_slot
    pieces = []
    for k in range(slots):
        s, side = (slot_at or grid_slot)(k)
        # An open box painted round each slot, the bus's nose at the front line.
        for ds, width, length in ((6.2, 3.2, 0.2), (-6.2, 3.2, 0.2)):
            pos, yaw, slope = city.frame(s + ds, side, 0.012)
            pieces.append(piece("box", pos, (width, 0.02, length), 0, rotation=(city.pitch(slope), yaw, 0),
                                solid=False))
        for dx in (-1.6, 1.6):
            pos, yaw, slope = city.frame(s, side + dx, 0.012)
            pieces.append(piece("box", pos, (0.2, 0.02, 12.4), 0, rotation=(city.pitch(slope), yaw, 0), solid=False))
    return obj("GridMarkings", [scenery(pieces, ["materials/white_paint"], collide=False, shadows=False)])


def brakezones(city, corners, tight, target_speed=None):
    """A brake zone on the approach to every corner, slowest before the tight ones: the AI
    drivers brake to the zone's speed (in their vehicles' unit, km/h for the buses) while inside
    it. `target_speed(radius, tight)` gives another vehicle's speeds."""
    from make_city import ROAD_WIDTH
    zones = []
    for n, (cx, cz, radius) in enumerate(corners):
        apex = city.corner_s[n]
        if target_speed:
            target = target_speed(radius, n in tight)
        else:
            target = 26.0 if n in tight else min(60.0, 3.6 * math.sqrt(3.2 * radius))
        length = 60.0
        pos, yaw, _ = city.frame(apex - length / 2 - 6.0, 0.0, 2.0)
        zones.append(obj("Brakezone%d" % (n + 1), [{"type": "Kestrel::Brakezone", "targetSpeed": round(target, 1)},
                                                    box_collider((ROAD_WIDTH + 6, 5, length), trigger=True)],
                         position=pos, rotation=(0, yaw, 0)))
    return obj("Brakezones", children=zones)


def nitro_triggers(city):
    from make_city import ROAD_WIDTH
    out = []
    total = city.route.length
    s = 60.0
    while s < total - 60 and len(out) < 4:
        if city.is_straight(s + 40, 60.0):
            pos, yaw, _ = city.frame(s + 40, 0.0, 2.0)
            out.append(obj("Nitro%d" % (len(out) + 1), [box_collider((ROAD_WIDTH, 4, 30), trigger=True)],
                           tag="NitroTrigger", position=pos, rotation=(0, yaw, 0)))
            s += 400.0
        else:
            s += 10.0
    return obj("NitroTriggers", children=out)


# ---- level decoration ---------------------------------------------------------------------

DECOR_MATERIALS = ["materials/cone_orange", "materials/white_paint", "materials/banner_red",
                   "materials/banner_yellow", "materials/banner_blue", "materials/banner_green",
                   "materials/metal_dark", "materials/stall_white", "materials/flower_pink",
                   "materials/flower_yellow", "materials/soil", "materials/yellow_paint", "materials/wood"]
D = {name.split("/")[1]: i for i, name in enumerate(DECOR_MATERIALS)}


def level_decoration(city, number, sites):
    from make_city import ROAD_WIDTH
    b = Batches("Decoration", DECOR_MATERIALS, 300.0)
    rng = __import__("random").Random(100 + number)
    total = city.route.length
    edge = ROAD_WIDTH / 2 + 0.4 + 1.0  # on the pavement, clear of the kerb
    flags = ["banner_red", "banner_yellow", "banner_blue", "banner_green"]
    if number == 1:  # flower planters along the start straight
        for k in range(14):
            for side in (-1, 1):
                pos, yaw, _ = city.frame(60 + k * 18, side * (edge + 1.6))
                if near_occupied(city, pos, 1.0):
                    continue
                b.add("box", (pos[0], pos[1] + 0.35, pos[2]), (1.2, 0.7, 2.4), D["wood"], rotation=(0, yaw, 0))
                b.add("box", (pos[0], pos[1] + 0.72, pos[2]), (1.0, 0.1, 2.2), D["soil"], rotation=(0, yaw, 0),
                      solid=False)
                for f in range(3):
                    fp, _, _ = city.frame(60 + k * 18 - 0.7 + f * 0.7, side * (edge + 1.6))
                    b.add("sphere", (fp[0], pos[1] + 0.95, fp[2]), (0.5, 0.4, 0.5),
                          D["flower_pink" if (f + k) % 2 else "flower_yellow"], solid=False)
    if number in (2, 5):  # zebra crossings and bollards before each stop
        for s, _, _ in sites:
            for stripe in range(7):
                pos, yaw, slope = city.frame(s - 16, -ROAD_WIDTH / 2 + 1.0 + stripe * 1.8, 0.014)
                b.add("box", pos, (0.9, 0.02, 3.2), D["white_paint"], rotation=(city.pitch(slope), yaw, 0),
                      solid=False)
            for side in (-1, 1):
                for k in range(3):
                    pos, yaw, _ = city.frame(s - 20 + k * 1.6, side * (ROAD_WIDTH / 2 + 0.8))
                    b.add("cylinder", (pos[0], pos[1] + 0.55, pos[2]), (0.22, 0.9, 0.22), D["yellow_paint"])
    if number == 3:  # market stalls along the pavements near the stops
        for s, _, _ in sites:
            for k in (-3, -2, 2, 3):
                pos, yaw, _ = city.frame(s + k * 6, -(edge + 1.8))
                if near_occupied(city, pos, 1.5):
                    continue
                b.add("box", (pos[0], pos[1] + 0.5, pos[2]), (2.0, 1.0, 3.0), D["wood"], rotation=(0, yaw, 0))
                for p in (-1, 1):
                    pp, _, _ = city.frame(s + k * 6 + p * 1.4, -(edge + 1.8))
                    b.add("cylinder", (pp[0], pos[1] + 1.3, pp[2]), (0.08, 2.6, 0.08), D["metal_dark"], solid=False)
                b.add("prism", (pos[0], pos[1] + 2.8, pos[2]), (2.4, 0.6, 3.4), D[flags[(k + 3) % 4]],
                      rotation=(0, yaw, 0), solid=False)
    if number == 4:  # roadworks: cones along the edge lines and barriers on the pavement
        s = 80.0
        while s < total - 40:
            if rng.random() < 0.35:
                side = rng.choice((-1, 1))
                for k in range(8):
                    pos, yaw, _ = city.frame(s + k * 3, side * (ROAD_WIDTH / 2 - 0.5))
                    b.add("cone", (pos[0], pos[1] + 0.38, pos[2]), (0.45, 0.75, 0.45), D["cone_orange"], solid=False)
                    b.add("cylinder", (pos[0], pos[1] + 0.45, pos[2]), (0.3, 0.1, 0.3), D["white_paint"], solid=False)
                pos, yaw, _ = city.frame(s + 10, side * (edge + 0.8))
                b.add("box", (pos[0], pos[1] + 0.6, pos[2]), (0.2, 0.5, 6.0), D["banner_red"], rotation=(0, yaw, 0))
                b.add("box", (pos[0], pos[1] + 0.6, pos[2]), (0.22, 0.2, 6.02), D["white_paint"], rotation=(0, yaw, 0),
                      solid=False)
            s += 70.0
    if number == 5:  # festival: bunting over the road and balloons at the stops
        s = 40.0
        while s < total - 40:
            if city.is_straight(s, 15.0):
                for side in (-1, 1):
                    pos, yaw, _ = city.frame(s, side * (edge + 0.6))
                    b.add("cylinder", (pos[0], pos[1] + 3.5, pos[2]), (0.15, 7.0, 0.15), D["metal_dark"])
                for k in range(9):
                    off = -ROAD_WIDTH / 2 - 1 + k * (ROAD_WIDTH + 2) / 8
                    sag = 6.6 - 0.9 * math.sin(math.pi * k / 8)
                    pos, yaw, _ = city.frame(s, off)
                    b.add("prism", (pos[0], pos[1] + sag, pos[2]), (0.6, 0.7, 0.05), D[flags[k % 4]],
                          rotation=(0, yaw, 180), solid=False)
            s += 60.0
        for s, pos, yaw in sites:
            for k in range(5):
                a = k * 1.3
                x, z = pos[0] + math.sin(a) * 1.2, pos[2] + math.cos(a) * 1.2
                b.add("cylinder", (x, pos[1] + 2.6, z), (0.02, 2.2, 0.02), D["white_paint"], solid=False)
                b.add("sphere", (x, pos[1] + 3.9, z), (0.7, 0.85, 0.7), D[flags[k % 4]], solid=False)
    objects = b.objects()
    return obj("Decoration", children=objects)
