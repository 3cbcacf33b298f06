#!/usr/bin/env bash
# Plays a few frames of the game in a real window on a virtual X display
# (xvfb-run), takes a screenshot and quits: `./run --window` works on a machine
# with no screen. Then checks that a frame in a window shows what a screenshot
# of it reads back (render_tests' WindowFrame cases, which need a display).
# Plays the programs of BUILD_DIR (default build/test, which ./test built), so
# nothing is compiled again.
#
#   .ci/window_check.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
build="${1:-build/test}"
out="$build/window-check"
if [[ ! -f $build/CMakeCache.txt ]]; then
    echo "window: $build is not a configured build directory (run ./test first)" >&2
    exit 1
fi
rm -rf "$out"
mkdir -p "$out"

fail() {
    echo "window: $*" >&2
    [[ -f $out/journal.jsonl ]] && tail -n 5 "$out/journal.jsonl" >&2
    exit 1
}

status=0
PARKOUR_BUILD="$build" timeout 120 xvfb-run -a ./run --window --scenario .ci/window_check.json \
    --journal "$out/journal.jsonl" --screenshots "$out" --data-dir "$out/data" >"$out/output.txt" 2>&1 || status=$?
[[ $status -eq 0 ]] || { cat "$out/output.txt" >&2; fail "./run --window exited $status"; }
# The game falls back to playing without a window when none opens: that is a failure here.
! grep -q 'Cannot open a window' "$out/journal.jsonl" "$out/output.txt" || fail "no window opened under Xvfb"
[[ $(head -c 8 "$out/window.png" 2>/dev/null | od -An -tx1 | tr -d ' \n') == 89504e470d0a1a0a ]] ||
    fail "no PNG screenshot at $out/window.png"
# What the window shows is what a screenshot of the same frame reads back
# (the window draws its frames straight into its own framebuffer).
frame_log="$out/window_frame_test.txt"
PARKOUR_WINDOW_TESTS=1 timeout 120 xvfb-run -a -s "-screen 0 1280x720x24" "$build/tests/render/render_tests" \
    --gtest_filter='WindowFrame.*' >"$frame_log" 2>&1 || { cat "$frame_log" >&2; fail "the window frame tests failed"; }
! grep -q '^\[  SKIPPED \]' "$frame_log" || { cat "$frame_log" >&2; fail "the window frame tests skipped"; }
echo "window: played in a window under Xvfb, screenshot $out/window.png; the window shows what screenshots show"
