#!/usr/bin/env bash
# `cmake --install` of a build folder into a scratch root, checked by check_tree.sh:
#   tests/packaging/install_test.sh BUILD_DIR
# Exits 77 (skipped) when the validators are not installed (scripts/setup.sh installs them).
set -euo pipefail
build=${1:?usage: install_test.sh BUILD_DIR}
here=$(cd "$(dirname "$0")" && pwd)
for tool in desktop-file-validate appstreamcli; do
  if ! command -v "$tool" >/dev/null; then
    echo "install_test: skipped, no $tool (scripts/setup.sh installs it)"
    exit 77
  fi
done
root=$(mktemp -d "${TMPDIR:-/tmp}/nebula-install.XXXXXX")
trap 'rm -rf "$root"' EXIT
DESTDIR=$root cmake --install "$build" --prefix /usr >"$root.log" 2>&1 || {
  cat "$root.log" >&2
  rm -f "$root.log"
  echo "install_test: cmake --install failed" >&2
  exit 1
}
rm -f "$root.log"
bash "$here/check_tree.sh" "$root"
