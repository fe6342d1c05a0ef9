#!/usr/bin/env python3
"""Paints the game's launcher icon in the sizes desktops use (16 to 512 pixels) into
packaging/icons/SIZExSIZE.png: an orange bus on the navy tile of the menus.

The look is the main menu's: a navy gradient with faint diagonal stripes, the orange of the PLAY
button with its pale rim, dark glass. Every size is drawn from the same shapes (signed distances,
one pixel of antialiasing), and the small sizes leave out what would only blur. Pure Python,
deterministic.

    python3 tools/icon/make_icon.py [packaging/icons]
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "textures"))
from make_textures import hex_rgb, write_png  # noqa: E402

SIZES = (16, 24, 32, 48, 64, 128, 256, 512)

NAVY_TOP = hex_rgb("#1d3366")
NAVY_BOTTOM = hex_rgb("#070c1c")
PANEL_RIM = hex_rgb("#738099")
ORANGE_TOP = hex_rgb("#ffae1c")
ORANGE_BOTTOM = hex_rgb("#e58e17")
ORANGE_RIM = hex_rgb("#ffe08f")
GLASS = hex_rgb("#12224a")
GLASS_SHINE = hex_rgb("#34528f")
TYRE = hex_rgb("#0a0f1e")
ARCH = hex_rgb("#4a2a08")
HUB = hex_rgb("#c9d1de")
HEADLIGHT = hex_rgb("#fff6cc")
TAIL_LIGHT = hex_rgb("#e8412c")


# ---- shapes: signed distance in icon units (the icon is 1 x 1, y down) and a bounding box


def box(x0, y0, x1, y1, radius):
    cx, cy, hx, hy = (x0 + x1) / 2, (y0 + y1) / 2, (x1 - x0) / 2, (y1 - y0) / 2

    def sdf(x, y):
        qx, qy = abs(x - cx) - hx + radius, abs(y - cy) - hy + radius
        outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
        return outside + min(max(qx, qy), 0.0) - radius

    return sdf, (x0, y0, x1, y1)


def circle(cx, cy, r):
    return (lambda x, y: math.hypot(x - cx, y - cy) - r), (cx - r, cy - r, cx + r, cy + r)


def ellipse(cx, cy, rx, ry):
    # Not an exact distance, but close enough for a soft shadow.
    def sdf(x, y):
        k = math.hypot((x - cx) / rx, (y - cy) / ry)
        return (k - 1.0) * min(rx, ry)

    return sdf, (cx - rx, cy - ry, cx + rx, cy + ry)


def within(shape, clip):
    """The part of shape inside clip."""
    (sdf, bounds), (clip_sdf, _) = shape, clip
    return (lambda x, y: max(sdf(x, y), clip_sdf(x, y))), bounds


def capsule(x0, x1, y, thickness):
    r = thickness / 2

    def sdf(x, py):
        qx = min(max(x, x0), x1)
        return math.hypot(x - qx, py - y) - r

    return sdf, (x0 - r, y - r, x1 + r, y + r)


# ---- paints: colour at a point


def flat(rgb, alpha=1.0):
    return lambda x, y: (rgb, alpha)


def vertical(top, bottom, y0, y1, alpha=1.0):
    def paint(x, y):
        t = min(max((y - y0) / (y1 - y0), 0.0), 1.0)
        return tuple(a + (b - a) * t for a, b in zip(top, bottom)), alpha

    return paint


def striped(paint, period, lift):
    """Faint diagonal stripes over another paint, as on the menu's background."""
    def striped_paint(x, y):
        rgb, alpha = paint(x, y)
        if ((x + y) / period) % 1.0 < 0.5:
            rgb = tuple(c + (255 - c) * lift for c in rgb)
        return rgb, alpha

    return striped_paint


def glass(x0, y0, x1, y1):
    """Dark glass with one light streak across it."""
    def paint(x, y):
        u = (x - x0) / (x1 - x0) + (y - y0) / (y1 - y0) * 0.6
        return (GLASS_SHINE if 0.25 < u < 0.45 else GLASS), 1.0

    return paint


def icon_layers(size):
    """Back to front: (shape, paint). Details that would blur at this size are left out."""
    layers = []
    add = layers.append
    tile_paint = vertical(NAVY_TOP, NAVY_BOTTOM, 0.03, 0.97)
    rim = 0.012 if size >= 48 else 0.0
    if rim:
        add((box(0.03, 0.03, 0.97, 0.97, 0.19), flat(PANEL_RIM)))
    inner = box(0.03 + rim, 0.03 + rim, 0.97 - rim, 0.97 - rim, 0.19 - rim)
    add((inner, striped(tile_paint, 0.16, 0.035) if size >= 48 else tile_paint))

    if size >= 48:  # speed lines behind the bus
        for y, x0 in ((0.39, 0.085), (0.48, 0.06), (0.57, 0.085)):
            add((capsule(x0, 0.125, y, 0.026), flat(ORANGE_RIM, 0.85)))
    add((ellipse(0.52, 0.80, 0.39, 0.035), flat(TYRE, 0.55)))

    # The body: a pale rim around the orange, as on the PLAY button.
    body = (0.16, 0.26, 0.89, 0.72)
    rim = 0.016 if size >= 32 else 0.0
    outline = box(*body, 0.065)
    add((outline, flat(ORANGE_RIM)))
    add((box(body[0] + rim, body[1] + rim, body[2] - rim, body[3] - rim, 0.065 - rim),
         vertical(ORANGE_TOP, ORANGE_BOTTOM, body[1], body[3])))
    if size >= 32:  # livery stripe
        add((box(0.176, 0.545, 0.62, 0.575, 0.01), flat(ORANGE_RIM, 0.9)))

    # Glass: side windows, the door behind the front, the windscreen.
    if size >= 32:
        for x0, x1 in ((0.22, 0.345), (0.365, 0.49), (0.51, 0.625)):
            add((box(x0, 0.335, x1, 0.485, 0.018), glass(x0, 0.335, x1, 0.485)))
        add((box(0.645, 0.335, 0.725, 0.655, 0.018), glass(0.645, 0.335, 0.725, 0.655)))
    else:
        add((box(0.22, 0.335, 0.725, 0.485, 0.02), flat(GLASS)))
    add((box(0.75, 0.335, 0.855, 0.56, 0.025), glass(0.75, 0.335, 0.855, 0.56)))

    if size >= 24:
        add((box(0.852, 0.595, 0.882, 0.64, 0.008), flat(HEADLIGHT)))
        add((box(0.168, 0.59, 0.186, 0.645, 0.006), flat(TAIL_LIGHT)))

    for cx in (0.32, 0.73):
        if size >= 32:
            add((within(circle(cx, 0.715, 0.104), outline), flat(ARCH)))
        add((circle(cx, 0.715, 0.086), flat(TYRE)))
        if size >= 24:
            add((circle(cx, 0.715, 0.038), flat(HUB)))
        if size >= 64:
            add((circle(cx, 0.715, 0.014), flat(PANEL_RIM)))
    return layers


def render(size):
    pixels = [[0.0, 0.0, 0.0, 0.0] for _ in range(size * size)]
    for (sdf, (x0, y0, x1, y1)), paint in icon_layers(size):
        px0, py0 = max(int(x0 * size) - 1, 0), max(int(y0 * size) - 1, 0)
        px1, py1 = min(int(x1 * size) + 2, size), min(int(y1 * size) + 2, size)
        for py in range(py0, py1):
            y = (py + 0.5) / size
            for px in range(px0, px1):
                x = (px + 0.5) / size
                coverage = min(max(0.5 - sdf(x, y) * size, 0.0), 1.0)
                if coverage <= 0.0:
                    continue
                rgb, alpha = paint(x, y)
                a = alpha * coverage
                dst = pixels[py * size + px]
                # "over" in premultiplied form
                for i in range(3):
                    dst[i] = rgb[i] * a + dst[i] * (1.0 - a)
                dst[3] = a + dst[3] * (1.0 - a)

    def pixel(x, y):
        r, g, b, a = pixels[y * size + x]
        if a <= 0.0:
            return (0, 0, 0, 0)
        return tuple(min(255, int(round(c / a))) for c in (r, g, b)) + (int(round(a * 255)),)

    return pixel


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "..", "packaging", "icons")
    os.makedirs(out, exist_ok=True)
    for size in SIZES:
        path = os.path.join(out, f"{size}x{size}.png")
        write_png(path, size, size, render(size))
        print(path)


if __name__ == "__main__":
    main()
