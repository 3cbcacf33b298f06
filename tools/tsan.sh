#!/usr/bin/env bash
# Builds the tests of the threaded parts (the SDK queue and the simulated
# services, and the game code on top of them) with ThreadSanitizer in
# build/tsan and runs them.
#
#   tools/tsan.sh
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
build=build/tsan
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPARKOUR_BENCH=OFF -DPARKOUR_PCH=OFF \
    -DCMAKE_CXX_FLAGS="-fsanitize=thread -O1 -g1" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread" >/dev/null
nice cmake --build "$build" -j5 --target services_tests analytics_tests
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1"
"$build/tests/services/services_tests" --gtest_brief=1
"$build/tests/analytics/analytics_tests" --gtest_brief=1
