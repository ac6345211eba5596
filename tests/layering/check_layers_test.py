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


HEADERS = {"app/work_area.h": "", "app/startup.h": "", "view/lines.h": "", "screen/text.h": "",
           "machine/frame.h": "", "platform/sdl/sdl_platform.h": "",
           "platform/system/files.h": "", "platform/pure/key_table.h": "",
           "tools/skin/skin_tool.h": "", "programs/tervok-skin/tervok_runner.h": "",
           "machine/platform.h": "", "machine/files.h": "", "machine/input.h": ""}


class LayerCheck(unittest.TestCase):
    def test_planted_faults_are_named(self):
        cases = [
            ("view/lines.cpp", '#include "app/work_area.h"\n', "view may not include app"),
            ("screen/text.cpp", '#include "app/work_area.h"\n', "screen may not include app"),
            ("platform/headless/x.cpp", '#include "app/work_area.h"\n',
             "platform/headless may not include app"),
            ("platform/system/x.cpp", '#include "platform/sdl/sdl_platform.h"\n',
             "platform/system may not include platform/sdl"),
            ("platform/pure/x.cpp", '#include "platform/system/files.h"\n',
             "platform/pure may not include platform/system"),
            ("tools/skin/x.cpp", '#include "programs/tervok-skin/tervok_runner.h"\n',
             "tools/skin may not include programs/tervok-skin"),
            ("view/lines.cpp", '#include "../app/startup.h"\n', "named through .., not from the root"),
            ("tests/view/t.cpp", '#include "../../app/startup.h"\n',
             "named through .., not from the root"),
            ("platform/x.cpp", '#include "sdl/sdl_platform.h"\n',
             "named from its own folder, not from the root"),
            ("model/m.cpp", '#include "view/lines.h"\n', "model may not include view"),
            ("machine/frame.h", '#include "screen/text.h"\n',
             "machine may not include screen"),
            ("app/a.cpp", '#include "platform/sdl/sdl_platform.h"\n',
             "app may not include platform/sdl"),
            ("screen/s.cpp", "#include <SDL2/SDL.h>\n", "SDL belongs to platform/sdl/"),
            ("model/m.cpp", '#include "machine/platform.h"\n',
             "model may ask the machine only for machine/files.h"),
            ("screen/mouse.h", '#include "machine/platform.h"\n',
             "screen may ask the machine only for machine/frame.h, machine/input.h"),
            ("view/v.cpp", '#include "machine/input.h"\n',
             "view may ask the machine only for machine/frame.h"),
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
            "app/loop.cpp": '#include "screen/text.h"\n#include "machine/platform.h"\n',
            "model/file.cpp": '#include "machine/files.h"\n',
            "screen/mouse.h": '#include "machine/input.h"\n#include "machine/frame.h"\n',
            "view/lines.cpp": '#include "machine/frame.h"\n#include <cstdint>\n',
            "platform/sdl/sdl_platform.cpp": '#include <SDL2/SDL.h>\n#include "screen/text.h"\n',
            "programs/tervok/main.cpp": '#include "platform/sdl/sdl_platform.h"\n',
            "programs/tervok-skin/main.cpp": '#include "tools/skin/skin_tool.h"\n'
                                             '#include "programs/tervok-skin/tervok_runner.h"\n',
            "platform/sdl/x.cpp": '#include "platform/pure/key_table.h"\n',
            "tools/t.cpp": '#include "app/work_area.h"\n',
            "tests/t.cpp": '#include "programs/tervok-skin/tervok_runner.h"\n',
        })
        self.assertEqual(status, 0, out)
        self.assertEqual(out, "")


if __name__ == "__main__":
    unittest.main()
