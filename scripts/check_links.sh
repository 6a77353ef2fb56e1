#!/usr/bin/env bash
# Fails when a program links more than it uses:
#   check_links.sh --no-sdl PROGRAM...      ldd shows no libSDL2
#   check_links.sh --no-window PROGRAM...   no code of the window front end (SdlWindowApp)
# The build runs it as the test ProgramLinks over the programs it made.
set -uo pipefail
mode=""
failed=0
for arg in "$@"; do
  case "$arg" in
    --no-sdl | --no-window) mode="$arg"; continue ;;
  esac
  if [[ ! -x "$arg" ]]; then
    echo "error: $arg is not a program" >&2
    failed=1
    continue
  fi
  # Whole outputs first: grep -q would end the pipe early, and pipefail would
  # then read the writer's broken pipe as "not found".
  sdl="$(ldd "$arg" | grep 'libSDL2' || true)"
  window="$(nm -C --defined-only "$arg" | grep -c 'SdlWindowApp::' || true)"
  if [[ "$mode" == --no-sdl && -n "$sdl" ]]; then
    echo "error: $(basename "$arg") links SDL:" >&2
    echo "$sdl" >&2
    failed=1
  elif [[ "$mode" == --no-window && "$window" != 0 ]]; then
    echo "error: $(basename "$arg") carries the window front end (SdlWindowApp)" >&2
    failed=1
  else
    echo "ok: $(basename "$arg") ${mode#--}"
  fi
done
exit "$failed"
