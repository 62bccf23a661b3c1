#!/usr/bin/env bash
# Installs what bench/run.sh measures with besides the build's own packages: SDL's sprite test
# (the drawing anchor), Xvfb (the window figures) and perf (the profiles). Run as root.
set -euo pipefail
apt-get update
apt-get install -y libsdl2-tests xvfb linux-perf valgrind
