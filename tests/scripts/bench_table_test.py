#!/usr/bin/env python3
"""The benchmark table judges each goal by the median of its runs, not by its best run."""
import os
import subprocess
import tempfile
import unittest

TABLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "bench-table.awk")


def block(binary, lines, before="1.00", after="2.00"):
    return "bench: %s %s\n%s\nbench end: %s\n" % (binary, before, "\n".join(lines), after)


def goal(what, measure, bound, met):
    return "goal: %-44s  %10s  (goal %s)  %s" % (what, measure, bound, "met" if met else "MISSED")


def printed(text):
    with tempfile.NamedTemporaryFile("w", suffix=".out", delete=False) as f:
        f.write(text)
    try:
        return subprocess.run(["awk", "-f", TABLE, f.name], capture_output=True, text=True, check=True).stdout
    finally:
        os.unlink(f.name)


def table(text):
    rows = {}
    for line in printed(text).splitlines()[1:]:
        rows[line[:56].strip()] = line
    return rows


class BenchTable(unittest.TestCase):
    def test_goals_are_judged_by_their_median(self):
        cases = [
            # (ratios of the runs, bound, expected verdict, median shown)
            ((1.10, 1.41, 1.45), "<= 1.2x core import", "MISSED", "1.41x"),  # met by the lowest run only
            ((1.25, 1.18, 1.19), "<= 1.2x core import", "met", "1.19x"),
            ((1.21,), "<= 1.2x core import", "MISSED", "1.21x"),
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
        self.assertIn("FAILED", rows["a_bench"])

    def test_a_result_that_differs_from_its_floor_fails_however_fast(self):
        text = block("a_bench", [goal("import", "0.90x", "<= 1.2x", True), "check: import rows  equal"]) + \
            block("a_bench", [goal("import", "0.50x", "<= 1.2x", True), "check: import rows  DIFFERS (3 rows a against 4 rows b)"])
        out = printed(text)
        self.assertRegex(out, r"a_bench \(result differs: import rows\) +1 .*FAILED")
        self.assertIn("2 result checks, 1 differing", out)


if __name__ == "__main__":
    unittest.main()
