"""The page's CPU use in headless Chromium, measured from outside: user plus
system time over wall time of every process of the browser (from
/proc/PID/stat), in four states one after the other:

- still: the browser on a page that does nothing, what any page costs;
- idle: the page running the bundled sample, no input at all;
- idle following: the same, the page following a PNG (an OPFS file handle,
  as "Follow a PNG…" gives one) that does not change: its looks twice a
  second;
- spinning: the pointer right of the centre, the right button held;
- canvas floor: a page of nothing but a canvas like the page's, shown as
  large, that puts a new 160×100 rectangle (about what the spinning model
  changes) 70 times a second: what this browser spends to show such pictures
  at all, whatever program makes them.

The page's figures are printed less the still page's, so that what is left
is the program's. Used by measure_page_and_window.sh beside the window's.

Usage: /usr/bin/python3 bench/page/idle_probe.py SITE [SECONDS]
"""

import os
import shutil
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests", "web"))
from headless_chromium import serve, start_browser, take_hooks  # noqa: E402
from selenium.webdriver.common.actions.action_builder import ActionBuilder  # noqa: E402
from selenium.webdriver.common.actions.mouse_button import MouseButton  # noqa: E402

STILL_PAGE = "data:text/html,<title>still</title><p>A page that does nothing."

# The canvas as the page has it: opaque, desynchronized, 4:3 as large as fits.
FLOOR_PAGE = """data:text/html,<title>floor</title>
<style>html, body {margin: 0; height: 100%; background: black; overflow: hidden}
canvas {position: absolute; left: 0; top: 0; width: min(100vw, 133.33vh);
        height: min(75vw, 100vh); image-rendering: pixelated}</style>
<canvas width="320" height="200"></canvas>
<script>
const context = document.querySelector("canvas").getContext("2d",
  {alpha: false, desynchronized: true});
const image = new ImageData(160, 100);
const start = performance.now();
window.pictures = 0;
function put() {
  const n = ++window.pictures;
  for (let i = 0; i < image.data.length; i += 4) {
    image.data[i] = n; image.data[i + 1] = 3 * n; image.data[i + 2] = i; image.data[i + 3] = 255;
  }
  context.putImageData(image, 80, 50);
  setTimeout(put, Math.max(0, start + (n + 1) * 1000 / 70 - performance.now()));
}
put();
</script>""".replace("%", "%25").replace("#", "%23")


def children_of():
    """Every process's parent, by process."""
    parents = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open("/proc/%s/stat" % entry) as f:
                    parents[int(entry)] = int(f.read().rsplit(")", 1)[1].split()[1])
            except OSError:
                pass
    return parents


def browser_processes(root):
    """The browser's processes: every descendant of the driver's process."""
    parents = children_of()
    found, frontier = set(), {root}
    while frontier:
        found |= frontier
        frontier = {pid for pid, parent in parents.items() if parent in frontier} - found
    return found - {root}


def cpu_seconds(pids):
    total = 0.0
    for pid in pids:
        try:
            with open("/proc/%d/stat" % pid) as f:
                fields = f.read().rsplit(")", 1)[1].split()
            total += (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")
        except OSError:
            pass  # a process that ended meanwhile
    return total


def measure(driver_pid, seconds):
    """Per cent of one core over the seconds, of the processes alive at the
    start and the end (a helper process started between is missed)."""
    before_pids = browser_processes(driver_pid)
    cpu0, wall0 = cpu_seconds(before_pids), time.monotonic()
    time.sleep(seconds)
    pids = browser_processes(driver_pid) | before_pids
    cpu1, wall1 = cpu_seconds(pids), time.monotonic()
    # A process that started meanwhile counts from zero: its whole time.
    return 100 * (cpu1 - cpu0) / (wall1 - wall0)


def stage_point(driver, fx, fy):
    """The page position that shows frame pixel (fx, fy): the frame keeps the
    4:3 shape on the stage, as large as fits, centred."""
    w, h, left, top = driver.execute_script(
        "const s = document.getElementById('stage'), b = s.getBoundingClientRect();"
        "return [s.clientWidth, s.clientHeight, b.left, b.top]")
    width = min(w, h * 4 // 3)
    height = width * 3 // 4
    x0, y0 = (w - width) // 2, (h - height) // 2
    return (int(left) + x0 + (2 * fx + 1) * width // 640,
            int(top) + y0 + (2 * fy + 1) * height // 400)


def main():
    site = sys.argv[1]
    seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 10.0
    server = serve(site)
    profile = tempfile.mkdtemp(prefix="tervok-page-idle-")
    driver = start_browser(profile, profile)
    try:
        pid = driver.service.process.pid
        driver.get(STILL_PAGE)
        time.sleep(2)
        still = measure(pid, seconds)

        driver.get("http://127.0.0.1:%d/?test" % server.server_address[1])
        take_hooks(driver)
        deadline = time.monotonic() + 10
        while not driver.execute_script("return page.framesPresented > 0"):
            if time.monotonic() > deadline:
                sys.exit("the page showed no frames within 10 s")
            time.sleep(0.05)
        time.sleep(1)  # past the start's own work
        def measured():
            # The CPU over `seconds`, and the passes a second the page ran meanwhile.
            frames0 = driver.execute_script("return page.framesPresented")
            t0 = time.monotonic()
            cpu = measure(pid, seconds)
            frames = driver.execute_script("return page.framesPresented") - frames0
            return cpu, frames / (time.monotonic() - t0)

        idle, passes_idle = measured()

        # A PNG of 1 × 1 pixels, not taken (not the skin's size): the page
        # then looks at the unchanged file twice a second.
        png = bytes.fromhex("89504e470d0a1a0a0000000d4948445200000001000000010802000000907753de"
                            "0000000c49444154789c63f8cfc0000003010100c9fe92ef0000000049454e44ae"
                            "426082")
        followed = driver.execute_async_script("""
            const [hex, done] = arguments;
            const bytes = Uint8Array.from(hex.match(/../g), (h) => parseInt(h, 16));
            if (!page.follow) return done("no follow");
            navigator.storage.getDirectory().then(async (dir) => {
              const handle = await dir.getFileHandle("probe.png", {create: true});
              const writable = await handle.createWritable();
              await writable.write(bytes);
              await writable.close();
              await page.follow(handle);
              done("following");
            }).catch((error) => done("failed: " + error));""", png.hex())
        time.sleep(1)
        idle_following, passes_following = measured() if followed == "following" else (0, 0)

        actions = ActionBuilder(driver)
        actions.pointer_action.move_to_location(*stage_point(driver, 240, 100))
        actions.pointer_action.pointer_down(MouseButton.RIGHT)
        actions.perform()
        time.sleep(1)
        spinning, passes_spinning = measured()
        actions = ActionBuilder(driver)
        actions.pointer_action.pointer_up(MouseButton.RIGHT)
        actions.perform()

        # Last, so that nothing of it lingers into the page's figures.
        driver.get(FLOOR_PAGE)
        time.sleep(1)
        pictures0, t0 = driver.execute_script("return window.pictures"), time.monotonic()
        floor = measure(pid, seconds)
        pictures = (driver.execute_script("return window.pictures") - pictures0) / (
            time.monotonic() - t0)

        print("CPU still page:          %6.2f %% of one core over %.0f s (all the browser's "
              "processes)" % (still, seconds))
        print("CPU canvas floor:        %6.2f %% of one core, less the still page's "
              "(%.1f pictures a second)" % (floor - still, pictures))
        print("CPU page idle:           %6.2f %% of one core, less the still page's "
              "(%.1f passes a second)" % (idle - still, passes_idle))
        if followed == "following":
            print("CPU page idle following: %6.2f %% of one core, less the still page's "
                  "(%.1f passes a second)" % (idle_following - still, passes_following))
        print("CPU page spinning:       %6.2f %% of one core, less the still page's "
              "(%.1f passes a second)" % (spinning - still, passes_spinning))
    finally:
        driver.quit()
        server.shutdown()
        shutil.rmtree(profile, ignore_errors=True)


if __name__ == "__main__":
    main()
