#!/usr/bin/env bash
# Checks an installed tree, ROOT/usr/...: every file in its place and nothing else, the
# desktop entry and the AppStream metadata valid and naming each other, the icons real RGBA
# PNGs of their sizes, and the installed game running headless from there on the system's
# font, in an empty folder with a data folder of its own:
#   tests/packaging/check_tree.sh ROOT
set -euo pipefail
root=${1:?usage: check_tree.sh ROOT}
id=org.nebuladrones.NebulaDrones
sizes=(16 24 32 48 64 128 256 512)
fail() {
  echo "check_tree: $*" >&2
  exit 1
}

desktop=usr/share/applications/$id.desktop
metainfo=usr/share/metainfo/$id.metainfo.xml
expected=(usr/bin/nebula "$desktop" "$metainfo")
for s in "${sizes[@]}"; do expected+=("usr/share/icons/hicolor/${s}x${s}/apps/$id.png"); done
want=$(printf '%s\n' "${expected[@]}" | sort)
have=$(cd "$root" && find . ! -type d | sed 's|^\./||' | sort)
if [ "$want" != "$have" ]; then
  diff -u <(echo "$want") <(echo "$have") >&2 || true
  fail "the tree under $root is not the expected set of files (- missing, + unexpected)"
fi
[ -x "$root/usr/bin/nebula" ] || fail "usr/bin/nebula is not executable"

# The desktop entry: valid, starting the installed program, with the installed icon.
report=$(desktop-file-validate "$root/$desktop" 2>&1) || fail "desktop-file-validate: $report"
[ -z "$report" ] || fail "desktop-file-validate: $report"
exec_line=$(sed -n 's/^Exec=//p' "$root/$desktop")
[ "${exec_line%% *}" = nebula ] || fail "Exec= starts '${exec_line%% *}', not the installed nebula"
[ "$(sed -n 's/^Icon=//p' "$root/$desktop")" = "$id" ] || fail "Icon= is not $id"

# The metainfo: valid offline, launching that desktop entry.
report=$(appstreamcli validate --no-net "$root/$metainfo" 2>&1) || fail "appstreamcli rejects $metainfo: $report"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$root/$metainfo" ||
  fail "the metainfo does not launch $id.desktop"
grep -q "<binary>nebula</binary>" "$root/$metainfo" || fail "the metainfo does not provide the nebula binary"

# Icons: the PNG signature, then IHDR's width, height, bit depth and colour type (6: RGBA).
for s in "${sizes[@]}"; do
  png=$root/usr/share/icons/hicolor/${s}x${s}/apps/$id.png
  [ "$(od -An -tx1 -N8 "$png" | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "$png is not a PNG"
  read -r w h depth colour < <(od -An -tu1 -j16 -N10 "$png" |
    awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8, $9, $10}')
  [ "$w" = "$s" ] && [ "$h" = "$s" ] || fail "$png is ${w}x${h}, not ${s}x${s}"
  [ "$depth" = 8 ] && [ "$colour" = 6 ] || fail "$png is not 8-bit RGBA (depth $depth, colour type $colour)"
done

# The installed game, started as a player's would be: no build or source folder around,
# the font from the system (fonts-dejavu-core), progress in its XDG data folder.
work=$(mktemp -d "${TMPDIR:-/tmp}/nebula-tree.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/run" "$work/home"
play() {
  (cd "$work/run" && env -u NEBULA_FONT HOME="$work/home" XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache" \
    SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$root/usr/bin/nebula" "$@" </dev/null)
}
status=0
play --headless --level 1 --frames 60 >"$work/out" 2>"$work/err" || status=$?
[ "$status" -eq 0 ] || { cat "$work/err" >&2; fail "the installed game exited with status $status"; }
summary=$(tail -n 1 "$work/out")
[[ "$summary" =~ ^scene=[0-9]+\ name=\"[^\"]+\"\ time=1\.0\ taps=0\ types=0$ ]] ||
  fail "unexpected summary line from the installed game: '$summary'"
[ -s "$work/data/nebula-drones/prefs.json" ] || fail "the installed game saved nothing in \$XDG_DATA_HOME/nebula-drones"

status=0
play --headless --level 1 --frames 60 --screenshot "$work/shot.png@0.5" >"$work/out" 2>"$work/err" || status=$?
[ "$status" -eq 0 ] || { cat "$work/err" >&2; fail "the installed game's screenshot run exited with status $status"; }
if grep -i "font" "$work/err" >&2; then fail "the installed game did not find its font"; fi
[ -s "$work/shot.png" ] || fail "the installed game wrote no screenshot"
echo "check_tree: $root holds the game, its desktop entry, ${#sizes[@]} icons and its metainfo; the game runs: $summary"
