#!/usr/bin/env bash
# Builds the game (Release) and starts it in a window. Arguments go to the game:
#   scripts/run.sh --headless --frames 120 --screenshot out.png
#   scripts/run.sh --web     the browser build, served on 127.0.0.1
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/deps.sh"
# --web: the browser build, served on 127.0.0.1 (scripts/web.sh prints the address).
if [ "${1:-}" = "--web" ]; then
  exec bash "$root/scripts/web.sh" --serve
fi
qd_install "${QD_PACKAGES[@]}"
cmake -S "$root" -B "$root/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DQD_BUILD_TESTS=OFF -DQD_BUILD_BENCH=OFF >/dev/null
cmake --build "$root/build/release" --target quadrop -j "$(qd_jobs)"
exec "$root/build/release/quadrop" "$@"
