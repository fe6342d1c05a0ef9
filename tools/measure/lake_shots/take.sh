#!/bin/bash
# Windowed screenshots of "ArcadeLake" under Xvfb at 1280x720 (quality High): the chase camera
# on the lakeside start straight, the bridge seen across the lake's arm, and the hills behind the
# lake mirrored in it. The PNGs land in ./shots.
# usage: tools/measure/lake_shots/take.sh BUSGAME   (from the repository root)
set -eu
game=$1
here=$(dirname "$0")
mkdir -p shots
xvfb-run -a -s "-screen 0 1280x720x24" env SDL_VIDEODRIVER=x11 "$game" --prefs "$(mktemp -u).sqlite" --seed 1 \
  --width 1280 --height 720 --assets assets --scene ArcadeLake --script "$here/lake.txt"
