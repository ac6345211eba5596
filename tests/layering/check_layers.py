#!/usr/bin/env python3
"""Fails on an include that runs upward through the program's layers.

The layers, from the bottom: the platform's interfaces (the headers directly
in platform/), model/, view/, screen/, app/. A folder may include its own
headers and those of the layers below it. The platform's implementations
(platform/<name>/) sit on top of the core but below the program: they may use
the core's tables, never app/. tools/, tests/, bench/ and fuzz/ build the
executables and may use anything, as does each program's main.cpp. A
machine's own headers belong to the one implementation that stands for that
machine, and to the tests that drive it. Below app/, a layer asks the
platform only for the parts it needs: the model its files, the view and the
screen the frame's geometry, the screen also the input; the whole Platform
is the program's.

Usage: check_layers.py ROOT   (prints each offending line; status 1 if any)
"""
import pathlib
import re
import sys

CORE = ["model", "view", "screen", "app"]
TOP = {"tools", "tests", "bench", "fuzz"}
# A system header and the only folder that may include it.
MACHINE_HEADERS = {
    "SDL": ("platform/sdl/", "tests/platform/"),
    "emscripten": ("platform/web/", "tests/web/"),
}
# The platform's interfaces that each layer below app/ may include.
PLATFORM_PARTS = {
    "model": {"platform/files.h"},
    "view": {"platform/frame.h"},
    "screen": {"platform/frame.h", "platform/input.h"},
}
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def layer_of(path: str):
    """The layer a project path (file or include) belongs to."""
    parts = path.split("/")
    if parts[-1] == "main.cpp":
        return "tools"
    if parts[0] == "platform":
        return "platform-interface" if len(parts) == 2 else "platform-impl"
    return parts[0]


def allowed(source_layer: str, target_layer: str) -> bool:
    if source_layer in TOP:
        return True
    if target_layer == "platform-interface":
        return True
    if source_layer == "platform-interface":
        return False
    if source_layer == "platform-impl":
        return target_layer in ("platform-impl", "model", "view", "screen")
    if source_layer in CORE and target_layer in CORE:
        return CORE.index(target_layer) <= CORE.index(source_layer)
    return False


def problems(root: pathlib.Path):
    for file in sorted(root.rglob("*")):
        if file.suffix not in (".h", ".cpp") or not file.is_file():
            continue
        rel = file.relative_to(root).as_posix()
        if rel.startswith("build") or rel.startswith("."):
            continue
        source = layer_of(rel)
        for number, line in enumerate(file.read_text(errors="replace").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            kind, name = match.groups()
            where = f"{rel}:{number}: {line.strip()}"
            if kind == "<":
                for prefix, homes in MACHINE_HEADERS.items():
                    if name.startswith(prefix) and not rel.startswith(homes):
                        yield f"{where}  ({prefix} belongs to {homes[0]} alone)"
            elif "/" in name and (root / name).exists():
                target = layer_of(name)
                if not allowed(source, target):
                    yield f"{where}  ({source} may not include {target})"
                elif target == "platform-interface" and name not in PLATFORM_PARTS.get(
                        source, {name}):
                    parts = ", ".join(sorted(PLATFORM_PARTS[source]))
                    yield f"{where}  ({source} may ask the platform only for {parts})"


def main() -> int:
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
    found = list(problems(root))
    for line in found:
        print(line)
    if found:
        print(f"{len(found)} include(s) run against the layers")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
