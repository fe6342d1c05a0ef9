#!/usr/bin/env bash
# Frame rate of the Gameplay scene, level 1 racing with the player's bus under AI control:
#  - windowed under Xvfb at 1280x720, quality 3: frames over unscaled seconds as the engine counts
#    them (the window loop is held to 60 fps when there is no vsync, so 60 is the ceiling);
#  - the CPU time per frame over the same seconds, of the game (all its threads, the software
#    rasteriser's included) and of Xvfb: steadier than the frame rate on a shared machine;
#  - offscreen (same renderer, no display, no frame cap): wall time over the same frames, the
#    headroom above 60.
# usage: tools/measure/fps.sh BUILD/app/busgame [SECONDS]
set -euo pipefail
busgame=$(realpath "$1")
seconds=${2:-20}
repo=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cat >"$work/window.txt" <<SCRIPT
until static:Time.timeScale == 0 10
click /LevelUI/ObjectivePanel/StartButton
call tag:Player:Statistics.AIMode
until /RaceManager:RaceManager.raceStarted == true 20
get static:Time.frameCount
get static:Time.unscaledTime
wait $seconds
get static:Time.frameCount
get static:Time.unscaledTime
frames 30
SCRIPT

frames_per_second() {  # reads the two frameCount / unscaledTime pairs of the script's output
  awk -F' = ' '/frameCount/ {f[n++]=$2} /unscaledTime/ {t[m++]=$2}
    END { if (n < 2 || m < 2) { print "n/a"; exit } printf "%.1f fps (%d frames in %.2f s)\n", (f[1]-f[0])/(t[1]-t[0]), f[1]-f[0], t[1]-t[0] }'
}

echo "cores (nproc): $(nproc)"
cd "$repo"
ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat" 2>/dev/null || echo 0; }  # user + system

echo "== windowed, Xvfb 1280x720x24, quality 3"
# Line-buffered output, so that the CPU clocks can be read as each mark of the script appears.
xvfb-run -a -s "-screen 0 1280x720x24" stdbuf -oL "$busgame" --scene Gameplay --seed 1 --width 1280 --height 720 \
  --quality 3 --prefs "$work/prefs.db" --script "$work/window.txt" >"$work/window.out" 2>"$work/window.err" &
runner=$!
game=; xvfb=; marks=0; cpu=()
while kill -0 "$runner" 2>/dev/null && [ "$marks" -lt 2 ]; do
  for p in $(pgrep -P "$runner"); do
    [ "$(readlink "/proc/$p/exe")" = "$busgame" ] && game=$p
    [ "$(cat "/proc/$p/comm" 2>/dev/null)" = Xvfb ] && xvfb=$p
  done
  seen=$(grep -c unscaledTime "$work/window.out" || true)
  if [ -n "$game" ] && [ "$seen" -gt "$marks" ]; then
    cpu+=("$(ticks "$game") $(ticks "$xvfb")")
    marks=$seen
  fi
  sleep 0.02
done
wait "$runner" || true
frames_per_second <"$work/window.out"
if [ "${#cpu[@]}" -eq 2 ]; then
  awk -F' = ' -v a="${cpu[0]}" -v b="${cpu[1]}" -v hz="$(getconf CLK_TCK)" '/frameCount/ { f[n++] = $2 }
    END { split(a, s, " "); split(b, e, " "); fr = f[1] - f[0]; if (fr <= 0) exit
          printf "CPU per frame: game %.1f ms (all threads), Xvfb %.1f ms\n", (e[1] - s[1]) * 1000 / hz / fr, (e[2] - s[2]) * 1000 / hz / fr }' "$work/window.out"
fi
grep -m3 -iE "error|warn" "$work/window.err" || true

echo "== offscreen 1280x720, quality 3, uncapped: wall time of $((seconds * 60)) extra frames"
# Two runs that differ only in the measured frames: the difference of their wall times is the
# frames' own cost, without start-up and loading.
run_offscreen() {  # $1: frames to run after the race starts
  sed "s/^wait $seconds/frames $1/" "$work/window.txt" >"$work/offscreen.txt"
  rm -f "$work/prefs2.db"
  local start end
  start=$(date +%s.%N)
  "$busgame" --offscreen --scene Gameplay --seed 1 --width 1280 --height 720 --quality 3 \
    --prefs "$work/prefs2.db" --script "$work/offscreen.txt" >/dev/null 2>>"$work/offscreen.err" || true
  end=$(date +%s.%N)
  echo "$end - $start" | bc
}
base=$(run_offscreen 0)
full=$(run_offscreen $((seconds * 60)))
echo "$base $full $((seconds * 60))" | awk '{ printf "%.1f fps (%d frames in %.2f s wall)\n", $3 / ($2 - $1), $3, $2 - $1 }'
grep -m3 -iE "error|warn" "$work/offscreen.err" || true
