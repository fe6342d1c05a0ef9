#!/bin/bash
# Windowed screenshots of the arcade under Xvfb: the menu, the turntable in two paints and rims,
# each kit car in every paint, the kit car racing in blue, the F1 overlay, the full starting grid
# of ArcadeCity, and races of three types. The PNGs land in ./shots.
# usage: tools/measure/arcade_shots/take.sh BUSGAME   (from the repository root)
set -eu
game=$1
here=$(dirname "$0")
mkdir -p shots
run() {
  xvfb-run -a -s "-screen 0 1280x720x24" env SDL_VIDEODRIVER=x11 "$game" --prefs "$(mktemp -u).sqlite" --seed 1 \
    --width 1280 --height 720 --script "$1" &
}
for script in menu paints race_paint grid race_circuit race_checkpoints race_speed_trap; do run "$here/$script.txt"; done
wait
