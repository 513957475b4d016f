#!/usr/bin/env bash
# Installs what is missing, builds and starts the program on its embedded default: a demo
# profile folder (./demo) with its ZALP.INI and a per-year database, created when missing.
# Without a display it runs offscreen.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ZALP_BUILD_DIR:-$root/build}
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh" --target zideduzod
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
fi
exec "$build/app/zideduzod" "/perfil=$root/demo" "$@"
