#!/usr/bin/env python3
"""The README and the guides in docs/ name only what the program has.

(a) Every "Menu › Item" names a menu of the menu bar and an item of that menu, as the menu table
    of src/app/Main.cpp spells them (mnemonic "&" dropped, "&&" read as "&").
(b) Every scripts/, src/, docs/, tests/ or bench/ path named exists in the repository.
(c) Nothing points outside the repository: no path that climbs out of it, and no other document
    than those the repository holds.
A table of bad examples shows that the check catches each kind.

Usage: docs_check_test.py [REPO_ROOT]   (default: the repository this file is in)
"""
import os
import re
import sys
import tempfile
import unittest

ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
SEP = " \u203a "  # " › "
MENU_REF = re.compile(r'"([^"\n]*\u203a[^"\n]*)"')
PATH = re.compile(r"(?<![\w./<-])((?:scripts|src|docs|tests|bench)/[\w./+-]*)")
OUTSIDE = [
    (re.compile(r"\.\./"), "a path outside the repository"),
    # A document by an absolute path (a site's own files, such as a certificate, may be named).
    (re.compile(r"(?<![\w.:/~])/(?:[\w.-]+/)+[\w.-]*\.md\b"), "a document outside the repository"),
]
# A document named by its file name alone ("see NOTES.md"): the README or a guide in docs/.
DOCUMENT = re.compile(r"(?<![\w./-])([\w-]+\.md)\b")


def caption(text):
    """A menu caption as the menu shows it: "&&" is "&", a single "&" marks the mnemonic."""
    return text.replace("&&", "\0").replace("&", "").replace("\0", "&")


def read_menus(main_cpp):
    """{menu caption: set of item captions} from menuTable() of Main.cpp."""
    with open(main_cpp, encoding="utf-8") as f:
        text = f.read()
    start = text.index("menuTable()")
    body = text[start:text.index("return menus;", start)]
    menus, current = {}, None
    # {"name", "Caption", {{...  opens a menu; {"name", "Caption", {}, true} is a bar item;
    # {"name", "Caption"} inside a menu's list is an item.
    for m in re.finditer(r'\{"[^"]+",\s*"((?:[^"\\]|\\.)*)"(?=(\s*,\s*\{)?)', body):
        cap = caption(m.group(1))
        if m.group(2):
            current = cap
            menus[current] = set()
        elif current is not None:
            menus[current].add(cap)
    return menus


def check_text(text, root, menus, name="text"):
    """The faults of one document's text, each a line naming the document and what is wrong."""
    faults = []
    refs = MENU_REF.findall(text)
    for ref in refs:
        parts = ref.split(SEP)
        if len(parts) != 2:
            faults.append(f'{name}: "{ref}" is not written as "Menu \u203a Item"')
        elif parts[0] not in menus:
            faults.append(f'{name}: "{ref}": no menu "{parts[0]}" on the menu bar')
        elif parts[1] not in menus[parts[0]]:
            faults.append(f'{name}: "{ref}": no item "{parts[1]}" on the menu "{parts[0]}"')
    if text.count("\u203a") != sum(r.count("\u203a") for r in refs):
        faults.append(f'{name}: a "\u203a" outside a quoted "Menu \u203a Item"')
    for m in PATH.finditer(text):
        path = m.group(1).rstrip(".")
        if not os.path.exists(os.path.join(root, path)):
            faults.append(f"{name}: {path} does not exist")
    for m in DOCUMENT.finditer(text):
        if not any(os.path.exists(os.path.join(root, d, m.group(1))) for d in ("", "docs")):
            faults.append(f"{name}: {m.group(1)} is no document of the repository")
    for pattern, what in OUTSIDE:
        for m in pattern.finditer(text):
            line = text.count("\n", 0, m.start()) + 1
            faults.append(f'{name}:{line}: "{m.group(0)}" names {what}')
    return faults


def documents(root):
    docs = [os.path.join(root, "README.md")]
    folder = os.path.join(root, "docs")
    if os.path.isdir(folder):
        docs += [os.path.join(folder, f) for f in sorted(os.listdir(folder)) if f.endswith(".md")]
    return docs


def check_repository(root):
    menus = read_menus(os.path.join(root, "src", "app", "Main.cpp"))
    faults = []
    for path in documents(root):
        with open(path, encoding="utf-8") as f:
            faults += check_text(f.read(), root, menus, os.path.relpath(path, root))
    return faults


MENU_TABLE = '''const std::vector<MenuDef>& menuTable() {
    static const std::vector<MenuDef> menus = {
        {"menu_masters", "&Masters",
         {{"m_para", "Parameters"},
          {"m_holiday", "Holiday / Series  Master"}}},
        {"menu_commodity", "&Reports", {{"m_exportfolio", "Exposure && Portfolio Report"}}},
        {"Exit", "E&xit", {}, true},
    };
    return menus;
}
'''

# (document text, the fault it must report: a piece of its line; None when it must pass)
CASES = [
    ('Open "Masters \u203a Parameters".', None),
    ('Use "Masters \u203a Holiday / Series  Master".', None),
    ('See "Reports \u203a Exposure & Portfolio Report".', None),
    ("Run `scripts/run`, read docs/guide.md and src/app/.", None),
    ('Open "Masters \u203a Parameter".', 'no item "Parameter"'),
    ('Open "Master \u203a Parameters".', 'no menu "Master"'),
    ('Open "&Masters \u203a Parameters".', 'no menu "&Masters"'),
    ('Use "Masters \u203a Holiday / Series Master".', 'no item "Holiday / Series Master"'),
    ('See "Reports \u203a Exposure && Portfolio Report".', 'no item "Exposure && Portfolio Report"'),
    ('Open "E\u203aParameters".', 'not written as "Menu'),
    ("Open Masters \u203a Parameters.", 'outside a quoted'),
    ("Run `scripts/runn` first.", "scripts/runn does not exist"),
    ("See docs/missing.md.", "docs/missing.md does not exist"),
    ("Look in bench/none_bench.cpp.", "bench/none_bench.cpp does not exist"),
    ("The tests in tests/nowhere/ check it.", "tests/nowhere/ does not exist"),
    ("Read ../shared/notes.md.", "outside the repository"),
    ("As /work/shared/overview.md says.", "outside the repository"),
    ("Read /srv/notes/overview.md first.", "outside the repository"),
    ("See NOTES.md for the rules.", "NOTES.md is no document"),
    ("See guide.md and README.md.", None),
]


class DocsCheck(unittest.TestCase):
    def test_bad_examples_are_caught(self):
        with tempfile.TemporaryDirectory() as root:
            os.makedirs(os.path.join(root, "src", "app"))
            os.makedirs(os.path.join(root, "docs"))
            os.makedirs(os.path.join(root, "scripts"))
            with open(os.path.join(root, "src", "app", "Main.cpp"), "w", encoding="utf-8") as f:
                f.write(MENU_TABLE)
            for name in ("scripts/run", "docs/guide.md", "README.md"):
                open(os.path.join(root, name), "w").close()
            menus = read_menus(os.path.join(root, "src", "app", "Main.cpp"))
            self.assertEqual(menus, {"Masters": {"Parameters", "Holiday / Series  Master"},
                                     "Reports": {"Exposure & Portfolio Report"}, "Exit": set()})
            for text, fault in CASES:
                with self.subTest(text=text):
                    faults = check_text(text, root, menus)
                    if fault is None:
                        self.assertEqual(faults, [])
                    else:
                        self.assertTrue(any(fault in f for f in faults), faults)

    def test_documents_name_only_what_the_program_has(self):
        self.assertEqual(check_repository(REPO), [])


if __name__ == "__main__":
    REPO = os.path.abspath(sys.argv.pop(1)) if len(sys.argv) > 1 else ROOT
    unittest.main()
