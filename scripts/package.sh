#!/usr/bin/env bash
# Builds the Debian package build/tarvelin_<version>_<architecture>.deb from
# the build in build/ and checks it as Debian would: lintian must report no
# error and no warning, and the AppStream metainfo and the desktop entry it
# carries must validate. Then the layout file's type is looked up as the
# desktop would look it up once the package is installed, in a copy of the
# package's files: this machine's own mime and desktop databases are left
# alone. Sets up and builds through scripts/setup.sh first, as every script
# that uses build/ does, so it works on a fresh clone too.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

rm -f build/tarvelin_*.deb
(cd build && cpack -G DEB)
deb=$(echo build/tarvelin_*.deb)

echo "lintian $deb"
lintian --display-info --fail-on error,warning "$deb"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
contents=$work/contents
dpkg-deb --extract "$deb" "$contents"
for metainfo in "$contents"/usr/share/metainfo/*.metainfo.xml; do
    appstreamcli validate --no-net "$metainfo"
done
for entry in "$contents"/usr/share/applications/*.desktop; do
    desktop-file-validate "$entry"
    echo "$(basename "$entry"): valid"
done

# The package's share folder beside the system's own mime definitions, which
# a layout's type is a sub-class of and competes with, compiled as
# shared-mime-info's and desktop-file-utils' triggers compile the installed
# ones. Only this tree is searched: no user's or system's folder is.
share=$work/share
cp -r "$contents/usr/share" "$share"
cp /usr/share/mime/packages/freedesktop.org.xml "$share/mime/packages/"
mkdir "$work/home" "$work/config"
in_tree() {
    env XDG_DATA_HOME="$work/home" XDG_DATA_DIRS="$share" \
        XDG_CONFIG_HOME="$work/config" XDG_CONFIG_DIRS="$work/config" "$@"
}
in_tree update-mime-database "$share/mime"
in_tree update-desktop-database "$share/applications"

# A layout by its name, whatever it holds; one by its first key, whatever its
# name, as the editor writes it and as a compact writer would; and plain JSON
# without the suffix, which is no layout.
samples=$work/samples
mkdir "$samples"
printf '{\n    "a": 1\n}\n' >"$samples/named.tarvelin"
printf '{\n    "format": "tarvelin-layout",\n    "version": 1\n}\n' >"$samples/saved"
printf '{"format":"tarvelin-layout","version":1}' >"$samples/compact"
printf '{\n    "a": 1\n}\n' >"$samples/plain"
# xdg-mime as outside a desktop environment, where it asks `mimetype`, and
# GLib, which GNOME's and Xfce's file managers ask, must agree.
check_type() {
    local name=$1 relation=$2 type=$3 by_xdg by_glib
    by_xdg=$(in_tree XDG_CURRENT_DESKTOP=X-Generic \
        xdg-mime query filetype "$samples/$name")
    by_glib=$(in_tree GIO_USE_VFS=local \
        gio info --attributes=standard::content-type "$samples/$name" |
        sed -n 's/^ *standard::content-type: //p')
    if [[ -z $by_xdg || -z $by_glib ]] ||
       [[ $relation == is && ($by_xdg != "$type" || $by_glib != "$type") ]] ||
       [[ $relation == "is not" && ($by_xdg == "$type" || $by_glib == "$type") ]]; then
        echo "$name: xdg-mime finds ${by_xdg:-nothing} and GLib ${by_glib:-nothing}, but it $relation $type" >&2
        exit 1
    fi
}
check_type named.tarvelin is application/x-tarvelin
check_type saved is application/x-tarvelin
check_type compact is application/x-tarvelin
check_type plain "is not" application/x-tarvelin
application=$(in_tree XDG_CURRENT_DESKTOP=X-Generic \
    xdg-mime query default application/x-tarvelin)
if [[ $application != tarvelin.desktop ]]; then
    echo "application/x-tarvelin opens in ${application:-nothing}, expected tarvelin.desktop" >&2
    exit 1
fi
echo "application/x-tarvelin: known by name and by content, opened by $application"
echo "Package checked: $deb"
