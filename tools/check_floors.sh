#!/usr/bin/env bash
# Checks that code includes only the floors below it (docs/architecture.md,
# "Engine floors" and "Game floors"): every engine area its own headers and
# those of the areas it may use; every folder of the game (and the simulated
# back ends, the window and the sound out) its own headers, the engine's, and
# those of the folders it may use. Prints each wrong-way include as
# FILE:LINE: FOLDER may not include OTHER and exits 1; a folder with sources
# and no row is an error too, so a new folder gets its floor when it is made.
#
#   tools/check_floors.sh [--engine | --game] [SRC_DIR]
#
# --engine checks only SRC_DIR/engine, --game only the rest; the default is
# both. SRC_DIR is src/ beside this script; an ENGINE_DIR (a folder named
# engine) is still taken as --engine on that folder.
set -euo pipefail

mode=all
case "${1:-}" in
    --engine) mode=engine; shift ;;
    --game) mode=game; shift ;;
esac
src="${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/src}"
src="${src%/}"
if [[ $(basename "$src") == engine ]]; then
    mode=engine
    src="$(dirname "$src")"
fi

status=0

# ---- engine areas: what each may include of engine/.
declare -A engine_allowed=(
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
    [character]="core storage platform scene tween sdk world ui model animation render_model physics character"
    [android]="core android"
    [memory]="memory"
    [web]="core sdk web"
)

check_engine() {
    local engine="$src/engine" area other file line text
    for area in "${!engine_allowed[@]}"; do
        [[ -d $engine/$area ]] || continue
        while IFS=: read -r file line text; do
            [[ $text =~ \#include\ *\"engine/([a-z_]+)/ ]] || continue
            other="${BASH_REMATCH[1]}"
            if [[ " ${engine_allowed[$area]} " != *" $other "* ]]; then
                echo "$file:$line: $area may not include engine/$other (allowed: ${engine_allowed[$area]})"
                status=1
            fi
        done < <(grep -rnE '^\s*#\s*include\s*"engine/' "$engine/$area" || true)
    done
    local dir
    for dir in "$engine"/*/; do
        area="$(basename "$dir")"
        if [[ -z ${engine_allowed[$area]+x} ]] && find "$dir" -name '*.[ch]pp' | grep -q .; then
            echo "$dir: engine area '$area' has no entry in tools/check_floors.sh"
            status=1
        fi
    done
}

# ---- the folders above the engine: what each may include besides itself and
# engine/ (a sub-folder is a floor of its own: platform/dialogs is not
# platform). Lowest first; app, the program, may include everything.
ad_layer="ads/layer analytics ads/policy platform platform/dialogs"
declare -A game_allowed=(
    [sim/ads]=""
    [sim/android]=""
    [sim]="sim/ads sim/android"
    [render]=""
    [audio_out]=""
    [platform/dialogs]=""
    [platform]="platform/dialogs"
    [ads/policy]="platform platform/dialogs"
    [analytics]="ads/policy platform platform/dialogs"
    [ads/layer]="analytics ads/policy platform platform/dialogs"
    [platform/dialogs/rating]="$ad_layer"
    [shell]="$ad_layer"
    [ui/panels]="shell $ad_layer"
    [menu]="ui/panels shell platform/dialogs/rating $ad_layer"
    [ui/panels/screens]="menu ui/panels shell platform/dialogs/rating $ad_layer"
    [level]="ui/panels/screens menu ui/panels shell platform/dialogs/rating $ad_layer"
    [opponents]="level ui/panels/screens menu ui/panels shell platform/dialogs/rating $ad_layer"
)

# Sets `folder` to the folder with a row that holds PATH (relative to src/):
# the longest match, or nothing.
declare -A folder_memo=()
folder_of() {
    local path="$1" key
    if [[ -n ${folder_memo[$path]+x} ]]; then
        folder="${folder_memo[$path]}"
        return
    fi
    folder=""
    for key in "${!game_allowed[@]}" app; do
        if [[ $path == "$key" || $path == "$key"/* ]] && ((${#key} > ${#folder})); then folder="$key"; fi
    done
    folder_memo[$path]="$folder"
}

check_game() {
    local key file line text target other dir rel folder
    for key in "${!game_allowed[@]}"; do
        [[ -d $src/$key ]] || continue
        while IFS=: read -r file line text; do
            rel="${file#"$src"/}"
            folder_of "${rel%/*}"
            [[ $folder == "$key" ]] || continue  # a sub-folder's file: its own row
            [[ $text =~ \#\ *include\ *\"([a-z_/]+)/[a-zA-Z0-9_.]+\" ]] || continue
            target="${BASH_REMATCH[1]}"
            [[ $target == engine || $target == engine/* ]] && continue
            [[ -d $src/${target%%/*} ]] || continue  # not ours (a library's header)
            folder_of "$target"
            other="$folder"
            [[ $other == "$key" ]] && continue
            if [[ -z $other || " ${game_allowed[$key]} " != *" $other "* ]]; then
                echo "$file:$line: $key may not include ${other:-$target}/ (allowed: ${game_allowed[$key]:-only itself and engine/})"
                status=1
            fi
        done < <(grep -rnE '^\s*#\s*include\s*"' "$src/$key" --include='*.[ch]pp' || true)
    done
    while IFS= read -r dir; do
        rel="${dir#"$src"/}"
        [[ $rel == engine || $rel == engine/* || $rel == app || $rel == app/* ]] && continue
        find "$dir" -maxdepth 1 -name '*.[ch]pp' | grep -q . || continue
        if [[ -z ${game_allowed[$rel]+x} ]]; then
            echo "$dir: folder '$rel' has no row in tools/check_floors.sh (docs/architecture.md, \"Game floors\")"
            status=1
        fi
    done < <(find "$src" -mindepth 1 -type d)
}

[[ $mode == game ]] || check_engine
[[ $mode == engine ]] || check_game
exit "$status"
