#!/usr/bin/env bash
# Checks every glTF model shipped in data/ (.glb and .gltf) with the Khronos
# glTF validator, the npm package gltf-validator at the version the lock file
# pins, installed into build/gltf_validator on first use. Fails when any file
# has a validator error. CI runs it; run it after adding or re-exporting a
# model.
#
#   tools/check_models.sh [FILE...]   (default: every model under data/)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
dir=build/gltf_validator
if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
    echo "check_models: node and npm are needed (Debian: apt-get install nodejs npm)" >&2
    exit 1
fi
if ! cmp -s tools/gltf_validator/package-lock.json "$dir/package-lock.json" 2>/dev/null ||
    [[ ! -d $dir/node_modules/gltf-validator ]]; then
    mkdir -p "$dir"
    cp tools/gltf_validator/package.json tools/gltf_validator/package-lock.json "$dir/"
    (cd "$dir" && npm ci --no-audit --no-fund --loglevel=error >/dev/null)
fi
files=("$@")
if [[ ${#files[@]} -eq 0 ]]; then
    mapfile -t files < <(find data -type f \( -name '*.glb' -o -name '*.gltf' \) | sort)
fi
if [[ ${#files[@]} -eq 0 ]]; then
    echo "check_models: no models under data/"
    exit 0
fi
NODE_PATH="$PWD/$dir/node_modules" node tools/gltf_validator/check.js "${files[@]}"
