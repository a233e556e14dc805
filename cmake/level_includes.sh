#!/bin/sh
# Fails, naming each line, when one of the given sources includes a header by
# a parent folder ("../") or an absolute path: the compiler would find it
# outside the level's include roots (see cmake/Levels.cmake).
#   sh cmake/level_includes.sh <source>...
if grep -nHE '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<](/|.*\.\./)' "$@"; then
    echo "error: name the header by its level's folder, as in \"toolkit/Error.h\"" >&2
    exit 1
fi
