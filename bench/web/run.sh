#!/usr/bin/env bash
# Builds the web version, serves it on a free loopback port and measures it (measure.mjs).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
if [ ! -d "$root/web/node_modules/playwright-core" ]; then
  (cd "$root/web" && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
fi
bash "$root/web/build.sh" >/dev/null
log="$(mktemp)"
node "$root/web/serve.mjs" 0 "$root/build-web" >"$log" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true; rm -f "$log"' EXIT
for _ in $(seq 50); do grep -q '^http' "$log" && break; sleep 0.1; done
node "$here/measure.mjs" "$(grep -m1 '^http' "$log")" "$root/build-web" "${RUNS:-7}"
