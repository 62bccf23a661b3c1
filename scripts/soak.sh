#!/usr/bin/env bash
# The menu bot plays the journey from a fresh install to level LEVELS through every screen,
# headless, under ASan and UBSan: scripts/soak.sh [levels=50] [build=build/asan]
# Run A starts a new process every nine levels (NEBULA_SOAK_PER_PROCESS; a multiple of the
# bot's three levels a visit, so each process ends where a visit would), each carrying on with
# --journey from the progress the last one saved in one data folder; run B plays the whole
# journey in one process on a folder of its own. Both run at once. Memory is read each time a
# visit is back at the menu. The soak fails on a crash, a sanitizer report (leaks included), a
# journey that does not reach its level, a save that disagrees with itself (nebula_audit),
# memory that grows from a process's first visit to its last by more than
# NEBULA_SOAK_GROWTH_MB (default 4) of heap in use or NEBULA_SOAK_RSS_GROWTH_MB (default 32)
# of resident memory, or when the two runs end with different results or saved progress.
# Resident memory also holds the blocks the allocator keeps after a busy level, so it moves by
# more than the heap does.
# The default build folder is built first; any other folder is used as it is.
set -euo pipefail
cd "$(dirname "$0")/.."
levels=${1:-50}
build=${2:-build/asan}
per=${NEBULA_SOAK_PER_PROCESS:-9}
growth=${NEBULA_SOAK_GROWTH_MB:-4}
rss_growth=${NEBULA_SOAK_RSS_GROWTH_MB:-32}
seed=${NEBULA_SOAK_SEED:-1}

if ! [[ "$levels" =~ ^[0-9]+$ ]] || [ "$levels" -lt 1 ] || [ "$levels" -gt 50 ]; then
  echo "soak: levels must be a whole number from 1 to 50, got '$levels'" >&2
  exit 2
fi
if ! [[ "$per" =~ ^[0-9]+$ ]] || [ "$per" -lt 1 ]; then
  echo "soak: NEBULA_SOAK_PER_PROCESS must be a whole number of at least 1, got '$per'" >&2
  exit 2
fi
if [ "$build" = build/asan ]; then
  cmake -S . -B build/asan -DCMAKE_BUILD_TYPE=Debug -DNEBULA_SANITIZE=ON -DNEBULA_BUILD_BENCH=OFF >/dev/null
  cmake --build build/asan -j8 --target nebula nebula_audit >/dev/null
fi
bin=$build/nebula
for b in nebula nebula_audit; do
  if [ ! -x "$build/$b" ]; then
    echo "soak: no program at $build/$b" >&2
    exit 2
  fi
done

work=$(mktemp -d "${TMPDIR:-/tmp}/nebula-soak.XXXXXX")
trap 'rm -rf "$work"' EXIT
# Every process runs the same program, even when the build folder is rebuilt meanwhile.
cp "$bin" "$work/nebula"
cp "$build/nebula_audit" "$work/nebula_audit"
bin=$work/nebula
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
# A small quarantine keeps freed memory from piling up in ASan, so resident memory shows
# what the game holds; leaks are still found at each exit.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:quarantine_size_mb=16:allocator_release_to_os_interval_ms=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

# play RUN FIRST COUNT: one process, the journey on to level FIRST+COUNT-1, on RUN's folder.
play() {
  local run=$1 first=$2 count=$3 tag="$1.$2"
  mkdir -p "$work/$run/data"
  local status=0
  "$bin" --headless --journey "$((first + count - 1))" --verbose --seed "$seed" --data-dir "$work/$run/data" \
    >"$work/$tag.out" 2>"$work/$tag.err" </dev/null || status=$?
  grep -E '^level=[0-9]+ result=' "$work/$tag.out" >>"$work/$run.results" || true
  # "Visit 3 done: resident memory 61.7 MB, heap in use 30.5 MB" -> "3 61.7 30.5 a.1", the
  # visit numbered across processes by the journey itself.
  grep -oE 'Visit [0-9]+ done: resident memory [0-9.-]+ MB, heap in use [0-9.-]+ MB' "$work/$tag.err" |
    awk -v tag="$tag" '{print $2, $6, $11, tag}' >>"$work/$run.rss" || true
  if ! "$work/nebula_audit" "$work/$run/data" >"$work/$tag.audit"; then
    echo "soak: run $run, on to level $((first + count - 1)): the save disagrees with itself:" >&2
    cat "$work/$tag.audit" >&2
    return 1
  fi
  if [ "$status" -ne 0 ] || grep -qE 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$work/$tag.err"; then
    echo "soak: run $run, levels $first to $((first + count - 1)) failed (exit $status):" >&2
    grep -E -m 20 'Sanitizer|runtime error|#[0-9]+ ' "$work/$tag.err" >&2 || tail -n 20 "$work/$tag.err" >&2
    return 1
  fi
}

run_a() {
  local first=1
  while [ "$first" -le "$levels" ]; do
    local count=$((levels - first + 1))
    [ "$count" -gt "$per" ] && count=$per
    play a "$first" "$count" || return 1
    first=$((first + count))
  done
}

start=$(date +%s)
: >"$work/a.results"; : >"$work/b.results"; : >"$work/a.rss"; : >"$work/b.rss"
run_a & pid_a=$!
play b 1 "$levels" & pid_b=$!
failed=0
wait "$pid_a" || failed=1
wait "$pid_b" || failed=1
seconds=$(($(date +%s) - start))

# Run A's levels, then memory each time a visit is back at the menu (A with restarts, B in one
# process).
printf '%-6s %-7s %-6s\n' level result score
awk '{ split($1, l, "="); split($2, r, "="); split($3, s, "="); printf "%-6s %-7s %-6s\n", l[2], r[2], s[2] }' "$work/a.results"
printf '%-6s %-9s %-9s %-9s %-9s\n' visit "RSS MB" "heap MB" "B RSS MB" "B heap MB"
awk '
  FILENAME ~ /a\.rss$/ { ar[$1] = $2; ah[$1] = $3; if ($1 > last) last = $1; next }
  FILENAME ~ /b\.rss$/ { br[$1] = $2; bh[$1] = $3; if ($1 > last) last = $1; next }
  END {
    for (n = 1; n <= last; ++n)
      printf "%-6s %-9s %-9s %-9s %-9s\n", n, (n in ar ? ar[n] : "-"), (n in ah ? ah[n] : "-"), (n in br ? br[n] : "-"),
        (n in bh ? bh[n] : "-")
  }' "$work/a.rss" "$work/b.rss"

# Every level is won: none ran into the safety cap (timeout) or was cut short (stopped).
for run in a b; do
  got=$(grep -c 'result=won' "$work/$run.results" || true)
  if [ "$got" -ne "$levels" ]; then
    echo "soak: run $run won $got of $levels levels" >&2
    failed=1
  fi
  if grep -qE 'result=(timeout|stopped)' "$work/$run.results"; then
    echo "soak: run $run: levels that never reached their result: $(grep -E 'result=(timeout|stopped)' "$work/$run.results" | cut -d' ' -f1 | tr '\n' ' ')" >&2
    failed=1
  fi
done

# Memory from the first visit of each process to its last.
for run in a b; do
  if ! awk -v heapLimit="$growth" -v rssLimit="$rss_growth" -v run="$run" '
      {
        p = $4
        if (!(p in firstLevel)) { firstLevel[p] = $1; firstRss[p] = $2; firstHeap[p] = $3 }
        lastLevel[p] = $1; lastRss[p] = $2; lastHeap[p] = $3
      }
      END {
        bad = 0
        for (p in firstLevel) {
          r = lastRss[p] - firstRss[p]; h = lastHeap[p] - firstHeap[p]
          printf "run %s, visits %d to %d: heap in use %+.1f MB (%.1f to %.1f), resident %+.1f MB (%.1f to %.1f)\n",
            run, firstLevel[p], lastLevel[p], h, firstHeap[p], lastHeap[p], r, firstRss[p], lastRss[p]
          if (firstRss[p] < 0) { print "soak: no resident memory figures (no /proc?)" > "/dev/stderr"; bad = 1 }
          if (h > heapLimit) { printf "soak: heap in use grew %.1f MB, more than %s MB\n", h, heapLimit > "/dev/stderr"; bad = 1 }
          if (r > rssLimit) { printf "soak: resident memory grew %.1f MB, more than %s MB\n", r, rssLimit > "/dev/stderr"; bad = 1 }
        }
        exit bad
      }' "$work/$run.rss" | sort -k4,4n; then
    failed=1
  fi
done

# Restarts change nothing: the same results and the same saved progress.
if ! diff -u "$work/a.results" "$work/b.results" >"$work/results.diff"; then
  echo "soak: results with restarts differ from one process:" >&2
  cat "$work/results.diff" >&2
  failed=1
fi
if ! diff -u "$work/a/data/prefs.json" "$work/b/data/prefs.json" >"$work/prefs.diff"; then
  echo "soak: saved progress with restarts differs from one process:" >&2
  cat "$work/prefs.diff" >&2
  failed=1
fi

processes=$(((levels + per - 1) / per))
if [ "$failed" -ne 0 ]; then
  echo "Soak FAILED: $levels levels with $build/nebula (${seconds} s)." >&2
  exit 1
fi
echo "Soak passed: $levels levels in $processes processes and in one, same progress, ${seconds} s."
