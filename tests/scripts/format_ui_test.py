#!/usr/bin/env python3
"""The Designer-file formatter: one element a line, content kept, crowded files found."""
import os
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ET

TOOL = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "format-ui")

COMPACT = ('<?xml version="1.0" encoding="UTF-8"?>\n<ui version="4.0"><class>W</class>'
           '<widget class="QWidget" name="W"><layout class="QGridLayout" name="grid">'
           '<item row="0" column="0" colspan="1"><widget class="QPushButton" name="Command1">'
           '<property name="text"><string>&amp;View(F11) &lt;a&gt; "q"</string></property></widget></item>'
           '<item row="0" column="1"><widget class="QLabel" name="Label1"><property name="text">'
           '<string>  two  blanks </string></property></widget></item>'
           '<item row="1" column="0"><widget class="QLabel" name="Label2"><property name="text"><string></string>'
           '</property><property name="toolTip"><string>a&amp;&amp;b</string></property></widget></item>'
           '</layout></widget><resources/><connections/></ui>\n')

DESIGNER = '''<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0">
 <class>W</class>
 <widget class="QWidget" name="W">
  <layout class="QGridLayout" name="grid">
   <item row="0" column="0" colspan="1">
    <widget class="QPushButton" name="Command1">
     <property name="text">
      <string>&amp;View(F11) &lt;a&gt; "q"</string>
     </property>
    </widget>
   </item>
   <item row="0" column="1">
    <widget class="QLabel" name="Label1">
     <property name="text">
      <string>  two  blanks </string>
     </property>
    </widget>
   </item>
   <item row="1" column="0">
    <widget class="QLabel" name="Label2">
     <property name="text">
      <string/>
     </property>
     <property name="toolTip">
      <string>a&amp;&amp;b</string>
     </property>
    </widget>
   </item>
  </layout>
 </widget>
 <resources/>
 <connections/>
</ui>
'''


def tree(text):
    def canon(e):
        kids = list(e)
        return e.tag, tuple(e.attrib.items()), "" if kids else (e.text or ""), tuple(canon(k) for k in kids)
    return canon(ET.fromstring(text))


class FormatUi(unittest.TestCase):
    def run_tool(self, *args):
        return subprocess.run([sys.executable, TOOL, *args], capture_output=True, text=True)

    def test_writes_one_element_a_line_with_the_same_content(self):
        with tempfile.TemporaryDirectory() as d:
            path = os.path.join(d, "W.ui")
            with open(path, "w") as f:
                f.write(COMPACT)
            self.assertEqual(self.run_tool("--check", d).returncode, 1)
            self.assertEqual(self.run_tool(d).returncode, 0)
            with open(path) as f:
                written = f.read()
            self.assertEqual(written, DESIGNER)
            self.assertEqual(tree(written), tree(COMPACT))
            self.assertEqual(self.run_tool("--check", d).returncode, 0)
            self.run_tool(d)  # a second run changes nothing
            with open(path) as f:
                self.assertEqual(f.read(), DESIGNER)

    def test_a_line_over_400_characters_is_found_and_written_one_element_a_line(self):
        names = ["Control%02d" % n for n in range(40, 0, -1)]
        tabstops = "<tabstops>%s</tabstops>" % "".join("<tabstop>%s</tabstop>" % n for n in names)
        text = DESIGNER.replace(" <resources/>\n", tabstops + "\n <resources/>\n")
        with tempfile.TemporaryDirectory() as d:
            path = os.path.join(d, "Long.ui")
            with open(path, "w") as f:
                f.write(text)
            result = self.run_tool("--check", d)
            self.assertEqual(result.returncode, 1)
            line = text.splitlines().index(tabstops) + 1
            self.assertIn("%s:%d: %d characters" % (path, line, len(tabstops)), result.stderr)
            self.assertEqual(self.run_tool(d).returncode, 0)
            with open(path) as f:
                written = f.read()
            self.assertIn(" <tabstops>\n  <tabstop>Control40</tabstop>\n  <tabstop>Control39</tabstop>\n", written)
            self.assertEqual([e.text for e in ET.fromstring(written).iter("tabstop")], names)
            self.assertEqual(self.run_tool("--check", d).returncode, 0)

    def test_a_file_that_is_no_xml_is_left_as_it_is(self):
        with tempfile.TemporaryDirectory() as d:
            path = os.path.join(d, "Bad.ui")
            with open(path, "w") as f:
                f.write("<ui><widget></ui>")
            result = self.run_tool(path)
            self.assertEqual(result.returncode, 1)
            with open(path) as f:
                self.assertEqual(f.read(), "<ui><widget></ui>")


if __name__ == "__main__":
    unittest.main()
