#!/usr/bin/env python3
"""The benchmark table judges each goal by the median of its runs, not by its best run, and fails every
goal of a binary whose run went wrong: a check that differs or has nothing to compare, a crash, a
stopped benchmark, a goal it did not print."""
import os
import re
import subprocess
import tempfile
import unittest

TABLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "bench-table.awk")


def block(binary, lines, before="1.00", after="2.00"):
    return "bench: %s %s\n%s\nbench end: %s\n" % (binary, before, "\n".join(lines), after)


def goal(what, measure, bound, met):
    return "goal: %-44s  %10s  (goal %s)  %s" % (what, measure, bound, "met" if met else "MISSED")


def judged(text, goals=None, only=None):
    """The table's output and exit status; `goals` the lines of a list of goals."""
    files = []
    try:
        def written(content):
            with tempfile.NamedTemporaryFile("w", suffix=".txt", delete=False) as f:
                f.write(content)
            files.append(f.name)
            return f.name
        args = ["awk"]
        if goals is not None:
            args += ["-v", "goals=" + written("# binary  goal\n" + "".join(line + "\n" for line in goals))]
        if only is not None:
            args += ["-v", "only=" + only]
        done = subprocess.run(args + ["-f", TABLE, written(text)], capture_output=True, text=True)
        if done.returncode not in (0, 1):
            raise AssertionError(done.stderr)
        return done.stdout, done.returncode
    finally:
        for name in files:
            os.unlink(name)


def printed(text):
    return judged(text)[0]


def rows_of(out):
    rows = {}
    for line in out.splitlines()[1:]:
        if line.strip():
            rows[line[:56].strip()] = line
    return rows


def table(text):
    return rows_of(printed(text))


def row_named(out, name):
    """The row of `name`, however long (a name longer than its column pushes the row along)."""
    found = [line for line in out.splitlines() if line.startswith(name + " ")]
    if len(found) != 1:
        raise AssertionError("no one row %r in\n%s" % (name, out))
    return found[0]


def verdict(row):
    found = re.search(r" (met|MISSED|FAILED) ", row[56:])
    return found.group(1) if found else None


class BenchTable(unittest.TestCase):
    def test_goals_are_judged_by_their_median(self):
        cases = [
            # (ratios of the runs, bound, expected verdict, median shown)
            ((1.10, 1.41, 1.45), "<= 1.2x core import", "MISSED", "1.41x"),  # met by the lowest run only
            ((1.25, 1.18, 1.19), "<= 1.2x core import", "met", "1.19x"),
            ((1.21,), "<= 1.2x core import", "MISSED", "1.21x"),
            ((1.31, 1.12, 1.19), "<= 1.2x day 1 + its history", "met", "1.19x"),  # a floor of two terms
            ((0.79, 0.85, 0.81), ">= 0.80x", "met", "0.81x"),
            ((0.85, 0.78, 0.79), ">= 0.80x", "MISSED", "0.79x"),
        ]
        for ratios, bound, verdict, median in cases:
            with self.subTest(ratios=ratios, bound=bound):
                limit = float(bound.split()[1].rstrip("x"))
                text = "".join(
                    block("x_bench", [goal("import", "%.2fx" % r, bound, r <= limit if bound.startswith("<=") else r >= limit)])
                    for r in ratios)
                row = table(text)["import"]
                self.assertIn(" %s " % verdict, row)
                self.assertIn(median, row)
                self.assertIn("%.2f-%.2fx" % (min(ratios), max(ratios)), row)

    def test_times_peaks_and_loads_of_the_runs(self):
        runs = [(3.4, 2.8, 60, "1.50", "2.50"), (3.2, 2.9, 65, "2.50", "3.00"), (3.6, 2.7, 61, "3.00", "3.50")]
        text = "".join(
            block("ledger_bench", [goal("Dos Print", "%.2fx" % (t / f), "<= 1.3x floor", t / f <= 1.3),
                                   "times: %-44s  %8.2f s  %8.2f s" % ("Dos Print", t, f),
                                   "peak RSS: %-40s  %10s" % ("Dos Print", "%d MB" % p)], b, a)
            for t, f, p, b, a in runs)
        row = table(text)["Dos Print"]
        self.assertIn("3.40 s", row)    # the run's median time
        self.assertIn("2.80 s", row)    # the floor's median time
        self.assertIn("65 MB", row)     # the highest peak
        self.assertIn("1.50 -> 3.50", row)  # before the first run, after the last

    def test_a_second_condition_counts_by_the_majority_of_runs(self):
        # The median time meets "<= 1 s" but two of three runs sent DDL.
        text = "".join(block("installer_bench", [goal("installer re-run", "%.3f s, %d DDL" % (s, d), "<= 1 s, no DDL", s <= 1 and d == 0)])
                       for s, d in ((0.2, 1), (0.3, 0), (0.4, 2)))
        self.assertIn(" MISSED ", table(text)["installer re-run"])

    def test_a_failed_run_shows(self):
        text = block("a_bench", [goal("import", "1.00x", "<= 1.2x", True)]) + block("a_bench", ["failed: a_bench"])
        rows = table(text)
        self.assertIn("FAILED", rows["a_bench (run failed)"])

    def test_a_result_that_differs_from_its_floor_fails_however_fast(self):
        text = block("a_bench", [goal("import", "0.90x", "<= 1.2x", True), "check: import rows  equal"]) + \
            block("a_bench", [goal("import", "0.50x", "<= 1.2x", True), "check: import rows  DIFFERS (3 rows a against 4 rows b)"])
        out = printed(text)
        self.assertRegex(out, r"a_bench \(result differs: import rows\) +1 .*FAILED")
        self.assertIn("2 result checks, 1 differing", out)

    def test_a_run_gone_wrong_fails_every_goal_of_its_binary(self):
        # Each case: the lines of a_bench's second run, after a first run that went right, and the
        # row that says what went wrong. b_bench beside it ran right and keeps its verdict.
        good = [goal("import", "0.90x", "<= 1.2x", True), goal("import peak RSS", "60 MB", "<= 200 MB", True),
                "check: import rows  equal"]
        cases = [
            ("a check that differs", good[:2] + ["check: import rows  DIFFERS (3 rows a against 4 rows b)", "failed: a_bench exit 1"],
             "a_bench (result differs: import rows)"),
            ("a result with nothing in it", good[:2] + ["check: import rows  EMPTY (0 rows 0 0 against 0 rows 0 0)", "failed: a_bench exit 1"],
             "a_bench (result empty: import rows)"),
            ("a crash before its goals", ["failed: a_bench exit 139"], "a_bench (run failed, exit 139)"),
            ("a benchmark stopped, the binary ending well", good + ["stopped: BM_Import  the run did other work than it counted"],
             "a_bench (stopped: BM_Import: the run did other work than it counted)"),
            ("a goal it could not measure", [goal("import", "-", "<= 1.2x", False).replace("MISSED", "FAILED")] + good[1:],
             None),
            ("none of its goals printed, without a list of goals", good[2:], "import: not printed in 1 of 2 runs"),
        ]
        for name, second, cause in cases:
            with self.subTest(name):
                out, status = judged(block("a_bench", good) + block("a_bench", second) + block("b_bench", [goal("post", "1.00x", "<= 1.3x", True)]))
                rows = rows_of(out)
                self.assertEqual(verdict(rows["import"]), "FAILED")
                self.assertEqual(verdict(rows["import peak RSS"]), "FAILED")
                self.assertEqual(verdict(rows["post"]), "met")
                if cause:
                    self.assertEqual(verdict(row_named(out, cause)), "FAILED")
                self.assertEqual(status, 1)

    def test_each_listed_goal_must_be_printed_by_every_run(self):
        listed = ["a_bench  import of 1,000,000 trades", "a_bench  import peak RSS", "c_bench  close of 1,000,000 trades"]
        # A smaller day prints its own count: it stands for the listed one.
        first = [goal("import of 50,000 trades", "0.90x", "<= 1.2x", True), goal("import peak RSS", "60 MB", "<= 200 MB", True)]
        second = first[:1] + [goal("a goal nobody listed", "1.00x", "<= 2x", True)]
        out, status = judged(block("a_bench", first) + block("a_bench", second), goals=listed, only=".")
        rows = rows_of(out)
        self.assertEqual(verdict(rows["import of 50,000 trades"]), "met")
        self.assertEqual(verdict(rows["import peak RSS"]), "FAILED")
        self.assertEqual(verdict(rows["import peak RSS: not printed in 1 of 2 runs"]), "FAILED")
        self.assertEqual(verdict(rows["a goal nobody listed (not in the list of goals)"]), "FAILED")
        # The binary picked but not run prints none of its goals.
        self.assertEqual(verdict(row_named(out, "close of 1,000,000 trades: not printed (the binary did not run)")), "FAILED")
        self.assertEqual(status, 1)
        # Without the list, a binary's goals are those its runs printed: each run prints each.
        out, status = judged(block("a_bench", first) + block("a_bench", second))
        rows = rows_of(out)
        self.assertEqual(verdict(rows["import of 50,000 trades"]), "met")
        self.assertEqual(verdict(rows["import peak RSS: not printed in 1 of 2 runs"]), "FAILED")
        self.assertEqual(verdict(row_named(out, "a goal nobody listed: not printed in 1 of 2 runs")), "FAILED")
        self.assertEqual(status, 1)
        # Picked out by the regular expression, it is not asked for.
        out, _ = judged(block("a_bench", first) * 2, goals=listed, only="a_")
        self.assertNotIn("close of", out)
        self.assertIn("2 goals met, 0 missed, 0 failed", out)

    def test_the_status_is_the_verdict(self):
        ran_right = block("a_bench", [goal("import", "0.90x", "<= 1.2x", True), "check: import rows  equal"])
        self.assertEqual(judged(ran_right)[1], 0)
        self.assertEqual(judged(block("a_bench", [goal("import", "1.40x", "<= 1.2x", False)]))[1], 1)
        # A binary without goals whose check differs.
        self.assertEqual(judged(ran_right + block("copy_bench", ["check: rows  DIFFERS (1 rows a against 2 rows b)", "failed: copy_bench exit 1"]))[1], 1)
        self.assertEqual(judged("")[1], 1)


if __name__ == "__main__":
    unittest.main()
