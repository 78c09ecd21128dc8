#!/usr/bin/env bash
# Builds Ombrel and opens its window on the virtual reader's demo card. Arguments are passed to
# the program (for example --virtual=IMAGE for another card, or a .GME file to show). Without a
# display the demo card is listed on the terminal through ombrel-cli instead.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
# The tests are left out: the demo needs neither them nor GoogleTest.
"$here/scripts/build.sh" "$here/build" -DOMBREL_TESTS=OFF
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "No display: listing the demo card with ombrel-cli instead of opening the window." >&2
    exec "$here/build/ombrel-cli" --virtual list
fi
exec "$here/build/ombrel" --virtual "$@"
