#!/usr/bin/env bash
# Builds the Debian package (scripts/package.sh) and installs it with apt,
# which also brings the packages it depends on. Works as root, and as a user
# who may sudo. Uninstall with: apt purge tarvelin (sudo apt purge tarvelin).
set -euo pipefail
cd "$(dirname "$0")/.."
# A warning that a newer compiler adds must not keep the editor from building.
TARVELIN_WERROR=OFF bash scripts/setup.sh
bash scripts/package.sh

sudo=()
if [[ $(id -u) -ne 0 ]]; then
    sudo=(sudo)
fi
"${sudo[@]}" apt-get install --yes "./$(echo build/tarvelin_*.deb)"
