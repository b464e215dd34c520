#!/usr/bin/env bash
# Builds the web version into build-web/: index.html, nestmum2.js, nestmum2.wasm, the asset
# packs, settings.json, and the manifest, icons and offline worker of the installable game. The asset packs come from the native build (build/assets/), which
# is brought up to date first; the compiled objects stay in build-emcc/ between runs.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
native="${NEST_NATIVE_BUILD:-$root/build}"
work="$root/build-emcc"
out="$root/build-web"
jobs="${JOBS:-$(nproc)}"
[ "$jobs" -gt 8 ] && jobs=8

# 1. The asset packs, made by the host tools of the native build.
cmake -S "$root" -B "$native" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
targets="$(cmake --build "$native" --target help)"
if grep -qw nest_pack <<<"$targets"; then
  cmake --build "$native" --target nest_pack -j "$jobs"
fi

# 2. The program, with the flags in web/flags.sh.
source "$root/web/flags.sh"
link_flags=(
  -sMODULARIZE=1 -sEXPORT_NAME=createNest -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
  $web_link_flags
  -sDYNAMIC_EXECUTION=0
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free -sEXPORTED_RUNTIME_METHODS=UTF8ToString,ccall
)
emcmake cmake -S "$root" -B "$work" \
  -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_CXX_FLAGS_RELEASE="$web_opt_flags" -DCMAKE_C_FLAGS_RELEASE="$web_opt_flags" \
  -DNEST_WEB_SIZE_FLAGS="$web_size_flags" -DNEST_WEB_FAST_SOURCES="$web_fast_sources" -DNEST_WEB_FAST_FLAGS="$web_fast_flags" \
  -DCMAKE_CXX_FLAGS="$web_cxx_flags" \
  -DCMAKE_EXE_LINKER_FLAGS="${link_flags[*]}" \
  -DNEST_STB_INCLUDE="$work/include/stb" >/dev/null
cmake --build "$work" --target nestmum2 -j "$jobs"

# 3. The folder that is served.
mkdir -p "$out"
cp "$work/nestmum2.js" "$work/nestmum2.wasm" "$out/"
# The drawing's vector paths must have become WebAssembly SIMD; a module without is far slower.
if command -v wasm-dis >/dev/null 2>&1; then
  simd="$(wasm-dis "$out/nestmum2.wasm" 2>/dev/null | grep -c 'i16x8.mul' || true)"
  if [ "${simd:-0}" -eq 0 ]; then
    echo "web build: nestmum2.wasm holds no SIMD instructions (see web/flags.sh)" >&2
    exit 1
  fi
fi
rm -f "$out"/*.pack "$out"/*.png
files=()
shopt -s nullglob
for p in "$native"/assets/*.pack "$native"/assets/*.png; do
  cp "$p" "$out/"
  files+=("$(basename "$p")")
done
# No file of the download is large (a games portal's rule, 512 KiB): the sound bank is
# served in parts of whole sounds.
banks=()
if [ -f "$out/sounds.pack" ]; then
  mapfile -t banks < <(node "$root/web/split-sounds.mjs" "$out/sounds.pack" 491520)
  rm "$out/sounds.pack"
  kept=()
  for f in "${files[@]}"; do [ "$f" = sounds.pack ] || kept+=("$f"); done
  files=("${kept[@]}" "${banks[@]}")
fi
# The atlas pages are deflated again at the strongest level: the same pixels, a smaller download.
pages=("$out"/*.png)
[ ${#pages[@]} -eq 0 ] || node "$root/web/recompress-png.mjs" "${pages[@]}"
# The boot files (the library and the atlas pages of the loading screen, which it draws from
# its first frame) are complete before the first tick; the others stream while the loading
# screen plays, one after another in the order of play: the title's pages, the sound banks
# (the title starts the music), then each screen's pages with the clips its code makes, so
# each screen's art comes before the screen that needs it.
# The asset compiler reads the order from the compiled library (assetc --page-order).
boot=(library.pack)
order=()
if [ -f "$out/library.pack" ]; then
  assetc="$native/tools/assetc/assetc"
  mapfile -t boot_pages < <("$assetc" --page-order "$out/library.pack" Preloader)
  if [ ${#boot_pages[@]} -eq 0 ]; then
    echo "web build: $assetc --page-order named no atlas page for the loading screen" >&2
    exit 1
  fi
  boot+=("${boot_pages[@]}")
  mapfile -t order < <("$assetc" --page-order "$out/library.pack" Preloader MainMenu)
  order+=("${banks[@]}")
  mapfile -t -O "${#order[@]}" order < <("$assetc" --page-order "$out/library.pack" --rest \
    Preloader MainMenu Task Transisi Confirmation WARNINGTOTASK GameStep1 TRANSISIYOUDID COMPLETETOUNCLOCK \
    GameStep2 mamahamil dressberlutut bajuberlututatas GameStep3 mamars popuplahir Transisi3 \
    GameStep4 bayimandi bayibedong TOOL1 TOOL2 TOOL3 TOOL4 TOOL5 TOOL6 DRAGTANGANSCRUB \
    Ending fotobum Bestiary POPUPDELETE)
fi
listed=" "
list=""
add() {
  local p="$1" is_boot="$2"
  [ -f "$out/$p" ] || return 0
  [[ "$listed" == *" $p "* ]] && return 0
  listed+="$p "
  list+="${list:+,}{\"url\":\"$p\",\"bytes\":$(stat -c %s "$out/$p"),\"boot\":$is_boot}"
}
for p in "${boot[@]}"; do add "$p" true; done
for p in "${order[@]}" "${files[@]}"; do add "$p" false; done
sed "s#/\*PACKS\*/\[\]/\*END\*/#[$list]#" "$root/web/index.html" > "$out/index.html"
# Every setting with its default, for a site to change (the same keys as the desktop file).
cp "$root/web/settings.json" "$out/settings.json"

# 4. What makes the page an installable game that plays offline: the manifest, the icons
#    (palette-reduced: flat art loses nothing), the offline worker with the build's version
#    and the page's content policy.
icons="$root/assets/art/icon"
cp "$root/web/manifest.webmanifest" "$out/"
for spec in "nestmum2:192:icon-192" "nestmum2:512:icon-512" "nestmum2:180:apple-touch-icon" \
            "nestmum2:32:favicon-32" "nestmum2-maskable:192:icon-maskable-192" "nestmum2-maskable:512:icon-maskable-512"; do
  IFS=: read -r svg size name <<<"$spec"
  rsvg-convert -w "$size" -h "$size" "$icons/$svg.svg" -o "$out/$name.png"
  if command -v pngquant >/dev/null 2>&1; then
    pngquant --force --skip-if-larger --quality 70-95 --speed 1 --output "$out/$name.png" "$out/$name.png" || true
  fi
done
node "$root/web/finish-build.mjs" "$out"
echo "web build: $out (${#files[@]} asset file(s))"
