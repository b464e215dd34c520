#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need, only when some are missing.
# Usage: scripts/install-deps.sh [build|test|web]
set -euo pipefail
what="${1:-build}"

pkgs=(cmake g++ make pkg-config googletest libgtest-dev libgmock-dev libbenchmark-dev libsdl2-dev
      libstb-dev nlohmann-json3-dev librsvg2-bin fonts-dejavu-core espeak-ng sox)
case "$what" in
  test) pkgs+=(xvfb xauth emscripten node-acorn nodejs npm chromium) ;;
  web)  pkgs+=(emscripten node-acorn nodejs npm chromium) ;;
esac

missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
echo "Installing: ${missing[*]}" >&2
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
