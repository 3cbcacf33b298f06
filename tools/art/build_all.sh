#!/usr/bin/env bash
# Regenerates every model and texture the art scripts make, then checks each
# .glb with the Khronos glTF validator.
#
#   tools/art/build_all.sh [--preview DIR]      (from the repository root)
#
# Needs tools/art_deps.sh (Blender, numpy) and, for the check, the npm package
# gltf-validator reachable through NODE_PATH (or installed in build/node).
# Previews (Cycles renders of each model, for looking at) go to DIR.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."

tools/art_deps.sh --check >/dev/null || {
    echo "build_all: Blender is missing: run tools/art_deps.sh" >&2
    exit 1
}
preview=()
if [[ "${1:-}" == --preview ]]; then
    mkdir -p "$2"
    preview=(--preview "$(realpath "$2")")
fi

run() {
    # Blender prints its progress on stdout; keep only what went wrong and the files written.
    blender -b --factory-startup --python "$1" -- "${@:2}" "${preview[@]}" 2>&1 |
        grep -E "^wrote|Error|Traceback|^  File" | grep -v "Draco" || true
}

run tools/art/characters.py data/models/characters --portraits data/sprites/characters
[[ -f tools/art/course.py ]] && run tools/art/course.py data

if [[ -d build/node/node_modules/gltf-validator ]]; then
    export NODE_PATH="$PWD/build/node/node_modules${NODE_PATH:+:$NODE_PATH}"
fi
if ! node -e 'require("gltf-validator")' 2>/dev/null; then
    echo "build_all: models written; to check them: npm install --prefix build/node gltf-validator" >&2
    exit 1
fi
mapfile -t models < <(find data/models -name '*.glb' | sort)
node tools/art/validate.js "${models[@]}"
