#!/usr/bin/python3
"""What a screen reader hears of a short game, heard from outside as Orca hears it.

The real game runs on a private X server and a private D-Bus session with its
own accessibility bus, in a fresh home whose settings choose the first word of
the three-letter dictionary. A listener follows it through AT-SPI (pyatspi)
while keys are pressed as a player presses them: a found letter, a missed
letter, one letter with the listener gone (a reader that leaves and comes back
mid-game), then the rest of the word, the name prompt and the best players.

It checks what the listener is told without asking: the masked word's text
change with the whole new mask, the status line's texts, each new text also a
notification shown anew (what Orca speaks of a control without the focus), the
missed letter's button reading as played, the win as an alert carrying its
text; nothing told twice and nothing while no one listens. And what it can
ask: no name in the window's tree, menus included, has blanks at its ends; the
picture says the misses; the best-players window is named by its title; the
game answers during the win's pause, where it blocks (a reader unanswered
there takes it for hung and drops what it was told).

Usage: ScreenReader_test.py BRINMOR [--verbose]   (needs Xvfb, dbus-run-session,
at-spi2-core, python3-pyatspi and xdotool; tools/deps.sh test installs them)
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

GAME_KEY = "[HKEY_CURRENT_USER\\SoftWare\\Zemtak\\Brinmor]"
RUSSIAN = "АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ"
KEYSYMS = dict(zip(RUSSIAN, [
    "a", "be", "ve", "ghe", "de", "ie", "io", "zhe", "ze", "i", "shorti", "ka", "el", "em", "en", "o", "pe",
    "er", "es", "te", "u", "ef", "ha", "tse", "che", "sha", "shcha", "hardsign", "yeru", "softsign", "e",
    "yu", "ya"]))
WIN = "Игра окончена, Вы выиграли!"
DEADLINE = 45.0  # seconds for any one thing the game is asked to do (the reader's bus is slow on a busy machine)
SESSION_LIMIT = 130.0  # seconds for the whole session, inside the test's own deadline


def fail(message):
    print("FAIL: " + message, flush=True)
    sys.exit(1)


# ---- outside: the private X server and D-Bus session -------------------------

def start_xvfb(tmp):
    read, write = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
                            pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write)
    number = b""
    end = time.monotonic() + DEADLINE
    os.set_blocking(read, False)
    while not number.endswith(b"\n") and time.monotonic() < end and xvfb.poll() is None:
        try:
            number += os.read(read, 16)
        except BlockingIOError:
            time.sleep(0.02)
    os.close(read)
    if not number.endswith(b"\n"):
        xvfb.kill()
        fail("Xvfb did not start")
    return xvfb, ":" + number.decode().strip()


def make_home(tmp, word_line):
    home = os.path.join(tmp, "home")
    config = os.path.join(home, ".config")
    os.makedirs(os.path.join(config, "Zemtak"))
    os.makedirs(os.path.join(home, ".local", "share"))
    runtime = os.path.join(tmp, "runtime")
    os.makedirs(runtime, mode=0o700)
    # Sound off: no audio device is needed, and the game pauses where a sound
    # would play, as it does for a player without one.
    values = {"Классика": "3", "Kl_3": str(word_line), "Звук вкл.": "0", "BannerSite": "http://127.0.0.1:9/"}
    text = "REGEDIT4\r\n\r\n" + GAME_KEY + "\r\n"
    text += "".join(f'"{name}"="{value}"\r\n' for name, value in values.items()) + "\r\n"
    with open(os.path.join(config, "Zemtak", "registry.reg"), "wb") as f:
        f.write(text.encode("cp1251"))
    return home, runtime


def outside(game, verbose):
    for tool in ["Xvfb", "dbus-run-session", "xdotool"]:
        if not shutil.which(tool):
            fail(f"{tool} is missing (tools/deps.sh test installs it)")
    if not os.path.exists("/usr/libexec/at-spi-bus-launcher"):
        fail("at-spi2-core is missing (tools/deps.sh test installs it)")
    with open(os.path.join(os.path.dirname(game), "DIC", "3.dic"), "rb") as f:
        words = f.read().decode("cp1251").split("\r\n")
    line = next(i for i, w in enumerate(words) if len(set(w.upper())) >= 2 and set(w.upper()) <= set(RUSSIAN))
    with tempfile.TemporaryDirectory(prefix="brinmor-reader-") as tmp:
        home, runtime = make_home(tmp, line)
        xvfb, display = start_xvfb(tmp)
        try:
            env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "LANG": "C.UTF-8", "DISPLAY": display,
                   "HOME": home, "XDG_RUNTIME_DIR": runtime, "XDG_CONFIG_HOME": os.path.join(home, ".config"),
                   "XDG_DATA_HOME": os.path.join(home, ".local", "share")}
            for name in ("ASAN_OPTIONS", "UBSAN_OPTIONS"):
                if name in os.environ:
                    env[name] = os.environ[name]
            command = ["dbus-run-session", "--", sys.executable, "-B", os.path.abspath(__file__), "--inside",
                       game, words[line].upper(), os.path.join(tmp, "game.log")] + (["--verbose"] if verbose else [])
            session_log = os.path.join(tmp, "session.log")
            try:
                with open(session_log, "w") as errors:
                    rc = subprocess.run(command, env=env, stderr=errors, timeout=SESSION_LIMIT).returncode
            except subprocess.TimeoutExpired:
                rc = "a timeout"
            if rc != 0:
                for name, path in [("the session", session_log), ("the game", os.path.join(tmp, "game.log"))]:
                    if os.path.exists(path):
                        with open(path, errors="replace") as f:
                            print(f"---- what {name} wrote\n" + f.read()[-4000:])
                fail(f"the session ended with {rc}")
            return 0
        finally:
            xvfb.kill()
            xvfb.wait()


# ---- inside the session: the game and the listener --------------------------

class Listener:
    """Everything the reader is told, in order, as (kind, source, detail, text)."""

    TYPES = ["object:text-changed", "object:property-change:accessible-description", "object:state-changed:showing",
             "window:activate"]

    def __init__(self, pyatspi):
        self.pyatspi = pyatspi
        self.heard = []
        self.alert = None  # the object that sent the win

    def attach(self):
        self.pyatspi.Registry.registerEventListener(self.note, *self.TYPES)

    def detach(self):
        self.pyatspi.Registry.deregisterEventListener(self.note, *self.TYPES)

    def note(self, event):
        # Nothing is asked of the game here: it may be busy in a pause.
        text = event.any_data if isinstance(event.any_data, str) else ""
        if event.type == "object:state-changed:showing":
            text = str(event.detail1)
        if event.type == "object:text-changed:insert" and text == WIN:
            self.alert = event.source
        self.heard.append((event.type, identity(event.source), text))


def identity(accessible):
    """The same object of the game gives the same key, whatever wraps it."""
    return accessible.path


def pump(until, what, deadline=DEADLINE):
    """Hands the listener what has come until until() gives something."""
    from gi.repository import GLib
    context = GLib.MainContext.default()
    end = time.monotonic() + deadline
    while time.monotonic() < end:
        while context.iteration(False):
            pass
        result = until()
        if result:
            return result
        time.sleep(0.01)
    if what:
        fail("no " + what + f" within {deadline:.0f} s")
    return None


def settle():
    """Anything sent late arrives now."""
    pump(lambda: False, None, 0.5)


def find(root, pred):
    """The first object under root (breadth first) for which pred holds."""
    todo = [root]
    while todo:
        node = todo.pop(0)
        try:
            if pred(node):
                return node
            todo.extend(node[i] for i in range(node.childCount))
        except Exception:
            continue
    return None


def inside(game, word, log, verbose):
    import gi
    gi.require_version("Atspi", "2.0")
    import pyatspi

    pyatspi.setTimeout(4000, 15000)  # the game blocks up to 2 s in a pause
    listener = Listener(pyatspi)
    listener.attach()
    env = dict(os.environ, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    with open(log, "w") as out:
        proc = subprocess.Popen([game], env=env, stdout=out, stderr=subprocess.STDOUT)
    try:
        return play(pyatspi, listener, proc, word, verbose)
    finally:
        proc.terminate()
        try:
            proc.wait(DEADLINE)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()


def heard_text(listener, kind, source, text):
    return any(h == (kind, source, text) for h in listener.heard)


def press(display_key):
    subprocess.run(["xdotool", "key", "--clearmodifiers", display_key], check=True, timeout=DEADLINE)


def letter(c):
    press("Cyrillic_" + KEYSYMS[c])


def play(pyatspi, listener, proc, word, verbose):
    desktop = pyatspi.Registry.getDesktop(0)
    app = pump(lambda: find(desktop, lambda n: n.getRole() == pyatspi.ROLE_APPLICATION and n.childCount > 0
                            and n[0].name == 'Игра "Тарквиль"'), "game window on the accessibility bus")
    window = app[0]
    pump(lambda: any(h[0] == "window:activate" for h in listener.heard), "activated game window")
    mask_label = find(window, lambda n: n.getRole() == pyatspi.ROLE_NOTIFICATION and n.description == "Загаданное слово")
    status_bar = find(window, lambda n: n.getRole() == pyatspi.ROLE_STATUS_BAR)
    if not mask_label or not status_bar or status_bar.childCount != 1:
        fail("no masked word or status line in the window's tree")
    word_id, status_id = identity(mask_label), identity(status_bar[0])

    def button(c):
        found = find(window, lambda n: n.getRole() == pyatspi.ROLE_PUSH_BUTTON and n.name == c)
        if not found:
            fail("no button " + c)
        return found

    def masked(letters):
        return "".join(c if c in letters else "*" for c in word)

    def wait_heard(kind, source, text, what):
        pump(lambda: heard_text(listener, kind, source, text), what)

    press("F2")
    wait_heard("object:text-changed:insert", word_id, masked(""), "masked word at the game's start")
    untrimmed = []
    find(app, lambda n: n.name != n.name.strip() and untrimmed.append(f"{n.getRoleName()} {n.name!r}"))

    found, missed = word[1], next(c for c in RUSSIAN if c not in word)
    tried = {found}
    letter(found)
    wait_heard("object:text-changed:insert", word_id, masked(tried), "new mask after a found letter")
    wait_heard("object:text-changed:insert", status_id, "Есть такая буква ! " + found, "found letter's status")

    letter(missed)
    missed_button = button(missed)
    wait_heard("object:text-changed:insert", status_id, f"Нет буквы {missed} в этом слове!", "missed letter's status")
    wait_heard("object:property-change:accessible-description", identity(missed_button), "",
               "description change of the missed letter's button")

    # The reader leaves: a letter tried meanwhile is not told, and later not
    # told again; the game goes on.
    listener.detach()
    quiet_from = len(listener.heard)
    rest = [c for c in dict.fromkeys(word) if c not in tried]
    tried.add(rest[0])
    letter(rest[0])
    pump(lambda: mask_label.queryText().getText(0, -1) == masked(tried), "mask changed while no one listens")
    settle()
    told_meanwhile = listener.heard[quiet_from:]
    listener.attach()

    for c in rest[1:]:
        tried.add(c)
        letter(c)
    wait_heard("object:text-changed:insert", word_id, word, "whole word after the last letter")
    pump(lambda: any(h[0] == "object:text-changed:insert" and h[2] == WIN for h in listener.heard), "win alert")
    # The game blocks in the win's pause now (2 s, then 2 s more before the
    # name prompt). A reader asks about what it was just told: the answers must
    # come at once, not when the pause is over. Text is never cached by AT-SPI.
    asked = time.monotonic()
    in_pause = (listener.alert.queryText().getText(0, -1), mask_label.queryText().getText(0, -1))
    answered_after = time.monotonic() - asked
    pump(lambda: any(h[0] == "window:activate" and h[2] == "Тарквиль" for h in listener.heard), "name prompt")
    press("Return")
    best = pump(lambda: find(desktop, lambda n: n.getRole() == pyatspi.ROLE_DIALOG and n.name.startswith(
        "Классическая игра")), "best-players window")
    best_name = best.name
    best_title = find(best, lambda n: n.getRole() == pyatspi.ROLE_LABEL and n.name.startswith("Классическая игра"))
    best_title = best_title.name if best_title else None
    press("Return")
    pump(lambda: not mask_label.getState().contains(pyatspi.STATE_SHOWING)
         and status_bar[0].queryText().getText(0, -1) == "", "idle screen after the best players")
    settle()

    problems = []
    if answered_after > 1.0 or in_pause != (WIN, word):
        problems.append(f"asked in the win's pause: {in_pause} after {answered_after:.3f} s")
    status = status_bar[0]
    if mask_label.getRole() != pyatspi.ROLE_NOTIFICATION or status.getRole() != pyatspi.ROLE_NOTIFICATION \
            or status.description:
        problems.append(f"masked word and status line read as {mask_label.getRoleName()}, {status.getRoleName()} "
                        f"{status.description!r}")
    descriptions = {missed_button.name: missed_button.description, found: button(found).description}
    if descriptions != {missed: "нет в слове", found: "есть в слове"}:
        problems.append(f"tried buttons read {descriptions}")
    if button(next(c for c in RUSSIAN if c not in tried and c != missed)).description:
        problems.append("an untried button reads as played")
    picture = find(window, lambda n: n.getRole() == pyatspi.ROLE_IMAGE and n.name == "Рисунок тарквиля")
    if not picture or picture.description != "Ошибок: 1 из 12":
        problems.append("the picture does not say the misses: " + repr(picture and picture.description))
    if best_name != best_title or best_name != best_name.strip():
        problems.append(f"best-players window named {best_name!r}")
    if untrimmed:
        problems.append(f"names with blanks at their ends: {untrimmed}")
    if told_meanwhile:
        problems.append(f"told while no one listened: {told_meanwhile}")
    inserts = [(source, text) for kind, source, text in listener.heard if kind == "object:text-changed:insert"]
    masks = [text for source, text in inserts if source == word_id]
    if masks[:2] != [masked(""), masked({found})] or masks[-1] != word:
        problems.append(f"masks heard {masks}")
    alerts = [text for source, text in inserts if text == WIN]
    if len(alerts) != 1:
        problems.append(f"the win heard {len(alerts)} times")
    # Every text of this game is new when it comes, so each is told once.
    for told in dict.fromkeys(inserts):
        if inserts.count(told) > 1:
            problems.append(f"told {inserts.count(told)} times: {told}")
    # Each new text of the masked word and the status line is also shown anew.
    for source, name in [(word_id, "masked word"), (status_id, "status line")]:
        texts = [text for told, text in inserts if told == source]
        shown = [h for h in listener.heard if h == ("object:state-changed:showing", source, "1")]
        if len(shown) != len(texts):
            problems.append(f"{name}: {len(texts)} texts, shown {len(shown)} times")
    changed = [source for kind, source, text in listener.heard if kind.endswith("accessible-description")]
    for source in dict.fromkeys(changed):
        if changed.count(source) > 1:
            problems.append(f"description of {source} told {changed.count(source)} times")
    if any(text == "Есть такая буква ! " + rest[0] for source, text in inserts):
        problems.append("the letter tried while no one listened was told after all")
    if proc.poll() is not None:
        problems.append(f"the game ended with {proc.returncode}")
    if verbose or problems:
        names = {word_id: "masked word", status_id: "status line", identity(missed_button): missed}
        for kind, source, text in listener.heard:
            print(f"{kind:48} {names.get(source, source):28} {text!r}")
    for p in problems:
        print("FAIL: " + p)
    if not problems:
        print(f"heard {len(listener.heard)} events of a game of {word}; all as expected; "
              f"answered in the win's pause after {answered_after * 1000:.0f} ms")
    return 1 if problems else 0


def main():
    args = [a for a in sys.argv[1:] if a != "--verbose"]
    verbose = "--verbose" in sys.argv
    if args and args[0] == "--inside":
        sys.exit(inside(args[1], args[2], args[3], verbose))
    if len(args) != 1:
        sys.exit(__doc__)
    sys.exit(outside(os.path.abspath(args[0]), verbose))


if __name__ == "__main__":
    main()
