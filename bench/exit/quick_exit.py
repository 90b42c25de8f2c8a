#!/usr/bin/python3
"""The game left at once after the player's first input, counted from outside.

    bench/exit/quick_exit.py [EXE] [--runs N] [--how altx,movex,term] [--sound on|off]
                             [--out FILE] [-v]

EXE is the game (default build/bin/brinmor beside this folder). Everything runs
on a private Xvfb; every start gets a fresh home folder whose registry switches
the sound off (--sound on leaves it on) and names an unreachable banner site.
Once the main window is mapped:
  altx   Alt+X is the very first input (xdotool): the menu's exit.
  movex  the pointer moves onto the window (the first input), and Alt+X
         follows at once.
  term   the pointer moves onto the window (the first input), and SIGTERM
         follows at once.
The first input starts loading the sound module and opening the audio device
on a worker; the program then closes while that may still be under way. Each
run must end by itself with exit status 0 within 10 s. Prints the count of
every status per way of leaving (-11 is SIGSEGV, "hung" a run that did not
end, "unmapped" one whose window never showed or took the focus).

Needs xvfb and xdotool (tools/deps.sh bench).
"""

import argparse
import collections
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))

sys.path.insert(0, os.path.join(os.path.dirname(HERE), "hostile"))
from hostile import GAME_KEY, Run, start_xvfb  # noqa: E402


def make_home(root, sound_on):
    home = os.path.join(root, "home")
    config = os.path.join(home, ".config", "Zemtak")
    os.makedirs(config)
    os.makedirs(os.path.join(home, ".local", "share", "Zemtak"))
    values = '"BannerSite"="http://127.0.0.1/"\r\n'
    if not sound_on:
        values += '"Звук вкл."="0"\r\n'
    with open(os.path.join(config, "registry.reg"), "wb") as f:
        f.write(("REGEDIT4\r\n\r\n" + GAME_KEY + "\r\n" + values + "\r\n").encode("cp1251"))
    return home


def game_env(display, home):
    env = dict(os.environ, DISPLAY=display, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
               XDG_DATA_HOME=os.path.join(home, ".local", "share"), XDG_CACHE_HOME=os.path.join(home, ".cache"),
               XDG_RUNTIME_DIR=os.path.join(home, "runtime"))
    os.makedirs(env["XDG_RUNTIME_DIR"], 0o700)
    for k in ("QT_QPA_PLATFORM", "WAYLAND_DISPLAY"):
        env.pop(k, None)
    return env


def xdotool(env, *args):
    return subprocess.run(["xdotool", *args], env=env, capture_output=True, text=True).stdout.split()


def focused_window(env, pid, timeout=10.0):
    """The game's window once it is mapped and holds the keyboard focus (the
    game takes it itself: there is no window manager), or None."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        focus = xdotool(env, "getwindowfocus")
        if focus and focus[0] in xdotool(env, "search", "--onlyvisible", "--pid", str(pid)):
            return focus[0]
        time.sleep(0.005)
    return None


def one_run(exe, display, root, how, sound_on, verbose):
    home = make_home(root, sound_on)
    env = game_env(display, home)
    game = subprocess.Popen([exe], env=env, stdout=subprocess.DEVNULL,
                            stderr=None if verbose else subprocess.DEVNULL)
    try:
        window = focused_window(env, game.pid)
        if window is None:
            return "unmapped"
        # Pressed through XTEST, as a player's keyboard: Qt takes no key sent
        # to a window by another client.
        if how == "altx":
            xdotool(env, "key", "alt+x")
        elif how == "movex":
            xdotool(env, "mousemove", "--window", window, "100", "100", "key", "alt+x")
        else:
            xdotool(env, "mousemove", "--window", window, "100", "100")
            game.send_signal(signal.SIGTERM)
        try:
            return str(game.wait(10))
        except subprocess.TimeoutExpired:
            return "hung"
    finally:
        if game.poll() is None:
            game.kill()
            game.wait()


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("exe", nargs="?", default=os.path.join(HERE, "..", "..", "build", "bin", "brinmor"))
    parser.add_argument("--runs", type=int, default=200, help="starts per way of leaving (default 200)")
    parser.add_argument("--how", default="altx,movex,term", help="comma list of altx, movex, term")
    parser.add_argument("--sound", choices=("on", "off"), default="off")
    parser.add_argument("--out", help="also write the counts to this file")
    parser.add_argument("-v", "--verbose", action="store_true", help="show the game's stderr")
    args = parser.parse_args()
    exe = os.path.abspath(args.exe)
    ways = [w for w in args.how.split(",") if w]
    if any(w not in ("altx", "movex", "term") for w in ways):
        sys.exit("--how takes altx, movex and term")

    run = Run(args.verbose)
    tmp = tempfile.mkdtemp(prefix="brinmor-exit-")
    counts = {w: collections.Counter() for w in ways}
    try:
        display = start_xvfb(run)
        for n in range(args.runs):
            for how in ways:
                root = os.path.join(tmp, f"{how}-{n}")
                os.mkdir(root)
                status = one_run(exe, display, root, how, args.sound == "on", args.verbose)
                counts[how][status] += 1
                if status != "0":
                    print(f"run {n} ({how}): {status}", file=sys.stderr, flush=True)
                shutil.rmtree(root, ignore_errors=True)
    finally:
        run.end_all()
        shutil.rmtree(tmp, ignore_errors=True)

    lines = [f"{exe}, sound {args.sound}, {args.runs} starts per way of leaving"]
    for how in ways:
        seen = ", ".join(f"{status}: {count}" for status, count in sorted(counts[how].items()))
        lines.append(f"{how}: {seen}")
    text = "\n".join(lines)
    print(text)
    if args.out:
        with open(args.out, "w") as f:
            f.write(text + "\n")
    return 0 if all(set(c) == {"0"} for c in counts.values()) else 1


if __name__ == "__main__":
    sys.exit(main())
