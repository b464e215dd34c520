#!/usr/bin/env bash
# The tests of the pixel arithmetic and the compositor, built with the web build's flags and
# run under node: the vector forms give the numbers of the plain ones in WebAssembly too.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
work="$root/build-emcc-node"
jobs="${JOBS:-$(nproc)}"
[ "$jobs" -gt 6 ] && jobs=6
source "$root/web/node-build.sh"
cmake --build "$work" --target nest_pixel_tests -j "$jobs" >/dev/null
# This emscripten's start-up code fetches the module where node has fetch(): read it as a file.
node --no-experimental-fetch "$work/tests/wasm/nest_pixel_tests.js"
