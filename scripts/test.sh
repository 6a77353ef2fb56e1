#!/usr/bin/env bash
# Checks the layer order of the includes and the formatting, builds and runs
# every test, then runs the suite again built with AddressSanitizer and
# UndefinedBehaviorSanitizer.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/deps.sh"
qd_install "${QD_PACKAGES[@]}" "${QD_TEST_PACKAGES[@]}"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
jobs="$(qd_jobs)"

run_suite() {
  local dir="$1"; shift
  cmake -S "$root" -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
  # The window scenarios take minutes under the sanitizers on a small machine.
  (cd "$dir" && ctest --output-on-failure --timeout "${QD_TEST_TIMEOUT:-900}" -j "$jobs")
}

echo "== layer order"
cmake -P "$root/scripts/check_layers.cmake"

echo "== formatting (clang-format, .clang-format at the root)"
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

echo "== tests (RelWithDebInfo)"
run_suite "$root/build/test" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQD_BUILD_BENCH=OFF
echo "== package (cpack -G DEB of the tested build, appstreamcli validate, lintian)"
rm -f "$root"/build/test/quadrop_*.deb
(cd "$root/build/test" && cpack -G DEB >/dev/null)
appstreamcli validate --no-net "$root/packaging/org.example.Quadrop.metainfo.xml"
lintian --fail-on error,warning "$root"/build/test/quadrop_*.deb
echo "== tests (AddressSanitizer + UndefinedBehaviorSanitizer)"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
run_suite "$root/build/asan" -DCMAKE_BUILD_TYPE=Debug -DQD_SANITIZE=ON -DQD_BUILD_BENCH=OFF -DQD_BUILD_TOOLS=OFF
echo "== fuzz smoke runs (libFuzzer, a few seconds per target on its seed corpus)"
bash "$root/scripts/fuzz.sh" --smoke 3
echo "== the browser build in Chromium (emscripten, playwright-core)"
# Skipped only where emscripten cannot be installed; any other failure fails.
if qd_install emscripten; then
  bash "$root/scripts/web-test.sh"
else
  echo "skipped: emscripten could not be installed with apt-get, so there is no browser build to test"
fi
