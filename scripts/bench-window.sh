#!/usr/bin/env bash
# Window benchmark under Xvfb: time to window shown, CPU at rest on the board,
# CPU during a loop of taps that clear and refill, and peak memory (VmHWM), for
# Quadrop and, when installed, for Swell Foop in the same conditions. Five runs
# each; min / median / max. A benchmark, not a test.
#
#   scripts/bench-window.sh [--runs N] [--binary PATH] [--soak MINUTES]
#
# --soak also runs one long session of taps in the window and prints the
# resident memory (VmRSS) once a minute.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
runs=5
binary="$root/build/bench/quadrop"
soak=0
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) runs="$2"; shift 2 ;;
    --binary) binary="$2"; shift 2 ;;
    --soak) soak="$2"; shift 2 ;;
    *) echo "usage: $0 [--runs N] [--binary PATH] [--soak MINUTES]" >&2; exit 2 ;;
  esac
done

source "$root/scripts/deps.sh"
qd_install "${QD_PACKAGES[@]}" xvfb xdotool
if [ ! -x "$binary" ]; then
  cmake -S "$root" -B "$root/build/bench" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQD_BUILD_TESTS=OFF >/dev/null
  cmake --build "$root/build/bench" --target quadrop -j "$(qd_jobs)"
  binary="$root/build/bench/quadrop"
fi

work="$(mktemp -d)"
xvfb_pid=""
app_pid=""
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# A free display number: no lock file and no socket.
display=""
for n in $(seq 90 190); do
  if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then display=":$n"; break; fi
done
[ -n "$display" ] || { echo "no free display number" >&2; exit 1; }
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY="$display"
for _ in $(seq 100); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.05; done
export SDL_AUDIODRIVER=dummy

hz=$(getconf CLK_TCK)
ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
now_ms() { date +%s%3N; }
# CPU % of one core used by process $1 over $2 seconds.
cpu_over() {
  local t0 t1 w0 w1
  t0=$(ticks "$1"); w0=$(now_ms)
  sleep "$2"
  t1=$(ticks "$1"); w1=$(now_ms)
  awk -v d="$((t1 - t0))" -v hz="$hz" -v ms="$((w1 - w0))" 'BEGIN { printf "%.1f", 100 * d / hz / (ms / 1000) }'
}
hwm_mb() { awk '/VmHWM/ { printf "%.1f", $2 / 1024 }' "/proc/$1/status"; }
rss_mb() { awk '/VmRSS/ { printf "%.1f", $2 / 1024 }' "/proc/$1/status"; }
# Milliseconds until a visible window named $1 of process $3 exists (polled every 5 ms).
wait_window() {
  local start=$2 pid=$3 id=""
  for _ in $(seq 2000); do
    kill -0 "$pid" 2>/dev/null || break
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1) || true
    [ -n "$id" ] && break
    sleep 0.005
  done
  [ -n "$id" ] || { echo "timeout"; return; }
  echo "$(($(now_ms) - start)) $id"
}
# Clicks, for $3 seconds, at the cells of a board of $4 x $5 cells whose
# top-left cell centre is at ($6, $7) with a step of $8 pixels, in window $1.
click_loop() {
  local win=$1 pid=$2 secs=$3 cols=$4 rows=$5 x0=$6 y0=$7 step=$8
  local end=$(($(now_ms) + secs * 1000)) i=0
  while [ "$(now_ms)" -lt "$end" ] && kill -0 "$pid" 2>/dev/null; do
    local c=$(((i * 3) % cols)) r=$((rows - 1 - (i / cols) % rows))
    xdotool mousemove --window "$win" $((x0 + c * step)) $((y0 + r * step)) click 1 2>/dev/null || true
    i=$((i + 1))
    sleep 0.25
  done
}

# A data folder past the terms and the tutorial pages.
prepare_quadrop_data() {
  local dir=$1
  cat >"$work/setup.txt" <<'EOF'
pref Option_ServicesPolicy int 1
pref Option_Prefab_Tutorial_Basic int 1
pref Option_Prefab_Tutorial_Balloon int 1
pref Option_Prefab_Tutorial_Heart int 1
pref Option_Prefab_Tutorial_Lock int 1
frames 1
EOF
  rm -rf "$dir"
  SDL_VIDEODRIVER=dummy "$binary" --script "$work/setup.txt" --data-dir "$dir" >/dev/null 2>&1
}

results="$work/results"
: >"$results"

# One run of program $1 (quadrop|swell-foop): writes "name shown rest loop hwm".
run_once() {
  local name=$1 start out win pid
  if [ "$name" = quadrop ]; then
    prepare_quadrop_data "$work/data"
    start=$(now_ms)
    "$binary" --data-dir "$work/data" --size 450x800 >"$work/app.log" 2>&1 &
    pid=$!
    out=$(wait_window '^Quadrop$' "$start" "$pid")
  else
    rm -rf "$work/home"; mkdir -p "$work/home"
    start=$(now_ms)
    HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share" \
      GSETTINGS_BACKEND=memory NO_AT_BRIDGE=1 "$swell" >"$work/app.log" 2>&1 &
    pid=$!
    out=$(wait_window 'Swell Foop' "$start" "$pid")
  fi
  app_pid=$pid
  if [ "$out" = timeout ]; then
    echo "$name: no window (see its log below)" >&2; cat "$work/app.log" >&2
    kill "$pid" 2>/dev/null || true; app_pid=""; return 1
  fi
  local shown=${out%% *} win=${out##* }
  sleep 6  # the first fill settles
  local rest loop
  rest=$(cpu_over "$pid" 10)
  local t0 w0
  t0=$(ticks "$pid"); w0=$(now_ms)
  if [ "$name" = quadrop ]; then
    # 450 x 800 window: design pixels x 0.625; cells 80 design pixels apart.
    click_loop "$win" "$pid" 10 8 8 50 172 50
  else
    local geo; geo=$(xdotool getwindowgeometry "$win" | awk '/Geometry/ {print $2}')
    local w=${geo%x*} h=${geo#*x}
    click_loop "$win" "$pid" 10 8 8 $((w / 10)) $((h / 6)) $((w / 10))
  fi
  local t1 w1
  t1=$(ticks "$pid"); w1=$(now_ms)
  loop=$(awk -v d="$((t1 - t0))" -v hz="$hz" -v ms="$((w1 - w0))" 'BEGIN { printf "%.1f", 100 * d / hz / (ms / 1000) }')
  local hwm; hwm=$(hwm_mb "$pid")
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  app_pid=""
  echo "$name $shown $rest $loop $hwm" >>"$results"
}

programs=(quadrop)
swell=$(command -v swell-foop || true)
[ -z "$swell" ] && [ -x /usr/games/swell-foop ] && swell=/usr/games/swell-foop
if [ -n "$swell" ]; then programs+=(swell-foop); else
  echo "(swell-foop is not installed: apt-get install swell-foop for the comparison)"
fi
for p in "${programs[@]}"; do
  for i in $(seq "$runs"); do
    run_once "$p" || true
    tail -1 "$results" | sed "s/^/run $i: /"
  done
done

stats() {  # min / median / max of column $2 for program $1
  awk -v p="$1" -v c="$2" '$1 == p { print $c }' "$results" | sort -g |
    awk '{ v[NR] = $1 } END { if (NR == 0) { print "-"; exit }
      m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
      printf "%s / %s / %s", v[1], m, v[NR] }'
}
echo
printf "%-40s" "figure (min / median / max, $runs runs)"
for p in "${programs[@]}"; do printf "%-26s" "$p"; done
echo
for row in "time to window shown (ms):2" "CPU at rest, 10 s (% of a core):3" "CPU in the tap loop, 10 s (%):4" \
  "peak memory VmHWM (MB):5"; do
  printf "%-40s" "${row%%:*}"
  for p in "${programs[@]}"; do printf "%-26s" "$(stats "$p" "${row##*:}")"; done
  echo
done

if [ "$soak" -gt 0 ]; then
  echo
  echo "Memory over $soak minutes of taps in the window (VmRSS, MB):"
  prepare_quadrop_data "$work/data"
  "$binary" --data-dir "$work/data" --size 450x800 >"$work/app.log" 2>&1 &
  app_pid=$!
  out=$(wait_window '^Quadrop$' "$(now_ms)" "$app_pid")
  win=${out##* }
  for m in $(seq 0 "$soak"); do
    kill -0 "$app_pid" 2>/dev/null || { echo "the program ended"; break; }
    echo "minute $m: $(rss_mb "$app_pid") (VmHWM $(hwm_mb "$app_pid"))"
    if [ "$m" -lt "$soak" ]; then click_loop "$win" "$app_pid" 60 8 8 50 172 50; fi
  done
fi
