#!/bin/bash
# Windowed screenshots of a time trial with the saved ghost beside the car, under Xvfb.
# A first headless run keeps a lap's ghost beside a fresh preference file; the windowed runs
# race it. Usage: tools/measure/ghost_shots/take.sh BUILD_DIR   (pictures in /tmp/ghost_shots)
set -euo pipefail
build=${1:-build/test}
here=$(dirname "$0")
out=/tmp/ghost_shots
rm -rf "$out" && mkdir -p "$out"
cat > "$out/lap.txt" <<'SCRIPT'
pref set string PlayerVehicle KitCar
pref set string RaceType TimeTrial
load ArcadeCity
until type:RaceManager:RaceManager.raceStarted == true 20
call tag:Player:Statistics.AIMode
until tag:Player:Statistics.lap == 2 200
SCRIPT
"$build/tests/scenarios/busgame_scenarios" --headless --prefs "$out/prefs.sqlite" --seed 1 --scene ArcadeCity --script "$out/lap.txt"
for shot in beside_ai ahead; do
  xvfb-run -a -s "-screen 0 1280x720x24" "$build/app/busgame" --prefs "$out/prefs.sqlite" --scene ArcadeCity \
    --script "$here/$shot.txt"
done
ls -l "$out"/*.png
