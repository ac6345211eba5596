"""The page installable and offline, in a real headless Chromium: the web
app manifest and the service worker are found, Chromium finds the page
installable, and the PNG icons the manifest names are of their sizes; after
the first visit the network is cut (DevTools' Network.emulateNetworkConditions
offline, and the server itself stopped) and a reload still shows the
sample's first frame, the one tervok-replay presents; and a new version of
the site, served on a later visit, replaces the kept one: the visit after
shows the new page, the old cache is gone, and that version too works
offline.

Usage: offline_test.py SITE REPLAY WINDOW_CHECK SAMPLE OUTDIR
Exit status 0 passed, 1 failed, 77 skipped (no browser on this machine).
"""

import http.server
import functools
import json
import os
import shutil
import struct
import sys
import threading
import urllib.request

SKIP = 77
try:
    from browser_session_test import (Failure, Session, check_same, replay_of, run_in_browser,
                                      wait_for)
    from headless_chromium import QuietHandler
except ImportError:
    print("SKIPPED: Debian's python3-selenium is not installed (scripts/install-deps.sh test installs it)")
    sys.exit(SKIP)


class Server:
    """The site's copy served on one port, which can stop and start again:
    the service worker belongs to the origin, port and all."""

    def __init__(self, site):
        self.site, self.port, self.server = site, 0, None
        self.start()

    def start(self):
        handler = functools.partial(QuietHandler, directory=self.site)
        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", self.port), handler)
        self.port = self.server.server_address[1]
        threading.Thread(target=self.server.serve_forever, daemon=True).start()

    def stop(self):
        if self.server:
            self.server.shutdown()
            self.server.server_close()
            self.server = None

    def url(self):
        return "http://127.0.0.1:%d/" % self.port


def offline(driver, cut):
    driver.execute_cdp_cmd("Network.enable", {})
    driver.execute_cdp_cmd("Network.emulateNetworkConditions", {
        "offline": cut, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1})


def cache_names(driver):
    return driver.execute_async_script(
        "const done = arguments[0]; caches.keys().then(done, () => done(null));")


def controlled(driver):
    return driver.execute_script("return !!navigator.serviceWorker.controller")


def first_frame(session, replay, work, label):
    """The sample's first frame on the canvas, as tervok-replay presents it."""
    session.wait_running("sample.mdl")
    expected = replay_of(replay, work, "sample.mdl", ["pass", "shot %s-replay.png" % label],
                         label + ".script")
    wait_for("the sample's console", lambda: session.console_text() == expected)
    session.save_canvas(label + "-canvas.png")
    return check_same(session, label + "-canvas.png", label + "-replay.png")


def main():
    site, replay, check, sample, outdir = map(os.path.abspath, sys.argv[1:6])

    def body(driver, _, work, downloads):
        copy = os.path.join(work, "site")
        shutil.copytree(site, copy)
        shutil.copy(sample, os.path.join(work, "sample.mdl"))
        server = Server(copy)
        try:
            # "?test": the page offers the test its hooks; the kept files
            # are the same whatever the query.
            driver.get(server.url() + "?test")
            session = Session(driver, check, work)
            session.wait_running("sample.mdl")
            manifest = driver.execute_cdp_cmd("Page.getAppManifest", {})
            data = json.loads(manifest.get("data") or "{}")
            if manifest.get("errors") or data.get("display") != "standalone" or \
                    not data.get("icons") or not data.get("file_handlers"):
                raise Failure("the manifest: %r" % manifest)
            for icon in (i for i in data["icons"] if i["type"] == "image/png"):
                with urllib.request.urlopen(server.url() + icon["src"]) as response:
                    head = response.read(24)
                size = "%dx%d" % struct.unpack(">II", head[16:24])
                if head[:8] != b"\x89PNG\r\n\x1a\n" or size != icon["sizes"]:
                    raise Failure("the icon %s is not a PNG of %s" % (icon["src"], icon["sizes"]))
            wait_for("the service worker to control the page", lambda: controlled(driver))
            # Chromium's own judgement of whether the page installs as an app.
            wait_for("the page to be installable", lambda: driver.execute_cdp_cmd(
                "Page.getInstallabilityErrors", {}).get("installabilityErrors") == [])
            kept = cache_names(driver)
            print("manifest %s: %s, %d icons; the service worker keeps %s" % (
                manifest["url"].rsplit("/", 1)[-1], data["display"], len(data["icons"]), kept))

            # No network at all: the reload comes from what the worker kept.
            offline(driver, True)
            server.stop()
            driver.refresh()
            print("offline: %s" % first_frame(session, replay, work, "offline"))
            driver.save_screenshot(os.path.join(work, "offline-page.png"))

            # A new version of the site: its worker differs, as every build's
            # digest of the site's files does.
            with open(os.path.join(copy, "index.html")) as f:
                page = f.read()
            with open(os.path.join(copy, "index.html"), "w") as f:
                f.write(page.replace("<title>", '<meta name="site-build" content="second">\n<title>'))
            with open(os.path.join(copy, "service-worker.js")) as f:
                worker = f.read()
            with open(os.path.join(copy, "service-worker.js"), "w") as f:
                f.write(worker.replace('const Version = "', 'const Version = "second-'))
            server.start()
            offline(driver, False)
            driver.refresh()
            wait_for("the new version to be kept alone", lambda: any(
                n.startswith("tervok-second-") for n in cache_names(driver) or []) and
                len(cache_names(driver)) == 1, 20)
            driver.refresh()
            marker = "return !!document.querySelector('meta[name=site-build]')"
            wait_for("the new page on the next visit", lambda: driver.execute_script(marker))
            offline(driver, True)
            server.stop()
            driver.refresh()
            if not driver.execute_script(marker):
                raise Failure("offline, the old version came back")
            print("a new version: kept as %s in place of %s, and offline too: %s" % (
                cache_names(driver), kept, first_frame(session, replay, work, "second")))
        finally:
            server.stop()

    return run_in_browser(site, outdir, "tervok-offline-", body)


if __name__ == "__main__":
    sys.exit(main())
