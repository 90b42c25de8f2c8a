#!/usr/bin/python3
"""Lists the deadline of every test in a build folder and fails when a test has none.

    check_timeouts.py BUILD_DIR [CTEST_ARGUMENTS...]   (e.g. -L threads)

A test without a TIMEOUT property has no deadline of its own. The tests are
added through brinmor_add_test and brinmor_discover_tests (tests/CMakeLists.txt),
which give each kind of test its deadline.
"""
import collections
import json
import subprocess
import sys

# A deadline shared by more tests than this is shown as a count, not by name.
NAMED_UP_TO = 8


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    build, ctest_args = sys.argv[1], sys.argv[2:]
    listing = subprocess.run(["ctest", "--test-dir", build, "--show-only=json-v1", *ctest_args],
                             check=True, capture_output=True, text=True).stdout
    tests = json.loads(listing).get("tests", [])
    by_deadline = collections.defaultdict(list)
    missing = []
    for test in tests:
        properties = {p["name"]: p["value"] for p in test.get("properties", [])}
        if "TIMEOUT" in properties:
            by_deadline[float(properties["TIMEOUT"])].append(test["name"])
        else:
            missing.append(test["name"])

    print(f"Test deadlines ({len(tests)} tests):")
    for seconds, names in sorted(by_deadline.items()):
        shown = " ".join(sorted(names)) if len(names) <= NAMED_UP_TO else f"{len(names)} tests"
        print(f"  {seconds:5g} s  {shown}")
    if missing:
        print(f"No deadline (add them with brinmor_add_test or brinmor_discover_tests): {' '.join(missing)}")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
