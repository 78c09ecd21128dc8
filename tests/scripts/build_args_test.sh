#!/usr/bin/env bash
# scripts/build.sh's arguments: a build folder told from a CMake option, and the needs it asks
# scripts/setup.sh for taken from all the options in any order. build.sh runs from a copy of the
# scripts folder beside a stub setup.sh, with a stub cmake that records its arguments.
#   build_args_test.sh PATH/TO/build.sh
set -uo pipefail
build=${1:?usage: build_args_test.sh BUILD_SH}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/tree/scripts" "$work/bin"
cp "$build" "$work/tree/scripts/build.sh"
cat >"$work/tree/scripts/setup.sh" <<'STUB'
#!/bin/bash
echo "$*" >"$CALLS/needs"
STUB
cat >"$work/bin/cmake" <<'STUB'
#!/bin/bash
[ "$1" = -S ] && echo "$*" >"$CALLS/configure"
exit 0
STUB
chmod +x "$work/tree/scripts/"*.sh "$work/bin/cmake"
tree=$(cd "$work/tree" && pwd)
failures=0

# case: WANTED-NEEDS WANTED-BUILD-DIR ARGS...
check() {
    local needs=$1 dir=$2
    shift 2
    rm -f "$work/needs" "$work/configure"
    CALLS="$work" PATH="$work/bin:$PATH" bash "$tree/scripts/build.sh" "$@" >/dev/null 2>&1
    local got_needs got_dir
    got_needs=$(cat "$work/needs" 2>/dev/null)
    got_dir=$(sed -n 's/.* -B \([^ ]*\) .*/\1/p' "$work/configure" 2>/dev/null)
    if [ "$got_needs" = "$needs" ] && [ "$got_dir" = "$dir" ]; then
        echo "ok: $*"
    else
        echo "FAILED: $* -> needs '$got_needs' (wanted '$needs'), dir '$got_dir' (wanted '$dir')"
        failures=$((failures + 1))
    fi
}

check "build test" "$tree/build"
check "build test" /tmp/elsewhere /tmp/elsewhere
check "build" "$tree/build" -DOMBREL_TESTS=OFF
check "build" /tmp/b /tmp/b -DOMBREL_TESTS=OFF
check "build test clang" "$tree/build" -DCMAKE_CXX_COMPILER=clang++
check "build clang" "$tree/build" -DCMAKE_CXX_COMPILER=clang++ -DOMBREL_TESTS=OFF
check "build clang" "$tree/build" -DOMBREL_TESTS=OFF -DCMAKE_CXX_COMPILER=/usr/bin/clang++-16
check "build clang" "$tree/build" -DOMBREL_TESTS:BOOL=off -D CMAKE_CXX_COMPILER=clang++
check "build test" "$tree/build" -DOMBREL_TESTS=OFF -DOMBREL_TESTS=ON
check "build" "$tree/build" -DOMBREL_WERROR=ON -DOMBREL_TESTS=0
check "build test" "$tree/build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_CXX_COMPILER=g++

[ $failures -eq 0 ] || exit 1
