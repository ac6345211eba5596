"""The page's tools in a real headless Chromium, used as a user uses them
(the file inputs, the choices, the buttons), each checked byte for byte
against the native tervok-skin on the same input: exports of skins, imports
of an RGB image with a drawn shape and of an exported image, the skin map at
scales 1 and 3, the info panel of models the painter cannot show, a file too
short to be a model refused on opening, a file far too large refused before it is
read, and paint of skin 2 on frame 5 with a stroke and S Y, whose saved file
equals what tervok-skin paint --replay saves for the same inputs.

Last, a skin that is a group of pictures: its pictures offered as K.P, one
exported as the tool does and refused for painting as the tool refuses it.

Usage: page_tools_test.py SITE SKIN_TOOL WINDOW_CHECK SAMPLE OUTDIR FIXTURE_MAKER
Exit status 0 passed, 1 failed, 77 skipped (no browser on this machine).
The real-world models are looked for in TERVOK_SHARED_MODELS, else beside
the project (../shared/models); where absent, their cases are skipped (under
CI, that fails the test).
"""

import os
import shutil
import struct
import subprocess
import sys
import time
import zlib

SKIP = 77
HERE = os.path.dirname(os.path.abspath(__file__))
try:
    from selenium.webdriver.common.by import By
    from selenium.webdriver.support.ui import Select

    from browser_session_test import Failure, Session, run_in_browser, sample_session, wait_for
    from png_rows import png_rows
    from shared_models import MODELS, shared_model as shared
except ImportError:
    print("SKIPPED: Debian's python3-selenium is not installed (scripts/install-deps.sh test installs it)")
    sys.exit(SKIP)


def indexed_to_rgb(data):
    """An 8-bit indexed PNG as width, height and its rows of RGB bytes."""
    width, height, palette, rows = png_rows(data)
    return width, height, [bytearray(b"".join(palette[3 * i:3 * i + 3] for i in row))
                           for row in rows]


def chunk(kind, body):
    return (struct.pack(">I", len(body)) + kind + body +
            struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))


def rgb_png(width, height, rows):
    raw = b"".join(b"\0" + bytes(row) for row in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


class Tools:
    """The page's tools panel, and the native tervok-skin in a folder of its own."""

    def __init__(self, session, skin_tool, work, downloads):
        self.session, self.skin_tool, self.work, self.downloads = session, skin_tool, work, downloads
        self.native = os.path.join(work, "native")
        os.makedirs(self.native)

    def js(self, code, *args):
        return self.session.js(code, *args)

    def text(self, element_id):
        return self.js("return document.getElementById(arguments[0]).textContent", element_id)

    def tool(self, *args):
        done = subprocess.run([self.skin_tool, *args], cwd=self.native, capture_output=True,
                              text=True, timeout=60)
        return done.returncode, done.stdout, done.stderr

    def open(self, path, name=None):
        """The file, under NAME, opened through "Open…" on the page and copied
        for the native tool."""
        name = name or os.path.basename(path)
        shutil.copy(path, os.path.join(self.work, name))
        shutil.copy(path, os.path.join(self.native, name))
        os.chmod(os.path.join(self.native, name), 0o644)
        self.js("delete document.getElementById('tools').dataset.model")
        self.session.open_through_input(os.path.join(self.work, name))
        wait_for("the page to take " + name, lambda: self.js(
            "return document.getElementById('tools').dataset.model") == name)
        return name

    def choose(self, element_id, value):
        Select(self.session.driver.find_element(By.ID, element_id)).select_by_value(value)

    def click(self, label):
        self.session.driver.find_element(
            By.XPATH, "//aside[@id='tools']//button[normalize-space()='%s']" % label).click()

    def download(self, name):
        path = os.path.join(self.downloads, name)
        wait_for("the download of " + name, lambda: os.path.exists(path) and not any(
            n.endswith(".crdownload") for n in os.listdir(self.downloads)))
        time.sleep(0.1)
        with open(path, "rb") as f:
            data = f.read()
        os.remove(path)
        return data

    def outcome(self):
        return self.text("outcome").strip()

    def expect_same(self, what, page_bytes, native_name):
        with open(os.path.join(self.native, native_name), "rb") as f:
            native = f.read()
        if page_bytes != native:
            raise Failure("%s: the page's %d bytes differ from tervok-skin's %d" % (
                what, len(page_bytes), len(native)))

    def expect_outcome(self, what, native_text):
        wait_for("the outcome of " + what, lambda: self.outcome() == native_text.strip(), 5)


def shoot(tools, label):
    """The page as a person sees it on a laptop and on a 4K screen, kept in
    OUTDIR as LABEL-1280x800.png and LABEL-3840x2160.png for a look."""
    driver = tools.session.driver
    for width, height in ((1280, 800), (3840, 2160)):
        driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": width, "height": height, "deviceScaleFactor": 1, "mobile": False})
        time.sleep(0.6)
        driver.save_screenshot(os.path.join(tools.work, "%s-%dx%d.png" % (label, width, height)))
    driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})
    time.sleep(0.3)


def test_exports(tools, sample):
    cases = [(sample, ["1"])]
    rock = shared("v_rock2.mdl")
    if rock:
        cases.insert(0, (rock, ["2"]))
    else:
        print("exports: v_rock2.mdl and the shared models are absent, the sample alone")
    for name in sorted(os.listdir(MODELS)) if os.path.isdir(MODELS) else []:
        if name.endswith(".mdl"):
            status, out, _ = tools.tool("info", os.path.join(MODELS, name))
            count = int(out.split("skins:")[1].split()[0].rstrip(","))
            cases.append((os.path.join(MODELS, name), [str(k) for k in range(1, count + 1)]))
    exported = 0
    for path, skins in cases:
        name = tools.open(path)
        for skin in skins:
            tools.choose("skin-choice", skin)
            out = name[:-4] + "-skin" + skin + ".png"
            tools.click("Export skin…")
            page_bytes = tools.download(out)
            status, said, err = tools.tool("export", name, out, skin)
            if status != 0:
                raise Failure("tervok-skin export %s %s failed: %s" % (name, skin, err))
            tools.expect_same("export of skin %s of %s" % (skin, name), page_bytes, out)
            tools.expect_outcome("export", said)
            exported += 1
    print("exports: %d skins, each the bytes tervok-skin export writes" % exported)


def test_imports(tools, sample):
    source = shared("v_rock2.mdl") or sample
    name = tools.open(source, "imported.mdl")
    tools.choose("skin-choice", "1")
    tools.click("Export skin…")
    exported = tools.download("imported-skin1.png")
    width, height, rows = indexed_to_rgb(exported)
    # A shape drawn in colours off the palette: a filled box and a diagonal.
    for y in range(height // 4, height // 2):
        for x in range(width // 5, width // 2):
            rows[y][3 * x:3 * x + 3] = bytes((250, 12, 200))
    for i in range(min(width, height)):
        rows[i][3 * i:3 * i + 3] = bytes((20, 240, 30))
    shape = os.path.join(tools.work, "shape.png")
    with open(shape, "wb") as f:
        f.write(rgb_png(width, height, rows))
    shutil.copy(shape, tools.native)
    tools.session.driver.find_element(By.ID, "image-file").send_keys(shape)
    page_model = tools.download(name)
    status, said, err = tools.tool("import", name, "shape.png", "1")
    if status != 0 or "Saved" not in said:
        raise Failure("tervok-skin import failed: %s %s" % (said, err))
    tools.expect_same("import of an RGB image", page_model, name)
    tools.expect_outcome("the import", said)
    print("import of an RGB shape: %s" % said.strip().split("\n")[0])

    # The painter shows the imported skin; an exported image back changes nothing.
    tools.session.wait_running(name)
    tools.click("Export skin…")
    again = tools.download("imported-skin1.png")
    back = os.path.join(tools.work, "back.png")
    with open(back, "wb") as f:
        f.write(again)
    shutil.copy(back, tools.native)
    tools.session.driver.find_element(By.ID, "image-file").send_keys(back)
    status, said, err = tools.tool("import", name, "back.png", "1")
    tools.expect_outcome("the import of an export", said)
    time.sleep(1)
    if os.listdir(tools.downloads):
        raise Failure("an import that changed nothing wrote %s" % os.listdir(tools.downloads))
    print("import of an exported image: %s" % said.strip().replace("\n", "; "))


def bomb_of_zeros():
    """16384 x 16384 one-bit grey, every row its filter byte and 2,048 zero
    bytes: 33 MB of rows from 33 KB of file."""
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 16384, 16384, 1, 0, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(bytes(16384 * 2049), 9)) + chunk(b"IEND", b""))


def long_image_data(width, height):
    """An image of the skin's own size whose image data goes on after its
    last row: 256 MB of zeros in one stream, in 250 KB of file."""
    packer = zlib.compressobj(9)
    data = packer.compress(b"".join(b"\0" + bytes([128]) * width for _ in range(height)))
    for _ in range(256):
        data += packer.compress(bytes(1 << 20))
    data += packer.flush()
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 0, 0, 0, 0))
            + chunk(b"IDAT", data) + chunk(b"IEND", b""))


def test_hostile_images(tools, sample):
    """Refused as tervok-skin refuses them, nothing written."""
    name = tools.open(sample, "bombed.mdl")
    for label, file, data in (("a PNG bomb", "bomb.png", bomb_of_zeros()),
                              ("image data past the last row", "long.png",
                               long_image_data(128, 64))):
        path = os.path.join(tools.work, file)
        with open(path, "wb") as f:
            f.write(data)
        shutil.copy(path, tools.native)
        status, said, err = tools.tool("import", name, file)
        if status == 0:
            raise Failure("tervok-skin took %s: %s" % (label, said))
        tools.session.driver.find_element(By.ID, "image-file").send_keys(path)
        tools.expect_outcome(label, err)
        if os.listdir(tools.downloads):
            raise Failure("%s wrote %s" % (label, os.listdir(tools.downloads)))
        print("%s: %r, as tervok-skin says" % (label, err.strip()))


def test_skin_maps(tools, sample):
    name = tools.open(shared("zombie.mdl") or sample)
    for scale in ("1", "3"):
        tools.choose("map-scale", scale)
        tools.click("Skin map…")
        out = name[:-4] + "-map1-x" + scale + ".png"
        page_bytes = tools.download(out)
        status, said, err = tools.tool("mesh", name, out, "1", "--scale", scale)
        if status != 0:
            raise Failure("tervok-skin mesh failed: %s" % err)
        tools.expect_same("skin map at scale " + scale, page_bytes, out)
        tools.expect_outcome("the skin map", said)
    print("skin maps of %s at scales 1 and 3: the bytes of tervok-skin mesh" % name)


def test_info(tools, sample):
    os.makedirs(os.path.join(tools.work, "made"), exist_ok=True)
    short = os.path.join(tools.work, "made", "short50.mdl")
    with open(sample, "rb") as f, open(short, "wb") as out:
        out.write(f.read()[:50])
    cases = [p for p in (shared("player.mdl"), shared("flame.mdl")) if p] + [short]
    for path in cases:
        if path == short:
            # Too short for the painter or the tools: refused on opening with
            # the line Info would give, the panel keeping the model it had.
            held = tools.js("return document.getElementById('tools').dataset.model")
            shutil.copy(short, tools.native)
            status, said, err = tools.tool("info", "short50.mdl")
            tools.session.open_through_input(short)
            tools.expect_outcome("the refusal of short50.mdl", err)
            if tools.js("return document.getElementById('tools').dataset.model") != held:
                raise Failure("the panel left %s for a file it refused" % held)
            print("short50.mdl refused on opening: %r; the panel keeps %s" % (err.strip(), held))
            continue
        name = tools.open(path)
        tools.click("Info")
        status, said, err = tools.tool("info", name)
        expected = (said + err).strip()
        shown = tools.text("info")
        if not shown.startswith(expected):
            raise Failure("the info of %s is %r, not tervok-skin's %r" % (name, shown, expected))
        if status == 0 and "cannot show it" in said:
            note = tools.text("model-note")
            if "painter cannot open " + name not in note or "tervok-skin" in note:
                raise Failure("the page does not say why %s cannot be painted: %r" % (name, note))
        print("info of %s: %s" % (name, shown.replace("\n", " | ")))
        if name == "player.mdl":
            shoot(tools, "info-player")
        if name == "flame.mdl":
            # A frame group chosen: refused as tervok-skin paint refuses it.
            tools.choose("frame-choice", "1")
            _, said, err = tools.tool("paint", name, "1", "--frame", "1", "--replay", "none")
            tools.expect_outcome("the frame group", err)
            print("frame 1 of flame.mdl chosen: %r" % err.strip())
    tools.session.driver.save_screenshot(os.path.join(tools.work, "info-panel.png"))


def test_too_large(tools):
    big = os.path.join(tools.work, "huge.mdl")
    with open(big, "wb") as f:
        f.truncate(4 << 30)  # 4 GB, sparse: nothing of it is ever read
    status, said, err = tools.tool("info", big)
    expected = err.strip().replace(big, "huge.mdl")
    tools.session.open_through_input(big)
    tools.expect_outcome("the refusal of a 4 GB file", expected)
    os.remove(big)
    print("a 4 GB file: %r" % expected)


def test_paint_skin_on_frame(tools, make_fixture):
    """On v_rock2.mdl where the real-world models are, else on a fixture of
    two skins and five frames."""
    rock = shared("v_rock2.mdl")
    if not rock:
        made = os.path.join(tools.work, "made")
        os.makedirs(made, exist_ok=True)
        rock = os.path.join(made, "framed.mdl")
        subprocess.run([make_fixture, "framed", rock], check=True)
        print("paint: v_rock2.mdl is absent, a fixture of two skins and five frames instead")
    session = tools.session
    name = tools.open(rock, "painted.mdl")
    tools.choose("skin-choice", "2")
    tools.choose("frame-choice", "5")
    page_model, script = paint_on_page(tools, name, [(30, 30, 140, 110), (200, 20, 40, 150)])
    status, said, err = tools.tool("paint", name, "2", "--frame", "5", "--replay", script)
    if status != 0 or "Saved" not in said:
        raise Failure("tervok-skin paint failed (%d): %s %s" % (status, said, err))
    tools.expect_same("paint of skin 2 on frame 5", page_model, name)
    with open(rock, "rb") as f:
        original = f.read()
    print("paint of skin 2 on frame 5: %d bytes differ from the file, as tervok-skin paint saves; "
          "the page says %r" % (sum(a != b for a, b in zip(page_model, original)), tools.outcome()))
    shoot(tools, "paint-saved")

    # Unsaved paint, then another skin: the painter asks first, as a window
    # close does; N leaves the file as it was.
    session.stroke(50, 50, 100, 60)
    wait_for("the unsaved mark", lambda: session.driver.title.endswith("*"))
    tools.choose("skin-choice", "1")
    time.sleep(0.5)
    if not session.driver.title.endswith("*"):
        raise Failure("the painter left unsaved paint without asking: %r" % session.driver.title)
    session.keys(("down", "n"), ("up", "n"))
    wait_for("the painter on skin 1", lambda: session.driver.title == "tervok - " + name)
    time.sleep(0.5)
    if os.listdir(tools.downloads):
        raise Failure("N wrote %s" % os.listdir(tools.downloads))
    session.driver.save_screenshot(os.path.join(tools.work, "paint-saved.png"))


def paint_on_page(tools, name, strokes):
    """Strokes on the painter, S and Y: the file the page saves, and the
    replay script of the same inputs."""
    session = tools.session
    session.script = ["mouse 160 100 0"]
    time.sleep(0.5)
    session.wait_running(name)
    for stroke in strokes:
        session.stroke(*stroke)
    session.save_with_yes()
    page_model = tools.download(name)
    with open(os.path.join(tools.native, name + ".script"), "w") as f:
        f.write("\n".join(session.script + ["key 1", "pass"]) + "\n")
    return page_model, name + ".script"


def test_first_skin_on_another_frame(tools, make_fixture):
    """Skin 1 on frame 5 is not the file's own view: the painter shows the
    model on frame 5, through the copy tervok-skin paint makes."""
    made = os.path.join(tools.work, "made")
    os.makedirs(made, exist_ok=True)
    subprocess.run([make_fixture, "framed", os.path.join(made, "framed.mdl")], check=True)
    name = tools.open(os.path.join(made, "framed.mdl"))
    tools.session.wait_running(name)
    canvas = "return document.getElementById('screen').toDataURL('image/png')"
    time.sleep(0.5)
    plain = tools.js(canvas)
    tools.choose("frame-choice", "5")
    wait_for("the painter on frame 5", lambda: tools.js(canvas) != plain)
    time.sleep(0.5)
    tools.choose("frame-choice", "")
    wait_for("the painter on the first frame again", lambda: tools.js(canvas) == plain)
    print("skin 1 on frame 5: the painter shows frame 5, then the first frame again")


def test_skin_group(tools, make_fixture):
    made = os.path.join(tools.work, "made")
    os.makedirs(made, exist_ok=True)
    subprocess.run([make_fixture, "grouped", os.path.join(made, "grouped.mdl")], check=True)
    name = tools.open(os.path.join(made, "grouped.mdl"))
    offered = tools.js("return [...document.getElementById('skin-choice').options]"
                       ".map((o) => o.value)")
    if offered != ["1", "2.1", "2.2", "2.3", "3"]:
        raise Failure("the skins offered for a group of three pictures: %r" % offered)
    # The painter opens no model with a group of pictures: the choice is
    # refused for painting as tervok-skin paint refuses it, the tools take it.
    tools.choose("skin-choice", "2.3")
    status, said, err = tools.tool("paint", name, "2.3", "--replay", "none")
    tools.expect_outcome("painting picture 2.3", err)
    tools.click("Export skin…")
    page_png = tools.download("grouped-skin2.3.png")
    status, said, err = tools.tool("export", name, "grouped-skin2.3.png", "2.3")
    tools.expect_same("export of picture 2.3", page_png, "grouped-skin2.3.png")
    tools.expect_outcome("the export of picture 2.3", said)
    print("a group of pictures: offered as %s; 2.3 exported as tervok-skin does" %
          ", ".join(offered))


def report_page(driver):
    """What the page says, for a failure's report."""
    print("  the page says: %r; its console: %r" % (
        driver.execute_script("return document.getElementById('outcome').textContent"),
        driver.execute_script("return document.getElementById('console').textContent")))


def main():
    site, skin_tool, check, sample, outdir, make_fixture = map(os.path.abspath, sys.argv[1:7])

    def body(driver, url, work, downloads):
        session = sample_session(driver, url, check, work)
        tools = Tools(session, skin_tool, work, downloads)
        test_too_large(tools)
        test_exports(tools, sample)
        test_imports(tools, sample)
        test_hostile_images(tools, sample)
        test_skin_maps(tools, sample)
        test_info(tools, sample)
        test_paint_skin_on_frame(tools, make_fixture)
        test_first_skin_on_another_frame(tools, make_fixture)
        test_skin_group(tools, make_fixture)

    return run_in_browser(site, outdir, "tervok-tools-", body, report_page)


if __name__ == "__main__":
    sys.exit(main())
