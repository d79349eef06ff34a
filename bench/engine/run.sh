#!/usr/bin/env bash
# What the locked-down engine costs, side by side in one run: the demo login
# page and a 1,000-row statement built by script, without the engine's script
# compiler (as the program runs) and with it; and the request gate's cost per
# request against a profile without one. Offscreen by default; QT_QPA_PLATFORM
# chooses another display platform.
# Usage: bench/engine/run.sh [rounds] [requests per run]   (after scripts/build; demo configuration)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${KESTREL_BUILD_DIR:-$root/build}
rounds=${1:-11}
requests=${2:-500}
port=$(sed -n 's/^KESTREL_DEMO_PORT:[A-Z]*=//p' "$build/CMakeCache.txt")
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
echo "engine: Qt WebEngine $(dpkg-query -W -f='${Version}' libqt6webenginecore6 2>/dev/null || echo '?')" \
  "on $(. /etc/os-release && echo "$PRETTY_NAME"), display platform $QT_QPA_PLATFORM"
"$build/bench/engine/engine_bench" "$rounds" "$port" "$root/tools/demo-site/www" "$root/bench/engine/pages" \
  "$build/bench/engine/engine_pages" "$requests"
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
