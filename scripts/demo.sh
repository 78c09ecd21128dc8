#!/usr/bin/env bash
# Builds Ombrel and starts it on the virtual reader with the demo card.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/build.sh" "$here/build"
if [ -x "$here/build/ombrel" ]; then
    exec "$here/build/ombrel" --virtual "$@"
fi
# Until the main window lands, the command-line tool shows the virtual reader instead.
cli="$here/build/ombrel-cli"
"$cli" --virtual detect
if "$cli" --help | grep '^  list' >/dev/null; then
    exec "$cli" --virtual list "$@"
fi
