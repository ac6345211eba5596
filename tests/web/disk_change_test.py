"""Saves on the page of a file that another program wrote to meanwhile, in a
real headless Chromium: the page's own storage gives a file handle the page
writes in place, and a second handle to the same file is the other program.

The painter on the file itself: a file left alone is saved as before; a
change outside the painted skin is kept with the paint (and the console says
so); a change of the skin or of the layout refuses the first S Y with the
program's line, writes nothing and keeps the paint, and the second S Y
replaces the file; a file removed is written again in its place, and one the
browser can no longer reach says so. Each saved file is checked against
tervok-replay's save of the same inputs, with the other program's change
where it is kept. The notice beside the canvas says each outcome with the
program's second line on it, as the console has it.

The painter on skin 2 and frame 5 through the tools' copy: a change of skin 1
meanwhile is kept with the paint of skin 2; a change of skin 2 leaves the
file as the other program wrote it and offers the painted model as a
download under the name tervok-skin paint keeps it by, holding the bytes
tervok-skin paint saves for the same inputs; a file removed is written again.

"Import skin…" into skin 2 of a file opened in place, by tervok-skin
import's rule: a change of skin 1 meanwhile is kept with the imported skin
(the bytes tervok-skin import writes on the file so changed); a change of
skin 2 is refused with the tool's line, the file left as the other program
wrote it and nothing offered; a file removed is written again (as
tervok-skin import writes the file as opened); an image that changes
nothing writes nothing, whatever another program wrote meanwhile.

Usage: disk_change_test.py SITE REPLAY SKIN_TOOL WINDOW_CHECK SAMPLE OUTDIR FIXTURE_MAKER
OUTDIR keeps the screenshots (refused-page.png: the refusal as the page shows
it). Exit status 0 passed, 1 failed, 77 skipped (no browser on this machine).
"""

import base64
import os
import shutil
import struct
import subprocess
import sys
import time

SKIP = 77
try:
    from browser_session_test import (Failure, Session, read_private_file, replay_of,
                                      run_in_browser, wait_for, write_private_file)
    from page_tools_test import Tools, indexed_to_rgb, report_page, rgb_png
    from selenium.webdriver.common.by import By
except ImportError:
    print("SKIPPED: Debian's python3-selenium is not installed (scripts/install-deps.sh test installs it)")
    sys.exit(SKIP)

HEADER_BYTES = 84  # the MDL header; the first skin's pixels follow its kind (4 bytes)


def skin_spans(data, count):
    """Where the first `count` single skins' pixels lie, read from the header."""
    width, height = struct.unpack("<2i", data[52:60])
    spans, at = [], HEADER_BYTES
    for _ in range(count):
        spans.append((at + 4, at + 4 + width * height))
        at += 4 + width * height
    return spans


def changed(data, offset, value=None):
    """`data` with one byte at `offset` changed (another value than it had)."""
    out = bytearray(data)
    out[offset] = (out[offset] + 77) % 256 if value is None else value
    return bytes(out)


def other_program_writes(session, name, data):
    """Another program writes the file: through a handle of its own."""
    write_private_file(session, name, data)


def other_program_removes(session, name):
    done = session.driver.execute_async_script("""
        const [name, done] = arguments;
        navigator.storage.getDirectory().then((dir) => dir.removeEntry(name))
          .then(() => done("removed"), (error) => done("failed: " + error));
        """, name)
    if done != "removed":
        raise Failure("the other program could not remove %s: %s" % (name, done))


def open_in_place(session, name, data):
    """The file put in the page's own storage and opened as "Open…" opens a
    file the user picked: with its handle."""
    write_private_file(session, name, data,
                       "await page.open(await handle.getFile(), handle);")
    session.wait_running(name)
    # Another program's write comes later than the page's read, as it does
    # from a person at a desktop: never within the same millisecond.
    time.sleep(0.05)


def paint(session):
    session.script = ["mouse 160 100 0"]
    session.stroke(10, 10, 60, 40)


def ends_with(session, text):
    wait_for("the console to end with %r" % text, lambda: session.console_text().endswith(text))


def replayed(session, replay, name, original):
    """tervok-replay's save of the same inputs, on a copy of the original."""
    with open(os.path.join(session.work, name), "wb") as f:
        f.write(original)
    replay_of(replay, session.work, name, session.script, name + ".script")
    with open(os.path.join(session.work, name), "rb") as f:
        return f.read()


def expect_notice(session, text):
    """The tools' notice beside the canvas says `text`, the program's lines."""
    wait_for("the notice to say %r" % text, lambda: session.js(
        "return document.getElementById('outcome').textContent") == text, 5)


def expect_file(session, name, expected, what):
    written = read_private_file(session, name)
    if written != expected:
        raise Failure("%s: %s holds %d bytes, %d of them not as expected" % (
            what, name, len(written), sum(a != b for a, b in zip(written, expected)) +
            abs(len(written) - len(expected))))


def test_unchanged_then_changed_elsewhere(session, replay, sample):
    """Left alone, the file is saved as before; then another program changes
    a byte of the last frame: the next save keeps it with the paint."""
    with open(sample, "rb") as f:
        original = f.read()
    name = "alone.mdl"
    open_in_place(session, name, original)
    paint(session)
    session.save_with_yes()
    ends_with(session, "Saved %s\n" % name)
    expect_notice(session, "Saved %s" % name)
    first = session.script[:]
    session.script += ["key 1", "pass"]
    expected = replayed(session, replay, "alone-replay.mdl", original)
    if expected == original:
        raise Failure("the replay painted nothing")
    expect_file(session, name, expected, "a file left alone")
    print("left alone: saved in place as tervok-replay saves it")

    last = len(original) - 1
    theirs = changed(expected, last)
    other_program_writes(session, name, theirs)
    time.sleep(0.05)
    session.script = first
    session.stroke(20, 50, 110, 5)
    session.save_with_yes()
    ends_with(session, "Saved %s\n  with what was written to it since it was loaded\n" % name)
    expect_notice(session, "Saved %s\n  with what was written to it since it was loaded" % name)
    if not session.driver.title.endswith(" - saved"):
        raise Failure("the title after a save with another's change is %r" % session.driver.title)
    session.escape()
    ours = replayed(session, replay, "alone-replay.mdl", original)
    if ours[last] != original[last] or ours == expected:
        raise Failure("the replay's second stroke is not as the test means it")
    expect_file(session, name, changed(ours, last, theirs[last]),
                "a change outside the skin kept")
    print("another program's change of the last frame: kept with the paint")


def test_changed_where_painted(session, replay, sample):
    """Another program changes the skin, or the file's length: the first S Y
    is refused with the program's line and writes nothing, the paint stays;
    the second replaces the file with the painted model."""
    with open(sample, "rb") as f:
        original = f.read()
    (skin_start, _), = skin_spans(original, 1)
    cases = [
        ("refused", "a skin pixel", changed(original, skin_start + 300)),
        ("longer", "a byte longer", original + b"\0"),
    ]
    for label, what, theirs in cases:
        name = label + ".mdl"
        open_in_place(session, name, original)
        paint(session)
        other_program_writes(session, name, theirs)
        session.save_with_yes()
        ends_with(session, "Error saving file. %s\n  changed on disk since it was loaded;"
                           " S then Y again replaces it\n" % name)
        title = "tervok - %s* - save failed: changed on disk since it was loaded" % name
        if session.driver.title != title:
            raise Failure("%s: the title after the refusal is %r" % (what, session.driver.title))
        expect_notice(session, "Save failed: changed on disk since it was loaded; S then Y "
                               "again replaces it")
        if label == "refused":
            session.driver.save_screenshot(os.path.join(session.work, "refused-page.png"))
        expect_file(session, name, theirs, what + ", refused")
        session.save_with_yes()
        ends_with(session, "Saved %s\n  over what was written to it since it was loaded\n" % name)
        expect_notice(session, "Saved %s\n  over what was written to it since it was loaded" % name)
        session.escape()
        expect_file(session, name, replayed(session, replay, label + "-replay.mdl", original),
                    what + ", replaced at the second S Y")
        print("another program's change of %s: refused once, the paint kept; replaced at the "
              "second S Y" % what)


def test_removed(session, replay, sample):
    """A file removed meanwhile is no model of the program's own: the save
    writes it again in its place. A handle the browser can no longer write
    through says so, and the paint stays."""
    with open(sample, "rb") as f:
        original = f.read()
    name = "removed.mdl"
    open_in_place(session, name, original)
    paint(session)
    other_program_removes(session, name)
    session.save_with_yes()
    ends_with(session, "Saved %s\n" % name)
    session.escape()
    expect_file(session, name, replayed(session, replay, "removed-replay.mdl", original),
                "a file removed")
    print("a file removed meanwhile: written again in its place")

    name = "unreachable.mdl"
    session.js("""
        const bytes = Uint8Array.from(atob(arguments[1]), (c) => c.charCodeAt(0));
        const gone = async () => { throw new DOMException("not found", "NotFoundError"); };
        const file = new File([bytes], arguments[0]);
        page.open(file, {kind: "file", name: arguments[0], getFile: gone,
          createWritable: gone, queryPermission: async () => "granted"});
        """, name, base64.b64encode(original).decode())
    session.wait_running(name)
    paint(session)
    session.save_with_yes()
    reason = ("the browser could not write %s: it is no longer where it was opened "
              "(removed, or its folder moved)" % name)
    ends_with(session, "Error saving file. %s\n  %s\n" % (name, reason))
    if not session.driver.title.startswith("tervok - %s* - save failed" % name):
        raise Failure("the title after the failed save is %r" % session.driver.title)
    session.escape()
    print("a file the browser cannot reach: %r" % reason)


def test_tools_copy(tools, make_fixture):
    """Skin 2 on frame 5 painted through the tools' copy, while another program
    changes skin 1 (kept with the paint), skin 2 (the painted model kept
    beside as a download, the file left as the other program wrote it), or
    removes the file (written again)."""
    session = tools.session
    made = os.path.join(tools.work, "made")
    os.makedirs(made, exist_ok=True)
    fixture = os.path.join(made, "framed.mdl")
    subprocess.run([make_fixture, "framed", fixture], check=True)
    with open(fixture, "rb") as f:
        original = f.read()
    (skin1, _), (skin2, _) = skin_spans(original, 2)
    cases = [
        ("elsewhere", "skin 1", changed(original, skin1 + 40)),
        ("conflict", "skin 2", changed(original, skin2 + 40)),
        ("removed", "the file removed", None),
    ]
    for label, what, theirs in cases:
        name = label + ".mdl"
        shutil.copy(fixture, os.path.join(tools.native, name))
        os.chmod(os.path.join(tools.native, name), 0o644)
        open_in_place(session, name, original)
        wait_for("the tools to take " + name, lambda: tools.js(
            "return document.getElementById('tools').dataset.model") == name)
        tools.choose("skin-choice", "2")
        tools.choose("frame-choice", "5")
        time.sleep(0.5)
        session.wait_running(name)
        session.script = ["mouse 160 100 0"]
        if theirs is None:
            other_program_removes(session, name)
        else:
            other_program_writes(session, name, theirs)
        session.stroke(30, 30, 140, 110)
        session.save_with_yes()
        with open(os.path.join(tools.native, name + ".script"), "w") as f:
            f.write("\n".join(session.script + ["key 1", "pass"]) + "\n")
        status, said, err = tools.tool("paint", name, "2", "--frame", "5", "--replay",
                                       name + ".script")
        if status != 0 or "Saved" not in said:
            raise Failure("tervok-skin paint failed (%d): %s %s" % (status, said, err))
        with open(os.path.join(tools.native, name), "rb") as f:
            painted = f.read()
        # tervok-skin's report after what tervok printed in the session.
        report = said[said.index("Skin 2 of "):]
        if label == "elsewhere":
            tools.expect_outcome("a change of skin 1", report + "  with what was written to it"
                                 " since it was loaded\n")
            expect_file(session, name, changed(painted, skin1 + 40, theirs[skin1 + 40]),
                        "skin 2 painted, skin 1 changed meanwhile")
            print("tools, skin 2 painted while another program changed skin 1: both kept")
            continue
        if label == "removed":
            tools.expect_outcome("the file removed", report)
            expect_file(session, name, painted, "skin 2 painted, the file removed meanwhile")
            print("tools, skin 2 painted while another program removed the file: written again")
            continue
        kept = label + ".painted.mdl"
        line = ("%s changed on disk since it was loaded: the painted model is kept as %s; %s is "
                "left as it was" % (name, kept, name))
        tools.expect_outcome("a change of skin 2", "Save failed: " + line)
        ends_with(session, "Error saving file. %s\n  %s\n" % (name, line))
        if tools.download(kept) != painted:
            raise Failure("the painted model kept beside is not what tervok-skin paint saves")
        expect_file(session, name, theirs, "skin 2 changed meanwhile")
        if not session.driver.title.startswith("tervok - %s*" % name):
            raise Failure("the paint is no longer unsaved: %r" % session.driver.title)
        session.driver.save_screenshot(os.path.join(tools.work, "kept-beside-page.png"))
        session.escape()
        print("tools, skin 2 painted while another program changed it: %s offered, %s left "
              "as it was" % (kept, name))


def test_tools_import(tools, make_fixture):
    """An image imported into skin 2 of a file opened in place while another
    program changes it, against tervok-skin import of the same image."""
    session = tools.session
    fixture = os.path.join(tools.work, "framed-import.mdl")
    subprocess.run([make_fixture, "framed", fixture], check=True)
    with open(fixture, "rb") as f:
        original = f.read()
    (skin1, _), (skin2, _) = skin_spans(original, 2)
    # The image: skin 2 as exported, with a box of an off-palette colour, and
    # skin 2 as exported, which changes nothing.
    shutil.copy(fixture, os.path.join(tools.native, "source.mdl"))
    status, _, err = tools.tool("export", "source.mdl", "same.png", "2")
    if status != 0:
        raise Failure("tervok-skin export failed: %s" % err)
    with open(os.path.join(tools.native, "same.png"), "rb") as f:
        width, height, rows = indexed_to_rgb(f.read())
    for y in range(height // 4, height // 2):
        for x in range(width // 5, width // 2):
            rows[y][3 * x:3 * x + 3] = bytes((250, 12, 200))
    with open(os.path.join(tools.native, "box.png"), "wb") as f:
        f.write(rgb_png(width, height, rows))
    for image in ("box.png", "same.png"):
        shutil.copy(os.path.join(tools.native, image), tools.work)

    cases = [
        ("elsewhere", "skin 1 changed", changed(original, skin1 + 40), "box.png"),
        ("conflict", "skin 2 changed", changed(original, skin2 + 40), "box.png"),
        ("removed", "the file removed", None, "box.png"),
        ("unchanging", "skin 1 changed, an image that changes nothing",
         changed(original, skin1 + 40), "same.png"),
    ]
    for label, what, theirs, image in cases:
        name = "import-" + label + ".mdl"
        open_in_place(session, name, original)
        wait_for("the tools to take " + name, lambda: tools.js(
            "return document.getElementById('tools').dataset.model") == name)
        tools.choose("skin-choice", "2")
        time.sleep(0.5)
        session.wait_running(name)
        if theirs is None:
            other_program_removes(session, name)
        else:
            other_program_writes(session, name, theirs)
        session.driver.find_element(By.ID, "image-file").send_keys(
            os.path.join(tools.work, image))
        # tervok-skin import on the file as the page's import finds it: as
        # the other program left it, or, removed, as it was opened.
        with open(os.path.join(tools.native, name), "wb") as f:
            f.write(original if theirs is None else theirs)
        status, said, err = tools.tool("import", name, image, "2")
        with open(os.path.join(tools.native, name), "rb") as f:
            native = f.read()
        if label == "conflict":
            if status != 0 or native == theirs:
                raise Failure("tervok-skin import of box.png changed nothing: %s %s" % (said, err))
            tools.expect_outcome(what, "Error saving file. %s: changed on disk since it was "
                                 "loaded; it is left as it was\nThe painter now shows %s as the "
                                 "other program left it: import again to put the image into it."
                                 % (name, name))
            expect_file(session, name, theirs, what + ", refused")
            time.sleep(0.5)
            if os.listdir(tools.downloads):
                raise Failure("a refused import offered %s" % os.listdir(tools.downloads))
            print("import into skin 2 while another program changed it: refused, %s left as "
                  "the other program wrote it" % name)
            # The page now holds the file as the other program left it: the
            # same import again goes into that file, as tervok-skin's does.
            session.wait_running(name)
            session.driver.find_element(By.ID, "image-file").send_keys(
                os.path.join(tools.work, image))
            tools.expect_outcome(what + ", imported again", said)
            expect_file(session, name, native, what + ", imported again")
            print("the same import again: %s" % said.strip().replace("\n", "; "))
            continue
        if status != 0:
            raise Failure("tervok-skin import failed (%d): %s %s" % (status, said, err))
        if label == "elsewhere":
            said += "  with what was written to it since it was loaded\n"
        tools.expect_outcome(what, said)
        expect_file(session, name, native, what)
        if label == "unchanging" and native != theirs:
            raise Failure("tervok-skin import of the exported skin changed %s" % name)
        print("import into skin 2, %s: %s" % (what, said.strip().replace("\n", "; ")))


def main():
    site, replay, skin_tool, check, sample, outdir, make_fixture = map(os.path.abspath,
                                                                       sys.argv[1:8])

    def body(driver, url, work, downloads):
        driver.set_window_size(1280, 900)
        driver.get(url)
        session = Session(driver, check, work)
        session.wait_running("sample.mdl")
        wait_for("the tools", lambda: session.js(
            "return document.getElementById('tools').dataset.model") == "sample.mdl")
        tools = Tools(session, skin_tool, work, downloads)
        test_unchanged_then_changed_elsewhere(session, replay, sample)
        test_changed_where_painted(session, replay, sample)
        test_removed(session, replay, sample)
        test_tools_copy(tools, make_fixture)
        test_tools_import(tools, make_fixture)

    return run_in_browser(site, outdir, "tervok-disk-", body, report_page)


if __name__ == "__main__":
    sys.exit(main())
