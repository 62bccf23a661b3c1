#!/usr/bin/env bash
# Sets up, builds and runs the game: a window when there is a display, otherwise the
# headless autoplay demo, which prints a one-line summary and saves a screenshot.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh release >/dev/null
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec build/release/nebula "$@"
fi
mkdir -p out
exec build/release/nebula --headless --autoplay --screenshot out/autoplay.png@20 "$@"
