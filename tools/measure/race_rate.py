#!/usr/bin/env python3
"""Headless race throughput: racer-seconds simulated per CPU-second, and the CPU cost of one racer.

Level 1 of the Gameplay scene runs headless with every bus under the AI driver, at 2, 6, 20 and 100
racers. Each size runs twice per repeat, a short race and a long one, identical but for the extra
frames of the long one: their CPU-time difference is the cost of racing alone, without start-up,
loading and the countdown. Races under 20 racers run more extra seconds (up to 120), so that the
work they measure stands well above the noise of a start-up. The repeats go round by round, every
size in turn, so that all sizes are measured in the same stretch of the machine's time. Per size
the script prints the medians over the repeats of

  racer-s/CPU-s   racers x extra simulated seconds / extra CPU seconds (whole process)
  us/racer-s      CPU microseconds per racer per simulated second (flat when the cost per racer is)
  ms/frame        CPU milliseconds per 1/60 s frame
  cost/racer      the cost of one racer against that at 6 racers (or the first size), round by round
                  (1.00: flat)

The shipped grid has six slots; for bigger races the script runs the game on a copy of the assets
whose Gameplay scene has more slots, laid along the route behind the grid, alternating lanes as
the shipped ones do (the first six stay as shipped). Pin to one core for comparable figures:

    tools/measure/race_rate.py --busgame BUILD/app/busgame [--core 3] [--racers 2,6,20,100]
                               [--seconds 40] [--repeats 3]
"""
import argparse
import json
import math
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
FRAME_RATE = 60  # headless frames are 1/60 s of game time
WARMUP_SECONDS = 2  # of racing after the green light, in both races
FULL_FIELD = 20  # racers from which the long race runs just --seconds
SMALL_RACE_SECONDS = 120  # the longest a smaller race's extra racing grows to
LANE_OFFSET = 3.3  # metres either side of the route, as the shipped slots
SLOT_HEIGHT = 0.25  # metres above the route node, as the shipped slots


def find_child(obj, name):
    return next(child for child in obj.get("children", []) if child.get("name") == name)


def grid_slot(nodes, index, side):
    """A slot at route node `index` facing the next node, `side` (+1/-1) lanes across."""
    here = nodes[index % len(nodes)]
    ahead = nodes[(index + 1) % len(nodes)]
    dx, dy, dz = (ahead[i] - here[i] for i in range(3))
    flat = math.hypot(dx, dz) or 1.0
    # Left of the driving direction is +z when driving along +x (the first slot's lane).
    across = (-dz / flat, dx / flat)
    position = [round(here[0] + side * LANE_OFFSET * across[0], 3), round(here[1] + SLOT_HEIGHT, 3),
                round(here[2] + side * LANE_OFFSET * across[1], 3)]
    rotation = [round(-math.degrees(math.atan2(dy, flat)), 2), round(math.degrees(math.atan2(dx, dz)), 2), 0.0]
    return {"position": position, "rotation": rotation}


def make_assets(workdir, racers):
    """An assets root like the shipped one whose Gameplay grid has at least `racers` slots."""
    source = os.path.join(REPO, "assets")
    root = os.path.join(workdir, "assets")
    # A copy, not links: the game keeps every asset path inside its assets root.
    shutil.copytree(source, root)
    with open(os.path.join(source, "scenes", "Gameplay.scene.json")) as f:
        scene = json.load(f)
    race = next(obj for obj in scene["objects"] if obj.get("name") == "RaceManager")
    route = find_child(race, "Route")
    by_name = {node["name"]: node["transform"]["position"] for node in route["children"]}
    nodes = [by_name["Node%03d" % i] for i in range(len(by_name))]
    slots = find_child(race, "Spawnpoints")["children"]
    first = next(i for i, p in enumerate(nodes) if abs(p[0] - slots[0]["transform"]["position"][0]) < 0.5)
    for extra in range(1, racers - len(slots) + 1):
        # Behind the first slot, node by node, in the lane the slot ahead of it does not take.
        side = 1 if extra % 2 == 0 else -1
        slots.append({"name": "Slot%d" % (len(slots) + 1), "transform": grid_slot(nodes, first - extra, side)})
    with open(os.path.join(root, "scenes", "Gameplay.scene.json"), "w") as f:
        json.dump(scene, f)
    return root


def race_script(racers, seconds):
    return "\n".join([
        "pref set int Opponents %d" % (racers - 1),
        "load Gameplay",
        "until static:Time.timeScale == 0 5",
        "click /LevelUI/ObjectivePanel/StartButton",
        "call tag:Player:Statistics.AIMode",
        "until /RaceManager:RaceManager.raceStarted == true 15",
        "frames %d" % (seconds * FRAME_RATE),
        "get /RaceManager:RankManager.totalRacers",
        "get static:Time.time",
    ]) + "\n"


def run_race(busgame, assets, workdir, core, racers, seconds):
    """CPU seconds (user + system) of one headless race, the racers it ran and the game clock."""
    script = os.path.join(workdir, "race.txt")
    with open(script, "w") as f:
        f.write(race_script(racers, seconds))
    command = [busgame, "--headless", "--seed", "1", "--scene", "Gameplay", "--assets", assets,
               "--prefs", ":memory:", "--script", script]
    if core is not None:
        command = ["taskset", "-c", str(core)] + command
    with open(os.path.join(workdir, "out.txt"), "w+") as out, open(os.path.join(workdir, "err.txt"), "w+") as err:
        process = subprocess.Popen(command, cwd=REPO, stdout=out, stderr=err)
        _, status, usage = os.wait4(process.pid, 0)
        out.seek(0)
        err.seek(0)
        output, problems = out.read(), err.read()
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit("the %d-racer race failed (exit %d):\n%s" % (racers, os.waitstatus_to_exitcode(status), problems))
    values = dict(re.findall(r"^(\S+) = (.*)$", output, re.M))
    return (usage.ru_utime + usage.ru_stime, int(values["/RaceManager:RankManager.totalRacers"]),
            float(values["static:Time.time"]))


def extra_seconds(racers, seconds):
    """Extra racing of the long race: races under 20 racers run longer, up to 120 s, so that their
    CPU difference stands well above the few hundredths of a second start-ups vary by (a 6-racer
    race finishes its lap after about 160 s)."""
    return max(seconds, min(SMALL_RACE_SECONDS, seconds * FULL_FIELD // racers))


def measure_once(busgame, core, racers, seconds, assets, workdir):
    """Racer-seconds per CPU-second of one short and one long race, and the racers that ran."""
    short_cpu, ran, short_clock = run_race(busgame, assets, workdir, core, racers, WARMUP_SECONDS)
    long_cpu, _, long_clock = run_race(busgame, assets, workdir, core, racers, WARMUP_SECONDS + seconds)
    return ran * (long_clock - short_clock) / max(long_cpu - short_cpu, 1e-9), ran


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--busgame", required=True)
    parser.add_argument("--core", type=int, help="pin the game to this CPU core (taskset)")
    parser.add_argument("--racers", default="2,6,20,100")
    parser.add_argument("--seconds", type=int, default=40,
                        help="extra simulated seconds of the long race (at least; smaller races run longer)")
    parser.add_argument("--repeats", type=int, default=3)
    args = parser.parse_args()
    busgame = os.path.abspath(args.busgame)
    sizes = [int(n) for n in args.racers.split(",")]

    workdir = tempfile.mkdtemp(prefix="race_rate_")
    try:
        assets = {}
        for racers in sizes:
            os.makedirs(os.path.join(workdir, str(racers)))
            assets[racers] = make_assets(os.path.join(workdir, str(racers)), racers)
        # Round by round, every size in turn: the machine's speed drifts over minutes, so each
        # size's runs and each round's ratio to the first size come from the same stretch of time.
        rates = {racers: [] for racers in sizes}
        ran = {}
        for _ in range(args.repeats):
            for racers in sizes:
                rate, ran[racers] = measure_once(busgame, args.core, racers, extra_seconds(racers, args.seconds),
                                                 assets[racers], os.path.join(workdir, str(racers)))
                rates[racers].append(rate)
    finally:
        shutil.rmtree(workdir)

    first = 6 if 6 in sizes else sizes[0]  # the smallest field a cost per racer is held flat from
    print("racers  seconds  racer-s/CPU-s  us/racer-s  ms/frame  cost/racer vs %d   (median of %d; each round's racer-s/CPU-s)"
          % (ran[first], args.repeats))
    for racers in sizes:
        rate = statistics.median(rates[racers])
        # The cost per racer against the first size's, round by round (1.00: flat).
        relative = statistics.median(a / b for a, b in zip(rates[first], rates[racers]))
        print("%6d  %7d  %13.0f  %10.0f  %8.2f  %17.2f   (%s)" % (
            ran[racers], extra_seconds(racers, args.seconds), rate, 1e6 / rate, 1e3 * ran[racers] / (rate * FRAME_RATE),
            relative, ", ".join("%.0f" % r for r in rates[racers])))


if __name__ == "__main__":
    main()
