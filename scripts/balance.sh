#!/usr/bin/env bash
# Lets the bot play levels headless with drone 0, no boosts and no store items (a fresh
# data folder per run), a few seeds each, and prints a table per level:
#   scripts/balance.sh [FIRST [LAST [SEEDS]]]     (defaults: 1 50 3)
# Extra options for the game go in NEBULA_ARGS, e.g. NEBULA_ARGS="--power 9".
# NEBULA_BIN picks another build of the game (default: build/release/nebula, built first).
set -euo pipefail
cd "$(dirname "$0")/.."
first=${1:-1}
last=${2:-50}
seeds=${3:-3}
bin=${NEBULA_BIN:-}
if [ -z "$bin" ]; then
  scripts/build.sh release >/dev/null
  bin=build/release/nebula
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
jobs=$(nproc 2>/dev/null || echo 2)

# One run: a fresh data folder, the summary line kept.
play() {
  local level=$1 seed=$2
  local dir="$work/$level-$seed"
  mkdir -p "$dir"
  # shellcheck disable=SC2086
  "$bin" --headless --autoplay --level "$level" --seed "$seed" --data-dir "$dir/data" ${NEBULA_ARGS:-} \
    2>/dev/null | tail -n 1 >"$dir/summary" || echo "level=$level result=crashed score=0 time=0 kills=0" >"$dir/summary"
}
export -f play
export bin work

for level in $(seq "$first" "$last"); do
  for seed in $(seq 1 "$seeds"); do echo "$level $seed"; done
done | xargs -P "$jobs" -n 2 bash -c 'play "$0" "$1"'

# "unfinished": runs without a result, at the bot's safety cap (timeout), cut short by
# --frames/--seconds in NEBULA_ARGS (stopped), or crashed.
printf '%5s %6s %10s %8s %7s %10s\n' level wins score time kills unfinished
for level in $(seq "$first" "$last"); do
  cat "$work/$level"-*/summary | awk -v level="$level" -v seeds="$seeds" '
    {
      for (i = 1; i <= NF; i++) { split($i, kv, "="); v[kv[1]] = kv[2] }
      if (v["result"] == "won") wins++
      if (v["result"] != "won" && v["result"] != "lost") unfinished++
      score += v["score"]; time += v["time"]; kills += v["kills"]; n++
    }
    END {
      if (n == 0) n = 1
      printf "%5d %4d/%d %10.0f %8.1f %7.1f %10d\n", level, wins, seeds, score / n, time / n, kills / n, unfinished
    }'
done
