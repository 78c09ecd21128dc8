#!/usr/bin/env bash
# Configures and builds one build tree: scripts/build.sh [BUILD_DIR] [extra cmake args...]
# A first argument that starts with "-" is a CMake option, and the tree is build/. Installs what
# the build needs first: GoogleTest unless the tests are off (-DOMBREL_TESTS=OFF), clang when it
# is the compiler; as in CMake, the last of an option's values counts. Warnings do not stop this
# build unless -DOMBREL_WERROR=ON is given, so that a newer compiler's new warning never keeps a
# user from building; CI gives it.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
dir="$here/build"
if [ $# -gt 0 ] && [ "${1:0:1}" != "-" ]; then
    dir=$1
    shift
fi

# The value of -DNAME=VALUE or -DNAME:TYPE=VALUE, or of "-D NAME=VALUE", for the last given.
option_value() {
    local name=$1 value="" arg pending=false
    shift
    for arg in "$@"; do
        if $pending; then
            arg="-D$arg"
            pending=false
        fi
        case $arg in
        -D) pending=true ;;
        "-D$name="* | "-D$name:"*=*) value=${arg#*=} ;;
        esac
    done
    echo "$value"
}

# CMake's false constants turn the tests off; anything else, and no value (the default here is
# ON), keeps them.
tests=$(option_value OMBREL_TESTS "$@")
needs=(build test)
case ${tests^^} in
OFF | 0 | NO | FALSE | N | IGNORE | NOTFOUND | *-NOTFOUND) needs=(build) ;;
esac
case $(option_value CMAKE_CXX_COMPILER "$@") in
*clang++*) needs+=(clang) ;;
esac
"$here/scripts/setup.sh" "${needs[@]}"
cmake -S "$here" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOMBREL_WERROR=OFF \
    -DOMBREL_TESTS=ON "$@" >/dev/null
cmake --build "$dir"
