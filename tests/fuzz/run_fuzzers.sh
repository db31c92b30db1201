#!/usr/bin/env bash
# Runs every fuzz target of a FUZZ=ON build for a fixed time, all at once, each on its own copy of
# its seed corpus. Fails when any target reports a finding (crash, sanitizer report, leak, time-out);
# the input that caused it is kept under <build>/fuzz-findings/<target>/.
#   run_fuzzers.sh <build folder> [seconds per target, default 60]
set -uo pipefail
build=$(cd "$1" && pwd)
seconds=${2:-60}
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

pids=()
names=()
for exe in "$bin"/fuzz_*; do
  [ -x "$exe" ] && [ -f "$exe" ] || continue
  name=$(basename "$exe")
  mkdir -p "$work/$name" "$findings/$name"
  cp -r "$corpus/$name/." "$work/$name/" 2>/dev/null || true
  (cd "$findings/$name" && TMPDIR="$work" "$exe" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
     -max_len=8192 -print_final_stats=1 -artifact_prefix="$findings/$name/" "$work/$name" \
     >"$findings/$name.log" 2>&1) &
  pids+=($!)
  names+=("$name")
done

status=0
for i in "${!pids[@]}"; do
  if wait "${pids[$i]}"; then
    echo "fuzz ${names[$i]}: $(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$findings/${names[$i]}.log" | grep -o '[0-9]*$') runs, no finding"
  else
    echo "fuzz ${names[$i]}: FINDING (log: $findings/${names[$i]}.log)"
    grep -m1 -A12 -E 'ERROR: |runtime error|SUMMARY' "$findings/${names[$i]}.log" || tail -20 "$findings/${names[$i]}.log"
    status=1
  fi
done
exit $status
