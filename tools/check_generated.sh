#!/usr/bin/env bash
# Runs an asset tool into a scratch folder and compares with the files it
# wrote that are committed: a changed tool that was not rerun, or a file in
# the folder that no longer comes from the tool, fails here. Used for the
# synthesised sounds (make_sounds, data/sounds) and the UI art (make_ui_art,
# data/sprites/ui).
#
#   tools/check_generated.sh TOOL COMMITTED_DIR
set -euo pipefail
tool=$1
committed=$2
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# A path as the rerun hint gives it: from the repository root when inside it.
shown() {
    local p
    p=$(realpath -m "$1")
    if [[ $p == "$root"/* ]]; then echo "${p#"$root"/}"; else echo "$p"; fi
}
name=$(basename "$tool")
dir=$(shown "$committed")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
"$tool" "$scratch"
if ! diff -r "$scratch" "$committed" >/dev/null; then
    echo "$dir differs from what $name writes:" >&2
    diff -rq "$scratch" "$committed" >&2 || true
    echo "rerun: $(shown "$tool") $dir" >&2
    exit 1
fi
