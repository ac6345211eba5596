"""The page's time from load to its first frame, in headless Chromium: the
page notes performance.now() (milliseconds since the navigation began) when
the program presents its first frame of the bundled sample. Each load is in a
fresh browser with an empty profile, so nothing comes from a cache. Given
several sites (two builds of the page, say), their loads take turns, so that
the machine's load weighs on each alike.

Usage: /usr/bin/python3 bench/page/first_frame.py SITE [SITE...] [LOADS]
"""

import os
import shutil
import statistics
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                "tests", "web"))
from headless_chromium import serve, start_browser, take_hooks  # noqa: E402


def first_frame_ms(url):
    profile = tempfile.mkdtemp(prefix="tervok-first-frame-")
    driver = start_browser(profile, profile)
    try:
        driver.get(url)
        take_hooks(driver)
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline:
            ms = driver.execute_script("return page.firstFrameMs")
            if ms is not None:
                return ms
            time.sleep(0.02)
        raise RuntimeError("no frame within 10 s")
    finally:
        driver.quit()
        shutil.rmtree(profile, ignore_errors=True)


def main():
    args = sys.argv[1:]
    loads = int(args.pop()) if args and args[-1].isdigit() else 7
    servers = [serve(site) for site in args]
    urls = ["http://127.0.0.1:%d/?test" % server.server_address[1] for server in servers]
    times = [[] for _ in urls]
    for _ in range(loads):
        for url, each in zip(urls, times):
            each.append(first_frame_ms(url))
    for server in servers:
        server.shutdown()
    for site, each in zip(args, times):
        print("first frame after load: median %.0f ms, %.0f..%.0f ms over %d loads%s" % (
            statistics.median(each), min(each), max(each), loads,
            " (%s)" % site if len(args) > 1 else ""))


if __name__ == "__main__":
    main()
