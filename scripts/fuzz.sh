#!/usr/bin/env bash
# Fuzzes the prefs.json reader: scripts/fuzz.sh [seconds=60] [extra libFuzzer flags...]
# Builds tools/fuzz/prefs_fuzz.cpp with clang's libFuzzer, ASan and UBSan into build/fuzz and
# runs it on a scratch copy of tools/fuzz/corpus; crashes land in build/fuzz/findings.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
out=${NEBULA_FUZZ_DIR:-build/fuzz}
cxx=${CXX_FUZZ:-clang++}
mkdir -p "$out/corpus" "$out/findings"

"$cxx" -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -fno-omit-frame-pointer -I . \
  tools/fuzz/prefs_fuzz.cpp platform/prefs/PrefsFormat.cpp \
  -o "$out/prefs_fuzz"

# new inputs go to the scratch corpus; the seeds in the tree stay as they are
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  "$out/prefs_fuzz" "$out/corpus" tools/fuzz/corpus \
  -dict=tools/fuzz/prefs.dict -max_total_time="$seconds" -max_len=8192 -timeout=10 -rss_limit_mb=2048 \
  -artifact_prefix="$out/findings/" -print_final_stats=1 "$@"
