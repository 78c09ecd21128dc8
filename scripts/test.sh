#!/usr/bin/env bash
# Builds everything and runs every test: scripts/test.sh [BUILD_DIR] [extra cmake args...]
# (build/ unless a build folder is given first).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
dir="$here/build"
if [ $# -gt 0 ] && [ "${1:0:1}" != "-" ]; then
    dir=$1
    shift
fi
"$here/scripts/build.sh" "$dir" "$@"
cd "$dir"
ctest --output-on-failure -j2
