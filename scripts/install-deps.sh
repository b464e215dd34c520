#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need, only when some are missing.
# Usage: scripts/install-deps.sh [build|test|asan|web|bench|fuzz]
set -euo pipefail
what="${1:-build}"

pkgs=(cmake g++ make pkg-config googletest libgtest-dev libgmock-dev libbenchmark-dev libsdl2-dev
      libstb-dev nlohmann-json3-dev librsvg2-bin fonts-dejavu-core espeak-ng sox libimagequant-dev zlib1g-dev)
# The web build and its browser tests. Node.js and npm are taken from Debian only when no
# node or npm is installed: a Node.js installed another way brings its own npm, which
# conflicts with Debian's npm package.
web_pkgs=(emscripten node-acorn chromium pngquant)
command -v node >/dev/null 2>&1 || web_pkgs+=(nodejs)
command -v npm >/dev/null 2>&1 || web_pkgs+=(npm)
# libFuzzer and the sanitizers' runtime come with Debian's clang; the sanitizer build of the
# tests is made with clang too.
clang_pkgs=(clang libclang-rt-14-dev)
case "$what" in
  test) pkgs+=(xvfb xauth appstream desktop-file-utils "${clang_pkgs[@]}" "${web_pkgs[@]}") ;;
  asan) pkgs+=("${clang_pkgs[@]}") ;;
  web)  pkgs+=("${web_pkgs[@]}") ;;
  # The drawing benchmark composes beside pixman, and runs again as WebAssembly under node.
  bench) pkgs+=(libpixman-1-dev "${web_pkgs[@]}") ;;
  fuzz) pkgs+=("${clang_pkgs[@]}") ;;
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
