#!/usr/bin/env python3
"""Launches tervok on an X display and measures, from outside the program:

- the time from launch to the first frame on screen: the screen under the
  window's top-left corner (where the skin shows) is read back from the X
  server every few milliseconds, and the first frame is the first reading
  that equals the picture the window settles on;
- its CPU use (user + system time over wall time, from /proc/PID/stat) in
  three views, one after the other: idle (no input at all, the start view);
  spinning (the pointer right of the centre, the right button held); and the
  close-up wireframe (F2, '-' held until the model is as near as the keys
  bring it, then a slow spin, the pointer just right of the centre).

Used by measure_idle.sh, which supplies the display. Talks to the X server
through libX11 directly, so that a reading takes a millisecond or so.
"""

import argparse
import ctypes
import ctypes.util
import hashlib
import os
import subprocess
import sys
import time

ZPixmap = 2
AllPlanes = ctypes.c_ulong(0xFFFFFFFF)
IsViewable = 2


class XWindowAttributes(ctypes.Structure):
    _fields_ = [
        ("x", ctypes.c_int), ("y", ctypes.c_int),
        ("width", ctypes.c_int), ("height", ctypes.c_int),
        ("border_width", ctypes.c_int), ("depth", ctypes.c_int),
        ("visual", ctypes.c_void_p), ("root", ctypes.c_ulong),
        ("class_", ctypes.c_int), ("bit_gravity", ctypes.c_int),
        ("win_gravity", ctypes.c_int), ("backing_store", ctypes.c_int),
        ("backing_planes", ctypes.c_ulong), ("backing_pixel", ctypes.c_ulong),
        ("save_under", ctypes.c_int), ("colormap", ctypes.c_ulong),
        ("map_installed", ctypes.c_int), ("map_state", ctypes.c_int),
        ("all_event_masks", ctypes.c_long), ("your_event_mask", ctypes.c_long),
        ("do_not_propagate_mask", ctypes.c_long), ("override_redirect", ctypes.c_int),
        ("screen", ctypes.c_void_p),
    ]


class XImageHead(ctypes.Structure):
    # The leading fields of XImage, up to the row length.
    _fields_ = [
        ("width", ctypes.c_int), ("height", ctypes.c_int),
        ("xoffset", ctypes.c_int), ("format", ctypes.c_int),
        ("data", ctypes.c_void_p),
        ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
        ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
        ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
    ]


class Display:
    def __init__(self):
        x = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
        x.XOpenDisplay.restype = ctypes.c_void_p
        x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x.XDefaultRootWindow.restype = ctypes.c_ulong
        x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                                 ctypes.POINTER(ctypes.c_ulong),
                                 ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)),
                                 ctypes.POINTER(ctypes.c_uint)]
        x.XFetchName.argtypes = [ctypes.c_void_p, ctypes.c_ulong,
                                 ctypes.POINTER(ctypes.c_char_p)]
        x.XFree.argtypes = [ctypes.c_void_p]
        x.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong,
                                           ctypes.POINTER(XWindowAttributes)]
        x.XGetImage.restype = ctypes.POINTER(XImageHead)
        x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        x.XDestroyImage.argtypes = [ctypes.POINTER(XImageHead)]
        self.x = x
        self.display = x.XOpenDisplay(None)
        if not self.display:
            sys.exit("cannot open the X display " + os.environ.get("DISPLAY", "(unset)"))
        self.root = x.XDefaultRootWindow(self.display)

    def window_named(self, prefix):
        """The first child of the root whose name starts with prefix, or 0."""
        root, parent = ctypes.c_ulong(), ctypes.c_ulong()
        children, count = ctypes.POINTER(ctypes.c_ulong)(), ctypes.c_uint()
        if not self.x.XQueryTree(self.display, self.root, ctypes.byref(root),
                                 ctypes.byref(parent), ctypes.byref(children),
                                 ctypes.byref(count)):
            return 0
        found = 0
        for i in range(count.value):
            name = ctypes.c_char_p()
            if self.x.XFetchName(self.display, children[i], ctypes.byref(name)) and name.value:
                if name.value.decode(errors="replace").startswith(prefix):
                    found = children[i]
                self.x.XFree(name)
            if found:
                break
        if children:
            self.x.XFree(children)
        return found

    def attributes(self, window):
        a = XWindowAttributes()
        self.x.XGetWindowAttributes(self.display, window, ctypes.byref(a))
        return a

    def screen_digest(self, x, y, width, height):
        """A digest of the screen's pixels in a rectangle, read from the root."""
        image = self.x.XGetImage(self.display, self.root, x, y, width, height, AllPlanes, ZPixmap)
        if not image:
            return None
        head = image.contents
        digest = hashlib.sha1(ctypes.string_at(head.data, head.bytes_per_line * head.height))
        self.x.XDestroyImage(image)
        return digest.hexdigest()


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    # utime and stime are fields 14 and 15 of the line, 12 and 13 after the name.
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def xdotool(*args):
    subprocess.run(["xdotool", *map(str, args)], check=True)


def frame_point(a, x, y):
    """The window position that shows frame pixel (x, y): the frame keeps the
    4:3 shape, as large as fits, centred."""
    width = min(a.width, a.height * 4 // 3)
    height = width * 3 // 4
    left, top = (a.width - width) // 2, (a.height - height) // 2
    return left + (2 * x + 1) * width // 640, top + (2 * y + 1) * height // 400


def spin(window, a, across):
    """Right button held with the pointer `across` the window, half-way down."""
    x, y = frame_point(a, int(320 * across), 100)
    xdotool("mousemove", "--window", window, x, y)
    xdotool("mousedown", 3)
    time.sleep(1.0)


def close_up(window, a):
    """F2 for the wireframe, '-' held until the depth stops at its least (62
    passes from the start view), then the slowest spin but one: the pointer
    three frame pixels right of the centre turns a quarter degree a pass."""
    x, y = frame_point(a, 163, 100)
    xdotool("mousemove", "--window", window, x, y)
    xdotool("key", "F2")
    xdotool("keydown", "minus")
    time.sleep(2.0)
    xdotool("keyup", "minus")
    xdotool("mousedown", 3)
    time.sleep(1.0)


def measure(display, pid, args, a, name, start, stop):
    """CPU over the given seconds after `start`, and whether the model moved."""
    start()
    model_area = (a.x + a.width // 3, a.y + a.height // 4, a.width // 3, a.height // 2)
    before = display.screen_digest(*model_area)
    cpu0, server0, wall0 = cpu_seconds(pid), 0.0, time.monotonic()
    if args.server_pid:
        server0 = cpu_seconds(args.server_pid)
    time.sleep(args.seconds)
    cpu1, wall1 = cpu_seconds(pid), time.monotonic()
    server1 = cpu_seconds(args.server_pid) if args.server_pid else 0.0
    moving = display.screen_digest(*model_area) != before
    stop()
    line = (f"CPU {name + ':':21s}{100 * (cpu1 - cpu0) / (wall1 - wall0):6.2f} % of one core "
            f"over {wall1 - wall0:.1f} s (user + system)")
    if args.server_pid:
        line += f", X server {100 * (server1 - server0) / (wall1 - wall0):.2f} %"
    return line + (", the picture changing" if moving else ", the picture still")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("program")
    parser.add_argument("model")
    parser.add_argument("--seconds", type=float, default=10.0)
    parser.add_argument("--server-pid", type=int, default=0,
                        help="the X server's process, whose CPU is reported alongside")
    parser.add_argument("--follow", default="",
                        help="a PNG the program follows (tervok --follow PNG)")
    args = parser.parse_args()

    display = Display()
    launched = time.monotonic()
    follow = ["--follow", args.follow] if args.follow else []
    child = subprocess.Popen([args.program, *follow, args.model], stdout=subprocess.DEVNULL)
    try:
        # The window, as soon as the X server has it mapped.
        window = 0
        while True:
            if child.poll() is not None:
                sys.exit(f"tervok ended at once with status {child.returncode}")
            window = window or display.window_named("tervok")
            if window and display.attributes(window).map_state == IsViewable:
                break
            time.sleep(0.001)
        mapped = time.monotonic() - launched
        a = display.attributes(window)
        # The skin's corner of the frame: it holds still while the model spins.
        width, height = min(a.width, 360), min(a.height, 200)
        readings = []
        while time.monotonic() - launched < 1.5:
            readings.append((time.monotonic() - launched,
                             display.screen_digest(a.x, a.y, width, height)))
            time.sleep(0.001)
        settled = readings[-1][1]
        first_frame = next(t for t, d in readings if d == settled)
        spacing = (readings[-1][0] - readings[0][0]) / max(1, len(readings) - 1)

        runs = [measure(display, child.pid, args, a, "idle", lambda: None, lambda: None)]
        runs.append(measure(display, child.pid, args, a, "spinning",
                            lambda: spin(window, a, 3 / 4), lambda: xdotool("mouseup", 3)))
        runs.append(measure(display, child.pid, args, a, "close-up wireframe",
                            lambda: close_up(window, a), lambda: xdotool("mouseup", 3)))

        print(f"window mapped after      {mapped * 1000:7.1f} ms")
        print(f"first frame on screen    {first_frame * 1000:7.1f} ms after launch "
              f"(screen read every {spacing * 1000:.1f} ms)")
        for run in runs:
            print(run)

        # Escape ends the program; the pointer is over the window, which
        # therefore has the keyboard.
        subprocess.run(["xdotool", "key", "Escape"], check=False)
        try:
            child.wait(timeout=5)
        except subprocess.TimeoutExpired:
            print("tervok did not end on Escape", file=sys.stderr)
    finally:
        if child.poll() is None:
            child.terminate()
            child.wait()


if __name__ == "__main__":
    main()
