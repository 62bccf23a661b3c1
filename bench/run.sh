#!/usr/bin/env bash
# Builds the game in Release, runs the game, stress and contact benchmarks once, then the
# whole-process figures (bench/processes.py: start-up beside the floor program, a whole
# level-50 run, SDL's sprite test, a level in a window under Xvfb) and prints them all.
# bench/setup.sh installs the sprite test, Xvfb and perf.
#   bench/run.sh                 # build folder: build-release beside the sources
#   BUILD_DIR=/tmp/b bench/run.sh
#   bench/run.sh --json out.json # also keep the raw numbers (both programs' JSON in one file)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build-release}"
json_copy=""
if [[ "${1:-}" == "--json" ]]; then json_copy="${2:?--json needs a file}"; fi

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DNEBULA_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target nebula nebula_bench nebula_startup_floor >/dev/null

out="$(mktemp "${TMPDIR:-/tmp}/nebula-bench-XXXXXX.json")"
proc="$(mktemp "${TMPDIR:-/tmp}/nebula-processes-XXXXXX.json")"
trap 'rm -f "$out" "$proc"' EXIT
"$build/nebula_bench" --benchmark_filter='^BM_(Game|Stress|OurLayer/|AllPairs/|Box2D/)' --benchmark_format=json \
    --benchmark_out="$out" --benchmark_out_format=json >/dev/null
python3 "$root/bench/processes.py" "$build" "$out" "$proc"
if [[ -n "$json_copy" ]]; then
    python3 -c 'import json,sys; json.dump({"benchmarks": json.load(open(sys.argv[1])), "processes": json.load(open(sys.argv[2]))}, open(sys.argv[3], "w"), indent=1)' \
        "$out" "$proc" "$json_copy"
fi

python3 - "$out" "$proc" <<'EOF'
import json, sys

data = json.load(open(sys.argv[1]))
proc = json.load(open(sys.argv[2]))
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

lv = proc.get("level50", {})
if lv:
    played = lv["played_s"]
    row(f"Level 50 whole process, seed 1, fresh data folder (median of {lv['runs']}): {played:,.1f} s of play in",
        f"warm cache {lv['warm_wall_s']:.3f} s = {played / lv['warm_wall_s']:,.0f}x; "
        f"cold {lv['cold_wall_s']:.3f} s = {played / lv['cold_wall_s']:,.0f}x", ">= 1000x warm")
    if len(lv["summary"]) != 1:
        row("Level 50 whole process: the runs disagree", " / ".join(lv["summary"]), "one line")

d = "BM_GameLevelDrawn/50/30"
row(f"Level 50 drawn at 540x960, first {num(c(d, 'frames'), 0)} frames: simulation + build + draw = frame",
    f"{num(c(d, 'sim_us'))} + {num(c(d, 'build_us'))} + {num(c(d, 'draw_us'))} = {num(c(d, 'frame_us'))} us",
    "draw <= 2 ms")
row("Level 50 drawn, per frame: quads / draw calls / pixels covered / turned / scaled / additive",
    f"{num(c(d, 'quads'))} / {num(c(d, 'draw_calls'))} / {num(c(d, 'pixels'), 0)} / {num(c(d, 'rotated'))} / "
    f"{num(c(d, 'scaled'))} / {num(c(d, 'additive'))}")
sp = proc.get("sprites", {})
if "mode1_ms" in sp and sp["mode1_ms"]:
    ours = (c(d, "draw_us") or 0) / 1000
    row(f"SDL testsprite2, software, {sp['count']} blended sprites of {sp['side']}x{sp['side']} (our count and mean size): "
        "mode1 / copies / mode2",
        f"{sp['mode1_ms']:.2f} / {sp['copy_ms']:.2f} / {sp['mode2_ms']:.2f} ms a frame")
    row("Our draw against testsprite2 mode1 (same run)", f"{ours / sp['mode1_ms']:.2f}x", "<= 1.5x")
else:
    row("SDL testsprite2", sp.get("missing", "not run"))

for filt, label in ((0, "no filter"), (1, "shots filtered")):
    a = c(f"BM_StressFrame/1000/{filt}", "real_time")
    b = c(f"BM_StressFrame/10000/{filt}", "real_time")
    growth = f"{b / a:.1f}x" if a and b else "-"
    row(f"Stress, 50 enemies, {label}: 1,000 / 10,000 bullets, growth",
        f"{num(a)} us / {num(b)} us, {growth}", "<= 10x" if filt else "")
    if filt:
        ca, cb = c("BM_StressFrame/1000/1", "contacts"), c("BM_StressFrame/10000/1", "contacts")
        if ca and cb:
            row("Stress, shots filtered: contacts a frame at 1,000 / 10,000 bullets, growth",
                f"{num(ca, 0)} / {num(cb, 0)}, {cb / ca:.1f}x")
a = c("BM_StressAllPairs/1000", "real_time")
b = c("BM_StressAllPairs/10000", "real_time")
row("Stress reference, every pair tested: 1,000 / 10,000 bullets, growth",
    f"{num(a)} us / {num(b)} us, {b / a:.1f}x" if a and b else "-")

st = proc.get("startup", {})
if st:
    f = st["floor_ms"]
    row(f"Start-up, whole processes in turn (median of {st['runs']}): floor program / warm cache / no cache",
        f"{f:.1f} / {st['warm_ms']:.1f} ({st['warm_ms'] / f:.1f}x) / {st['cold_ms']:.1f} ms ({st['cold_ms'] / f:.1f}x)",
        "<= 4x warm, <= 6x cold")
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

for key, label in (("default", "default renderer"), ("software", "SDL_RENDER_DRIVER=software"),
                   ("opengl", "SDL_RENDER_DRIVER=opengl")):
    w = proc.get("window", {}).get(key, {})
    if "total_pct" not in w:
        row(f"Level 1 in a window under Xvfb, {label}", w.get("missing", "not run"))
        continue
    row(f"Level 1 in a window under Xvfb, 15 s, {label} ({w['renderer']}): CPU main / GL driver ({w['gl_threads']} threads) / other",
        f"{w['total_pct']:.1f}% of a core: {w['main_pct']:.1f} / {w['gl_pct']:.1f} / {w['other_pct']:.1f}; "
        f"resident {w['rss_mb']:.0f} MB (peak {w['peak_rss_mb']:.0f})", "" if key == "opengl" else "<= 25%, <= 100 MB")
mm = "BM_GameMenuMap"
if c(mm, "menu_logic_us") is not None:
    row(f"Menus: map open and dragged each frame ({num(c(mm, 'buttons_shown'), 0)} of {num(c(mm, 'buttons_built'), 0)} level buttons "
        "on screen) beside level 1, 1,800 frames each: logic + build",
        f"{num(c(mm, 'menu_logic_us'))} + {num(c(mm, 'menu_build_us'))} us against {num(c(mm, 'level1_logic_us'))} + "
        f"{num(c(mm, 'level1_build_us'))} us: {c(mm, 'logic_build_ratio'):.2f}x", "<= 1x level 1")
    row("Menus: the same frames drawn at 540x960 (software): quads / texts a frame, menu and level 1",
        f"{num(c(mm, 'menu_draw_us'))} us ({num(c(mm, 'menu_quads'))} / {num(c(mm, 'menu_texts'))}) against "
        f"{num(c(mm, 'level1_draw_us'))} us ({num(c(mm, 'level1_quads'))} / {num(c(mm, 'level1_texts'))}): "
        f"{c(mm, 'draw_ratio'):.2f}x", "<= 1x level 1")
else:
    row("Menus: the map beside level 1", "not run", "<= 1x level 1")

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
o, p2 = c("BM_OurLayer/200", "real_time"), c("BM_AllPairs/200", "real_time")
if o and p2:
    print(f"at 200 shapes ours is {p2 / o:.1f}x as fast as all-pairs (goal >= 2x)")
ctx = data.get("context", {})
print(f"{ctx.get('num_cpus', '?')} cpus at {ctx.get('mhz_per_cpu', '?')} MHz, load {ctx.get('load_avg', '?')}, "
      f"{ctx.get('library_build_type', '?')} benchmark library, run {ctx.get('date', '?')}")
EOF
