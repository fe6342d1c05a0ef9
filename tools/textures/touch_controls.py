"""The pictures of the on-screen driving controls: the gas and brake pedals, the handbrake button,
the two steering arrows and the steering wheel. White symbols on see-through plates, so they read
over any road and the road still shows; the gas plate in the HUD's orange, the brake plate red.
Each picture fills its control's touch box (the wheel's turns with the wheel).

Shapes are tested per sample point in a unit box (u right, v down, both 0..1) and 3 x 3 samples
make a pixel, so edges are smooth at the sizes the controls are drawn."""
import math

SAMPLES = 3
# Picture sizes in pixels, each in its control's width to height.
GAS = (136, 200)
BRAKE = (136, 152)
HANDBRAKE = (140, 110)
WHITE = (255, 255, 255, 240)
GROOVE = (40, 42, 48, 235)
RIM = (255, 255, 255, 110)
DARK_PLATE = (22, 24, 30, 150)
GAS_PLATE = (255, 150, 20, 165)
BRAKE_PLATE = (205, 45, 40, 160)
MARK = (255, 150, 20, 255)


def rounded_box(u, v, x0, y0, x1, y1, radius):
    """Inside the box with corners rounded by `radius` (in the same units)."""
    if not (x0 <= u <= x1 and y0 <= v <= y1):
        return False
    cx = min(max(u, x0 + radius), x1 - radius)
    cy = min(max(v, y0 + radius), y1 - radius)
    return (u - cx) ** 2 + (v - cy) ** 2 <= radius * radius


def plate(u, v, fill, aspect):
    """A rounded plate with a faint light rim; `aspect` is width over height, for round corners."""
    r = 0.16 * min(aspect, 1.0)
    x = u * aspect
    if not rounded_box(x, v, 0.0, 0.0, aspect, 1.0, r):
        return None
    e = 0.03 * min(aspect, 1.0)
    return fill if rounded_box(x, v, e, e, aspect - e, 1.0 - e, r - e) else RIM


def pedal(u, v, x0, y0, x1, y1, grooves, fill, aspect):
    """A pedal pad: a white rounded block with dark grooves across it, on its plate."""
    if rounded_box(u * aspect, v, x0 * aspect, y0, x1 * aspect, y1, 0.06):
        step = (y1 - y0) / (grooves * 2 + 1)
        k = int((v - y0) / step)
        inside_x = x0 + 0.12 * (x1 - x0) < u < x1 - 0.12 * (x1 - x0)
        return GROOVE if k % 2 == 1 and inside_x else WHITE
    return plate(u, v, fill, aspect)


def gas(u, v):
    return pedal(u, v, 0.2, 0.12, 0.8, 0.88, 5, GAS_PLATE, GAS[0] / GAS[1])


def brake(u, v):
    return pedal(u, v, 0.14, 0.2, 0.86, 0.8, 3, BRAKE_PLATE, BRAKE[0] / BRAKE[1])


def handbrake(u, v):
    """The parking-brake sign: a P in a ring, between two arcs."""
    aspect = HANDBRAKE[0] / HANDBRAKE[1]
    x, y = (u - 0.5) * aspect, v - 0.5  # centred, in units of the height
    d = math.hypot(x, y)
    ring = 0.26 <= d <= 0.32
    arc = 0.38 <= d <= 0.44 and abs(y) < abs(x) * 1.1
    # the P: a stem and a bowl on its upper half
    stem = -0.11 <= x <= -0.05 and -0.17 <= y <= 0.17
    bx, by = -0.02, -0.07
    bowl_d = math.hypot(x - bx, y - by)
    bowl = (x >= bx and 0.045 <= bowl_d <= 0.105) or (-0.08 <= x < bx and 0.045 <= abs(y - by) <= 0.105)
    if ring or arc or stem or bowl:
        return WHITE
    return plate(u, v, DARK_PLATE, aspect)


def arrow(left):
    def draw(u, v):
        x = 1.0 - u if left else u  # drawn pointing right, mirrored for the left arrow
        y = abs(v - 0.5)
        head = 0.5 <= x <= 0.8 and y <= (0.8 - x) * 1.15
        shaft = 0.22 <= x < 0.52 and y <= 0.1
        return WHITE if head or shaft else plate(u, v, DARK_PLATE, 1.0)
    return draw


def wheel(u, v):
    """A steering wheel seen from the driver's seat: rim, three spokes, hub, and an orange mark at
    the top of the rim that shows how far it is turned."""
    x, y = u - 0.5, v - 0.5
    d = math.hypot(x, y)
    if d > 0.49:
        return None
    outline = (20, 22, 28, 200)
    if 0.36 <= d <= 0.47:
        angle = math.degrees(math.atan2(x, -y))  # 0 at the top, clockwise
        if abs(angle) < 9 and 0.375 <= d <= 0.455:
            return MARK
        return WHITE if 0.375 <= d <= 0.455 else outline
    if d <= 0.1:
        return WHITE if d <= 0.085 else outline
    # spokes: left, right and down from the hub
    spoke = (abs(y) <= 0.045 and abs(x) < 0.4) or (abs(x) <= 0.05 and 0 < y < 0.4)
    if spoke:
        return WHITE
    return (20, 22, 28, 70)


def paint(write_png, path, width, height, shape):
    """Writes `shape` sampled SAMPLES x SAMPLES per pixel; None is see-through."""
    offsets = [(k + 0.5) / SAMPLES for k in range(SAMPLES)]

    def px(x, y):
        total = [0.0, 0.0, 0.0, 0.0]
        for oy in offsets:
            for ox in offsets:
                c = shape((x + ox) / width, (y + oy) / height)
                if c is None:
                    continue
                a = c[3]
                total[0] += c[0] * a
                total[1] += c[1] * a
                total[2] += c[2] * a
                total[3] += a
        n = SAMPLES * SAMPLES
        if total[3] == 0:
            return (0, 0, 0, 0)
        return (round(total[0] / total[3]), round(total[1] / total[3]), round(total[2] / total[3]), round(total[3] / n))

    write_png(path, width, height, px)


# (file name, width, height, shape): the sizes keep each control's box shape.
PICTURES = [
    ("touch_gas", *GAS, gas),
    ("touch_brake", *BRAKE, brake),
    ("touch_handbrake", *HANDBRAKE, handbrake),
    ("touch_steer_left", 128, 128, arrow(True)),
    ("touch_steer_right", 128, 128, arrow(False)),
    ("touch_wheel", 256, 256, wheel),
]
