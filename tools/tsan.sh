#!/usr/bin/env bash
# Builds the tests of the threaded parts with ThreadSanitizer in build/tsan and
# runs them: the SDK queue and the simulated services with the game code on top
# of them, the direct ad-network controller's request queue, the Android UI
# thread, the dialog hand-off, the web client's request threads and the sound
# hand-over to the audio device's thread. Only those test programs are built.
#
#   tools/tsan.sh
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
build=build/tsan
jobs="${PARKOUR_JOBS:-$(nproc)}"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPARKOUR_TESTS=ON -DPARKOUR_BENCH=OFF \
    -DPARKOUR_TSAN=ON -DPARKOUR_UNITY="${PARKOUR_UNITY:-ON}" >/dev/null
nice cmake --build "$build" -j"$jobs" --target services_tests analytics_tests ads_layer_tests android_bridge_tests game_platform_tests audio_out_tests
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1"
"$build/tests/services/services_tests" --gtest_brief=1
"$build/tests/analytics/analytics_tests" --gtest_brief=1
"$build/tests/ads/layer/ads_layer_tests" --gtest_brief=1 --gtest_filter='OrvoAdmobThreads.*:OrvoAdmobQueue.*'
# Of the platform programs, the suites that cross threads.
threaded='JavaBridge.*:SimAndroid.*:NativePopups.*:HttpClient.*:GameRun.*'
"$build/tests/platform/android_bridge_tests" --gtest_brief=1 --gtest_filter="$threaded"
"$build/tests/platform/game_platform_tests" --gtest_brief=1 --gtest_filter="$threaded"
# The mixing output's two threads, and SDL's own callback thread (its dummy driver).
"$build/tests/audio_out/audio_out_tests" --gtest_brief=1
