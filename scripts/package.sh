#!/usr/bin/env bash
# Builds the Debian package build/tarvelin_<version>_<architecture>.deb from
# the build in build/ and checks it as Debian would: lintian must report no
# error and no warning, and the AppStream metainfo and the desktop entry it
# carries must validate. Sets up and builds through scripts/setup.sh first,
# as every script that uses build/ does, so it works on a fresh clone too.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

rm -f build/tarvelin_*.deb
(cd build && cpack -G DEB)
deb=$(echo build/tarvelin_*.deb)

echo "lintian $deb"
lintian --display-info --fail-on error,warning "$deb"

contents=$(mktemp -d)
trap 'rm -rf "$contents"' EXIT
dpkg-deb --extract "$deb" "$contents"
for metainfo in "$contents"/usr/share/metainfo/*.metainfo.xml; do
    appstreamcli validate --no-net "$metainfo"
done
for entry in "$contents"/usr/share/applications/*.desktop; do
    desktop-file-validate "$entry"
    echo "$(basename "$entry"): valid"
done
echo "Package checked: $deb"
