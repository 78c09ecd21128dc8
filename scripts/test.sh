#!/usr/bin/env bash
# Builds everything and runs every test: scripts/test.sh [BUILD_DIR] [extra cmake args...]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-"$here/build"}
shift || true
"$here/scripts/build.sh" "$dir" "$@"
cd "$dir"
ctest --output-on-failure -j2
