#!/usr/bin/python3
"""Checks that build_faq.py refuses what it should; run by CTest."""

import pathlib
import sys
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import build_faq  # noqa: E402


class Problems(unittest.TestCase):
    def test_entries(self):
        cases = [
            ("Столица Франции.", "Париж", None),
            ("Столица Франции.", "париж", None),
            ("Ёлочная игрушка, стеклянный ...", "шар", None),
            ("Город и река.", "Нью Йорк", "not a Russian letter"),
            ("Город.", "Нью-Йорк", "not a Russian letter"),
            ("Число.", "сто1", "not a Russian letter"),
            ("Город.", "Париж.", "not a Russian letter"),
            ("Город.", "London", "not a Russian letter"),
            ("Какой из этих городов столица?", "Париж", "из этих"),
            ("Нота.", "ля", "answer length"),
            ("Город на Сене — Париж.", "Париж", "given away"),
            ("Город на Сене, парижский.", "Париж", "given away"),
            ("Елочный праздник.", "Ёлочка", "stem"),
            ("Учёный, но не астрофизик.", "астроном", "starts like the answer"),
            ("Мастер, выкладывающий мозаики.", "мозаичист", "starts like the answer"),
            ("", "Париж", "empty question"),
        ]
        for question, answer, wanted in cases:
            with self.subTest(question=question, answer=answer):
                found = " / ".join(build_faq.problems(question, answer))
                if wanted is None:
                    self.assertEqual(found, "")
                else:
                    self.assertIn(wanted, found)


class Templates(unittest.TestCase):
    def test_openings_fold_their_forms(self):
        self.assertIn("сам", build_faq.templates("Самая высокая гора мира."))
        self.assertIn("сам", build_faq.templates("Самый большой остров."))
        self.assertIn("как", build_faq.templates("Какой зверь спит в берлоге?"))
        self.assertIn("автор", build_faq.templates("Английский писатель, автор «Улисса»."))
        self.assertIn("столиц", build_faq.templates("Река, на которой стоит столица России."))

    def test_a_third_use_in_a_section_is_refused(self):
        def section(questions):
            entries = [(q, f"ответ{chr(0x430 + i)}", i) for i, q in enumerate(questions)]
            return {1: entries}

        two = section(["Столица Франции.", "Столица Японии.", "Наука о птицах."])
        three = section(["Столица Франции.", "Столица Японии.", "Столица Чехии."])
        self.assertFalse([e for e in build_faq.check_whole(two) if "uses" in e])
        self.assertTrue([e for e in build_faq.check_whole(three) if "'столиц...' 3 times" in e])


class LevelOpenings(unittest.TestCase):
    """Five sections make a level: no opening of one or two words, nor a question
    kind, more than three times across them."""

    @staticmethod
    def spread(questions, first_section=1):
        # One question a section, so no section rule can fire.
        sections = {}
        for i, q in enumerate(questions):
            sections[first_section + i % 5] = sections.get(first_section + i % 5, [])
            sections[first_section + i % 5].append((q, f"ответ{chr(0x430 + i)}", i))
        return sections

    def level_errors(self, sections):
        return [e for e in build_faq.check_whole(sections) if e.startswith("level")]

    def test_a_fourth_use_in_a_level_is_refused(self):
        cases = [
            # a pair of words in its forms and cases
            (["Самый большой остров.", "самая большая река.", "САМОЕ БОЛЬШОЕ озеро.", "Самые большие горы."], "'сам больш...' 4"),
            # one opening word, whatever follows it
            (["Столица Франции.", "Столица Японии.", "Столица Чехии.", "Столица Перу."], "'столиц...' 4"),
            # a question kind anywhere in the question
            (["Испанец, написавший роман.", "Голландец, написавший картину.", "Кто написал басню?", "Поэт, написавший поэму."], "'написа...' 4"),
            # Е and Ё are one letter here
            (["Учёный муж.", "Ученый кот.", "Учёный пёс.", "Ученый сын."], "'учен...' 4"),
        ]
        for questions, wanted in cases:
            with self.subTest(wanted=wanted):
                self.assertFalse(self.level_errors(self.spread(questions[:3])))
                errors = self.level_errors(self.spread(questions))
                self.assertTrue([e for e in errors if wanted in e], errors)

    def test_levels_count_apart(self):
        sections = self.spread(["Столица Франции.", "Столица Японии.", "Столица Чехии."])
        sections.update(self.spread(["Столица Перу.", "Столица Чили."], first_section=6))
        self.assertFalse(self.level_errors(sections))


if __name__ == "__main__":
    unittest.main()
