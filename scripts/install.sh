#!/usr/bin/env bash
# Builds the Debian package (scripts/package.sh, which sets up and builds
# first) and installs it with apt, which also brings the packages it depends
# on, and nothing it only recommends. Works as root, and as a user who may
# sudo. Uninstall with: apt purge tarvelin (sudo apt purge tarvelin).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/package.sh

sudo=()
if [[ $(id -u) -ne 0 ]]; then
    sudo=(sudo)
fi
"${sudo[@]}" apt-get install --yes --no-install-recommends "./$(echo build/tarvelin_*.deb)"
