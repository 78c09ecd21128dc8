#!/usr/bin/env bash
# Fails on any override of a [[nodiscard]] function that does not say [[nodiscard]] itself:
#   scripts/check-nodiscard.sh BUILD_DIR...
# clang warns about a dropped result only where the function called carries the attribute, and
# an override does not inherit it: a call through the concrete type (a frame source, a store, a
# fake in a test) would go unchecked. Reads every translation unit of each build folder's
# compile_commands.json with clang-query (scripts/setup.sh clang-tools); run it after the build,
# so that the generated sources are there. Prints each override found, as FILE:LINE.
set -euo pipefail
if [ $# -eq 0 ]; then
    echo "usage: scripts/check-nodiscard.sh BUILD_DIR..." >&2
    exit 2
fi
matcher='cxxMethodDecl(isOverride(), hasParent(cxxRecordDecl()),
    unless(hasAttr("attr::WarnUnusedResult")), unless(isExpansionInSystemHeader()),
    forEachOverridden(cxxMethodDecl(hasAttr("attr::WarnUnusedResult"))))'
matcher=$(tr -s ' \n' ' ' <<<"$matcher")

out=$(mktemp -d "${TMPDIR:-/tmp}/ombrel-nodiscard.XXXXXX")
trap 'rm -rf "$out"' EXIT
# One clang-query per few sources, as many at once as there are cores; each writes a file of its
# own, so that their outputs never interleave, and one that fails says so there.
query() {
    local dir=$1 matcher=$2 out=$3
    shift 3
    clang-query -p "$dir" -c "set output diag" -c "match $matcher" "$@" \
        >"$(mktemp -p "$out")" 2>&1 || echo "clang-query failed on: $*" >"$(mktemp -p "$out")"
}
export -f query
: >"$out/checked"
: >"$out/all"
for dir in "$@"; do
    db="$dir/compile_commands.json"
    if [ ! -f "$db" ]; then
        echo "check-nodiscard.sh: $db is missing: configure and build $dir first" >&2
        exit 2
    fi
    mkdir "$out/queries"
    # The sources of this tree that the folder built (their object file is there), less those an
    # earlier folder gave. The sources generated into the folder (moc's, the resources') are left
    # out: they hold no class of ours that the sources including its header do not show.
    # CMake writes an entry's folder, command and source on lines of their own, in that order.
    awk -F'"' '
        /^ *"directory": / { folder = $4 }
        /^ *"command": / {
            object = ""
            if (match($0, / -o [^ ]+/))
                object = substr($0, RSTART + 4, RLENGTH - 4)
        }
        /^ *"file": / {
            if (object != "" && index($4, folder "/") != 1 &&
                system("test -f \"" folder "/" object "\"") == 0)
                print $4
        }' "$db" |
        sort -u | comm -23 - "$out/checked" >"$out/sources"
    cat "$out/sources" >>"$out/checked"
    sort -o "$out/checked" "$out/checked"
    xargs -r -P "$(nproc)" -n 8 bash -c 'query "$@"' query "$dir" "$matcher" "$out/queries" \
        <"$out/sources"
    find "$out/queries" -type f -exec cat {} + >>"$out/all"
    rm -r "$out/queries"
done

if grep -q "clang-query failed\| error: " "$out/all"; then
    grep "clang-query failed\| error: " "$out/all" | sort -u >&2
    echo "check-nodiscard.sh: clang-query could not read every source" >&2
    exit 1
fi
found=$(sed -n 's/^\(.*:[0-9]*\):[0-9]*: note: "root" binds here$/\1/p' "$out/all" | sort -u)
if [ -n "$found" ]; then
    echo "$found"
    echo "check-nodiscard.sh: these override a [[nodiscard]] function without saying" \
        "[[nodiscard]]: calls through their own type would go unchecked" >&2
    exit 1
fi
echo "check-nodiscard.sh: every override of a [[nodiscard]] function says so"
