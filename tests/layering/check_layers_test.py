#!/usr/bin/env python3
"""The layer check on planted trees: it must catch what it is there to catch."""
import pathlib
import subprocess
import sys
import tempfile
import unittest

CHECK = pathlib.Path(__file__).with_name("check_layers.py")


def run_on(files: dict):
    with tempfile.TemporaryDirectory() as root:
        for name, text in files.items():
            path = pathlib.Path(root, name)
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(text)
        result = subprocess.run([sys.executable, str(CHECK), root],
                                capture_output=True, text=True)
        return result.returncode, result.stdout


HEADERS = {"app/work_area.h": "", "view/lines.h": "", "screen/text.h": "",
           "platform/frame.h": "", "platform/sdl/sdl_platform.h": "",
           "platform/platform.h": "", "platform/files.h": "", "platform/input.h": ""}


class LayerCheck(unittest.TestCase):
    def test_planted_faults_are_named(self):
        cases = [
            ("view/lines.cpp", '#include "app/work_area.h"\n', "view may not include app"),
            ("screen/text.cpp", '#include "app/work_area.h"\n', "screen may not include app"),
            ("platform/headless/x.cpp", '#include "app/work_area.h"\n',
             "platform-impl may not include app"),
            ("model/m.cpp", '#include "view/lines.h"\n', "model may not include view"),
            ("platform/frame.h", '#include "screen/text.h"\n',
             "platform-interface may not include screen"),
            ("app/a.cpp", '#include "platform/sdl/sdl_platform.h"\n',
             "app may not include platform-impl"),
            ("screen/s.cpp", "#include <SDL2/SDL.h>\n", "SDL belongs to platform/sdl/"),
            ("model/m.cpp", '#include "platform/platform.h"\n',
             "model may ask the platform only for platform/files.h"),
            ("screen/mouse.h", '#include "platform/platform.h"\n',
             "screen may ask the platform only for platform/frame.h, platform/input.h"),
            ("view/v.cpp", '#include "platform/input.h"\n',
             "view may ask the platform only for platform/frame.h"),
        ]
        for name, text, reason in cases:
            with self.subTest(name=name):
                status, out = run_on({**HEADERS, name: text})
                self.assertEqual(status, 1, out)
                self.assertIn(f"{name}:1:", out)
                self.assertIn(reason, out)

    def test_downward_includes_pass(self):
        status, out = run_on({
            **HEADERS,
            "app/loop.cpp": '#include "screen/text.h"\n#include "platform/platform.h"\n',
            "model/file.cpp": '#include "platform/files.h"\n',
            "screen/mouse.h": '#include "platform/input.h"\n#include "platform/frame.h"\n',
            "view/lines.cpp": '#include "platform/frame.h"\n#include <cstdint>\n',
            "platform/sdl/sdl_platform.cpp": '#include <SDL2/SDL.h>\n#include "screen/text.h"\n',
            "app/main.cpp": '#include "platform/sdl/sdl_platform.h"\n',
            "tools/t.cpp": '#include "app/work_area.h"\n',
        })
        self.assertEqual(status, 0, out)
        self.assertEqual(out, "")


if __name__ == "__main__":
    unittest.main()
