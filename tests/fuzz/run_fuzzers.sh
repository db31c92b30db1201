#!/usr/bin/env bash
# Runs every fuzz target of a FUZZ=ON build for a fixed time, each on its own copy of its seed corpus,
# and prints per target its executions and coverage. Fails when any target reports a finding (crash,
# sanitizer report, leak, time-out); the input that caused it is kept under <build>/fuzz-findings/<target>/.
#   run_fuzzers.sh <build folder> [seconds per target, default 60]
# At most FUZZ_JOBS targets (default: the number of processors) run at once, so that each one has a
# processor of its own for its whole time: the time limit is wall time, and two targets sharing a
# processor would each get half the executions.
set -uo pipefail
build=$(cd "$1" && pwd)
seconds=${2:-60}
jobs=${FUZZ_JOBS:-$(nproc)}
bin="$build/tests/fuzz"
corpus="$build/fuzz-corpus"
work="$build/fuzz-work"
findings="$build/fuzz-findings"
rm -rf "$work" "$findings"
mkdir -p "$work" "$findings"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:allocator_may_return_null=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$(cd "$(dirname "$0")/../.." && pwd)/.ci/lsan.supp
export QT_LOGGING_RULES="*.debug=false;*.info=false"
export QT_QPA_PLATFORM=offscreen

targets=()
for exe in "$bin"/fuzz_*; do
  [ -x "$exe" ] && [ -f "$exe" ] && targets+=("$exe")
done
if [ ${#targets[@]} -eq 0 ]; then
  echo "no fuzz target under $bin"
  exit 1
fi

run_one() {
  local exe=$1 name
  name=$(basename "$exe")
  mkdir -p "$work/$name" "$findings/$name"
  cp -r "$corpus/$name/." "$work/$name/" 2>/dev/null || true
  (cd "$findings/$name" && TMPDIR="$work" "$exe" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
     -max_len=8192 -print_final_stats=1 -artifact_prefix="$findings/$name/" "$work/$name" \
     >"$findings/$name.log" 2>&1)
  echo $? >"$findings/$name.rc"
}

running=0
for exe in "${targets[@]}"; do
  if [ "$running" -ge "$jobs" ]; then
    wait -n
    running=$((running - 1))
  fi
  run_one "$exe" &
  running=$((running + 1))
done
wait

status=0
for exe in "${targets[@]}"; do
  name=$(basename "$exe")
  log="$findings/$name.log"
  if [ "$(cat "$findings/$name.rc" 2>/dev/null)" = 0 ]; then
    runs=$(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$')
    cov=$(grep -o ' cov: [0-9]* ft: [0-9]*' "$log" | tail -1 | sed 's/^ //')
    units=$(grep -o ' corp: [0-9]*/[0-9a-zA-Z]*' "$log" | tail -1 | sed 's/^ //')
    printf 'fuzz %-18s %9s runs  %s  %s  no finding\n' "$name:" "${runs:-?}" "${cov:-cov: ?}" "${units:-}"
  else
    echo "fuzz $name: FINDING (log: $log)"
    grep -m1 -A12 -E 'ERROR: |runtime error|SUMMARY' "$log" || tail -20 "$log"
    status=1
  fi
done
exit $status
