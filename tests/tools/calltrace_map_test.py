#!/usr/bin/env python3
"""The call tracer's map step on a small program built like a traced tree:
the tree's own sources, code the build generated in its build folder (inside
the tree or outside it), and, as a fault, code compiled in another checkout.

The compiler comes from the environment (ctest passes the build's own):
TAVREL_CXX."""

import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
REPORT = os.path.normpath(os.path.join(HERE, "..", "..", "tools", "calltrace", "calltrace_report.py"))
CXX = os.environ.get("TAVREL_CXX", "c++")


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(text)
    return path


class CallTraceMapTest(unittest.TestCase):
    def setUp(self):
        tmp = tempfile.TemporaryDirectory()
        self.addCleanup(tmp.cleanup)
        self.root = os.path.realpath(tmp.name)
        self.tree = os.path.join(self.root, "tree")
        write(os.path.join(self.tree, "CMakeLists.txt"), "")

    def build(self, build, with_other_checkout=False):
        """The program, its generated file in `build`; returns its path."""
        sources = [
            write(os.path.join(self.tree, "src", "Song.cpp"), "int generated();\nint song() { return generated(); }\n"),
            write(os.path.join(build, "app_autogen", "moc_Song.cpp"), "int generated() { return 2; }\n"),
            write(os.path.join(build, "main.cpp"), "int song();\nint other();\nint main() { return song() + other(); }\n"),
        ]
        other = os.path.join(self.root, "checkout2" if with_other_checkout else "tree", "src", "Other.cpp")
        sources.append(write(other, "int other() { return 1; }\n"))
        exe = os.path.join(build, "road")
        subprocess.run([CXX, "-g", "-O0", "-o", exe] + sources, check=True)
        return exe

    def map(self, exe, *build):
        result = subprocess.run([sys.executable, REPORT, "map", exe, self.tree, *build],
                                capture_output=True, text=True)
        files = {}
        for line in result.stdout.splitlines():
            _address, path, name = line.split("\t", 2)
            files[name] = path
        return result.returncode, result.stderr, files

    def test_a_build_folder_inside_or_outside_the_tree_is_taken(self):
        for name, build in (("inside", os.path.join(self.tree, "build", "trace")),
                            ("outside", os.path.join(self.root, "elsewhere", "trace"))):
            with self.subTest(name):
                status, errors, files = self.map(self.build(build), build)
                self.assertEqual(status, 0, errors)
                self.assertEqual(files["song()"], "src/Song.cpp")
                self.assertEqual(files["other()"], "src/Other.cpp")
                # Generated code is not the tree's sources and never counted as them.
                self.assertFalse(files["generated()"].startswith("src/"))

    def test_code_from_another_checkout_is_refused(self):
        build = os.path.join(self.root, "elsewhere", "trace")
        status, errors, _ = self.map(self.build(build, with_other_checkout=True), build)
        self.assertNotEqual(status, 0)
        self.assertIn("1 source files of the executable lie outside %s, e.g. %s"
                      % (self.tree, os.path.join(self.root, "checkout2", "src", "Other.cpp")), errors)


if __name__ == "__main__":
    unittest.main()
