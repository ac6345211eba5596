"""The page as a desktop artist uses it, in a real headless Chromium.

Bad files cost no paint: with a stroke unsaved, each of a wrong-size PNG, a
truncated PNG, a PNG claiming 60000x60000, a skin map (to Import) and a text
file and a PNG (to Open) is refused with the line tervok-skin or tervok
gives, on the panel and the console, before anything is asked: the title
keeps its "*", the canvas its pixels (no question on it), the panel its
model, and nothing is downloaded.

Keys go where the focus is: with each of several controls focused, U, S,
ArrowDown and Escape leave the painter as it was (its canvas and title), the
control taking those that are its own; Escape gives the focus back to the
picture. Tab walks the panel's controls in order and comes back to the
picture, Shift+Tab the other way. Alt+Enter held toggles fullscreen once,
its repeats flagged as such.

Pixels: a stroke between the same frame pixels, pointed at through the
canvas as the page places it, paints the same frame at both settings; the
canvas takes 4:3 or 16:10; the setting is kept over a reload. At 1280x800
the panel shows whole, and the import's checkbox is as large as the panel's
type at 3840x2160. Screenshots of both sizes, each setting, the focus ring
and a refusal are kept in OUTDIR.

Usage: page_desktop_test.py SITE REPLAY SKIN_TOOL WINDOW_CHECK SAMPLE OUTDIR
Exit status 0 passed, 1 failed, 77 skipped (no browser on this machine).
"""

import os
import shutil
import struct
import subprocess
import sys
import time
import zlib

SKIP = 77
try:
    from selenium.webdriver.common.keys import Keys

    from browser_session_test import Failure, Session, run_in_browser, sample_session, wait_for
except ImportError:
    print("SKIPPED: Debian's python3-selenium is not installed (scripts/install-deps.sh installs it)")
    sys.exit(SKIP)


def chunk(kind, body):
    return (struct.pack(">I", len(body)) + kind + body +
            struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))


def grey_png(width, height, rows=None):
    raw = b"".join(b"\0" + bytes(width) for _ in range(height)) if rows is None else rows
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 0, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


class Desk:
    def __init__(self, session, replay, skin_tool, work, downloads):
        self.session, self.replay, self.skin_tool = session, replay, skin_tool
        self.work, self.downloads = work, downloads
        self.driver = session.driver

    def js(self, code, *args):
        return self.session.js(code, *args)

    def write(self, name, data):
        path = os.path.join(self.work, name)
        with open(path, "wb" if isinstance(data, bytes) else "w") as f:
            f.write(data)
        return path

    def last_line(self, command):
        done = subprocess.run(command, cwd=self.work, capture_output=True, text=True, timeout=60)
        return (done.stdout + done.stderr).strip().split("\n")[-1]

    def canvas(self):
        return self.js("return document.getElementById('screen').toDataURL('image/png')")

    def outcome(self):
        return self.js("return document.getElementById('outcome').textContent").strip()

    def model(self):
        return self.js("return document.getElementById('tools').dataset.model")

    def open_sample(self, sample):
        """A fresh run on the sample, without a question: the run before ended."""
        if self.js("return page.isRunning()"):
            self.session.keys(("down", Keys.ESCAPE), ("up", Keys.ESCAPE))
            self.session.wait_ended()
        path = os.path.join(self.work, "sample.mdl")
        shutil.copy(sample, path)
        self.session.open_through_input(path)
        self.session.wait_running("sample.mdl")
        self.js("document.getElementById('stage').focus()")

    def frame_point(self, x, y):
        """The page's point at the centre of frame pixel (x, y), from where the
        page placed the canvas."""
        box = self.js("const b = document.getElementById('screen').getBoundingClientRect();"
                      "return [b.left, b.top, b.width, b.height]")
        return (int(box[0] + (x + 0.5) * box[2] / 320), int(box[1] + (y + 0.5) * box[3] / 200))

    def stroke(self, a, b):
        from selenium.webdriver.common.actions.action_builder import ActionBuilder
        from selenium.webdriver.common.actions.mouse_button import MouseButton
        for at, down in ((a, None), (a, True), (b, None), (b, False)):
            actions = ActionBuilder(self.driver)
            if down is None:
                actions.pointer_action.move_to_location(*self.frame_point(*at))
            elif down:
                actions.pointer_action.pointer_down(MouseButton.LEFT)
            else:
                actions.pointer_action.pointer_up(MouseButton.LEFT)
            actions.perform()
            time.sleep(0.3)

    def unsaved_stroke(self):
        self.stroke((40, 40), (90, 60))
        wait_for("the unsaved mark", lambda: self.driver.title.endswith("*"))
        time.sleep(0.3)

    def shoot(self, label, sizes=((1280, 800), (3840, 2160))):
        for width, height in sizes:
            self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
                "width": width, "height": height, "deviceScaleFactor": 1, "mobile": False})
            time.sleep(0.7)
            self.driver.save_screenshot(os.path.join(self.work, "%s-%dx%d.png" % (label, width,
                                                                                  height)))
        self.driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})
        time.sleep(0.4)


def test_refusals_keep_the_paint(desk, sample):
    shutil.copy(sample, os.path.join(desk.work, "sample.mdl"))
    desk.write("notes.txt", "Ideas for the skin: a red scarf.\n")
    desk.write("empty.script", "")
    wrong = desk.write("wrongsize.png", grey_png(129, 64))
    whole = grey_png(128, 64)
    desk.write("truncated.png", whole[:len(whole) // 2])
    desk.write("huge.png", grey_png(60000, 60000, rows=b"\0" * 64))
    subprocess.run([desk.skin_tool, "mesh", "sample.mdl", "map.png"], cwd=desk.work, check=True,
                   capture_output=True)
    shutil.copy(wrong, os.path.join(desk.work, "picture.png"))
    cases = [
        ("image-file", "wrongsize.png", [desk.skin_tool, "import", "sample.mdl", "wrongsize.png"]),
        ("image-file", "truncated.png", [desk.skin_tool, "import", "sample.mdl", "truncated.png"]),
        ("image-file", "huge.png", [desk.skin_tool, "import", "sample.mdl", "huge.png"]),
        ("image-file", "map.png", [desk.skin_tool, "import", "sample.mdl", "map.png"]),
        ("file", "notes.txt", [desk.replay, "notes.txt", "empty.script"]),
        ("file", "picture.png", [desk.replay, "picture.png", "empty.script"]),
    ]
    desk.open_sample(sample)
    desk.unsaved_stroke()
    for input_id, name, native in cases:
        expected = desk.last_line(native)
        if name.startswith("huge") and "60000x60000" not in expected:
            raise Failure("tervok-skin says of huge.png: %r" % expected)
        title, canvas = desk.driver.title, desk.canvas()
        desk.js("document.getElementById('console').textContent = ''")
        desk.driver.find_element("id", input_id).send_keys(os.path.join(desk.work, name))
        wait_for("the refusal of " + name, lambda: desk.outcome() == expected, 5)
        time.sleep(0.8)  # long enough for a question to show, were one asked
        said = desk.js("return document.getElementById('console').textContent")
        problems = [what for what, bad in [
            ("the title lost its *", desk.driver.title != title),
            ("the canvas changed (a question?)", desk.canvas() != canvas),
            ("the panel left the model", desk.model() != "sample.mdl"),
            ("the painter stopped", not desk.js("return page.isRunning()")),
            ("the console does not say it", expected not in said),
            ("something was downloaded", os.listdir(desk.downloads)),
            ("the outcome is not a refusal", not desk.js(
                "return document.getElementById('outcome').classList.contains('failed')")),
        ] if bad]
        if problems:
            raise Failure("%s: %s (said %r)" % (name, "; ".join(problems), desk.outcome()))
        print("refused with the paint kept: %s: %r" % (name, expected))
        if name == "truncated.png":
            desk.shoot("refusal-paint-kept", sizes=((1280, 800),))


# {control} x {key}: what the control holds after the key, where it is its own.
FOCUS_CASES = [
    ("map-scale", "u", "3"), ("map-scale", "s", "3"), ("map-scale", Keys.ARROW_DOWN, "4"),
    ("map-scale", Keys.ESCAPE, "3"),
    ("skin-choice", "u", "1"), ("skin-choice", "s", "1"), ("skin-choice", Keys.ARROW_DOWN, "1"),
    ("pixels", "u", "screen"), ("pixels", Keys.ESCAPE, "screen"),
    ("no-fullbright", "u", False), ("no-fullbright", "s", False),
    ("no-fullbright", Keys.ARROW_DOWN, False), ("no-fullbright", Keys.SPACE, True),
    ("no-fullbright", Keys.ESCAPE, False),
    ("show-info", "u", None), ("show-info", "s", None), ("show-info", Keys.ESCAPE, None),
]


def control_value(desk, control):
    return desk.js("const c = document.getElementById(arguments[0]);"
                   "return c.type === 'checkbox' ? c.checked : c.tagName === 'BUTTON' ? null : c.value",
                   control)


def reset_control(desk, control):
    desk.js("const c = document.getElementById(arguments[0]);"
            "if (c.type === 'checkbox') c.checked = false;"
            "else if (c.id === 'map-scale') c.value = '3';"
            "else if (c.id === 'pixels') { c.value = 'screen'; c.dispatchEvent(new Event('change')); }",
            control)


def test_keys_where_the_focus_is(desk, sample):
    desk.open_sample(sample)
    desk.unsaved_stroke()
    wrong = []
    for control, key, after in FOCUS_CASES:
        reset_control(desk, control)
        time.sleep(0.3)
        desk.js("document.getElementById(arguments[0]).focus()", control)
        title, canvas = desk.driver.title, desk.canvas()
        desk.session.keys(("down", key), ("up", key))
        time.sleep(0.6)
        focused = desk.js("return document.activeElement.id")
        name = "%s, %r" % (control, key)
        if desk.driver.title != title or not desk.js("return page.isRunning()"):
            wrong.append("%s: the painter took it (title %r)" % (name, desk.driver.title))
        elif desk.canvas() != canvas:
            wrong.append("%s: the canvas changed" % name)
        if control_value(desk, control) != after:
            wrong.append("%s: the control holds %r, not %r" % (name, control_value(desk, control),
                                                               after))
        if key == Keys.ESCAPE and focused != "stage":
            wrong.append("%s: the focus went to %r, not the picture" % (name, focused))
        reset_control(desk, control)
    if wrong:
        raise Failure("keys in the panel: " + "; ".join(wrong))
    print("keys in the panel: %d cases, the painter untouched" % len(FOCUS_CASES))
    # And on the picture, U is the painter's: the stroke is undone.
    desk.js("document.getElementById('stage').focus()")
    desk.session.keys(("down", "u"), ("up", "u"))
    wait_for("U to undo the stroke on the picture", lambda: not desk.driver.title.endswith("*"))


def test_held_alt_enter_toggles_once(desk):
    """Alt+Enter held: the browser's automatic repeats of Enter come flagged as
    repeats, and the program toggles fullscreen once, not once a repeat."""
    desk.js("document.getElementById('stage').focus();"
            "window.fullscreenAsked = 0;"
            "document.getElementById('stage').requestFullscreen = () => {"
            "  ++window.fullscreenAsked; return Promise.resolve(); }")
    desk.js("""
        const key = (type, code, key, repeat) => window.dispatchEvent(new KeyboardEvent(type,
          {code, key, repeat, altKey: true, bubbles: true, cancelable: true}));
        key('keydown', 'AltLeft', 'Alt', false);
        key('keydown', 'Enter', 'Enter', false);
        for (let i = 0; i < 6; ++i) key('keydown', 'Enter', 'Enter', true);""")
    time.sleep(0.6)
    desk.js("""
        const key = (type, code, key) => window.dispatchEvent(new KeyboardEvent(type,
          {code, key, altKey: type === 'keyup' && code === 'Enter', bubbles: true}));
        key('keyup', 'Enter', 'Enter');
        key('keyup', 'AltLeft', 'Alt');""")
    time.sleep(0.4)
    asked = desk.js("const n = window.fullscreenAsked; delete window.fullscreenAsked;"
                    "delete document.getElementById('stage').requestFullscreen; return n")
    if asked != 1:
        raise Failure("Alt+Enter held with six repeats asked for fullscreen %d times" % asked)
    print("Alt+Enter held: fullscreen asked for once over six repeats")


def test_tab_order(desk):
    expected = desk.js("""
        return [...document.querySelectorAll(
          '#tools button, #tools select, #tools input, #tools summary, #bar button')]
          .filter((c) => !c.disabled && c.tabIndex >= 0 && c.offsetParent !== null)
          .map((c) => c.id || c.textContent.trim())""")
    if len(expected) < 8:
        raise Failure("the panel has only %r to reach" % expected)
    desk.js("document.getElementById('stage').focus()")
    walked = []
    for _ in range(len(expected) + 1):
        desk.session.keys(("down", Keys.TAB), ("up", Keys.TAB))
        walked.append(desk.js("const f = document.activeElement; return f.id || f.textContent.trim()"))
    if walked != expected + ["stage"]:
        raise Failure("Tab walks %r, not %r and the picture" % (walked, expected))
    back = []
    for _ in range(2):
        desk.session.keys(("down", Keys.SHIFT), ("down", Keys.TAB), ("up", Keys.TAB),
                          ("up", Keys.SHIFT))
        back.append(desk.js("return document.activeElement.id || document.activeElement.textContent.trim()"))
    if back != [expected[-1], expected[-2]]:
        raise Failure("Shift+Tab from the picture walks %r, not %r" % (back, expected[-1:-3:-1]))
    print("Tab: the picture, %s, the picture" % ", ".join(expected))
    # The focus ring on a tool, reached from the keyboard.
    desk.js("document.getElementById('stage').focus()")
    while desk.js("return document.activeElement.id") != "export-skin":
        desk.session.keys(("down", Keys.TAB), ("up", Keys.TAB))
    ring = desk.js("return getComputedStyle(document.activeElement).outlineStyle")
    if ring in ("none", ""):
        raise Failure("the focused tool shows no ring")
    desk.shoot("focus-ring", sizes=((1280, 800),))
    desk.js("document.getElementById('stage').focus()")


def set_pixels(desk, value):
    desk.js("const c = document.getElementById('pixels'); c.value = arguments[0];"
            "c.dispatchEvent(new Event('change'))", value)
    time.sleep(0.5)


def test_square_pixels(desk, sample):
    frames = {}
    for setting, shape in (("screen", 4 / 3), ("square", 1.6)):
        set_pixels(desk, setting)
        desk.open_sample(sample)
        before = desk.canvas()
        ratio = desk.js("const b = document.getElementById('screen').getBoundingClientRect();"
                        "return b.width / b.height")
        if abs(ratio - shape) > 0.01:
            raise Failure("with %s pixels the canvas is %.3f wide to 1 high" % (setting, ratio))
        desk.stroke((30, 50), (100, 80))
        wait_for("the stroke with %s pixels" % setting, lambda: desk.driver.title.endswith("*"))
        time.sleep(0.4)
        frames[setting] = desk.canvas()
        if frames[setting] == before:
            raise Failure("a stroke with %s pixels painted nothing" % setting)
        desk.shoot("pixels-" + setting)
    if frames["screen"] != frames["square"]:
        raise Failure("the same stroke paints other frame pixels with square pixels")
    desk.driver.refresh()
    desk.session.wait_running("sample.mdl")
    kept = desk.js("return document.getElementById('pixels').value")
    if kept != "square":
        raise Failure("after a reload the pixels setting is %r" % kept)
    set_pixels(desk, "screen")
    print("pixels: the same stroke, the same frame at 4:3 and square; the setting kept")


def test_layout(desk):
    desk.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
        "width": 1280, "height": 800, "deviceScaleFactor": 1, "mobile": False})
    time.sleep(0.6)
    hidden = desk.js("const t = document.getElementById('tools');"
                     "return t.scrollHeight - t.clientHeight")
    if hidden > 0:
        desk.driver.save_screenshot(os.path.join(desk.work, "layout-1280x800.png"))
        raise Failure("at 1280x800 the panel hides %d px below" % hidden)
    desk.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
        "width": 3840, "height": 2160, "deviceScaleFactor": 1, "mobile": False})
    time.sleep(0.6)
    box, type_size = desk.js(
        "const c = document.getElementById('no-fullbright');"
        "return [c.getBoundingClientRect().width,"
        " parseFloat(getComputedStyle(c.parentElement).fontSize)]")
    desk.driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})
    if abs(box - type_size) > 1:
        raise Failure("at 3840x2160 the checkbox is %.1f px beside %.1f px type" % (box, type_size))
    print("layout: the panel whole at 1280x800; the checkbox %.1f px beside %.1f px type" % (
        box, type_size))


def main():
    site, replay, skin_tool, check, sample, outdir = map(os.path.abspath, sys.argv[1:7])

    def body(driver, url, work, downloads):
        session = sample_session(driver, url, check, work)
        desk = Desk(session, replay, skin_tool, work, downloads)
        wait_for("the tools", lambda: desk.model() == "sample.mdl")
        test_layout(desk)
        test_refusals_keep_the_paint(desk, sample)
        test_keys_where_the_focus_is(desk, sample)
        test_held_alt_enter_toggles_once(desk)
        test_tab_order(desk)
        test_square_pixels(desk, sample)

    return run_in_browser(site, outdir, "tervok-desk-", body)


if __name__ == "__main__":
    sys.exit(main())
