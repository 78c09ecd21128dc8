#!/usr/bin/env bash
# Drags a save off the card panel onto a folder that takes files by the X direct-save protocol,
# on a private X server, with the pointer moved as a user would move it, and checks that the
# save lands in the folder. A check for a developer changing the drag: it needs Xvfb and xdotool
# (apt install xvfb xdotool); the drop target is built with the tests.
#   scripts/try-desktop-drag.sh [BUILD_DIR]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$here/build"}
for tool in Xvfb xdotool; do
    command -v "$tool" >/dev/null || { echo "try-desktop-drag: $tool is needed" >&2; exit 2; }
done
"$here/scripts/setup.sh" build test
cmake -S "$here" -B "$build" -G Ninja -DOMBREL_TESTS=ON >/dev/null
cmake --build "$build" --target ombrel ombrel_xds_drop_target >/dev/null

work=$(mktemp -d)
pids=()
trap 'kill "${pids[@]}" 2>/dev/null || true; rm -rf "$work"' EXIT
display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1280x800x24 >/dev/null 2>&1 &
pids+=($!)
export DISPLAY=$display
for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done

mkdir -p "$work/home" "$work/folder"
HOME="$work/home" "$build/ombrel" --virtual >"$work/ombrel.log" 2>&1 &
pids+=($!)
# The whole list is read, then its first line taken: a pipe into head could end xdotool early.
windows=$(xdotool search --sync --onlyvisible --name '^Ombrel$')
window=${windows%%$'\n'*}
eval "$(xdotool getwindowgeometry --shell "$window")"
# The card is listed once the reader has been found: the window's first seconds.
sleep 3
"$build/ombrel_xds_drop_target" "$work/folder" $((X + WIDTH + 10)) $((Y + 40)) >"$work/target.log" &
pids+=($!)
for _ in $(seq 50); do grep -q ready "$work/target.log" && break; sleep 0.1; done

# The card panel's second entry, the demo card's save of three blocks.
row_x=$((X + 110))
row_y=$((Y + 64))
xdotool mousemove "$row_x" "$row_y"
sleep 0.3
xdotool mousedown 1
for step in 10 30 60 100 200 400 600 800 $((WIDTH + 60)) $((WIDTH + 70)); do
    xdotool mousemove $((X + step)) $((Y + 140))
    sleep 0.15
done
xdotool mouseup 1

for _ in $(seq 300); do
    ls "$work/folder"/*.mcs >/dev/null 2>&1 && break
    sleep 0.1
done
echo "-- what the folder saw:"
cat "$work/target.log"
echo "-- the folder:"
ls -l "$work/folder"
ls "$work/folder"/*.mcs >/dev/null 2>&1
