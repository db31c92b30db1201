#!/usr/bin/env bash
# Starts the installed editor against the preloaded virtual unit.
set -euo pipefail
program=$(realpath "$1") build=$(realpath "$2") scenario=$(realpath "$3")
editor="$program/Zenvo Kap Pro"
preload="$build/virtualunit/libvirtualunit-preload.so"
if [ ! -x "$editor" ]; then
  echo "The editor is not built yet: the build finished, there is nothing to start."
  exit 0
fi
export VU_SCENARIO="$scenario"
export LD_PRELOAD="$preload"
cd "$program"
if [ -z "${DISPLAY:-}" ]; then
  echo "No display: starting the editor under xvfb-run."
  exec xvfb-run -a -s "-screen 0 1400x900x24" "$editor"
fi
exec "$editor"
