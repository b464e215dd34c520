#!/usr/bin/env bash
# Browser tests of the web build: installs the test driver when missing (npm ci from the
# committed lock file; the browser is the system's Chromium, never a download), builds the
# web version, serves it on a free loopback port and runs the tests in headless Chromium.
# Ends with 'N passed, N failed' and a non-zero status when any failed.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
web="$(dirname "$here")"
root="$(dirname "$web")"

if [ ! -d "$web/node_modules/playwright-core" ] || [ "$web/package-lock.json" -nt "$web/node_modules/.package-lock.json" ]; then
  (cd "$web" && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
fi
if [ "${NEST_SKIP_WEB_BUILD:-0}" != 1 ]; then
  bash "$web/build.sh"
fi
# The pixel tests as WebAssembly under node, before the browser.
unit_log="$(mktemp)"
if ! bash "$here/wasm-unit.sh" >"$unit_log" 2>&1; then
  cat "$unit_log" >&2
  echo "the pixel tests failed as WebAssembly (above)" >&2
  echo "0 passed, 1 failed"
  exit 1
fi
echo "pixel tests as WebAssembly: $(tail -1 "$unit_log")"
rm -f "$unit_log"

log="$(mktemp)"
node "$web/serve.mjs" 0 "$root/build-web" >"$log" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true; rm -f "$log"' EXIT
for _ in $(seq 50); do
  grep -q '^http' "$log" && break
  sleep 0.1
done
base="$(grep -m1 '^http' "$log" || true)"
if [ -z "$base" ]; then
  echo "the test server did not start:" >&2
  cat "$log" >&2
  echo "0 passed, 1 failed"
  exit 1
fi
node "$here/browser.test.mjs" "$base"
