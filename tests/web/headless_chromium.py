"""The page served from this machine and a headless Chromium to open it, for
the browser test and the page's load benchmark. Debian's python3-selenium
drives Debian's chromium through its chromium-driver."""

import functools
import http.server
import os
import threading

from selenium import webdriver
from selenium.webdriver.chrome.service import Service


# The page's files on a server of our own, on a free port of this machine.
def serve(site):
    handler = functools.partial(QuietHandler, directory=site)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


# The page's test hooks, which page.js exports for a page loaded with "?test",
# imported into the window of the tests' own scripts as `page` (the page
# itself sets no global). Dynamic import waits until the page's module has run.
TAKE_HOOKS = """
    const done = arguments[arguments.length - 1];
    if (window.page) { done(true); return; }
    import("./page.js").then((module) => { window.page = module.testHooks; done(true); },
                             (error) => done(String(error)));"""


def take_hooks(driver):
    """The page's hooks as `page` for the scripts the test runs, once the page
    has loaded (again after each load)."""
    taken = driver.execute_async_script(TAKE_HOOKS)
    if taken is not True:
        raise RuntimeError("the page's test hooks could not be imported: %s" % taken)


def start_browser(profile, downloads):
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    flags = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
             "--disable-background-networking", "--disable-component-update", "--disable-sync",
             "--user-data-dir=" + profile, "--window-size=1024,768"]
    if os.geteuid() == 0:
        flags.append("--no-sandbox")  # Chromium's sandbox refuses to run as root
    for flag in flags:
        options.add_argument(flag)
    options.add_experimental_option("prefs", {
        "download.default_directory": downloads,
        "download.prompt_for_download": False,
        # Saves and imports on the page download the model where it cannot be
        # written in place; a user allows that once when the browser asks.
        "profile.default_content_setting_values.automatic_downloads": 1,
    })
    return webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
