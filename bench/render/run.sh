#!/usr/bin/env bash
# The drawing benchmark, native and WebAssembly, in one run: builds the WebAssembly program
# with the web build's flags, runs the two in turn (five times each, on one processor, since a
# shared machine's load comes and goes, and each compositor scene twice more by both, side by
# side), and merges the figures into build/bench/summary.json with a table (summary.mjs).
# Usage: bench/render/run.sh [NATIVE_BUILD_DIR]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
native="${1:-$root/build}"
work="$root/build-emcc-node"
out="$native/bench"
jobs="${JOBS:-$(nproc)}"
[ "$jobs" -gt 6 ] && jobs=6
mkdir -p "$out"

source "$root/web/node-build.sh"
cmake --build "$work" --target nest_render_bench -j "$jobs" >/dev/null

# One processor for both, so that they meet the same machine.
pin=()
if command -v taskset >/dev/null 2>&1; then pin=(taskset -c "${NEST_BENCH_CPU:-$(( $(nproc) - 1 ))}"); fi
# This emscripten's start-up code fetches the module where node has fetch(): read it as a file.
run_native() { "${pin[@]}" "$native/bench/render/nest_render_bench" --pack "$native/assets" "$@" >/dev/null; }
run_wasm() { "${pin[@]}" node --no-experimental-fetch "$work/bench/render/nest_render_bench.js" --pack "$native/assets" "$@" >/dev/null; }
runs=()
for round in 1 2 3 4 5; do
  run_native --json "$out/native-$round.json"
  run_wasm --json "$out/wasm-$round.json"
  runs+=("$out/native-$round.json" "$out/wasm-$round.json")
  # WebAssembly against native on the compositor scenes: each scene by both programs one
  # right after the other (the first of the two taking turns), so that the two times of a
  # round meet the same machine; a whole run of each lies half a minute apart.
  # Twice a round, so that a scene's ratio is the median of ten.
  for half in a b; do
    for scene in plain faded translucent scaled rotated busy; do
      pair=(native wasm)
      [ "$half" = b ] && pair=(wasm native)
      for kind in "${pair[@]}"; do
        "run_$kind" --only "$scene" --json "$out/pair-$kind-$scene-$round$half.json"
        runs+=("$out/pair-$kind-$scene-$round$half.json")
      done
    done
  done
done
node "$here/summary.mjs" "$out/summary.json" "${runs[@]}"
