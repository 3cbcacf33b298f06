#!/usr/bin/env bash
# Installs what the art scripts in tools/art need: Blender (run headless as
# `blender -b --python SCRIPT`) and the numpy its glTF exporter imports.
# A tools-only dependency: nothing here is needed to build, run or test the
# game, which reads the committed .glb and .png files in data/. Run it only to
# regenerate art (tools/art/build_all.sh).
#
#   tools/art_deps.sh           install whatever is missing
#   tools/art_deps.sh --check   list what is missing; exit 1 if anything is
set -euo pipefail

PACKAGES=(
    blender         # Debian 12 ships 3.4: meshes, armatures, skin weights, actions, glTF export
    python3-numpy   # the glTF exporter imports numpy
)

missing=()
for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [[ "${1:-}" == --check ]]; then
    ((${#missing[@]} == 0)) && exit 0
    printf '%s\n' "${missing[@]}"
    exit 1
fi
((${#missing[@]} == 0)) && exit 0

sudo=()
if [[ $(id -u) != 0 ]]; then
    if command -v sudo >/dev/null; then
        sudo=(sudo)
    else
        echo "art_deps: run as root: apt-get install -y --no-install-recommends ${missing[*]}" >&2
        exit 1
    fi
fi
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
