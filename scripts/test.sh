#!/usr/bin/env bash
# Builds everything and runs every test.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-"$here/build"}
"$here/scripts/build.sh" "$dir"
cd "$dir"
ctest --output-on-failure -j2
