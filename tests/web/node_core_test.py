"""The core as the page runs it, in WebAssembly: tervok-replay built for node
(on the machine's own files) runs the golden views and painted saves, and
each outcome is checked against the golden frames and against the native
tervok-replay on the same inputs, byte for byte, so that a difference
between the page's core and the window's shows here; also a script read from
a pipe, and the syncs of a save (through tests/web/fsync_log.js).

Usage: node_core_test.py SOURCE_DIR NATIVE_REPLAY NODE_REPLAY_JS OUTDIR
The cases of real-world models are skipped where those are absent (under CI,
that fails the test)."""

import os
import shutil
import subprocess
import sys

from png_rows import png_rows
from shared_models import shared_model

source_dir, native_replay, node_replay, outdir = sys.argv[1:5]
failures = []


def fail(text):
    print("FAIL: " + text)
    failures.append(text)


def indexed_png_pixels(path):
    """The palette indices of an indexed PNG, row by row."""
    with open(path, "rb") as f:
        return b"".join(png_rows(f.read())[3])


def run(program, folder, model, script_text, piped=False, node=("node",)):
    """Runs one replay on a fresh copy of the model in FOLDER, the script from
    a file (or, PIPED, from a pipe on standard input); gives the status, the
    two outputs and the file as saved."""
    os.makedirs(folder, exist_ok=True)
    name = os.path.basename(model)
    shutil.copyfile(model, os.path.join(folder, name))
    os.chmod(os.path.join(folder, name), 0o644)
    with open(os.path.join(folder, "script.txt"), "w") as f:
        f.write(script_text)
    script = "/dev/stdin" if piped else "script.txt"
    command = ([*node, program] if program.endswith(".js") else [program]) + [name, script]
    feed = {"input": script_text.encode()} if piped else {"stdin": subprocess.DEVNULL}
    done = subprocess.run(command, cwd=folder, capture_output=True, timeout=120, **feed)
    saved = open(os.path.join(folder, name), "rb").read()
    return done.returncode, done.stdout, done.stderr, saved


def same_run(label, model, script_text, shots=(), piped=False):
    """The same run natively and in WebAssembly: every outcome alike."""
    native = run(native_replay, os.path.join(outdir, label, "native"), model, script_text, piped)
    wasm = run(node_replay, os.path.join(outdir, label, "wasm"), model, script_text, piped)
    for what, a, b in zip(("exit status", "standard output", "standard error", "saved file"),
                          native, wasm):
        if a != b:
            fail("%s: the %s differs: native %r, WebAssembly %r" % (
                label, what, a if len(str(a)) < 200 else "...", b if len(str(b)) < 200 else "..."))
    for shot in shots:
        a, b = (open(path, "rb").read() if os.path.exists(path) else None
                for path in (os.path.join(outdir, label, side, shot) for side in ("native", "wasm")))
        if a is None or a != b:
            fail("%s: shot %s differs between native and WebAssembly" % (label, shot))
    return wasm


# The golden views (tests/golden/README.md): the last pass's frame.
views = {
    "start": "pass\n",
    "wireframe": "key 60\npass\n",
    "turned": "key 77\npass 20\nkey 72\npass 10\n",
    "near": "key 12\npass 40\nkey 75\npass 20\nkey 80\npass 10\n",
}
models = {"sample": os.path.join(source_dir, "samples", "sample.mdl"),
          "zombie": shared_model("zombie.mdl"),
          "fish": shared_model("fish.mdl")}
checked = 0
for model_name, model in models.items():
    if model is None:
        print("skipped %s: the real-world model is absent" % model_name)
        continue
    for view, script in views.items():
        label = "%s_%s" % (model_name, view)
        status, out, err, _ = same_run(label, model, script + "shot frame.raw\nshot frame.png\n",
                                       ("frame.raw", "frame.png"))
        if status != 0:
            fail("%s: WebAssembly replay ended with %d: %s" % (label, status, err))
            continue
        frame = open(os.path.join(outdir, label, "wasm", "frame.raw"), "rb").read()
        golden = indexed_png_pixels(os.path.join(source_dir, "tests", "golden", label + ".png"))
        if frame != golden:
            first = next(i for i in range(len(golden)) if frame[i] != golden[i])
            fail("%s: the WebAssembly frame differs from the golden frame, first at (%d, %d)"
                 % (label, first % 320, first // 320))
        checked += 1


def drag(x0, y0, x1, y1):
    return ("mouse %d %d 1\npass\nmouse %d %d 1\npass\nmouse %d %d 0\npass\n"
            % (x0, y0, x1, y1, x1, y1))


# Painted saves: strokes, a colour picked on the bar, an undone stroke, S Y.
save_script = (drag(30, 30, 150, 120) + "mouse 250 195 1\npass\nmouse 250 195 0\npass\n" +
               drag(10, 150, 300, 20) + drag(20, 20, 200, 180) + "key 22\npass\n" +
               "key 0x96\npass\nkey 31\npass\nkey 21\npass 2\nshot after.raw\nkey 1\npass\n")
for model_name in ("sample", "zombie", "fish"):
    model = models[model_name]
    if model is None:
        continue
    label = "save_" + model_name
    status, out, err, saved = same_run(label, model, save_script, ("after.raw",))
    original = open(model, "rb").read()
    if status != 0 or b"Saved " not in out:
        fail("%s: no save in WebAssembly: status %d, %r %r" % (label, status, out, err))
    elif saved == original:
        fail("%s: the WebAssembly save wrote the file unchanged" % label)
    checked += 1

# Refusals and bad scripts end alike: a model the program cannot show, a
# file that is no model, a script line that does not parse.
refusals = [("refused_player", shared_model("player.mdl"), "pass\n"),
            ("refused_script", models["sample"], "pass\nmouse 1 2\n")]
short = os.path.join(outdir, "short.mdl")
os.makedirs(outdir, exist_ok=True)
with open(short, "wb") as f:
    f.write(open(models["sample"], "rb").read()[:50])
refusals.append(("refused_short", short, "pass\n"))
for label, model, script in refusals:
    if model is not None:
        status, _, _, _ = same_run(label, model, script)
        if status == 0:
            fail("%s: the WebAssembly replay did not refuse" % label)
        checked += 1

# A script from a pipe, as a shell gives it: read as it comes, as natively.
status, out, err, _ = same_run("piped", models["sample"], views["wireframe"] + "shot frame.raw\n",
                               ("frame.raw",), piped=True)
if status != 0:
    fail("piped: the WebAssembly replay of a script from a pipe ended with %d: %r" % (status, err))
checked += 1

# A save syncs the new file, which the rename makes the model, and then the
# folder that holds it, before it says "Saved"; the shot after it the same.
log = os.path.join(outdir, "synced", "fsync.log")
os.makedirs(os.path.dirname(log), exist_ok=True)
os.environ["TERVOK_FSYNC_LOG"] = log
folder = os.path.join(outdir, "synced", "wasm")
status, out, err, _ = run(node_replay, folder, models["sample"], save_script,
                          node=("node", "-r", os.path.join(source_dir, "tests", "web", "fsync_log.js")))
synced = open(log).read().split() if os.path.exists(log) else []
inodes = [os.stat(os.path.join(folder, name)).st_ino for name in ("sample.mdl", ".", "after.raw", ".")]
if status != 0 or synced != [str(inode) for inode in inodes]:
    fail("synced: the WebAssembly run synced the inodes %r, not those of the saved model, its "
         "folder, the shot and the folder again, %r (status %d, %r)" % (synced, inodes, status, err))
checked += 1

print("%d runs checked, %d failures" % (checked, len(failures)))
sys.exit(1 if failures or checked == 0 else 0)
