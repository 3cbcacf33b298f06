#!/usr/bin/env bash
# The SHA-256 of the journal of the pinned scenario (data/scenarios/demo.json),
# run as tests/app/journal_digest_test.cpp runs it: from an empty folder, the
# scenario copied in as demo.json, data folder "data", journal "journal.jsonl",
# so no path of the machine gets into the journal.
#
#   tools/journal_digest.sh [--pin] [BUILD_DIR]
#
# BUILD_DIR is build/test (default) or build/asan (which must give the same
# bytes). With --pin the digest goes into tests/app/journal_digests.txt, which
# both builds' tests check. Re-pin only when the game's behaviour changes on
# purpose, and say why in the commit.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
pin=0
if [[ ${1:-} == --pin ]]; then
    pin=1
    shift
fi
build="$(cd "${1:-$root/build/test}" && pwd)"
program="$build/src/app/parkour"
[[ -x $program ]] || { echo "journal_digest: no $program: build it first" >&2; exit 2; }
flavour=plain
grep -q '^PARKOUR_SANITIZE:BOOL=ON' "$build/CMakeCache.txt" && flavour=sanitized

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp "$root/data/scenarios/demo.json" "$work/demo.json"
(cd "$work" && PARKOUR_DATA="$root/data" "$program" --headless --scenario demo.json --data-dir data \
    --journal journal.jsonl >/dev/null 2>&1)
digest="$(sha256sum "$work/journal.jsonl" | cut -d' ' -f1)"

if [[ $pin -eq 1 ]]; then
    file="$root/tests/app/journal_digests.txt"
    sed -i "s/^digest .*/digest $digest/" "$file"
    echo "$flavour $digest -> ${file#"$root"/}"
else
    echo "$flavour $digest"
fi
