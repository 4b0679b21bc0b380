#!/usr/bin/env python3
"""The layer guard (cmake/TavrelLayers.cmake), on a made-up project built as
the program is: a program over layers that keep to their order builds, and
one whose layer calls upward, sideways or into a library a lower layer keeps
to itself is not built, the linker naming the call.

The tools come from the environment (ctest passes the build's own):
TAVREL_CMAKE, TAVREL_CMAKE_GENERATOR, TAVREL_CXX."""

import os
import subprocess
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
MODULE = os.path.normpath(os.path.join(HERE, "..", "..", "cmake", "TavrelLayers.cmake"))
CMAKE = os.environ.get("TAVREL_CMAKE", "cmake")
GENERATOR = os.environ.get("TAVREL_CMAKE_GENERATOR", "Ninja")
CXX = os.environ.get("TAVREL_CXX", "c++")

# Four layers: low at the bottom, left and right side by side on it, top over
# both. low's own sources use a shared library ("seam") that the layers above
# it must not call: it stands for the widgets platform keeps to itself.
PROJECT = """cmake_minimum_required(VERSION 3.25)
project(LayerGuard LANGUAGES CXX)
include({module})
add_library(seam SHARED seam.cpp)
add_library(base INTERFACE)
tavrel_add_layer(low SOURCES low.cpp BELOW base PRIVATE seam)
tavrel_add_layer(left SOURCES left.cpp BELOW low)
tavrel_add_layer(right SOURCES right.cpp BELOW low)
tavrel_add_layer(top SOURCES top.cpp BELOW left right)
add_executable(program main.cpp)
target_link_libraries(program PRIVATE top)
tavrel_refuse_upward_calls(program)
"""

# Each layer's function and the functions it calls; a layer may call any
# layer below it, two floors down included (top calls low).
CALLS = {
    "seam": [],
    "low": ["seam"],
    "left": ["low"],
    "right": ["low"],
    "top": ["left", "right", "low"],
}


def source(name, calls):
    # Declared, not included: the linker alone has to notice.
    declared = "".join(f"int {c}();\n" for c in calls)
    body = " + ".join([f"{c}()" for c in calls] or ["1"])
    return f"{declared}int {name}() {{ return {body}; }}\n"


class LayerGuardTest(unittest.TestCase):
    def setUp(self):
        self._tmp = tempfile.TemporaryDirectory()
        self.addCleanup(self._tmp.cleanup)

    def build(self, extra_calls):
        """Configures and builds the program over the layers, each calling
        CALLS plus extra_calls; returns (exit status, output, program built)."""
        root = tempfile.mkdtemp(dir=self._tmp.name)
        src = os.path.join(root, "src")
        out = os.path.join(root, "build")
        os.makedirs(src)
        with open(os.path.join(src, "CMakeLists.txt"), "w") as f:
            f.write(PROJECT.format(module=MODULE))
        for name, calls in CALLS.items():
            with open(os.path.join(src, f"{name}.cpp"), "w") as f:
                f.write(source(name, calls + extra_calls.get(name, [])))
        with open(os.path.join(src, "main.cpp"), "w") as f:
            f.write("int top();\nint main() { return top() == 0; }\n")
        configure = subprocess.run([CMAKE, "-S", src, "-B", out, "-G", GENERATOR,
                                    f"-DCMAKE_CXX_COMPILER={CXX}"],
                                   capture_output=True, text=True)
        self.assertEqual(configure.returncode, 0, configure.stdout + configure.stderr)
        built = subprocess.run([CMAKE, "--build", out, "--target", "program"],
                               capture_output=True, text=True)
        return built.returncode, built.stdout + built.stderr, os.path.exists(os.path.join(out, "program"))

    def test_layers_that_keep_their_order_build_the_program(self):
        status, output, program = self.build({})
        self.assertEqual(status, 0, output)
        self.assertTrue(program)

    def test_a_call_out_of_order_stops_the_program(self):
        cases = [
            ("upward from the bottom", {"low": ["top"]}, "undefined reference to `top()'"),
            ("upward one floor", {"right": ["top"]}, "undefined reference to `top()'"),
            ("sideways", {"left": ["right"]}, "undefined reference to `right()'"),
            ("into what a lower layer keeps to itself", {"top": ["seam"]}, "seam()"),
        ]
        for name, extra, expected in cases:
            with self.subTest(name):
                status, output, program = self.build(extra)
                self.assertNotEqual(status, 0, output)
                self.assertIn(expected, output)
                self.assertFalse(program, output)


if __name__ == "__main__":
    unittest.main()
