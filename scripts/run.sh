#!/usr/bin/env bash
# Sets up and builds Tarvelin, then starts it in build/, where the build puts
# sizer.bmp and plus.bmp beside the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
    cat >&2 <<'MESSAGE'
Tarvelin is a desktop program and needs a graphical session, but no display
was found (neither DISPLAY nor WAYLAND_DISPLAY is set). It is built in build/.
Start it from a desktop session, or on a virtual display with:

    cd build && xvfb-run -a -s "-screen 0 1024x768x24" ./tarvelin
MESSAGE
    exit 1
fi
cd build
exec ./tarvelin
