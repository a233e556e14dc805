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
for _ in $(seq 50); do
    xdotool search --name "Tarvelin \(alfa\)" >/dev/null 2>&1 && break
    sleep 0.2
done
sleep 1
d() { xdotool "$@"; sleep 0.3; }
# Screen points: the window sits at 0, 0 with an 18-pixel menu bar.
add() { d mousemove 80 44 click --repeat 3 1; d key ctrl+a; d type "$1"; d mousemove 91 73 click 1; }
drag() {
    d mousemove "$1" "$2" mousedown 1
    for s in 1 2 3 4 5; do d mousemove $(($1 + $3 * s / 5)) $(($2 + $4 * s / 5)); done
    d mouseup 1
}
add Fejlec
drag 292 235 180 -70
add Doboz
drag 323 301 150 -60
add Logo
drag 292 235 20 160
drag 312 395 0 0
d mousemove 120 183 click 1
d type "logo"
d mousemove 47 343 click 1
d mousemove 600 500
sleep 0.5
import -window root -crop 698x538+0+0 "$repo/docs/screenshot.png"
kill "$pid"
