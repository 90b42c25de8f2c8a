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


if __name__ == "__main__":
    unittest.main()
