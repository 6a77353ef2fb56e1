#!/usr/bin/env bash
# Window benchmark under one Xvfb: Quadrop against Swell Foop in the same
# conditions. Each run is one X client of our own (scripts/bench-window/xbench.c,
# Xlib + XTest + XDamage) that starts the program and records
#   - map: the program's top-level window becomes viewable,
#   - first paint: the window first shows a picture that is not one colour,
#   - CPU at rest (the program and the X server) and the main thread's wake-ups,
#   - CPU in play: moves read from the window's pixels (Quadrop: big blocks;
#     Swell Foop: its largest group, on its normal 15 x 10 board past the
#     first-run screen), each timed from the button press to the first changed
#     pixel,
#   - VmHWM and VmRSS at the end.
# The programs alternate run by run, each pinned to the same core and the X
# server to another; min / median / max over the runs. A run that cannot be set
# up (no window, no picture, no target, nothing scored) stops the benchmark.
#
#   scripts/bench-window.sh [--runs N] [--binary PATH] [--rest S] [--play S]
#                           [--cpu N] [--xcpu N] [--quadrop-only] [--soak MINUTES]
#
# --soak plays one long Quadrop session for real (it must score) and prints
# VmRSS once a minute; with --soak-peer, Swell Foop's too.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
runs=5
binary="$root/build/bench/quadrop"
rest=10
play=60
soak=0
soak_peer=0
quadrop_only=0
ncpu=$(nproc)
cpu=$((ncpu > 2 ? ncpu - 2 : 0))
xcpu=$((ncpu > 2 ? ncpu - 1 : 0))
usage() {
  echo "usage: $0 [--runs N] [--binary PATH] [--rest S] [--play S] [--cpu N] [--xcpu N] [--quadrop-only]" \
    "[--soak MINUTES] [--soak-peer]" >&2
  exit 2
}
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) runs="$2"; shift 2 ;;
    --binary) binary="$2"; shift 2 ;;
    --rest) rest="$2"; shift 2 ;;
    --play) play="$2"; shift 2 ;;
    --cpu) cpu="$2"; shift 2 ;;
    --xcpu) xcpu="$2"; shift 2 ;;
    --quadrop-only) quadrop_only=1; shift ;;
    --soak) soak="$2"; shift 2 ;;
    --soak-peer) soak_peer=1; shift ;;
    *) usage ;;
  esac
done

source "$root/scripts/deps.sh"
peer_packages=()
[ "$quadrop_only" = 1 ] || peer_packages=(swell-foop)
qd_install "${QD_PACKAGES[@]}" xvfb gcc libx11-dev libxtst-dev libxdamage-dev "${peer_packages[@]}"
if [ ! -x "$binary" ]; then
  cmake -S "$root" -B "$root/build/bench" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQD_BUILD_TESTS=OFF >/dev/null
  cmake --build "$root/build/bench" --target quadrop -j "$(qd_jobs)"
  binary="$root/build/bench/quadrop"
fi

work="$(mktemp -d)"
xvfb_pid=""
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

xbench="$work/xbench"
gcc -O2 -Wall -Wextra -o "$xbench" "$root/scripts/bench-window/xbench.c" -lX11 -lXtst -lXdamage

# A free display number: no lock file and no socket.
display=""
for n in $(seq 90 190); do
  if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then display=":$n"; break; fi
done
[ -n "$display" ] || { echo "no free display number" >&2; exit 1; }
taskset -c "$xcpu" Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY="$display"
for _ in $(seq 200); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.05; done
[ -e "/tmp/.X11-unix/X${display#:}" ] || { echo "Xvfb did not start" >&2; exit 1; }
export SDL_AUDIODRIVER=dummy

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

# A home for Swell Foop whose settings (a key file, no session bus needed) give
# its normal 15 x 10 board and no first-run screen.
prepare_swell_home() {
  local dir=$1
  rm -rf "$dir"
  mkdir -p "$dir/.config/glib-2.0/settings"
  printf "[org/gnome/swell-foop]\nsize='normal'\nfirst-run=false\n" >"$dir/.config/glib-2.0/settings/keyfile"
}

# One run of program $1 (quadrop|swell) with xbench options $2...; its fields on stdout.
run_xbench() {
  local name=$1; shift
  if [ "$name" = quadrop ]; then
    prepare_quadrop_data "$work/data"
    "$xbench" --game quadrop --xserver "$xvfb_pid" "$@" -- \
      taskset -c "$cpu" "$binary" --data-dir "$work/data" --size 450x800 2>"$work/xbench.log"
  else
    prepare_swell_home "$work/home"
    HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share" \
      GSETTINGS_BACKEND=keyfile NO_AT_BRIDGE=1 \
      "$xbench" --game swell --xserver "$xvfb_pid" "$@" -- taskset -c "$cpu" "$swell" 2>"$work/xbench.log"
  fi
}

programs=(quadrop)
swell=""
if [ "$quadrop_only" = 0 ]; then
  swell=$(command -v swell-foop || true)
  [ -z "$swell" ] && [ -x /usr/games/swell-foop ] && swell=/usr/games/swell-foop
  [ -n "$swell" ] || { echo "swell-foop is not installed" >&2; exit 1; }
  programs+=(swell)
fi

results="$work/results"
: >"$results"
echo "program on core $cpu, Xvfb on core $xcpu; $runs runs each, alternated; rest ${rest} s, play ${play} s"
for i in $(seq "$runs"); do
  for p in "${programs[@]}"; do
    if ! line=$(run_xbench "$p" --rest "$rest" --play "$play"); then
      echo "run $i of $p failed; the benchmark stops:" >&2
      cat "$work/xbench.log" >&2
      exit 1
    fi
    echo "run $i $p: $line"
    echo "$p $line" >>"$results"
  done
done

stats() {  # min / median / max of field $2 of program $1
  awk -v p="$1" -v k="$2" '$1 == p { for (i = 2; i <= NF; ++i) { split($i, kv, "="); if (kv[1] == k) print kv[2] } }' \
    "$results" | sort -g |
    awk '{ v[NR] = $1 } END { if (NR == 0) { print "-"; exit }
      m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
      printf "%s / %s / %s", v[1], m, v[NR] }'
}
echo
printf "| %-44s |" "figure (min / median / max, $runs runs)"
for p in "${programs[@]}"; do printf " %-26s |" "$p"; done
echo
printf "|%s|" "$(printf -- '-%.0s' $(seq 46))"
for p in "${programs[@]}"; do printf "%s|" "$(printf -- '-%.0s' $(seq 28))"; done
echo
for row in "window mapped (ms):map_ms" "first non-uniform paint (ms):paint_ms" \
  "CPU at rest, ${rest} s (% of a core):rest_cpu" "X server CPU at rest (%):rest_x" \
  "main-thread wake-ups at rest (per s):rest_wakeups" "CPU in play, ${play} s (%):play_cpu" \
  "X server CPU in play (%):play_x" "moves on targets (big blocks, groups):moves" \
  "moves that scored:scored" "small-block taps (Quadrop):small_taps" "games ended and restarted:new_games" \
  "click to changed pixel, median of run (ms):click_med" "click to changed pixel, worst of run (ms):click_max" \
  "VmHWM (MB):hwm_mb" "VmRSS at the end (MB):rss_mb"; do
  printf "| %-44s |" "${row%%:*}"
  for p in "${programs[@]}"; do printf " %-26s |" "$(stats "$p" "${row##*:}")"; done
  echo
done

soak_one() {
  local p=$1
  echo
  echo "$p: VmRSS over $soak minutes of real play (MB):"
  if ! run_xbench "$p" --soak "$soak" >"$work/soak.txt"; then
    cat "$work/soak.txt"
    echo "the $p soak failed:" >&2
    cat "$work/xbench.log" >&2
    exit 1
  fi
  grep '^soak_minute' "$work/soak.txt" | tr '\n' ' ' | sed 's/soak_minute=//g; s/ rss_mb=/: /g'
  echo
  grep -v '^soak_minute' "$work/soak.txt" | tr ' ' '\n' | grep -E "^(moves|small_taps|scored|new_games|hwm_mb)=" | tr '\n' ' '
  echo
}
if [ "$soak" -gt 0 ]; then
  soak_one quadrop
  [ "$soak_peer" = 1 ] && [ -n "$swell" ] && soak_one swell
fi
exit 0
