#!/usr/bin/env bash
# Kills the journey through the menus at random moments and restarts it where its save left
# it, checking the saved progress after every kill: scripts/kill_journey.sh [kills=500]
#   NEBULA_KILL_TARGET   the journey's last level (default 50)
#   NEBULA_KILL_SEED     the seed of the kill moments and of the journeys (default 1)
#   NEBULA_KILL_MAX_MS   the longest a start runs before its kill (default 1500)
#   NEBULA_BUILD_DIR     a build folder to use as it is (default: build/release, built first)
# Each journey alternates the two policies (--videos never; --ads ready --videos watch). After
# each kill nebula_audit checks the save the restart will read: the balances against the
# ledger and the prices of what is owned, the rows against their rules and, for a journey
# that never watches a video, the coins received against the levels cleared and the daily
# rewards claimed. A journey that reaches its target starts over on a new folder; it must end
# with exit status 0 and its save must pass the same check.
set -euo pipefail
cd "$(dirname "$0")/.."
kills=${1:-500}
target=${NEBULA_KILL_TARGET:-50}
seed=${NEBULA_KILL_SEED:-1}
max_ms=${NEBULA_KILL_MAX_MS:-1500}
for v in kills target seed max_ms; do
  if ! [[ "${!v}" =~ ^[0-9]+$ ]] || [ "${!v}" -lt 1 ]; then
    echo "kill_journey: $v must be a whole number of at least 1, got '${!v}'" >&2
    exit 2
  fi
done
build=${NEBULA_BUILD_DIR:-}
if [ -z "$build" ]; then
  cmake -S . -B build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNEBULA_WERROR=ON >/dev/null
  cmake --build build/release -j8 --target nebula nebula_audit >/dev/null
  build=build/release
fi
for b in nebula nebula_audit; do
  [ -x "$build/$b" ] || { echo "kill_journey: no program at $build/$b" >&2; exit 2; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/nebula-kill.XXXXXX")
trap 'rm -rf "$work"' EXIT
cp "$build/nebula" "$build/nebula_audit" "$work/"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
RANDOM=$seed

journey=0 killed=0 restarts=0 finished=0 failed=0
new_journey() {
  journey=$((journey + 1))
  dir=$work/j$journey
  mkdir -p "$dir"
  if [ $((journey % 2)) -eq 1 ]; then
    policy=(--videos never); audit=(--no-videos)
  else
    policy=(--ads ready --videos watch); audit=()
  fi
}
new_journey
start=$(date +%s)
while [ "$killed" -lt "$kills" ]; do
  "$work/nebula" --headless --journey "$target" --seed "$((seed + journey))" --data-dir "$dir" "${policy[@]}" \
    >>"$dir/out" 2>>"$dir/err" </dev/null &
  pid=$!
  # A moment from 0 to max_ms milliseconds in: a kill may land anywhere, start-up included.
  ms=$(((RANDOM * 32768 + RANDOM) % max_ms))
  sleep "$(printf '%d.%03d' $((ms / 1000)) $((ms % 1000)))"
  if kill -KILL "$pid" 2>/dev/null; then
    wait "$pid" 2>/dev/null || true
    killed=$((killed + 1))
    restarts=$((restarts + 1))
    if ! "$work/nebula_audit" "${audit[@]}" "$dir" >"$work/audit.out"; then
      echo "kill_journey: after kill $killed (journey $journey, ${ms} ms in, ${policy[*]}) the save disagrees:" >&2
      cat "$work/audit.out" >&2
      cp -r "$dir" "${TMPDIR:-/tmp}/nebula-kill-failed-$journey"
      echo "kept the folder as ${TMPDIR:-/tmp}/nebula-kill-failed-$journey" >&2
      failed=1
      break
    fi
  else
    # It ended before the kill: it must have won its target, with a whole save.
    status=0
    wait "$pid" || status=$?
    if [ "$status" -ne 0 ]; then
      echo "kill_journey: journey $journey (${policy[*]}) ended with status $status after $restarts restarts:" >&2
      tail -n 3 "$dir/out" "$dir/err" >&2
      failed=1
      break
    fi
    if ! "$work/nebula_audit" "${audit[@]}" "$dir" >"$work/audit.out"; then
      echo "kill_journey: journey $journey (${policy[*]}) finished with a save that disagrees:" >&2
      cat "$work/audit.out" >&2
      failed=1
      break
    fi
    finished=$((finished + 1))
    echo "journey $journey (${policy[*]}) reached level $target after $restarts kills: $(grep '^journey ' "$dir/out" | tail -n 1)"
    restarts=0
    new_journey
  fi
done
seconds=$(($(date +%s) - start))
if [ "$failed" -ne 0 ]; then
  echo "Kill test FAILED after $killed kills (${seconds} s)." >&2
  exit 1
fi
echo "Survived $killed kills: $finished journeys to level $target finished, every save whole (${seconds} s)."
