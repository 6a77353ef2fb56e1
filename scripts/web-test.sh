#!/usr/bin/env bash
# Builds the browser build (scripts/web.sh), serves it on 127.0.0.1 and runs
# tests/web/ against it in Debian's Chromium through playwright-core (npm),
# with quadrop-server and quadrop-publish of the native build for the tests
# across origins (QD_SERVER_BIN, QD_PUBLISH_BIN name others).
# QD_WEB_SHOTS=DIR also saves phone-size screenshots there; QD_WEB_BUILT=1 tests
# the build scripts/web.sh made last without building it again.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/deps.sh"
qd_install "${QD_WEB_PACKAGES[@]}"
# Debian's node and npm, unless a node with its npm is there already.
command -v node >/dev/null || qd_install nodejs
command -v npm >/dev/null || qd_install npm
[ "${QD_WEB_BUILT:-0}" = 1 ] || bash "$root/scripts/web.sh"
# The reference game server and the content publisher of the native build, for
# the tests that talk to servers of another origin (scripts/test.sh built them).
native="$root/build/test"
export QD_SERVER_BIN="${QD_SERVER_BIN:-$native/quadrop-server}" QD_PUBLISH_BIN="${QD_PUBLISH_BIN:-$native/quadrop-publish}"
if [ ! -x "$QD_SERVER_BIN" ] || [ ! -x "$QD_PUBLISH_BIN" ]; then
  [ -f "$native/CMakeCache.txt" ] ||
    cmake -S "$root" -B "$native" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQD_BUILD_BENCH=OFF >/dev/null
  cmake --build "$native" --target quadrop-server quadrop-publish -j "$(qd_jobs)"
fi
(cd "$root/tests/web" && npm ci --no-audit --no-fund --silent)
log="$(mktemp)"
node "$root/packaging/web/serve.mjs" "$root/build/web/site" 0 >"$log" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true; rm -f "$log"' EXIT
for _ in $(seq 50); do grep -q '^Quadrop on' "$log" && break; sleep 0.1; done
url="$(sed -n 's/^Quadrop on \(http[^ ]*\).*/\1/p' "$log")"
[ -n "$url" ] || { echo "error: the test server did not start: $(cat "$log")" >&2; exit 1; }
echo "== browser tests against $url"
cd "$root/tests/web"
QD_WEB_URL="$url" node --test --test-concurrency=1 quadrop.test.mjs
