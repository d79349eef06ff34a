#!/usr/bin/env bash
# The working day against the demo site (the demo configuration's build):
# Usage: bench/workingday/run.sh [navigations] [windows]   (after scripts/build)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${KESTREL_BUILD_DIR:-$root/build}
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}

"$build/tools/demo-site/kestrel-demo-site" >/dev/null 2>&1 &
site=$!
trap 'kill $site 2>/dev/null || true' EXIT
login=$(grep -o 'http://127.0.0.1:[0-9]*/login.html' "$build/src/resources/site-config/links.xml" | head -n 1)
for _ in $(seq 50); do curl -sf "$login" >/dev/null 2>&1 && break; sleep 0.1; done

"$build/bench/workingday/working_day" "$@"
