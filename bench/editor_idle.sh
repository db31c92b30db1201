#!/usr/bin/env bash
# The running editor, as shipped, under Xvfb against the preloaded virtual unit (seeded, not paced):
# its idle CPU and wake-ups per thread over 10 s, its resident and private memory once the start-up
# read is done, and the time from process start to its first picture on the X server, each beside an
# empty window with the editor's window attributes measured the same way (bench/qtbaseline.cpp). Both
# run with the unit preloaded and opened, so the stand-in's own memory is in the reference too; the
# unit's trace file is set, so it keeps no frame log in memory.
#   editor_idle.sh <build folder>
set -uo pipefail
if [ -z "${EDITOR_BENCH_XVFB:-}" ]; then
  # Always a display of its own, the same for the editor and the reference.
  EDITOR_BENCH_XVFB=1 exec xvfb-run -a -s "-screen 0 1400x900x24" "$0" "$@"
fi
build=$(cd "$1" && pwd)
src=$(cd "$(dirname "$0")/.." && pwd)
editor="$build/bin/Zenvo Kap Pro"
baseline="$build/bench/qtbaseline"
preload="$build/virtualunit/libvirtualunit-preload.so"
probe="$build/bench/libfirstpaintprobe.so"
scenario="$src/virtualunit/scenarios/seeded.ini"
for f in "$editor" "$baseline" "$preload" "$probe"; do
  if [ ! -e "$f" ]; then
    echo "editor_idle_cpu: not measured ($f is not built)"
    echo "editor_rss: not measured"
    echo "editor_first_paint: not measured"
    exit 0
  fi
done

work=$(mktemp -d)
trap '[ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT
mkdir -p "$work/runtime" "$work/tmp" "$work/home"
chmod 700 "$work/runtime"

# CPU time of every thread of a process, in nanoseconds (scheduler statistics, finer than clock ticks).
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ s += $1 } END { printf "%.0f", s }'; }
rss_kib() { awk '/^VmRSS:/ {print $2}' "/proc/$1/status" 2>/dev/null || echo 0; }
# Memory the process holds for itself: every page it has written (heap, stacks, its data, the
# libraries' relocated data) and all of its own program file. A library's clean pages are page
# cache that counts as private only while no other process maps the same page, so that sum moved
# by 7 MiB with whatever else ran on the machine; it is given beside, as the kernel counts it.
private_kib() {
  awk -v exe="$(readlink "/proc/$1/exe")" '
    /^[0-9a-f]+-[0-9a-f]+ / { own = (NF >= 6 && $6 == exe) }
    /^Rss:/ && own { s += $2 }
    /^Private_Dirty:/ && !own { s += $2 }
    END { print s + 0 }' "/proc/$1/smaps" 2>/dev/null
}
unshared_kib() { awk '/^Private_(Clean|Dirty):/ { s += $2 } END { print s + 0 }' "/proc/$1/smaps_rollup" 2>/dev/null; }
# One line per thread: id, voluntary context switches (each one a sleep that a wake-up ends), name.
wakeups() {
  local t
  for t in /proc/"$1"/task/*; do
    printf '%s\t%s\t%s\n' "${t##*/}" "$(awk '/^voluntary_ctxt_switches:/ {print $2}' "$t/status" 2>/dev/null)" \
      "$(cat "$t/comm" 2>/dev/null)"
  done
}
# Wake-ups per second over the interval between two of those snapshots: in all, then per thread.
wakeup_rates() {
  awk -F'\t' -v secs="$3" 'FNR == NR { before[$1] = $2; next }
    { n = ($2 - before[$1]) / secs; total += n; if (n > 0) list = list sprintf("%s%s %.1f", list == "" ? "" : ", ", $3, n) }
    END { printf "%.1f\t%s", total, (list == "" ? "none" : list) }' "$1" "$2"
}

# The same unit, answering nothing: the preloaded unit makes its answers inside the program's own
# writes, which a unit on the cable does not, so the first paint is timed without them.
quiet="$work/quiet.ini"
{ cat "$scenario"; echo "no_reply = yes"; } >"$quiet"

# Starts a program as a user does (logging as shipped), with the unit preloaded ($3: its scenario,
# the seeded one by default); $! is its id.
start() {
  env HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" TMPDIR="$work/tmp" VU_SCENARIO="${3:-$scenario}" \
      VU_TRACE="$work/trace-$2.txt" FIRSTPAINT_FILE="$work/paint-$2.txt" LD_PRELOAD="$preload:$probe" "$1" \
      >"$work/$2.log" 2>&1 &
}

# Milliseconds from the start of a program to its first picture on the X server, the median of runs.
first_paint_ms() {
  local run t0 pid
  for run in 1 2 3 4 5; do
    rm -f "$work/paint-$2.txt" "$work/trace-$2.txt"
    t0=$(date +%s%N)
    start "$1" "$2" "$quiet"
    pid=$!
    for _ in $(seq 1 500); do
      [ -s "$work/paint-$2.txt" ] && break
      sleep 0.01
    done
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    if [ -s "$work/paint-$2.txt" ]; then
      awk -v t0="$t0" '{ printf "%.1f\n", ($1 - t0) / 1e6 }' "$work/paint-$2.txt"
    fi
  done | sort -n | awk '{ v[NR] = $1 } END { if (NR) print v[int((NR + 1) / 2)]; else print 0 }'
}

measure() {
  cd "$build/bin"
  local epaint bpaint
  bpaint=$(first_paint_ms "$baseline" base)
  epaint=$(first_paint_ms "$editor" editor)
  awk -v e="$epaint" -v b="$bpaint" 'BEGIN {
    printf "editor_first_paint: %.0f ms from process start to the first picture, median of 5 starts " \
           "(reference: empty window %.0f ms, ratio %.2f)\n", e, b, (b > 0 ? e / b : 0) }'

  start "$baseline" base
  local base=$!
  start "$editor" editor
  local ed=$!
  if ! python3 "$src/scripts/vutrace.py" wait "$work/trace-editor.txt" 120 >/dev/null; then
    echo "editor_idle_cpu: not measured (the start-up read did not complete)"
    echo "editor_rss: not measured"
    kill "$ed" "$base" 2>/dev/null
    return
  fi
  sleep 2 # the list refresh that follows the read
  local e0 b0 e1 b1 erss brss epriv bpriv ewake bwake
  erss=$(rss_kib "$ed")
  brss=$(rss_kib "$base")
  epriv=$(private_kib "$ed")
  bpriv=$(private_kib "$base")
  local euss buss
  euss=$(unshared_kib "$ed")
  buss=$(unshared_kib "$base")
  wakeups "$ed" >"$work/ed.w0"
  wakeups "$base" >"$work/base.w0"
  e0=$(cpu_ns "$ed")
  b0=$(cpu_ns "$base")
  sleep 10
  e1=$(cpu_ns "$ed")
  b1=$(cpu_ns "$base")
  wakeups "$ed" >"$work/ed.w1"
  wakeups "$base" >"$work/base.w1"
  ewake=$(wakeup_rates "$work/ed.w0" "$work/ed.w1" 10)
  bwake=$(wakeup_rates "$work/base.w0" "$work/base.w1" 10)
  awk -v e=$((e1 - e0)) -v b=$((b1 - b0)) -v ew="$ewake" -v bw="$bwake" 'BEGIN {
    split(ew, E, "\t"); split(bw, B, "\t")
    printf "editor_idle_cpu: %.3f%% of one core over 10 s after the start-up read (reference: empty Qt window %.3f%%%s); ",
           100 * e / 1e10, 100 * b / 1e10, (b > 0 ? sprintf(", ratio %.2f", e / b) : "")
    printf "wake-ups per second %s (reference %s), by thread: %s\n", E[1], B[1], E[2] }'
  awk -v e="$erss" -v b="$brss" -v ep="$epriv" -v bp="$bpriv" -v eu="$euss" -v bu="$buss" 'BEGIN {
    printf "editor_rss: %.1f MiB after the start-up read (reference: empty Qt window %.1f MiB, ratio %.2f); ",
           e / 1024, b / 1024, (b > 0 ? e / b : 0)
    printf "private memory %.1f MiB, %.1f MiB above the empty window'"'"'s %.1f MiB (the unit image is 2.0 MiB); ",
           ep / 1024, (ep - bp) / 1024, bp / 1024
    printf "with the library pages no other process maps now, %.1f MiB above\n", (eu - bu) / 1024 }'
  kill "$ed" "$base" 2>/dev/null
  wait "$ed" "$base" 2>/dev/null
}

measure
