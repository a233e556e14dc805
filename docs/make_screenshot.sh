#!/bin/bash
# Takes docs/screenshot.png: starts the built editor on a virtual display,
# adds three boxes, drags and resizes them, selects one and names it.
# Needs xvfb, xdotool and ImageMagick's import. Run from the repository:
#   xvfb-run -a -s "-screen 0 1024x768x24" docs/make_screenshot.sh
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$repo/assets/sizer.bmp" "$repo/assets/plus.bmp" "$work/"
cd "$work"
"$repo/build/tarvelin" &
pid=$!
window=
for _ in $(seq 50); do
    window=$(xdotool search --name "Tarvelin \(alfa\)" 2>/dev/null | head -1 || true)
    [[ -n "$window" ]] && break
    sleep 0.2
done
sleep 1
# The window sits at 0, 0: the menu bar, then the 698 x 520 client area, in
# whose coordinates the points below are given.
eval "$(xdotool getwindowgeometry --shell "$window")"
menu=$((HEIGHT - 520))
d() { xdotool "$@"; sleep 0.3; }
at() { d mousemove "$1" $(($2 + menu)); }
add() { at 80 26; d click --repeat 3 1; d key ctrl+a; d type "$1"; at 91 55; d click 1; }
drag() {
    at "$1" "$2"
    d mousedown 1
    for s in 1 2 3 4 5; do at $(($1 + $3 * s / 5)) $(($2 + $4 * s / 5)); done
    d mouseup 1
}
add Fejlec
drag 292 217 180 -70
add Doboz
drag 323 283 150 -60
add Logo
drag 292 217 20 160
drag 312 377 0 0
at 120 165
d click 1
d type "logo"
at 47 325
d click 1
at 600 482
sleep 0.5
import -window "$window" "$repo/docs/screenshot.png"
kill "$pid"
