#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for a share of the given total time:
#   scripts/fuzz.sh BUILD_DIR [TOTAL_SECONDS]
# A finding (crash, sanitizer report, timeout) fails the run and leaves the input in BUILD_DIR/findings.
set -euo pipefail
dir=${1:?usage: fuzz.sh BUILD_DIR [TOTAL_SECONDS]}
total=${2:-60}
mapfile -t targets < <(find "$dir" -maxdepth 1 -type f -executable -name 'fuzz_*' | sort)
[ ${#targets[@]} -gt 0 ] || { echo "no fuzz targets in $dir"; exit 0; }
each=$(( total / ${#targets[@]} ))
[ "$each" -ge 5 ] || each=5
mkdir -p "$dir/findings"
status=0
for t in "${targets[@]}"; do
    name=$(basename "$t")
    corpus="$dir/corpus/$name"
    mkdir -p "$corpus"
    echo "-- $name: ${each}s"
    if ! "$t" "$corpus" -max_total_time="$each" -timeout=5 -rss_limit_mb=2048 \
            -artifact_prefix="$dir/findings/$name-" -print_final_stats=0 >"$dir/findings/$name.log" 2>&1; then
        echo "FINDING in $name:"; tail -n 40 "$dir/findings/$name.log"; status=1
    else
        grep -E '^(#[0-9]+.*DONE|Done)' "$dir/findings/$name.log" | tail -n 1 || true
    fi
done
exit $status
