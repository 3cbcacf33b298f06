#!/usr/bin/env bash
# Every art, model, texture and sound file under data/ must have its source
# named in data/LICENSES, and every entry there must still name a file: a
# new asset committed without its licence, or a stale line, fails here.
#
#   tools/check_licenses.sh DATA_DIR
# Entries are lines "data/PATH: source", PATH may hold shell wildcards.
set -euo pipefail
data=$1
licenses="$data/LICENSES"
[[ -f $licenses ]] || { echo "no $licenses" >&2; exit 1; }
root=$(dirname "$data")

mapfile -t patterns < <(grep -E '^data/[^:]+:' "$licenses" | cut -d: -f1)
mapfile -t files < <(cd "$root" && find data/models data/test/models data/textures data/sprites data/sounds -type f 2>/dev/null | sort)

status=0
for f in "${files[@]}"; do
    found=0
    for p in "${patterns[@]}"; do
        # shellcheck disable=SC2053 # the pattern is meant to glob
        if [[ $f == $p ]]; then found=1; break; fi
    done
    if ((!found)); then
        echo "data/LICENSES names no source for $f" >&2
        status=1
    fi
done
for p in "${patterns[@]}"; do
    found=0
    for f in "${files[@]}"; do
        # shellcheck disable=SC2053
        if [[ $f == $p ]]; then found=1; break; fi
    done
    if ((!found)); then
        echo "data/LICENSES: '$p' names no file" >&2
        status=1
    fi
done
exit $status
