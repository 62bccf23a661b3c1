#!/usr/bin/env python3
"""Whole-process figures for bench/run.sh: start-up beside the floor program, a whole level-50
autoplay run, SDL's own sprite test as the drawing anchor and a level played in a window
under Xvfb. Writes one JSON object; every figure is a median of repeated runs.

    bench/processes.py BUILD_DIR GAME_JSON OUT_JSON

GAME_JSON is Google Benchmark's output of the same run (for the drawn frame's quad count and
size, which the sprite test is given)."""
import json
import os
import shutil
import signal
import statistics
import struct
import subprocess
import sys
import tempfile
import time

build, game_json, out_path = sys.argv[1], sys.argv[2], sys.argv[3]
game = os.path.join(build, "nebula")
floor = os.path.join(build, "nebula_startup_floor")
STARTUP_RUNS = int(os.environ.get("NEBULA_BENCH_STARTUP_RUNS", "15"))
LEVEL_RUNS = int(os.environ.get("NEBULA_BENCH_LEVEL_RUNS", "5"))
WINDOW_SECONDS = 15.0
SPRITE_TEST = "/usr/libexec/installed-tests/SDL2/testsprite2"
# NEBULA_BENCH_PARTS=startup,level50,sprites,window picks parts (all by default).
PARTS = set(os.environ.get("NEBULA_BENCH_PARTS", "startup,level50,sprites,window").split(","))

scratch = tempfile.mkdtemp(prefix="nebula-processes-")
cache_home = os.path.join(scratch, "cache")
base_env = dict(os.environ, XDG_CACHE_HOME=cache_home)
base_env.pop("SDL_RENDER_DRIVER", None)
result = {}


def clear_cache():
    shutil.rmtree(os.path.join(cache_home, "nebula-drones"), ignore_errors=True)


def timed(cmd, env, capture=False):
    t0 = time.perf_counter()
    done = subprocess.run(cmd, env=env, stdout=subprocess.PIPE if capture else subprocess.DEVNULL,
                          stderr=subprocess.DEVNULL, check=False, text=True)
    wall = time.perf_counter() - t0
    if done.returncode != 0:
        raise SystemExit(f"{' '.join(cmd)} failed with {done.returncode}")
    return wall, (done.stdout if capture else "")


def fresh_data():
    return tempfile.mkdtemp(dir=scratch, prefix="data-")


median = statistics.median

# ---------------------------------------------------------------- start-up against the floor
# Whole processes, taken in turn (floor, warm, cold) so that a busy moment hits all three alike.
start = [game, "--headless", "--level", "1", "--frames", "1", "--data-dir"]
clear_cache()
timed(start + [fresh_data()], base_env)  # fills the cache for the later parts
if "startup" not in PARTS:
    STARTUP_RUNS = 0
floor_ms, warm_ms, cold_ms = [], [], []
for _ in range(STARTUP_RUNS):
    floor_ms.append(timed([floor], base_env)[0] * 1e3)
    warm_ms.append(timed(start + [fresh_data()], base_env)[0] * 1e3)
    clear_cache()
    cold_ms.append(timed(start + [fresh_data()], base_env)[0] * 1e3)
if STARTUP_RUNS:
    result["startup"] = {"runs": STARTUP_RUNS, "floor_ms": median(floor_ms), "warm_ms": median(warm_ms),
                         "cold_ms": median(cold_ms)}

# ---------------------------------------------------------------- a whole level-50 run
def summary_seconds(line):
    for field in line.split():
        if field.startswith("time="):
            return float(field[5:])
    raise SystemExit(f"no play time in the summary line {line!r}")


level = [game, "--headless", "--autoplay", "--level", "50", "--seed", "1", "--data-dir"]
warm, cold, lines = [], [], set()
for _ in range(LEVEL_RUNS if "level50" in PARTS else 0):
    wall, out = timed(level + [fresh_data()], base_env, capture=True)
    lines.add(out.strip().splitlines()[-1])
    warm.append((wall, summary_seconds(out.strip().splitlines()[-1])))
    clear_cache()
    wall, out = timed(level + [fresh_data()], base_env, capture=True)
    lines.add(out.strip().splitlines()[-1])
    cold.append((wall, summary_seconds(out.strip().splitlines()[-1])))
if warm:
    played = warm[0][1]
    result["level50"] = {"runs": LEVEL_RUNS, "summary": sorted(lines), "played_s": played,
                         "warm_wall_s": median(w for w, _ in warm), "cold_wall_s": median(w for w, _ in cold)}

# ---------------------------------------------------------------- SDL's sprite test
def write_sprite(path, n):
    """A round sprite of n x n with soft edges, 32-bit with alpha, as a BMP SDL loads."""
    rows = []
    for y in range(n):
        row = bytearray()
        for x in range(n):
            dx, dy = (x + 0.5) / n * 2 - 1, (y + 0.5) / n * 2 - 1
            r = (dx * dx + dy * dy) ** 0.5
            a = 255 if r < 0.8 else max(0, int(255 * (1 - (r - 0.8) / 0.2)))
            row += struct.pack("<BBBB", 255 - x * 255 // n, 128, y * 255 // n, a)
        rows.append(bytes(row))
    pixels = b"".join(reversed(rows))
    info = struct.pack("<IiiHHIIiiII", 108, n, n, 1, 32, 3, len(pixels), 2835, 2835, 0, 0)
    info += struct.pack("<IIIII", 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000, 0x73524742) + bytes(48)
    with open(path, "wb") as f:
        f.write(b"BM" + struct.pack("<IHHI", 14 + len(info) + len(pixels), 0, 0, 14 + len(info)) + info + pixels)


def sprite_ms(count, sprite, mode, seconds):
    """Milliseconds a frame, the median of the test's own reports (one every five seconds)."""
    cmd = [SPRITE_TEST, "--renderer", "software", "--geometry", "540x960", "--blend", "blend", "--iterations", "600"]
    if mode:
        cmd += ["--use-rendergeometry", mode]
    cmd += [str(count), sprite]
    env = dict(base_env, SDL_VIDEODRIVER="dummy")
    p = subprocess.Popen(cmd, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, cwd=scratch)
    time.sleep(seconds)
    p.send_signal(signal.SIGINT)
    out, _ = p.communicate(timeout=10)
    fps = [float(w.split()[-4]) for w in out.splitlines() if "frames per second" in w]
    return median(1000.0 / f for f in fps) if fps else None


drawn = {}
try:
    for b in json.load(open(game_json))["benchmarks"]:
        if b["name"].startswith("BM_GameLevelDrawn/"):
            drawn = b
except (OSError, ValueError, KeyError):
    pass
if "sprites" not in PARTS:
    pass
elif os.path.exists(SPRITE_TEST) and drawn.get("quads"):
    count = max(1, round(drawn["quads"]))
    side = max(8, round(drawn["mean_quad_side"]))
    sprite = os.path.join(scratch, f"sprite{side}.bmp")
    write_sprite(sprite, side)
    result["sprites"] = {"count": count, "side": side,
                         "mode1_ms": sprite_ms(count, sprite, "mode1", 15.5),
                         "copy_ms": sprite_ms(count, sprite, None, 5.5),
                         "mode2_ms": sprite_ms(count, sprite, "mode2", 5.5)}
else:
    result["sprites"] = {"missing": f"{SPRITE_TEST} (bench/setup.sh installs libsdl2-tests)"}

# ---------------------------------------------------------------- a level in a window
def window_run(driver):
    xvfb = shutil.which("Xvfb")
    if not xvfb:
        return {"missing": "Xvfb (bench/setup.sh installs xvfb)"}
    read, write = os.pipe()
    x = subprocess.Popen([xvfb, "-displayfd", str(write), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                         pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write)
    display = os.read(read, 64).decode().strip()
    os.close(read)
    env = dict(base_env, DISPLAY=":" + display)
    env.pop("SDL_VIDEODRIVER", None)
    if driver:
        env["SDL_RENDER_DRIVER"] = driver
    log = os.path.join(scratch, f"window-{driver or 'default'}.log")
    p = subprocess.Popen([game, "--level", "1", "--autoplay", "--seconds", str(WINDOW_SECONDS + 5), "--verbose",
                          "--data-dir", fresh_data()], env=env, stdout=subprocess.DEVNULL, stderr=open(log, "w"))
    hz = os.sysconf("SC_CLK_TCK")

    def threads():
        out = {}
        for tid in os.listdir(f"/proc/{p.pid}/task"):
            try:
                with open(f"/proc/{p.pid}/task/{tid}/stat") as f:
                    stat = f.read()
            except OSError:
                continue
            name = stat[stat.index("(") + 1:stat.rindex(")")]
            fields = stat[stat.rindex(")") + 2:].split()
            out[int(tid)] = (name, (int(fields[11]) + int(fields[12])) / hz)
        return out

    def kind(tid, name):
        if tid == p.pid:
            return "main"
        if name.startswith(("llvmpipe", "gallium", "glthread", "lp_", "disk$", "gdrv")):
            return "gl"
        return "other"

    time.sleep(2.0)  # start-up is measured apart
    before, t0 = threads(), time.perf_counter()
    time.sleep(WINDOW_SECONDS)
    after, t1 = threads(), time.perf_counter()
    with open(f"/proc/{p.pid}/status") as f:
        status = {k: v.strip() for k, v in (line.split(":", 1) for line in f if ":" in line)}
    if p.poll() is not None or "VmRSS" not in status:
        x.terminate()
        x.wait()
        with open(log) as f:
            lines = [line.strip() for line in f if not line.startswith("ALSA")]
        why = [line for line in lines if line.startswith(("No window", "Window:"))] or lines[-3:]
        return {"missing": "the game ended before the 15 s were over: " + " | ".join(why)}
    p.send_signal(signal.SIGTERM)
    try:
        p.wait(timeout=10)
    except subprocess.TimeoutExpired:
        p.kill()
    x.terminate()
    x.wait()
    share = {"main": 0.0, "gl": 0.0, "other": 0.0}
    counts = {"main": 0, "gl": 0, "other": 0}
    for tid, (name, cpu) in after.items():
        k = kind(tid, name)
        share[k] += (cpu - before.get(tid, (name, 0.0))[1]) / (t1 - t0) * 100
        counts[k] += 1
    renderer = ""
    with open(log) as f:
        for line in f:
            if line.startswith("Window: ") and "renderer" in line:
                renderer = line.strip()[len("Window: "):]
    return {"renderer": renderer, "main_pct": share["main"], "gl_pct": share["gl"], "other_pct": share["other"],
            "total_pct": sum(share.values()), "gl_threads": counts["gl"],
            "rss_mb": int(status["VmRSS"].split()[0]) / 1024, "peak_rss_mb": int(status["VmHWM"].split()[0]) / 1024}


# GL asked for by name runs on Mesa's CPU rasteriser here: shown for comparison, no goal.
def window_figures(driver):
    # A server that was slow to take the window once is given a second try.
    first = window_run(driver)
    return window_run(driver) if "missing" in first and "ended before" in first["missing"] else first


if "window" in PARTS:
    result["window"] = {"default": window_figures(""), "software": window_figures("software"),
                        "opengl": window_figures("opengl")}

with open(out_path, "w") as f:
    json.dump(result, f, indent=1)
shutil.rmtree(scratch, ignore_errors=True)
