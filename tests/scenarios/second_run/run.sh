#!/bin/bash
# Two runs of the game on one preference file: what the first bought and chose, the second finds.
# usage: run.sh HOST SOURCE_DIR
set -u
host=$1
here=$(dirname "$0")
cd "$2"
prefs=$(mktemp -u /tmp/arcade_second_run.XXXXXX.sqlite)
trap 'rm -f "$prefs" "$prefs"-*' EXIT
for script in first second; do
  echo "---- run: $script"
  "$host" --headless --prefs "$prefs" --seed 1 --script "$here/$script.txt" || { echo "run $script failed"; exit 1; }
done
