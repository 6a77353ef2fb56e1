#!/usr/bin/env bash
# Checks the layer order of the includes and the formatting, builds and runs
# every test, then runs the suite again built with AddressSanitizer and
# UndefinedBehaviorSanitizer, then the fuzz smoke runs and the browser tests.
#
# Each stage ends with a line "== stage NAME (N s)". From the end of the plain
# build on, the sanitized build, the fuzz targets and the browser build are
# compiled in the background at idle priority (SCHED_IDLE): they take only the
# processor time the suites leave unused (the window tests run in real time,
# the network tests wait on their deadlines) and so never slow a test down,
# and have the whole machine while nothing else runs. The browser tests, which
# mostly wait on the page, run beside the sanitized suite.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/deps.sh"
qd_install "${QD_PACKAGES[@]}" "${QD_TEST_PACKAGES[@]}"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
jobs="$(qd_jobs)"
started=$SECONDS stage_name="" stage_start=$SECONDS

# Ends the running stage with its time and starts the next (none at the end).
stage() {
  [ -z "$stage_name" ] || echo "== stage $stage_name ($((SECONDS - stage_start)) s)"
  stage_name="$1" stage_start=$SECONDS
  [ -z "$1" ] || echo "== $1"
}

build() {
  local dir="$1"; shift
  cmake -S "$root" -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
}
suite() {
  # The window scenarios take minutes under the sanitizers on a small machine.
  (cd "$1" && ctest --output-on-failure --timeout "${QD_TEST_TIMEOUT:-900}" -j "$jobs")
}

stage "layer order"
cmake -P "$root/scripts/check_layers.cmake"

stage "formatting (clang-format, .clang-format at the root)"
cpp_files() {
  if git -C "$root" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git -C "$root" ls-files -z -- '*.h' '*.hpp' '*.cpp'
  else
    (cd "$root" && find . -path ./build -prune -o -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' \) -print0)
  fi
}
if ! (cd "$root" && cpp_files | xargs -0 clang-format --dry-run -Werror); then
  echo "error: the files above are not formatted; run clang-format -i on them" >&2
  exit 1
fi

# Line tables are all the debug information the suites need (stack traces of
# failures and of the sanitizers); full debug information is a fifth of the
# compile time at -O2. The package is stripped either way.
stage "build (RelWithDebInfo)"
build "$root/build/test" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQD_BUILD_BENCH=OFF \
  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG"

# The sanitized build, the fuzz targets and the browser build (skipped only
# where emscripten cannot be installed; any other failure fails), one after
# the other; each leaves a mark in build/background/ when it is done.
# The sanitized build, the browser build (skipped only where emscripten cannot
# be installed; any other failure fails) and the fuzz targets, one after the
# other; each leaves a mark in build/background/ when it is done.
marks="$root/build/background"
background_builds() {
  local t=$SECONDS
  build build/asan -DCMAKE_BUILD_TYPE=Debug -DQD_SANITIZE=ON -DQD_BUILD_BENCH=OFF -DQD_BUILD_TOOLS=OFF \
    -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DCMAKE_C_FLAGS_DEBUG=-g1
  echo "== background: sanitized build ($((SECONDS - t)) s)"
  touch build/background/asan
  t=$SECONDS
  if qd_install emscripten; then
    bash scripts/web.sh
    echo "== background: browser build ($((SECONDS - t)) s)"
  else
    echo "skipped: emscripten could not be installed with apt-get, so there is no browser build to test"
    touch build/background/no-web
  fi
  touch build/background/web
  t=$SECONDS
  bash scripts/fuzz.sh --build
  echo "== background: fuzz build ($((SECONDS - t)) s)"
  touch build/background/done
}
rm -rf "$marks"
mkdir -p "$marks"
bg_log="$marks/log" bg="" asan_suite="" shown=0
# In a process group of their own, at idle priority.
export -f background_builds build suite qd_install qd_jobs
export root jobs
idle=(chrt --idle 0)
"${idle[@]}" true 2>/dev/null || idle=(nice -n 19)
(cd "$root" && exec setsid "${idle[@]}" bash -c 'set -euo pipefail; background_builds') >"$bg_log" 2>&1 &
bg=$!
trap '[ -z "$bg" ] || kill -- "-$bg" 2>/dev/null || true' EXIT
# Waits until the background builds have left mark $1, then shows their output so far.
await() {
  while [ ! -e "$marks/$1" ] && kill -0 "$bg" 2>/dev/null; do sleep 1; done
  tail -c +$((shown + 1)) "$bg_log"
  shown=$(stat -c %s "$bg_log")
  if [ ! -e "$marks/$1" ]; then
    wait "$bg" || true
    echo "error: the build above failed" >&2
    exit 1
  fi
}

stage "tests (RelWithDebInfo)"
suite "$root/build/test"

stage "package (cpack -G DEB of the tested build, appstreamcli validate, lintian)"
rm -f "$root"/build/test/quadrop_*.deb
(cd "$root/build/test" && cpack -G DEB >/dev/null)
appstreamcli validate --no-net "$root/packaging/org.example.Quadrop.metainfo.xml"
lintian --fail-on error,warning "$root"/build/test/quadrop_*.deb

stage "build (AddressSanitizer + UndefinedBehaviorSanitizer; the rest of it, in the background since the plain build)"
await asan

# The browser tests mostly wait on the page, so they run beside the sanitized
# suite from the moment the browser build is done (neither takes the window lock).
stage "tests (AddressSanitizer + UndefinedBehaviorSanitizer) and beside them the browser build in Chromium (emscripten, playwright-core)"
suite_log="$marks/asan-suite.log"
(
  export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
  export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:print_suppressions=0"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
  exec setsid bash -c 'set -euo pipefail; suite "$root/build/asan"'
) >"$suite_log" 2>&1 &
asan_suite=$!
trap '[ -z "$bg" ] || kill -- "-$bg" 2>/dev/null || true; [ -z "$asan_suite" ] || kill -- "-$asan_suite" 2>/dev/null || true' EXIT
await web
web_status=0
if [ -e "$marks/no-web" ]; then
  echo "skipped: emscripten could not be installed with apt-get, so there is no browser build to test"
else
  t=$SECONDS
  echo "== the browser build in Chromium (emscripten, playwright-core)"
  QD_WEB_BUILT=1 bash "$root/scripts/web-test.sh" || web_status=$?
  echo "== stage the browser tests ($((SECONDS - t)) s)"
fi
suite_status=0
wait "$asan_suite" || suite_status=$?
asan_suite=""
echo "== tests (AddressSanitizer + UndefinedBehaviorSanitizer)"
cat "$suite_log"
[ "$web_status" = 0 ] || { echo "error: the browser tests failed (above)" >&2; exit 1; }
[ "$suite_status" = 0 ] || { echo "error: the sanitized suite failed (above)" >&2; exit 1; }

stage "the fuzz build (the rest of it, in the background since the browser build)"
await done
wait "$bg"
bg=""

stage "fuzz smoke runs (libFuzzer, a few seconds per target on its seed corpus)"
bash "$root/scripts/fuzz.sh" --smoke 3
stage ""
echo "== all stages passed ($((SECONDS - started)) s)"
