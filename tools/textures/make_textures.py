#!/usr/bin/env python3
"""Paints the game's textures into assets/textures/: road surface and markings, kerbs, pavement,
grass, building facades, the finish-line chequer, the bus liveries (body and glass per paint) and
the pictures of the on-screen driving controls (touch_controls.py).

The look is bright and flat: solid colours with a little grain, crisp markings. Pure Python (zlib
PNG writer), deterministic.

    python3 tools/textures/make_textures.py [assets/textures]
"""
import os
import random
import struct
import sys
import zlib

import touch_controls


def write_png(path, width, height, pixel):
    """pixel(x, y) -> (r, g, b, a) in 0..255."""
    rows = []
    for y in range(height):
        row = bytearray([0])
        for x in range(width):
            row.extend(pixel(x, y))
        rows.append(bytes(row))
    raw = b"".join(rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def clamp(v):
    return max(0, min(255, int(v)))


def grain(seed, size):
    rng = random.Random(seed)
    return [rng.uniform(-1, 1) for _ in range(size * size)]


def hex_rgb(h):
    return tuple(int(h[i:i + 2], 16) for i in (1, 3, 5))


def shade(rgb, k):
    return tuple(clamp(c * k) for c in rgb)


def road(path, size=512):
    """u across the road (two lanes), v along it; repeats every 12 m along the road."""
    g = grain(1, size)

    def px(x, y):
        u, v = x / size, y / size
        base = 58 + g[y * size + x] * 6
        r = gcol = b = base
        edge = 0.035 < u < 0.055 or 0.945 < u < 0.965
        centre = 0.49 < u < 0.51 and (v % 0.5) < 0.28  # dashed centre line
        if edge or centre:
            r = gcol = b = 232 + g[y * size + x] * 8
        return (clamp(r), clamp(gcol), clamp(b + 4), 255)

    write_png(path, size, size, px)


def kerb(path, size=128):
    def px(x, y):
        red = (y // (size // 4)) % 2 == 0
        return (214, 52, 48, 255) if red else (240, 240, 236, 255)

    write_png(path, size, size, px)


def pavement(path, size=256):
    g = grain(2, size)

    def px(x, y):
        joint = x % 64 < 2 or y % 64 < 2
        v = 178 + g[y * size + x] * 7 - (28 if joint else 0)
        return (clamp(v), clamp(v - 2), clamp(v - 8), 255)

    write_png(path, size, size, px)


def grass(path, size=256):
    g = grain(3, size)
    g2 = grain(4, size)

    def px(x, y):
        n = g[y * size + x] * 10 + g2[((y // 8) * size + x // 8) % (size * size)] * 8
        return (clamp(92 + n), clamp(168 + n), clamp(72 + n * 0.5), 255)

    write_png(path, size, size, px)


def facade(path, wall, window, size=256, columns=4, floors=4):
    """One tile = `columns` windows across, `floors` storeys up; tiles repeat up the building."""
    g = grain(5, size)
    wall_rgb, window_rgb = hex_rgb(wall), hex_rgb(window)

    def px(x, y):
        cx, cy = (x % (size // columns)) / (size / columns), (y % (size // floors)) / (size / floors)
        in_window = 0.2 < cx < 0.8 and 0.25 < cy < 0.8
        if in_window:
            frame = cx < 0.24 or cx > 0.76 or cy < 0.29 or cy > 0.76 or abs(cx - 0.5) < 0.02
            if frame:
                return (236, 236, 232, 255)
            lit = 1.0 + 0.25 * (cy - 0.25)  # a soft reflection gradient down the pane
            return (*shade(window_rgb, lit), 255)
        sill = 0.8 < cy < 0.86 and 0.16 < cx < 0.84
        k = 0.82 if sill else 1.0 + g[y * size + x] * 0.025
        return (*shade(wall_rgb, k), 255)

    write_png(path, size, size, px)


def chequer(path, size=128, squares=8):
    def px(x, y):
        dark = ((x * squares // size) + (y * squares // size)) % 2 == 0
        return (24, 24, 28, 255) if dark else (245, 245, 245, 255)

    write_png(path, size, size, px)


def livery(path, base, stripe, accent, pattern, size=256):
    """The bus body: v runs from the sills (0) to the roof (1), u along the bus."""
    base_rgb, stripe_rgb, accent_rgb = hex_rgb(base), hex_rgb(stripe), hex_rgb(accent)

    def px(x, y):
        u, v = x / size, 1.0 - y / size
        colour = base_rgb
        if pattern == "band":
            if 0.30 < v < 0.40:
                colour = stripe_rgb
            elif 0.40 < v < 0.43:
                colour = accent_rgb
        elif pattern == "swoosh":
            curve = 0.25 + 0.2 * u
            if curve < v < curve + 0.12:
                colour = stripe_rgb
            elif curve + 0.12 < v < curve + 0.15:
                colour = accent_rgb
        elif pattern == "split":
            if v < 0.35:
                colour = stripe_rgb
            elif v < 0.39:
                colour = accent_rgb
        elif pattern == "dots":
            cx, cy = (u * 8) % 1.0 - 0.5, (v * 8) % 1.0 - 0.5
            if v < 0.45 and cx * cx + cy * cy < 0.08:
                colour = stripe_rgb
        if v > 0.92:  # roof edge stays a touch lighter
            colour = shade(colour, 1.12)
        return (*colour, 255)

    write_png(path, size, size, px)


def glass(path, tint, size=64):
    tint_rgb = hex_rgb(tint)

    def px(x, y):
        k = 0.75 + 0.35 * (1.0 - y / size)  # brighter towards the top, like sky in the pane
        streak = 0.15 if abs((x - y * 0.6) % 40 - 8) < 3 else 0.0
        return (*shade(tint_rgb, k + streak), 150)

    write_png(path, size, size, px)


def dirt(path, size=256):
    g = grain(9, size)

    def px(x, y):
        k = 0.85 + 0.15 * g[y * size + x]
        pebble = ((x * 7 + y * 13) % 61) < 2
        return (*shade((122, 92, 60), 1.25 if pebble else k), 255)

    write_png(path, size, size, px)


def tread(path, width=32, height=64):
    """A skidmark: dark across the middle of the mark, soft at its edges, with tyre tread ridges."""
    def px(x, y):
        u = x / (width - 1)
        edge = min(u, 1.0 - u) * 2.0  # 0 at the edges, 1 in the middle
        ridge = 0.75 if (y // 4) % 2 else 1.0
        return (20, 20, 22, int(255 * min(1.0, edge * 2.5) * ridge))

    write_png(path, width, height, px)


# The kit cars: (base, stripe, accent, pattern); the player's car and three AI looks. The player's
# car is repainted by tinting its body, so its body is white with grey details: the tint then shows
# as exactly the chosen paint, the band as a deeper shade of it and the pinstripe near black.
CARS = {"kitcar": ("#FFFFFF", "#A8A8A8", "#262626", "band"), "ai_car1": ("#2F80ED", "#FFFFFF", "#F2C12E", "swoosh"),
        "ai_car2": ("#F2C12E", "#1F2A44", "#FFFFFF", "split"), "ai_car3": ("#27AE60", "#F4F4F4", "#1B5E3A", "dots")}

PAINTS = {
    # bus number: four paints of (body base, stripe, accent, pattern, glass tint)
    1: [("#F2C12E", "#1F2A44", "#FFFFFF", "band", "#6FA8C8"),
        ("#D93B3B", "#FFFFFF", "#2B2B2B", "band", "#7FB0CC"),
        ("#2F80ED", "#FFFFFF", "#F2C12E", "band", "#5F9CC0"),
        ("#27AE60", "#F4F4F4", "#1B5E3A", "band", "#6FAFC0")],
    2: [("#F4F4F4", "#E63946", "#1D3557", "swoosh", "#5B8FB0"),
        ("#1D3557", "#F1FAEE", "#E63946", "swoosh", "#6C9DBB"),
        ("#FF8C42", "#FFF3E0", "#5A2E0E", "swoosh", "#78A6C2"),
        ("#8E44AD", "#F5E6FF", "#F2C12E", "swoosh", "#6E95B8")],
    3: [("#00A19A", "#F4F4F4", "#004D4A", "split", "#5E9AB5"),
        ("#C0392B", "#F9E79F", "#641E16", "split", "#7AA5C0"),
        ("#34495E", "#F39C12", "#ECF0F1", "dots", "#6D8FA8"),
        ("#F06292", "#FFFFFF", "#880E4F", "dots", "#7FA9C9")],
}


def main():
    target = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..",
                                                                 "assets", "textures")
    os.makedirs(target, exist_ok=True)
    road(os.path.join(target, "road.png"))
    kerb(os.path.join(target, "kerb.png"))
    pavement(os.path.join(target, "pavement.png"))
    grass(os.path.join(target, "grass.png"))
    chequer(os.path.join(target, "chequer.png"))
    facades = [("#E8D5B7", "#5B86A6"), ("#C96F53", "#4E7A99"), ("#9FB8AD", "#3E6A8A"), ("#F0E6D8", "#6A93B0"),
               ("#7D8CA3", "#A9C7DD"), ("#D9A441", "#54789A")]
    for i, (wall, window) in enumerate(facades, start=1):
        facade(os.path.join(target, f"facade_{i}.png"), wall, window)
    dirt(os.path.join(target, "dirt.png"))
    tread(os.path.join(target, "skidmark.png"))
    for car, (base, stripe, accent, pattern) in CARS.items():
        livery(os.path.join(target, f"{car}_body.png"), base, stripe, accent, pattern)
    for bus, paints in PAINTS.items():
        for k, (base, stripe, accent, pattern, tint) in enumerate(paints, start=1):
            livery(os.path.join(target, f"bus{bus}_body_{k}.png"), base, stripe, accent, pattern)
            glass(os.path.join(target, f"bus{bus}_glass_{k}.png"), tint)
    for name, width, height, shape in touch_controls.PICTURES:
        touch_controls.paint(write_png, os.path.join(target, name + ".png"), width, height, shape)


if __name__ == "__main__":
    main()
