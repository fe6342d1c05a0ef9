"""The motorbike rider: a small bone hierarchy under "Rider" (hips, spine, head, arms, hands with
fingers, legs, feet), each bone carrying the box that shows it, posed at rest seated on the bike
with its hands on the grips and its feet on the pegs. `Kestrel::IKRacer` on "Rider" bends the
limbs onto the grip and peg targets every frame and curls the fingers from two reference hands
(`GripPoseLeft`/`GripPoseRight`, bones only). All positions are in the chassis's axes (x right,
y up, z forward); every bone is unrotated at rest, so a bone's offset is its joint's position
minus its parent's."""
import math

from components import obj, piece, ref, scenery

SEAT = (0.0, 0.92, -0.3)  # the rider's hips
SHOULDER = (0.19, 1.29, 0.06)
GRIP = (0.26, 1.045, 0.45)  # palm centre on the bar (the bar is at y 1.02, z 0.45, 0.62 wide)
HIP = (0.15, 0.9, -0.3)
PEG = (0.23, 0.42, -0.16)
UPPER_ARM, LOWER_ARM = 0.3, 0.3
UPPER_LEG, LOWER_LEG = 0.44, 0.44
NECK = (0.0, 1.37, 0.1)
LOOK_AHEAD = 3.0  # metres ahead of the head the rider looks at, moved 1 m sideways at full steer
# Materials of every bone's box: suit, helmet paint, gloves and boots, visor.
SUIT, PAINT, DARK, VISOR = 0, 1, 2, 3


def sub(a, b):
    return tuple(x - y for x, y in zip(a, b))


def add(a, b):
    return tuple(x + y for x, y in zip(a, b))


def scale(a, k):
    return tuple(x * k for x in a)


def length(a):
    return math.sqrt(sum(x * x for x in a))


def unit(a):
    n = length(a)
    return scale(a, 1.0 / n)


def mirror(p, side):
    return (p[0] * side, p[1], p[2])


def middle_joint(root, end, upper, lower, hint):
    """The elbow or knee of a two-bone limb from root to end, bent towards `hint` (the solver's rule)."""
    reach = sub(end, root)
    d = min(length(reach), (upper + lower) * 0.9999)
    axis = unit(reach)
    across = sub(hint, scale(axis, sum(h * a for h, a in zip(hint, axis))))
    bend = unit(across)
    cos_root = (upper * upper + d * d - lower * lower) / (2 * upper * d)
    sin_root = math.sqrt(max(0.0, 1 - cos_root * cos_root))
    return add(root, scale(add(scale(axis, cos_root), scale(bend, sin_root)), upper))


def segment(a, b, width, depth, material, extend=0.0):
    """A box from a to b (bone-local points) with its cross-section width x depth."""
    d = sub(b, a)
    n = length(d)
    pitch = -math.degrees(math.asin(max(-1.0, min(1.0, d[1] / n))))
    yaw = math.degrees(math.atan2(d[0], d[2]))
    centre = scale(add(a, b), 0.5)
    return piece("box", centre, (width, depth, n + extend), material, rotation=(pitch, yaw, 0), solid=False)


# Bones whose boxes are too small to show in a shadow cast none (one draw less each).
NO_SHADOW = ("Hand", "Fingers1", "Fingers2", "Thumb1", "Thumb2", "Foot")


def bone(name, offset, pieces, children=None):
    """A bone; its boxes name their materials by index (SUIT, PAINT, DARK, VISOR), filled in by `dress`."""
    shadows = not name.endswith(NO_SHADOW)
    comps = [scenery(pieces, [], static=False, collide=False, shadows=shadows)] if pieces else None
    return obj(name, comps, children=children, position=offset)


def dress(o, materials):
    for c in o.get("components", []):
        if c["type"] == "SceneryBatch":
            c["materials"] = scenery([], materials)["materials"]
    for child in o.get("children", []):
        dress(child, materials)
    return o


def fingers(prefix, side, with_meshes):
    """The fingers of a hand: a four-finger block in two joints and a thumb in two, from the palm."""
    def piece_or_none(p):
        return [p] if with_meshes else []
    inner = -side  # the thumb lies on the side towards the bike's middle
    return [
        bone(prefix + "Fingers1", (0, 0, 0.045), piece_or_none(piece("box", (0, 0, 0.022), (0.08, 0.025, 0.045), DARK, solid=False)),
             [bone(prefix + "Fingers2", (0, 0, 0.045),
                   piece_or_none(piece("box", (0, 0, 0.018), (0.078, 0.022, 0.036), DARK, solid=False)))]),
        bone(prefix + "Thumb1", (0.035 * inner, -0.005, 0.01),
             piece_or_none(piece("box", (0.012 * inner, 0, 0.02), (0.025, 0.025, 0.045), DARK, rotation=(0, 25 * inner, 0),
                                 solid=False)),
             [bone(prefix + "Thumb2", (0.02 * inner, 0, 0.04),
                   piece_or_none(piece("box", (0, 0, 0.015), (0.022, 0.022, 0.032), DARK, solid=False)))]),
    ]


# The grip: fingers curled down round the bar, the thumb under it. Local Euler angles by bone.
GRIP_POSE = {"Fingers1": (80, 0, 0), "Fingers2": (75, 0, 0), "Thumb1": (55, 0, 0), "Thumb2": (40, 0, 0)}


def grip_pose(label, side):
    """A reference hand: the hand's bones without boxes, curled into a grip."""
    def posed(o):
        for suffix, angles in GRIP_POSE.items():
            if o["name"].endswith(suffix):
                o.setdefault("transform", {})["rotation"] = list(angles)
        for child in o.get("children", []):
            posed(child)
        return o
    return obj("GripPose" + label, children=[posed(c) for c in fingers("Grip" + label, side, False)])


def arm(label, side, spine_at):
    shoulder, grip = mirror(SHOULDER, side), mirror(GRIP, side)
    elbow = middle_joint(shoulder, grip, UPPER_ARM, LOWER_ARM, (side * 1.0, -1.0, -0.5))
    hand = bone(label + "Hand", sub(grip, elbow),
                [piece("box", (0, 0, 0), (0.085, 0.035, 0.095), DARK, solid=False)], fingers(label, side, True))
    lower = bone(label + "LowerArm", sub(elbow, shoulder),
                 [segment((0, 0, 0), sub(grip, elbow), 0.085, 0.085, SUIT, extend=0.02)], [hand])
    return bone(label + "UpperArm", sub(shoulder, spine_at),
                [segment((0, 0, 0), sub(elbow, shoulder), 0.1, 0.1, SUIT, extend=0.04)], [lower])


def leg(label, side, hips_at):
    hip, peg = mirror(HIP, side), mirror(PEG, side)
    knee = middle_joint(hip, peg, UPPER_LEG, LOWER_LEG, (side * 0.3, 0.2, 1.0))
    foot = bone(label + "Foot", sub(peg, knee),
                [piece("box", (0, -0.02, 0.05), (0.1, 0.09, 0.25), DARK, solid=False)])
    lower = bone(label + "LowerLeg", sub(knee, hip),
                 [segment((0, 0, 0), sub(peg, knee), 0.11, 0.12, SUIT, extend=0.04)], [foot])
    return bone(label + "UpperLeg", sub(hip, hips_at),
                [segment((0, 0, 0), sub(knee, hip), 0.14, 0.15, SUIT, extend=0.06)], [lower])


def skeleton():
    hips_at = SEAT
    spine_at = (0.0, SEAT[1] + 0.06, SEAT[2])
    shoulders = (0.0, SHOULDER[1], SHOULDER[2])
    head = bone("Head", sub(NECK, spine_at), [
        piece("box", (0, 0.13, 0.02), (0.27, 0.28, 0.3), PAINT, solid=False),    # helmet
        piece("box", (0, 0.12, 0.17), (0.22, 0.1, 0.03), VISOR, solid=False),    # visor
    ])
    spine = bone("Spine", sub(spine_at, hips_at),
                 [segment((0, 0, 0), sub(shoulders, spine_at), 0.38, 0.24, SUIT, extend=0.06)],
                 [head, arm("Left", -1, spine_at), arm("Right", 1, spine_at)])
    return bone("Hips", (0, 0, 0), [piece("box", (0, 0.02, -0.02), (0.34, 0.17, 0.26), SUIT, solid=False)],
                [spine, leg("Left", -1, hips_at), leg("Right", 1, hips_at)])


def paths(o, prefix, out):
    path = prefix + "/" + o["name"]
    out.append(path)
    for child in o.get("children", []):
        paths(child, path, out)
    return out


def rider(bike_path, materials):
    """The "Rider" object for the bike at `bike_path` (its chassis is `bike_path`/Chassis), with the
    IK targets the caller puts on its handlebars and chassis: see `grip_targets` and `peg_targets`."""
    root = bike_path + "/Chassis/Rider"
    hips = dress(skeleton(), materials)
    bones = paths(hips, root, [])
    look_at = (0.0, NECK[1] + 0.12 - SEAT[1], NECK[2] + LOOK_AHEAD - SEAT[2])
    racer = {"type": "Kestrel::IKRacer", "enableIK": True, "seatPosition": list(SEAT),
             "rightHandTarget": ref(bike_path + "/Chassis/Handlebars/RightGrip"),
             "leftHandTarget": ref(bike_path + "/Chassis/Handlebars/LeftGrip"),
             "leftFootTarget": ref(bike_path + "/Chassis/LeftPeg"),
             "rightFootTarget": ref(bike_path + "/Chassis/RightPeg"),
             "driverLookTarget": ref(root + "/LookTarget"),
             "leftHandRef": ref(root + "/GripPoseLeft"), "rightHandRef": ref(root + "/GripPoseRight")}
    viewer = {"type": "Kestrel::IKBoneViewer", "rootNode": ref(root + "/Hips"),
              "childBones": [ref(p) for p in bones[1:]]}
    return obj("Rider", [racer, viewer], position=SEAT, children=[
        hips, obj("LookTarget", position=look_at), grip_pose("Left", -1), grip_pose("Right", 1)])


def grip_targets(bars_at):
    """The hand targets, children of the handlebars at `bars_at` (chassis axes)."""
    return [obj(label + "Grip", position=sub(mirror(GRIP, side), bars_at)) for label, side in (("Left", -1), ("Right", 1))]


def peg_targets():
    """The foot targets and the pegs they stand on, children of the chassis."""
    return [obj(label + "Peg", [scenery([piece("box", (0, -0.05, 0.02), (0.1, 0.03, 0.05), 0, solid=False)],
                                        ["materials/bus_trim"], static=False, collide=False)],
                position=mirror(PEG, side)) for label, side in (("Left", -1), ("Right", 1))]
