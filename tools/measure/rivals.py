#!/usr/bin/env python3
"""Every level of the Gameplay scene, started from the level selection as a player starts it, with
all buses under AI control, over several seeds: does every rival matter?

For each level: the share of races in which each bus picked up passengers, its mean passengers,
how often it was first and how often last, and the station sites of the level (the smallest gap
between two pickup zones). The targets: every AI bus picks up passengers in at least half of the
races, and no bus is last in more than 60 % of them.

    tools/measure/rivals.py --busgame BUILD/app/busgame [--levels 1-5] [--seeds 1-6] [--jobs 3]
"""
import argparse
import concurrent.futures
import json
import math
import os
import re
import subprocess
import sys
import tempfile

from measure_common import number_list

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
BUSES = ["tag:Player", "/AIBus1", "/AIBus2", "/AIBus3"]
POLL_SECONDS = 2
RACE_SECONDS = 600  # a three-lap level takes about 400 s; the run gives up after this


def make_script(level):
    lines = [
        "until static:Scene.active == \"MainMenu\" 5",
        "pref set string LEVEL_%d_UNLOCKED Unlocked" % level,
        "load LevelSelection",
        "frames 2",
        "click /LevelCanvas/LevelSelectionPanel/Levels/Level%d" % level,
        "until static:Scene.active == \"Gameplay\" 10",
        "until static:Time.timeScale == 0 5",
        "click /LevelUI/ObjectivePanel/StartButton",
        "call tag:Player:Statistics.AIMode",
        "until /RaceManager:RaceManager.raceStarted == true 10",
        "get static:GameManager.levelCash",
        "get /GameManager:GameManager.levels[%d].levelTimer" % (level - 1),
        "get /RaceManager:RaceManager.aiDifficulty",
        "get /RaceManager:RaceManager.totalLaps",
    ] + ["get %s:Statistics.rank" % bus for bus in BUSES] + ["echo GRID"]
    for _ in range(RACE_SECONDS // POLL_SECONDS):
        lines += ["wait %d" % POLL_SECONDS, "echo POLL"]
        for bus in BUSES:
            lines += ["get %s:Statistics.finishedRace" % bus, "get %s:Statistics.knockedOut" % bus]
    lines.append("echo END")
    for bus in BUSES:
        lines += ["get %s:SceneObject.name" % bus, "get %s:Statistics.rank" % bus,
                  "get %s:PickPassengers.numberOfPassengersPicked" % bus,
                  "get %s:Statistics.finishedRace" % bus, "get %s:Statistics.knockedOut" % bus]
    lines.append("get static:GameManager.isLevelFailed")
    return "\n".join(lines) + "\n"


def run_race(busgame, level, seed, script_path):
    with tempfile.TemporaryDirectory() as prefs_dir:
        run = subprocess.run(
            [busgame, "--headless", "--seed", str(seed), "--prefs", os.path.join(prefs_dir, "prefs.db"),
             "--script", script_path], cwd=REPO, capture_output=True, text=True, timeout=1800)
    values = {}
    grid = {}
    ended = False
    for line in run.stdout.splitlines():
        if line == "END":
            ended = True
        if line == "GRID":
            grid = {bus: int(values.get(bus + ":Statistics.rank", "0")) for bus in BUSES}
        match = re.match(r"^(\S+) = (.*)$", line)
        if match:
            values[match.group(1)] = match.group(2)
    buses = []
    for bus in BUSES:
        buses.append({
            "name": values.get(bus + ":SceneObject.name", '"?"').strip('"'),
            "rank": int(values.get(bus + ":Statistics.rank", "0")),
            "start": grid.get(bus, 0),
            "passengers": int(values.get(bus + ":PickPassengers.numberOfPassengersPicked", "0")),
            "done": values.get(bus + ":Statistics.finishedRace") == "true"
            or values.get(bus + ":Statistics.knockedOut") == "true",
        })
    return {"level": level, "seed": seed, "exit": run.returncode, "ended": ended, "buses": buses,
            "cash": values.get("static:GameManager.levelCash"),
            "timer": values.get("/GameManager:GameManager.levels[%d].levelTimer" % (level - 1)),
            "difficulty": values.get("/RaceManager:RaceManager.aiDifficulty"),
            "laps": values.get("/RaceManager:RaceManager.totalLaps"),
            "failed": values.get("static:GameManager.isLevelFailed"),
            "problems": [l for l in run.stderr.splitlines() if l.strip() and "host application" not in l]}


def station_gaps(level):
    """Stations of the level and the smallest gap between two of their pickup zones, in metres."""
    with open(os.path.join(REPO, "assets", "scenes", "Gameplay.scene.json")) as f:
        scene = json.load(f)
    with open(os.path.join(REPO, "assets", "templates", "BusStation.json")) as f:
        station = json.load(f)
    trigger = next(c for c in station["children"] if c["name"] == "PickupTrigger")
    box = next(c for c in trigger["components"] if c["type"] == "BoxCollider")
    local = trigger["transform"]["position"]
    half = [s / 2 for s in box["size"]]
    level_obj = next(o for o in scene["objects"] if o["name"] == "Level%d" % level)
    holder = next(c for c in level_obj["children"] if c["name"] == "Stations")
    zones = []
    for placed in holder.get("children", []):
        x, _, z = placed["transform"]["position"]
        yaw = math.radians(placed["transform"].get("rotation", [0, 0, 0])[1])
        # the zone's corners on the ground, in world space
        corners = []
        for sx in (-1, 1):
            for sz in (-1, 1):
                lx, lz = local[0] + sx * half[0], local[2] + sz * half[2]
                corners.append((x + lx * math.cos(yaw) + lz * math.sin(yaw),
                                z - lx * math.sin(yaw) + lz * math.cos(yaw)))
        zones.append(corners)

    def gap(a, b):
        # boxes are small and far apart: the nearest corner pair is close enough to the true gap
        return min(math.hypot(p[0] - q[0], p[1] - q[1]) for p in a for q in b)

    smallest = min((gap(a, b) for i, a in enumerate(zones) for b in zones[i + 1:]), default=float("inf"))
    return len(zones), smallest


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--busgame", required=True)
    parser.add_argument("--levels", default="1-5")
    parser.add_argument("--seeds", default="1-6")
    parser.add_argument("--jobs", type=int, default=3)
    args = parser.parse_args()
    busgame = os.path.abspath(args.busgame)
    levels, seeds = number_list(args.levels), number_list(args.seeds)

    scripts = {}
    for level in levels:
        with tempfile.NamedTemporaryFile("w", suffix=".txt", delete=False) as f:
            f.write(make_script(level))
            scripts[level] = f.name
    try:
        with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
            jobs = [(lv, s) for lv in levels for s in seeds]
            results = list(pool.map(lambda job: run_race(busgame, job[0], job[1], scripts[job[0]]), jobs))
    finally:
        for path in scripts.values():
            os.unlink(path)

    ok = True
    totals = {}
    for level in levels:
        races = [r for r in results if r["level"] == level]
        count, gap = station_gaps(level)
        first = races[0]
        print("Level %d: %d stations, smallest gap between pickup zones %.0f m; timer %s s, rivals %s, laps %s, "
              "cash %s" % (level, count, gap, first["timer"], first["difficulty"], first["laps"], first["cash"]))
        print("  %-8s %14s %10s %7s %7s" % ("bus", "picked up in", "mean pass.", "first", "last"))
        names = [b["name"] for b in first["buses"]]
        for i, name in enumerate(names):
            picked = sum(r["buses"][i]["passengers"] > 0 for r in races)
            mean = sum(r["buses"][i]["passengers"] for r in races) / len(races)
            firsts = sum(r["buses"][i]["rank"] == 1 for r in races)
            lasts = sum(r["buses"][i]["rank"] == len(BUSES) for r in races)
            print("  %-8s %8d of %-3d %10.1f %7d %7d" % (name, picked, len(races), mean, firsts, lasts))
            t = totals.setdefault(name, [0, 0, 0, 0])
            t[0] += picked
            t[1] += len(races)
            t[2] += lasts
            t[3] += firsts
        for r in races:
            if r["exit"] != 0 or not r["ended"] or not all(b["done"] for b in r["buses"]):
                ok = False
                print("  seed %d: exit %d, ended %s, buses done %s" % (
                    r["seed"], r["exit"], r["ended"], [b["done"] for b in r["buses"]]))
            if r["problems"]:
                print("  seed %d: %d log lines, first: %s" % (r["seed"], len(r["problems"]), r["problems"][0]))
        print("  passengers per seed: " + "; ".join(
            "%d: %s" % (r["seed"], "/".join(str(b["passengers"]) for b in r["buses"])) for r in races))
        print("  grid (start ranks) per seed: " + "; ".join(
            "%d: %s" % (r["seed"], "/".join(str(b["start"]) for b in r["buses"])) for r in races))
        failed = sum(r["failed"] == "true" for r in races)
        if failed:
            print("  the level ran out of time for the player's bus in %d of %d races" % (failed, len(races)))
        print("  finishing ranks per seed: " + "; ".join(
            "%d: %s" % (r["seed"], "/".join(str(b["rank"]) for b in r["buses"])) for r in races))
    print()
    print("All levels:")
    print("  %-8s %14s %10s %7s" % ("bus", "picked up in", "last in", "first"))
    for name, (picked, races, lasts, firsts) in totals.items():
        share, last_share = 100.0 * picked / races, 100.0 * lasts / races
        print("  %-8s %7d (%3.0f %%) %4d (%3.0f %%) %5d" % (name, picked, share, lasts, last_share, firsts))
        if name.startswith("AIBus") and share < 50.0:
            ok = False
        if last_share > 60.0:
            ok = False
    print("targets (every AI bus picks up in >= 50 %, nobody last in > 60 %): " + ("met" if ok else "NOT met"))
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
