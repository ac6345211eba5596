#!/usr/bin/env python3
"""Refuses every include that the table of layers (layers.json) does not allow.

The table names each layer's folder, its public headers, the layers (or the
single headers of a layer) it uses, and the system headers it may name
besides the C++ standard library's. The build makes the include roots and
the links from the same table (cmake/layers.cmake); this check holds what a
compiler cannot: a system header is found wherever it lies, a header that a
public one includes is reached by every user of that one, and a ".." or a
folder-relative name finds files the include root does not hold.

It refuses:
  - a source file in a folder that is no layer of the table;
  - a system header the table does not give the layer, by name;
  - a project header named through "..", or from the including folder;
  - a header of another layer the layer does not use, or one that is not
    public (internal headers are their own layer's);
  - a table in which a layer uses one below it in the list, or a public
    header that is not there.
Top layers (tests, benchmarks, fuzzers) may name anything.

Usage: check_layers.py ROOT   (prints each offending line; status 1 if any)
       check_layers.py ROOT --doc FILE   (FILE shows the table as it is, or
                                          status 1 and the table it should show)
"""
import json
import os
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


class Table:
    def __init__(self, root: pathlib.Path):
        data = json.loads((root / "layers.json").read_text())
        self.standard = set(data["standard_headers"])
        self.layers = {layer["folder"]: layer for layer in data["layers"]}
        self.order = [layer["folder"] for layer in data["layers"]]

    def layer_of(self, path: str):
        """The folder of the layer that holds a project path, or None."""
        best = None
        for folder in self.order:
            if path.startswith(folder + "/") and (best is None or len(folder) > len(best)):
                best = folder
        return best

    def public(self, folder: str):
        layer = self.layers.get(folder, {})
        return {f"{folder}/{name}" for name in layer.get("public", [])}

    def granted(self, folder: str):
        """Each layer this one uses, with the headers of it that it may name."""
        grants = {}
        for use in self.layers[folder].get("uses", []):
            if use.endswith(".h"):
                grants.setdefault(use.rsplit("/", 1)[0], set()).add(use)
            else:
                grants.setdefault(use, set()).update(self.public(use))
        return grants


def table_problems(root: pathlib.Path, table: Table):
    for place, folder in enumerate(table.order):
        layer = table.layers[folder]
        if layer.get("top"):
            continue
        if not (root / folder).is_dir():
            yield f"layers.json: {folder} is no folder"
        for name in layer.get("public", []):
            if not (root / folder / name).is_file():
                yield f"layers.json: {folder}'s public {name} is no file"
        for use in layer.get("uses", []):
            used = use.rsplit("/", 1)[0] if use.endswith(".h") else use
            if used not in table.layers:
                yield f"layers.json: {folder} uses {use}, which is no layer"
            elif table.layers[used].get("top") or table.order.index(used) >= place:
                yield f"layers.json: {folder} uses {use}, which is not below it"
            elif use.endswith(".h") and use not in table.public(used):
                yield f"layers.json: {folder} uses {use}, which is not public"


def system_problem(table: Table, folder: str, name: str):
    layer = table.layers[folder]
    if name in table.standard or name in layer.get("headers", []):
        return None
    given = layer.get("headers", [])
    extra = f" and {', '.join(given)}" if given else ""
    return f"layers.json gives {folder} the standard C++ library{extra}, not <{name}>"


def project_problem(root, table: Table, rel: str, folder: str, name: str):
    if ".." in name.split("/"):
        return "named through .., not from the root"
    if not (root / name).is_file():
        here = (root / rel).parent
        if (here / name).is_file() and here != root:
            return "named from its own folder, not from the root"
        return "names no file of the project"
    target = table.layer_of(name)
    if target == folder or table.layers[folder].get("top"):
        return None
    if target is None:
        return f"{name} belongs to no layer of layers.json"
    grants = table.granted(folder)
    if target not in grants:
        return f"layers.json: {folder} does not use {target}"
    if name in grants[target]:
        return None
    if name not in table.public(target):
        return f"{name} is internal to {target}"
    return f"layers.json: {folder} uses of {target} only {', '.join(sorted(grants[target]))}"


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
    table = Table(root)
    yield from table_problems(root, table)
    for file in sources(root):
        rel = file.relative_to(root).as_posix()
        folder = table.layer_of(rel)
        if folder is None:
            yield f"{rel}: in no layer of layers.json"
            continue
        top = table.layers[folder].get("top")
        for number, line in enumerate(file.read_text(errors="replace").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            kind, name = match.groups()
            if kind == "<":
                why = None if top else system_problem(table, folder, name)
            else:
                why = project_problem(root, table, rel, folder, name)
            if why:
                yield f"{rel}:{number}: {line.strip()}  ({why})"


def markdown(table: Table) -> str:
    """The table of layers as docs/layout.md shows it."""
    lines = ["| layer | what it is | public headers | uses | system headers, libraries |",
             "|---|---|---|---|---|"]
    for folder in table.order:
        layer = table.layers[folder]
        if layer.get("top"):
            lines.append(f"| `{folder}/` | {layer['about']} | | anything | anything |")
            continue
        option = f" (only where {layer['option']} is on)" if layer.get("option") else ""
        public = ", ".join(layer.get("public", [])) or "none"
        uses = ", ".join(f"`{use}`" for use in layer.get("uses", [])) or "nothing"
        system = "the C++ standard library"
        if layer.get("headers"):
            system += "; " + ", ".join(layer["headers"])
        if layer.get("libraries"):
            system += "; links " + ", ".join(layer["libraries"])
        lines.append(f"| `{folder}/` | {layer['about']}{option} | {public} | {uses} | {system} |")
    return "\n".join(lines) + "\n"


def main() -> int:
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
    if len(sys.argv) == 4 and sys.argv[2] == "--doc":
        shown = markdown(Table(root))
        if shown in (root / sys.argv[3]).read_text():
            return 0
        print(f"{sys.argv[3]} does not show layers.json as it is; its table should read:\n")
        print(shown, end="")
        return 1
    found = list(problems(root))
    for line in found:
        print(line)
    if found:
        print(f"{len(found)} include(s) or entries run against the layers")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
