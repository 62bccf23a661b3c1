#!/usr/bin/env bash
# How evenly the window presents at a forced rate on a display without vsync (Xvfb):
# scripts/present_pacing.sh [seconds] [rates...]   (default: 10 s at 120 and 144 Hz)
# Each rate plays level 1 in a window for that long and prints the window's own summary of
# the intervals between presents (mean, standard deviation, shortest and longest).
set -euo pipefail
cd "$(dirname "$0")/.."
bin=${NEBULA_BIN:-build/release/nebula}
seconds=${1:-10}
shift || true
rates=("$@")
[ ${#rates[@]} -gt 0 ] || rates=(120 144)
command -v xvfb-run >/dev/null || { echo "xvfb-run is missing: apt-get install -y xvfb xauth" >&2; exit 2; }
[ -x "$bin" ] || { echo "$bin is missing: build first (scripts/build.sh release)" >&2; exit 2; }
for hz in "${rates[@]}"; do
  data=$(mktemp -d)
  out=$(NEBULA_PRESENT_HZ=$hz SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x1024x24" \
        "$bin" --verbose --level 1 --seconds "$seconds" --data-dir "$data" 2>&1 || true)
  rm -rf "$data"
  line=$(grep -o 'presents every.*' <<<"$out" || true)
  frames=$(grep -o '[0-9]* frames drawn in [0-9.]* s' <<<"$out" || true)
  if [ -z "$line" ]; then
    echo "$hz Hz: no summary; the run said:" >&2
    grep -v '^ALSA' <<<"$out" | tail -5 >&2
    exit 1
  fi
  echo "$hz Hz (target $(awk -v h="$hz" 'BEGIN { printf "%.3f", 1000 / h }') ms): $line; $frames"
done
