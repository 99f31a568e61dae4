#!/usr/bin/env python3
"""The include check passes allowed includes and fails on upward and sideways ones."""
import os
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "check-includes")

CASES = [
    # (file, include, allowed)
    ("masters/contracts/a.cpp", "common/db_helpers.h", True),
    ("masters/contracts/a.cpp", "common/window/open.h", True),
    ("masters/contracts/a.cpp", "masters/contracts/rules/b.h", True),
    ("masters/contracts/a.cpp", "security/users/b.h", True),
    ("masters/contracts/a.cpp", "masters/settlement/window_helpers.h", False),
    ("params/a.cpp", "masters/settlement/b.h", False),
    ("common/a.cpp", "common/window/open.h", False),
    ("common/window/a.cpp", "common/session.h", True),
    ("platform/db/a.cpp", "common/session.h", False),
    ("app/a.cpp", "masters/contracts/b.h", True),
    ("security/users/a.cpp", "security/editors/b.h", True),
    ("trades/import/a.cpp", "trades/brokerage/b.h", False),
    ("trades/import/a.cpp", "masters/settlement/b.h", True),
    ("masters/contracts/a.cpp", "ui_contimp.h", True),
    ("reports/bills/a.cpp", "reports/queries/b.h", True),
    ("reports/queries/a.cpp", "reports/bills/b.h", False),
    ("reports/bills/a.cpp", "reports/positions/b.h", False),
    ("posting/bills/a.cpp", "reports/queries/b.h", False),
]


class IncludeCheck(unittest.TestCase):
    def run_check(self, rel, include):
        with tempfile.TemporaryDirectory() as src:
            path = os.path.join(src, rel)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w") as f:
                f.write('#include <QString>\n#include "%s"\n' % include)
            return subprocess.run([sys.executable, CHECK, src], capture_output=True, text=True)

    def test_cases(self):
        for rel, include, allowed in CASES:
            with self.subTest(file=rel, include=include):
                r = self.run_check(rel, include)
                self.assertEqual(r.returncode == 0, allowed, r.stderr)
                if not allowed:
                    self.assertIn(include, r.stderr)


if __name__ == "__main__":
    unittest.main()
