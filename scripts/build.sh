#!/usr/bin/env bash
# Configures and builds one configuration: scripts/build.sh [release|asan] [extra cmake args...]
set -euo pipefail
cd "$(dirname "$0")/.."
kind=${1:-release}
shift || true
jobs=$(nproc 2>/dev/null || echo 2)
# Warnings fail the build here as in CI; a plain cmake configure leaves them warnings.
werror=${NEBULA_WERROR:-ON}
case "$kind" in
  release) dir=build/release; args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo) ;;
  asan)    dir=build/asan;    args=(-DCMAKE_BUILD_TYPE=Debug -DNEBULA_SANITIZE=ON -DNEBULA_BUILD_BENCH=OFF) ;;
  *) echo "unknown build kind: $kind (release or asan)" >&2; exit 2 ;;
esac
cmake -S . -B "$dir" -DNEBULA_WERROR="$werror" "${args[@]}" "$@" >/dev/null
cmake --build "$dir" -j "$jobs"
