#!/usr/bin/env bash
# Runs the libFuzzer harnesses of BUILD (default build-fuzz) for SECONDS each (default 120),
# every one, or those named in FUZZ_HARNESSES (separated by spaces),
# from the committed seeds and the kept crash inputs (fuzz/seeds, fuzz/corpus), and prints
# executions per second, totals and peak memory per harness. An input that crashes is left
# in BUILD/crashes/<harness>/: add it to fuzz/corpus/<harness>/ once fixed, and the
# ordinary tests replay it. Exits non-zero when any harness found a fault.
set -uo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build-fuzz}"
seconds="${2:-120}"
harnesses=(${FUZZ_HARNESSES:-save_record settings script library_pack sounds_pack atlas_page command_line})
failed=0
printf '%-14s %10s %12s %10s %8s  %s\n' harness seconds executions "execs/s" "rss MB" result
for h in "${harnesses[@]}"; do
  work="$build/corpus/$h"
  crashes="$build/crashes/$h"
  mkdir -p "$work" "$crashes"
  log="$build/fuzz-$h.log"
  dirs=("$work" "$root/fuzz/seeds/$h")
  [ -d "$root/fuzz/corpus/$h" ] && dirs+=("$root/fuzz/corpus/$h")
  # close_fd_mask=2 hides the loaders' own messages; libFuzzer keeps sanitizer reports.
  "$build/fuzz/fuzz_$h" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2560 -max_len=65536 \
    -close_fd_mask=2 -print_final_stats=1 -artifact_prefix="$crashes/" "${dirs[@]}" >"$log" 2>&1
  status=$?
  execs="$(grep -m1 'stat::number_of_executed_units' "$log" | awk '{print $2}')"
  rate="$(grep -m1 'stat::average_exec_per_sec' "$log" | awk '{print $2}')"
  rss="$(grep -m1 'stat::peak_rss_mb' "$log" | awk '{print $2}')"
  result=clean
  if [ "$status" -ne 0 ]; then
    failed=1
    result="FAULT (see $log; input in $crashes/)"
  fi
  printf '%-14s %10s %12s %10s %8s  %s\n' "$h" "$seconds" "${execs:--}" "${rate:--}" "${rss:--}" "$result"
done
exit "$failed"
