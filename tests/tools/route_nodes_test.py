"""The route-building aid: nodes evenly along the drawn road, through its control points, errors
that name what is wrong."""
import json
import math
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "route"))
import route_nodes as rn  # noqa: E402

SQUARE = [(0, 0, 0), (100, 0, 0), (100, 0, 100), (0, 0, 100)]


def gaps(nodes, closed):
    p = [n["transform"]["position"] for n in nodes]
    pairs = list(zip(p, p[1:] + ([p[0]] if closed else [])))
    return [math.dist(a, b) for a, b in pairs]


class RouteNodesTest(unittest.TestCase):
    def test_a_closed_road_gets_even_nodes_near_its_points(self):
        nodes = rn.route_nodes(SQUARE, 10.0)
        g = gaps(nodes, True)
        self.assertGreater(len(nodes), 20)
        self.assertLess(max(g) / min(g), 1.25)
        first = nodes[0]["transform"]["position"]
        self.assertEqual(first, [0, 0, 0])  # the first node sits on the first control point
        self.assertEqual([n["name"] for n in nodes[:2]], ["Node000", "Node001"])

    def test_an_open_road_ends_on_its_last_point_and_lift_raises_nodes(self):
        nodes = rn.route_nodes([(0, 0, 0), (50, 0, 0), (100, 2, 0)], 10.0, closed=False, lift=0.5)
        self.assertEqual(nodes[-1]["transform"]["position"], [100, 2.5, 0])
        self.assertAlmostEqual(nodes[0]["transform"]["position"][1], 0.5)

    def test_bad_input_is_an_error_naming_it(self):
        cases = [(lambda: rn.route_nodes(SQUARE[:2], 10.0), "at least 3"),
                 (lambda: rn.route_nodes(SQUARE, 0.0), "--spacing"),
                 (lambda: rn.route_nodes([(1, 1, 1)] * 4, 5.0), "no length")]
        for call, text in cases:
            with self.assertRaises(rn.RouteError) as e:
                call()
            self.assertIn(text, str(e.exception))

    def test_the_scene_route_is_replaced_by_the_drawn_road(self):
        scene = {"objects": [
            {"name": "DrawnRoad", "children": [{"name": "P%d" % i, "transform": {"position": list(p)}}
                                               for i, p in enumerate(SQUARE)]},
            {"name": "RaceManager", "children": [{"name": "Route", "components": [{"type": "Kestrel::WaypointCircuit"}],
                                                  "children": [{"name": "Old"}]}]}]}
        with tempfile.TemporaryDirectory() as d:
            path = os.path.join(d, "t.scene.json")
            with open(path, "w") as f:
                json.dump(scene, f)
            self.assertEqual(rn.main([path, "--road", "/DrawnRoad", "--route", "/RaceManager/Route", "--spacing", "20"]), 0)
            with open(path) as f:
                route = json.load(f)["objects"][1]["children"][0]
            self.assertEqual(route["components"], [{"type": "Kestrel::WaypointCircuit"}])
            self.assertEqual(route["children"][0]["name"], "Node000")
            self.assertIn(len(route["children"]), range(19, 24))  # the curve rounds the corners out a little
            self.assertEqual(rn.main([path, "--road", "/Nowhere", "--route", "/RaceManager/Route"]), 1)


if __name__ == "__main__":
    unittest.main()
