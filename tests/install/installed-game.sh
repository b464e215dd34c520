#!/usr/bin/env bash
# Installs the build into a staged prefix (DESTDIR), checks the menu entry, icons and
# description that land there, starts the installed program under a virtual X display with
# no --assets flag, then uninstalls and checks that nothing installed is left.
# Usage: installed-game.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
src="$1"; build="$2"
stage="$(mktemp -d)"
trap 'rm -rf "$stage"' EXIT
prefix=/opt/nest-test
fail() { echo "FAIL: $*" >&2; exit 1; }

make -s -C "$src" --no-print-directory install-only BUILD="$build" PREFIX="$prefix" DESTDIR="$stage" >/dev/null
root="$stage$prefix"
id=games.nestmum2.WelcomeBaby
for f in bin/nestmum2 share/nestmum2/library.pack share/nestmum2/sounds.pack \
         share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
         share/icons/hicolor/scalable/apps/$id.svg; do
  [ -f "$root/$f" ] || fail "not installed: $f"
done
for size in 48 64 128 256 512; do
  png="$root/share/icons/hicolor/${size}x${size}/apps/$id.png"
  [ -f "$png" ] || fail "no ${size}px icon"
  got="$(od -An -tu1 -j16 -N8 "$png" | awk '{print $3*256+$4 "x" $7*256+$8}')"
  [ "$got" = "${size}x${size}" ] || fail "the ${size}px icon is $got"
done
if command -v desktop-file-validate >/dev/null 2>&1; then
  desktop-file-validate "$root/share/applications/$id.desktop" || fail "desktop-file-validate"
fi
if command -v appstreamcli >/dev/null 2>&1; then
  appstreamcli validate --no-net "$root/share/metainfo/$id.metainfo.xml" || fail "appstreamcli validate"
fi

if command -v xvfb-run >/dev/null 2>&1; then
  out="$(cd / && SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1024x768x24" \
         "$root/bin/nestmum2" --frames 45 --save-dir "$stage/save" 2>&1)" || fail "the installed program: $out"
  grep -q "showed 45 frames" <<<"$out" || fail "the installed program showed no frames: $out"
else
  echo "xvfb-run is missing: the installed program was not started" >&2
  exit 1
fi

make -s -C "$src" --no-print-directory uninstall BUILD="$build" DESTDIR="$stage" >/dev/null
left="$(find "$stage$prefix" -type f 2>/dev/null || true)"
[ -z "$left" ] || fail "left after uninstall: $left"
echo "installed, started and uninstalled cleanly"
