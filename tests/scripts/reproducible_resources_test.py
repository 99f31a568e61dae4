#!/usr/bin/env python3
"""The resources a binary links (every .qrc under src/) compile to the same code from two checkouts
whose files carry other modification times, as the build runs the resource compiler; a changed
file still changes it. A kept benchmark run is tied to its binary's checksum, so a fresh clone must
build the same binary from the same sources.

Arguments: the resource compiler, the options the build gives it (separated by ";"), the source
root."""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

RCC, OPTIONS, ROOT = sys.argv[1], [o for o in sys.argv[2].split(";") if o], sys.argv[3]
del sys.argv[1:4]


def resource_files():
    found = []
    for folder, _, names in os.walk(os.path.join(ROOT, "src")):
        found += [os.path.join(folder, n) for n in sorted(names) if n.endswith(".qrc")]
    return sorted(found)


def code(qrc):
    """The compiled resource as the compiler sees it: comments (which name the checkout's paths)
    left out, as they never reach the binary."""
    done = subprocess.run([RCC, "--name", "resource"] + OPTIONS + [qrc], capture_output=True, text=True)
    if done.returncode != 0:
        raise AssertionError("%s: %s" % (qrc, done.stderr))
    return re.sub(r"/\*.*?\*/|//[^\n]*", "", done.stdout, flags=re.S)


def checkout(qrc, parent, name, when):
    """A copy of the resource's folder under `parent`, every file timed `when`; the copy's .qrc."""
    folder = os.path.join(parent, name)
    shutil.copytree(os.path.dirname(qrc), folder)
    for where, _, names in os.walk(folder):
        for n in names:
            os.utime(os.path.join(where, n), (when, when))
    return os.path.join(folder, os.path.basename(qrc))


def listed(qrc):
    with open(qrc) as f:
        return re.findall(r"<file[^>]*>([^<]+)</file>", f.read())


class ResourcesTest(unittest.TestCase):
    def test_there_are_resources(self):
        self.assertTrue(resource_files(), "no .qrc under src/")

    def test_same_sources_other_times_give_the_same_code(self):
        for qrc in resource_files():
            with self.subTest(qrc=os.path.relpath(qrc, ROOT)), tempfile.TemporaryDirectory() as tmp:
                first = checkout(qrc, tmp, "first", 1000000000)
                second = checkout(qrc, tmp, "second", 1700000000)
                self.assertEqual(code(first), code(second))

    def test_a_changed_file_changes_the_code(self):
        for qrc in resource_files():
            with self.subTest(qrc=os.path.relpath(qrc, ROOT)), tempfile.TemporaryDirectory() as tmp:
                first = checkout(qrc, tmp, "first", 1000000000)
                second = checkout(qrc, tmp, "second", 1000000000)
                changed = os.path.join(os.path.dirname(second), listed(second)[0])
                with open(changed, "a") as f:
                    f.write("\n-- changed\n")
                os.utime(changed, (1000000000, 1000000000))
                self.assertNotEqual(code(first), code(second))


if __name__ == "__main__":
    unittest.main()
