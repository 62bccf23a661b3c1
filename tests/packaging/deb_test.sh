#!/usr/bin/env bash
# Builds the .deb of a build folder with CPack, checks its control fields (the Debian
# packages the game uses at run time, each a package dpkg knows), unpacks it into a scratch
# root and checks that tree with check_tree.sh, the installed game's run included:
#   tests/packaging/deb_test.sh BUILD_DIR
# Exits 77 (skipped) when CPack's Debian helpers or the validators are missing.
set -euo pipefail
build=${1:?usage: deb_test.sh BUILD_DIR}
here=$(cd "$(dirname "$0")" && pwd)
for tool in cpack dpkg-deb dpkg-shlibdeps file desktop-file-validate appstreamcli; do
  if ! command -v "$tool" >/dev/null; then
    echo "deb_test: skipped, no $tool (scripts/setup.sh installs it)"
    exit 77
  fi
done
fail() {
  echo "deb_test: $*" >&2
  exit 1
}
work=$(mktemp -d "${TMPDIR:-/tmp}/nebula-deb.XXXXXX")
trap 'rm -rf "$work"' EXIT
cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; fail "cpack failed"; }
debs=("$work"/out/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no single .deb: ${debs[*]}"
deb=${debs[0]}

[ "$(dpkg-deb -f "$deb" Package)" = nebula-drones ] || fail "Package is not nebula-drones"
[ "$(dpkg-deb -f "$deb" Architecture)" = "$(dpkg --print-architecture)" ] || fail "Architecture is not this machine's"
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "Section is not games"
depends=$(dpkg-deb -f "$deb" Depends)
# "libc6 (>= 2.34), libsdl2-2.0-0 (>= 2.0.12)" -> one package name a line
names=$(echo "$depends" | tr ',|' '\n\n' | sed 's/(.*)//; s/:any//; s/[[:space:]]//g' | grep -v '^$' | sort -u)
for need in libsdl2-2.0-0 libsdl2-ttf-2.0-0 libsdl2-image-2.0-0 fonts-dejavu-core libstdc++6 libc6; do
  grep -qx "$need" <<<"$names" || fail "Depends lacks $need: $depends"
done
# Every dependency is a real Debian package (installed here, since the game was built here).
for name in $names; do
  dpkg-query -W -f='${Status}' "$name" 2>/dev/null | grep -q "install ok installed" ||
    fail "Depends names $name, which is no installed package"
done

dpkg-deb -x "$deb" "$work/root"
bash "$here/check_tree.sh" "$work/root"
echo "deb_test: $(basename "$deb") depends on: $depends"
