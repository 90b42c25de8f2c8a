#!/usr/bin/python3
"""Builds data/mulpa.faq from tools/questions/questions.txt.

The source is UTF-8: section headers "[1]" ... "[15]" on their own lines, then
entries "question|answer"; blank lines and lines starting with "#" are skipped.
The output is Windows-1251 with CR LF: headers stay plain, every entry line is
scrambled byte by byte with the game's key. The script refuses an entry that the
game would pass over or that the player could not win, so a bad edit fails here
and not in the middle of a game; it also refuses a question that gives its
answer away (the answer, its stem, or a word starting with the answer's first
five letters), a section that uses one opening or question kind more than
twice, and a level (five sections) that uses one opening of one or two words,
or one question kind, more than three times.

Usage: /usr/bin/python3 tools/questions/build_faq.py [--check] [SOURCE] [OUTPUT]
With --check nothing is written; the exit status tells whether OUTPUT is what
SOURCE builds (the test suite runs this so the two never drift apart).
"""

import pathlib
import re
import sys

KEY = 0x0E  # kScrambleKey in src/support/Zt_tools.h
SECTIONS = 15
MIN_ENTRIES = 24
MAX_TEMPLATE = 2  # a section draws for a long time: no opening more often than this
MAX_LEVEL_TEMPLATE = 3  # nor more often than this in the five sections of a level
SECTIONS_PER_LEVEL = 5
PREFIX = 5  # a question word sharing this many first letters with the answer gives it away
MAX_QUESTION = 120  # the question box shows about five lines of 25 letters
MIN_ANSWER, MAX_ANSWER = 3, 15  # the masked word must fit its label
LETTERS = set("АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ")

ROOT = pathlib.Path(__file__).resolve().parents[2]
HEADER = re.compile(r"^\[(\d+)\]$")
WORD = re.compile(r"[А-ЯЁа-яё]+")
# Folds the forms of an opening word: "Самый", "Самая", "Самое" are one opening.
ENDING = re.compile(r"(ого|его|ому|ему|ыми|ими|ый|ий|ой|ая|яя|ое|ее|ые|ие|ую|юю|ым|им|ом|ем|[аяыиуюео])$")
# Question kinds that read alike wherever the word stands ("..., автор «...»").
KEYWORDS = ("автор", "столиц", "единиц", "написа")


def problems(question, answer):
    """What makes an entry unfit for play; empty when it is fine."""
    found = []
    word = answer.upper()
    if not question.strip():
        found.append("empty question")
    if len(question) > MAX_QUESTION:
        found.append(f"question longer than {MAX_QUESTION}")
    if not MIN_ANSWER <= len(word) <= MAX_ANSWER:
        found.append(f"answer length {len(word)}")
    if not set(word) <= LETTERS:
        found.append("answer holds a character that is not a Russian letter")
    # Е and Ё are two keys, but a reader takes one for the other.
    plain = word.replace("Ё", "Е")
    folded = question.upper().replace("Ё", "Е")
    if plain in folded:
        found.append("answer is given away by the question")
    elif plain[: max(4, len(plain) - 2)] in folded:
        found.append("the question holds the answer's stem")
    else:
        for other in WORD.findall(folded):
            if len(plain) >= PREFIX and other[:PREFIX] == plain[:PREFIX]:
                found.append(f"'{other}' in the question starts like the answer")
                break
    if "из этих" in question + answer:
        found.append("the game skips entries that say 'из этих'")
    try:
        f"{question}|{answer}".encode("cp1251")
    except UnicodeEncodeError:
        found.append("character outside Windows-1251")
    return found


def read_source(path):
    sections = {}
    current = None
    errors = []
    for number, raw in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        line = raw.strip()
        if not line or line.startswith("#"):
            continue
        header = HEADER.match(line)
        if header:
            current = int(header.group(1))
            if not 1 <= current <= SECTIONS or current in sections:
                errors.append(f"{number}: bad or repeated header {line}")
            sections[current] = []
            continue
        if current is None:
            errors.append(f"{number}: entry before the first header")
            continue
        fields = line.split("|")
        if len(fields) != 2:
            errors.append(f"{number}: want exactly one '|'")
            continue
        question, answer = (f.strip() for f in fields)
        for problem in problems(question, answer):
            errors.append(f"{number}: {problem}: {line}")
        sections[current].append((question, answer, number))
    return sections, errors


def fold(word):
    """One form for the forms of a word, whatever its case or Е for Ё."""
    word = word.lower().replace("ё", "е")
    return ENDING.sub("", word) if len(word) > 3 else word


def kinds(words):
    return {k for k in KEYWORDS for w in words if w.lower().replace("ё", "е").startswith(k)}


def templates(question):
    """The opening word and question kinds an entry uses; a section repeats none of them often."""
    words = WORD.findall(question)
    if not words:
        return set()
    return {fold(words[0])} | kinds(words)


def level_templates(question):
    """What a level repeats at most three times: the opening word, the first two
    words ("Столица Франции" and "Столица Японии" share the one, "Самый большой"
    and "Самая большая" the two) and the question kinds."""
    words = WORD.findall(question)
    found = templates(question)
    if len(words) > 1:
        found.add(f"{fold(words[0])} {fold(words[1])}")
    return found


def overused(entries, templates_of, limit):
    """The templates that more than limit of the entries use, each with the lines that use it."""
    uses = {}
    for question, _, number in entries:
        for kind in templates_of(question):
            uses.setdefault(kind, []).append(number)
    return [(kind, numbers) for kind, numbers in sorted(uses.items()) if len(numbers) > limit]


def check_whole(sections):
    errors = []
    seen_questions = {}
    seen_answers = {}
    for s in range(1, SECTIONS + 1):
        entries = sections.get(s, [])
        if len(entries) < MIN_ENTRIES:
            errors.append(f"section [{s}] has {len(entries)} entries, wants {MIN_ENTRIES}")
        for kind, numbers in overused(entries, templates, MAX_TEMPLATE):
            lines = ", ".join(map(str, numbers))
            errors.append(f"section [{s}] uses '{kind}...' {len(numbers)} times (lines {lines})")
        for question, answer, number in entries:
            for seen, key in ((seen_questions, question), (seen_answers, answer.upper())):
                if key in seen:
                    errors.append(f"{number}: repeats line {seen[key]}: {key}")
                seen[key] = number
    for level in range(SECTIONS // SECTIONS_PER_LEVEL):
        first = level * SECTIONS_PER_LEVEL + 1
        entries = [e for s in range(first, first + SECTIONS_PER_LEVEL) for e in sections.get(s, [])]
        for kind, numbers in overused(entries, level_templates, MAX_LEVEL_TEMPLATE):
            lines = ", ".join(map(str, numbers))
            errors.append(f"level {level + 1} uses '{kind}...' {len(numbers)} times (lines {lines})")
    return errors


def scramble(data):
    return bytes(b ^ KEY for b in data)


def render(sections):
    out = bytearray()
    for s in range(1, SECTIONS + 1):
        out += f"[{s}]".encode("ascii") + b"\r\n"
        for question, answer, number in sections[s]:
            plain = f"{question}|{answer}".encode("cp1251")
            stored = scramble(plain)
            # A stored line must stay one line and must not look like a header.
            if set(stored) & {0, 10, 13} or stored[:1] == b"[" or stored[-1:] == b"]":
                raise SystemExit(f"line {number}: scrambles into a byte the file cannot hold")
            out += stored + b"\r\n"
    return bytes(out)


def main():
    args = sys.argv[1:]
    check = "--check" in args
    args = [a for a in args if a != "--check"]
    source = pathlib.Path(args[0]) if len(args) > 0 else ROOT / "tools/questions/questions.txt"
    target = pathlib.Path(args[1]) if len(args) > 1 else ROOT / "data/mulpa.faq"
    sections, errors = read_source(source)
    errors += check_whole(sections)
    if errors:
        print("\n".join(errors), file=sys.stderr)
        return 1
    data = render(sections)
    if check:
        if not target.exists() or target.read_bytes() != data:
            print(f"{target} is out of date: run {sys.argv[0]}", file=sys.stderr)
            return 1
        return 0
    target.parent.mkdir(parents=True, exist_ok=True)
    target.write_bytes(data)
    total = sum(len(v) for v in sections.values())
    print(f"{target}: {total} questions in {len(sections)} sections")
    return 0


if __name__ == "__main__":
    sys.exit(main())
