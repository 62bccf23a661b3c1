#!/usr/bin/env bash
# Runs the thread hand-over's tests under ThreadSanitizer: scripts/tsan.sh [repeat=20]
# Builds the queue, the service thread, the engine they drain into and their tests with
# -fsanitize=thread into build/tsan (the rest of the game has no threads of its own to check).
set -euo pipefail
cd "$(dirname "$0")/.."
repeat=${1:-20}
out=${NEBULA_TSAN_DIR:-build/tsan}
cxx=${CXX:-g++}
mkdir -p "$out"

"$cxx" -std=c++20 -O1 -g -fsanitize=thread -fno-omit-frame-pointer -Wall -Wextra -Werror -I . \
  platform/services/MainThreadQueue.cpp platform/services/ServiceWorker.cpp \
  platform/engine/*.cpp platform/prefs/*.cpp \
  tests/services_platform/MainThreadQueueTest.cpp tests/services_platform/ServiceWorkerTest.cpp \
  -lgtest -lgtest_main -pthread -o "$out/handover_tests"

TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 "$out/handover_tests" --gtest_repeat="$repeat" --gtest_brief=1
echo "Hand-over tests clean under ThreadSanitizer ($repeat runs)."
