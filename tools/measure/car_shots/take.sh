#!/bin/bash
# Windowed screenshots of the kit car under Xvfb: the chase camera at speed, skidmarks after a
# hard stop and a run onto the grass in "ArcadeCity", and dust behind a car on the test track's
# grass strip. The PNGs land in ./shots.
# usage: tools/measure/car_shots/take.sh BUSGAME   (from the repository root)
set -eu
game=$1
here=$(dirname "$0")
mkdir -p shots
run() {
  xvfb-run -a -s "-screen 0 1280x720x24" env SDL_VIDEODRIVER=x11 "$game" --prefs "$(mktemp -u).sqlite" --seed 1 \
    --width 1280 --height 720 "$@"
}
run --assets assets --scene ArcadeCity --script "$here/arcade_city.txt"
run --assets tests/assets/cars --scene SurfaceStrips --script "$here/surface_strips.txt"
