#!/usr/bin/env bash
# Builds the game for the browser into build/web/site/, a static folder any web
# host can serve (no special headers: the build uses no threads):
#   index.html, quadrop.js + quadrop.wasm (the game), quadrop-core.data(.js)
#   (what the first scene needs), quadrop-more.data(.js) (the other loading pictures,
#   fetched once the first scene is up), the web app manifest, icons and a
#   service worker that starts the game offline after the first visit.
#
#   scripts/web.sh            build
#   scripts/web.sh --serve    build, then serve on http://127.0.0.1:${QD_WEB_PORT:-8765}/
#
# Installs what it needs with apt-get (emscripten, the source packages of the
# libraries, the Ogg encoder); the libraries are built once into a cache
# outside the clone (scripts/web-deps.sh). Nothing is downloaded but Debian's
# packages.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/deps.sh"
serve=0
for a in "$@"; do
  case "$a" in
    --serve) serve=1 ;;
    *) echo "usage: scripts/web.sh [--serve]" >&2; exit 2 ;;
  esac
done

qd_install "${QD_WEB_PACKAGES[@]}"
deps="$(bash "$root/scripts/web-deps.sh" | tail -1)"
export NODE_PATH=/usr/share/nodejs
out="$root/build/web"
site="$out/site"
start=$SECONDS

echo "== the game (emscripten)"
emcmake cmake -S "$root" -B "$out/cmake" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQD_WEB_DEPS="$deps" \
  -DQD_BUILD_TESTS=OFF -DQD_BUILD_BENCH=OFF -DQD_BUILD_TOOLS=OFF \
  "-DCMAKE_CROSSCOMPILING_EMULATOR=/usr/bin/node;--no-experimental-fetch" >/dev/null
cmake --build "$out/cmake" --target quadrop -j "$(qd_jobs)"

echo "== the resources for the web"
# Sounds as Ogg Vorbis (the game plays either; a tenth of the bytes), encoded
# again only when the WAV changed.
tree="$out/assets" oggs="$out/ogg"
rm -rf "$tree"
cp -a "$root/assets" "$tree"
while IFS= read -r -d '' wav; do
  rel="${wav#"$root/assets/"}"
  ogg="$oggs/${rel%.wav}.ogg"
  mkdir -p "$(dirname "$ogg")"
  [ "$ogg" -nt "$wav" ] || oggenc -Q -q 3 -o "$ogg" "$wav"
  cp -p "$ogg" "$tree/${rel%.wav}.ogg"
  rm "$tree/$rel"
done < <(find "$root/assets" -name '*.wav' -print0)

rm -rf "$site"
mkdir -p "$site/icons"
python3 "$root/packaging/web/pack.py" --tree "$tree" --site "$site" --emscripten /usr/share/emscripten
cp "$out/cmake/quadrop.js" "$out/cmake/quadrop.wasm" "$site/"
for f in index.html sw.js manifest.webmanifest; do cp "$root/packaging/web/$f" "$site/"; done
for s in 64 128 256; do cp "$root/assets/Icon/quadrop_$s.png" "$site/icons/"; done
# The service worker's cache is named after the files it keeps, so a new build
# replaces the old one at the next visit.
python3 - "$site" <<'PY'
import hashlib, json, os, sys
site = sys.argv[1]
files = sorted(os.path.relpath(os.path.join(d, f), site)
               for d, _, fs in os.walk(site) for f in fs if f != "sw.js")
h = hashlib.sha256()
for f in files:
    h.update(f.encode()); h.update(open(os.path.join(site, f), "rb").read())
sw = os.path.join(site, "sw.js")
text = open(sw).read().replace("__QD_VERSION__", h.hexdigest()[:16]).replace(
    "__QD_FILES__", json.dumps(["./"] + files))
open(sw, "w").write(text)
PY
echo "Web build in $site ($((SECONDS - start)) s); gzip sizes:"
total=0
for f in "$site"/*.wasm "$site"/*.js "$site"/*.data "$site"/index.html; do
  n=$(gzip -9 -c "$f" | wc -c); total=$((total + n))
  printf '  %-28s %9d bytes (%d gzip)\n' "$(basename "$f")" "$(stat -c %s "$f")" "$n"
done
first=0
for f in quadrop.wasm quadrop.js quadrop-core.data quadrop-core.data.js index.html; do
  first=$((first + $(gzip -9 -c "$site/$f" | wc -c)))
done
echo "  before the first scene: $first bytes gzip; everything: $total bytes gzip"

if [ "$serve" = 1 ]; then
  exec node "$root/packaging/web/serve.mjs" "$site" "${QD_WEB_PORT:-8765}"
fi
