#!/bin/bash
# Windowed screenshots of the replay under Xvfb: the results over the orbit camera, and the
# replay through the trackside camera, in "ArcadeCity" and in level 1 of Gameplay. The PNGs land in
# ./shots.
# usage: tools/measure/replay_shots/take.sh BUSGAME   (from the repository root)
set -eu
game=$1
here=$(dirname "$0")
mkdir -p shots
xvfb-run -a -s "-screen 0 1280x720x24" env SDL_VIDEODRIVER=x11 "$game" --prefs "$(mktemp -u).sqlite" --seed 1 \
  --width 1280 --height 720 --assets assets --scene ArcadeCity --script "$here/arcade_replay.txt"
xvfb-run -a -s "-screen 0 1280x720x24" env SDL_VIDEODRIVER=x11 "$game" --prefs "$(mktemp -u).sqlite" --seed 1 \
  --width 1280 --height 720 --assets assets --scene Gameplay --script "$here/gameplay_replay.txt"
