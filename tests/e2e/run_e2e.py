#!/usr/bin/env python3
"""Drives the real tarvelin executable in a private X server, from outside.

usage: run_e2e.py CMAKE BUILD_DIR

Installs the build into a scratch prefix as `cmake --install` does, starts
Xvfb, runs the installed editor in an empty scratch folder (so that it finds
its bitmaps in the installed data folder, and writes temp.html in the folder
it was started in), and uses it with xdotool as a user would: after a click
on the empty canvas it adds an element, drags and resizes it, names it and
presses "Ment"; adds two more, drags the first while another is current,
deletes the second from its own popup menu, moves the first through the
panel, and exports through the real save dialog and message box. It checks
both written files byte for byte and checks in a screenshot that the box is
drawn where the style sheet puts it. After a click on the canvas and "Ment"
it quits through the menu, answers "Mégse" to the question whether to save
the changes, saves with Ctrl+S into terv.tarvelin and quits, expecting no
question and exit code 0.
A second run does it with the keyboard alone, after one click into the kind
list: adds two elements, moves and resizes one with the arrow keys, deletes
the other with Delete, opens the popup menu with Shift+F10, "Beállitások"
with Return and the colour dialog from the swatch, exports, and quits
answering "Mentés" to the question, which saves the layout under the name it
asks. A third run drags a box so that it snaps to another, with its guide seen
while held, and one with Ctrl held that snaps to nothing; takes edits back
and makes them again with the keys and the "Szerkesztés" menu; keeps typing
in "X" through a sideways drag; keeps a box's fill when the colour dialog is
cancelled after a colour was chosen for another; exports, and quits
answering "Elvetés", which saves nothing. A fourth run starts the editor
with the first run's layout file named on the command line, checks the
title, the boxes and the export, opens the second run's file with Ctrl+O,
adds a box, saves with Ctrl+S and quits without a question. The first run's
drags hold Ctrl, so that they land exactly where its numbers say. A fifth
run starts a second editor beside the first: an element copied in the first
is pasted twice in the second, exported there and found in its files, and
each editor saves its layout as it quits. A sixth run adds an element, waits
for its recovery copy and kills the editor with SIGKILL; the next editor
offers the copy over its window, "Visszaállítás" (Return) restores it, and
its export holds the element; SIGTERM then ends that editor with exit code 0
keeping the copy, and a third editor, answered "Később" (Escape), quits with
nothing to ask and leaves the copy for the next start. A seventh run starts
the editor on a layout of one 60 x 60 box written for it and, as its first
click, clicks quickly in the middle of the box, just above the box's plus:
the box is selected and "Beállitások" does not open; a click on the plus then
opens it, and the editor quits without a question.

Exit codes: 0 passed, 1 failed, 77 skipped (Xvfb could not be started).
"""

import ctypes
import json
import os
import re
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time
import zlib

SKIP = 77

# Layout of the main window's client area (the central widget).
CLIENT_WIDTH, CLIENT_HEIGHT = 698, 520
CANVAS_LEFT, CANVAS_TOP = 202, 42
CANVAS_WIDTH, CANVAS_HEIGHT = 495, 477

WHITE = (255, 255, 255)
FILL = (166, 202, 240)
NEW_OUTLINE = (128, 0, 0)
SELECTED_OUTLINE = (255, 0, 0)

# Every element is born here.
NEW_BOX = (50, 100, 80, 150)
HANDLE = 17

# The first element: dragged and resized to RESIZED, named, and kept there
# by "Ment"; dragged again by SECOND_DRAG while the third is current, then
# moved to FINAL with its left typed into "X".
FIRST_KIND = "Fejlec"
NAME = "fejlec"
DRAG = (200, 40)
RESIZE = (70, 50)
RESIZED = (250, 140, 150, 200)
SECOND_DRAG = (-30, 50)
REDRAGGED = (220, 190, 150, 200)
FINAL = (240, 190, 150, 200)

# The second element is dragged out of the third's way (far enough on both
# axes not to count as a click), then deleted; the third stays where it was
# born.
OTHER_KIND = "Doboz"
SECOND_BOX = (60, 300, 80, 150)

# The page head up to the title is export/Export.cpp's kPageHead, which the
# C++ tests spell out once, in tests/support/Texts.h: the three must agree.
# The rest is the page body's title and the link that follow it.
PAGE_HEAD = (
    '<!DOCTYPE html PUBLIC "-//W3C//DTD XHTML 1.0 Transitional//EN" '
    '"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd">\n'
    '<html xmlns="http://www.w3.org/1999/xhtml">\n'
    "<head>\n"
    '<meta http-equiv="Content-Type" content="text/html; charset=utf-8" />\n'
    '<title>Hello World" id="s0</title>\n'
    '<link href="{css}" rel="stylesheet" type="text/css" />\n'
    "</head>\n"
    "<body>(0)\n"
)
PAGE_DIV = '<div class="{kind}" id="s{index}">\n{content}({index})\n</div>\n'
PAGE_TAIL = "</body></html>"

STYLE_SHEET_HEAD = '@charset "utf-8";\n'
STYLE_RULE = (
    "\n"
    "#s{index}{{\n"
    "width: {width}%;\n"
    "height:{height}%;\n"
    "left: {left}%;\n"
    "top: {top}%;\n"
    "position: absolute;\n"
    "background-image: url(file:///);\n"
    "background-color: {fill};\n"
    "\n"
    "}}"
)

# Stands in for the desktop's opener: records what the editor asked to open
# and opens nothing.
FAKE_OPENER = """#!/bin/sh
printf '%s\\n' "$*" >> "$TARVELIN_E2E_OPENED"
"""


class Failure(Exception):
    pass


class Skip(Exception):
    pass


STARTED = time.monotonic()


def log(message):
    print(f"[{time.monotonic() - STARTED:6.2f}s] {message}", flush=True)


def die_with_parent():
    # Children must not outlive the driver if ctest kills it on a timeout.
    libc = ctypes.CDLL(None, use_errno=True)
    PR_SET_PDEATHSIG = 1
    libc.prctl(PR_SET_PDEATHSIG, signal.SIGTERM)


# How long to wait for the editor to show a change. Generous, because under
# the sanitizers, beside other tests, a step can take seconds; a passing run
# never waits this long.
PATIENCE = 30


# How long a look must last before a check that something stays as it is
# trusts it: the editor may still be drawing what an earlier step changed.
SETTLE = 0.5


def wait_until(condition, timeout, what, interval=0.05):
    deadline = time.monotonic() + timeout
    while True:
        result = condition()
        if result:
            return result
        if time.monotonic() > deadline:
            raise Failure(f"timed out after {timeout} s waiting for {what}")
        time.sleep(interval)


def wait_for(problem, timeout, what, settle=0.0, interval=0.05):
    """Looks again and again until problem() finds nothing wrong (returns
    None), for settle seconds on end when given; else fails at the deadline,
    saying what was wrong at the last look."""
    deadline = time.monotonic() + timeout
    right_since = None
    while True:
        wrong = problem()
        now = time.monotonic()
        if wrong is None:
            right_since = right_since if right_since is not None else now
            if now - right_since >= settle:
                return
        else:
            right_since = None
            if now > deadline:
                raise Failure(f"timed out after {timeout} s waiting for {what}: {wrong}")
        time.sleep(interval)


def serves(server, number):
    """Whether the display has become this server's and takes clients."""
    env = dict(os.environ, DISPLAY=f":{number}")
    deadline = time.monotonic() + 10
    while server.poll() is None and time.monotonic() < deadline:
        try:
            with open(f"/tmp/.X{number}-lock") as lock:
                ours = int(lock.read().strip() or 0) == server.pid
        except (OSError, ValueError):
            ours = False
        if ours and subprocess.run(["xdotool", "getdisplaygeometry"], env=env,
                                   capture_output=True, timeout=10).returncode == 0:
            return True
        time.sleep(0.1)
    return False


def start_xvfb(log_path):
    """The server and its display name, on a number that no other server
    holds: taken through the server's lock file, which -displayfd does not
    write, so that other servers on this machine keep off it."""
    if shutil.which("Xvfb") is None:
        raise Skip("Xvfb is not installed")
    first = 100 + os.getpid() % 400
    launches = 0
    for number in range(first, first + 50):
        if (os.path.exists(f"/tmp/.X{number}-lock") or
                os.path.exists(f"/tmp/.X11-unix/X{number}")):
            continue
        with open(log_path, "wb") as log_file:
            try:
                # -noreset: by default the server resets when its last client
                # leaves, such as the probe below, and refuses clients meanwhile.
                server = subprocess.Popen(
                    ["Xvfb", f":{number}", "-screen", "0", "1024x768x24", "-nolisten", "tcp",
                     "-noreset"],
                    stdin=subprocess.DEVNULL, stdout=log_file, stderr=subprocess.STDOUT,
                    preexec_fn=die_with_parent)
            except OSError as error:
                raise Skip(f"Xvfb could not be started: {error}")
        if serves(server, number):
            return server, f":{number}"
        stop(server)
        launches += 1
        if launches == 3:
            break
    with open(log_path, errors="replace") as log_file:
        reason = log_file.read().strip().splitlines()[-3:]
    raise Skip("Xvfb did not start: " + (" / ".join(reason) or "no server answered"))


def stop(process, timeout=5):
    if process is None or process.poll() is not None:
        return
    process.terminate()
    try:
        process.wait(timeout)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait(timeout)


class Display:
    """xdotool and xwd against one X display."""

    def __init__(self, name):
        self.env = dict(os.environ, DISPLAY=name)

    def run(self, tool, *args, check=True):
        try:
            result = subprocess.run([tool, *map(str, args)], env=self.env, capture_output=True,
                                    timeout=10)
        except subprocess.TimeoutExpired:
            raise Failure(f"{tool} {' '.join(map(str, args))} did not finish within 10 s")
        if check and result.returncode != 0:
            raise Failure(f"{tool} {' '.join(map(str, args))} failed: "
                          f"{result.stderr.decode(errors='replace').strip()}")
        return result

    def xdotool(self, *args, check=True):
        return self.run("xdotool", *args, check=check).stdout.decode()

    def windows(self, pattern=""):
        # The empty pattern also finds windows without a name, such as menus.
        out = self.xdotool("search", "--onlyvisible", "--name", pattern, check=False)
        return [int(w) for w in out.split()]

    def focus(self):
        out = self.run("xdotool", "getwindowfocus", check=False)
        return int(out.stdout) if out.returncode == 0 and out.stdout.strip().isdigit() else None

    def geometry(self, window):
        out = self.xdotool("getwindowgeometry", "--shell", window)
        values = dict(line.split("=", 1) for line in out.split())
        return tuple(int(values[k]) for k in ("X", "Y", "WIDTH", "HEIGHT"))

    def pointer(self):
        out = self.xdotool("getmouselocation", "--shell")
        values = dict(line.split("=", 1) for line in out.split())
        return int(values["X"]), int(values["Y"])

    def move(self, x, y):
        # --sync waits for the pointer to move, forever if it is there already.
        if self.pointer() != (x, y):
            self.xdotool("mousemove", "--sync", x, y)

    def click(self, x, y):
        self.move(x, y)
        self.xdotool("click", "1")

    def keys(self, *keys):
        self.xdotool("key", "--delay", "20", *keys)

    def type(self, text):
        self.xdotool("type", "--delay", "15", text)

    def screenshot(self, window):
        # xwd -root shows the windows that Qt maps after the main window as
        # black rectangles here, while -id reads the window's own pixels.
        return Image(self.run("xwd", "-silent", "-id", window).stdout)


class Image:
    """An xwd dump: 25 big-endian CARD32 header fields, the window name, the
    colour map (12 bytes an entry), then the pixels."""

    def __init__(self, data):
        header = struct.unpack(">25I", data[:100])
        (header_size, _version, pixmap_format, _depth, self.width, self.height, _xoffset,
         byte_order, _unit, _bit_order, _pad, bits_per_pixel, self.stride, _class,
         *masks) = header[:17]
        ncolors = header[19]
        if pixmap_format != 2 or bits_per_pixel not in (24, 32):
            raise Failure(f"unexpected xwd format {pixmap_format}, {bits_per_pixel} bpp")
        self.data = data
        self.offset = header_size + ncolors * 12
        self.bytes = bits_per_pixel // 8
        self.order = "little" if byte_order == 0 else "big"
        self.shifts = [(mask, (mask & -mask).bit_length() - 1) for mask in masks]

    def pixel(self, x, y):
        start = self.offset + y * self.stride + x * self.bytes
        value = int.from_bytes(self.data[start:start + self.bytes], self.order)
        return tuple((value & mask) >> shift for mask, shift in self.shifts)

    def save_png(self, path):
        rows = b"".join(b"\0" + b"".join(bytes(self.pixel(x, y)) for x in range(self.width))
                        for y in range(self.height))

        def chunk(kind, body):
            return (struct.pack(">I", len(body)) + kind + body +
                    struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))

        with open(path, "wb") as out:
            out.write(b"\x89PNG\r\n\x1a\n" +
                      chunk(b"IHDR", struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0,
                                                 0, 0)) +
                      chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


class Editor:
    """The main window: positions are given in client or canvas coordinates."""

    def __init__(self, display, window, menu_height):
        self.display = display
        self.window = window
        self.menu_height = menu_height

    def client(self, x, y):
        return x, self.menu_height + y  # the window sits at 0, 0

    def canvas(self, x, y):
        return self.client(CANVAS_LEFT + x, CANVAS_TOP + y)

    def shot(self):
        return self.display.screenshot(self.window)

    def canvas_pixel(self, shot, x, y):
        return shot.pixel(*self.canvas(x, y))

    def box_on_screen(self, shot, inside):
        """The box around the canvas point inside: the run of non-white
        pixels through it, horizontally and vertically."""
        x, y = inside

        def run(step_x, step_y):
            cx, cy = x, y
            while (0 < cx + step_x < CANVAS_WIDTH - 1 and 0 < cy + step_y < CANVAS_HEIGHT - 1
                   and self.canvas_pixel(shot, cx + step_x, cy + step_y) != WHITE):
                cx, cy = cx + step_x, cy + step_y
            return cx, cy

        left, _ = run(-1, 0)
        right, _ = run(1, 0)
        _, top = run(0, -1)
        _, bottom = run(0, 1)
        return left, top, right - left + 1, bottom - top + 1

    def box_problem(self, geometry, outline, outline_width=1):
        """What keeps the screen from showing a solid box at geometry with
        that outline, or None."""
        left, top, width, height = geometry
        centre = (left + width // 2, top + height // 2)
        shot = self.shot()
        measured = self.box_on_screen(shot, centre)
        if measured != geometry:
            return f"the box around {centre} is at {measured}"
        # Solid: no hatching inside, no dashes on the left edge.
        for x in range(left + outline_width, left + width - outline_width):
            if self.canvas_pixel(shot, x, centre[1]) != FILL:
                return f"canvas {(x, centre[1])} is {self.canvas_pixel(shot, x, centre[1])}"
        for x in range(left, left + outline_width):
            for y in range(top + 4, top + height - 4):
                if self.canvas_pixel(shot, x, y) != outline:
                    return (f"the outline at {(x, y)} is {self.canvas_pixel(shot, x, y)}, "
                            f"expected {outline}")
        return None

    def wait_for_box(self, geometry, what, outline, outline_width=1, settle=0.0):
        """Waits until the box is drawn, solid, at geometry; with settle, until
        it has stayed so for that long."""
        wait_for(lambda: self.box_problem(geometry, outline, outline_width), PATIENCE, what,
                 settle)

    def press_and_wait(self, x, y, watched, look, what):
        """Presses the left button at canvas x, y once every watched canvas
        point shows the colour look, and waits until the editor has handled
        the press, shown by a change at any of them: the editor reads the
        pointer position when it handles the press, so the pointer must not
        move before that."""
        self.display.move(*self.canvas(x, y))

        def looks(shot):
            return [self.canvas_pixel(shot, *p) == look for p in watched]

        wait_until(lambda: all(looks(self.shot())), PATIENCE, f"{look} before {what}")
        self.display.xdotool("mousedown", "1")
        wait_until(lambda: not all(looks(self.shot())), PATIENCE, what)

    def drag_by(self, dx, dy, steps, free=False, release=True):
        """Moves the pointer by dx, dy in steps, the button held; free holds
        Ctrl meanwhile, so that the drag snaps to nothing."""
        x, y = self.display.pointer()
        if free:
            self.display.xdotool("keydown", "ctrl")
        for i in range(1, steps + 1):
            self.display.move(x + dx * i // steps, y + dy * i // steps)
        if release:
            self.display.xdotool("mouseup", "1")
        if free:
            self.display.xdotool("keyup", "ctrl")


def new_window(display, known, what):
    def appeared():
        fresh = [w for w in display.windows() if w not in known]
        return fresh[0] if fresh else None

    return wait_until(appeared, PATIENCE, what)


def answer_modal(display, known, what, *actions):
    """Waits for a new window to take the keyboard focus, as a modal window
    does when it opens, sends it the actions (each a list of xdotool
    arguments) and waits until it has gone."""
    def focused():
        window = display.focus()
        return window if window not in known and window in display.windows() else None

    window = wait_until(focused, PATIENCE, what)
    log(f"{what}: window {window} {display.xdotool('getwindowname', window).strip()!r}")
    for action in actions:
        display.xdotool(*action)
    wait_until(lambda: window not in display.windows(), PATIENCE, f"{what} to close")
    return window


def percent(value, total):
    return value * 100 // total  # positive values: truncation toward zero


# Each run's environment, by its folder, for the editors a run starts again.
editor_environment_of = {}


def editor_environment(display, folder):
    env = dict(os.environ)
    for name in ("QT_QPA_PLATFORMTHEME", "XDG_CURRENT_DESKTOP", "XDG_SESSION_DESKTOP",
                 "DESKTOP_SESSION", "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID",
                 "WAYLAND_DISPLAY", "LANGUAGE", "SESSION_MANAGER"):
        env.pop(name, None)
    bin_dir = os.path.join(folder, "bin")
    home = os.path.join(folder, "home")
    runtime = os.path.join(folder, "runtime")
    os.makedirs(bin_dir)
    os.makedirs(home)
    os.makedirs(runtime, mode=0o700)
    opener = os.path.join(bin_dir, "xdg-open")
    with open(opener, "w") as out:
        out.write(FAKE_OPENER)
    os.chmod(opener, 0o755)
    env.update({
        "DISPLAY": display,
        "QT_QPA_PLATFORM": "xcb",
        "LC_ALL": "C.UTF-8",
        # The export asks the desktop to open temp.html. With no desktop
        # named, Qt hands the URL to the first xdg-open on PATH (or to
        # $BROWSER): here the fake above, which only records the request.
        "PATH": bin_dir + os.pathsep + os.environ.get("PATH", "/usr/bin:/bin"),
        "BROWSER": opener,
        "DEFAULT_BROWSER": opener,
        "TARVELIN_E2E_OPENED": os.path.join(folder, "opened.txt"),
        # The file dialog keeps its state under the user's configuration:
        # keep that, and everything else per user, inside the scratch folder.
        "HOME": home,
        "XDG_CONFIG_HOME": os.path.join(home, ".config"),
        "XDG_CACHE_HOME": os.path.join(home, ".cache"),
        "XDG_DATA_HOME": os.path.join(home, ".local", "share"),
        "XDG_RUNTIME_DIR": runtime,
        # No session bus: nothing to talk to, and no bus started for us.
        "DBUS_SESSION_BUS_ADDRESS": "unix:path=" + os.path.join(folder, "no-bus"),
        "NO_AT_BRIDGE": "1",
    })
    return env


def start_editor(arguments, folder, env):
    """Starts the editor in the folder, its output going to the runs' log
    beside it."""
    with open(os.path.join(os.path.dirname(folder), "editor.log"), "ab") as out:
        return subprocess.Popen(arguments, cwd=folder, env=env, stdin=subprocess.DEVNULL,
                                stdout=out, stderr=subprocess.STDOUT, preexec_fn=die_with_parent)


def main_window(display, editor_process, title=r"^Tarvelin \(alfa\)$", of_process=False):
    """Waits for the main window, its caption matching title, checks where it
    and its canvas are, and returns it with its Editor; with of_process, the
    window of that process among the editors on the display."""
    # The window with its caption; with no window manager there is no frame.
    def shown():
        if editor_process.poll() is not None:
            raise Failure(f"the editor exited with {editor_process.returncode} at start")
        found = display.windows(title)
        if of_process:
            out = display.xdotool("search", "--all", "--onlyvisible", "--pid", editor_process.pid,
                                  "--name", title, check=False)
            found = [int(w) for w in out.split()]
        return (found or [None])[0]

    main = wait_until(shown, 2 * PATIENCE, "the main window")
    log(f"main window {main}: {display.xdotool('getwindowname', main).strip()!r}")

    # The window is the menu bar over the 698 x 520 client area: it must be
    # 698 wide, and its height less 520 must be a plausible menu bar.
    x = y = width = height = None

    def misplaced():
        nonlocal x, y, width, height
        x, y, width, height = display.geometry(main)
        if (x, y) != (0, 0):
            return f"it is at {x}, {y}"
        if width != CLIENT_WIDTH or not 10 <= height - CLIENT_HEIGHT <= 60:
            return f"it is {width} x {height}"
        return None

    wait_for(misplaced, PATIENCE, f"the main window at 0, 0, {CLIENT_WIDTH} wide and "
             f"{CLIENT_HEIGHT} high below a menu bar")
    menu_height = height - CLIENT_HEIGHT
    editor = Editor(display, main, menu_height)

    # The client area does start right under the menu bar: the canvas's
    # one-pixel border lies exactly at client (202, 42) to (696, 518), white
    # inside, which leaves one row of the canvas area's frame at 519.
    def canvas_in_place():
        shot = editor.shot()
        border = [(0, 0), (CANVAS_WIDTH // 2, 0), (CANVAS_WIDTH - 1, 0), (0, 200),
                  (CANVAS_WIDTH - 1, 200), (CANVAS_WIDTH // 2, CANVAS_HEIGHT - 1)]
        inside = [(1, 1), (CANVAS_WIDTH - 2, 1), (1, CANVAS_HEIGHT - 2), (200, 200)]
        return (all(sum(editor.canvas_pixel(shot, *p)) < 150 for p in border) and
                all(editor.canvas_pixel(shot, *p) == WHITE for p in inside))

    wait_until(canvas_in_place, PATIENCE, "the canvas to be drawn at client (202, 42), 495 x 477")
    log(f"window {width} x {height}, menu bar {menu_height}, canvas in place")
    return main, editor


def quit_from_menu(display, editor):
    """"&Menü" with Alt+M, then "&Kilépés" with its access key; returns the
    windows there were before the menu opened."""
    if display.focus() != editor.window:
        display.click(*editor.client(100, 360))  # an empty spot of the panel
        wait_until(lambda: display.focus() == editor.window, PATIENCE,
                   "the main window to take the focus")
    known = set(display.windows())
    display.keys("alt+m")
    new_window(display, known, "the menu to open")
    display.keys("k")
    return known


def expect_exit(editor_process):
    """The editor ends with exit code 0 before the deadline."""
    try:
        code = editor_process.wait(PATIENCE)
    except subprocess.TimeoutExpired:
        raise Failure(f"the editor did not exit within {PATIENCE} s of \"Kilépés\"")
    if code != 0:
        raise Failure(f"the editor exited with {code}")


def expected_files(css_path, kept):
    """The style sheet and the page for the elements kept: (index, kind,
    box, content) each, with the new element's fill unless a fifth item
    gives another."""
    css = STYLE_SHEET_HEAD + "\n".join(
        STYLE_RULE.format(index=index, width=percent(box[2], CANVAS_WIDTH),
                          height=percent(box[3], CANVAS_HEIGHT),
                          left=percent(box[0], CANVAS_WIDTH), top=percent(box[1], CANVAS_HEIGHT),
                          fill=rest[0] if rest else "#A6CAF0")
        for index, _kind, box, _content, *rest in kept)
    page = (PAGE_HEAD.format(css=css_path) +
            "".join(PAGE_DIV.format(kind=kind, index=index, content=content)
                    for index, kind, _box, content, *_rest in kept) +
            PAGE_TAIL)
    return css, page


def check_files(css_path, folder, kept):
    """Reads both written files and compares them byte for byte; returns
    what was written, by path."""
    expected_css, expected_page = expected_files(css_path, kept)
    written = {}
    for path, expected in ((css_path, expected_css),
                           (os.path.join(folder, "temp.html"), expected_page)):
        with open(path, "rb") as out:
            written[path] = out.read()
        if written[path] != expected.encode():
            raise Failure(f"{os.path.basename(path)} differs:\n--- expected\n{expected}\n"
                          f"--- written\n{written[path].decode(errors='replace')}")
    return written


def export_with_dialogs(display, editor, css_path):
    """Presses "CSS", names the style sheet in the save dialog and closes
    the message box "Elmentve"."""
    known = set(display.windows())
    display.click(*editor.client(96 + 36, 313 + 12))
    known.add(answer_modal(display, known, "the save dialog",
                           ["type", "--delay", "15", css_path], ["key", "Return"]))
    answer_modal(display, known, "the message box", ["key", "Return"])


def save_layout(display, editor, path, keys="ctrl+s"):
    """Saves the layout with the keys, naming it in the save dialog."""
    known = set(display.windows())
    if display.focus() != editor.window:
        display.xdotool("windowfocus", "--sync", editor.window)
    display.keys(keys)
    answer_modal(display, known, "the layout's save dialog",
                 ["type", "--delay", "15", path], ["key", "Return"])


def add_box(display, editor, kind, what):
    """Types the kind into the kind list, presses "Hozzáadás" and waits for
    the new box."""
    display.click(*editor.client(14 + 60, 16 + 10))
    display.keys("ctrl+a")
    display.type(kind)
    display.click(*editor.client(14 + 77, 43 + 12))
    editor.wait_for_box(NEW_BOX, what, NEW_OUTLINE)


def expect_title(display, window, title):
    wait_until(lambda: display.xdotool("getwindowname", window).strip() == title, PATIENCE,
               f"the title {title!r}")


def saved_elements(path):
    """The slots of a saved layout: the kind of each, or None for a deleted
    one."""
    with open(path, encoding="utf-8") as saved:
        layout = json.load(saved)
    if layout.get("format") != "tarvelin-layout" or layout.get("version") != 2:
        raise Failure(f"{path} is no layout file: {layout.get('format')!r}")
    return [None if e.get("deleted") else e["kind"] for e in layout["elements"]]


def scenario(display, editor_process, folder):
    main, editor = main_window(display, editor_process)

    def add(kind, what):
        add_box(display, editor, kind, what)

    def drag(box, by, what):
        """Drags a box by its middle; the press hatches its fill. Ctrl is
        held, so that the box follows the pointer exactly and snaps to
        nothing: the run after this one snaps."""
        left, top, width, height = box
        middle = (left + width // 2, top + height // 2)
        editor.press_and_wait(*middle, [(x, middle[1]) for x in range(left + 3, left + width - 3)],
                              FILL, f"the press on {what} to be handled")
        editor.drag_by(*by, steps=4, free=True)
        moved = (left + by[0], top + by[1], width, height)
        editor.wait_for_box(moved, f"{what} to land at {moved}", NEW_OUTLINE)
        return moved

    def type_into(field, text):
        display.click(*editor.client(*field))
        display.keys("ctrl+a")
        display.type(text)

    def ment():
        display.click(*editor.client(14 + 33, 313 + 12))

    def expect_box(box, what, outline=NEW_OUTLINE, width=1):
        """The box is drawn at box and stays there."""
        editor.wait_for_box(box, f"{what} to stay at {box}", outline, width, SETTLE)

    x_field, y_field, name_field = (82 + 16, 74 + 10), (135 + 17, 74 + 10), (82 + 43, 155 + 10)

    # The typical use after a click on the empty canvas, which shows the page
    # body in the panel: add, drag, resize, type a name, "Ment". The name
    # goes in; the geometry the panel shows is not typed, so it undoes
    # nothing.
    display.click(*editor.canvas(300, 430))
    add(FIRST_KIND, "the first element's box")
    moved = drag(NEW_BOX, DRAG, "the first box")
    left, top, width, height = moved
    sizer = (left + width - HANDLE + HANDLE // 2, top + height - HANDLE + HANDLE // 2)
    editor.press_and_wait(*sizer, [(left, y) for y in range(top + 3, top + height - 3)],
                          NEW_OUTLINE, "the press on the sizer to be handled")
    editor.drag_by(*RESIZE, steps=5, free=True)
    editor.wait_for_box(RESIZED, f"the box to be resized to {RESIZED}", NEW_OUTLINE)
    type_into(name_field, NAME)
    ment()
    expect_box(RESIZED, "the first box after \"Ment\" with only its name typed")
    log(f"first element at {RESIZED} after add, drag, resize, name and \"Ment\"")

    # Two more elements; the second is dragged out of the third's way.
    add(OTHER_KIND, "the second element's box")
    drag(NEW_BOX, (SECOND_BOX[0] - NEW_BOX[0], SECOND_BOX[1] - NEW_BOX[1]), "the second box")
    add(OTHER_KIND, "the third element's box")
    log("second and third elements added")

    # With the third current, the first box is the one that follows a drag.
    drag(RESIZED, SECOND_DRAG, "the first box, not current")
    expect_box(NEW_BOX, "the third box, current before the drag")
    expect_box(SECOND_BOX, "the second box")
    log(f"the first box, not current, dragged to {REDRAGGED}")

    # A right press on the second box opens its popup; "Törlés" deletes it.
    left, top, width, height = SECOND_BOX
    middle = (left + width // 2, top + height // 2)
    display.move(*editor.canvas(*middle))
    known = set(display.windows())
    display.xdotool("mousedown", "3")
    popup = new_window(display, known, "the second box's popup menu to open")
    display.xdotool("mouseup", "3")
    display.keys("t")
    wait_until(lambda: popup not in display.windows(), PATIENCE, "the popup menu to close")
    wait_until(lambda: editor.canvas_pixel(editor.shot(), *middle) == WHITE, PATIENCE,
               "the second box to leave the canvas")
    expect_box(REDRAGGED, "the first box after the second was deleted")
    expect_box(NEW_BOX, "the third box after the second was deleted")
    log("the second box deleted from its own popup")

    # A short click selects the first element and fills the panel's fields
    # with its geometry; "Ment" applies the left typed into "X".
    left, top, width, height = REDRAGGED
    display.click(*editor.canvas(left + width // 2, top + height // 3))
    editor.wait_for_box(REDRAGGED, "the first box to be selected (thick red outline)",
                        SELECTED_OUTLINE, 3)
    type_into(x_field, str(FINAL[0]))
    ment()
    editor.wait_for_box(FINAL, f"the box to move to {FINAL}", SELECTED_OUTLINE, 3)
    log(f"first box moved to {FINAL} through the panel")

    # "CSS": the save dialog, then the message "Elmentve".
    css_path = os.path.join(folder, "oldal.css")
    export_with_dialogs(display, editor, css_path)

    # The request to open the page is the export's last step.
    opened_path = os.path.join(folder, "opened.txt")

    def recorded():
        if not os.path.exists(opened_path):
            return None
        with open(opened_path) as opened:
            text = opened.read()
        return text.split("\n")[:-1] if text.endswith("\n") else None

    requests = wait_until(recorded, PATIENCE, "the request to open temp.html")
    page_url = "file://" + os.path.join(folder, "temp.html")
    if requests != [page_url]:
        raise Failure(f"asked to open {requests}, expected [{page_url!r}]")

    # The deleted second element is left out; the others keep their ids.
    kept = ((1, FIRST_KIND, FINAL, ""), (3, OTHER_KIND, NEW_BOX, ""))
    written = check_files(css_path, folder, kept)
    log("style sheet and page as expected")

    # The box on screen agrees with the written rule: each measured edge,
    # give or take a pixel, gives the rule's percentage. Inside is the fill,
    # around it the white canvas (where the measured run ends). The message
    # box covered the canvas, and the editor takes a while to draw again
    # what it covered: the screen is looked at until it shows all this.
    first_rule = written[css_path].decode().split("#s3{")[0]
    rule = dict(re.findall(r"^(width|height|left|top): ?(-?\d+)%;$", first_rule, re.M))
    left, top, width, height = FINAL
    measured = None

    def unlike_the_rule():
        nonlocal measured
        shot = editor.shot()
        measured = editor.box_on_screen(shot, (left + width // 2, top + height // 2))
        for name, value, total in zip(("left", "top", "width", "height"), measured,
                                      (CANVAS_WIDTH, CANVAS_HEIGHT) * 2):
            if all(percent(v, total) != int(rule[name]) for v in (value - 1, value, value + 1)):
                return (f"box drawn at {measured}: its {name} {value} px is not "
                        f"{rule[name]}% of {total}")
        mx, my, mw, mh = measured
        for point in ((mx + 5, my + 5), (mx + mw - 6, my + 5), (mx + 5, my + mh - 6),
                      (mx + mw // 2, my + mh // 2)):
            if editor.canvas_pixel(shot, *point) != FILL:
                return (f"canvas {point} is {editor.canvas_pixel(shot, *point)}, expected the "
                        f"fill {FILL}")
        return None

    wait_for(unlike_the_rule, PATIENCE, "the box to be drawn where the style sheet puts it")
    log(f"box drawn at {measured}")

    # A right press during a drag opens the popup menu, which takes the left
    # release. The first move over the box afterwards ends the drag where it
    # was, without the click test (the box stays selected), and the box no
    # longer follows the pointer.
    left, top, width, height = FINAL
    centre = (left + width // 2, top + height // 2)
    editor.press_and_wait(*centre, [(x, centre[1]) for x in range(left + 4, left + width - 4)],
                          FILL, "the press on the box to start a drag")
    editor.drag_by(10, 0, steps=1, free=True, release=False)
    strayed = (left + 10, top, width, height)

    def dragged():
        # The hatched fill lets the canvas through: look at the left outline.
        shot = editor.shot()
        return (editor.canvas_pixel(shot, left + 11, centre[1]) == SELECTED_OUTLINE
                and editor.canvas_pixel(shot, left + 1, centre[1]) == WHITE)

    wait_until(dragged, PATIENCE, f"the dragged box to reach {strayed}")
    known = set(display.windows())
    display.xdotool("mousedown", "3")
    popup = new_window(display, known, "the popup menu to open")
    display.xdotool("mouseup", "3")
    display.xdotool("mouseup", "1")
    display.keys("Escape")
    wait_until(lambda: popup not in display.windows(), PATIENCE, "the popup menu to close")
    for step in range(1, 7):
        display.move(*editor.canvas(centre[0] + 10 + 8 * step, centre[1] + 5 * step))
    editor.wait_for_box(strayed, f"the drag to end at {strayed}, still selected",
                        SELECTED_OUTLINE, 3)
    time.sleep(0.3)
    display.move(*editor.canvas(centre[0] - 30, centre[1] - 30))
    editor.wait_for_box(strayed, "the box to stay when the pointer moves on", SELECTED_OUTLINE, 3,
                        SETTLE)
    log("a drag whose release went to the popup ended at the next move")

    # A click on the empty canvas makes the page body current and shows it;
    # "Ment" with a top typed then moves the body's hidden box, and no box
    # on the canvas.
    display.click(*editor.canvas(300, 430))
    editor.wait_for_box(strayed, "the box to be deselected by the canvas click", (0, 0, 0), 1)
    type_into(y_field, "350")
    ment()
    expect_box(strayed, "the box after a canvas click and \"Ment\"", (0, 0, 0), 1)
    log("a canvas click, then \"Ment\": no box moved")

    # Nothing is saved yet: quitting asks first, and Escape ("Mégse") keeps
    # the editor and the layout.
    known = quit_from_menu(display, editor)
    answer_modal(display, known, "the quit question", ["key", "Escape"])

    def gone_or_moved():
        if editor_process.poll() is not None:
            raise Failure(f"the editor exited with {editor_process.returncode} after \"Mégse\"")
        return editor.box_problem(strayed, (0, 0, 0), 1)

    wait_for(gone_or_moved, PATIENCE, "the editor to stay, with the box where it was", SETTLE)
    log("the quit question answered \"Mégse\": the editor stays")

    # Ctrl+S asks a name for the new layout; the title then names the file.
    save_layout(display, editor, os.path.join(folder, "terv"))
    expect_title(display, main, "terv.tarvelin – Tarvelin (alfa)")
    log("saved with Ctrl+S as terv.tarvelin")

    # Saved as it is, quitting asks nothing.
    quit_from_menu(display, editor)
    expect_exit(editor_process)
    log("quit with exit code 0, without a question, after the save")


def keyboard_scenario(display, editor_process, folder):
    """The editor with the keyboard alone, after one click into the kind
    list: two elements added, one moved and resized with the keys, the other
    deleted with Delete, the popup menu, "Beállitások" and the colour dialog
    opened, then an export and a quit."""
    main, editor = main_window(display, editor_process)

    def keys(*names):
        display.keys(*names)

    def back_to_main():
        # With no window manager a closed window leaves no one the focus.
        if display.focus() != main:
            display.xdotool("windowfocus", "--sync", main)

    def opened_and_closed(what, *actions):
        """The keys that open a window, then the actions that close it."""
        known = set(display.windows())
        keys(*what[1])
        window = new_window(display, known, what[0])
        log(f"{what[0]}: window {window} {display.xdotool('getwindowname', window).strip()!r}")
        for action in actions:
            display.xdotool(*action)
        wait_until(lambda: window not in display.windows(), PATIENCE, f"{what[0]} to close")
        back_to_main()

    display.click(*editor.client(14 + 60, 16 + 10))
    keys("ctrl+a")
    display.type(OTHER_KIND)
    # Shift+Tab from the kind list reaches "Hozzáadás"; Space presses it.
    keys("shift+Tab", "space")
    editor.wait_for_box(NEW_BOX, "the first element's box", NEW_OUTLINE)
    keys("space")
    time.sleep(0.3)
    # Shift+Tab from "Hozzáadás" comes round to the canvas, last in the order.
    keys("shift+Tab")
    moved = (NEW_BOX[0] + 150, NEW_BOX[1] + 20, NEW_BOX[2] + 20, NEW_BOX[3] + 5)
    keys(*["shift+Right"] * 15, *["shift+Down"] * 2, *["ctrl+shift+Right"] * 2,
         *["ctrl+Down"] * 5)
    editor.wait_for_box(moved, f"the second box to be moved and resized to {moved}", NEW_OUTLINE)
    editor.wait_for_box(NEW_BOX, "the first box to stay where it was born", NEW_OUTLINE,
                        settle=SETTLE)
    log(f"two elements added; the second moved and resized to {moved} with the keys")

    # Ctrl+Page Up steps to the first, selected; Delete takes it off the
    # canvas; Ctrl+Page Down steps back to the second.
    keys("ctrl+Prior")
    editor.wait_for_box(NEW_BOX, "the first box to be selected", SELECTED_OUTLINE, 3)
    keys("Delete")
    middle = (NEW_BOX[0] + NEW_BOX[2] // 2, NEW_BOX[1] + NEW_BOX[3] // 2)
    wait_until(lambda: editor.canvas_pixel(editor.shot(), *middle) == WHITE, PATIENCE,
               "the first box to leave the canvas")
    keys("ctrl+Next")
    editor.wait_for_box(moved, "the second box to be selected", SELECTED_OUTLINE, 3)
    log("the first deleted with Delete; the second current again")

    opened_and_closed(("the popup menu from Shift+F10", ["shift+F10"]), ["key", "Escape"])
    # Return opens "Beállitások" on "Ok": Tab to "Doboz tartalma", type, back
    # to "Ok" and press it.
    opened_and_closed(("Beállitások from Return", ["Return"]),
                      ["key", "Tab"], ["type", "--delay", "15", "tartalom"],
                      ["key", "shift+Tab"], ["key", "space"])
    # Tab from the canvas comes round to "Hozzáadás"; the swatch is the ninth
    # stop, after H. Escape cancels the colour dialog, which leaves the fill.
    keys(*["Tab"] * 9)
    opened_and_closed(("the colour dialog from the swatch", ["space"]), ["key", "Escape"])
    editor.wait_for_box(moved, "the second box to keep its fill", SELECTED_OUTLINE, 3, SETTLE)
    log("the popup menu, \"Beállitások\" and the colour dialog opened from the keyboard")

    # "CSS" is four stops back from the swatch.
    css_path = os.path.join(folder, "billentyu.css")
    known = set(display.windows())
    keys(*["shift+Tab"] * 4, "space")
    known.add(answer_modal(display, known, "the save dialog",
                           ["type", "--delay", "15", css_path], ["key", "Return"]))
    answer_modal(display, known, "the message box", ["key", "Return"])
    back_to_main()
    check_files(css_path, folder, ((2, OTHER_KIND, moved, "tartalom"),))
    log("style sheet and page as expected")

    # The export saved nothing: quitting asks, and Return takes the default
    # answer, "Mentés", which asks a name for the new layout, saves and quits.
    known = quit_from_menu(display, editor)
    known.add(answer_modal(display, known, "the quit question", ["key", "Return"]))
    answer_modal(display, known, "the layout's save dialog",
                 ["type", "--delay", "15", os.path.join(folder, "billentyu.tarvelin")],
                 ["key", "Return"])
    expect_exit(editor_process)
    if saved_elements(os.path.join(folder, "billentyu.tarvelin")) != [None, OTHER_KIND]:
        raise Failure("billentyu.tarvelin does not hold the layout quit with")
    log("quit with exit code 0 after \"Mentés\" in the quit question")


MAGENTA = (255, 0, 255)
BLACK = (0, 0, 0)


def later_scenario(display, editor_process, folder):
    """What came after the first two runs: a drag that snaps to another box,
    its guide seen while it holds and gone after the release, and a drag
    with Ctrl held that snaps to nothing; Ctrl+Z and Ctrl+Shift+Z, then the
    two entries of "Szerkesztés"; the redo keys in a text field, which leave
    the layout; typing in "X" kept through a sideways drag, which is a click;
    a colour chosen for one box and "Mégse" for the next, which keeps its
    fill; then an export and a quit."""
    main, editor = main_window(display, editor_process)
    swatch = (82 + 43, 128 + 10)
    x_field, name_field = (82 + 16, 74 + 10), (82 + 43, 155 + 10)

    def add(what):
        add_box(display, editor, OTHER_KIND, what)

    def press(box, what):
        left, top, width, height = box
        middle = (left + width // 2, top + height // 2)
        editor.press_and_wait(*middle, [(x, middle[1]) for x in range(left + 3, left + width - 3)],
                              FILL, what)

    def guide_problem(x, shown):
        """What keeps the screen from showing (or no longer showing) a
        vertical guide at canvas x, from the top of the canvas to its foot."""
        shot = editor.shot()
        for y in (3, 100, 300, CANVAS_HEIGHT - 8):
            magenta = editor.canvas_pixel(shot, x, y) == MAGENTA
            if magenta != shown:
                return f"canvas {(x, y)} is {editor.canvas_pixel(shot, x, y)}"
        return None

    # The first box, dragged with Ctrl held, lands exactly where the pointer
    # takes it, though the canvas's centre line lies 3 px off.
    first = (250, 40, 80, 150)
    add("the first element's box")
    press(NEW_BOX, "the press on the first box")
    editor.drag_by(first[0] - NEW_BOX[0], first[1] - NEW_BOX[1], steps=4, free=True)
    editor.wait_for_box(first, f"the first box to land at {first}, unsnapped", NEW_OUTLINE)

    # The second box, dragged to 3 px right of the first's left edge, snaps
    # to it: a guide runs along it across the whole canvas, over the boxes,
    # while the button is held, and goes at the release.
    add("the second element's box")
    press(NEW_BOX, "the press on the second box")
    editor.drag_by(first[0] + 3 - NEW_BOX[0], 260 - NEW_BOX[1], steps=4, release=False)
    wait_for(lambda: guide_problem(first[0], True), PATIENCE,
             f"a guide along x {first[0]} while the second box holds to it")
    display.xdotool("mouseup", "1")
    second = (first[0], 260, 80, 150)
    editor.wait_for_box(second, f"the second box to land snapped at {second}", NEW_OUTLINE)
    wait_for(lambda: guide_problem(first[0], False), PATIENCE, "the guide to go at the release")
    log(f"a drag snapped to {second}, with its guide while held")

    # With Ctrl held it goes 3 px right and down, as the pointer does (3 px
    # on both axes: no click).
    press(second, "the press on the second box again")
    editor.drag_by(3, 3, steps=1, free=True)
    freed = (second[0] + 3, second[1] + 3, 80, 150)
    editor.wait_for_box(freed, f"the second box to go to {freed} with Ctrl held", NEW_OUTLINE)
    log(f"a drag with Ctrl held went to {freed}")

    # Ctrl+Z takes that drag back and Ctrl+Shift+Z makes it again; then the
    # menu's "Visszavonás" (its first entry) and "Újra" (its second) do the
    # same.
    steps = (("ctrl+z",), second, "Ctrl+Z"), (("ctrl+shift+z",), freed, "Ctrl+Shift+Z"), \
        (("alt+s", "Return"), second, "Szerkesztés, Visszavonás"), \
        (("alt+s", "Down", "Return"), freed, "Szerkesztés, Újra")
    for keys, box, name in steps:
        display.keys(*keys)
        editor.wait_for_box(box, f"{name} to put the second box at {box}", NEW_OUTLINE)
        log(f"{name}: the second box at {box}")

    # In a text field the redo keys are the field's: the layout stays.
    display.keys("ctrl+z")
    editor.wait_for_box(second, "Ctrl+Z to put the second box back", NEW_OUTLINE)
    display.click(*editor.client(*name_field))
    display.type("nev")
    display.keys("ctrl+y", "ctrl+shift+z")
    editor.wait_for_box(second, "the second box to stay through the redo keys in a field",
                        NEW_OUTLINE, settle=SETTLE)
    log("the redo keys in a text field left the layout")

    # "X" typed, then a drag straight sideways, which is a click: the panel
    # shows the element again and keeps the typing, which "Ment" applies.
    display.click(*editor.client(*x_field))
    display.keys("ctrl+a")
    display.type("30")
    press(second, "the press on the second box for a sideways drag")
    editor.drag_by(60, 0, steps=3, free=True)
    editor.wait_for_box((second[0] + 60, second[1], 80, 150),
                        "the sideways drag to select the box", SELECTED_OUTLINE, 3)
    display.click(*editor.client(14 + 33, 313 + 12))
    typed = (30, second[1], 80, 150)
    editor.wait_for_box(typed, f"\"Ment\" to apply the typing kept: {typed}", SELECTED_OUTLINE, 3)
    log(f"typing kept through a sideways drag; \"Ment\" moved the box to {typed}")

    # A colour confirmed for the second box (the dialog's black); then "Mégse"
    # for the first, which keeps its fill.
    def opened_and_closed(what, key):
        known = set(display.windows())
        display.click(*editor.client(*swatch))
        window = new_window(display, known, what)
        display.keys(key)
        wait_until(lambda: window not in display.windows(), PATIENCE, f"{what} to close")
        if display.focus() != main:
            display.xdotool("windowfocus", "--sync", main)

    opened_and_closed("the colour dialog for the second box", "Return")
    middle = (typed[0] + 40, typed[1] + 75)
    wait_until(lambda: editor.canvas_pixel(editor.shot(), *middle) == BLACK, PATIENCE,
               "the second box to be filled black")
    press(first, "the press on the first box")
    display.xdotool("mouseup", "1")
    opened_and_closed("the colour dialog for the first box", "Escape")
    editor.wait_for_box(first, "the first box to keep its fill after \"Mégse\"",
                        SELECTED_OUTLINE, 3, SETTLE)
    log("a colour confirmed for one box; \"Mégse\" kept the other's fill")

    css_path = os.path.join(folder, "kesobbi.css")
    export_with_dialogs(display, editor, css_path)
    check_files(css_path, folder,
                ((1, OTHER_KIND, first, ""), (2, OTHER_KIND, typed, "", "#000000")))
    log("style sheet and page as expected")
    # "Elvetés", by its access key, quits without saving.
    known = quit_from_menu(display, editor)
    answer_modal(display, known, "the quit question", ["key", "alt+e"])
    expect_exit(editor_process)
    if any(name.endswith(".tarvelin") for name in os.listdir(folder)):
        raise Failure(f"a layout was saved after \"Elvetés\": {os.listdir(folder)}")
    log("quit with exit code 0 after \"Elvetés\", nothing saved")


def files_scenario(display, editor_process, folder):
    """The layout files the earlier runs saved: the mouse run's named on the
    command line opens at start, in the window's title too, and exports as
    it was; Ctrl+O then opens the keyboard run's, an add marks it changed,
    Ctrl+S saves it without a question, and quitting asks nothing."""
    main, editor = main_window(display, editor_process,
                               r"^terv\.tarvelin – Tarvelin \(alfa\)$")
    strayed = (FINAL[0] + 10, FINAL[1], FINAL[2], FINAL[3])
    editor.wait_for_box(strayed, "the first box of the layout opened at start", BLACK, 1)
    editor.wait_for_box(NEW_BOX, "the third box of the layout opened at start", BLACK, 1)
    log("the layout named on the command line is shown")

    css_path = os.path.join(folder, "megnyitott.css")
    export_with_dialogs(display, editor, css_path)
    check_files(css_path, folder, ((1, FIRST_KIND, strayed, ""), (3, OTHER_KIND, NEW_BOX, "")))
    log("its export is as the layout's")

    keyboard_layout = os.path.join(folder, os.pardir, "keyboard", "billentyu.tarvelin")
    known = set(display.windows())
    if display.focus() != main:
        display.xdotool("windowfocus", "--sync", main)
    display.keys("ctrl+o")
    answer_modal(display, known, "the layout's open dialog",
                 ["type", "--delay", "15", os.path.abspath(keyboard_layout)], ["key", "Return"])
    expect_title(display, main, "billentyu.tarvelin – Tarvelin (alfa)")
    moved = (NEW_BOX[0] + 150, NEW_BOX[1] + 20, NEW_BOX[2] + 20, NEW_BOX[3] + 5)
    editor.wait_for_box(moved, "the keyboard run's box, opened with Ctrl+O", SELECTED_OUTLINE, 3)
    # Where only the old layout had a box.
    gone = (strayed[0] + strayed[2] - 10, strayed[1] + strayed[3] - 10)
    wait_until(lambda: editor.canvas_pixel(editor.shot(), *gone) == WHITE, PATIENCE,
               "the old layout's box to leave the canvas")
    log("Ctrl+O opened the keyboard run's layout")

    add_box(display, editor, OTHER_KIND, "an added box")
    expect_title(display, main, "billentyu.tarvelin* – Tarvelin (alfa)")
    display.xdotool("windowfocus", "--sync", main)
    display.keys("ctrl+s")
    expect_title(display, main, "billentyu.tarvelin – Tarvelin (alfa)")
    if saved_elements(keyboard_layout) != [None, OTHER_KIND, OTHER_KIND]:
        raise Failure("Ctrl+S did not save the added element")
    log("an add marked the title, Ctrl+S saved to the file and cleared the mark")

    quit_from_menu(display, editor)
    expect_exit(editor_process)
    log("quit with exit code 0, without a question")


def clipboard_scenario(display, editor_process, folder):
    """Two editors on one display: an element added and moved in the first
    is copied with Ctrl+C; a second editor, started meanwhile in a folder of
    its own, pastes it twice with Ctrl+V, the second paste a step further,
    and exports; its files hold both, with the kind and size copied. Each
    editor then quits, saving its layout when asked."""
    main, first = main_window(display, editor_process)
    add_box(display, first, FIRST_KIND, "the element in the first editor")
    # Shift+Tab from "Hozzáadás" comes round to the canvas.
    display.keys("shift+Tab", *["shift+Right"] * 10, *["shift+Down"] * 5)
    copied = (NEW_BOX[0] + 100, NEW_BOX[1] + 50, NEW_BOX[2], NEW_BOX[3])
    first.wait_for_box(copied, f"the element moved to {copied}", NEW_OUTLINE)
    display.keys("ctrl+c")
    log(f"the element at {copied} copied in the first editor")

    second_folder = os.path.join(os.path.dirname(folder), "clipboard-second")
    os.makedirs(second_folder)
    second_process = start_editor(editor_process.args, second_folder,
                                  editor_environment(display.env["DISPLAY"], second_folder))
    try:
        second_main, second = main_window(display, second_process, of_process=True)
        if second_main == main:
            raise Failure("the second editor showed no window of its own")
        # A click on the empty canvas gives it the keyboard: at start the kind
        # list has it, and there Ctrl+V pastes text.
        display.click(*second.canvas(400, 30))
        wait_until(lambda: display.focus() == second_main, PATIENCE,
                   "the second editor to take the focus")
        display.keys("ctrl+v")
        pasted = (copied[0] + 10, copied[1] + 10, copied[2], copied[3])
        second.wait_for_box(pasted, f"the paste in the second editor at {pasted}", NEW_OUTLINE)
        log(f"pasted in the second editor at {pasted}")
        display.keys("ctrl+v")
        further = (copied[0] + 20, copied[1] + 20, copied[2], copied[3])

        css_path = os.path.join(second_folder, "masolt.css")
        export_with_dialogs(display, second, css_path)
        check_files(css_path, second_folder,
                    ((1, FIRST_KIND, pasted, ""), (2, FIRST_KIND, further, "")))
        log("the second editor's style sheet and page hold both pastes")

        for editor, process, name, where in ((second, second_process, "second", second_folder),
                                             (first, editor_process, "first", folder)):
            known = quit_from_menu(display, editor)
            known.add(answer_modal(display, known, f"the {name} editor's quit question",
                                   ["key", "Return"]))
            answer_modal(display, known, f"the {name} editor's save dialog",
                         ["type", "--delay", "15", os.path.join(where, "terv.tarvelin")],
                         ["key", "Return"])
            expect_exit(process)
            log(f"the {name} editor quit with exit code 0 after saving its layout")
        with open(os.path.join(second_folder, "terv.tarvelin")) as saved:
            kept = [(e["kind"], e["left"], e["top"], e["width"], e["height"])
                    for e in json.load(saved)["elements"]]
        if kept != [(FIRST_KIND, *pasted), (FIRST_KIND, *further)]:
            raise Failure(f"the second editor's layout file holds {kept}")
        log("the second editor's layout file holds both pastes")
    finally:
        stop(second_process)


def recovery_scenario(display, editor_process, folder):
    """A copy written after an add outlives a SIGKILL, is offered at the next
    start and restored there; SIGTERM keeps it, and "Később" leaves it."""
    copies = os.path.join(folder, "home", ".local", "state", "tarvelin", "recovery")

    def copy_files():
        try:
            return sorted(n for n in os.listdir(copies) if n.endswith(".tarvelin"))
        except FileNotFoundError:
            return []

    def restart():
        return start_editor(editor_process.args, folder, editor_environment_of[folder])

    def answer_offer(process, key):
        """The offer, a box titled "Tarvelin" of the new editor, answered."""
        def offer():
            if process.poll() is not None:
                raise Failure(f"the editor exited with {process.returncode} at start")
            out = display.xdotool("search", "--all", "--onlyvisible", "--pid", process.pid,
                                  "--name", "^Tarvelin$", check=False)
            return ([int(w) for w in out.split()] or [None])[0]

        box = wait_until(offer, 2 * PATIENCE, "the recovery copy's offer")
        display.xdotool("windowfocus", "--sync", box)
        display.keys(key)
        wait_until(lambda: box not in display.windows(), PATIENCE, "the offer to close")

    main, editor = main_window(display, editor_process)
    add_box(display, editor, FIRST_KIND, "the element added")
    wait_until(copy_files, PATIENCE, "the recovery copy to be written")
    editor_process.kill()
    editor_process.wait(PATIENCE)
    log(f"killed with SIGKILL after its copy {copy_files()} was written")

    restored = restart()
    try:
        answer_offer(restored, "Return")
        main, editor = main_window(display, restored, of_process=True)
        css_path = os.path.join(folder, "visszaallitott.css")
        export_with_dialogs(display, editor, css_path)
        check_files(css_path, folder, ((1, FIRST_KIND, NEW_BOX, ""),))
        log("the next editor offered the copy, and the layout it restored exports the element")

        restored.terminate()
        try:
            code = restored.wait(PATIENCE)
        except subprocess.TimeoutExpired:
            raise Failure("the editor did not end on SIGTERM")
        if code != 0:
            raise Failure(f"the editor ended with {code} on SIGTERM")
        if len(copy_files()) != 1:
            raise Failure(f"after SIGTERM the recovery folder holds {copy_files()}")
        log("SIGTERM ended the editor with exit code 0, keeping the copy")
    finally:
        stop(restored)

    later = restart()
    try:
        answer_offer(later, "Escape")
        main, editor = main_window(display, later, of_process=True)
        quit_from_menu(display, editor)
        expect_exit(later)
        if len(copy_files()) != 1:
            raise Failure(f"after \"Később\" the recovery folder holds {copy_files()}")
        log("\"Később\" kept the copy, and the empty layout quit without a question")
    finally:
        stop(later)


# A box small enough that its plus lies just below its middle, 13 pixels down
# in the same column.
SMALL_BOX = (20, 20, 60, 60)


def write_small_box_layout(path, boxes=((SMALL_BOX, "#A6CAF0"),)):
    """A layout file as the editor saves one, in its first version, holding
    the boxes with their fills: SMALL_BOX unless told."""
    def element(kind, box, alignment="", fill="#A6CAF0"):
        left, top, width, height = box
        return {"kind": kind, "left": left, "top": top, "width": width, "height": height,
                "fill": fill, "name": "", "alignment": alignment, "content": "",
                "extraCode": "", "picture": None, "earlierPictures": [], "mark": "never"}

    page = {key: "" for key in ("fontName", "fontSize", "backgroundPicture", "pictureRepeat",
                                "marginLeft", "marginRight", "marginTop", "marginBottom",
                                "title", "documentType", "encoding")}
    page.update({key: "#000000" for key in ("textColor", "backgroundColor", "linkColor",
                                            "visitedLinkColor", "hoverLinkColor",
                                            "activeLinkColor")})
    page.update(bold=False, italic=False, underline=False)
    layout = {"format": "tarvelin-layout", "version": 1,
              "canvas": {"width": CANVAS_WIDTH, "height": CANVAS_HEIGHT}, "page": page,
              "body": element("Hello World", NEW_BOX, "alClient"),
              "elements": [element(OTHER_KIND, box, fill=fill) for box, fill in boxes]}
    with open(path, "w", encoding="utf-8") as out:
        json.dump(layout, out, ensure_ascii=False, indent=4)


def opened_click_scenario(display, editor_process, folder):
    """The first click on a layout the editor opened at start: a quick click
    in the middle of a small box reaches the box, which is selected, and not
    the plus just below it; a click on the plus opens "Beállitások", so that
    the window is known to be seen when it opens."""
    main, editor = main_window(display, editor_process,
                               r"^kicsi\.tarvelin – Tarvelin \(alfa\)$")
    left, top, width, height = SMALL_BOX

    def settings():
        return display.windows("^Beállitások$")

    def quick_click(x, y):
        # As a hand clicks: the pointer comes to rest, and a moment later the
        # button goes down and up again at once.
        display.move(*editor.canvas(x, y))
        time.sleep(0.05)
        display.xdotool("click", "1")

    def selected_and_nothing_opened():
        if settings():
            raise Failure("a click in the middle of the box opened \"Beállitások\"")
        shot = editor.shot()
        # Measured down a column left of the plus, whose white cross would
        # end the run.
        measured = editor.box_on_screen(shot, (left + 5, top + height // 2))
        if measured != SMALL_BOX:
            return f"the box is at {measured}"
        for x in range(left, left + 3):
            for y in range(top + 4, top + height - 4):
                if editor.canvas_pixel(shot, x, y) != SELECTED_OUTLINE:
                    return f"the outline at {(x, y)} is {editor.canvas_pixel(shot, x, y)}"
        return None

    quick_click(left + width // 2, top + height // 2)
    wait_for(selected_and_nothing_opened, PATIENCE,
             "the box to be selected by the click in its middle", settle=1.0)
    log("the first click, in the middle of the box, selected it and opened nothing")

    plus = (left + width - 2 * HANDLE + HANDLE // 2, top + height - HANDLE + HANDLE // 2)
    quick_click(*plus)
    window = wait_until(lambda: (settings() or [None])[0], PATIENCE,
                        "\"Beállitások\" from the plus")
    # It opens on "Ok", which Space presses; the texts stay as they were.
    wait_until(lambda: display.focus() == window, PATIENCE,
               "\"Beállitások\" to take the keyboard")
    display.keys("space")
    wait_until(lambda: window not in display.windows(), PATIENCE, "\"Beállitások\" to close")
    log("a click on the plus opened \"Beállitások\"")
    display.xdotool("windowfocus", "--sync", main)
    quit_from_menu(display, editor)
    expect_exit(editor_process)
    log("quit with exit code 0, without a question")


# The group run's layout: A and B overlap, B on top; C lies apart.
GROUP_A, GROUP_B, GROUP_C = (40, 40, 100, 100), (100, 100, 100, 100), (350, 350, 60, 60)
GROUP_A_FILL, GROUP_B_FILL = (224, 160, 160), (160, 224, 160)


def group_scenario(display, editor_process, folder):
    """Several boxes at once: two boxes marked by a click each are dragged
    together by one of them, and the third stays; then one of the two is
    restacked with Home, End and Page Up on the canvas, the place where they
    overlap showing whichever lies on top; Ctrl+S keeps that stacking in the
    file."""
    main, editor = main_window(display, editor_process,
                               r"^csoport\.tarvelin – Tarvelin \(alfa\)$")

    def quick_click(x, y):
        display.move(*editor.canvas(x, y))
        time.sleep(0.05)
        display.xdotool("click", "1")

    def shows(points):
        """What keeps the canvas from showing each colour at its point."""
        shot = editor.shot()
        for (x, y), colour in points:
            if editor.canvas_pixel(shot, x, y) != colour:
                return f"canvas {(x, y)} is {editor.canvas_pixel(shot, x, y)}, expected {colour}"
        return None

    def marked(box):
        # The 3-pixel red outline, on the box's left edge below any overlap.
        left, top, _, height = box
        return [((left + i, top + height - 8), SELECTED_OUTLINE) for i in range(3)]

    wait_for(lambda: shows([((60, 60), GROUP_A_FILL), ((170, 170), GROUP_B_FILL),
                            ((120, 120), GROUP_B_FILL)]), PATIENCE, "the three boxes")
    quick_click(60, 60)
    wait_for(lambda: shows(marked(GROUP_A)), PATIENCE, "the first box to be marked")
    quick_click(170, 170)
    wait_for(lambda: shows(marked(GROUP_A) + marked(GROUP_B)), PATIENCE,
             "both boxes to be marked")
    log("two boxes marked by a click each")

    # A drag of the second moves both, Ctrl held so that nothing snaps.
    by = (60, 120)
    # The press waits until the editor has taken it: it reads where the
    # pointer is then.
    editor.press_and_wait(170, 170, [(x, 170) for x in range(143, 197)], GROUP_B_FILL,
                          "the press on the second box")
    editor.drag_by(*by, steps=6, free=True)
    a = (GROUP_A[0] + by[0], GROUP_A[1] + by[1], 100, 100)
    b = (GROUP_B[0] + by[0], GROUP_B[1] + by[1], 100, 100)
    # Both still marked, the first whole where it went, the second over it,
    # where the first was empty canvas, and the third where it was.
    wait_for(lambda: shows(marked(a) + marked(b) + [
        ((a[0] + 10, a[1] + 10), GROUP_A_FILL), ((b[0] + 70, b[1] + 70), GROUP_B_FILL),
        ((b[0] + 20, b[1] + 20), GROUP_B_FILL), ((60, 60), WHITE),
        ((GROUP_C[0] + 30, GROUP_C[1] + 30), FILL)]), PATIENCE,
        f"the two boxes to be dragged to {a[:2]} and {b[:2]} together", settle=SETTLE)
    log(f"the two marked boxes dragged together to {a[:2]} and {b[:2]}")

    # A click on the empty canvas unmarks them; a click on the first makes
    # it the one the keys restack. Where they overlap shows the one on top.
    overlap = (b[0] + 20, b[1] + 20)
    quick_click(400, 40)
    quick_click(a[0] + 10, a[1] + 10)
    wait_for(lambda: shows(marked(a) + [((b[0], b[1] + 90), (0, 0, 0))]), PATIENCE,
             "the first box alone to be marked")
    for key, on_top, what in (("Home", GROUP_A_FILL, "the first box brought to the top"),
                              ("End", GROUP_B_FILL, "the first box sent to the bottom"),
                              ("Prior", GROUP_A_FILL, "the first box one step up")):
        display.keys(key)
        wait_for(lambda: shows([(overlap, on_top)]), PATIENCE, what)
        log(f"{key}: {what}")

    path = os.path.join(folder, "csoport.tarvelin")
    display.keys("ctrl+s")

    def saved_stacking():
        with open(path, encoding="utf-8") as saved:
            layout = json.load(saved)
        return layout.get("version"), layout.get("stacking")

    wait_until(lambda: saved_stacking() == (2, [2, 1, 3]), PATIENCE,
               "the file to keep the stacking [2, 1, 3]")
    log("saved with Ctrl+S: the file keeps the stacking")
    quit_from_menu(display, editor)
    expect_exit(editor_process)
    log("quit with exit code 0, without a question")


def install(cmake, build, prefix):
    """Installs the build under prefix; returns the installed program."""
    result = subprocess.run([cmake, "--install", build, "--prefix", prefix], capture_output=True,
                            text=True)
    if result.returncode != 0:
        raise Failure(f"cmake --install failed: {result.stderr.strip() or result.stdout.strip()}")
    log(f"installed into {prefix}")
    return os.path.join(prefix, "bin", "tarvelin")


def main(argv):
    if len(argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    cmake, build = argv[1], os.path.abspath(argv[2])
    for tool in ("xdotool", "xwd"):
        if shutil.which(tool) is None:
            print(f"FAIL: {tool} is not installed (scripts/setup.sh installs it)")
            return 1

    def terminated(signum, _frame):
        raise Failure(f"stopped by signal {signum}")

    signal.signal(signal.SIGTERM, terminated)
    signal.signal(signal.SIGALRM, lambda *_: terminated("SIGALRM (overall time limit)", None))
    # Before ctest's own limit, so that a stuck run still reports the step
    # and leaves a screenshot.
    signal.alarm(12 * PATIENCE)

    server = editor_process = display = None
    folder = tempfile.mkdtemp(prefix="tarvelin-e2e-")
    editor_log = os.path.join(folder, "editor.log")
    try:
        try:
            server, name = start_xvfb(os.path.join(folder, "xvfb.log"))
        except Skip as reason:
            print(f"SKIP: {reason}")
            return SKIP
        log(f"Xvfb on {name}")
        display = Display(name)
        executable = install(cmake, build, os.path.join(folder, "prefix"))
        for run, play, arguments in (("mouse", scenario, []),
                                     ("keyboard", keyboard_scenario, []),
                                     ("later", later_scenario, []),
                                     ("files", files_scenario, ["terv.tarvelin"]),
                                     ("clipboard", clipboard_scenario, []),
                                     ("recovery", recovery_scenario, []),
                                     ("opened", opened_click_scenario, ["kicsi.tarvelin"]),
                                     ("group", group_scenario, ["csoport.tarvelin"])):
            # Each run starts the editor afresh in an empty folder of its
            # own; the files run, with the layout the mouse run saved, and
            # the opened run with one written for it.
            workplace = os.path.join(folder, run)
            os.makedirs(workplace)
            if run == "opened":
                write_small_box_layout(os.path.join(workplace, *arguments))
            elif run == "group":
                write_small_box_layout(os.path.join(workplace, *arguments),
                                       ((GROUP_A, "#E0A0A0"), (GROUP_B, "#A0E0A0"),
                                        (GROUP_C, "#A6CAF0")))
            elif arguments:
                shutil.copy(os.path.join(folder, "mouse", "terv.tarvelin"), workplace)
            log(f"the {run} run")
            editor_environment_of[workplace] = editor_environment(name, workplace)
            editor_process = start_editor([executable, *arguments], workplace,
                                          editor_environment_of[workplace])
            play(display, editor_process, workplace)
        print(f"PASS in {time.monotonic() - STARTED:.1f} s")
        return 0
    except Failure as failure:
        print(f"FAIL: {failure}")
        if editor_process is not None and editor_process.poll() is not None:
            print(f"the editor has exited with {editor_process.returncode}")
        if server is not None and server.poll() is not None:
            print(f"Xvfb has exited with {server.returncode}")
        if display is not None:
            # Windows mapped after the main window show as black here.
            path = os.path.abspath("e2e_failure.png")
            try:
                Image(display.run("xwd", "-silent", "-root").stdout).save_png(path)
                print(f"screen saved to {path}")
            except Exception as error:  # the diagnosis must not hide the failure
                print(f"(no screenshot: {error})")
        return 1
    finally:
        signal.alarm(0)
        stop(editor_process)
        stop(server)
        if os.path.exists(editor_log):
            with open(editor_log, errors="replace") as out:
                text = out.read().strip()
            if text:
                print("editor output:\n" + text)
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
