#!/usr/bin/env bash
# The economy through the menus: the journey from a fresh install to LEVEL with both policies
# over SEEDS seeds, in parallel, and a table per planet of each policy:
#   scripts/economy.sh [seeds=3] [level=50]
#   NEBULA_ECONOMY_JOBS  journeys at once (default 8, at most 8)
#   NEBULA_BUILD_DIR     a build folder to use as it is (default: build/release, built first)
# Per planet (levels 1-10, 11-20, ...), summed over the seeds: levels won and attempts; coins
# and gems received (the wallet's change plus what was spent) and spent (purchases, revives);
# and what was bought, with the level it was bought before, one entry per seed. Then what each
# policy never bought in any seed, and how each journey ended. The journeys' own output is kept
# in NEBULA_ECONOMY_KEEP when that names a folder.
set -euo pipefail
cd "$(dirname "$0")/.."
seeds=${1:-3}
level=${2:-50}
jobs=${NEBULA_ECONOMY_JOBS:-8}
if ! [[ "$seeds" =~ ^[0-9]+$ ]] || [ "$seeds" -lt 1 ]; then
  echo "economy: seeds must be a whole number of at least 1, got '$seeds'" >&2
  exit 2
fi
if ! [[ "$level" =~ ^[0-9]+$ ]] || [ "$level" -lt 1 ] || [ "$level" -gt 50 ]; then
  echo "economy: level must be a whole number from 1 to 50, got '$level'" >&2
  exit 2
fi
if ! [[ "$jobs" =~ ^[0-9]+$ ]] || [ "$jobs" -lt 1 ]; then
  echo "economy: NEBULA_ECONOMY_JOBS must be a whole number of at least 1, got '$jobs'" >&2
  exit 2
fi
[ "$jobs" -gt 8 ] && jobs=8
build=${NEBULA_BUILD_DIR:-}
if [ -z "$build" ]; then
  cmake -S . -B build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNEBULA_WERROR=ON >/dev/null
  cmake --build build/release -j8 --target nebula nebula_audit >/dev/null
  build=build/release
fi
[ -x "$build/nebula" ] || { echo "economy: no program at $build/nebula" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/nebula-economy.XXXXXX")
trap 'rm -rf "$work"' EXIT
cp "$build/nebula" "$work/nebula"
[ -x "$build/nebula_audit" ] && cp "$build/nebula_audit" "$work/nebula_audit"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

policies=(never watch)
flags_never=(--videos never)
flags_watch=(--ads ready --videos watch)

# The price list as "NAME Currency price" lines, names as the journey prints them.
grep -oE '\{"[A-Z0-9 ]+", (("[^"]*", ){3})?Currency::[A-Za-z]+, [0-9]+\}' scenes/menu/HangarPrices.h |
  sed -E 's/\{"([^"]+)", (("[^"]*", ){3})?Currency::([A-Za-z]+), ([0-9]+)\}/\1|\4 \5/' |
  awk -F'|' '{ gsub(/ /, "_", $1); print $1, $2 }' >"$work/offers"

# One journey: its lines in never.3.out, its exit status in never.3.status.
play() {
  local policy=$1 seed=$2 tag="$1.$2" status=0
  local -n flags="flags_$policy"
  mkdir -p "$work/$tag.data"
  "$work/nebula" --headless --journey "$level" --seed "$seed" --data-dir "$work/$tag.data" "${flags[@]}" \
    >"$work/$tag.out" 2>"$work/$tag.err" </dev/null || status=$?
  echo "$status" >"$work/$tag.status"
  # The gem packs' video counts (items 6 and 7) as "pack NAME COUNT PRICE" lines.
  local id name price count
  for id in 6 7; do
    read -r name price < <(awk -v n=$((id + 1)) 'NR == n && $2 == "Videos" { print $1, $3 }' <(tail -n 8 "$work/offers"))
    [ -n "${name:-}" ] || continue
    count=$(grep -oE "\"adsWatchedForPowers$id\": \{\"int\": [0-9]+\}" "$work/$tag.data/prefs.json" 2>/dev/null | grep -oE '[0-9]+\}$' | tr -d '}')
    echo "pack $name ${count:-0} $price" >>"$work/$tag.out"
  done
  if [ -x "$work/nebula_audit" ]; then
    local audit=()
    [ "$policy" = never ] && audit=(--no-videos)
    "$work/nebula_audit" "${audit[@]}" "$work/$tag.data" >"$work/$tag.audit" || echo "audit failed" >>"$work/$tag.audit"
  fi
}

start=$(date +%s)
running=0
for policy in "${policies[@]}"; do
  for seed in $(seq 1 "$seeds"); do
    play "$policy" "$seed" &
    running=$((running + 1))
    if [ "$running" -ge "$jobs" ]; then
      wait -n || true
      running=$((running - 1))
    fi
  done
done
wait || true
seconds=$(($(date +%s) - start))

# The table of one policy from its journeys' lines.
table() {
  local policy=$1
  awk -v policy="$policy" -v seeds="$seeds" '
    function field(name,   i, kv) {
      for (i = 1; i <= NF; ++i) { split($i, kv, "="); if (kv[1] == name) return substr($i, length(name) + 2) }
      return ""
    }
    function planet(l) { return int((l - 1) / 10) + 1 }
    FNR == 1 { coins = 100; gems = 10; spentSinceCoins = 0; spentSinceGems = 0 }
    FNR == 1 { n = split(FILENAME, parts, "."); seed = parts[n - 1] }
    /^level=/ {
      l = field("level") + 0; p = planet(l); if (p > planets) planets = p
      attempts[p]++; if (field("result") == "won") wins[p]++
      c = field("coins") + 0; g = field("gems") + 0
      # What the wallet gained over the level and the shopping before it, plus what was spent.
      coinsIn[p] += c - coins + spentSinceCoins; gemsIn[p] += g - gems + spentSinceGems
      coins = c; gems = g; spentSinceCoins = 0; spentSinceGems = 0
      next
    }
    /^bought / {
      l = field("level") + 0; p = planet(l); price = field("price") + 0; cur = field("currency")
      if (cur == "coins") { coinsOut[p] += price; spentSinceCoins += price }
      if (cur == "gems") { gemsOut[p] += price; spentSinceGems += price }
      name = field("name"); kind = field("kind")
      if (kind == "upgrade") { upgrades[p]++; next }
      # One entry per thing bought, with the levels it was bought before in each seed.
      if ((p, name) in at) {
        at[p, name] = at[p, name] "," l
      } else {
        order[p] = order[p] (order[p] == "" ? "" : SUBSEP) name
        at[p, name] = l
      }
      ever[name] = 1
      next
    }
    /^revived / {
      l = field("level") + 0; p = planet(l); price = field("price") + 0
      coinsOut[p] += price; spentSinceCoins += price; revives[p]++
      next
    }
    /^journey target=/ { ends[seed] = field("won") " won, end=" field("end"); next }
    # The gem packs are earned by videos, not bought: the save says which were.
    /^pack / { if ($3 >= $4) ever[$2] = 1; next }
    END {
      printf "\n== policy: %s (%d seeds) ==\n", policy, seeds
      printf "%-6s %-6s %-8s %-9s %-9s %-8s %-8s %-7s %-8s %s\n", "planet", "levels", "won/try", "coins in", "coins out", "gems in", "gems out", "revives", "upgrades", "bought before level (one per seed)"
      for (p = 1; p <= planets; ++p) {
        list = ""
        k = split(order[p], names, SUBSEP)
        for (i = 1; i <= k; ++i) list = list (list == "" ? "" : " ") names[i] "@" at[p, names[i]]
        printf "%-6d %-6s %-8s %-9d %-9d %-8d %-8d %-7d %-8d %s\n", p, (p * 10 - 9) "-" (p * 10), wins[p] + 0 "/" attempts[p] + 0,
          coinsIn[p], coinsOut[p], gemsIn[p], gemsOut[p], revives[p], upgrades[p], (list == "" ? "-" : list)
      }
      line = ""
      for (s in ends) line = line "  seed " s ": " ends[s] "\n"
      printf "journeys:\n%s", line
      # Every drone and store item of the price list that no seed bought.
      while ((getline offer < offers) > 0) {
        split(offer, o, " ")
        if (o[2] == "Owned") continue
        if (policy == "never" && o[2] == "Videos") continue
        if (!(o[1] in ever)) missing = missing " " o[1] "(" o[2] " " o[3] ")"
      }
      print "never bought:" (missing == "" ? " nothing" : missing)
    }' offers="$work/offers" $(ls "$work"/"$policy".*.out | sort -t. -k2,2n)
}

failed=0
for policy in "${policies[@]}"; do
  table "$policy"
  for seed in $(seq 1 "$seeds"); do
    status=$(cat "$work/$policy.$seed.status")
    [ "$status" -ne 0 ] && { echo "  seed $seed ended with status $status: $(grep -v '^Level\|^Visit' "$work/$policy.$seed.err" | tail -n 1)"; failed=1; }
    if [ -s "$work/$policy.$seed.audit" ]; then
      echo "  seed $seed: the save disagrees with itself:"; sed 's/^/    /' "$work/$policy.$seed.audit"; failed=1
    fi
  done
done
if [ -n "${NEBULA_ECONOMY_KEEP:-}" ]; then
  mkdir -p "$NEBULA_ECONOMY_KEEP"
  cp "$work"/*.out "$work"/*.err "$NEBULA_ECONOMY_KEEP"/
fi
echo
if [ "$failed" -ne 0 ]; then
  echo "Economy: not every journey reached level $level (${seconds} s)."
  exit 1
fi
echo "Economy: every journey reached level $level (${seconds} s)."
