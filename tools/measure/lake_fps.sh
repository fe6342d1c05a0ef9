#!/usr/bin/env bash
# Frame time of "ArcadeLake" in a window under Xvfb at 1280x720 on quality High (the default),
# the kit car under AI in the pack on the lakeside straight, with the reflections on and off, on
# 2 and 6 cores (taskset, and as many llvmpipe threads). The window loop is held to 60 fps, so
# 16.7 ms is the floor.
# usage: tools/measure/lake_fps.sh BUILD/app/busgame [SECONDS] [CORES...]
set -euo pipefail
busgame=$(realpath "$1")
seconds=${2:-15}
shift $(( $# >= 2 ? 2 : $# ))
cores=("$@")
[ ${#cores[@]} -gt 0 ] || cores=(2 6)
repo=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

script() {  # $1: true with reflections, false without
  cat <<SCRIPT
pref set string PlayerVehicle KitCar
pref set string RaceType Circuit
pref set int Laps 3
pref set int Opponents 5
load ArcadeLake
until /RaceManager:RaceManager.raceStarted == true 30
call tag:Player:Statistics.AIMode
set /Lake:Reflection.enabled $1
set /BridgeDeck:Reflection.enabled $1
wait 2
get static:Time.frameCount
get static:Time.unscaledTime
wait $seconds
get static:Time.frameCount
get static:Time.unscaledTime
SCRIPT
}

cd "$repo"
for n in "${cores[@]}"; do
  for on in true false; do
    script "$on" >"$work/s.txt"
    rm -f "$work/prefs.db"
    taskset -c "0-$((n - 1))" env LP_NUM_THREADS="$n" xvfb-run -a -s "-screen 0 1280x720x24" \
      "$busgame" --scene ArcadeLake --seed 1 --width 1280 --height 720 --quality 3 --prefs "$work/prefs.db" \
      --script "$work/s.txt" >"$work/out.txt" 2>"$work/err.txt" || true
    awk -F' = ' -v n="$n" -v on="$on" '/frameCount/ {f[i++]=$2} /unscaledTime/ {t[j++]=$2}
      END { if (i < 2 || j < 2) { printf "%d cores, reflections %s: n/a\n", n, on; exit }
            fps = (f[1]-f[0])/(t[1]-t[0])
            printf "%d cores, reflections %-5s: %.1f ms a frame (%.1f fps, %d frames in %.1f s)\n", n, on, 1000/fps, fps, f[1]-f[0], t[1]-t[0] }' "$work/out.txt"
    grep -m3 -iE "\[error\]" "$work/err.txt" || true
  done
done
