#!/usr/bin/env bash
# The long run of the ad fuzzing (tests/ads/fuzz): seeded random ad scenarios
# through the whole game, the ad invariants after each, many more seeds than
# the test suite's 256. Builds the test program in build/test if needed and
# runs the seeds in PARKOUR_JOBS parallel parts (default 4).
#
#   tools/ad_fuzz.sh [SEEDS] [FIRST]     (default: 5000 seeds from 1)
#   tools/ad_fuzz.sh --print N           (writes seed N's scenario to build/ad_fuzz/seed_N.json)
#
# Each failing seed's scenario is written to build/ad_fuzz/seed_N.json (the
# first few are printed as well); run one with
#   build/test/src/app/parkour --headless --scenario build/ad_fuzz/seed_N.json --journal j.jsonl
#   build/test/src/app/parkour --check-ad-journal j.jsonl
# Exits non-zero when any seed failed.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
print=""
if [[ ${1:-} == --print ]]; then
    print="${2:-}"
    [[ $print =~ ^[0-9]+$ ]] || { echo "ad_fuzz: --print takes a seed (a whole number)" >&2; exit 2; }
    set --
fi
seeds="${1:-5000}"
first="${2:-1}"
parts="${PARKOUR_JOBS:-4}"
[[ $seeds =~ ^[0-9]+$ && $first =~ ^[0-9]+$ && $parts =~ ^[1-9][0-9]*$ ]] || {
    echo "ad_fuzz: SEEDS, FIRST and PARKOUR_JOBS are whole numbers" >&2
    exit 2
}
program=build/test/tests/ads/fuzz/ads_fuzz_tests
if [[ ! -d build/test ]]; then
    cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
        -DPARKOUR_TESTS=ON -DPARKOUR_BENCH=OFF -DPARKOUR_UNITY=ON >/dev/null
fi
cmake --build build/test --target ads_fuzz_tests -j"$parts" -- --quiet

out="$PWD/build/ad_fuzz"
mkdir -p "$out"
if [[ -n $print ]]; then
    PARKOUR_AD_FUZZ_PRINT="$print" PARKOUR_AD_FUZZ_OUT="$out" "$program" --gtest_brief=1 \
        --gtest_filter='AdScenarioGenerator.WritesOneSeedsScenarioWhenAskedTo' | grep '^seed'
    exit 0
fi
export PARKOUR_AD_FUZZ_SEEDS="$seeds" PARKOUR_AD_FUZZ_FIRST="$first" PARKOUR_AD_FUZZ_PARTS="$parts"
export PARKOUR_AD_FUZZ_OUT="$out"
echo "ad_fuzz: seeds $first to $((first + seeds - 1)) in $parts parts; failing scenarios go to build/ad_fuzz/"
started=$SECONDS
pids=()
for ((part = 0; part < parts; part++)); do
    "$program" --gtest_brief=1 --gtest_filter="Seeds/AdFuzz.*/$part" >"$out/part_$part.log" 2>&1 &
    pids+=($!)
done
status=0
for ((part = 0; part < parts; part++)); do
    if ! wait "${pids[$part]}"; then
        status=1
        echo "ad_fuzz: part $part failed (build/ad_fuzz/part_$part.log):"
        grep -E "seeds failed|^seed [0-9]+:" "$out/part_$part.log" | head -5 || true
    fi
done
echo "ad_fuzz: $seeds seeds in $((SECONDS - started)) s: $([[ $status -eq 0 ]] && echo "all clean" || echo "FAILED")"
exit "$status"
