#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing.
# Sourced by the other scripts; works as root or, through sudo, as a normal user.
set -euo pipefail

QD_PACKAGES=(
  g++ cmake ninja-build pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libglm-dev libpugixml-dev nlohmann-json3-dev libssl-dev libcurl4-openssl-dev
  libzip-dev libsqlite3-dev libvorbis-dev fonts-dejavu-core libcpp-httplib-dev
  libplplot-dev plplot-driver-cairo libboost-dev libhiredis-dev ccache
)
QD_TEST_PACKAGES=(libgtest-dev libbenchmark-dev clang-format xvfb redis-server appstream lintian)
QD_FUZZ_PACKAGES=(clang libclang-rt-14-dev)
# The browser build (scripts/web.sh, web-deps.sh, web-test.sh): the compiler, the
# tools that build the libraries from Debian's source packages, the Ogg encoder
# for the sounds and the browser the tests drive. Node and npm come from Debian
# unless a node with its npm is installed already.
QD_WEB_PACKAGES=(emscripten dpkg-dev tcl libfast-float-dev libglm-dev nlohmann-json3-dev
                 vorbis-tools python3 chromium)

qd_install() {
  local missing=()
  local p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing missing packages: ${missing[*]}"
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1; then sudo="sudo"; else
      echo "error: packages missing (${missing[*]}) and not root; install them or run with sudo" >&2
      return 1
    fi
  fi
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -q
  $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# QD_JOBS overrides the number of parallel build and test jobs.
qd_jobs() { echo "${QD_JOBS:-$(nproc 2>/dev/null || echo 2)}"; }

# The compiler cache lives outside the clone, so a fresh clone (as in CI) reuses
# the objects of earlier builds. Paths under the clone are hashed relative to it,
# so clones in other folders share the cache too. The few objects whose command
# line holds the clone's path (QD_SOURCE_DIR: the game's main.cpp, the tools'
# default assets, tests/support/BuildPaths.cpp) are reused by clones at the
# same path only.
qd_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
export CCACHE_DIR="${CCACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/ccache}"
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$qd_root}"
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-8G}"
