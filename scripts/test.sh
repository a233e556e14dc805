#!/usr/bin/env bash
# Sets up and builds Tarvelin, then runs every test headless on Qt's
# offscreen platform.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

export QT_QPA_PLATFORM=offscreen
cd build
ctest --output-on-failure --parallel "$(nproc)" --timeout 300
