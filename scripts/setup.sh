#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the benchmarks need (the packaging
# checks included: CPack's Debian helpers, the desktop-entry, AppStream and XML validators,
# and the C++ library of the Android check).
# Does nothing when everything is already there; uses sudo only when not root.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev
  nlohmann-json3-dev libcli11-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libbox2d-dev
  fonts-dejavu-core
  xvfb xauth
  clang libclang-rt-14-dev
  dpkg-dev file desktop-file-utils appstream libxml2-utils
  libc++-14-dev libc++abi-14-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  sudo=()
else
  sudo=(sudo)
fi
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
