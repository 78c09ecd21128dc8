#!/usr/bin/env bash
# Configures and builds one build tree: scripts/build.sh [BUILD_DIR] [extra cmake args...]
# Installs what the build needs first (GoogleTest unless -DOMBREL_TESTS=OFF is given, clang when
# it is the compiler). Warnings do not stop this build unless -DOMBREL_WERROR=ON is given, so
# that a newer compiler's new warning never keeps a user from building; CI gives it.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-"$here/build"}
shift || true

needs=(build test)
for arg in "$@"; do
    case $arg in
    -DOMBREL_TESTS=OFF) needs=(build) ;;
    -DCMAKE_CXX_COMPILER=clang++*) needs+=(clang) ;;
    esac
done
"$here/scripts/setup.sh" "${needs[@]}"
cmake -S "$here" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOMBREL_WERROR=OFF \
    -DOMBREL_TESTS=ON "$@" >/dev/null
cmake --build "$dir"
