"""The program on its web page, in a real headless Chromium driven as a user
drives it, checked against tervok-replay running the same inputs.

While the bundled sample runs, a second model dropped on the page starts the
program again on it. Then a copy of the sample opened through the file input
gets a stroke across the skin, a colour picked from the bar, a second stroke,
U, F2 and back, S then Y, and Escape. Every input is also written, in the same
order and at the same frame pixels, as a script for tervok-replay on another
copy. The canvas read back at four moments holds the replay's frame at that
moment in all 64,000 pixels (and a screenshot of the page shows it through the
letterbox); the file the page saved equals the replay's save byte for byte.
Last, models that tervok refuses show tervok's own line.

Usage: browser_session_test.py SITE REPLAY WINDOW_CHECK SAMPLE OUTDIR
SITE is the built page (its build's site/); OUTDIR keeps the canvases,
screenshots and the replay's frames for a look. Exit status 0 passed, 1
failed, 77 skipped (no browser or driver on this machine).
"""

import base64
import os
import shutil
import subprocess
import sys
import tempfile
import time

SKIP = 77
HERE = os.path.dirname(os.path.abspath(__file__))

try:
    from selenium import webdriver
    from selenium.common.exceptions import WebDriverException
    from selenium.webdriver.common.actions.action_builder import ActionBuilder
    from selenium.webdriver.common.actions.mouse_button import MouseButton
    from selenium.webdriver.common.by import By
    from selenium.webdriver.common.keys import Keys

    from headless_chromium import serve, start_browser, take_hooks
    from shared_models import shared_model
except ImportError:
    print("SKIPPED: Debian's python3-selenium is not installed (scripts/install-deps.sh test installs it)")
    sys.exit(SKIP)


class Failure(Exception):
    pass


def wait_for(what, condition, seconds=10):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        value = condition()
        if value:
            return value
        time.sleep(0.05)
    raise Failure("waited %d s in vain for %s" % (seconds, what))


class Session:
    """The page in the browser and the replay script written alongside."""

    def __init__(self, driver, check, work):
        self.driver = driver
        self.check = check
        self.work = work
        self.script = []
        self.pointer = (160, 100)
        self.buttons = 0
        self.moments = []

    def js(self, code, *args):
        return self.driver.execute_script(code, *args)

    def console_text(self):
        return self.js("return document.getElementById('console').textContent")

    def wait_running(self, name):
        take_hooks(self.driver)
        wait_for("the program to run on " + name, lambda: self.js(
            "return page.isRunning() && document.title.startsWith('tervok - ' + arguments[0])",
            name))
        # Its passes stop once nothing changes: the first frame shows it runs.
        wait_for("frames", lambda: self.js("return page.framesOfRun") > 0)

    def wait_ended(self):
        take_hooks(self.driver)
        wait_for("the program to end", lambda: not self.js("return page.isRunning()"))

    # Long enough for the passes (70 a second) to see each input several times.
    def settle(self):
        time.sleep(0.4)
        self.script.append("pass 5")

    # The pointer to frame pixel (x, y), at the centre of the pixel on the stage.
    def move(self, x, y):
        self.pointer = (x, y)
        width, height, left, top = self.js(
            "const s = document.getElementById('stage'), b = s.getBoundingClientRect();"
            "return [s.clientWidth, s.clientHeight, b.left, b.top]")
        at = subprocess.run([self.check, "point", str(width), str(height), str(x), str(y)],
                            capture_output=True, text=True, check=True).stdout.split()
        actions = ActionBuilder(self.driver)
        actions.pointer_action.move_to_location(int(left) + int(at[0]), int(top) + int(at[1]))
        actions.perform()
        self.script.append("mouse %d %d %d" % (x, y, self.buttons))
        self.settle()

    def left_button(self, down):
        self.button(MouseButton.LEFT, 1, down)

    def button(self, which, bit, down):
        actions = ActionBuilder(self.driver)
        if down:
            actions.pointer_action.pointer_down(which)
        else:
            actions.pointer_action.pointer_up(which)
        actions.perform()
        self.buttons = bit if down else 0
        self.script.append("mouse %d %d %d" % (self.pointer + (self.buttons,)))
        self.settle()

    def stroke(self, x0, y0, x1, y1):
        self.move(x0, y0)
        self.left_button(True)
        self.move(x1, y1)
        self.left_button(False)

    def keys(self, *steps):
        chain = webdriver.ActionChains(self.driver)
        for step, key in steps:
            (chain.key_down if step == "down" else chain.key_up)(key)
        chain.perform()

    # A quick tap: the press and the release come within about a pass.
    def tap(self, key, make):
        self.keys(("down", key), ("up", key))
        self.script += ["key %d" % make, "pass", "key %d" % (make + 128)]
        self.settle()

    # A key held down for a while.
    def hold(self, key, make):
        self.keys(("down", key))
        self.script.append("key %d" % make)
        self.settle()
        self.keys(("up", key))
        self.script.append("key %d" % (make + 128))
        self.settle()

    # S opens the question; Y answers it while it waits, so no pass comes between.
    def save_with_yes(self):
        self.keys(("down", "s"), ("up", "s"))
        time.sleep(0.4)
        self.keys(("down", "y"))
        time.sleep(0.2)
        self.keys(("up", "y"))
        self.script += ["key 31", "pass", "key 159", "key 21", "key 149"]
        self.settle()

    def escape(self):
        self.keys(("down", Keys.ESCAPE), ("up", Keys.ESCAPE))
        self.script += ["key 1", "pass"]
        self.wait_ended()
        shown = self.js("return document.getElementById('ended-text').textContent")
        if shown != "tervok has ended." or self.driver.title != "tervok":
            raise Failure("after Escape the page says %r, titled %r" % (shown, self.driver.title))

    # The canvas read back, and the page as a person sees it; the replay
    # presents its frame at the same moment.
    def moment(self, name):
        self.save_canvas(name + "-canvas.png")
        self.driver.find_element(By.ID, "stage").screenshot(
            os.path.join(self.work, name + "-stage.png"))
        self.driver.save_screenshot(os.path.join(self.work, name + "-page.png"))
        self.script.append("shot %s-replay.png" % name)
        self.moments.append(name)

    def save_canvas(self, file_name):
        url = self.js("return document.getElementById('screen').toDataURL('image/png')")
        with open(os.path.join(self.work, file_name), "wb") as out:
            out.write(base64.b64decode(url.split(",", 1)[1]))

    def open_through_input(self, path):
        self.driver.find_element(By.ID, "file").send_keys(path)

    def drop(self, path):
        with open(path, "rb") as f:
            data = base64.b64encode(f.read()).decode()
        self.js("""
            const bytes = Uint8Array.from(atob(arguments[1]), (c) => c.charCodeAt(0));
            const files = new DataTransfer();
            files.items.add(new File([bytes], arguments[0]));
            document.getElementById('stage').dispatchEvent(
                new DragEvent('drop', {dataTransfer: files, bubbles: true, cancelable: true}));
            """, os.path.basename(path), data)


def run(command, cwd):
    result = subprocess.run(command, cwd=cwd, capture_output=True, text=True, timeout=60)
    return result.returncode, result.stdout


def replay_of(replay, work, model, script_lines, name):
    with open(os.path.join(work, name), "w") as f:
        f.write("\n".join(script_lines) + "\n")
    status, out = run([replay, model, name], work)
    if status != 0:
        raise Failure("the replay of %s failed (%d): %s" % (name, status, out))
    return out


def check_same(session, canvas, frame):
    status, out = run([session.check, "same", canvas, frame], session.work)
    if status != 0:
        raise Failure("%s does not hold %s: %s" % (canvas, frame, out))
    return out.strip()


def second_model(work, sample):
    """The model dropped while the sample runs: a real-world one where they lie
    beside the project, else a copy of the sample under another name."""
    zombie = shared_model("zombie.mdl")
    if zombie:
        target = os.path.join(work, "zombie.mdl")
        shutil.copy(zombie, target)
    else:
        print("zombie.mdl: ../shared/models is absent, a copy of the sample is dropped")
        target = os.path.join(work, "second.mdl")
        shutil.copy(sample, target)
    return target


def test_drop_restarts(session, replay, sample):
    work = session.work
    dropped = second_model(work, sample)
    name = os.path.basename(dropped)
    session.drop(dropped)
    session.wait_running(name)
    expected = replay_of(replay, work, name, ["pass", "shot dropped-replay.png"], "dropped.script")
    wait_for("the console of " + name, lambda: session.console_text() == expected)
    session.save_canvas("dropped-canvas.png")
    print("dropped %s: %s" % (name, check_same(session, "dropped-canvas.png",
                                                "dropped-replay.png")))


def test_painting_session(session, replay, sample, downloads):
    work = session.work
    for copy in ("original.mdl", "session.mdl", "replay.mdl"):
        shutil.copy(sample, os.path.join(work, copy))
    session.open_through_input(os.path.join(work, "session.mdl"))
    session.wait_running("session.mdl")
    if session.console_text() != "Main mem ok\nLoaded session.mdl\n":
        raise Failure("the console says %r" % session.console_text())

    session.script.append("mouse 160 100 0")
    session.stroke(10, 10, 60, 40)
    session.moment("first-stroke")
    session.move(100, 193)  # over the colour bar: colour 100
    session.left_button(True)
    session.left_button(False)
    session.stroke(20, 50, 110, 5)
    session.tap("u", 22)
    session.moment("undone")
    session.hold(Keys.F2, 60)  # the wireframe
    session.moment("wireframe")
    session.tap(Keys.F2, 60)  # and back
    session.moment("textured")
    # With nothing changing the page runs no passes, and a tap whose press and
    # release both come while it rests turns the model by one step, as a tap
    # between two passes does.
    frames = session.js("return page.framesOfRun")
    time.sleep(0.3)
    if session.js("return page.framesOfRun") != frames:
        raise Failure("the page ran passes with nothing changing")
    session.js("for (const type of ['keydown', 'keyup'])"
               " window.dispatchEvent(new KeyboardEvent(type, {code: 'ArrowLeft', key: 'ArrowLeft'}))")
    session.script += ["key 75", "pass", "key 203"]
    session.settle()
    session.moment("tapped-at-rest")
    # A window taller than 4:3: the frame keeps its shape, with borders above
    # and below, and the pointer still lands where it should.
    session.driver.set_window_size(640, 900)
    session.settle()
    session.move(150, 120)
    session.moment("tall")
    if session.driver.title != "tervok - session.mdl*":
        raise Failure("the title with unsaved paint is %r" % session.driver.title)
    session.save_with_yes()
    saved = os.path.join(downloads, "session.mdl")
    wait_for("the saved file", lambda: os.path.exists(saved) and not any(
        n.endswith(".crdownload") for n in os.listdir(downloads)))
    if session.driver.title != "tervok - session.mdl - saved":
        raise Failure("the title after the save is %r" % session.driver.title)
    session.escape()
    session.driver.save_screenshot(os.path.join(work, "ended-page.png"))
    if "Saved session.mdl\n" not in session.console_text():
        raise Failure("the page did not say it saved: %r" % session.console_text())

    replay_of(replay, work, "replay.mdl", session.script, "session.script")
    with open(saved, "rb") as a, open(os.path.join(work, "replay.mdl"), "rb") as b, \
            open(os.path.join(work, "original.mdl"), "rb") as c:
        page_bytes, replay_bytes, original = a.read(), b.read(), c.read()
    if page_bytes == original:
        raise Failure("the saved file is the original")
    if page_bytes != replay_bytes:
        raise Failure("the page's save differs from the replay's")
    print("the save: %d bytes, %d of them painted, as the replay's" % (
        len(page_bytes), sum(x != y for x, y in zip(page_bytes, original))))
    for name in session.moments:
        print("%s: canvas: %s" % (name, check_same(session, name + "-canvas.png",
                                                  name + "-replay.png")))
        status, out = run([session.check, "compare", name + "-stage.png", name + "-replay.png"],
                          work)
        if status != 0:
            raise Failure("%s: the page does not show the frame: %s" % (name, out))
        print("%s: the stage on screen: %s" % (name, out.strip()))


def read_private_file(session, name):
    """A file of the page's own storage, which the browser lets a page write in
    place as it does a file the user opened from the desktop."""
    data = session.driver.execute_async_script("""
        const [name, done] = arguments;
        navigator.storage.getDirectory().then((dir) => dir.getFileHandle(name))
          .then((handle) => handle.getFile()).then((file) => file.arrayBuffer())
          .then((buffer) => done(btoa(String.fromCharCode(...new Uint8Array(buffer)))))
          .catch((error) => done("failed: " + error));
        """, name)
    if data.startswith("failed: "):
        raise Failure("cannot read %s back: %s" % (name, data))
    return base64.b64decode(data)


def write_private_file(session, name, data, then=""):
    """Writes a file of the page's own storage through a handle of its own,
    then runs the statements `then` with that handle, the bytes and the name."""
    done = session.driver.execute_async_script("""
        const [name, data, done] = arguments;
        const bytes = Uint8Array.from(atob(data), (c) => c.charCodeAt(0));
        navigator.storage.getDirectory().then(async (dir) => {
          const handle = await dir.getFileHandle(name, {create: true});
          const writable = await handle.createWritable();
          await writable.write(bytes);
          await writable.close();
          %s
          done("written");
        }).catch((error) => done("failed: " + error));
        """ % then, name, base64.b64encode(data).decode())
    if done != "written":
        raise Failure("%s of the page's own storage cannot be written: %s" % (name, done))


def test_saved_in_place(session, replay, sample):
    """A file the browser gave with a writable handle is written back in place;
    leaving the page with unsaved paint asks first, and after the save does not."""
    work = session.work
    shutil.copy(sample, os.path.join(work, "inplace.mdl"))
    with open(sample, "rb") as f:
        original = f.read()
    write_private_file(session, "inplace.mdl", original, "page.start(name, bytes, handle);")
    session.wait_running("inplace.mdl")
    session.script = ["mouse 160 100 0"]
    session.moments = []
    session.stroke(30, 20, 90, 60)
    # The right button right of the centre spins the model (by as much as the
    # passes it was held, so no replay shows the same turn); the page keeps
    # its menu to itself.
    session.js("document.addEventListener('contextmenu',"
               " (e) => { window.menuKept = e.defaultPrevented; })")
    session.move(250, 130)
    canvas = "return document.getElementById('screen').toDataURL('image/png')"
    before = session.js(canvas)
    session.button(MouseButton.RIGHT, 2, True)
    session.button(MouseButton.RIGHT, 2, False)
    if session.js(canvas) == before:
        raise Failure("the right button did not spin the model")
    if session.js("return window.menuKept") is not True:
        raise Failure("the right button opened the page's menu")
    # Alt+Enter fills the screen with the stage and gives it back; its Enter
    # is no key of the program's.
    for expected in ("stage", None):
        session.keys(("down", Keys.ALT), ("down", Keys.ENTER), ("up", Keys.ENTER),
                     ("up", Keys.ALT))
        session.script += ["key 56", "pass", "key 184"]  # the Alt key's own bytes
        wait_for("fullscreen to be %s" % expected, lambda: session.js(
            "const f = document.fullscreenElement; return (f ? f.id : null) === arguments[0]",
            expected))
        session.settle()

    # Headless Chromium never shows the question it would ask; that it asks
    # is the leave being cancelled.
    if not leaving_asks(session):
        raise Failure("leaving the page with unsaved paint does not ask")
    session.save_with_yes()
    wait_for("the save in place", lambda: session.console_text().endswith(
        "Saved inplace.mdl\n"))
    if leaving_asks(session):
        raise Failure("leaving the page after the save still asks")
    session.escape()
    replay_of(replay, work, "inplace.mdl", session.script, "inplace.script")
    with open(os.path.join(work, "inplace.mdl"), "rb") as f:
        expected = f.read()
    written = read_private_file(session, "inplace.mdl")
    if expected == original or written != expected:
        raise Failure("the file written in place is not the replay's save")
    print("written in place: %d bytes, as the replay's save" % len(written))



def leaving_asks(session):
    return session.js("const leave = new Event('beforeunload', {cancelable: true});"
                      "window.dispatchEvent(leave); return leave.defaultPrevented")


def test_refused_write_and_close(session, sample):
    """A save the browser does not allow says so with its reason, in the
    console line and the title, and the paint stays; another file given then
    asks first, and N starts the program on it."""
    with open(sample, "rb") as f:
        data = base64.b64encode(f.read()).decode()
    session.js("""
        const bytes = Uint8Array.from(atob(arguments[0]), (c) => c.charCodeAt(0));
        const denied = async () => "denied";
        page.start("locked.mdl", bytes,
                   {kind: "file", name: "locked.mdl", queryPermission: denied,
                    requestPermission: denied});
        """, data)
    session.wait_running("locked.mdl")
    session.stroke(30, 20, 90, 60)
    session.save_with_yes()
    reason = "the browser was not allowed to change locked.mdl"
    wait_for("the failed save", lambda: session.console_text().endswith(
        "Error saving file. locked.mdl\n  %s\n" % reason))
    title = "tervok - locked.mdl* - save failed: " + reason
    if session.driver.title != title:
        raise Failure("the title after the failed save is %r" % session.driver.title)

    shutil.copy(sample, os.path.join(session.work, "after.mdl"))
    session.drop(os.path.join(session.work, "after.mdl"))
    time.sleep(0.5)
    session.driver.save_screenshot(os.path.join(session.work, "asked-page.png"))
    if session.driver.title != title:
        raise Failure("another file was opened over unsaved paint without asking")
    session.keys(("down", "n"), ("up", "n"))
    session.wait_running("after.mdl")
    print("a refused save: %r; another file opened after N" % reason)


# A key event (its place, what it says) and the key it is to the program, by
# its USB usage: the keys the program binds by place, letters and signs by what
# they say on any layout, every other key by place.
KEY_CASES = [
    ("ArrowUp", "ArrowUp", 82), ("ArrowDown", "ArrowDown", 81), ("ArrowLeft", "ArrowLeft", 80),
    ("ArrowRight", "ArrowRight", 79), ("F1", "F1", 58), ("F2", "F2", 59),
    ("Escape", "Escape", 41), ("Enter", "Enter", 40),
    ("KeyS", "s", 22), ("KeyS", "S", 22), ("KeyU", "u", 24), ("KeyY", "y", 28), ("KeyN", "n", 17),
    ("KeyZ", "y", 28),  # a German Y
    ("KeyW", "z", 29), ("KeyQ", "a", 4),  # a French Z and A
    ("Equal", "=", 46), ("Equal", "+", 46), ("Minus", "-", 45),
    ("NumpadAdd", "+", 46), ("NumpadSubtract", "-", 45),
    ("Digit6", "-", 45),  # the French minus
    ("Slash", "-", 45),  # the German minus
    ("KeyS", "\u044b", 22),  # a Russian layout's key on the place of S
    ("Digit1", "!", 30), ("ShiftLeft", "Shift", 225), ("Numpad8", "8", 96),
    ("BrowserBack", "BrowserBack", 0),
]


def test_key_table(session):
    wrong = []
    for code, key, usage in KEY_CASES:
        got = session.js("return page.usageOf({code: arguments[0], key: arguments[1]})", code, key)
        if got != usage:
            wrong.append("%s %r gave %s, not %d" % (code, key, got, usage))
    if wrong:
        raise Failure("keys: " + "; ".join(wrong))
    print("keys: %d events each give their key" % len(KEY_CASES))


def test_refusals(session, replay, sample):
    work = session.work
    with open(sample, "rb") as f:
        head = f.read(50)
    refused = [os.path.join(work, "short.mdl")]
    with open(refused[0], "wb") as f:
        f.write(head)
    # A frame group, and a file larger than the store (which the page must
    # refuse without handing over a byte).
    for name in ("flame.mdl", "player.mdl"):
        if shared_model(name):
            shutil.copy(shared_model(name), work)
            refused.append(os.path.join(work, name))
        else:
            print("%s: not checked, ../shared/models is absent" % name)
    # An empty script: the model is refused before it would be read.
    empty = os.path.join(work, "empty.script")
    open(empty, "wb").close()
    for path in refused:
        name = os.path.basename(path)
        status, expected = run([replay, name, empty], work)
        if status == 0 or "\nCannot open %s: " % name not in expected:
            raise Failure("tervok-replay does not refuse %s: %r" % (name, expected))
        # Where the view's own limits refuse a file, the page names its own
        # tools, not a program its user does not have.
        expected = expected.replace(" (tervok-skin can export and import its skins)",
                                    " (the page's tools can still export and import its skins)")
        session.open_through_input(path)
        line = expected.strip().split("\n")[-1]
        if name == "short.mdl":
            # Neither the painter nor the tools can take it: refused with the
            # painter's own line before the run is closed, which runs on.
            wait_for("the refusal of " + name,
                     lambda: session.console_text().endswith("\n" + line + "\n"))
            if not session.js("return page.isRunning()"):
                raise Failure("the painter stopped for %s, which it never took" % name)
            print("%s: %r, and the painter runs on" % (name, line))
            continue
        wait_for("the refusal of " + name, lambda: session.console_text() == expected)
        if "tervok-skin" in session.console_text():
            raise Failure("the page points to tervok-skin: %r" % session.console_text())
        session.wait_ended()
        shown = session.js("return document.getElementById('ended-text').textContent")
        print("%s: %r, and the page says %r" % (name, line, shown))
    session.driver.save_screenshot(os.path.join(work, "refused-page.png"))

    # A file named "?" asks for the usage, which waits for a key to be read.
    session.js("page.start('?', new Uint8Array(0), null)")
    wait_for("the usage line", lambda: session.console_text() == "Usage: tervok *.mdl \n")
    time.sleep(0.3)
    if not session.js("return page.isRunning()"):
        raise Failure("the usage line did not wait for a key")
    session.keys(("down", Keys.SPACE), ("up", Keys.SPACE))
    session.wait_ended()
    print("'?': the usage line, until a key")


def test_large_model(session, replay):
    """A model refused for a limit that --large lifts: the page offers to open
    it as a large model, and then shows what tervok-replay --large shows; a
    refusal --large would make too gets no such offer."""
    work = session.work
    source = shared_model("player.mdl")
    if not source:
        print("player.mdl: not checked, ../shared/models is absent")
        return
    path = os.path.join(work, "large", "player.mdl")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    shutil.copy(source, path)
    offered = lambda: session.js("return !document.getElementById('open-large').hidden")
    session.open_through_input(os.path.join(work, "short.mdl"))
    session.wait_ended()
    if offered():
        raise Failure("a file --large does not open is offered to be opened so")
    session.open_through_input(path)
    wait_for("the offer to open player.mdl as a large model", offered)
    if not session.console_text().endswith("\n  tervok --large opens it\n"):
        raise Failure("the refusal of player.mdl: %r" % session.console_text())
    session.driver.save_screenshot(os.path.join(work, "large-offer-page.png"))
    session.driver.find_element(By.ID, "open-large").click()
    session.wait_running("player.mdl")
    wait_for("player.mdl opened as a large model",
             lambda: session.console_text() == "Main mem ok\nLoaded player.mdl\n")
    if offered():
        raise Failure("the offer stays while player.mdl runs")
    with open(os.path.join(work, "large.script"), "w") as f:
        f.write("pass\nshot large-replay.png\n")
    status, out = run([replay, "--large", path, "large.script"], work)
    if status != 0:
        raise Failure("tervok-replay --large player.mdl: %d %s" % (status, out))
    session.save_canvas("large-canvas.png")
    print("player.mdl as a large model: %s" % check_same(session, "large-canvas.png",
                                                         "large-replay.png"))
    # Nearer and turned, for a look.
    session.hold("-", 12)
    session.hold(Keys.ARROW_RIGHT, 77)
    session.save_canvas("large-turned-canvas.png")
    session.driver.save_screenshot(os.path.join(work, "large-turned-page.png"))
    session.escape()


def test_invisible_characters_in_the_name(session, sample):
    """A right-to-left override in the file's name would show it reversed:
    the title and the console line show it escaped, as the tools print it."""
    with open(sample, "rb") as f:
        data = list(f.read())
    session.js("page.start(arguments[0], new Uint8Array(arguments[1]), null)",
               "ab\u202elpm.mdl", data)
    shown = "ab\\xE2\\x80\\xAElpm.mdl"
    session.wait_running(shown)
    if session.driver.title != "tervok - " + shown:
        raise Failure("the title of a name with an override is %r" % session.driver.title)
    wait_for("the console line", lambda: ("Loaded %s\n" % shown) in session.console_text())
    print("a name with U+202E: titled %r" % session.driver.title)


def test_focus_loss_releases_the_buttons(session, sample):
    """The right button held spins the model; the page losing the focus (the
    release then goes to another window) ends the spin at once."""
    with open(sample, "rb") as f:
        data = list(f.read())
    session.js("page.start('focus.mdl', new Uint8Array(arguments[0]), null)", data)
    session.wait_running("focus.mdl")
    canvas = "return document.getElementById('screen').toDataURL('image/png')"

    def changing():
        first = session.js(canvas)
        time.sleep(0.3)
        return session.js(canvas) != first

    session.move(300, 20)
    session.button(MouseButton.RIGHT, 2, True)
    if not changing():
        raise Failure("the right button held does not spin the model")
    session.js("window.dispatchEvent(new Event('blur'))")
    time.sleep(0.3)
    if changing():
        raise Failure("the model still spins after the page lost the focus")
    session.button(MouseButton.RIGHT, 2, False)
    print("the focus lost with the right button held: the spin ends")


def canvas_rows(session, width, height):
    """The canvas's top-left width × height pixels as rows of RGB bytes."""
    data = session.js("""
        const [w, h] = arguments;
        const pixels = document.getElementById('screen').getContext('2d')
          .getImageData(0, 0, w, h).data;
        return Array.from(pixels);""", width, height)
    return [bytearray(v for i, v in enumerate(data[y * width * 4:(y + 1) * width * 4])
                      if i % 4 != 3) for y in range(height)]


def test_followed_picture(session, replay, sample):
    """A PNG followed with "Follow a PNG…" (a handle as the picker gives one)
    and then changed on disk by another handle, as a paint program saves it:
    the picture shows the change on the skin, as tervok-replay --follow shows
    the same PNG; U puts the skin back."""
    from page_tools_test import indexed_to_rgb, rgb_png
    work = session.work
    tool = os.path.join(os.path.dirname(replay), "tervok-skin")
    shutil.copy(sample, os.path.join(work, "follow.mdl"))
    status, out = run([tool, "export", "follow.mdl", "followed-skin.png"], work)
    if status != 0:
        raise Failure("tervok-skin export failed: " + out)
    with open(os.path.join(work, "followed-skin.png"), "rb") as f:
        exported = f.read()
    width, height, rows = indexed_to_rgb(exported)
    red = [bytearray(b"\xff\x00\x00" * width) if y < 10 else row for y, row in enumerate(rows)]
    changed = rgb_png(width, height, red)
    with open(os.path.join(work, "followed-red.png"), "wb") as f:
        f.write(changed)

    # The skin view as tervok-replay shows it, skin-vertex dots and all, with
    # and without following the changed PNG; the pointer rests off the skin.
    with open(os.path.join(work, "followed.script"), "w") as f:
        f.write("mouse 300 150 0\npass\nshot followed-replay.png\n")

    def replay_skin_view(*follow):
        status, said = run([replay, *follow, "follow.mdl", "followed.script"], work)
        if status != 0:
            raise Failure("tervok-replay %s said: %s" % (" ".join(follow), said))
        with open(os.path.join(work, "followed-replay.png"), "rb") as f:
            _, _, shown = indexed_to_rgb(f.read())
        return said, [row[:3 * width] for row in shown[:height]]

    _, unchanged_view = replay_skin_view()
    said, changed_view = replay_skin_view("--follow", "followed-red.png")
    took = [line for line in said.splitlines() if line.startswith("Took")]
    if len(took) != 1 or changed_view == unchanged_view:
        raise Failure("tervok-replay --follow said: " + said)
    expected = took[0].replace("followed-red.png", "followed.png") + "\n"

    session.drop(os.path.join(work, "follow.mdl"))
    session.wait_running("follow.mdl")
    session.move(300, 150)
    write_private_file(session, "followed.png", exported, "await page.follow(handle);")
    took_nothing = "Took followed.png: 0 of %d pixels changed\n" % (width * height)
    wait_for("the first take", lambda: took_nothing in session.console_text())
    wait_for("the skin view", lambda: canvas_rows(session, width, height) == unchanged_view)

    # The paint program saves, through a handle of its own.
    write_private_file(session, "followed.png", changed)
    wait_for("the take of the change", lambda: expected in session.console_text())
    wait_for("the change on the picture",
             lambda: canvas_rows(session, width, height) == changed_view)
    session.moment("followed")
    session.tap("u", 22)
    wait_for("U to put the skin back",
             lambda: canvas_rows(session, width, height) == unchanged_view)
    print("a followed PNG changed on disk: %s on the picture as the replay shows it; U puts "
          "the skin back" % expected.strip())
def sample_session(driver, url, check, work):
    """The page at 1280 x 900, its bundled sample running: the start of the
    tests of its tools."""
    driver.set_window_size(1280, 900)
    driver.get(url)
    session = Session(driver, check, work)
    session.wait_running("sample.mdl")
    return session


def run_in_browser(site, outdir, prefix, body, report=None):
    """Serves SITE, opens it in a fresh headless Chromium and runs body(driver,
    work, downloads); keeps the pictures and scripts of WORK in OUTDIR. Gives
    the exit status: 0 passed, 1 failed, 77 skipped."""
    for tool in ("/usr/bin/chromium", "/usr/bin/chromedriver"):
        if not os.path.exists(tool):
            print("SKIPPED: %s is not installed (scripts/install-deps.sh test installs it)" % tool)
            return SKIP
    work = tempfile.mkdtemp(prefix=prefix)
    downloads = os.path.join(work, "downloads")
    os.mkdir(downloads)
    server = serve(site)
    driver = None
    try:
        driver = start_browser(os.path.join(work, "profile"), downloads)
        driver.set_script_timeout(20)
        # "?test": the page offers the tests its hooks.
        body(driver, "http://127.0.0.1:%d/?test" % server.server_address[1], work, downloads)
        print("PASSED")
        return 0
    except (Failure, WebDriverException, subprocess.SubprocessError, OSError) as error:
        print("FAILED: %s" % error)
        if driver is not None:
            if report:
                report(driver)
            for entry in driver.get_log("browser"):
                print("  browser: %s" % entry.get("message"))
        return 1
    finally:
        if driver is not None:
            driver.quit()
        server.shutdown()
        os.makedirs(outdir, exist_ok=True)
        for name in os.listdir(work):
            if name.endswith((".png", ".script")):
                shutil.copy(os.path.join(work, name), outdir)
        shutil.rmtree(work, ignore_errors=True)


def main():
    site, replay, check, sample, outdir = map(os.path.abspath, sys.argv[1:6])

    def body(driver, url, work, downloads):
        driver.get(url)
        session = Session(driver, check, work)
        session.wait_running("sample.mdl")
        print("the sample runs; first frame %.0f ms after the page's start" %
              session.js("return page.firstFrameMs"))
        test_key_table(session)
        test_drop_restarts(session, replay, sample)
        test_painting_session(session, replay, sample, downloads)
        test_saved_in_place(session, replay, sample)
        test_refused_write_and_close(session, sample)
        test_refusals(session, replay, sample)
        test_large_model(session, replay)
        test_invisible_characters_in_the_name(session, sample)
        test_focus_loss_releases_the_buttons(session, sample)
        test_followed_picture(session, replay, sample)

    return run_in_browser(site, outdir, "tervok-web-", body)


if __name__ == "__main__":
    sys.exit(main())
