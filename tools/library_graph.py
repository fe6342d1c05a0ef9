#!/usr/bin/env python3
"""The dependency graph of the project's libraries, read from the build, as a Mermaid chart.

Runs `cmake --graphviz` on a configured build directory, keeps the project's libraries (engine_*,
kestrel, game_*, app_core) and the links between them, and drops every link that another path
already implies (A -> C when A -> B -> C), so that the chart shows the layering rather than every
declared link. docs/architecture.md holds its output.

    tools/library_graph.py [BUILD_DIR]        (default: build/test)
"""
import os
import re
import subprocess
import sys
import tempfile

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PROJECT = re.compile(r"^(engine_[a-z]+|kestrel|game_[a-z]+|app_core)$")
NODE = re.compile(r'"(node\d+)" \[ label = "([^"]+)"')
EDGE = re.compile(r'"(node\d+)" -> "(node\d+)"')


def read_graph(build):
    with tempfile.TemporaryDirectory() as tmp:
        dot = os.path.join(tmp, "deps.dot")
        subprocess.run(["cmake", "--graphviz=" + dot, build], check=True, stdout=subprocess.DEVNULL)
        text = open(dot).read()
    names = dict(NODE.findall(text))
    links = {}
    for a, b in EDGE.findall(text):
        x, y = names.get(a, ""), names.get(b, "")
        if PROJECT.match(x) and PROJECT.match(y):
            links.setdefault(x, set()).add(y)
    for x in list(links):
        for y in links[x]:
            links.setdefault(y, set())
    return links


def reachable(links, start, skip):
    seen, todo = set(), [n for n in links[start] if n != skip]
    while todo:
        n = todo.pop()
        if n not in seen:
            seen.add(n)
            todo.extend(links[n])
    return seen


def reduce(links):
    return {x: {y for y in ys if y not in reachable(links, x, y)} for x, ys in links.items()}


def layer(name):
    if name == "app_core":
        return "app"
    if name == "kestrel":
        return "kit"
    return "game" if name.startswith("game_") else "engine"


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else os.path.join(REPO, "build", "test")
    links = reduce(read_graph(build))
    print("```mermaid")
    print("flowchart BT")
    titles = {"app": "app", "game": "the game", "kit": "the race kit (namespace Kestrel)", "engine": "the engine"}
    for key in ["app", "game", "kit", "engine"]:
        members = sorted(n for n in links if layer(n) == key)
        print("  subgraph %s [\"%s\"]" % (key, titles[key]))
        for n in members:
            print("    %s" % n)
        print("  end")
    for x in sorted(links):
        for y in sorted(links[x]):
            print("  %s --> %s" % (x, y))
    print("```")


if __name__ == "__main__":
    main()
