#!/usr/bin/env bash
# The drawing benchmark, native and WebAssembly, in one run: builds the WebAssembly program
# with the web build's flags, runs the two in turn (five times each, on one processor, since a
# shared machine's load comes and goes), and merges the figures into build/bench/summary.json
# with a table (summary.mjs).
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
runs=()
for round in 1 2 3 4 5; do
  "${pin[@]}" "$native/bench/render/nest_render_bench" --pack "$native/assets" --json "$out/native-$round.json" >/dev/null
  # This emscripten's start-up code fetches the module where node has fetch(): read it as a file.
  "${pin[@]}" node --no-experimental-fetch "$work/bench/render/nest_render_bench.js" --pack "$native/assets" \
    --json "$out/wasm-$round.json" >/dev/null
  runs+=("$out/native-$round.json" "$out/wasm-$round.json")
done
node "$here/summary.mjs" "$out/summary.json" "${runs[@]}"
