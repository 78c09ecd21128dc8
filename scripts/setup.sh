#!/usr/bin/env bash
# Installs the Debian or Ubuntu packages that a build needs, only those that are missing, so a
# prepared machine pays nothing:
#   scripts/setup.sh [build] [test] [clang] [clang-tools]
#   build        compiler, CMake, Ninja and Qt 6: what building and running the program need
#                (default)
#   test         GoogleTest and GoogleMock, for the tests
#   clang        clang with its sanitizer and libFuzzer runtime, for the fuzz build and a build
#                of the whole tree with clang (with build, and test for the tests)
#   clang-tools  clang-query, for scripts/check-nodiscard.sh
#   scripts/setup.sh --check [NEED...]
#   looks up the packages of the needs (all four by default), installed or not, and fails on
#   any that the system does not offer; it installs nothing.
# Package names differ between releases: a need lists every name it goes by ("a|b"), and the
# first one the system offers is installed. A name marked "?" is installed where it exists.
set -euo pipefail

check=false
needs=()
for arg in "$@"; do
    case $arg in
    --check) check=true ;;
    *) needs+=("$arg") ;;
    esac
done
if [ ${#needs[@]} -eq 0 ]; then
    if $check; then needs=(build test clang clang-tools); else needs=(build); fi
fi

# clang's runtime package carries clang's major version in its name; before clang's own
# package is known it stands as this placeholder.
clang_runtime=@clang-runtime

wanted=()
for need in "${needs[@]}"; do
    case $need in
    build)
        wanted+=(cmake ninja-build g++ libgl-dev libx11-dev libsqlite3-dev qt6-base-dev
            "qt6-serialport-dev|libqt6serialport6-dev" "qt6-svg-dev|libqt6svg6-dev" libqt6svg6
            "?qt6-qpa-plugins")
        ;;
    test) wanted+=(libgtest-dev libgmock-dev) ;;
    clang) wanted+=(clang "?$clang_runtime") ;;
    clang-tools) wanted+=(clang-tools) ;;
    *)
        echo "setup.sh: unknown need '$need' (build, test, clang or clang-tools)" >&2
        exit 2
        ;;
    esac
done

# Each lookup reads the whole output before matching it: a grep -q that stops reading early
# would kill the lookup with SIGPIPE, and pipefail would turn a match into a failure.
installed() {
    local status
    status=$(dpkg-query -W -f='${Status}' "$1" 2>/dev/null) || return 1
    [[ $status == *"install ok installed"* ]]
}

offered() {
    local policy
    policy=$(apt-cache policy "$1" 2>/dev/null) || return 1
    grep -q '^ *Candidate: [^(]' <<<"$policy"
}

# The major version of the clang that the package clang stands for (installed, else offered).
clang_major() {
    local deps
    deps=$(
        dpkg-query -W -f='${Depends}\n' clang 2>/dev/null || true
        apt-cache depends clang 2>/dev/null || true
    )
    deps=$(grep -o 'clang-[0-9][0-9]*' <<<"$deps" || true)
    deps=${deps%%$'\n'*}
    echo "${deps#clang-}"
}

# The package names one entry stands for.
names_of() {
    local entry=${1#\?}
    if [ "$entry" = "$clang_runtime" ]; then
        local major
        major=$(clang_major)
        # Older releases ship the runtime inside libclang-common-N-dev, which clang-N pulls in.
        [ -n "$major" ] && echo "libclang-rt-$major-dev"
        return 0
    fi
    tr '|' '\n' <<<"$entry"
}

satisfied() {
    local name major
    if [ "${1#\?}" = "$clang_runtime" ]; then
        # Whichever package carries it: libclang-rt-N-dev, or libclang-common-N-dev before that.
        major=$(clang_major)
        [ -n "$major" ] && dpkg -S "/usr/lib/llvm-$major/lib/clang/*libclang_rt.fuzzer*" >/dev/null 2>&1
        return
    fi
    for name in $(names_of "$1"); do
        installed "$name" && return 0
    done
    return 1
}

# The entry's names as a reader says them: "a or b".
spoken() {
    local names=${1#\?}
    if [ "$names" = "$clang_runtime" ]; then
        echo "the clang runtime"
    else
        echo "${names//|/ or }"
    fi
}

# The first name of the entry that the system offers, if any.
pick_offered() {
    local name
    for name in $(names_of "$1"); do
        if offered "$name"; then
            echo "$name"
            return 0
        fi
    done
    return 1
}

not_offered() {
    local names
    names=$(names_of "$1" | tr '\n' ' ')
    echo "setup.sh: this system offers no package for $(spoken "$1"):" \
        "'apt-cache policy ${names% }' shows no candidate." >&2
    echo "  Try 'apt-get update' as root, then run this again; on Ubuntu, the universe" \
        "component must be enabled ('add-apt-repository universe')." >&2
}

if $check; then
    status=0
    for entry in "${wanted[@]}"; do
        if pick=$(pick_offered "$entry"); then
            echo "offered: $pick"
        elif [ "${entry:0:1}" = "?" ]; then
            echo "not offered, not needed: $(spoken "$entry")"
        else
            not_offered "$entry"
            status=1
        fi
    done
    exit $status
fi

missing=()
for entry in "${wanted[@]}"; do
    satisfied "$entry" || missing+=("$entry")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null 2>&1; then
        listed=()
        for entry in "${missing[@]}"; do
            listed+=("$(spoken "$entry")")
        done
        printf -v joined '%s, ' "${listed[@]}"
        here=$(cd "$(dirname "$0")" && pwd)
        {
            echo "setup.sh: packages are missing (${joined%, })," \
                "and installing them needs root: you are not root, and sudo is not installed."
            echo "  As root (for example after 'su -'), run: $here/setup.sh ${needs[*]}"
            echo "  then run your command again. Or, as root, install sudo and let yourself use" \
                "it: apt-get install sudo; usermod -aG sudo $(id -un); then log in again."
        } >&2
        exit 1
    fi
    sudo_cmd=(sudo)
fi
"${sudo_cmd[@]}" apt-get update -qq

# clang first, so that its runtime's name is known when it comes to that.
install() {
    echo "Installing: $*"
    "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive \
        apt-get install -y -qq --no-install-recommends "$@"
}
chosen=()
later=()
for entry in "${missing[@]}"; do
    if [ "${entry#\?}" = "$clang_runtime" ]; then
        later+=("$entry")
        continue
    fi
    if pick=$(pick_offered "$entry"); then
        chosen+=("$pick")
    elif [ "${entry:0:1}" != "?" ]; then
        not_offered "$entry"
        exit 1
    fi
done
[ ${#chosen[@]} -eq 0 ] || install "${chosen[@]}"

for entry in "${later[@]}"; do
    for name in $(names_of "$entry"); do
        if ! installed "$name" && offered "$name"; then
            install "$name"
        fi
    done
done
