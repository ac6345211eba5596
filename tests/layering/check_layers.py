#!/usr/bin/env python3
"""Fails on an include that runs upward through the program's layers.

The layers, from the bottom:

  machine/     the interfaces the core asks of its machine
  model/ view/ screen/ app/    the core, each on those below it
  platform/<name>/             one machine's implementation of the interfaces
  tools/<name>/                the tools' libraries (the skin tool, the replay)
  programs/<name>/             each program's front end, with its main
  tests/ bench/ fuzz/ generators/    on top of everything

A folder may include its own headers and those of the layers below it.
Below app/, a layer asks the machine only for the parts it needs: the model
its files, the view the frame's geometry, the screen also the input; the
whole Platform is the program's. The platform's implementations take
nothing of the view, the screen or the program: what they show and the
palette they show it in come through the interfaces. Of the core they take
only the model file's store and the names as the console prints them
(PLATFORM_MODEL_PARTS), and among themselves only as IMPLEMENTATIONS says. A machine's own
headers belong to the one implementation that stands for that machine, and
to the tests that drive it. Every project include is named from the root
("view/lines.h"): never with "..", never relative to the including folder,
so that the include roots the build gives each library decide what it sees.

Usage: check_layers.py ROOT   (prints each offending line; status 1 if any)
"""
import os
import pathlib
import re
import sys

CORE = ["model", "view", "screen", "app"]
TOP = {"tests", "bench", "fuzz", "generators"}
# A system header and the folders that may include it.
MACHINE_HEADERS = {
    "SDL": ("platform/sdl/", "tests/platform/"),
    "emscripten": ("platform/web/", "programs/page/", "tests/web/"),
}
# The machine's interfaces that each layer below app/ may include.
MACHINE_PARTS = {
    "model": {"machine/files.h"},
    "view": {"machine/frame.h"},
    "screen": {"machine/frame.h", "machine/input.h", "machine/palette.h"},
}
# The model's headers an implementation may include: the files hold the model
# where its load found it, in the model's own store, and the messages of a
# platform name files as every message of the program does.
PLATFORM_MODEL_PARTS = {"model/model_image.h", "model/printable_text.h"}
# The implementations each implementation may build on.
IMPLEMENTATIONS = {
    "pure": set(),
    "system": set(),
    "png": {"system"},
    "headless": {"pure", "system"},
    "sdl": {"pure", "system"},
    "web": {"pure"},
}
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def layer_of(path: str):
    """The layer of a project path (file or include): a name, and the folder
    within it for platform/, tools/ and programs/."""
    parts = path.split("/")
    if parts[0] in ("platform", "tools", "programs"):
        inner = parts[1] if len(parts) > 2 else ""
        return parts[0], inner
    return parts[0], ""


def describe(layer) -> str:
    name, inner = layer
    return f"{name}/{inner}" if inner else name


def allowed(source, target) -> bool:
    (s, s_in), (t, t_in) = source, target
    if s in TOP or (s, s_in) == (t, t_in):
        return True
    if t == "machine":
        return True
    if s == "machine":
        return False
    if s in CORE and t in CORE:
        return CORE.index(t) <= CORE.index(s)
    if s == "platform":
        return t == "model" or (t == "platform" and t_in in IMPLEMENTATIONS.get(s_in, set()))
    if s == "tools":
        return t in CORE or t in ("platform", "tools")
    if s == "programs":
        return t in CORE or t in ("platform", "tools")
    return False


def include_problem(root, rel, source, kind, name):
    """Why one include breaks the rule, or None."""
    if kind == "<":
        for prefix, homes in MACHINE_HEADERS.items():
            if name.startswith(prefix) and not rel.startswith(homes):
                return f"{prefix} belongs to {', '.join(homes)} alone"
        return None
    if ".." in name.split("/"):
        return "named through .., not from the root"
    here = (root / rel).parent
    if not (root / name).is_file():
        if (here / name).is_file() and here != root:
            return "named from its own folder, not from the root"
        return None  # a generated header, or one of the system's
    target = layer_of(name)
    if not allowed(source, target):
        return f"{describe(source)} may not include {describe(target)}"
    if source[0] == "platform" and target[0] == "model" and name not in PLATFORM_MODEL_PARTS:
        return f"platform may take of the model only {', '.join(sorted(PLATFORM_MODEL_PARTS))}"
    parts = MACHINE_PARTS.get(source[0])
    if target[0] == "machine" and parts is not None and name not in parts:
        return f"{source[0]} may ask the machine only for {', '.join(sorted(parts))}"
    return None


def sources(root: pathlib.Path):
    # Build folders and hidden ones are never entered: tests running beside
    # this one create and remove files in them while the walk goes on.
    for folder, subfolders, files in os.walk(root):
        here = pathlib.Path(folder)
        subfolders[:] = sorted(
            name for name in subfolders
            if not name.startswith(".") and not (here == root and name.startswith("build")))
        for name in sorted(files):
            if name.endswith((".h", ".cpp")):
                yield here / name


def problems(root: pathlib.Path):
    for file in sources(root):
        rel = file.relative_to(root).as_posix()
        source = layer_of(rel)
        for number, line in enumerate(file.read_text(errors="replace").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            why = include_problem(root, rel, source, *match.groups())
            if why:
                yield f"{rel}:{number}: {line.strip()}  ({why})"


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
