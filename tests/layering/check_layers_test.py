#!/usr/bin/env python3
"""The layer check on copies of the project's headers and its table of
layers, faults planted in them: it must catch what it is there to catch."""
import json
import pathlib
import shutil
import subprocess
import sys
import tempfile
import unittest

CHECK = pathlib.Path(__file__).with_name("check_layers.py")
PROJECT = CHECK.parents[2]


def copy_headers(root: pathlib.Path):
    """The table and every header of the project's layers, as they are."""
    shutil.copy(PROJECT / "layers.json", root / "layers.json")
    table = json.loads((PROJECT / "layers.json").read_text())
    for layer in table["layers"]:
        if layer.get("top"):
            continue
        (root / layer["folder"]).mkdir(parents=True, exist_ok=True)
        for header in (PROJECT / layer["folder"]).glob("*.h"):
            target = root / header.relative_to(PROJECT)
            target.parent.mkdir(parents=True, exist_ok=True)
            shutil.copy(header, target)


def run_on(files: dict, table_change=None):
    with tempfile.TemporaryDirectory() as name:
        root = pathlib.Path(name)
        copy_headers(root)
        if table_change:
            table = json.loads((root / "layers.json").read_text())
            table_change(table)
            (root / "layers.json").write_text(json.dumps(table))
        for path, text in files.items():
            (root / path).parent.mkdir(parents=True, exist_ok=True)
            (root / path).write_text(text)
        result = subprocess.run([sys.executable, str(CHECK), str(root)],
                                capture_output=True, text=True)
        return result.returncode, result.stdout


def layer(table, folder):
    return next(entry for entry in table["layers"] if entry["folder"] == folder)


class LayerCheck(unittest.TestCase):
    def test_planted_faults_are_named(self):
        cases = [
            # A machine's header in the core, with no call into it.
            ("screen/x.cpp", "#include <SDL2/SDL.h>\n",
             "layers.json gives screen the standard C++ library, not <SDL2/SDL.h>"),
            # The whole machine asked for where only its files are given.
            ("model/x.cpp", '#include "machine/platform.h"\n',
             "layers.json: model uses of machine only machine/files.h"),
            # The system called from the model: it links, as the C library
            # is every program's.
            ("model/x.cpp", "#include <unistd.h>\nlong r(int f) { return ::read(f, 0, 0); }\n",
             "layers.json gives model the standard C++ library, not <unistd.h>"),
            ("view/x.cpp", "#include <png.h>\nvoid w() { png_create_info_struct(nullptr); }\n",
             "layers.json gives view the standard C++ library and emmintrin.h, not <png.h>"),
            ("platform/pure/x.cpp", "#include <unistd.h>\n",
             "layers.json gives platform/pure the standard C++ library, not <unistd.h>"),
            ("platform/png/x.cpp", "#include <SDL2/SDL.h>\n",
             "layers.json gives platform/png the standard C++ library and png.h"),
            ("view/lines.cpp", '#include "app/startup.h"\n', "layers.json: view does not use app"),
            ("platform/headless/x.cpp", '#include "app/work_area.h"\n',
             "layers.json: platform/headless does not use app"),
            ("platform/system/x.cpp", '#include "platform/sdl/sdl_platform.h"\n',
             "layers.json: platform/system does not use platform/sdl"),
            ("tools/skin/x.cpp", '#include "programs/tervok-skin/tervok_runner.h"\n',
             "layers.json: tools/skin does not use programs/tervok-skin"),
            ("machine/x.h", '#include "model/model.h"\n', "layers.json: machine does not use model"),
            ("platform/headless/x.cpp", '#include "model/model_file.h"\n',
             "layers.json: platform/headless uses of model only model/printable_text.h"),
            ("screen/x.cpp", '#include "view/rasterizer.h"\n', "view/rasterizer.h is internal to view"),
            ("app/x.cpp", '#include "view/coverage.h"\n', "view/coverage.h is internal to view"),
            ("programs/tervok-skin/x.cpp", '#include "tools/skin/skin_map.h"\n',
             "tools/skin/skin_map.h is internal to tools/skin"),
            ("view/lines.cpp", '#include "../app/startup.h"\n', "named through .., not from the root"),
            ("tests/view/t.cpp", '#include "../../app/startup.h"\n',
             "named through .., not from the root"),
            ("platform/sdl/x.cpp", '#include "sdl_platform.h"\n',
             "named from its own folder, not from the root"),
            ("view/x.cpp", '#include "view/gone.h"\n', "names no file of the project"),
            ("elsewhere/x.cpp", "", "in no layer of layers.json"),
        ]
        for name, text, reason in cases:
            with self.subTest(name=name, text=text):
                status, out = run_on({name: text})
                self.assertEqual(status, 1, out)
                self.assertIn(reason, out)
                if text:
                    self.assertIn(f"{name}:1:", out)

    def test_a_table_that_runs_upward_is_refused(self):
        cases = [
            (lambda t: layer(t, "model")["uses"].append("view"),
             "layers.json: model uses view, which is not below it"),
            (lambda t: layer(t, "view")["uses"].append("view/lines.h"),
             "layers.json: view uses view/lines.h, which is not below it"),
            (lambda t: layer(t, "screen")["uses"].append("tests"),
             "layers.json: screen uses tests, which is not below it"),
            (lambda t: layer(t, "screen")["uses"].append("view/coverage.h"),
             "layers.json: screen uses view/coverage.h, which is not public"),
            (lambda t: layer(t, "app")["uses"].append("widgets"),
             "layers.json: app uses widgets, which is no layer"),
            (lambda t: layer(t, "view")["public"].append("gone.h"),
             "layers.json: view's public gone.h is no file"),
        ]
        for change, reason in cases:
            with self.subTest(reason=reason):
                status, out = run_on({}, change)
                self.assertEqual(status, 1, out)
                self.assertIn(reason, out)

    def test_what_the_table_gives_passes(self):
        status, out = run_on({
            "app/loop.cpp": '#include "screen/text.h"\n#include "machine/platform.h"\n'
                            "#include <memory>\n",
            "model/file.cpp": '#include "machine/files.h"\n#include <cstdio>\n',
            "view/x.cpp": '#include "view/rasterizer.h"\n#include <emmintrin.h>\n',
            "platform/sdl/x.cpp": '#include <SDL2/SDL.h>\n#include "platform/pure/key_table.h"\n',
            "platform/system/x.cpp": '#include <unistd.h>\n#include "model/model_image.h"\n',
            "programs/tervok-skin/x.cpp": '#include "tools/skin/skin_tool.h"\n'
                                          '#include "programs/tervok-skin/tervok_runner.h"\n',
            "tests/t.cpp": '#include "view/coverage.h"\n#include <SDL2/SDL.h>\n'
                           '#include "programs/tervok-skin/tervok_runner.h"\n',
        })
        self.assertEqual(status, 0, out)
        self.assertEqual(out, "")


if __name__ == "__main__":
    unittest.main()
