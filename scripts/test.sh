#!/usr/bin/env bash
# Sets up, builds and runs every test: the plain build and the sanitizer build (the packaging
# tests among them), then the Android check.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
jobs=$(nproc 2>/dev/null || echo 2)

scripts/build.sh release
ctest --test-dir build/release --output-on-failure -j "$jobs"

scripts/build.sh asan
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build/asan --output-on-failure -j "$jobs"

# The Android build's files, checked as far as a desktop can (docs/ANDROID.md).
scripts/android_check.sh

echo "All tests passed (plain and sanitizer builds, the Android check)."
