#!/usr/bin/env python3
"""The run command's build and its demo service entry.

Usage: run_command_test.py NINJA BUILD_DIR (the build tree whose targets the run builds)."""
import os
import stat
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
RUN = os.path.join(ROOT, "scripts", "run")
NINJA, BUILD = (sys.argv[1], sys.argv[2]) if len(sys.argv) > 2 else (None, None)


def bash(script, env, cwd):
    """Runs the script in bash with the run command's functions defined."""
    return subprocess.run(["bash", "-c", 'set -euo pipefail; source "$RUN_SCRIPT"; ' + script], capture_output=True,
                          text=True, env=dict(env, RUN_SCRIPT=RUN), cwd=cwd, timeout=60)


def executable(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write("#!/bin/sh\n" + text + "\n")
    os.chmod(path, os.stat(path).st_mode | stat.S_IXUSR)


def clean_env(home):
    """A user's shell without any libpq setting: what the guide's commands meet."""
    env = {k: v for k, v in os.environ.items() if not k.startswith("PG") and not k.startswith("VELMORA_")}
    env["HOME"] = home
    return env


class FirstBuild(unittest.TestCase):
    @unittest.skipUnless(BUILD, "needs the build tree")
    def test_the_run_builds_the_programs_it_starts_and_no_test(self):
        with tempfile.TemporaryDirectory() as d:
            # The run's build step, with a build command that only says what it was asked for.
            executable(os.path.join(d, "scripts", "build"), 'echo "$@" > "$0.asked"')
            out = bash("build_program", os.environ, d)
            self.assertEqual(out.returncode, 0, out.stderr)
            with open(os.path.join(d, "scripts", "build.asked")) as f:
                targets = f.read().split()
        self.assertTrue(targets, "the run names the targets it builds (none builds every one, the tests too)")
        # Every command the build tree runs for those targets, from nothing built.
        commands = subprocess.run([NINJA, "-C", BUILD, "-t", "commands"] + targets, capture_output=True, text=True,
                                  timeout=120)
        self.assertEqual(commands.returncode, 0, commands.stderr)
        outputs = {line.split(" -o ", 1)[1].split()[0] for line in commands.stdout.splitlines() if " -o " in line}
        for program in ("bin/velmora", "bin/velmora-setup"):
            self.assertIn(program, outputs, "the run starts it")
        self.assertNotIn("tests/", commands.stdout, "a test is built by the run")
        self.assertNotIn("gtest", commands.stdout, "a test is built by the run")


class DemoServiceEntry(unittest.TestCase):
    """The set-up writes the demo's entry where libpq finds it by default, so that
    `PGSERVICE=velmora ...` of the guide reaches the demo from a shell without any setting."""

    def run_set_up(self, home, cwd, extra_env=None):
        # A set-up tool that writes the entry as the real one does (velmora-setup), and a program
        # that says which service file its libpq reads.
        executable(os.path.join(cwd, "build", "bin", "velmora-setup"),
                   'printf "[velmora]\\nhost=%s\\nport=%s\\ndbname=%s\\nuser=%s\\n" '
                   '"$PGHOST" "$PGPORT" "$PGDATABASE" "$VELMORA_LOGIN_ROLE" > "$VELMORA_SERVICE_FILE"')
        executable(os.path.join(cwd, "build", "bin", "velmora"), 'echo "${PGSERVICEFILE:-$HOME/.pg_service.conf}"')
        executable(os.path.join(cwd, "path", "psql"), "echo 1")  # the demo database and company exist
        env = clean_env(home)
        env.update(PATH=os.path.join(cwd, "path") + os.pathsep + os.environ["PATH"], PGHOST=os.path.join(cwd, "sock"),
                   PGPORT="55999", PGUSER="velmora", PGDATABASE="postgres", VELMORA_HOME=os.path.join(cwd, "build", "bin"),
                   DISPLAY=":0")
        env.update(extra_env or {})
        return bash("set_up_demo; start_program", env, cwd)

    def test_the_guides_command_finds_the_demo_as_written(self):
        with tempfile.TemporaryDirectory() as home, tempfile.TemporaryDirectory() as cwd:
            out = self.run_set_up(home, cwd)
            self.assertEqual(out.returncode, 0, out.stderr)
            entry = os.path.join(home, ".pg_service.conf")
            self.assertEqual(out.stdout.strip(), entry, "the program reads the entry the set-up wrote")
            # The guide's line in a fresh shell of the user: libpq finds the service and goes for
            # the demo's socket (no server runs there).
            guide = subprocess.run(["bash", "-c", "PGSERVICE=velmora psql -c 'SELECT 1'"], capture_output=True, text=True,
                                   env=clean_env(home), cwd=cwd, timeout=60)
            self.assertNotIn('definition of service "velmora" not found', guide.stderr)
            self.assertIn(os.path.join(cwd, "sock"), guide.stderr)

    def test_a_service_file_the_user_names_is_the_one_written_and_read(self):
        with tempfile.TemporaryDirectory() as home, tempfile.TemporaryDirectory() as cwd:
            named = os.path.join(cwd, "my.conf")
            out = self.run_set_up(home, cwd, {"PGSERVICEFILE": named})
            self.assertEqual(out.returncode, 0, out.stderr)
            self.assertEqual(out.stdout.strip(), named)
            self.assertTrue(os.path.exists(named))
            self.assertFalse(os.path.exists(os.path.join(home, ".pg_service.conf")))

    def test_a_sites_entry_of_that_name_is_kept(self):
        site = "[other]\nhost=db.other.lan\n\n[velmora]\nhost=db.broker.lan\nport=5432\nuser=veldemo_ws1\n"
        cases = [
            # (the file's text before, refused)
            (site, True),
            ("[velmora]\nhost = %(sock)s\nport=55432\n", False),  # the demo's own, from an earlier run
            ("[other]\nhost=db.other.lan\n", False),
        ]
        for before, refused in cases:
            with self.subTest(before=before), tempfile.TemporaryDirectory() as home, tempfile.TemporaryDirectory() as cwd:
                text = before % {"sock": os.path.join(cwd, "sock")} if "%(sock)s" in before else before
                entry = os.path.join(home, ".pg_service.conf")
                with open(entry, "w") as f:
                    f.write(text)
                out = self.run_set_up(home, cwd)
                self.assertEqual(out.returncode != 0, refused, out.stderr)
                with open(entry) as f:
                    after = f.read()
                if refused:
                    self.assertEqual(after, text)
                    self.assertIn("host=db.broker.lan", out.stderr)
                    self.assertIn("PGSERVICEFILE", out.stderr)
                    self.assertEqual(out.stdout, "", "the program did not start")
                else:
                    self.assertIn("host=" + os.path.join(cwd, "sock"), after)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
