#!/usr/bin/env python3
"""The run command: the demo password it makes and how it starts the program without a display."""
import os
import stat
import subprocess
import tempfile
import unittest

RUN = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "run")
LOOK_ALIKES = set("0O1IL2Z5S8B")


def bash(script, env=None, cwd=None):
    """Runs the script in bash with the run command's functions defined."""
    return subprocess.run(["bash", "-c", 'source "$RUN_SCRIPT"; ' + script], capture_output=True, text=True,
                          env=dict(env or os.environ, RUN_SCRIPT=RUN), cwd=cwd, timeout=60)


def executable(path, text):
    with open(path, "w") as f:
        f.write("#!/bin/sh\n" + text + "\n")
    os.chmod(path, os.stat(path).st_mode | stat.S_IXUSR)


class DemoPassword(unittest.TestCase):
    def test_capitals_and_digits_that_cannot_be_mistaken(self):
        out = bash("for i in $(seq 50); do demo_password; done")
        self.assertEqual(out.returncode, 0, out.stderr)
        passwords = out.stdout.split()
        self.assertEqual(len(passwords), 50)
        for pw in passwords:
            self.assertEqual(len(pw), 10, pw)
            self.assertTrue(pw.isalnum() and pw == pw.upper(), pw)
            self.assertFalse(LOOK_ALIKES & set(pw), pw)
        self.assertGreater(len(set(passwords)), 45)


class StartProgram(unittest.TestCase):
    def test_the_display_decides_and_its_absence_is_said_first(self):
        cases = [
            # (DISPLAY, WAYLAND_DISPLAY, command run, told of the virtual display)
            (None, None, "xvfb-run -a build/bin/velmora --x", True),
            (":0", None, "velmora --x", False),
            (None, "wayland-0", "velmora --x", False),
        ]
        for display, wayland, command, told in cases:
            with self.subTest(display=display, wayland=wayland), tempfile.TemporaryDirectory() as d:
                os.makedirs(os.path.join(d, "build", "bin"))
                os.makedirs(os.path.join(d, "path"))
                executable(os.path.join(d, "build", "bin", "velmora"), 'echo "velmora $*"')
                executable(os.path.join(d, "path", "xvfb-run"), 'echo "xvfb-run $*"')
                env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
                env["PATH"] = os.path.join(d, "path") + os.pathsep + env["PATH"]
                if display:
                    env["DISPLAY"] = display
                if wayland:
                    env["WAYLAND_DISPLAY"] = wayland
                out = bash("start_program --x", env=env, cwd=d)
                self.assertEqual(out.returncode, 0, out.stderr)
                self.assertEqual(out.stdout.strip(), command)
                self.assertEqual("virtual display" in out.stderr, told, out.stderr)


if __name__ == "__main__":
    unittest.main()
