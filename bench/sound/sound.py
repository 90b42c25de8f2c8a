#!/usr/bin/python3
"""What the game plays, heard from outside through a private PulseAudio.

    bench/sound/sound.py [EXE] [--rounds N] [--out FILE] [-v]

EXE is the game (default build/bin/brinmor beside this folder). Everything is
private: a PulseAudio with a null sink (its own runtime and home folders), an
Xvfb, a fresh home for the game. onset.c (compiled here with cc and
libpulse-simple) records the sink's monitor and tells when each sound starts and
ends; keys go to the game with xdotool. Reported:

  names        application.name and media.name of the game's stream
  first        F2 as the first input: key to the onset of "Bog", with the sound
               module loaded and the device opened on the way
  latency      key to onset, --rounds times each: F2 ("Bog") and a letter (its
               click) pressed 0.5 s after the last sound ended (the stream still
               open) and 3 s after (the stream rested, opened again by the key);
               the key's time is when xdotool returned, so the figures leave out
               xdotool's own exit (well under a millisecond)
  rest         with the recorder stopped, the game's streams and the sink's state
               every 0.5 s for 8.5 s after the last sound
  server       the server killed and started again while the game runs: does the
               game go on, and do sounds come back; the sink suspended by hand: the
               delays of the user-interface thread meanwhile (xprobe's pings); the
               lines the game printed

The recorder stays on the monitor while latencies are measured: an idle null
sink answers a new stream only after up to 2 s (its rewind is cut to the new
latency), which a sound card's sink does not do; a recorder keeps it answering.
"""

import argparse
import json
import os
import re
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
HOSTILE = os.path.join(os.path.dirname(HERE), "hostile")


sys.path.insert(0, HOSTILE)
from hostile import PULSEAUDIO, Run, build_xprobe, pulse_env, require, start_xvfb  # noqa: E402


class Lab(Run):
    """The private server, display and game; processes ended by their own ids."""

    def __init__(self, tmp, exe, verbose):
        super().__init__(verbose)
        self.tmp, self.exe = tmp, exe
        self.pulse_env, self.server = pulse_env(tmp)
        self.pulse = None
        self.recorder = None
        self.onsets = []  # (kind, time) from the recorder
        self.game = None

    def end(self, p, grace=5.0):
        if p is not None:
            super().end(p, grace)

    def pactl(self, *args):
        out = subprocess.run(["pactl"] + list(args), env=self.pulse_env, capture_output=True, text=True, timeout=10)
        return out.stdout if out.returncode == 0 else None

    def start_pulse(self):
        self.pulse = self.start(PULSEAUDIO, env=self.pulse_env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for _ in range(200):
            if self.pactl("info") is not None:
                return
            time.sleep(0.05)
        sys.exit("the private PulseAudio did not start")

    def stop_pulse(self):
        self.end(self.pulse)
        self.pulse = None

    def start_recorder(self, onset_exe):
        # A silence of 400 ms ends a sound: longer than the pauses inside the game's.
        self.recorder = self.start([onset_exe, "null.monitor", "400"], env=self.pulse_env, stdout=subprocess.PIPE,
                                   text=True)
        os.set_blocking(self.recorder.stdout.fileno(), False)
        self.read_recorder(wait_for="ready")
        time.sleep(2.5)  # the idle block of the sink that the recorder met

    def stop_recorder(self):
        self.end(self.recorder)
        self.recorder = None

    def read_recorder(self, wait_for=None, timeout=5.0):
        end = time.monotonic() + timeout
        while True:
            line = self.recorder.stdout.readline()
            if line:
                kind, _, value = line.strip().partition(" ")
                self.onsets.append((kind, float(value)))
                if kind == wait_for:
                    return float(value)
                continue
            if wait_for is None or time.monotonic() > end:
                return None
            time.sleep(0.002)

    def next_event(self, kind, after, timeout):
        """The first "onset" or "end" after the given time, in ms of the monotonic clock."""
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            self.read_recorder()
            found = [t for k, t in self.onsets if k == kind and t > after]
            if found:
                return found[0]
            time.sleep(0.005)
        return None

    def next_onset(self, after, timeout=3.0):
        return self.next_event("onset", after, timeout)

    def sound_end(self, onset, timeout=5.0):
        return self.next_event("end", onset, timeout)

    def start_game(self, name, pulse_server=None):
        home = os.path.join(self.tmp, name)
        os.makedirs(home)
        env = {k: v for k, v in os.environ.items()
               if k not in ("QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "SDL_AUDIODRIVER", "PULSE_SERVER")}
        runtime = os.path.join(home, "runtime")
        os.mkdir(runtime, 0o700)
        env.update(DISPLAY=self.display, HOME=home, XDG_RUNTIME_DIR=runtime,
                   XDG_CONFIG_HOME=os.path.join(home, ".config"), XDG_DATA_HOME=os.path.join(home, ".local", "share"),
                   PULSE_SERVER=pulse_server or self.server)
        self.game_env = env
        self.game_log = os.path.join(home, "game.log")
        with open(self.game_log, "w") as log:
            self.game = self.start([self.exe], env=env, stdout=log, stderr=subprocess.STDOUT)
        for _ in range(200):
            out = subprocess.run(["xdotool", "search", "--pid", str(self.game.pid)], env=env,
                                 capture_output=True, text=True).stdout.split()
            if out:
                self.window = out[-1]
                break
            time.sleep(0.05)
        else:
            sys.exit("the game showed no window")
        time.sleep(1.0)

    def key(self, name):
        """Sends a key; returns when xdotool is done, in ms of the monotonic clock."""
        subprocess.run(["xdotool", "key", name], env=self.game_env, check=True)
        return time.monotonic() * 1000

    def game_lines(self):
        with open(self.game_log, errors="replace") as f:
            return [line.rstrip("\n") for line in f if line.strip()]

    def streams(self):
        """The game's sink inputs as (application.name, media.name, corked)."""
        out = self.pactl("list", "sink-inputs") or ""
        found = []
        for block in out.split("Sink Input #")[1:]:
            app = re.search(r'application\.name = "([^"]*)"', block)
            media = re.search(r'media\.name = "([^"]*)"', block)
            if app and app.group(1) == "onset":
                continue
            found.append((app.group(1) if app else "?", media.group(1) if media else "?",
                          "Corked: yes" in block))
        return found

    def sink_state(self):
        out = self.pactl("list", "short", "sinks") or ""
        return out.split()[-1] if out.split() else "?"


LETTERS = ["Cyrillic_o", "Cyrillic_a", "Cyrillic_ie", "Cyrillic_i", "Cyrillic_er", "Cyrillic_te", "Cyrillic_es"]


def measure(lab, key, settle_ms):
    """Waits until settle_ms after the last sound ended, presses the key; the latency
    to the next onset and that sound's end."""
    last_end = max([t for kind, t in lab.onsets if kind == "end"], default=time.monotonic() * 1000)
    wait = last_end + settle_ms - time.monotonic() * 1000
    if wait > 0:
        time.sleep(wait / 1000)
    pressed = lab.key(key)
    onset = lab.next_onset(pressed)
    if onset is None:
        lab.log(f"no sound after {key}")
        return None, pressed
    end = lab.sound_end(onset)
    return onset - pressed, end or onset


def latency_rounds(lab, rounds):
    result = {"first_ms": None, "open": {"F2": [], "letter": []}, "rested": {"F2": [], "letter": []}, "names": None}
    pressed = lab.key("F2")
    onset = lab.next_onset(pressed)
    result["first_ms"] = round(onset - pressed, 1) if onset else None
    result["names"] = lab.streams()
    lab.sound_end(onset or pressed)
    for i in range(rounds):
        for state, settle in (("open", 500), ("rested", 3000)):
            ms, _ = measure(lab, "F2", settle)
            if ms is not None:
                result[state]["F2"].append(round(ms, 1))
            ms, _ = measure(lab, LETTERS[i % len(LETTERS)], settle)
            if ms is not None:
                result[state]["letter"].append(round(ms, 1))
        lab.log(f"round {i + 1}: {json.dumps({k: result[k] for k in ('open', 'rested')})[:300]}")
    return result


def rest_check(lab):
    """The streams and the sink after the last sound, with no recorder on the monitor."""
    pressed = lab.key("F2")
    onset = lab.next_onset(pressed)
    end = lab.sound_end(onset or pressed) or pressed
    lab.stop_recorder()
    timeline = []
    while time.monotonic() * 1000 < end + 8500:
        at = time.monotonic() * 1000 - end
        timeline.append((round(at / 1000, 1), len(lab.streams()), sum(c for _, _, c in lab.streams()),
                         lab.sink_state()))
        time.sleep(0.5)
    return timeline


def ping(xprobe, env, window, seconds):
    out = subprocess.run([xprobe, "ping", window, str(seconds)], env=env, capture_output=True, text=True,
                         timeout=seconds + 20).stdout
    try:
        return json.loads(out.strip().splitlines()[-1])
    except (ValueError, IndexError):
        return None


def server_checks(lab, onset_exe, xprobe):
    result = {}
    lab.start_recorder(onset_exe)
    # Killed while the stream rests, then while it is open; started again each time.
    for when, after in (("resting", 2.6), ("open", 0.0)):
        measure(lab, "F2", 500)
        time.sleep(after)
        lab.stop_recorder()
        lab.stop_pulse()
        time.sleep(0.3)
        t = time.monotonic()
        lab.key(LETTERS[0])
        lab.key("F2")
        result[f"killed while {when}: two keys handled in ms"] = round((time.monotonic() - t) * 1000)
        result[f"killed while {when}: game running"] = lab.game.poll() is None
        lab.start_pulse()
        lab.start_recorder(onset_exe)
        heard = []
        for i in range(3):
            ms, _ = measure(lab, "F2", 300 if i else 2500)
            heard.append(ms is not None)
        result[f"killed while {when}: sounds heard after the restart"] = heard
    # The sink suspended by hand: the delays of the user-interface thread while
    # letters are played.
    lab.pactl("suspend-sink", "null", "1")
    prober = subprocess.Popen([xprobe, "ping", lab.window, "6"], env=lab.game_env, stdout=subprocess.PIPE, text=True)
    lab.key("F2")
    for i in range(8):
        time.sleep(0.5)
        lab.key(LETTERS[i % len(LETTERS)])
    out, _ = prober.communicate(timeout=30)
    try:
        result["sink suspended: pings"] = json.loads(out.strip().splitlines()[-1])
    except (ValueError, IndexError):
        result["sink suspended: pings"] = None
    lab.pactl("suspend-sink", "null", "0")
    ms, _ = measure(lab, "F2", 2500)
    result["sink resumed: F2 heard"] = ms is not None
    result["game running"] = lab.game.poll() is None
    result["lines printed"] = lab.game_lines()
    return result


def missing_server(lab):
    """No server at all: the game starts, plays silently and ends cleanly."""
    lab.start_game("missing", pulse_server="unix:" + os.path.join(lab.tmp, "nobody", "native"))
    t = time.monotonic()
    for key in ["F2"] + LETTERS[:4]:
        lab.key(key)
    handled = round((time.monotonic() - t) * 1000)
    time.sleep(1.0)
    running = lab.game.poll() is None
    lab.game.send_signal(signal.SIGTERM)
    code = lab.game.wait(10)
    lab.procs.remove(lab.game)
    return {"five keys sent in ms": handled, "running": running, "status": code, "lines printed": lab.game_lines()}


def summary(values):
    if not values:
        return "none"
    return (f"median {statistics.median(values):.0f} ms, min {min(values):.0f}, max {max(values):.0f} "
            f"(n={len(values)})")


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("exe", nargs="?", default=os.path.join(os.path.dirname(os.path.dirname(HERE)), "build", "bin",
                                                          "brinmor"))
    p.add_argument("--rounds", type=int, default=10, help="latency rounds (default 10)")
    p.add_argument("--out", help="write the report and the raw results here")
    p.add_argument("-v", "--verbose", action="store_true")
    args = p.parse_args()
    # Ended by a signal, the run still ends what it started.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit("stopped by SIGTERM"))
    exe = os.path.abspath(args.exe)
    require(exe, ["Xvfb", "xdotool", "cc", "pulseaudio", "pactl", "pkg-config"])

    tmp = tempfile.mkdtemp(prefix="brinmor-sound-")
    lab = Lab(tmp, exe, args.verbose)
    results = {}
    try:
        onset_exe = os.path.join(tmp, "onset")
        flags = subprocess.run(["pkg-config", "--cflags", "--libs", "libpulse-simple"], capture_output=True,
                               text=True, check=True).stdout.split()
        subprocess.run(["cc", "-O2", "-o", onset_exe, os.path.join(HERE, "onset.c")] + flags, check=True)
        xprobe = build_xprobe(tmp)
        lab.start_pulse()
        lab.display = start_xvfb(lab)
        lab.start_recorder(onset_exe)
        lab.start_game("game")
        lab.log("latency")
        results["latency"] = latency_rounds(lab, args.rounds)
        lab.log("rest")
        results["rest"] = rest_check(lab)
        lab.log("server")
        results["server"] = server_checks(lab, onset_exe, xprobe)
        lab.end(lab.game)
        lab.log("missing server")
        results["missing"] = missing_server(lab)
    finally:
        lab.end_all()
        shutil.rmtree(tmp, ignore_errors=True)

    lat = results["latency"]
    lines = [f"{time.strftime('%Y-%m-%d %H:%M:%S')}  {os.uname().nodename}  {os.cpu_count()} CPUs  game {exe}",
             f"names: {lat['names']}",
             f"first sound (F2, module and device loaded on the way): {lat['first_ms']} ms"]
    for state, what in (("open", "0.5 s after the last sound (stream open)"),
                        ("rested", "3 s after the last sound (stream rested)")):
        for key in ("F2", "letter"):
            lines.append(f"key to onset, {key}, {what}: {summary(lat[state][key])}")
    lines.append("after the last sound (s, streams, corked, sink): "
                 + "; ".join(f"{t} {n} {c} {s}" for t, n, c, s in results["rest"]))
    for k, v in results["server"].items():
        lines.append(f"server: {k}: {v}")
    for k, v in results["missing"].items():
        lines.append(f"no server: {k}: {v}")
    text = "\n".join(lines)
    print(text)
    if args.out:
        with open(args.out, "w") as f:
            f.write(text + "\n\nraw results:\n")
            json.dump(results, f, indent=1, ensure_ascii=False)
            f.write("\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
