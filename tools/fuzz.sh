#!/usr/bin/env bash
# Builds the libFuzzer targets with clang-14 (AddressSanitizer and
# UndefinedBehaviorSanitizer on) in build/fuzz and runs each for a bounded
# time, starting from the seed inputs in fuzz/corpus/ where a target has them.
# A crash, a hang (10 s on one input), a leak or a sanitizer report leaves its
# input in build/fuzz/crashes/ and fails the script; turn it into a test.
#
#   tools/fuzz.sh [SECONDS_PER_TARGET] [TARGET...]   (default 20, every target below)
#
# Naming targets runs only those; "scenario" (the QA scenario reader, which
# links the whole runner and game) runs only when named. docs/building.md,
# "Fuzzing", says what each target reads.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
seconds="${1:-20}"
shift || true
build=build/fuzz
jobs="${PARKOUR_JOBS:-$(nproc)}"
targets=(json_text json_array device_settings remote_values remote_answers scene asset_files wav png model_loader
    device_profile prefs_store dialog_payload ad_journal service_sections)
[[ $# -gt 0 ]] && targets=("$@")

if ! command -v clang++-14 >/dev/null; then
    echo "fuzz: clang++-14 is missing (tools/deps.sh installs it)" >&2
    exit 1
fi
CXX=clang++-14 CC=clang-14 cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DPARKOUR_FUZZ=ON -DPARKOUR_TESTS=OFF -DPARKOUR_BENCH=OFF -DPARKOUR_UNITY="${PARKOUR_UNITY:-ON}" \
    -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined,fuzzer-no-link -fno-sanitize-recover=undefined -O1 -g" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
nice cmake --build "$build" -j"$jobs" --target "${targets[@]/%/_fuzz}"

mkdir -p "$build/crashes"
# Each fuzzer runs on one core: run as many at once as there are jobs, then
# show each one's closing lines in order.
run_one() {
    local target="$1" work="$build/corpus/$1" seeds=() rc=0
    [[ -d fuzz/corpus/$target ]] && seeds=("fuzz/corpus/$target")
    mkdir -p "$work"
    "$build/fuzz/${target}_fuzz" -max_total_time="$seconds" -max_len=65536 -timeout=10 \
        -artifact_prefix="$build/crashes/${target}-" "$work" "${seeds[@]}" >"$build/${target}.log" 2>&1 || rc=$?
    echo "$rc" >"$build/${target}.status"
}
for target in "${targets[@]}"; do
    while [[ $(jobs -rp | wc -l) -ge $jobs ]]; do wait -n || true; done
    echo "fuzz: $target for ${seconds}s"
    rm -f "$build/${target}.status"
    run_one "$target" &
done
wait
status=0
for target in "${targets[@]}"; do
    if [[ $(cat "$build/${target}.status" 2>/dev/null) == 0 ]]; then
        echo "fuzz: $target:"
    else
        echo "fuzz: $target FAILED (input in $build/crashes/, full log $build/${target}.log):"
        status=1
    fi
    tail -n 3 "$build/${target}.log"
done
exit "$status"
