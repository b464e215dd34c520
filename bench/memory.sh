#!/usr/bin/env bash
# Resident memory of the game in a desktop window under Xvfb, beside a bare window of the same
# size under the same X server: 150 frames of the loading screen and a whole play, at 1x
# (build/) and, when a 2x build is there (build-2x/, -DNEST_ATLAS_SCALE=2), at 2x; then the
# headless play. Usage: bash bench/memory.sh
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
run() { SDL_AUDIODRIVER=dummy "$@"; }
xvfb() { xvfb-run -a -s "-screen 0 1024x768x24" bash -c "$(declare -f run); $*"; }
for build in build build-2x; do
  bench="$root/$build/bench/MemoryBench"
  [ -x "$bench" ] || continue
  echo "== $build"
  xvfb "run '$bench' --bare; run '$bench' --window --loading | tail -1; run '$bench' --window"
done
echo "== headless"
"$root/build/bench/MemoryBench"
