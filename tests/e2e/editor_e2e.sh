#!/usr/bin/env bash
# End to end: the shipped editor under Xvfb against the preloaded virtual unit (seeded, not paced).
# Waits for the start-up read in the unit's trace, checks every frame the editor wrote, saves a
# screenshot, and ends the editor through its close question (YES), which must end it with status 0.
#   editor_e2e.sh <editor> <preload library> <output folder>
set -uo pipefail
if [ -z "${E2E_IN_XVFB:-}" ]; then
  E2E_IN_XVFB=1 exec xvfb-run -a -s "-screen 0 1400x900x24" "$0" "$@"
fi
editor=$(realpath "$1") preload=$(realpath "$2") out=$(realpath -m "$3")
here=$(cd "$(dirname "$0")" && pwd)
vutrace="$here/../../scripts/vutrace.py"
scenario="$here/../../virtualunit/scenarios/seeded.ini"

rm -rf "$out"
mkdir -p "$out/runtime" "$out/tmp" "$out/home"
chmod 700 "$out/runtime"

fail() {
  echo "FAIL: $*"
  echo "--- editor output (last lines)"
  tail -n 30 "$out/editor.log"
  [ -n "${pid:-}" ] && kill -9 "$pid" 2>/dev/null
  exit 1
}

# The editor is single-instance per user: its own runtime and temporary folders keep it apart from
# any other editor on the machine. Sanitizer builds get their runtime through the preloaded library.
cd "$(dirname "$editor")"
env HOME="$out/home" XDG_RUNTIME_DIR="$out/runtime" TMPDIR="$out/tmp" \
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0:detect_leaks=0" \
    VU_SCENARIO="$scenario" VU_TRACE="$out/trace.txt" LD_PRELOAD="$preload" \
    "$editor" >"$out/editor.log" 2>&1 &
pid=$!

for _ in $(seq 120); do
  kill -0 "$pid" 2>/dev/null || fail "the editor ended during the start-up read"
  python3 "$vutrace" wait "$out/trace.txt" 1 >/dev/null 2>&1 && break
done
python3 "$vutrace" wait "$out/trace.txt" 0 >/dev/null || fail "the start-up read did not complete"
sleep 2 # the preset list refresh that follows the read
python3 "$vutrace" check "$out/trace.txt" || fail "the exchange is not as expected"

# The editor's main window: its largest visible window.
window=""
best=0
for w in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
  eval "$(xdotool getwindowgeometry --shell "$w")"
  if [ $((WIDTH * HEIGHT)) -gt "$best" ]; then
    best=$((WIDTH * HEIGHT))
    window=$w
  fi
done
[ -n "$window" ] || fail "no window of the editor is shown"
eval "$(xdotool getwindowgeometry --shell "$window")"
[ "$WIDTH" -eq 1280 ] && [ "$HEIGHT" -eq 720 ] || fail "the main window is ${WIDTH}x${HEIGHT}, not 1280x720"
import -window root "$out/editor.png" || fail "no screenshot"
echo "screenshot: $out/editor.png"

# Close as a window manager would; the editor asks "App will exit" and YES (its first, focused
# button) ends it.
python3 "$here/xclose.py" "$window" || fail "the close request could not be sent"
box=""
for _ in $(seq 50); do
  for w in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
    [ "$w" != "$window" ] && box=$w
  done
  [ -n "$box" ] && break
  sleep 0.1
done
[ -n "$box" ] || fail "the close question did not appear"
sleep 0.5
import -window root "$out/close-question.png"
xdotool windowfocus --sync "$box" 2>/dev/null || xdotool windowfocus "$box"
xdotool key Return

for _ in $(seq 100); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$pid" 2>/dev/null && fail "the editor did not end after YES"
wait "$pid"
status=$?
[ "$status" -eq 0 ] || fail "the editor ended with status $status"
python3 "$vutrace" check "$out/trace.txt" >/dev/null || fail "frames written while closing are not as expected"
echo "PASS: start-up read complete, every frame well formed, closed through its question"
