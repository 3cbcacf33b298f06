#!/usr/bin/env bash
# Checks that every engine area includes only its own headers and those of
# the floors below it (docs/architecture.md, "Engine floors"). Prints each
# wrong-way include as FILE:LINE: AREA may not include engine/OTHER and exits 1.
#
#   tools/check_floors.sh [ENGINE_DIR]   (default: src/engine beside this script)
set -euo pipefail

engine="${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/src/engine}"

declare -A allowed=(
    [core]="core"
    [storage]="core storage"
    [platform]="core platform"
    [scene]="core scene"
    [tween]="core tween"
    [sdk]="core sdk"
    [world]="core storage platform scene tween sdk world"
    [ui]="core storage platform scene tween sdk world ui"
    [animation]="core storage platform scene tween sdk world animation"
    [model]="core model"
    [render_model]="core storage platform scene tween sdk world model animation render_model"
    [audio]="core storage platform scene tween sdk world audio"
    [physics]="core storage platform scene tween sdk world model animation render_model physics"
    [character]="core storage platform scene tween sdk world model animation render_model physics character"
    [android]="core android"
    [memory]="memory"
    [web]="core sdk web"
)

status=0
for area in "${!allowed[@]}"; do
    [[ -d $engine/$area ]] || continue
    while IFS=: read -r file line text; do
        [[ $text =~ \#include\ *\"engine/([a-z_]+)/ ]] || continue
        other="${BASH_REMATCH[1]}"
        if [[ " ${allowed[$area]} " != *" $other "* ]]; then
            echo "$file:$line: $area may not include engine/$other (allowed: ${allowed[$area]})"
            status=1
        fi
    done < <(grep -rnE '^\s*#\s*include\s*"engine/' "$engine/$area" || true)
done
for dir in "$engine"/*/; do
    area="$(basename "$dir")"
    if [[ -z ${allowed[$area]+x} ]] && find "$dir" -name '*.[ch]pp' | grep -q .; then
        echo "$dir: engine area '$area' has no entry in tools/check_floors.sh"
        status=1
    fi
done
exit "$status"
