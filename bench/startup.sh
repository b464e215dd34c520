#!/usr/bin/env bash
# Desktop start-up: the first frame of build/nestmum2 measured from its exec, over several
# launches, in a window under Xvfb. Usage: bash bench/startup.sh [RUNS [PROGRAM...]] (several
# programs, an older build beside this one, are launched in turn and tabled apart)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1024x768x24" "$root/build/bench/StartupBench" "${1:-10}" "${@:2}"
