#!/usr/bin/env bash
# Installs what is missing, builds, starts a Firebird server on loopback for the server
# tests and runs every test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ZALP_BUILD_DIR:-$root/build}
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh"
if [ -f "$root/scripts/firebird-server.sh" ]; then
  # shellcheck source=/dev/null
  source "$root/scripts/firebird-server.sh"
  zalp_firebird_server_start
fi
export QT_QPA_PLATFORM=offscreen
cd "$build"
ctest --output-on-failure --parallel "$(nproc)" --timeout 600
