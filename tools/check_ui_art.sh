#!/usr/bin/env bash
# Runs make_ui_art into a scratch folder and compares with the committed UI
# art: a changed drawing that was not rerun, or a file in data/sprites/ui that
# no longer comes from the tool, fails here.
#
#   tools/check_ui_art.sh MAKE_UI_ART DATA_SPRITES_UI_DIR
set -euo pipefail
tool=$1
committed=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
"$tool" "$scratch"
if ! diff -r "$scratch" "$committed" >/dev/null; then
    echo "data/sprites/ui differs from what make_ui_art writes:" >&2
    diff -rq "$scratch" "$committed" >&2 || true
    echo "rerun: build/test/tools/make_ui_art data/sprites/ui" >&2
    exit 1
fi
