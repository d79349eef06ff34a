#!/usr/bin/env bash
# Times the program's start up to its login page against the minimal
# WebEngine program loading the same page: whole processes, alternating,
# median of N runs each, wall time and peak memory, on the demo site.
# Usage: bench/startup/run.sh [runs]   (after scripts/build)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${KESTREL_BUILD_DIR:-$root/build}
runs=${1:-7}
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
# The yardstick runs under the engine settings the program gives itself.
[ "$(id -u)" -eq 0 ] && export QTWEBENGINE_DISABLE_SANDBOX=1
export QTWEBENGINE_CHROMIUM_FLAGS="--disable-background-networking --disable-component-update --disable-sync --no-first-run --disable-gpu-shader-disk-cache"

"$build/tools/demo-site/kestrel-demo-site" >/dev/null 2>&1 &
site=$!
trap 'kill $site 2>/dev/null || true' EXIT
login=$(grep -o 'http://127.0.0.1:[0-9]*/login.html' "$build/src/resources/site-config/links.xml" | head -n 1)
for _ in $(seq 50); do curl -sf "$login" >/dev/null 2>&1 && break; sleep 0.1; done

# One run: wall time in seconds to the millisecond (time's own %e has only
# hundredths), and the peak memory that time reports.
measure() {
  local what=$1 started ended memory
  shift
  started=$(date +%s%N)
  memory=$(/usr/bin/time -f "%M" "$@" 2>&1 >/dev/null | tail -n 1)
  ended=$(date +%s%N)
  echo "$what $(awk -v a="$started" -v b="$ended" 'BEGIN {printf "%.3f", (b - a) / 1e9}') $memory" >>"$out"
}

out=$(mktemp)
for i in $(seq "$runs"); do
  measure kestrel "$build/bench/startup/startup_kestrel"
  measure minimal "$build/bench/startup/startup_minimal" "$login"
done
median() { sort -n | awk '{a[NR]=$1} END {print (NR%2) ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2}'; }
for what in kestrel minimal; do
  t=$(awk -v w=$what '$1==w {print $2}' "$out" | median)
  m=$(awk -v w=$what '$1==w {print $3}' "$out" | median)
  echo "$what: median ${t} s, peak ${m} KiB over $runs runs (load average: $(cut -d" " -f1-3 /proc/loadavg))"
  eval "${what}_t=$t; ${what}_m=$m"
done
awk -v a="$kestrel_t" -v b="$minimal_t" -v c="$kestrel_m" -v d="$minimal_m" \
  'BEGIN {printf "ratio: time %.2f, memory %.2f\n", a/b, c/d}'
rm -f "$out"
