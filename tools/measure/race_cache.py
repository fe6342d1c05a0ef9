#!/usr/bin/env python3
"""Headless race cost in counts that do not swing with the machine: instructions and cache misses
per racer and frame, from a simulated cache (valgrind's cachegrind).

The wall-clock figures of race_rate.py move by up to a factor of two on a shared machine, which
hides any change under 20 %. These counts are the same on every run of the same binary, so a
change to the racing code can be held against them exactly. The race is race_rate.py's: level 1
of the Gameplay scene, every bus under the AI driver; a short race and one with `--seconds` more
racing, whose difference is the cost of racing alone. The simulated caches are one core's: 32 KiB
first level, 1 MiB second (`--l2` to change it), whose misses go to the shared cache or memory.

Per racer count it prints, per racer and 1/60 s frame:

  instr      instructions
  L1 miss    first-level data read misses
  L2 miss    second-level data read misses (each a fetch from the shared cache or memory)
  L2 wmiss   second-level data write misses

A cost per racer that stays flat as racers are added shows as flat L2 misses. The instruction
counts are exact; the miss counts depend on where the heap places each object, which differs from
build to build: two builds of one source have differed by a fifth at 20 racers (where the racers'
data just about fills the second level) and by 5 % at 100. Hold a change to the misses against
several builds, or take it only when it is larger than that. With `--functions N`
it also lists the N functions whose L2 read misses per racer-frame (or, with `--event Ir`, whose
instructions) grow most from the first racer count to the last. Runs take about a minute per 20 racers (in parallel, one core each):

    tools/measure/race_cache.py --busgame BUILD/app/busgame [--racers 20,100] [--seconds 4]
                                [--functions 15] [--event Ir]
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import race_rate  # noqa: E402  (the same race and the same assets)

EVENTS = ("Ir", "D1mr", "DLmr", "DLmw")
EVENT_NAMES = {"Ir": "Instructions", "D1mr": "L1 read misses", "DLmr": "L2 read misses", "DLmw": "L2 write misses"}


def cachegrind(busgame, assets, workdir, name, racers, seconds, l2):
    """The cachegrind output file of one headless race of `seconds` extra racing."""
    script = os.path.join(workdir, name + ".txt")
    with open(script, "w") as f:
        f.write(race_rate.race_script(racers, race_rate.WARMUP_SECONDS + seconds))
    out = os.path.join(workdir, name + ".cg")
    # Without address randomisation, so that the heap lies where it lay on the last run: the
    # simulated cache's conflicts, and so its misses, depend on the addresses.
    command = ["setarch", os.uname().machine, "--addr-no-randomize", "valgrind", "--tool=cachegrind", "--cache-sim=yes", "--I1=32768,8,64", "--D1=32768,8,64",
               "--LL=%d,16,64" % l2, "--cachegrind-out-file=" + out, busgame, "--headless", "--seed", "1",
               "--scene", "Gameplay", "--assets", assets, "--prefs", ":memory:", "--script", script]
    done = subprocess.run(command, cwd=race_rate.REPO, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    if done.returncode != 0:
        sys.exit("the %d-racer race failed under cachegrind:\n%s" % (racers, done.stderr[-2000:]))
    return out


def totals(path):
    events = summary = None
    with open(path) as f:
        for line in f:
            if line.startswith("events:"):
                events = line.split()[1:]
            elif line.startswith("summary:"):
                summary = [int(v) for v in line.split()[1:]]
    return dict(zip(events, summary))


def counts_by_function(short, long, racer_frames, event):
    """One event's count per racer-frame of each function, racing alone (long minus short)."""
    diff = subprocess.run(["cg_diff", short, long], capture_output=True, text=True, check=True).stdout
    with tempfile.NamedTemporaryFile("w", suffix=".cg", delete=False) as f:
        f.write(diff)
    try:
        table = subprocess.run(["cg_annotate", "--sort=" + event, "--show=" + event, "--threshold=0.01", f.name],
                               capture_output=True, text=True, check=True).stdout
    finally:
        os.unlink(f.name)
    result = {}
    for line in table.splitlines():
        match = re.match(r"\s*(-?[\d,]+)\s+\(\s*-?[\d.]+%\)\s+(\S.*)$", line)
        if match and "PROGRAM TOTALS" not in match.group(2):
            name = match.group(2).split(":", 1)[-1]
            result[name] = result.get(name, 0.0) + int(match.group(1).replace(",", "")) / racer_frames
    return result


def measure(busgame, racers, seconds, l2, event):
    workdir = tempfile.mkdtemp(prefix="race_cache_")
    try:
        assets = race_rate.make_assets(workdir, racers)
        with ThreadPoolExecutor(2) as pool:
            short, long = pool.map(lambda run: cachegrind(busgame, assets, workdir, *run, l2),
                                   [("short", racers, 0), ("long", racers, seconds)])
        racer_frames = racers * seconds * race_rate.FRAME_RATE
        a, b = totals(short), totals(long)
        counts = {event: (b[event] - a[event]) / racer_frames for event in EVENTS}
        return counts, counts_by_function(short, long, racer_frames, event)
    finally:
        shutil.rmtree(workdir)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--busgame", required=True)
    parser.add_argument("--racers", default="20,100")
    parser.add_argument("--seconds", type=int, default=4, help="extra simulated seconds of the long race")
    parser.add_argument("--l2", type=int, default=1 << 20, help="second-level cache size in bytes")
    parser.add_argument("--functions", type=int, default=0, help="list the functions whose counts grow most")
    parser.add_argument("--event", default="DLmr", choices=EVENTS,
                        help="what --functions lists: L2 read misses (DLmr, the default) or instructions (Ir), ...")
    args = parser.parse_args()
    if not shutil.which("valgrind"):
        sys.exit("valgrind is not installed (tools/packages.txt lists it)")
    busgame = os.path.abspath(args.busgame)
    sizes = [int(n) for n in args.racers.split(",")]

    with ThreadPoolExecutor(len(sizes)) as pool:
        results = list(pool.map(lambda n: measure(busgame, n, args.seconds, args.l2, args.event), sizes))
    print("racers    instr  L1 miss  L2 miss  L2 wmiss   (per racer and frame, racing alone)")
    for racers, (counts, _) in zip(sizes, results):
        print("%6d  %7.0f  %7.0f  %7.1f  %8.1f" % (racers, counts["Ir"], counts["D1mr"], counts["DLmr"], counts["DLmw"]))
    if args.functions and len(sizes) > 1:
        first, last = results[0][1], results[-1][1]
        growth = sorted(last, key=lambda name: first.get(name, 0.0) - last[name])
        print("\n%s per racer-frame, %d racers -> %d racers, largest growth first:"
              % (EVENT_NAMES[args.event], sizes[0], sizes[-1]))
        for name in growth[:args.functions]:
            print("%9.1f %9.1f  %s" % (first.get(name, 0.0), last[name], name[:100]))


if __name__ == "__main__":
    main()
