#!/usr/bin/env bash
# Builds Ombrel and opens its window on the virtual reader's demo card, a card of three pages,
# each with saves of its own. Arguments are passed to the program (for example --virtual=IMAGE
# for another card, or a .GME file to show). Without a display the demo card is paged through on
# the terminal with ombrel-cli instead, over the virtual reader on a pseudo-terminal.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
# A tree of its own, without the tests: the demo needs neither them nor GoogleTest, and
# scripts/test.sh's tree (build/) is not reconfigured by it, nor it by that.
build="$here/build-demo"
"$here/scripts/build.sh" "$build" -DOMBREL_TESTS=OFF
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ] || [ -n "${QT_QPA_PLATFORM:-}" ]; then
    echo "The demo card has three pages. Memory Card > Change Page > Next Page (or Jump Relative)" \
        "lists the saves of another page." >&2
    exec "$build/ombrel" --virtual "$@"
fi

echo "No display: paging through the demo card with ombrel-cli instead of opening the window." >&2
# One reader serves every run of the tool, so the card stays on the page the last run left it on.
coproc VREADER { exec "$build/ombrel-vreader"; }
trap 'kill "$VREADER_PID" 2>/dev/null || true' EXIT
read -r pty <&"${VREADER[0]}"
for step in "list" "page next" "page next" "page jump -2"; do
    echo
    echo "\$ ombrel-cli --port $pty $step"
    # shellcheck disable=SC2086 # the step's words are the tool's arguments
    "$build/ombrel-cli" --port "$pty" $step
done
echo
echo "To page yourself: run $build/ombrel-vreader, which prints its pseudo-terminal, and then" \
    "$build/ombrel-cli --port THAT-PATH page next (or previous, jump N) beside it."
