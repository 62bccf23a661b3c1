#!/usr/bin/env bash
# Screenshots of the high-contrast look: enemy shots on each planet's sky with the switch on
# and off, at the same moment of the same seeded run (a drone left alone, shot at ~10 s), and
# the pause screen with the switch.
#   scripts/contrast_shots.sh [out=docs/screenshots] [levels=1 11 21 31 41]
# Look at every picture before committing it.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-docs/screenshots}
shift || true
levels=("$@")
[ ${#levels[@]} -gt 0 ] || levels=(1 11 21 31 41)
bin=${NEBULA_BIN:-build/release/nebula}
[ -x "$bin" ] || { echo "$bin is missing: build first (scripts/build.sh release)" >&2; exit 2; }
mkdir -p "$out"
work=$(mktemp -d "${TMPDIR:-/tmp}/nebula-contrast.XXXXXX")
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

# A returning player's save with the switch as given.
saved() {
  local dir=$work/$1
  mkdir -p "$dir"
  cat >"$dir/prefs.json" <<JSON
{"format":1,"values":{"IsFirstTimeConscent":{"int":1},"FirstTime":{"int":1},"TutorialLevel":{"int":1},
"levelCleared":{"int":49},"LastReward":{"int":1},"LastRewardTime":{"string":"2027-01-05T09:00:00.0000000+00:00"},
"highContrastBullets":{"int":$2}}}
JSON
  echo "$dir"
}

for level in "${levels[@]}"; do
  for contrast in 0 1; do
    name=$([ "$contrast" = 1 ] && echo on || echo off)
    "$bin" --headless --now 2027-01-05T10:00:00 --level "$level" --seed 1 --data-dir "$(saved "l$level-$name" "$contrast")" \
      --screenshot "$out/contrast-$name-level$level.png@10" >/dev/null
  done
done
"$bin" --headless --now 2027-01-05T10:00:00 --level 41 --seed 1 --data-dir "$(saved pause 0)" \
  --tap HUD/PauseButton@9 --tap PausePanel/Panel/HighContrast@9.5 --screenshot "$out/contrast-pause.png@10" >/dev/null
echo "Screenshots in $out: look at each before committing."
