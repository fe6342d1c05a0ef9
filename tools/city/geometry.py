"""Route geometry of the city circuit: a rounded polygon of corners, its waypoints, the same
closed Catmull-Rom spline the race and the road builder follow, and the rolling hills."""
import bisect
import math


def hill(x, z):
    """Ground height in metres: two soft swells, grades below about 5 %."""
    return (3.2 * math.sin(x / 150.0 + 0.6) * math.cos(z / 180.0 - 0.3)
            + 1.8 * math.sin((x + 0.7 * z) / 95.0))


def norm(x, z):
    d = math.hypot(x, z)
    return (x / d, z / d) if d > 1e-9 else (0.0, 0.0)


def rounded_polygon(corners, step=0.5):
    """Dense (x, z) points of a closed loop of straights joined by circular arcs.

    corners: list of (x, z, radius); driving order is list order."""
    n = len(corners)
    arcs = []
    for i in range(n):
        px, pz, _ = corners[i - 1]
        cx, cz, r = corners[i]
        nx, nz, _ = corners[(i + 1) % n]
        din = norm(cx - px, cz - pz)
        dout = norm(nx - cx, nz - cz)
        cross = din[0] * dout[1] - din[1] * dout[0]
        dot = max(-1.0, min(1.0, din[0] * dout[0] + din[1] * dout[1]))
        theta = math.acos(dot)
        t = r * math.tan(theta / 2.0)
        a = (cx - din[0] * t, cz - din[1] * t)
        b = (cx + dout[0] * t, cz + dout[1] * t)
        # The centre lies on the inside of the turn: left of travel for cross > 0.
        side = 1.0 if cross > 0 else -1.0
        left = (-din[1], din[0])
        centre = (a[0] + left[0] * r * side, a[1] + left[1] * r * side)
        arcs.append((a, b, centre, r, theta, side))
    pts = []
    for i in range(n):
        a, b, centre, r, theta, side = arcs[i]
        start = math.atan2(a[1] - centre[1], a[0] - centre[0])
        count = max(2, int(r * theta / step))
        for k in range(count):
            ang = start + side * theta * k / count
            pts.append((centre[0] + r * math.cos(ang), centre[1] + r * math.sin(ang)))
        nxt = arcs[(i + 1) % n][0]
        length = math.hypot(nxt[0] - b[0], nxt[1] - b[1])
        count = max(1, int(length / step))
        for k in range(count):
            f = k / count
            pts.append((b[0] + (nxt[0] - b[0]) * f, b[1] + (nxt[1] - b[1]) * f))
    return pts


def cumulative(points):
    out = [0.0]
    for i in range(1, len(points) + 1):
        a, b = points[i - 1], points[i % len(points)]
        out.append(out[-1] + math.dist(a, b))
    return out


def resample_closed(points, spacing, start_index=0):
    """Points every `spacing` metres (adjusted to divide the loop), starting at start_index."""
    pts = points[start_index:] + points[:start_index]
    dist = cumulative(pts)
    total = dist[-1]
    count = max(3, round(total / spacing))
    out = []
    for k in range(count):
        s = total * k / count
        i = min(bisect.bisect_right(dist, s) - 1, len(pts) - 1)
        a, b = pts[i], pts[(i + 1) % len(pts)]
        seg = dist[i + 1] - dist[i]
        f = (s - dist[i]) / seg if seg > 0 else 0.0
        out.append((a[0] + (b[0] - a[0]) * f, a[1] + (b[1] - a[1]) * f))
    return out


def catmull_rom(p0, p1, p2, p3, t):
    return tuple(0.5 * (2 * b + (c - a) * t + (2 * a - 5 * b + 4 * c - d) * t * t + (3 * b - a - 3 * c + d) * t ** 3)
                 for a, b, c, d in zip(p0, p1, p2, p3))


class Route:
    """The closed spline through the 3D waypoints, sampled finely and queried by distance."""

    def __init__(self, nodes, step=0.5):
        self.nodes = nodes
        n = len(nodes)
        self.samples = []
        for k in range(n):
            p0, p1, p2, p3 = nodes[k - 1], nodes[k], nodes[(k + 1) % n], nodes[(k + 2) % n]
            pieces = max(1, math.ceil(math.dist(p1, p2) / step))
            for i in range(pieces):
                self.samples.append(catmull_rom(p0, p1, p2, p3, i / pieces))
        self.dist = [0.0]
        m = len(self.samples)
        for i in range(1, m + 1):
            self.dist.append(self.dist[-1] + math.dist(self.samples[i - 1], self.samples[i % m]))
        self.length = self.dist[-1]
        self._grid = {}
        for i, p in enumerate(self.samples):
            self._grid.setdefault((int(p[0] // 20), int(p[2] // 20)), []).append(i)

    def dist_of_node(self, index):
        """Route distance of a node (the nodes are where the spline pieces start)."""
        if not hasattr(self, "_node_dist"):
            self._node_dist = []
            s = 0.0
            for k in range(len(self.nodes)):
                self._node_dist.append(s)
                a, b = self.nodes[k], self.nodes[(k + 1) % len(self.nodes)]
                s += math.dist(a, b)
            scale = self.length / s
            self._node_dist = [d * scale for d in self._node_dist]
        return self._node_dist[index]

    def at(self, s):
        """(position, unit horizontal direction, slope dy/ds) at distance s along the loop."""
        s %= self.length
        i = min(bisect.bisect_right(self.dist, s) - 1, len(self.samples) - 1)
        a, b = self.samples[i], self.samples[(i + 1) % len(self.samples)]
        seg = self.dist[i + 1] - self.dist[i]
        f = (s - self.dist[i]) / seg if seg > 0 else 0.0
        pos = tuple(a[k] + (b[k] - a[k]) * f for k in range(3))
        d = norm(b[0] - a[0], b[2] - a[2])
        flat = math.hypot(b[0] - a[0], b[2] - a[2])
        slope = (b[1] - a[1]) / flat if flat > 1e-9 else 0.0
        return pos, d, slope

    def nearest(self, x, z, reach=60.0):
        """(horizontal distance, road height, distance along) of the closest route sample."""
        best = (1e9, 0.0, 0.0)
        cells = int(math.ceil(reach / 20))
        cx, cz = int(x // 20), int(z // 20)
        for gx in range(cx - cells, cx + cells + 1):
            for gz in range(cz - cells, cz + cells + 1):
                for i in self._grid.get((gx, gz), ()):
                    p = self.samples[i]
                    d = math.hypot(p[0] - x, p[2] - z)
                    if d < best[0]:
                        best = (d, p[1], self.dist[i])
        return best

    def min_radius(self, s0, s1, step=2.0):
        """Smallest turning radius between two distances (for checking corner tightness)."""
        best = 1e9
        s = s0
        while s < s1:
            _, d0, _ = self.at(s)
            _, d1, _ = self.at(s + step)
            ang = abs(math.atan2(d0[0] * d1[1] - d0[1] * d1[0], d0[0] * d1[0] + d0[1] * d1[1]))
            if ang > 1e-6:
                best = min(best, step / ang)
            s += step
        return best


def right_of(direction):
    """The right-hand horizontal vector of a travel direction (x right, z forward, left-handed)."""
    return (direction[1], -direction[0])


def yaw_of(direction):
    return math.degrees(math.atan2(direction[0], direction[1]))
