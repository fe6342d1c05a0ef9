#!/usr/bin/env python3
"""An arcade race ("ArcadeCity", or another arcade scene with --scene) with the kit car (or another
player vehicle with --vehicle, e.g. KitMotorbike, whose rivals are then motorbikes) under AI and
five AI rivals, over several seeds.

For every seed and racer: the laps closed, the best and last lap times as the HUD shows them, the
stuck-respawns (the AI driver's respawn requests) and in which laps they fell, and the finishing
time. Then the share of laps without a stuck-respawn and the skidmark sections laid. Errors and
warnings the game logged are counted per seed and the first of them shown. The enabled
With --reflection the first reflective surface (`Reflection`) is read at the end: whether it is
enabled.

    tools/measure/arcade_laps.py --busgame BUILD/app/busgame [--scene ArcadeLake --reflection] [--seeds 1-5]
                                 [--jobs 3] [--laps 3] [--vehicle KitMotorbike]
"""
import argparse
import concurrent.futures
import os
import re
import subprocess
import sys
import tempfile

from measure_common import number_list, parse_race_time

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
RACERS = 6
POLL_SECONDS = 2
RACE_SECONDS = 420  # the script cannot branch: it polls this long, finished or not
FIELDS = ["racerDetails.racerName", "racerDetails.vehicleName", "finishedRace", "lap", "bestLapTime", "prevLapTime", "totalRaceTime"]


def racer(i):
    return "type:RankManager:RankManager.racerStats[%d]" % i


def make_script(laps, scene, reflection, vehicle):
    lines = [
        "pref set string PlayerVehicle %s" % vehicle, "pref set string RaceType Circuit", "pref set int Laps %d" % laps,
        "pref set int Opponents %d" % (RACERS - 1), "pref set string AiDifficulty Meduim",
        "load %s" % scene,
        "until /RaceManager:RaceManager.raceStarted == true 10",
        "call tag:Player:Statistics.AIMode",
    ]
    for _ in range(RACE_SECONDS // POLL_SECONDS):
        lines += ["wait %d" % POLL_SECONDS, "echo POLL"]
        for i in range(RACERS):
            lines += ["get %s.Statistics.%s" % (racer(i), f) for f in ("finishedRace", "lap")]
            lines.append("get %s.OpponentControl.respawnRequests" % racer(i))
    lines.append("echo END")
    for i in range(RACERS):
        lines += ["get %s.Statistics.%s" % (racer(i), f) for f in FIELDS]
        lines.append("get %s.OpponentControl.respawnRequests" % racer(i))
        lines.append("get %s.SceneObject.tag" % racer(i))
    lines.append("get type:Skidmark:Skidmark.markIndex")
    if reflection:
        lines.append("get type:Reflection:Reflection.enabled")
    return "\n".join(lines) + "\n"


def run_seed(busgame, seed, script_path, scene):
    with tempfile.TemporaryDirectory() as prefs_dir:
        run = subprocess.run(
            [busgame, "--headless", "--seed", str(seed), "--scene", scene,
             "--prefs", os.path.join(prefs_dir, "prefs.db"), "--script", script_path],
            cwd=REPO, capture_output=True, text=True, timeout=3600)
    values = {}
    dirty_laps = {i: set() for i in range(RACERS)}  # racer -> laps in which a respawn happened
    last_respawns = {i: 0 for i in range(RACERS)}
    for line in run.stdout.splitlines():
        match = re.match(r"^(\S+) = (.*)$", line)
        if not match:
            continue
        target, value = match.groups()
        values[target] = value
        m = re.match(r"^type:RankManager:RankManager\.racerStats\[(\d)\]\.OpponentControl\.respawnRequests$", target)
        if m:
            i = int(m.group(1))
            count = int(value)
            if count > last_respawns[i]:
                dirty_laps[i].add(int(values.get("%s.Statistics.lap" % racer(i), "0")))
                last_respawns[i] = count
    racers = []
    for i in range(RACERS):
        get = lambda f: values.get("%s.Statistics.%s" % (racer(i), f), "?")  # noqa: E731
        racers.append({
            "name": get("racerDetails.racerName").strip('"'),
            "vehicle": get("racerDetails.vehicleName").strip('"'),
            "player": values.get("%s.SceneObject.tag" % racer(i)) == '"Player"',
            "finished": get("finishedRace") == "true",
            "lap": int(get("lap")) if get("lap") != "?" else 0,
            "best": parse_race_time(get("bestLapTime")),
            "last": parse_race_time(get("prevLapTime")),
            "total": parse_race_time(get("totalRaceTime")),
            "respawns": last_respawns[i],
            "dirty": sorted(dirty_laps[i]),
        })
    problems = [l for l in run.stderr.splitlines() if l.strip()]
    return {"seed": seed, "exit": run.returncode, "racers": racers, "problems": problems,
            "marks": values.get("type:Skidmark:Skidmark.markIndex", "?"),
            "reflection": values.get("type:Reflection:Reflection.enabled")}


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--busgame", required=True)
    parser.add_argument("--seeds", default="1-5")
    parser.add_argument("--jobs", type=int, default=3)
    parser.add_argument("--laps", type=int, default=3)
    parser.add_argument("--scene", default="ArcadeCity")
    parser.add_argument("--vehicle", default="KitCar", help="the player vehicle (resources/PlayerVehicles/NAME)")
    parser.add_argument("--reflection", action="store_true", help="read whether the scene's reflection is enabled")
    args = parser.parse_args()
    busgame = os.path.abspath(args.busgame)

    with tempfile.NamedTemporaryFile("w", suffix=".txt", delete=False) as script:
        script.write(make_script(args.laps, args.scene, args.reflection, args.vehicle))
    try:
        with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
            results = list(pool.map(lambda s: run_seed(busgame, s, script.name, args.scene), number_list(args.seeds)))
    finally:
        os.unlink(script.name)

    laps = clean = finished = 0
    for result in results:
        print("seed %d (exit %d, skidmark sections laid: markIndex %s)" % (result["seed"], result["exit"],
                                                                          result["marks"]))
        if result["reflection"] is not None:
            print("  reflection enabled: %s" % result["reflection"])
        for r in sorted(result["racers"], key=lambda r: (not r["finished"], r["total"] or 0)):
            fmt = lambda t: "%6.2f s" % t if t is not None else "   --   "  # noqa: E731
            print("  %-14s %-14s %s %s  laps closed %d  best %s  last %s  total %s  stuck-respawns %d%s" % (
                r["name"], r["vehicle"], "(player)" if r["player"] else "        ", "finished" if r["finished"] else "RUNNING ",
                r["lap"] - 1, fmt(r["best"]), fmt(r["last"]), fmt(r["total"]), r["respawns"],
                " in laps %s" % r["dirty"] if r["dirty"] else ""))
            closed = min(r["lap"] - 1, args.laps)
            laps += closed
            clean += closed - len([d for d in r["dirty"] if d <= args.laps])
            finished += r["finished"]
        if result["problems"]:
            print("  %d log/diagnostic lines, first: %s" % (len(result["problems"]), result["problems"][0]))
    possible = len(results) * RACERS * args.laps
    print()
    print("racers finished: %d of %d" % (finished, len(results) * RACERS))
    print("laps closed: %d of %d" % (laps, possible))
    print("laps without a stuck-respawn: %d of %d (%.1f %%; target >= 95 %%)" % (
        clean, possible, 100.0 * clean / possible if possible else 0))
    return 0 if all(r["exit"] == 0 for r in results) else 1


if __name__ == "__main__":
    sys.exit(main())
