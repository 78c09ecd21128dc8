#!/usr/bin/env bash
# scripts/setup.sh against stub apt-cache, dpkg-query, dpkg, apt-get and id, on a PATH that holds
# nothing else but a few plain tools (so no sudo). The stub apt-cache writes its answer line by
# line and keeps writing after the line a lookup matches: a lookup that stops reading early is
# killed by SIGPIPE there, and under pipefail that turns a match into "not offered".
#   setup_test.sh PATH/TO/setup.sh
set -uo pipefail
setup=${1:?usage: setup_test.sh SETUP_SH}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
bin="$work/bin"
mkdir -p "$bin"
for tool in cat dirname env grep sleep tr; do
    ln -s "$(command -v "$tool")" "$bin/$tool"
done

cat >"$bin/apt-cache" <<'STUB'
#!/bin/bash
# Each line written on its own; after a matching line, a pause, so the reader is done first.
slow() {
    for line; do
        printf '%s\n' "$line"
        case $line in *Candidate:*|*Depends:*) sleep 0.02 ;; esac
    done
}
case $1 in
policy)
    if grep -qx "$2" "$STUB/offered"; then
        slow "$2:" "  Installed: (none)" "  Candidate: 1.0-1" "  Version table:" \
            "     1.0-1 500" "        500 http://deb.example/debian stable/main amd64 Packages"
    elif grep -qx "$2" "$STUB/known"; then
        slow "$2:" "  Installed: (none)" "  Candidate: (none)" "  Version table:"
    fi ;;
depends)
    [ "$2" = clang ] && slow "clang" "  Depends: clang-19" "  Depends: libc6" "  Suggests: clang-19-doc" ;;
esac
exit 0
STUB
cat >"$bin/dpkg-query" <<'STUB'
#!/bin/bash
name=${!#}
grep -qx "$name" "$STUB/installed" || exit 1
case $2 in
*Depends*) [ "$name" = clang ] && echo "clang-19 (>= 19)" ;;
*) printf 'install ok installed' ;;
esac
STUB
cat >"$bin/dpkg" <<'STUB'
#!/bin/bash
exit 1
STUB
cat >"$bin/apt-get" <<'STUB'
#!/bin/bash
echo "apt-get $*" >>"$STUB/calls"
STUB
cat >"$bin/id" <<'STUB'
#!/bin/bash
[ "$1" = -u ] && echo "$STUB_UID" || echo newcomer
STUB
chmod +x "$bin"/*

build_names="cmake ninja-build g++ libgl-dev libx11-dev libsqlite3-dev qt6-base-dev libqt6serialport6-dev qt6-svg-dev libqt6svg6"
test_names="libgtest-dev libgmock-dev"
failures=0

# case: NAME UID OFFERED INSTALLED EXPECTED-EXIT STDERR-PATTERN CALLS-PATTERN ARGS...
# CALLS-PATTERN: what the apt-get calls must match ("-" for no call at all).
run_case() {
    local name=$1 uid=$2 offered=$3 installed=$4 want=$5 err_pattern=$6 calls_pattern=$7
    shift 7
    local dir="$work/$name"
    mkdir -p "$dir"
    tr ' ' '\n' <<<"$offered" >"$dir/offered"
    tr ' ' '\n' <<<"$offered qt6-serialport-dev" >"$dir/known"
    tr ' ' '\n' <<<"$installed" >"$dir/installed"
    : >"$dir/calls"
    local status
    STUB="$dir" STUB_UID="$uid" PATH="$bin" /bin/bash "$setup" "$@" >"$dir/out" 2>"$dir/err"
    status=$?
    local calls
    calls=$(cat "$dir/calls")
    local ok=true
    [ "$status" = "$want" ] || ok=false
    [ -z "$err_pattern" ] || grep -qE -- "$err_pattern" "$dir/err" || ok=false
    if [ "$calls_pattern" = - ]; then
        [ -z "$calls" ] || ok=false
    else
        grep -qE -- "$calls_pattern" <<<"$calls" || ok=false
    fi
    if $ok; then
        echo "ok: $name"
    else
        echo "FAILED: $name (exit $status, wanted $want)"
        sed 's/^/  stdout: /' "$dir/out"
        sed 's/^/  stderr: /' "$dir/err"
        sed 's/^/  calls: /' "$dir/calls"
        failures=$((failures + 1))
    fi
}

all="$build_names qt6-qpa-plugins $test_names clang libclang-rt-19-dev clang-tools"
run_case check-all-offered 1000 "$all" "" 0 "" - --check
run_case check-one-missing 1000 "${all/cmake /}" "" 1 \
    "no package for cmake: 'apt-cache policy cmake' shows no candidate.*" - --check
run_case check-alternatives-missing 1000 "${all/libqt6serialport6-dev /}" "" 1 \
    "apt-cache policy qt6-serialport-dev libqt6serialport6-dev'" - --check
run_case check-says-what-to-try 1000 "${all/g++ /}" "" 1 "apt-get update.*universe" - --check
run_case root-installs-offered-names 0 "$all" "" 0 "" \
    "install .*cmake .*libqt6serialport6-dev .*libgtest-dev" build test
run_case root-clang-then-its-runtime 0 "$all" "$build_names" 0 "" \
    "install .* clang"$'\n'".*install .* libclang-rt-19-dev" clang
run_case root-not-offered 0 "${all/ninja-build /}" "" 1 "no package for ninja-build.*" \
    "^apt-get update" build
run_case user-without-sudo 1000 "$all" "" 1 \
    "not root, and sudo is not installed.*" - build test
run_case user-without-sudo-told-command 1000 "$all" "" 1 "As root.*setup.sh build test" - build test
run_case user-without-sudo-all-there 1000 "$all" "$build_names qt6-qpa-plugins $test_names" 0 "" - build test

[ $failures -eq 0 ] || exit 1
