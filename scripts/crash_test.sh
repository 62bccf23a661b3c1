#!/usr/bin/env bash
# Kills a process that keeps saving preferences, many times over, and checks that every
# finished save survives whole: scripts/crash_test.sh [kills=500]
# Uses the release build (NEBULA_BUILD_DIR points at another build folder instead).
set -euo pipefail
cd "$(dirname "$0")/.."
kills=${1:-500}
build=${NEBULA_BUILD_DIR:-}
if [ -z "$build" ]; then
  scripts/build.sh release
  build=build/release
fi
NEBULA_CRASH_KILLS="$kills" "$build/nebula_tests" --gtest_filter='PrefsCrash.*'
echo "Survived $kills kills."
