#!/usr/bin/python3
"""Start-up and idle figures of the game beside an empty Qt window, under Xvfb.

Runs the game and the empty window (bench target brinmor_empty_window) in turn,
A B A B ..., each as a fresh process on a private X server, and measures them
from outside with startup_probe: the time to map the window, the time to its
first paint, the processor time spent until then, resident memory after the
settle time, and processor use on the idle screen after that (in all, on the
main thread and on all the others). Prints the medians and the game's ratio to
the empty window, and the targets: first paint <= 1.3 x the empty window's,
idle <= 1.3 x the scrolling window's (--floor), RSS <= 45 MB, and no thread but
the main one busy on the idle screen (the others together <= 0.02 % of a core).

    bench/startup/startup.py [--build DIR] [-n RUNS] [--settle S] [--idle S] [--before EXE] [--floor] [-v]

Build first: cmake --build DIR --target brinmor brinmor_empty_window startup_probe.
The game runs with a fresh home folder (no preferences, no banner cache), as on
a first start; --home DIR keeps one across runs instead. --before EXE measures an
older build of the game in the same rounds, for a before-and-after table.
--floor adds the empty window with a panel that scrolls like the titles
(brinmor_empty_window --scrolling): what any Qt program pays on this machine for
moving pixels every 50 ms, beside the game's idle figure.
"""

import argparse
import collections
import json
import os
import statistics
import subprocess
import sys
import tempfile
import time

FIGURES = [
    # key, label, unit, format
    ("map_ms", "window mapped", "ms", "{:.0f}"),
    ("paint_ms", "first paint", "ms", "{:.0f}"),
    ("cpu_paint_ms", "CPU to first paint", "ms", "{:.0f}"),
    ("rss_mb", "resident memory", "MB", "{:.1f}"),
    ("idle_cpu_pct", "idle CPU", "% core", "{:.2f}"),
    ("main_idle_cpu_pct", " main thread", "% core", "{:.2f}"),
    ("others_idle_cpu_pct", " other threads", "% core", "{:.3f}"),
    ("x_idle_cpu_pct", "X server idle CPU", "% core", "{:.2f}"),
    ("libs_settle", "shared objects at 3 s", "", "{:.0f}"),
]


def start_xvfb():
    read, write = os.pipe()
    xvfb = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
        pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write)
    with os.fdopen(read) as f:
        display = f.readline().strip()
    if not display:
        sys.exit("Xvfb did not start")
    return xvfb, ":" + display


def probe(probe_exe, command, env, args, xpid):
    out = subprocess.run(
        [probe_exe, "--settle", str(args.settle), "--idle", str(args.idle), "--xpid", str(xpid), "--"] + command,
        env=env, capture_output=True, text=True)
    line = out.stdout.strip().splitlines()[-1] if out.stdout.strip() else ""
    if out.returncode != 0 or not line:
        sys.exit(f"{command[0]}: the probe failed ({out.returncode}): {out.stdout}{out.stderr}")
    run = json.loads(line)
    run["rss_mb"] = run["rss_kb"] / 1000.0  # kB as /proc gives them; MB of 1000 kB
    return run


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    repo = os.path.dirname(os.path.dirname(here))
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--build", default=os.path.join(repo, "build-test"), help="build folder (default build-test)")
    p.add_argument("-n", "--runs", type=int, default=5, help="counted runs of each program (default 5)")
    p.add_argument("--warmup", type=int, default=1, help="runs of each not counted, first (default 1)")
    p.add_argument("--settle", type=float, default=3.0, help="seconds after the start when memory is read")
    p.add_argument("--idle", type=float, default=10.0, help="seconds of idle CPU measured after that")
    p.add_argument("--home", help="home folder for the game (default: a fresh one per run)")
    p.add_argument("--game", help="game executable (default BUILD/bin/brinmor)")
    p.add_argument("--before", help="an older game executable, measured in the same rounds")
    p.add_argument("--floor", action="store_true", help="also the empty window scrolling like the titles")
    p.add_argument("-v", "--verbose", action="store_true", help="print every run")
    args = p.parse_args()

    bindir = os.path.join(args.build, "bin")
    game = args.game or os.path.join(bindir, "brinmor")
    empty = os.path.join(bindir, "brinmor_empty_window")
    probe_exe = os.path.join(bindir, "startup_probe")
    programs = [("game", [game]), ("empty", [empty])]
    if args.before:
        programs.insert(1, ("before", [args.before]))
    if args.floor:
        programs.append(("scroll", [empty, "--scrolling"]))
    for exe in [command[0] for _, command in programs] + [probe_exe]:
        if not os.access(exe, os.X_OK):
            sys.exit(f"missing {exe}: build the targets brinmor brinmor_empty_window startup_probe")

    xvfb, display = start_xvfb()
    results = {name: [] for name, _ in programs}
    try:
        with tempfile.TemporaryDirectory(prefix="brinmor-bench-") as tmp:
            runtime = os.path.join(tmp, "runtime")
            os.mkdir(runtime, 0o700)
            for i in range(args.warmup + args.runs):
                for name, command in programs:
                    home = args.home or tempfile.mkdtemp(dir=tmp)
                    env = dict(os.environ, DISPLAY=display, HOME=home, XDG_RUNTIME_DIR=runtime,
                               XDG_CONFIG_HOME=os.path.join(home, ".config"),
                               XDG_DATA_HOME=os.path.join(home, ".local", "share"))
                    env.pop("QT_QPA_PLATFORM", None)
                    env.pop("WAYLAND_DISPLAY", None)
                    run = probe(probe_exe, command, env, args, xvfb.pid)
                    counted = i >= args.warmup
                    if counted:
                        results[name].append(run)
                    if args.verbose:
                        print(("   " if counted else "w  ") + f"{name:6s} " + json.dumps(run), flush=True)
    finally:
        xvfb.terminate()
        xvfb.wait()

    def med(name, key):
        return statistics.median(r[key] for r in results[name])

    print(f"{time.strftime('%Y-%m-%d %H:%M')}  {os.uname().nodename}  {os.cpu_count()} CPUs  "
          f"medians of {args.runs} runs each, alternating")
    names = [name for name, _ in programs]
    print(f"{'':24s}" + "".join(f"{name:>10s}" for name in names) + f"{'ratio':>8s}")
    for key, label, unit, fmt in FIGURES:
        g, e = med("game", key), med("empty", key)
        ratio = f"{g / e:.2f}" if e > 0 else "-"
        label = f"{label} ({unit})" if unit else label
        print(f"{label:24s}" + "".join(f"{fmt.format(med(name, key)):>10s}" for name in names) + f"{ratio:>8s}")
    print("ratio: game / empty")
    pairs = [g["paint_ms"] / e["paint_ms"] for g, e in zip(results["game"], results["empty"])]
    paint_ratio = statistics.median(pairs)
    print(f"first paint, median of the pairwise ratios: {paint_ratio:.2f}")
    busiest = collections.Counter(r["busiest_other"] for r in results["game"] if r["busiest_other"])
    if busiest:
        print("game's busiest other thread: " + ", ".join(f"{name} ({n} runs)" for name, n in busiest.most_common(3)))
    if args.floor:
        pairs = [g["idle_cpu_pct"] / s["idle_cpu_pct"] for g, s in zip(results["game"], results["scroll"])
                 if s["idle_cpu_pct"] > 0]
        idle_ratio = statistics.median(pairs) if pairs else float("inf")
        print(f"idle CPU / the scrolling window's, median of the pairwise ratios: {idle_ratio:.2f}")
        idle_check = ("idle CPU <= 1.3 x scrolling", idle_ratio <= 1.3)
    else:
        idle_check = ("idle CPU <= 1.3 x scrolling", None)
    checks = [
        ("first paint <= 1.3 x empty", paint_ratio <= 1.3),
        idle_check,
        ("RSS <= 45 MB", med("game", "rss_kb") <= 45000),
        ("other threads idle", med("game", "others_idle_cpu_pct") <= 0.02),
    ]
    verdict = {True: "yes", False: "NO", None: "- (needs --floor)"}
    print("   ".join(f"{label}: {verdict[ok]}" for label, ok in checks))
    return 0


if __name__ == "__main__":
    sys.exit(main())
