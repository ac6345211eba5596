"""The page's time from load to its first frame, in headless Chromium: the
page notes performance.now() (milliseconds since the navigation began) when
the program presents its first frame of the bundled sample. Each load is in a
fresh browser with an empty profile, so nothing comes from a cache.

Usage: /usr/bin/python3 bench/page/first_frame.py SITE [LOADS]
"""

import os
import shutil
import statistics
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                "tests", "web"))
from headless_chromium import serve, start_browser  # noqa: E402


def first_frame_ms(url):
    profile = tempfile.mkdtemp(prefix="tervok-first-frame-")
    driver = start_browser(profile, profile)
    try:
        driver.get(url)
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline:
            ms = driver.execute_script("return window.tervokFirstFrameMs")
            if ms is not None:
                return ms
            time.sleep(0.02)
        raise RuntimeError("no frame within 10 s")
    finally:
        driver.quit()
        shutil.rmtree(profile, ignore_errors=True)


def main():
    site = sys.argv[1]
    loads = int(sys.argv[2]) if len(sys.argv) > 2 else 7
    server = serve(site)
    url = "http://127.0.0.1:%d/" % server.server_address[1]
    times = [first_frame_ms(url) for _ in range(loads)]
    server.shutdown()
    print("first frame after load: median %.0f ms, %.0f..%.0f ms over %d loads" % (
        statistics.median(times), min(times), max(times), loads))


if __name__ == "__main__":
    main()
