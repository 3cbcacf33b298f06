#!/usr/bin/env bash
# Builds the libFuzzer targets with clang-14 (AddressSanitizer and
# UndefinedBehaviorSanitizer on) in build/fuzz and runs each for a bounded
# time, starting from the seed inputs in fuzz/corpus/ where a target has them.
# A crash leaves its input in build/fuzz/crashes/ and fails the script; turn it
# into a test.
#
#   tools/fuzz.sh [SECONDS_PER_TARGET]   (default 20)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
seconds="${1:-20}"
build=build/fuzz
targets=(device_settings remote_values json_array dialog_payload)

if ! command -v clang++-14 >/dev/null; then
    echo "fuzz: clang++-14 is missing (tools/deps.sh installs it)" >&2
    exit 1
fi
CXX=clang++-14 CC=clang-14 cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DPARKOUR_FUZZ=ON -DPARKOUR_TESTS=OFF -DPARKOUR_BENCH=OFF -DPARKOUR_PCH=OFF \
    -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined,fuzzer-no-link -fno-sanitize-recover=undefined -O1 -g" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
nice cmake --build "$build" -j5 --target "${targets[@]/%/_fuzz}"

mkdir -p "$build/crashes"
for target in "${targets[@]}"; do
    work="$build/corpus/$target"
    seeds=()
    [[ -d fuzz/corpus/$target ]] && seeds=("fuzz/corpus/$target")
    mkdir -p "$work"
    echo "fuzz: $target for ${seconds}s"
    "$build/fuzz/${target}_fuzz" -max_total_time="$seconds" -max_len=65536 -timeout=10 \
        -artifact_prefix="$build/crashes/${target}-" "$work" "${seeds[@]}" 2>&1 | tail -n 3
done
