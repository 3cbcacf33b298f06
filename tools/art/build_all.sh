#!/usr/bin/env bash
# Regenerates every model and texture the art scripts make, then checks each
# .glb with the Khronos glTF validator.
#
#   tools/art/build_all.sh [--portraits] [--preview DIR]   (from anywhere)
#
# --portraits also renders the characters' pictures in data/sprites/characters
# (Cycles renders, not byte-identical between runs: only when a look changed).
#
# Needs tools/art_deps.sh (Blender, numpy); the check is tools/check_models.sh
# (node and npm). Previews (Cycles renders of each model, for looking at) go
# to DIR.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."

tools/art_deps.sh --check >/dev/null || {
    echo "build_all: Blender is missing: run tools/art_deps.sh" >&2
    exit 1
}
preview=()
portraits=()
while (($#)); do
    case "$1" in
        --preview)
            mkdir -p "$2"
            preview=(--preview "$(realpath "$2")")
            shift 2
            ;;
        --portraits)
            portraits=(--portraits data/sprites/characters)
            shift
            ;;
        *)
            echo "build_all: unknown option '$1'" >&2
            exit 2
            ;;
    esac
done

run() {
    # Blender prints its progress on stdout; keep only what went wrong and the files written.
    blender -b --factory-startup --python "$1" -- "${@:2}" "${preview[@]}" 2>&1 |
        grep -E "^wrote|Error|Traceback|^  File" | grep -v "Draco" || true
}

run tools/art/characters.py data/models/characters "${portraits[@]}"
run tools/art/course.py data

# The Khronos validator over every model, as CI runs it.
tools/check_models.sh
