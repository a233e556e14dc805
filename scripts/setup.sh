#!/usr/bin/env bash
# Installs whatever the build and the tests need that this Debian machine
# lacks, then configures and builds Tarvelin in build/. Every script that
# builds in build/ comes through here, so build/ is always configured the same
# way and going from one script to another rebuilds only what changed.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
    build-essential cmake pkg-config
    qt6-base-dev fonts-dejavu-core fonts-wine qt6-translations-l10n
    libjpeg-dev zlib1g-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    clang-14 libclang-rt-14-dev
    libxml2-utils w3c-sgml-lib
    xvfb xauth xdotool x11-apps python3
    file lintian appstream desktop-file-utils
    shared-mime-info xdg-utils libfile-mimeinfo-perl libglib2.0-bin
)
missing=()
for package in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$package")
done
if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    sudo=()
    if [[ $(id -u) -ne 0 ]]; then
        sudo=(sudo)
    fi
    export DEBIAN_FRONTEND=noninteractive
    "${sudo[@]}" apt-get update -qq
    "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Warnings are errors: these commands are for Debian 12, whose compiler is
# the one the code is kept warning-free with.
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARVELIN_WERROR=ON
cmake --build build --parallel "$(nproc)"
