#!/usr/bin/env python3
"""Level 1 of the Gameplay scene, all buses under AI control, over several seeds.

For every seed: the laps each bus completed, its stuck-respawns (the AI driver's respawn requests
after being stuck), its finishing position and time; then the share of bus laps completed without
a stuck-respawn and the spread of the finishing times. Errors and warnings the game logged are
counted per seed and the first of them shown.

    tools/measure/ai_laps.py --busgame BUILD/app/busgame [--seeds 1-10] [--jobs 3]
"""
import argparse
import concurrent.futures
import os
import re
import statistics
import subprocess
import sys
import tempfile

from measure_common import number_list, parse_race_time

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
BUSES = ["tag:Player", "/AIBus1", "/AIBus2", "/AIBus3"]
POLL_SECONDS = 2
RACE_SECONDS = 360  # the run gives up on a bus that has not finished by then


def make_script():
    lines = [
        "until static:Time.timeScale == 0 5",
        "get static:Time.time",
        "click /LevelUI/ObjectivePanel/StartButton",
        "call tag:Player:Statistics.AIMode",
        "until /RaceManager:RaceManager.raceStarted == true 10",
        "get static:Time.time",
        "echo RACE",
    ]
    for _ in range(RACE_SECONDS // POLL_SECONDS):
        lines += ["wait %d" % POLL_SECONDS, "echo POLL", "get static:Time.time"]
        for bus in BUSES:
            lines += [
                "get %s:Statistics.finishedRace" % bus,
                "get %s:Statistics.lap" % bus,
                "get %s:OpponentControl.respawnRequests" % bus,
                "get %s:Statistics.rank" % bus,
            ]
    lines.append("echo END")
    for bus in BUSES:
        lines += [
            "get %s:SceneObject.name" % bus,
            "get %s:Statistics.rank" % bus,
            "get %s:Statistics.totalRaceTime" % bus,
            "get %s:Statistics.finishedRace" % bus,
        ]
    lines.append("get static:GameManager.isLevelFailed")
    return "\n".join(lines) + "\n"


def line_is_poll(values, bus):
    return values.get(bus + ":Statistics.finishedRace") == "true"


def run_seed(busgame, seed, script_path):
    with tempfile.TemporaryDirectory() as prefs_dir:
        run = subprocess.run(
            [busgame, "--headless", "--seed", str(seed), "--scene", "Gameplay",
             "--prefs", os.path.join(prefs_dir, "prefs.db"), "--script", script_path],
            cwd=REPO, capture_output=True, text=True, timeout=1800)
    values = {}
    polls = 0
    finish_respawns = {}  # bus -> stuck-respawns at the first poll that saw it finished
    finish_rank = {}  # bus -> rank at the first poll that saw it finished
    finish_clock = {}  # bus -> race seconds (scaled clock) at the first poll that saw it finished
    race_start = None
    for line in run.stdout.splitlines():
        if line == "POLL":
            polls += 1
            continue
        if line == "RACE":
            race_start = float(values.get("static:Time.time", "0"))
            continue
        match = re.match(r"^(\S+) = (.*)$", line)
        if not match:
            continue
        target, value = match.groups()
        values[target] = value
        bus = target.rsplit(":", 1)[0]
        if target.endswith("OpponentControl.respawnRequests") and bus not in finish_respawns:
            if values.get(bus + ":Statistics.finishedRace") == "true":
                finish_respawns[bus] = int(value)
                if race_start is not None:
                    finish_clock[bus] = float(values["static:Time.time"]) - race_start
        if target.endswith("Statistics.rank") and bus not in finish_rank and line_is_poll(values, bus):
            finish_rank[bus] = int(value)
    buses = []
    for bus in BUSES:
        finished = values.get(bus + ":Statistics.finishedRace") == "true"
        time_text = values.get(bus + ":Statistics.totalRaceTime", '"?"')
        buses.append({
            "bus": bus,
            "name": values.get(bus + ":SceneObject.name", "?").strip('"'),
            "finished": finished,
            "laps": int(values.get(bus + ":Statistics.lap", "0")),
            "rank": finish_rank.get(bus, int(values.get(bus + ":Statistics.rank", "0"))),
            "rank_end": int(values.get(bus + ":Statistics.rank", "0")),
            "clock": finish_clock.get(bus),
            "respawns_in_lap": finish_respawns.get(bus, int(values.get(bus + ":OpponentControl.respawnRequests", "0"))),
            "respawns_total": int(values.get(bus + ":OpponentControl.respawnRequests", "0")),
            "time": parse_race_time(time_text) if finished else None,
        })
    problems = [l for l in run.stderr.splitlines() if l.strip()]
    return {"seed": seed, "exit": run.returncode, "buses": buses, "problems": problems,
            "failed": values.get("static:GameManager.isLevelFailed"), "polls": polls}


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--busgame", required=True)
    parser.add_argument("--seeds", default="1-10")
    parser.add_argument("--jobs", type=int, default=3)
    args = parser.parse_args()
    busgame = os.path.abspath(args.busgame)

    with tempfile.NamedTemporaryFile("w", suffix=".txt", delete=False) as script:
        script.write(make_script())
    try:
        with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
            results = list(pool.map(lambda s: run_seed(busgame, s, script.name), number_list(args.seeds)))
    finally:
        os.unlink(script.name)

    laps = clean = 0
    spreads = []
    for result in results:
        print("seed %d (exit %d, level failed %s)" % (result["seed"], result["exit"], result["failed"]))
        order = sorted(result["buses"], key=lambda b: (not b["finished"], b["time"] or 0))
        for place, bus in enumerate(order, 1):
            finish = "%7.2f s" % bus["time"] if bus["finished"] else "  did not finish"
            clock = " (seen finished at %.0f s)" % bus["clock"] if bus["clock"] is not None else ""
            print("  %d. %-8s %s%s  rank at finish %d, at end %d  lap %d  stuck-respawns in the lap %d (total %d)" % (
                place, bus["name"], finish, clock, bus["rank"], bus["rank_end"], bus["laps"],
                bus["respawns_in_lap"], bus["respawns_total"]))
            if bus["finished"]:
                laps += 1
                clean += bus["respawns_in_lap"] == 0
        times = [b["time"] for b in result["buses"] if b["finished"]]
        if len(times) > 1:
            spreads.append(max(times) - min(times))
            print("  finishing times: first %.2f s, last %.2f s, spread %.2f s" % (min(times), max(times), spreads[-1]))
        if result["problems"]:
            print("  %d log/diagnostic lines, first: %s" % (len(result["problems"]), result["problems"][0]))
    possible = len(results) * len(BUSES)
    print()
    print("bus laps completed: %d of %d" % (laps, possible))
    print("bus laps without a stuck-respawn: %d of %d (%.1f %%; target >= 95 %%)" % (
        clean, possible, 100.0 * clean / possible if possible else 0))
    if spreads:
        print("spread of finishing times (last - first) per seed: min %.2f s, median %.2f s, max %.2f s" % (
            min(spreads), statistics.median(spreads), max(spreads)))
    winners = [sorted(r["buses"], key=lambda b: (not b["finished"], b["time"] or 0))[0]["name"] for r in results]
    print("winners: " + ", ".join(winners))
    return 0 if all(r["exit"] == 0 for r in results) else 1


if __name__ == "__main__":
    sys.exit(main())
