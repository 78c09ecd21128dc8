#!/usr/bin/env bash
# scripts/check-nodiscard.sh on a small build folder made here: a compile_commands.json as CMake
# writes it, over sources with and without the attribute on an override. Skipped (77) without
# clang-query.
#   check_nodiscard_test.sh PATH/TO/check-nodiscard.sh
set -uo pipefail
check=${1:?usage: check_nodiscard_test.sh CHECK_NODISCARD_SH}
command -v clang-query >/dev/null 2>&1 || {
    echo "clang-query is not installed (scripts/setup.sh clang-tools): skipped"
    exit 77
}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
src="$work/src"
mkdir -p "$src"
cat >"$src/source.h" <<'EOF'
struct Source {
    virtual ~Source() = default;
    [[nodiscard]] virtual bool read() = 0;
    virtual int size() = 0;
};
EOF
# Says it in the class; the definition outside inherits it. size() need not say it.
cat >"$src/good.cpp" <<'EOF'
#include "source.h"
struct Good : Source {
    [[nodiscard]] bool read() override;
    int size() override { return 1; }
};
bool Good::read() { return true; }
EOF
cat >"$src/bad.cpp" <<'EOF'
#include "source.h"
struct Bad : Source {
    bool read() override { return false; }
    int size() override { return 0; }
};
EOF
cat >"$src/broken.cpp" <<'EOF'
#include "source.h"
struct Broken : Source {
EOF

# A build folder whose compile_commands.json lists the sources; those in BUILT have an object.
make_build() {
    local dir="$work/$1" built=$2 listed=$3 name first=true
    mkdir -p "$dir/obj"
    {
        echo "["
        for name in $listed; do
            $first || echo ","
            first=false
            printf '{\n  "directory": "%s",\n' "$dir"
            printf '  "command": "/usr/bin/clang++ -std=c++20 -I%s -o obj/%s.o -c %s/%s.cpp",\n' \
                "$src" "$name" "$src" "$name"
            printf '  "file": "%s/%s.cpp"\n}' "$src" "$name"
        done
        echo
        echo "]"
    } >"$dir/compile_commands.json"
    for name in $built; do
        touch "$dir/obj/$name.o"
    done
}

failures=0
# case: NAME EXPECTED-EXIT OUTPUT-PATTERN BUILD_DIR...
run_case() {
    local name=$1 want=$2 pattern=$3
    shift 3
    local out status
    out=$(bash "$check" "$@" 2>&1)
    status=$?
    if [ "$status" = "$want" ] && grep -qE -- "$pattern" <<<"$out"; then
        echo "ok: $name"
    else
        echo "FAILED: $name (exit $status, wanted $want)"
        sed 's/^/  /' <<<"$out"
        failures=$((failures + 1))
    fi
}

make_build good "good" "good"
make_build bad "good bad" "good bad"
make_build unbuilt "good" "good broken"
make_build broken "good broken" "good broken"
run_case says-it 0 "every override" "$work/good"
run_case an-override-without-it 1 "^$src/bad.cpp:3$" "$work/bad"
run_case found-in-a-later-folder 1 "^$src/bad.cpp:3$" "$work/good" "$work/bad"
run_case a-source-not-built-is-not-read 0 "every override" "$work/unbuilt"
run_case a-source-that-cannot-be-read 1 "could not read every source" "$work/broken"
run_case no-compile-commands 2 "compile_commands.json is missing" "$work/none"

[ $failures -eq 0 ] || exit 1
