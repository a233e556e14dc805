#!/bin/sh
# Starts the editor in a working folder of the user's: it reads sizer.bmp and
# plus.bmp from there and writes temp.html there.
set -e
prefix=$(dirname "$(dirname "$(readlink -f "$0")")")
share="$prefix/@CMAKE_INSTALL_DATADIR@/tarvelin"
work="${XDG_DATA_HOME:-$HOME/.local/share}/tarvelin"
mkdir -p "$work"
for bitmap in sizer.bmp plus.bmp; do
    if ! cmp -s "$share/$bitmap" "$work/$bitmap"; then
        cp "$share/$bitmap" "$work/$bitmap"
    fi
done
cd "$work"
exec "$prefix/@CMAKE_INSTALL_LIBEXECDIR@/tarvelin/tarvelin"
