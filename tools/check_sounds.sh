#!/usr/bin/env bash
# Runs make_sounds into a scratch folder and compares with the committed
# sounds: a changed synthesis that was not rerun, or a sound file that no
# longer comes from the tool, fails here.
#
#   tools/check_sounds.sh MAKE_SOUNDS DATA_SOUNDS_DIR
set -euo pipefail
tool=$1
committed=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
"$tool" "$scratch"
if ! diff -r "$scratch" "$committed" >/dev/null; then
    echo "data/sounds differs from what make_sounds writes:" >&2
    diff -rq "$scratch" "$committed" >&2 || true
    echo "rerun: build/dev/tools/make_sounds data/sounds" >&2
    exit 1
fi
