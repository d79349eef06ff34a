#!/usr/bin/env bash
# The start-up race to the login page's last request, program against the
# bare engine window and against Debian's Chromium in app mode (the peer),
# offscreen and on a virtual X display (Xvfb).
# Usage: bench/startup/race.sh [runs]   (after scripts/build; demo configuration)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${KESTREL_BUILD_DIR:-$root/build}
runs=${1:-11}
port=$(sed -n 's/^KESTREL_DEMO_PORT:[A-Z]*=//p' "$build/CMakeCache.txt")
# The yardstick runs under the engine settings the program gives itself.
[ "$(id -u)" -eq 0 ] && export QTWEBENGINE_DISABLE_SANDBOX=1
export QTWEBENGINE_CHROMIUM_FLAGS="--disable-background-networking --disable-component-update --disable-sync --no-first-run --disable-gpu-shader-disk-cache --disable-quic --lang=zh-CN --js-flags=--jitless"
race=("$build/bench/startup/startup_race" "$runs" "$port" "$root/tools/demo-site/www"
      "$build/KestrelOnlineBanking3" "$build/bench/startup/startup_minimal")

# xvfb-run needs xauth, which a minimal system lacks (xvfb only recommends it).
"$root/scripts/deps" xvfb xauth >&2
# The peer is Debian's own package, started by its launcher as a user starts
# it; without it the race runs the other two.
"$root/scripts/deps" chromium >&2 || true
if command -v chromium >/dev/null; then
  race+=("$(command -v chromium)")
  echo "peer: $(chromium --version 2>/dev/null)"
else
  echo "peer: chromium is not installed (scripts/deps chromium could not install it): the race runs without it"
fi
echo "engine: Qt WebEngine $(dpkg-query -W -f='${Version}' libqt6webenginecore6 2>/dev/null || echo '?')" \
  "on $(. /etc/os-release && echo "$PRETTY_NAME")"

echo "offscreen:"
QT_QPA_PLATFORM=offscreen "${race[@]}"
echo "virtual X display (Xvfb):"
QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x860x24" "${race[@]}"
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
