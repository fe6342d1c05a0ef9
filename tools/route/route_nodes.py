#!/usr/bin/env python3
"""Route-building aid for level designers: writes a race route's nodes along a drawn road.

Draw the road as a few control points (the children of one scene object, in order, or a JSON list
of [x, y, z] points), and this tool lays a smooth curve through them and writes evenly spaced
route nodes ("Node000", "Node001", ...) as the children of the route object, replacing the nodes
it had. The racers, the AI and the progress tracking follow those nodes.

usage:
  route_nodes.py SCENE.scene.json --road /DrawnRoad --route /RaceManager/Route [--spacing 15]
                 [--open] [--lift 0.0] [--points POINTS.json] [--out OUT.scene.json]

--road names the object whose children are the control points; --points reads them from a file
instead. The road is a closed loop unless --open is given. --lift raises every node above the
drawn height. Without --out the scene file is rewritten in place."""
import argparse
import bisect
import json
import math
import sys


class RouteError(Exception):
    pass


def find(objects, path, where):
    """The object at /A/B/C among the scene's root objects."""
    parts = [p for p in path.split("/") if p]
    if not parts:
        raise RouteError(f"{where}: '{path}' is not an object path (write /Root/Child)")
    level, found = objects, None
    for depth, name in enumerate(parts):
        found = next((o for o in level if o.get("name") == name), None)
        if found is None:
            raise RouteError(f"{where}: no object '{'/'.join(parts[:depth + 1])}' on the path '{path}'")
        level = found.get("children", [])
    return found


def position(o):
    p = o.get("transform", {}).get("position", o.get("position", [0, 0, 0]))
    return tuple(float(v) for v in p)


def catmull_rom(p0, p1, p2, p3, t):
    return tuple(0.5 * (2 * b + (c - a) * t + (2 * a - 5 * b + 4 * c - d) * t * t + (3 * b - a - 3 * c + d) * t ** 3)
                 for a, b, c, d in zip(p0, p1, p2, p3))


def smooth(points, closed, step=0.5):
    """A dense polyline on the Catmull-Rom curve through the control points."""
    n = len(points)
    spans = n if closed else n - 1
    dense = []
    for i in range(spans):
        if closed:
            p0, p1, p2, p3 = (points[(i + k) % n] for k in (-1, 0, 1, 2))
        else:
            p0, p1, p2, p3 = (points[max(0, min(n - 1, i + k))] for k in (-1, 0, 1, 2))
        steps = max(1, math.ceil(math.dist(p1, p2) / step))
        dense += [catmull_rom(p0, p1, p2, p3, s / steps) for s in range(steps)]
    if not closed:
        dense.append(points[-1])
    return dense


def resample(dense, spacing, closed):
    """Evenly spaced points along the polyline; the spacing is adjusted so that the nodes divide it."""
    pts = dense + [dense[0]] if closed else dense
    dist = [0.0]
    for a, b in zip(pts, pts[1:]):
        dist.append(dist[-1] + math.dist(a, b))
    total = dist[-1]
    if total <= 0:
        raise RouteError("the drawn road has no length (all its points coincide)")
    count = max(3 if closed else 2, round(total / spacing))
    samples = range(count) if closed else range(count + 1)
    out = []
    for k in samples:
        s = total * k / count
        i = min(bisect.bisect_right(dist, s) - 1, len(pts) - 2)
        seg = dist[i + 1] - dist[i]
        f = (s - dist[i]) / seg if seg > 0 else 0.0
        out.append(tuple(a + (b - a) * f for a, b in zip(pts[i], pts[i + 1])))
    return out


def route_nodes(points, spacing, closed=True, lift=0.0):
    if spacing <= 0:
        raise RouteError(f"--spacing must be above 0 (got {spacing})")
    if len(points) < (3 if closed else 2):
        raise RouteError(f"a {'closed' if closed else 'open'} road needs at least {3 if closed else 2} control points "
                         f"(got {len(points)})")
    nodes = resample(smooth(points, closed), spacing, closed)
    return [{"name": "Node%03d" % k, "transform": {"position": [round(x, 3), round(y + lift, 3), round(z, 3)]}}
            for k, (x, y, z) in enumerate(nodes)]


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("scene")
    ap.add_argument("--road", help="object whose children are the drawn control points")
    ap.add_argument("--points", help="JSON file with a list of [x, y, z] control points")
    ap.add_argument("--route", required=True, help="object that receives the nodes")
    ap.add_argument("--spacing", type=float, default=15.0)
    ap.add_argument("--open", action="store_true", help="the road is not a loop")
    ap.add_argument("--lift", type=float, default=0.0)
    ap.add_argument("--out")
    args = ap.parse_args(argv)
    try:
        with open(args.scene) as f:
            scene = json.load(f)
        objects = scene.get("objects", [])
        if args.points:
            with open(args.points) as f:
                points = [tuple(float(v) for v in p) for p in json.load(f)]
        elif args.road:
            points = [position(c) for c in find(objects, args.road, args.scene).get("children", [])]
        else:
            raise RouteError("give the drawn road with --road OBJECT or --points FILE")
        route = find(objects, args.route, args.scene)
        route["children"] = route_nodes(points, args.spacing, not args.open, args.lift)
        with open(args.out or args.scene, "w") as f:
            json.dump(scene, f, indent=1)
            f.write("\n")
        print(f"wrote {len(route['children'])} nodes into {args.route} of {args.out or args.scene}")
        return 0
    except (OSError, ValueError, RouteError) as e:
        print(f"route_nodes: {e}", file=sys.stderr)
        return 1


if __name__ == "__main__":
    sys.exit(main())
