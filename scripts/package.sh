#!/usr/bin/env bash
# Builds the release configuration and turns its install into a .deb with CPack:
#   scripts/package.sh            ->  build/release/packages/nebula-drones_VERSION_ARCH.deb
# Its Depends are what the game uses at run time: SDL2, SDL2_ttf, SDL2_image and the C++
# runtime (found by dpkg-shlibdeps from the binary) and fonts-dejavu-core (the font it opens).
# Install it with `apt install ./build/release/packages/nebula-drones_*.deb`.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh release >/dev/null
rm -f build/release/packages/*.deb
(cd build/release && cpack -G DEB >/dev/null)
deb=$(ls build/release/packages/*.deb)
echo "$deb"
dpkg-deb -f "$deb" Package Version Architecture Depends
