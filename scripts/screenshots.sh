#!/usr/bin/env bash
# Takes the README's screenshots the way a player reaches each screen: headless runs driven
# by --tap, with --screenshot at the moment the screen is up.
#   scripts/screenshots.sh [out=docs/screenshots] [build=build/release]
# Look at every picture before committing it.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-docs/screenshots}
build=${2:-build/release}
[ "$build" = build/release ] && scripts/build.sh release >/dev/null
bin=$build/nebula
mkdir -p "$out"
work=$(mktemp -d "${TMPDIR:-/tmp}/nebula-shots.XXXXXX")
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
now=2027-01-05T10:00:00

# A save that has accepted the consent, seen the story and done the tutorial, with a wallet;
# its daily reward was claimed an hour before `now`.
saved() {
  local dir=$work/$1
  mkdir -p "$dir"
  cat >"$dir/prefs.json" <<EOF
{"format":1,"values":{"IsFirstTimeConscent":{"int":1},"FirstTime":{"int":1},"TutorialLevel":{"int":1},
"coins":{"int":${2:-3200}},"gems":{"int":${3:-24}},"levelCleared":{"int":${4:-12}},"levelNo":{"int":${4:-12}},
"purchasedDronesNo_1":{"int":1},"dronesLevelOfNo_0":{"int":1},
"LastReward":{"int":1},"LastRewardTime":{"string":"2027-01-05T09:00:00.0000000+00:00"}}}
EOF
  echo "$dir"
}

run() { "$bin" --headless --now "$now" "$@" >/dev/null; }

# The first run: consent, the splash, the story, the first day's reward.
fresh=$work/fresh
mkdir -p "$fresh"
run --data-dir "$fresh" --screenshot "$out/consent.png@0.5" --tap Consent/Panel/Accept@1 \
  --screenshot "$out/splash.png@4" --screenshot "$out/cutscene-attack.png@42" \
  --screenshot "$out/cutscene-line.png@72" --tap Skip@72.5 \
  --screenshot "$out/daily-before.png@73.5" --tap DailyRewardsPanel/Panel/Claim@74 \
  --screenshot "$out/daily-after.png@75"

# The menu.
d=$(saved menu)
run --data-dir "$d" --screenshot "$out/home.png@18" \
  --tap HangarButton@18.5 --tap Panels/Hangar/Drones/Entries/Drone-2@19 --screenshot "$out/hangar-drones.png@22" \
  --tap Panels/Hangar/StoreTab@22.5 --screenshot "$out/hangar-store.png@23" --tap Panels/Hangar/TopBar/Back@23.5 \
  --tap ProfileButton@24 --screenshot "$out/profile.png@24.5" --tap Panels/ProfilePanel/Panel/Close@25 \
  --tap PlayButton@25.5 --screenshot "$out/map.png@31" \
  --tap Screens/Map/Planets/Planet-0@31.5 --screenshot "$out/map-planet1.png@32" \
  --tap Screens/Map/Planets/Planet-1@32.5 --tap Level-12@33 --screenshot "$out/briefing.png@33.5"

# Levels, played by the bot.
d=$(saved level1)
run --data-dir "$d" --level 1 --seed 1 --autoplay --screenshot "$out/opening.png@4"
d=$(saved power9)
run --data-dir "$d" --level 8 --seed 1 --autoplay --power 9 --screenshot "$out/busy-power9.png@19"
d=$(saved boss)
run --data-dir "$d" --level 5 --seed 3 --autoplay --screenshot "$out/boss-level5.png@160"
d=$(saved won 500 10 0)
run --data-dir "$d" --level 1 --seed 1 --autoplay --screenshot "$out/result.png@61" \
  --tap WinLosePanel/Panel/DoubleReward@61.5 --screenshot "$out/sample-video.png@63"
d=$(saved lost 100 10 44)
run --data-dir "$d" --level 45 --seed 2 --autoplay --ads absent --screenshot "$out/offer.png@38" \
  --tap OfferPanel/Panel/Close@38.5 --screenshot "$out/result-lost.png@39"

run --showcase --screenshot "$out/showcase.png@0.5"
echo "Screenshots in $out: look at each before committing."
