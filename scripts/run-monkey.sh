#!/usr/bin/env bash
# Runs the seeded monkey of BUILD (a sanitizer build) for TICKS ticks per seed, the seeds
# side by side (JOBS at a time), and prints per seed the ticks, the time, resident memory
# after 1,000 and 10,000 ticks, at the end and at its peak, the heap in use (the allocator's
# live bytes, without ASan's quarantine of freed blocks, which alone fills ~256 MB of resident
# memory) after 1,000 ticks and at the end, the display objects alive, and whether a sanitizer spoke.
# Resident memory that rises while the heap in use stays level is the quarantine, not the game.
# Exits non-zero when any run failed or any sanitizer report appeared.
# Usage: scripts/run-monkey.sh BUILD TICKS SEED...
set -uo pipefail
build="$1"; ticks="$2"; shift 2
seeds=("$@")
jobs="${JOBS:-$(nproc)}"
out="$build/monkey"
mkdir -p "$out"
run_one() {
  local seed="$1" start=$SECONDS
  "$build/tests/nest_monkey" "$seed" "$ticks" >"$out/$seed.json" 2>"$out/$seed.log"
  echo "$? $((SECONDS - start))" >"$out/$seed.status"
}
export -f run_one
export build ticks out
printf '%s\n' "${seeds[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one {}'
failed=0
printf '%-5s %8s %7s %10s %10s %10s %10s %11s %9s %8s  %s\n' seed ticks seconds "rss@1k MB" "rss@10k MB" "rss MB" "peak MB" \
  "heap@1k MB" "heap MB" objects result
for seed in "${seeds[@]}"; do
  read -r status secs <"$out/$seed.status"
  json="$(cat "$out/$seed.json")"
  field() { sed -n "s/.*\"$1\":\([0-9]*\).*/\1/p" <<<"$json"; }
  mb() { local kb; kb="$(field "$1")"; [ -n "$kb" ] && echo $((kb / 1024)) || echo -; }
  result=clean
  if grep -qE 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$out/$seed.log"; then
    result="SANITIZER REPORT ($out/$seed.log)"; failed=1
  elif [ "$status" -ne 0 ]; then
    result="EXIT $status ($out/$seed.log)"; failed=1
  fi
  printf '%-5s %8s %7s %10s %10s %10s %10s %11s %9s %8s  %s\n' "$seed" "$(field ticks)" "$secs" "$(mb rssKbAt1000)" "$(mb rssKbAt10k)" \
    "$(mb rssKb)" "$(mb peakRssKb)" "$(mb heapKbAt1000)" "$(mb heapKb)" "$(field objects)/$(field peakObjects)" "$result"
done
exit "$failed"
