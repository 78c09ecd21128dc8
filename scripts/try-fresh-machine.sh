#!/usr/bin/env bash
# Tries the README's two commands on a fresh minimal Debian system, as a newcomer would:
#   scripts/try-fresh-machine.sh SUITE        (SUITE: bookworm or trixie)
# Makes the system with debootstrap (installed first if missing), puts a clone of this checkout
# (what is committed in it) and ../shared beside it into the system, then:
#   1. as a user who is not root and has no sudo: scripts/test.sh must stop at once, exit 1, and
#      say what to run as root;
#   2. as root: scripts/demo.sh (no display, so it pages through the demo card on the terminal),
#      then scripts/test.sh; both must pass, their builds without a warning.
# Nothing is carried over from this machine but the checkout, ../shared, the name server and
# apt's settings for reaching the archive. Prints what passed; unmounts and removes the system
# whatever happens. Needs root (debootstrap, chroot, mounts) and the network to the archive.
set -euo pipefail
suite=${1:-}
case $suite in
bookworm | trixie) ;;
*)
    echo "usage: scripts/try-fresh-machine.sh bookworm|trixie" >&2
    exit 2
    ;;
esac
if [ "$(id -u)" -ne 0 ]; then
    echo "try-fresh-machine.sh: needs root (debootstrap, chroot and mounts)." >&2
    exit 1
fi
here=$(cd "$(dirname "$0")/.." && pwd)
shared="$here/../shared"
mirror=${OMBREL_DEBIAN_MIRROR:-http://deb.debian.org/debian}

if ! command -v debootstrap >/dev/null 2>&1; then
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends debootstrap
fi

root=$(mktemp -d "${TMPDIR:-/tmp}/ombrel-fresh-$suite.XXXXXX")
# The system's / as every system has it; mktemp makes the folder for its owner alone.
chmod 755 "$root"
mounts=()
cleanup() {
    local i proc
    # Whatever still runs inside the system was started here: it goes first.
    for proc in /proc/[0-9]*; do
        [ "$(readlink "$proc/root" 2>/dev/null)" != "$root" ] || kill -9 "${proc#/proc/}" 2>/dev/null || true
    done
    for ((i = ${#mounts[@]} - 1; i >= 0; i--)); do
        umount "${mounts[i]}" 2>/dev/null || umount -l "${mounts[i]}" 2>/dev/null || true
    done
    # Only once nothing is mounted under it: a bound /dev must never be removed through it.
    if ! grep -q " $root/" /proc/self/mounts; then
        rm -rf --one-file-system "$root"
    else
        echo "try-fresh-machine.sh: $root is still mounted on; left in place" >&2
    fi
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
log="$root.log"
results=()
passed() {
    results+=("passed: $suite: $1")
    echo "-- passed: $1"
}

echo "== $suite: a minimal system in $root"
start=$SECONDS
if ! debootstrap --variant=minbase "$suite" "$root" "$mirror" >"$log" 2>&1; then
    tail -n 20 "$log"
    echo "try-fresh-machine.sh: debootstrap failed (log: $log)" >&2
    exit 1
fi
rm -f "$log"
echo "   made in $((SECONDS - start)) s"

# What the system needs from this machine to reach the archive: the name server, and apt's
# settings for getting there (a proxy, or this machine's view of the archive's dates).
cp /etc/resolv.conf "$root/etc/resolv.conf"
apt-config dump | grep -E '^Acquire::(http|https)::Proxy |^Acquire::Check-(Valid-Until|Date) ' \
    >"$root/etc/apt/apt.conf.d/99from-host" || true

for fs in proc sys dev dev/pts; do
    case $fs in
    proc) mount -t proc proc "$root/proc" ;;
    sys) mount -t sysfs sysfs "$root/sys" ;;
    *) mount --bind "/$fs" "$root/$fs" ;;
    esac
    mounts+=("$root/$fs")
done

user=newcomer
chroot "$root" useradd --create-home --shell /bin/bash "$user"
home="$root/home/$user"
git clone -q --no-hardlinks "$here" "$home/ombrel"
if [ -d "$shared" ]; then
    cp -a "$shared" "$home/shared"
fi
chroot "$root" chown -R "$user:$user" "/home/$user"
# Root's copy is the same clone, owned by root, as one who cloned it as root has it.
cp -a "$home/ombrel" "$root/root/ombrel"
[ ! -d "$home/shared" ] || cp -a "$home/shared" "$root/root/shared"
chroot "$root" chown -R root:root /root/ombrel
[ ! -d "$root/root/shared" ] || chroot "$root" chown -R root:root /root/shared

# A login shell as a new user has it: a clean environment, no display.
in_system() {
    local who=$1
    shift
    local home_dir=/root
    [ "$who" = root ] || home_dir=/home/$who
    chroot --userspec="$who:$who" "$root" /usr/bin/env -i HOME="$home_dir" USER="$who" \
        LOGNAME="$who" LANG=C.UTF-8 TERM=dumb PATH=/usr/local/bin:/usr/bin:/bin:/usr/sbin:/sbin \
        /bin/bash -c "cd ~/ombrel && $*"
}

# Runs in the system in the background and is waited for, so that a signal to this script is
# taken at once (and the cleanup ends what runs inside) rather than after the command ends.
run_in_system() {
    local out=$1
    shift
    in_system "$@" >"$out" 2>&1 &
    wait $!
}

echo "== $suite: scripts/test.sh as $user (not root, no sudo)"
set +e
run_in_system "$root/user.out" "$user" scripts/test.sh
status=$?
set -e
cat "$root/user.out"
if [ $status -ne 1 ] || ! grep -q "As root" "$root/user.out" ||
    [ -e "$root/home/$user/ombrel/build/CMakeCache.txt" ]; then
    echo "try-fresh-machine.sh: $suite: a user without sudo was not stopped at once, told what" \
        "to run as root (exit $status)" >&2
    exit 1
fi
passed "a user without root or sudo is told what to run, exit 1, nothing built"

# A build's warnings are not errors in the scripts; here any warning fails the try.
no_warnings() {
    if grep -E '(^|: )warning:' "$1"; then
        echo "try-fresh-machine.sh: $suite: the build of $2 warned" >&2
        exit 1
    fi
}

for command in scripts/demo.sh scripts/test.sh; do
    echo "== $suite: $command as root"
    start=$SECONDS
    out="$root/root.out"
    set +e
    run_in_system "$out" root "$command"
    status=$?
    set -e
    # The build's own lines are many; the installs, the failures and the end are what count.
    grep -vE '^\[[0-9]+/[0-9]+\] |^ *[0-9]+/[0-9]+ Test +#' "$out" | tail -n 60
    if [ $status -ne 0 ]; then
        echo "try-fresh-machine.sh: $suite: $command failed (exit $status)" >&2
        exit 1
    fi
    no_warnings "$out" "$command"
    passed "$command as root, in $((SECONDS - start)) s"
done

echo
printf '%s\n' "${results[@]}"
