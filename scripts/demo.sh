#!/usr/bin/env bash
# Builds Ombrel and shows the virtual reader's demo card through the command-line tool: the
# reader found (the device model, talked to in-process), then the card's listing. Arguments are
# passed to ombrel-cli as options (for example --verbose).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/build.sh" "$here/build"
cli="$here/build/ombrel-cli"
"$cli" --virtual "$@" detect
exec "$cli" --virtual "$@" list
