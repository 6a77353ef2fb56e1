#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz with clang and runs them.
#
#   scripts/fuzz.sh TARGET [SECONDS]   runs one target (default 600 s) on a copy of
#                                      its seed corpus in build/fuzz/work/TARGET;
#                                      crashes land in build/fuzz/artifacts/TARGET
#   scripts/fuzz.sh --smoke [SECONDS]  runs every target briefly (default 3 s each)
#                                      on its seed corpus; fails on any crash
#   scripts/fuzz.sh --list             names the targets
#   scripts/fuzz.sh --build            builds the targets and runs none
#
# A crash found by fuzzing becomes a file in tests/fuzz/corpus/TARGET and a
# regression test in the suite.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/deps.sh"
targets=(template atlas anim settings prefs table script bundle image audio config savedgame answer manifest form)
build="$root/build/fuzz"

if [ "${1:-}" = "--list" ]; then
  printf '%s\n' "${targets[@]}"
  exit 0
fi
if [ $# -lt 1 ]; then
  sed -n '2,14p' "$0" | sed 's/^# \{0,1\}//'
  exit 2
fi

qd_install "${QD_PACKAGES[@]}" "${QD_FUZZ_PACKAGES[@]}"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
# Leaks inside SDL and its image decoders are theirs, not ours.
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$root/scripts/lsan.supp:print_suppressions=0}"
flags="-fsanitize=fuzzer-no-link,address,undefined,float-cast-overflow"
flags+=" -fno-sanitize-recover=undefined,float-cast-overflow -fno-omit-frame-pointer"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
  -DQD_FUZZ=ON -DQD_BUILD_TESTS=OFF -DQD_BUILD_BENCH=OFF -DQD_BUILD_TOOLS=OFF >/dev/null
cmake --build "$build" --target qd_fuzz -j "$(qd_jobs)"
[ "$1" != "--build" ] || exit 0

run() {  # target seconds work-dir
  local t="$1" seconds="$2" work="$3"
  mkdir -p "$work" "$build/artifacts/$t"
  "$build/tests/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$build/artifacts/$t/" \
    "$work" "$root/tests/fuzz/corpus/$t"
}

if [ "$1" = "--smoke" ]; then
  seconds="${2:-3}"
  scratch="$(mktemp -d)"
  trap 'rm -rf "$scratch"' EXIT
  for t in "${targets[@]}"; do
    echo "== fuzz smoke: $t (${seconds} s)"
    if ! run "$t" "$seconds" "$scratch/$t" >"$scratch/$t.log" 2>&1; then
      tail -n 60 "$scratch/$t.log"
      echo "fuzz target $t failed; the input is in $build/artifacts/$t" >&2
      exit 1
    fi
    grep -E "^stat::number_of_executed_units" "$scratch/$t.log" || true
  done
  exit 0
fi

target="$1"
seconds="${2:-600}"
if [[ ! " ${targets[*]} " =~ " $target " ]]; then
  echo "unknown fuzz target '$target'; one of: ${targets[*]}" >&2
  exit 2
fi
run "$target" "$seconds" "$build/work/$target"
