#!/usr/bin/env bash
# Builds the game in Release, runs the game, stress and contact benchmarks once and prints
# the game's table and the contacts layer beside all-pairs and Box2D.
#   bench/run.sh                 # build folder: build-release beside the sources
#   BUILD_DIR=/tmp/b bench/run.sh
#   bench/run.sh --json out.json # also keep Google Benchmark's own output
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build-release}"
json_copy=""
if [[ "${1:-}" == "--json" ]]; then json_copy="${2:?--json needs a file}"; fi

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DNEBULA_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target nebula nebula_bench >/dev/null

out="$(mktemp "${TMPDIR:-/tmp}/nebula-bench-XXXXXX.json")"
trap 'rm -f "$out"' EXIT
"$build/nebula_bench" --benchmark_filter='^BM_(Game|Stress|OurLayer/|AllPairs/|Box2D/)' --benchmark_format=json \
    --benchmark_out="$out" --benchmark_out_format=json >/dev/null
[[ -n "$json_copy" ]] && cp "$out" "$json_copy"

python3 - "$out" <<'EOF'
import json, sys

data = json.load(open(sys.argv[1]))
runs = {}
for b in data["benchmarks"]:
    runs[b["name"].split("/iterations")[0].replace("/real_time", "")] = b

def c(name, key):
    b = runs.get(name)
    if b is None or key not in b:
        return None
    return b[key]

def num(v, digits=1):
    if v is None:
        return "-"
    return f"{v:,.{digits}f}"

rows = []
def row(what, value, goal=""):
    rows.append((what, value, goal))

result = {1: "won", 0: "lost", -1: "timeout", -2: "stopped"}
for level in (1, 25, 50):
    n = f"BM_GameLevel/{level}"
    goal = ">= 1000x, ~16 us" if level == 50 else ""
    row(f"Level {level} ({result.get(c(n, 'result'), '?')}, {num(c(n, 'level_s'))} s of play, {num(c(n, 'frames'), 0)} frames): "
        "frame with bot, x real time / mean / p99",
        f"{num(c(n, 'x_realtime'), 0)}x / {num(c(n, 'mean_us'))} us / {num(c(n, 'p99_us'))} us", goal)
    row(f"Level {level}: game step alone (bot {num(c(n, 'bot_mean_us'))} us a frame), x real time / mean / p99",
        f"{num(c(n, 'game_x_realtime'), 0)}x / {num(c(n, 'game_mean_us'))} us / {num(c(n, 'game_p99_us'))} us", goal)

d = "BM_GameLevelDrawn/50/30"
row(f"Level 50 drawn at 540x960, first {num(c(d, 'frames'), 0)} frames: simulation + build + draw = frame",
    f"{num(c(d, 'sim_us'))} + {num(c(d, 'build_us'))} + {num(c(d, 'draw_us'))} = {num(c(d, 'frame_us'))} us "
    f"({num(c(d, 'commands'), 0)} draw commands)")

for filt, label in ((0, "no filter"), (1, "shots filtered")):
    a = c(f"BM_StressFrame/1000/{filt}", "real_time")
    b = c(f"BM_StressFrame/10000/{filt}", "real_time")
    growth = f"{b / a:.1f}x" if a and b else "-"
    row(f"Stress, 50 enemies, {label}: 1,000 / 10,000 bullets, growth",
        f"{num(a)} us / {num(b)} us, {growth}", "<= 10x" if filt else "")
a = c("BM_StressAllPairs/1000", "real_time")
b = c("BM_StressAllPairs/10000", "real_time")
row("Stress reference, every pair tested: 1,000 / 10,000 bullets, growth",
    f"{num(a)} us / {num(b)} us, {b / a:.1f}x" if a and b else "-")

s = "BM_GameStartUp"
row("Start-up to the first frame (median of 7), as reported / whole process",
    f"{num(c(s, 'first_frame_ms'))} ms / {num(c(s, 'process_ms'))} ms", "< 300 ms")
m = "BM_GamePeakMemory"
row("Peak resident memory, level 50 at power 9 to its end", f"{num(c(m, 'peak_rss_mb'))} MB", "< 100 MB")
v = "BM_GameSave"
row(f"SaveData + flush to a file ({num(c(v, 'keys'), 0)} keys)", f"{num(c(v, 'real_time'))} us")
w = "BM_GameFrameWithSave/25"
row(f"Level 25 with the store on a file: ordinary frame / frame that writes ({num(c(w, 'writes'), 0)} writes, max)",
    f"{num(c(w, 'ordinary_us'))} us / {num(c(w, 'write_frame_us'))} us ({num(c(w, 'write_frame_max_us'))} us)")

wide = [max(len(r[i]) for r in rows + [("Measure", "Result", "Goal")]) for i in range(3)]
line = "+-" + "-+-".join("-" * w for w in wide) + "-+"
print(line)
print("| " + " | ".join(h.ljust(wide[i]) for i, h in enumerate(("Measure", "Result", "Goal"))) + " |")
print(line)
for r in rows:
    print("| " + " | ".join(r[i].ljust(wide[i]) for i in range(3)) + " |")
print(line)
print()
print("Contacts per frame, moving bullets and enemies in a play field that grows with the count:")
head = ("shapes", "ours", "all-pairs", "Box2D", "vs all-pairs", "vs Box2D")
table = []
for n in (100, 200, 1000, 10000):
    ours, pairs, box = (c(f"BM_{k}/{n}", "real_time") for k in ("OurLayer", "AllPairs", "Box2D"))
    ratio = lambda other: f"{other / ours:.1f}x" if ours and other else "-"
    table.append((f"{n:,}", f"{num(ours)} us", f"{num(pairs)} us", f"{num(box)} us", ratio(pairs), ratio(box)))
a, b = c("BM_OurLayer/1000", "real_time"), c("BM_OurLayer/10000", "real_time")
wide = [max(len(r[i]) for r in table + [head]) for i in range(len(head))]
print("  ".join(h.rjust(wide[i]) for i, h in enumerate(head)))
for r in table:
    print("  ".join(r[i].rjust(wide[i]) for i in range(len(head))))
if a and b:
    print(f"ours from 1,000 to 10,000 shapes: {b / a:.1f}x")
ctx = data.get("context", {})
print(f"{ctx.get('num_cpus', '?')} cpus at {ctx.get('mhz_per_cpu', '?')} MHz, load {ctx.get('load_avg', '?')}, "
      f"{ctx.get('library_build_type', '?')} benchmark library, run {ctx.get('date', '?')}")
EOF
