#!/usr/bin/python3
"""The game against a hostile banner server and kill -9, measured from outside.

    bench/hostile/hostile.py [EXE] [--only NAMES] [--seconds S] [--kills N]
                             [--out FILE] [--shots DIR] [--no-trace] [--keep] [-v]

EXE is the game (default build/bin/brinmor beside this folder). Needs root (or
unprivileged user namespaces): the whole run happens in a private network
namespace of its own (unshare -n), where the banner server listens on
127.0.0.1:80 without touching the machine's port 80, and the game can reach
nothing else. Inside it: a private Xvfb, the server (server.py), and the game
with a fresh home folder whose registry names the site http://127.0.0.1/.

Each picture scenario starts the game with the banner cache seeded so that the
cycle fetches the scenario's picture at once (a one-entry list and a stamp of
today), then for --seconds (default 30) sends _NET_WM_PING to its main window
every 10 ms (xprobe.c, built here with cc and libxcb) and reads /proc, then
closes the window and times the exit. Reported per scenario:
  ping max / p99   delay of the user-interface thread's replies, ms
  >50ms            share of the pings answered later than 50 ms
  RSS peak / end   VmHWM and VmRSS, MB
  CPU              processor time used over the run, s
  exit             from the close request to the end of the process, ms
  cache            files left in the banner folder besides temp.ini, and their size
  outside          files the game created, wrote, renamed or deleted outside its
                   private home (traced with strace; --no-trace skips it)
Scenarios: good (baseline), big (256 MiB body), padded (GIF grown to 100 MiB),
list (21 MB list of 300,000 entries), bomb (35-byte GIF of 5000 x 5000),
frames (1500 x 1500, 300 one-pixel frames), stuck (never answered), lying
(announces 64 bytes, sends 8 MiB), mixed (a list pointing at all of them and two
good banners, in turn every 5 s). A game whose memory passes 6 GB is killed.

Then the focus check (cached banner: F2 pressed as soon as the banner window
is mapped; did a game start, which window holds the focus), the kill loop
(--kills times: start, press F2 repeatedly, kill -9 at a random moment; then
one normal run; counts of stray temporary files and whether the settings files
stayed whole) and the signal loop (--signal-runs times: start a copy of the
game with a private PulseAudio whose null sink plays in real time, play at
random with keys and clicks, and send SIGTERM, SIGINT or SIGHUP, alone, in a
burst of ten, all three at once or twice, at a random moment from the first
milliseconds of the start on; counts of exit statuses, times from the signal
to the end, what was on the screen, and whether registry.reg, temp.ini and
brinmor.ini stayed whole). --only takes a comma list of scenario names and
"focus", "kill", "signals".

--wm CMD runs a window manager on the X server first (openbox, for one: its
focus rules are a player's, not those of a bare X server). Prints a table and
writes it with the raw results to --out.
"""

import argparse
import datetime
import json
import os
import random
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import bodies  # noqa: E402

RSS_CAP_KB = 6_000_000
SCENARIOS = ["good", "big", "padded", "list", "bomb", "frames", "stuck", "lying", "mixed"]
# What the cache is seeded with: the one entry of the list, or no list at all
# (the game then fetches the server's list first).
PICTURE = {"good": "good.gif", "big": "big256.gif", "padded": "padded100.gif", "bomb": "bomb.gif",
           "frames": "frames.gif", "stuck": "stuck.gif", "lying": "lying.gif"}
SERVER_LIST = {"list": "huge", "mixed": "mixed"}

GAME_KEY = "[HKEY_CURRENT_USER\\SoftWare\\Zemtak\\Brinmor]"


class Run:
    """Processes started by the harness, ended by their own ids at the end."""

    def __init__(self, verbose):
        self.procs = []
        self.verbose = verbose

    def start(self, cmd, **kw):
        p = subprocess.Popen(cmd, **kw)
        self.procs.append(p)
        return p

    def log(self, text):
        if self.verbose:
            print(f"  {time.strftime('%H:%M:%S')} {text}", file=sys.stderr, flush=True)

    def end(self, p, grace=2.0):
        if p.poll() is None:
            p.terminate()
            try:
                p.wait(grace)
            except subprocess.TimeoutExpired:
                p.kill()
                p.wait()
        if p in self.procs:
            self.procs.remove(p)

    def end_all(self):
        for p in reversed(list(self.procs)):
            self.end(p, 1.0)


# ---- the private machine

def require(exe, tools):
    """Stops the run unless the game and every tool it runs are there."""
    if not os.access(exe, os.X_OK):
        sys.exit(f"no game at {exe}: build it first (cmake --build build --target brinmor)")
    for name in tools:
        if not shutil.which(name):
            sys.exit(f"missing {name}: tools/deps.sh bench installs what the harness needs")


def enter_namespace():
    """Re-runs this script in a private network namespace; returns its exit status."""
    cmd = ["unshare", "-n"] if os.geteuid() == 0 else ["unshare", "-r", "-n"]
    env = dict(os.environ, BRINMOR_HOSTILE_NETNS="1")
    return subprocess.call(cmd + ["--", sys.executable, os.path.abspath(__file__)] + sys.argv[1:], env=env)


def tool(cmd, env, timeout=10.0):
    """A helper run to its end, or stopped after timeout seconds: stdout and exit status."""
    try:
        out = subprocess.run(cmd, env=env, capture_output=True, text=True, timeout=timeout)
        return out.stdout, out.returncode
    except subprocess.TimeoutExpired as e:
        return (e.stdout.decode() if isinstance(e.stdout, bytes) else e.stdout or ""), -1


# Without -noreset the server starts over whenever its last client goes, as
# after every kill of the loop, and a client connecting just then waits for ever.
def start_xvfb(run):
    read, write = os.pipe()
    xvfb = run.start(["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                      "-noreset"],
                     pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write)
    with os.fdopen(read) as f:
        display = f.readline().strip()
    if not display:
        sys.exit("Xvfb did not start")
    return ":" + display


def start_wm(run, command, display, tmp):
    """Starts the window manager and waits until it has taken the root window."""
    home = os.path.join(tmp, "wm-home")
    os.mkdir(home)
    env = dict(os.environ, DISPLAY=display, HOME=home)
    run.start(command.split(), env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    for _ in range(100):
        out, _ = tool(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env)
        if "window id" in out:
            return
        time.sleep(0.05)
    sys.exit(f"the window manager {command} did not start")


def build_xprobe(tmp):
    exe = os.path.join(tmp, "xprobe")
    subprocess.run(["cc", "-O2", "-o", exe, os.path.join(HERE, "xprobe.c"), "-lxcb"], check=True)
    return exe


def today():
    return datetime.date.today().strftime("%d.%m.%Y")


def make_home(root, seed_list=None, cached=(), number=None, site=bodies.SITE):
    """A fresh home: the registry naming the site, and the banner folder seeded."""
    home = os.path.join(root, "home")
    config = os.path.join(home, ".config", "Zemtak")
    data = os.path.join(home, ".local", "share", "Zemtak")
    os.makedirs(config)
    os.makedirs(data)
    with open(os.path.join(config, "registry.reg"), "wb") as f:
        f.write(("REGEDIT4\r\n\r\n" + GAME_KEY + "\r\n" + f'"BannerSite"="{site}"\r\n\r\n').encode("cp1251"))
    if seed_list is not None:
        with open(os.path.join(data, "banner.ini"), "wb") as f:
            f.write(bodies.banner_list(seed_list))
        state = f"[banner]\r\nдата={today()}\r\n" + (f"номер={number}\r\n" if number is not None else "")
        with open(os.path.join(data, "temp.ini"), "wb") as f:
            f.write(state.encode("cp1251"))
    for name, body in cached:
        with open(os.path.join(data, name), "wb") as f:
            f.write(body)
    return home, config, data


def game_env(display, home, runtime):
    env = {k: v for k, v in os.environ.items()
           if k.lower() not in ("http_proxy", "https_proxy", "all_proxy", "no_proxy", "ftp_proxy")}
    env.update(DISPLAY=display, HOME=home, XDG_RUNTIME_DIR=runtime,
               XDG_CONFIG_HOME=os.path.join(home, ".config"), XDG_DATA_HOME=os.path.join(home, ".local", "share"),
               XDG_CACHE_HOME=os.path.join(home, ".cache"))
    for k in ("QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "BRINMOR_HOSTILE_NETNS"):
        env.pop(k, None)
    return env


# ---- reading the game from outside

def proc_status(pid):
    out = {}
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                key, _, value = line.partition(":")
                if key in ("VmRSS", "VmHWM"):
                    out[key] = int(value.split()[0])
    except OSError:
        pass
    return out


def cpu_seconds(pid):
    try:
        with open(f"/proc/{pid}/stat") as f:
            fields = f.read().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")
    except (OSError, IndexError):
        return None


def child_pid(parent, exe, timeout=10.0):
    """The traced game: the child of strace that runs exe (strace may fork a tester first)."""
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        try:
            for task in os.listdir(f"/proc/{parent}/task"):
                with open(f"/proc/{parent}/task/{task}/children") as f:
                    for kid in f.read().split():
                        if os.path.realpath(f"/proc/{kid}/exe") == os.path.realpath(exe):
                            return int(kid)
        except OSError:
            pass
        time.sleep(0.005)
    return None


def alive(pid):
    try:
        with open(f"/proc/{pid}/stat") as f:
            return f.read().rsplit(")", 1)[1].split()[0] not in ("Z", "X")
    except OSError:
        return False


def windows(xprobe, env, pid, count=1, timeout=15.0):
    out, status = tool([xprobe, "wait", str(pid), str(count), str(timeout)], env, timeout + 5)
    wins = [line.split() for line in out.splitlines() if line.strip()]
    return status == 0, wins


def focus(xprobe, env):
    out, _ = tool([xprobe, "focus"], env)
    m = re.search(r"toplevel=(0x[0-9a-f]+)", out)
    return m.group(1) if m else "?"


def folder_files(path):
    out = {}
    for name in sorted(os.listdir(path)):
        full = os.path.join(path, name)
        if os.path.isfile(full):
            out[name] = os.path.getsize(full)
    return out


STRAY = re.compile(r"^(registry\.reg|.*\.ini)\.(tmp-)?[A-Za-z0-9]{6}$")


def strays(*folders):
    return sorted(name for d in folders if os.path.isdir(d) for name in os.listdir(d) if STRAY.match(name))


WRITE_CALL = re.compile(r'^(?:\d+\s+)?(open|openat|creat|mkdir|mkdirat|rename|renameat|renameat2|unlink|unlinkat|'
                        r'link|linkat|symlink|symlinkat|truncate|rmdir)\((.*)\)\s+=\s+(-?\d+)')


def writes_outside(trace, home, cwd, runtime):
    """Paths the game changed outside its home folder and its runtime folder
    ($XDG_RUNTIME_DIR, where the sound libraries keep their sockets), from the strace log."""
    found = set()
    if not trace or not os.path.exists(trace):
        return None
    with open(trace, errors="replace") as f:
        for line in f:
            m = WRITE_CALL.match(line)
            if not m or int(m.group(3)) < 0:
                continue
            call, args = m.group(1), m.group(2)
            if call.startswith("open") and not re.search(r"O_WRONLY|O_RDWR|O_CREAT|O_TRUNC", args):
                continue
            for path in re.findall(r'"((?:[^"\\]|\\.)*)"', args):
                full = os.path.normpath(os.path.join(cwd, path))
                if any(full == d or full.startswith(d + os.sep) for d in (home, runtime)) \
                        or full in ("/dev/null", "/dev/tty"):
                    continue
                found.add(f"{call} {full}")
    return sorted(found)


def crlf_lines(path):
    """The lines of a Windows-1251 settings file that ends its last line, or None."""
    try:
        text = open(path, "rb").read().decode("cp1251")
    except OSError:
        return None
    return text.split("\r\n") if text.endswith("\r\n") else None


def whole_registry(path):
    lines = crlf_lines(path)
    if not lines or lines[0] != "REGEDIT4" or GAME_KEY not in lines:
        return False
    if f'"BannerSite"="{bodies.SITE}"' not in lines:
        return False
    return all(not l or l.startswith("[") and l.endswith("]") or re.match(r'^"[^"]*"=\S', l) for l in lines[1:])


def whole_ini(path):
    lines = crlf_lines(path)
    return bool(lines) and "[banner]" in lines \
        and all(not l or l.startswith("[") and l.endswith("]") or "=" in l for l in lines)


def counter(path):
    """The sum of the classic game's rotation counters: every F2 that got through adds one."""
    try:
        text = open(path, "rb").read().decode("cp1251")
    except OSError:
        return 0
    return sum(int(v) for v in re.findall(r'^"Kl_\d+"="(-?\d+)"', text, re.M))


def end_and_time(xprobe, env, pid, win, proc, how="term"):
    """Asks the game to leave (SIGTERM, or the window's close request) and times
    the end of the process; None when it was still there after 5 s."""
    if how == "term":
        os.kill(pid, signal.SIGTERM)
    else:
        tool([xprobe, "close", win], env)
    start = time.monotonic()
    while alive(pid) and time.monotonic() - start < 5.0:
        time.sleep(0.002)
    exit_ms = (time.monotonic() - start) * 1000
    if alive(pid):
        os.kill(pid, signal.SIGKILL)
        exit_ms = None
    try:
        proc.wait(10)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait()
    return exit_ms


# ---- the scenarios

def picture_scenario(run, ctx, name, round_=0):
    root = os.path.join(ctx["tmp"], f"{name}-{round_ + 1}")
    os.makedirs(root)
    cwd = os.path.join(root, "cwd")
    os.mkdir(cwd)
    if name in PICTURE:
        home, config, data = make_home(root, seed_list=[(bodies.SITE + PICTURE[name], name)])
    else:
        # No list yet: the game fetches the server's (the huge one, or the mixed one
        # whose entries it then shows in turn from the second on).
        home, config, data = make_home(root)
    log = os.path.join(root, "server.log")
    server = run.start([sys.executable, os.path.join(HERE, "server.py"), "--list", SERVER_LIST.get(name, "good"),
                        "--log", log], stdout=subprocess.PIPE, text=True)
    if server.stdout.readline().strip() != "ready":
        sys.exit("the banner server did not start")
    runtime = os.path.join(root, "runtime")
    os.mkdir(runtime, 0o700)
    env = game_env(ctx["display"], home, runtime)
    trace = None
    cmd = [ctx["exe"]]
    if ctx["trace"]:
        trace = os.path.join(root, "strace.log")
        cmd = ["strace", "-f", "-qq", "--seccomp-bpf", "-e", "signal=none", "-o", trace,
               "-e", "trace=open,openat,creat,mkdir,mkdirat,rename,renameat,renameat2,unlink,unlinkat,"
                     "link,linkat,symlink,symlinkat,truncate,rmdir"] + cmd
    result = {"scenario": name}
    t0 = time.monotonic()
    proc = run.start(cmd, env=env, cwd=cwd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    pid = child_pid(proc.pid, ctx["exe"]) if ctx["trace"] else proc.pid
    ok, wins = windows(ctx["xprobe"], env, pid)
    if not ok or not wins:
        result["error"] = f"no window (pid {pid}: {wins})"
        run.end(proc)
        run.end(server)
        return result
    main = wins[0][0]
    result["map_ms"] = round((time.monotonic() - t0) * 1000)
    ping = run.start([ctx["xprobe"], "ping", main, str(ctx["seconds"])], env=env, stdout=subprocess.PIPE, text=True)
    peak_seen = 0
    killed = None
    deadline = time.monotonic() + ctx["seconds"] + 15
    while ping.poll() is None:
        if time.monotonic() > deadline:  # the probe itself got stuck
            ping.kill()
            break
        st = proc_status(pid)
        peak_seen = max(peak_seen, st.get("VmRSS", 0))
        if st.get("VmRSS", 0) > RSS_CAP_KB:
            killed = f"killed at {st['VmRSS'] // 1000} MB"
            os.kill(pid, signal.SIGKILL)
            break
        if not alive(pid):
            break
        time.sleep(0.05)
    out, _ = ping.communicate()
    run.procs.remove(ping)
    try:
        result["ping"] = json.loads(out.strip().splitlines()[-1])
    except (ValueError, IndexError):
        result["ping"] = None
    st = proc_status(pid)
    result["rss_peak_mb"] = round(max(st.get("VmHWM", 0), peak_seen) / 1000, 1)
    result["rss_end_mb"] = round(st.get("VmRSS", 0) / 1000, 1)
    result["cpu_s"] = cpu_seconds(pid)
    result["run_s"] = round(time.monotonic() - t0, 1)
    _, now = windows(ctx["xprobe"], env, pid, count=0, timeout=0)
    result["windows"] = [w[1] for w in now]  # the main window first, then the banner's (or a box)
    if killed:
        result["error"] = killed
        proc.wait()
        run.procs.remove(proc)
    elif not alive(pid):
        result["error"] = f"the game died ({proc.wait()})"
        run.procs.remove(proc)
    else:
        result["exit_ms"] = end_and_time(ctx["xprobe"], env, pid, main, proc)
        run.procs.remove(proc)
    run.end(server)
    files = folder_files(data)
    files.pop("temp.ini", None)
    result["cache"] = files
    result["strays"] = strays(config, data)
    result["outside"] = writes_outside(trace, home, cwd, runtime)
    others = []
    for dirpath, _, names in os.walk(home):
        for n in names:
            full = os.path.join(dirpath, n)
            if not (full.startswith(config + os.sep) or full.startswith(data + os.sep)):
                others.append(os.path.relpath(full, home))
    result["home_other"] = sorted(others)
    if os.path.exists(log):
        with open(log) as f:
            result["requests"] = [" ".join(line.split()[1:]) for line in f]
    return result


def focus_check(run, ctx):
    root = os.path.join(ctx["tmp"], "focus")
    os.makedirs(root)
    home, config, data = make_home(root, seed_list=[(bodies.SITE + "good.gif", "good")],
                                   cached=[("good.gif", bodies.good_gif())], number=0)
    env = game_env(ctx["display"], home, ctx["runtime"])
    reg = os.path.join(config, "registry.reg")
    before = counter(reg)
    t0 = time.monotonic()
    proc = run.start([ctx["exe"]], env=env, cwd=root, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    result = {}
    ok, wins = windows(ctx["xprobe"], env, proc.pid, count=2, timeout=10)
    if not ok:
        result["error"] = "the banner window did not appear"
        run.end(proc)
        return result
    result["banner_ms"] = round((time.monotonic() - t0) * 1000)
    main, banner = wins[0][0], wins[1][0]
    names = {main: "main", banner: "banner", wins[0][2]: "main", wins[1][2]: "banner"}
    result["focus_before"] = names.get(focus(ctx["xprobe"], env), "other")
    tool(["xdotool", "key", "F2"], env)
    time.sleep(1.0)
    result["focus_after"] = names.get(focus(ctx["xprobe"], env), "other")
    result["game_started"] = counter(reg) > before
    if ctx["shots"]:
        shot = os.path.join(ctx["shots"], "focus-after-f2.png")
        tool(["import", "-window", "root", shot], env, 30)
        result["screenshot"] = shot
    result["exit_ms"] = end_and_time(ctx["xprobe"], env, proc.pid, main, proc, "close")
    run.procs.remove(proc)
    return result


def kill_loop(run, ctx):
    root = os.path.join(ctx["tmp"], "kill")
    os.makedirs(root)
    # Entries whose pictures are not cached and a site where nobody listens: each
    # start writes temp.ini twice, the fetch fails at once and no banner takes the keys.
    home, config, data = make_home(root, seed_list=[(bodies.SITE + "nobody1.gif", "a"),
                                                    (bodies.SITE + "nobody2.gif", "b")])
    env = game_env(ctx["display"], home, ctx["runtime"])
    reg = os.path.join(config, "registry.reg")
    ini = os.path.join(data, "temp.ini")
    rng = random.Random(1)
    result = {"kills": 0, "torn_registry": 0, "torn_ini": 0, "no_window": 0, "max_strays": 0}
    seen = set()
    t0 = time.monotonic()
    for i in range(ctx["kills"]):
        proc = run.start([ctx["exe"]], env=env, cwd=root, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        ok, wins = windows(ctx["xprobe"], env, proc.pid, timeout=10)
        if not ok:
            result["no_window"] += 1
        # As a player's click would: after a kill the focus may be nowhere.
        focus_cmd = ["windowfocus", wins[0][0]] if wins else []
        keys = run.start(["xdotool"] + focus_cmd + ["key", "--delay", "15"] + ["F2"] * 60, env=env,
                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(rng.uniform(0.0, 0.6))
        proc.kill()
        proc.wait()
        run.procs.remove(proc)
        run.end(keys, 0.5)
        result["kills"] += 1
        now = strays(config, data)
        seen.update(now)
        result["max_strays"] = max(result["max_strays"], len(now))
        result["torn_registry"] += not whole_registry(reg)
        result["torn_ini"] += os.path.exists(ini) and not whole_ini(ini)
        if ctx["verbose"] and (i + 1) % 50 == 0:
            run.log(f"kill {i + 1}: {len(now)} strays")
    result["loop_s"] = round(time.monotonic() - t0, 1)
    result["strays_after_kills"] = strays(config, data)
    result["distinct_strays"] = len(seen)
    result["games_started"] = counter(reg)
    # One normal run: a write of each file, then a clean exit.
    proc = run.start([ctx["exe"]], env=env, cwd=root, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    ok, wins = windows(ctx["xprobe"], env, proc.pid, timeout=10)
    if ok:
        time.sleep(1.0)
        tool(["xdotool", "key", "F2"], env)
        time.sleep(1.0)
        end_and_time(ctx["xprobe"], env, proc.pid, wins[0][0], proc, "close")
        run.procs.remove(proc)
    else:
        run.end(proc)
    result["strays_after_write"] = strays(config, data)
    result["registry_whole"] = whole_registry(reg)
    result["ini_whole"] = whole_ini(ini)
    return result


# Where the signals fall and how they come: (name, weight).
SIGNAL_MOMENTS = [("start", 2), ("play", 8)]
SIGNAL_KINDS = [("one", 6), ("burst", 2), ("all three", 1), ("twice", 1)]
CAUGHT = [signal.SIGTERM, signal.SIGINT, signal.SIGHUP]
PLAY_KEYS = ["F2", "F3", "F4", "Return", "Escape", "space", "Tab"] + \
    ["Cyrillic_" + k for k in ("a", "o", "ie", "i", "u", "er", "es", "te", "en", "ka", "el", "em", "de", "pe",
                               "ve", "ya", "be", "ghe", "ze", "shorti", "ha", "sha", "yu", "ef", "che")]


def weighted(rng, table):
    return rng.choices([name for name, _ in table], [w for _, w in table])[0]


# Short words of the letters the random play types, for the copy's 7-letter
# category (the default): random play wins now and then, so the win's sounds,
# the name prompt and the best players come up too.
EASY_WORDS = ["кот", "нос", "сок", "дом", "лес", "сад", "рот", "ток", "лук", "окно"]


def program_copy(exe, dest):
    """A copy of a build folder's game (executable, modules, data, EASY_WORDS as
    its default dictionary), so that the best players it enters stay in the
    scratch folder; an installed game as it is."""
    src = os.path.dirname(exe)
    if not os.path.exists(os.path.join(src, "brinmor.dll")):
        return exe
    os.makedirs(dest)
    names = os.listdir(os.path.join(os.path.dirname(os.path.dirname(HERE)), "data"))
    for name in names + [os.path.basename(exe), "brinmor_sound.so", "brinmor_http.so"]:
        full = os.path.join(src, name)
        if os.path.isdir(full):
            shutil.copytree(full, os.path.join(dest, name))
        elif os.path.exists(full):
            shutil.copy2(full, dest)
    with open(os.path.join(dest, "DIC", "7.dic"), "wb") as f:
        f.write("".join(w.upper() + "\r\n" for w in EASY_WORDS).encode("cp1251"))
    return os.path.join(dest, os.path.basename(exe))


# A PulseAudio with nothing but a null sink named "null" and a socket for its clients.
PULSEAUDIO = ["pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no",
              "-L", "module-null-sink sink_name=null", "-L", "module-native-protocol-unix",
              "-L", "module-suspend-on-idle"]


def pulse_env(root):
    """The environment of a private PulseAudio whose runtime and home folders are
    made under root, and the address of its socket."""
    runtime, home = os.path.join(root, "pulse-runtime"), os.path.join(root, "pulse-home")
    os.mkdir(runtime, 0o700)
    os.mkdir(home)
    env = dict(os.environ, XDG_RUNTIME_DIR=runtime, HOME=home, PULSE_RUNTIME_PATH=os.path.join(runtime, "pulse"))
    return env, "unix:" + os.path.join(runtime, "pulse", "native")


def start_pulse(run, root):
    """A private PulseAudio with a null sink; the game's environment names its socket.
    A recorder on the sink's monitor keeps the sink answering a new stream at once,
    as a sound card's sink does: alone, an idle null sink lets a new stream wait up
    to 2 s for its first request (its rewind is cut to the new latency), and SDL's
    closing of such a stream waits as long."""
    env, server = pulse_env(root)
    run.start(PULSEAUDIO, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    for _ in range(100):
        if tool(["pactl", "info"], env)[1] == 0:
            run.start(["parec", "--latency-msec=10", "-d", "null.monitor"], env=env, stdout=subprocess.DEVNULL,
                      stderr=subprocess.DEVNULL)
            time.sleep(2.5)  # the sink's idle block that the recorder met
            return {"PULSE_SERVER": server}
        time.sleep(0.05)
    sys.exit("the private PulseAudio did not start")


# Every letter of EASY_WORDS, as keys: typed after F2, they win the game.
WINNING_KEYS = ["Cyrillic_" + k for k in ("ka", "o", "te", "en", "es", "de", "em", "el", "ie", "a", "er", "u")]


def play_at_random(rng, env, win, until):
    """Keys and clicks in the main window (menu bar included) until the given
    time; now and then a new game won by typing all the letters it may hold."""
    geometry = re.match(r"(\d+)x(\d+)\+(-?\d+)\+(-?\d+)", win[1])
    w, h, x, y = (int(v) for v in geometry.groups()) if geometry else (486, 410, 0, 0)
    while time.monotonic() < until:
        chance = rng.random()
        if chance < 0.1:
            keys = rng.sample(WINNING_KEYS, len(WINNING_KEYS))
            tool(["xdotool", "key", "--delay", "40", "F2"] + keys + ["Return"], env, 10)
        elif chance < 0.75:
            tool(["xdotool", "key", rng.choice(PLAY_KEYS)], env, 2)
        else:
            tool(["xdotool", "mousemove", str(x + rng.randrange(w)), str(y + rng.randrange(h)), "click", "1"], env, 2)
        time.sleep(min(rng.uniform(0.02, 0.3), max(0.0, until - time.monotonic())))


def send_signals(rng, pid, kind):
    try:
        if kind == "one":
            os.kill(pid, rng.choice(CAUGHT))
        elif kind == "burst":
            for _ in range(10):
                os.kill(pid, rng.choice(CAUGHT))
                time.sleep(0.001)
        elif kind == "all three":
            for number in CAUGHT:
                os.kill(pid, number)
        else:
            os.kill(pid, rng.choice(CAUGHT))
            time.sleep(0.05)
            os.kill(pid, rng.choice(CAUGHT))
    except ProcessLookupError:
        pass


def catches_signals(pid):
    try:
        with open(f"/proc/{pid}/status") as f:
            caught = next(int(line.split()[1], 16) for line in f if line.startswith("SigCgt:"))
    except (OSError, StopIteration):
        return False
    return all(caught >> (number - 1) & 1 for number in CAUGHT)


def whole_table(path):
    """brinmor.ini: absent, or sections of ten numbered entries."""
    if not os.path.exists(path):
        return True
    lines = crlf_lines(path)
    if not lines:
        return False
    return all(not l or re.match(r"^\[.*\]$", l) or re.match(r"^\d=", l) for l in lines)


def signal_loop(run, ctx):
    root = os.path.join(ctx["tmp"], "signals")
    os.makedirs(root)
    exe = program_copy(ctx["exe"], os.path.join(root, "game"))
    # The banner's picture is never answered: a download is in progress from the
    # first frame on.
    server = run.start([sys.executable, os.path.join(HERE, "server.py"), "--list", "good",
                        "--log", os.path.join(root, "server.log")], stdout=subprocess.PIPE, text=True)
    if server.stdout.readline().strip() != "ready":
        sys.exit("the banner server did not start")
    home, config, data = make_home(root, seed_list=[(bodies.SITE + "stuck.gif", "stuck")])
    env = dict(game_env(ctx["display"], home, ctx["runtime"]), **start_pulse(run, root))
    reg, ini = os.path.join(config, "registry.reg"), os.path.join(data, "temp.ini")
    table = os.path.join(os.path.dirname(exe), "brinmor.ini") if exe != ctx["exe"] else \
        os.path.join(data, "Brinmor", "brinmor.ini")
    rng = random.Random(ctx["seed"])
    result = {"runs": 0, "statuses": {}, "moments": {}, "kinds": {}, "hung": 0, "no_window": 0, "with_box": 0,
              "torn": {"registry.reg": 0, "temp.ini": 0, "brinmor.ini": 0}, "max_strays": 0, "end_ms": []}
    seen = set()
    t0 = time.monotonic()
    for i in range(ctx["signal_runs"]):
        moment, kind = weighted(rng, SIGNAL_MOMENTS), weighted(rng, SIGNAL_KINDS)
        proc = run.start([exe], env=env, cwd=root, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        if moment == "start":
            time.sleep(rng.uniform(0.0, 0.3))
            shown = len(windows(ctx["xprobe"], env, proc.pid, count=0, timeout=0)[1])
        else:
            ok, wins = windows(ctx["xprobe"], env, proc.pid, timeout=10)
            if not ok:
                result["no_window"] += 1
            else:
                play_at_random(rng, env, wins[0], time.monotonic() + rng.uniform(0.2, 12.0))
            shown = len(windows(ctx["xprobe"], env, proc.pid, count=0, timeout=0)[1])
        result["with_box"] += shown > 1
        # Before main() runs (the dynamic loader's first 15 to 25 ms) nothing can catch a signal.
        if moment == "start" and not catches_signals(proc.pid):
            moment = "before main"
        sent = time.monotonic()
        send_signals(rng, proc.pid, kind)
        try:
            code = proc.wait(5)
            result["end_ms"].append(round((time.monotonic() - sent) * 1000))
        except subprocess.TimeoutExpired:
            result["hung"] += 1
            proc.kill()
            code = proc.wait()
        run.procs.remove(proc)
        key = f"{moment}: {'shown' if shown else 'nothing shown'}"
        result["moments"][key] = result["moments"].get(key, 0) + 1
        result["kinds"][kind] = result["kinds"].get(kind, 0) + 1
        result["statuses"][str(code)] = result["statuses"].get(str(code), 0) + 1
        result["runs"] += 1
        now = strays(config, data, os.path.dirname(table))
        seen.update(now)
        result["max_strays"] = max(result["max_strays"], len(now))
        result["torn"]["registry.reg"] += not whole_registry(reg)
        result["torn"]["temp.ini"] += os.path.exists(ini) and not whole_ini(ini)
        result["torn"]["brinmor.ini"] += not whole_table(table)
        took = result["end_ms"][-1] if result["end_ms"] and code != -9 else None
        result.setdefault("each", []).append({"moment": moment, "kind": kind, "windows": shown, "status": code,
                                              "end_ms": took})
        if code != 0 or (took or 0) > 200:
            run.log(f"signal run {i + 1}: status {code} after {took} ms ({moment}, {kind}, {shown} windows)")
        if ctx["verbose"] and (i + 1) % 25 == 0:
            run.log(f"signal run {i + 1}: {result['statuses']}")
    result["loop_s"] = round(time.monotonic() - t0, 1)
    result["strays_after"] = strays(config, data, os.path.dirname(table))
    result["distinct_strays"] = len(seen)
    result["table_written"] = os.path.exists(table)
    with open(os.path.join(root, "server.log")) as f:
        result["banner_requests"] = sum(1 for line in f if "stuck.gif" in line)
    run.end(server)
    return result


# ---- the report

def summarise(runs):
    """One row from repeated runs: the median of every figure, the rest from the last run."""
    import statistics
    row = dict(runs[-1])
    if len(runs) == 1:
        return row
    ok = [r for r in runs if r.get("ping")]
    for key in ("rss_peak_mb", "rss_end_mb", "cpu_s", "exit_ms"):
        values = [r[key] for r in runs if r.get(key) is not None]
        row[key] = statistics.median(values) if values else None
    if ok:
        row["ping"] = dict(ok[-1]["ping"])
        for key in ("max_ms", "p99_ms", "over50_pct"):
            row["ping"][key] = statistics.median(r["ping"][key] for r in ok)
        row["ping_max_all"] = [r["ping"]["max_ms"] for r in ok]
    row["runs"] = len(runs)
    return row


def fmt(v, f="{:.0f}"):
    return "-" if v is None else f.format(v)


def signal_summary(k):
    import statistics
    ends = sorted(k["end_ms"])
    spread = (f"median {statistics.median(ends):.0f} ms, 95th {ends[int(0.95 * (len(ends) - 1))]} ms, "
              f"max {ends[-1]} ms") if ends else "none ended"
    return (f"signal loop: {k['runs']} runs in {k['loop_s']} s; exit statuses "
            + ", ".join(f"{code}: {n}" for code, n in sorted(k["statuses"].items()))
            + f"; ended after the signal: {spread}; still running 5 s after it: {k['hung']}; "
            f"moments " + ", ".join(f"{m} {n}" for m, n in sorted(k["moments"].items()))
            + f"; a second window (box, prompt, table, menu) up: {k['with_box']}; "
            "kinds " + ", ".join(f"{m} {n}" for m, n in sorted(k["kinds"].items()))
            + f"; no window within 10 s: {k['no_window']}; torn files seen: "
            + ", ".join(f"{name} {n}" for name, n in k["torn"].items())
            + f"; stray files: up to {k['max_strays']} at once, {len(k['strays_after'])} at the end; "
            f"best players entered: {'yes' if k['table_written'] else 'no'}; "
            f"banner downloads begun (never answered): {k['banner_requests']}")


def table(results, focus_result, kill_result, signal_result=None):
    lines = []
    head = (f"{'scenario':9s}{'ping max':>9s}{'p99':>7s}{'>50ms':>7s}{'RSS peak':>9s}{'end':>7s}{'CPU s':>7s}"
            f"{'exit':>6s}  {'cache':14s}{'outside':>8s}  notes")
    lines.append(head)
    lines.append(f"{'':9s}{'ms':>9s}{'ms':>7s}{'%':>7s}{'MB':>9s}{'MB':>7s}{'':>7s}{'ms':>6s}")
    for runs in results:
        r = summarise(runs)
        p = r.get("ping") or {}
        cache = r.get("cache", {})
        size = sum(cache.values())
        cache_s = f"{len(cache)} / {size / 1e6:.1f} MB" if cache else "0"
        notes = []
        if r.get("runs"):
            notes.append(f"median of {r['runs']} (max " + "/".join(f"{m:.0f}" for m in r.get("ping_max_all", [])) + ")")
        if r.get("error"):
            notes.append(r["error"])
        if p.get("unanswered"):
            notes.append(f"{p['unanswered']} pings unanswered")
        if r.get("strays"):
            notes.append(f"strays {len(r['strays'])}")
        shown = r.get("windows", [])[1:]
        notes.append(("windows " + " ".join(w.split("+")[0] for w in shown)) if shown else "no banner")
        if r.get("requests") is not None:
            notes.append(f"{len(r['requests'])} requests")
        out = r.get("outside")
        lines.append(f"{r['scenario']:9s}{fmt(p.get('max_ms')):>9s}{fmt(p.get('p99_ms')):>7s}"
                     f"{fmt(p.get('over50_pct'), '{:.1f}'):>7s}{fmt(r.get('rss_peak_mb'), '{:.0f}'):>9s}"
                     f"{fmt(r.get('rss_end_mb'), '{:.0f}'):>7s}{fmt(r.get('cpu_s'), '{:.1f}'):>7s}"
                     f"{fmt(r.get('exit_ms')):>6s}  {cache_s:14s}{fmt(None if out is None else len(out)):>8s}  "
                     + ", ".join(notes))
    if focus_result is not None:
        f = focus_result
        if f.get("error"):
            lines.append(f"focus: {f['error']}")
        else:
            lines.append(f"focus: banner window mapped {f['banner_ms']} ms after the start; focus then on the "
                         f"{f['focus_before']} window; F2 started a game: {'yes' if f['game_started'] else 'NO'}; "
                         f"focus after F2: {f['focus_after']}")
    if kill_result is not None:
        k = kill_result
        kinds = {}
        for name in k["strays_after_write"]:
            kind = name.rsplit(".", 1)[0]
            kinds[kind] = kinds.get(kind, 0) + 1
        lines.append(f"kill loop: {k['kills']} x kill -9 in {k['loop_s']} s ({k['games_started']} games started, "
                     f"each a registry write); stray files: up to {k['max_strays']} at once, "
                     f"{len(k['strays_after_kills'])} after the loop, {len(k['strays_after_write'])} after one more "
                     f"normal run" + (" (" + ", ".join(f"{n} {kind}.XXXXXX" for kind, n in sorted(kinds.items())) + ")"
                                      if kinds else "") + "; "
                     f"torn files seen: registry {k['torn_registry']}, temp.ini {k['torn_ini']}; "
                     f"whole at the end: registry {'yes' if k['registry_whole'] else 'NO'}, "
                     f"temp.ini {'yes' if k['ini_whole'] else 'NO'}")
    if signal_result is not None:
        lines.append(signal_summary(signal_result))
    return "\n".join(lines)


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("exe", nargs="?", default=os.path.join(os.path.dirname(os.path.dirname(HERE)), "build", "bin",
                                                          "brinmor"))
    p.add_argument("--only", help="comma list of scenarios, 'focus' and 'kill' (default: all)")
    p.add_argument("--seconds", type=float, default=30.0, help="length of each picture scenario (default 30)")
    p.add_argument("--mixed-seconds", type=float, default=60.0, help="length of the mixed scenario (default 60)")
    p.add_argument("--repeat", type=int, default=1, help="runs of each picture scenario; medians shown (default 1)")
    p.add_argument("--kills", type=int, default=300, help="kill -9 rounds (default 300)")
    p.add_argument("--signal-runs", type=int, default=300, help="runs of the signal loop (default 300)")
    p.add_argument("--seed", type=int, default=1, help="of the signal loop's random play (default 1)")
    p.add_argument("--out", help="write the table and the raw results here")
    p.add_argument("--shots", help="folder for the focus check's screenshot")
    p.add_argument("--wm", help="a window manager to run on the X server first, e.g. openbox")
    p.add_argument("--no-trace", action="store_true", help="do not run the game under strace")
    p.add_argument("--keep", action="store_true", help="keep the scratch folder")
    p.add_argument("-v", "--verbose", action="store_true")
    args = p.parse_args()
    # Ended by a signal, the run still ends what it started.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit("stopped by SIGTERM"))

    exe = os.path.abspath(args.exe)
    require(exe, ["Xvfb", "xdotool", "cc", "unshare", "ip", "pulseaudio", "pactl"] +
            ([] if args.no_trace else ["strace"]))
    if os.environ.get("BRINMOR_HOSTILE_NETNS") != "1":
        return enter_namespace()
    subprocess.run(["ip", "link", "set", "lo", "up"], check=True)

    wanted = args.only.split(",") if args.only else SCENARIOS + ["focus", "kill", "signals"]
    unknown = set(wanted) - set(SCENARIOS) - {"focus", "kill", "signals"}
    if unknown:
        sys.exit(f"unknown: {', '.join(sorted(unknown))}")

    run = Run(args.verbose)
    tmp = tempfile.mkdtemp(prefix="brinmor-hostile-")
    results, focus_result, kill_result, signal_result = [], None, None, None
    started = time.strftime("%Y-%m-%d %H:%M:%S")
    try:
        runtime = os.path.join(tmp, "runtime")
        os.mkdir(runtime, 0o700)
        display = start_xvfb(run)
        if args.wm:
            start_wm(run, args.wm, display, tmp)
        ctx = {"exe": exe, "tmp": tmp, "runtime": runtime, "xprobe": build_xprobe(tmp),
               "display": display, "trace": not args.no_trace, "kills": args.kills,
               "signal_runs": args.signal_runs, "seed": args.seed,
               "shots": args.shots, "verbose": args.verbose}
        if args.shots:
            os.makedirs(args.shots, exist_ok=True)
        for name in [s for s in SCENARIOS if s in wanted]:
            ctx["seconds"] = args.mixed_seconds if name == "mixed" else args.seconds
            runs = []
            for i in range(args.repeat):
                run.log(f"scenario {name} ({i + 1}/{args.repeat})")
                runs.append(picture_scenario(run, ctx, name, i))
                run.log(json.dumps(runs[-1])[:400])
            results.append(runs)
        if "focus" in wanted:
            run.log("focus check")
            focus_result = focus_check(run, ctx)
        if "kill" in wanted:
            run.log("kill loop")
            kill_result = kill_loop(run, ctx)
        if "signals" in wanted:
            run.log("signal loop")
            signal_result = signal_loop(run, ctx)
    finally:
        run.end_all()
        if args.keep:
            print(f"scratch folder kept: {tmp}", file=sys.stderr)
        else:
            shutil.rmtree(tmp, ignore_errors=True)

    text = table(results, focus_result, kill_result, signal_result)
    header = (f"{started}  {os.uname().nodename}  {os.cpu_count()} CPUs  game {exe}"
              f"  window manager: {args.wm or 'none'}\n"
              f"pings every 10 ms for {args.seconds:g} s per scenario ({args.mixed_seconds:g} s mixed)"
              f"{'' if args.no_trace else ', under strace (file calls only)'}")
    print(header)
    print(text)
    if args.out:
        with open(args.out, "w") as f:
            f.write(header + "\n" + text + "\n\nraw results:\n")
            json.dump({"scenarios": results, "focus": focus_result, "kill": kill_result, "signals": signal_result},
                      f, indent=1,
                      ensure_ascii=False)
            f.write("\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
