#!/usr/bin/env python3
"""The product end to end, as a user meets it: the installed program folder on a private X server
with a compositing manager, the updater as the entry point, the preloaded virtual unit in place of
the hardware, and real input events (xdotool). Every step acts, then checks the unit's state in the
virtual unit's trace (never the editor's own view of it), then saves a screenshot.

    e2e.py <build folder> <day> [<day> ...]     days: see DAYS; "all" runs every day

Each day writes <build>/e2e/<day>/ (screenshots, trace, program output, steps.json) and then
rewrites <build>/e2e/gallery.html from every day found there.
"""
import configparser
import ctypes
import ctypes.util
import html
import json
import os
import shutil
import signal
import struct
import subprocess
import sys
import time
import wave

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.dont_write_bytecode = True  # nothing of a test run lands in the source tree
sys.path.insert(0, os.path.join(SOURCE, "scripts"))
import vutrace  # noqa: E402

EDITOR_NAME = "Zenvo Kap Pro"
SCREEN = "1400x900x24"


class StepFailed(Exception):
    pass


def wait_for(what, condition, seconds=10.0):
    """Polls condition() until it gives a true value, which it returns; fails after the time-out."""
    deadline = time.monotonic() + seconds
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() >= deadline:
            raise StepFailed("timed out waiting for " + what)
        time.sleep(0.1)


# ---- the X server and the user's hands ----

class XClientMessageEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]


class XEvent(ctypes.Union):
    _fields_ = [("xclient", XClientMessageEvent), ("pad", ctypes.c_long * 24)]


class Display:
    """Xvfb on a free display number, with xcompmgr so translucent frameless windows show as on a
    desktop instead of black."""

    def __init__(self):
        read, write = os.pipe()
        self.server = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", SCREEN,
                                        "-nolisten", "tcp"], pass_fds=(write,),
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as f:
            number = f.readline().strip()
        if not number:
            raise StepFailed("Xvfb did not start")
        self.name = ":" + number
        self.env = dict(os.environ, DISPLAY=self.name)
        self.compositor = subprocess.Popen(["xcompmgr", "-n"], env=self.env,
                                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def close(self):
        for p in (self.compositor, self.server):
            p.terminate()
            try:
                p.wait(5)
            except subprocess.TimeoutExpired:
                p.kill()
                p.wait()

    def run(self, *args):
        r = subprocess.run(["xdotool", *map(str, args)], env=self.env, capture_output=True, text=True)
        return r.stdout.strip() if r.returncode == 0 else None

    def windows(self):
        """The programs' mapped top-level windows: (id, pid, title, x, y, width, height). Windows
        without a process id (the compositing manager's) are not theirs."""
        out = []
        for w in (self.run("search", "--onlyvisible", "--name", "") or "").split():
            pid = self.run("getwindowpid", w)
            geometry = self.run("getwindowgeometry", "--shell", w)
            if not pid or not geometry:
                continue
            g = dict(line.split("=", 1) for line in geometry.splitlines() if "=" in line)
            out.append((int(w), int(pid), self.run("getwindowname", w) or "",
                        int(g["X"]), int(g["Y"]), int(g["WIDTH"]), int(g["HEIGHT"])))
        return out

    def window(self, what, width=None, height=None, title=None, seconds=15.0):
        def find():
            for w in self.windows():
                if (width is None or w[5] == width) and (height is None or w[6] == height) \
                        and (title is None or w[2] == title):
                    return w
            return None
        return wait_for(what, find, seconds)

    def click(self, window, x, y, button=1):
        """A click at (x, y) inside the window, as a user's pointer makes it."""
        self.run("mousemove", window[3] + x, window[4] + y)
        time.sleep(0.05)
        self.run("click", button)

    def drag(self, window, start, end):
        self.run("mousemove", window[3] + start[0], window[4] + start[1])
        self.run("mousedown", 1)
        # Past the drag distance in small moves, as a hand does.
        steps = 12
        for i in range(1, steps + 1):
            self.run("mousemove", window[3] + start[0] + (end[0] - start[0]) * i // steps,
                     window[4] + start[1] + (end[1] - start[1]) * i // steps)
            time.sleep(0.03)
        time.sleep(0.1)
        self.run("mouseup", 1)

    def key(self, window, *keys):
        self.focus(window)
        self.run("key", "--clearmodifiers", *keys)

    def type(self, window, text):
        self.focus(window)
        self.run("type", "--delay", "20", text)

    def focus(self, window):
        self.run("windowactivate", "--sync", window[0]) or self.run("windowfocus", "--sync", window[0])

    def request_close(self, window):
        """WM_DELETE_WINDOW, as a window manager's close button sends it (there is none here)."""
        x11 = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11") or "libX11.so.6")
        x11.XOpenDisplay.restype = ctypes.c_void_p
        x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x11.XInternAtom.restype = ctypes.c_ulong
        x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                                   ctypes.POINTER(XEvent)]
        x11.XFlush.argtypes = [ctypes.c_void_p]
        x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        display = x11.XOpenDisplay(self.name.encode())
        if not display:
            raise StepFailed("no display " + self.name)
        event = XEvent()
        event.xclient.type = 33  # ClientMessage
        event.xclient.window = window[0]
        event.xclient.message_type = x11.XInternAtom(display, b"WM_PROTOCOLS", 0)
        event.xclient.format = 32
        event.xclient.data[0] = x11.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
        sent = x11.XSendEvent(display, window[0], 0, 0, ctypes.byref(event))
        x11.XFlush(display)
        x11.XCloseDisplay(display)
        if not sent:
            raise StepFailed("the close request was not sent")

    def screenshot(self, path):
        """The screen around the programs' windows (the rest of the screen is empty), so that a
        400 x 200 window is as legible in the gallery as the editor's."""
        crop = []
        shown = self.windows()
        if shown:
            left, top = max(0, min(w[3] for w in shown) - 20), max(0, min(w[4] for w in shown) - 20)
            right, bottom = max(w[3] + w[5] for w in shown) + 20, max(w[4] + w[6] for w in shown) + 20
            crop = ["-crop", "%dx%d+%d+%d" % (right - left, bottom - top, left, top), "+repage"]
        else:
            crop = ["-resize", "25%"]  # nothing is shown: a small empty screen says so
        subprocess.run(["import", "-window", "root", *crop, path], env=self.env, check=False,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


# ---- one run of the program folder ----

class Session:
    """The installed program folder, a user's own folders, the virtual unit's scenario and trace,
    and the processes started from it. The driver is a child subreaper, so the editor that the
    updater starts detached becomes its child and its exit status can be read."""

    def __init__(self, build, out, display):
        self.build, self.out, self.x = build, out, display
        self.program = os.path.join(out, "program")
        self.trace = os.path.join(out, "trace.txt")
        self.mark = 0
        self.updater = None
        self.statuses = {}
        self.shots = []
        ctypes.CDLL(None, use_errno=True).prctl(36, 1, 0, 0, 0)  # PR_SET_CHILD_SUBREAPER
        if subprocess.run(["cmake", "--install", build, "--prefix", self.program],
                          stdout=subprocess.DEVNULL).returncode != 0:
            raise StepFailed("cmake --install failed")
        for d in ("runtime", "tmp", "home"):
            os.makedirs(os.path.join(out, d), exist_ok=True)
        os.chmod(os.path.join(out, "runtime"), 0o700)

    def path(self, *parts):
        return os.path.join(self.program, *parts)

    def env(self, scenario_text):
        scenario = os.path.join(self.out, "scenario.ini")
        with open(scenario, "w") as f:
            f.write(scenario_text)
        asan = os.environ.get("ASAN_OPTIONS", "")
        return dict(self.x.env, HOME=os.path.join(self.out, "home"),
                    XDG_RUNTIME_DIR=os.path.join(self.out, "runtime"), TMPDIR=os.path.join(self.out, "tmp"),
                    ASAN_OPTIONS=(asan + ":" if asan else "") + "verify_asan_link_order=0:detect_leaks=0",
                    VU_SCENARIO=scenario, VU_TRACE=self.trace,
                    QT_LOGGING_RULES=os.environ.get("QT_LOGGING_RULES", "*.debug=false;*.info=false"),
                    LD_PRELOAD=os.path.join(self.build, "virtualunit", "libvirtualunit-preload.so"))

    def start_updater(self, scenario_text):
        """The user starts the updater, as from the program folder's icon."""
        # The editor inherits the updater's output.
        log = open(os.path.join(self.out, "programs.log"), "w")
        self.updater = subprocess.Popen([self.path("updater")], cwd="/", env=self.env(scenario_text),
                                        stdout=log, stderr=subprocess.STDOUT)

    def editor_pid(self):
        """The editor the updater started: a child of this driver (subreaper) running the editor."""
        editor = os.path.realpath(self.path(EDITOR_NAME))
        for pid in os.listdir("/proc"):
            if not pid.isdigit():
                continue
            try:
                with open("/proc/%s/stat" % pid) as f:
                    ppid = int(f.read().rsplit(")", 1)[1].split()[1])
                if ppid == os.getpid() and os.path.realpath("/proc/%s/exe" % pid) == editor:
                    return int(pid)
            except (OSError, IndexError, ValueError):
                continue
        return None

    def reap(self):
        """Collects every ended child of the driver (the orphaned editor among them)."""
        while True:
            try:
                pid, status = os.waitpid(-1, os.WNOHANG)
            except ChildProcessError:
                return
            if pid == 0:
                return
            self.statuses[pid] = os.waitstatus_to_exitcode(status)

    def exit_status(self, pid, what, seconds=15.0):
        def ended():
            self.reap()
            return (pid in self.statuses,)[0]
        wait_for(what, ended, seconds)
        return self.statuses[pid]

    def frames(self):
        return vutrace.frames(self.trace)

    def since_mark(self):
        return self.frames()[self.mark:]

    def set_mark(self):
        self.mark = len(self.frames())

    def stop_all(self):
        for pid in [self.editor_pid()] + ([self.updater.pid] if self.updater else []):
            if pid:
                try:
                    os.kill(pid, signal.SIGKILL)
                except ProcessLookupError:
                    pass
        self.reap()


# ---- what the trace says ----

def host_commands(frames, command):
    """Payloads of the CRC-good frames the programs wrote with this command byte."""
    return [b[5:-2] for _, d, s, b in frames if d == "host>unit" and s == "ok" and len(b) >= 7 and b[4] == command]


def unit_frames(frames):
    return [b for _, d, s, b in frames if d == "unit>host"]


def mode_replies(frames):
    """The unit's answers to the mode query: (version 2, mode)."""
    out = []
    for b in unit_frames(frames):
        if len(b) >= 6 + 55 and b[4] == 0x01:
            p = b[5:-2]
            out.append((p[39:46].rstrip(b"\0").decode("latin-1"), p[53:55].rstrip(b"\0").decode("latin-1")))
    return out


def expect(condition, problem):
    if not condition:
        raise StepFailed(problem)


def write_wav(path, samples=2048):
    """A mono 16-bit impulse response at 44,100 Hz: a decaying click."""
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(44100)
        w.writeframes(b"".join(struct.pack("<h", int(30000 * 0.995 ** i) * (1 if i % 2 else -1))
                               for i in range(samples)))


def firmware(path, blocks, name=EDITOR_NAME, magic=b"Vorel_TAG", start=0x08004000, second=0):
    """A firmware container of one branch of whole 512-byte blocks (see the updater's reader), and a
    second branch of that many blocks after it when asked for; returns the first branch's data."""
    data = bytes((i * 7 + i // 512) & 0xFF for i in range(512 * blocks))
    more = bytes((i * 5 + 3) & 0xFF for i in range(512 * second))
    count = 2 if second else 1
    tag = magic + name.encode().ljust(32, b"\0") + struct.pack("<BBIbi", 0x31, 0x32, 300, count, start)
    tag2_at = 640 + len(data)
    branch = magic + struct.pack("<IIiBBiI", 640 + 1, tag2_at if second else 0, len(data), 0x21, 0x22, 1000, start)
    out = tag.ljust(128, b"\0") + branch.ljust(512, b"\0") + data
    if second:
        branch2 = magic + struct.pack("<IIiBBiI", tag2_at + 512 + 1, 0, len(more), 0x23, 0x24, 1000, start + 0x4000)
        out += branch2.ljust(512, b"\0") + more
    with open(path, "wb") as f:
        f.write(out)
    return data


# ---- the days: each a table of steps (caption, act, check) ----

APP_UNIT = "[unit]\nvid = 0x0483\npid = 0x5706\nrelease = 200\nrole = app\n"
BOOT_UNIT = "[unit]\nvid = 0x0483\npid = 0x5703\nrelease = 200\nrole = boot\n"
SEEDED = APP_UNIT + "seed = varied:1\n"


class Day:
    """Shared acts and checks of the steps; each day lists its steps in steps()."""

    scenario = SEEDED

    def __init__(self, s):
        self.s, self.x = s, s.x
        self.main = None
        self.pid = None

    # acts
    def start(self):
        self.s.start_updater(self.scenario)

    def nothing(self):
        pass

    def click_main(self, x, y):
        return lambda: self.x.click(self.main, x, y)

    def marked(self, act):
        def run():
            self.s.set_mark()
            act()
        return run

    @staticmethod
    def then(*acts):
        def run():
            for act in acts:
                act()
        return run

    def close_main(self):
        self.s.set_mark()
        self.x.request_close(self.main)

    # The editor's message box, as wide as its text: where its YES and NO buttons, or its one Ok
    # button, stand across its width.
    YES, NO, OK = 0.32, 0.68, 0.5

    def press_box(self, box, button):
        self.x.click(box, int(box[5] * button), box[6] - 58)

    def answer(self, button):
        return lambda: self.press_box(self.question, button)

    # The editor's chain buttons (76 apart), the rows of its two preset lists (36 apart), the
    # device list's context menu entry by entry.
    COPY, PASTE, CLEAR, RENAME = 1, 2, 3, 4

    @staticmethod
    def chain_slot(k):
        return (432 + 76 * k, 240)

    @staticmethod
    def device_row(r):
        return (200, 184 + 36 * r)

    @staticmethod
    def computer_row(r):
        return (200, 480 + 36 * r)

    def menu_entry(self, row, entry):
        """A right-click on the row, then the menu's entry by the keyboard."""
        def act():
            self.s.set_mark()
            self.x.click(self.main, *row, button=3)
            menu = self.box_of(self.pid, "the list's menu", self.main)
            time.sleep(0.2)
            self.x.key(menu, *(["Down"] * entry), "Return")
        return act

    # The module page's type list.
    TYPE_LIST = (500, 435)

    def choose_type(self, module, key):
        """The module on the chain, then the type its type list reaches with the key."""
        slot = self.unit().chain().index(module + 1)
        self.x.click(self.main, *self.chain_slot(slot))
        time.sleep(0.5)
        self.x.click(self.main, *self.TYPE_LIST)
        popup = self.box_of(self.pid, "the type list", self.main)
        time.sleep(0.2)
        self.x.key(popup, key, "Return")
        time.sleep(0.5)

    def close_box(self):
        box = self.box_of(self.pid, "the message", self.main)
        self.press_box(box, self.OK)
        wait_for("the message to close", lambda: all(w[0] != box[0] for w in self.x.windows()))
        time.sleep(0.3)  # the dark overlay under the box goes right after it

    # checks
    def editor_started(self):
        self.main = self.x.window("the editor's window", 1280, 720, seconds=30)
        self.pid = self.s.editor_pid()
        expect(self.pid, "the editor in front of the window is not the one the updater started")
        expect(self.main[1] == self.pid, "the 1280x720 window is not the editor's")

    def startup_read_complete(self):
        self.editor_started()
        wait_for("the start-up read in the unit's trace",
                 lambda: vutrace.complete(*vutrace.startup_state(self.s.frames())[:2]), 60)
        time.sleep(1.5)  # the list refresh the editor makes 1000 ms after the read
        problems = vutrace.problems(self.s.frames())
        expect(not problems, "; ".join(problems))

    def page_requested(self, page, sub):
        """The editor asked the unit for this page (sub None: any sub-page)."""
        def check():
            wait_for("page request %d/%s at the unit" % (page, sub),
                     lambda: any(p[0] == page and (sub is None or p[1] == sub)
                                 for p in host_commands(self.s.since_mark(), 0x82)))
        return check

    def box_of(self, pid, what, besides=None):
        """A window of that process other than its main window: a message box or a dialog."""
        skip = besides[0] if besides else None
        return wait_for(what, lambda: next((w for w in self.x.windows() if w[1] == pid and w[0] != skip), None))

    def question_shown(self):
        self.question = self.box_of(self.pid, "the close question", self.main)
        time.sleep(0.5)  # the box fades in over its overlay

    def nothing_sent(self):
        time.sleep(0.5)
        sent = [b for _, d, s, b in self.s.since_mark() if d == "host>unit"]
        expect(not sent, "the editor wrote %d frames" % len(sent))
        expect(self.s.editor_pid() == self.pid, "the editor ended")

    def editor_ended(self, status=0):
        def check():
            got = self.s.exit_status(self.pid, "the editor to end")
            expect(got == status, "the editor ended with status %s, not %d" % (got, status))
            problems = vutrace.problems(self.s.frames(), startup=False)
            expect(not problems, "; ".join(problems))
        return check

    def updater_ended(self, status):
        def check():
            wait_for("the updater to end", lambda: self.s.updater.poll() is not None, 15)
            expect(self.s.updater.returncode == status,
                   "the updater ended with %s, not %d" % (self.s.updater.returncode, status))
        return check


class EditorDay(Day):
    """The editor's day: start through the updater, switch presets, edit on the chain, answer the
    save question, rename, copy, paste and clear, exchange a preset with the computer list, the
    CTRL and EXP pages, the close question."""

    # Window positions of what the user reaches for: the navigation, the computer list's refresh.
    NAVIGATION = {"home": (44, 140), "ctrl": (44, 206), "exp": (44, 272), "menu": (44, 338)}
    REFRESH = (343, 432)
    # In the CTRL dialog (940 x 262): group A's STOMP BOX and AMP CTRL radios, the close button; on
    # the EXP page: the switch of the third parameter of EXP 1's module.
    CTRL_STOMP_A, CTRL_AMP_A, CTRL_CLOSE = (52, 118), (52, 200), (884, 23)
    EXP1_THIRD_SWITCH = (598, 345)
    def steps(self):
        # Latin-1 letters: the unit stores them as they are, and the list and the file name show them.
        self.new_name = "Café Crème"
        return [
            ("start", "The user starts the updater; no unit waits in its boot loader, so it starts the "
             "editor, which reads the whole unit: 256 presets, the current one, the system settings.",
             self.start, self.startup_read_complete),
            ("updater-gone", "The updater ended with 0 as soon as the editor was started.",
             self.nothing, self.updater_ended(0)),
            ("switch", "A click on 01C: nothing was changed, so the unit switches to preset 2 at once.",
             self.marked(self.click_main(*self.device_row(2))), self.switched(2)),
            ("module-on", "A click on the first module of the chain, off in this preset, selects it, "
             "opens its page and switches it on: the unit shows it and stores it on.",
             self.marked(self.click_main(*self.chain_slot(0))), self.first_module_on),
            ("knob", "A press on its first knob, left of the centre, turns it to a low value: the unit "
             "stores the module with that one value changed.", self.marked(self.turn_first_knob), self.knob_turned),
            ("chain-drag", "Dragging it two places to the right: the unit stores the new chain order.",
             self.marked(lambda: self.x.drag(self.main, self.chain_slot(0), self.chain_slot(2))),
             self.chain_moved),
            ("ctrl", "CTRL: the footswitch dialog over the shaded window at the first click; the unit's "
             "report of its CTRL page answers the editor's own request and leaves the dialog open.",
             self.marked(self.click_main(*self.NAVIGATION["ctrl"])), self.ctrl_shown),
            ("ctrl-mode", "Footswitch A put into another mode (AMP CTRL, or STOMP BOX when it is in AMP "
             "CTRL): the unit stores group A's new mode.", self.marked(self.change_group_a), self.group_a_changed),
            ("ctrl-close", "The dialog's close button: back home, and the unit shows its home page.",
             self.marked(lambda: self.x.click(self.ctrl, *self.CTRL_CLOSE)), self.ctrl_closed),
            ("exp", "EXP: the expression pedal page; the unit shows its EXP page.",
             self.marked(self.click_main(*self.NAVIGATION["exp"])), self.page_requested(6, 1)),
            ("exp-assign", "EXP 1: the switch of the third parameter turns its assignment to the pedal "
             "over; the unit stores it.", self.marked(self.click_main(*self.EXP1_THIRD_SWITCH)), self.exp_assigned),
            ("save-question", "HOME, then a click on 01D with the preset changed asks whether to save it.",
             self.then(self.click_main(*self.NAVIGATION["home"]), self.marked(self.click_main(*self.device_row(3)))),
             self.question_shown),
            ("save-yes", "YES: the unit stores the changed preset 2 under its name, then switches to 3.",
             self.answer(self.YES), self.saved_then_switched),
            ("rename", "Rename from the list's menu: the rename box, filled with the name.",
             self.menu_entry(self.device_row(3), self.RENAME), self.nothing),
            ("renamed", "The user types a new name over it and Return: the unit stores preset 3 under it.",
             self.type_name, self.renamed),
            ("copy", "Copy 01D from the list's menu.", self.menu_entry(self.device_row(3), self.COPY),
             self.nothing_sent),
            ("paste", "Paste [01D] on 02A: the unit stores preset 3 as preset 4; "
             "\"The preset import was successful\".", self.menu_entry(self.device_row(4), self.PASTE),
             self.pasted),
            ("clear", "Ok, then Clear on 02A: the unit stores the empty preset as preset 4; "
             "\"The Preset reset succeeded\".", self.then(self.close_box, self.menu_entry(self.device_row(4), self.CLEAR)),
             self.cleared),
            ("export", "Ok, then 01D dragged onto the computer list: its preset file is written and the "
             "unit switches to it.", self.then(self.close_box, self.marked(
                 lambda: self.x.drag(self.main, self.device_row(3), self.computer_row(0)))), self.exported),
            ("import", "The file dragged onto 02B: the unit stores it as preset 5; "
             "\"The preset import was successful\".", self.marked(
                 lambda: self.x.drag(self.main, self.computer_row(0), self.device_row(5))), self.imported),
            ("bad-tn", "Ok; a \".tn\" cut short, refreshed into the list and dragged onto 02A: "
             "\"File Open Error.\" and nothing reaches the unit.", self.then(self.close_box, self.drop_bad_file),
             self.refused),
            ("wild-tn", "Ok; the exported file with a value beyond its parameter's range, refreshed into "
             "the list and dragged onto 02A: \"The preset file holds values the unit cannot take.\" "
             "and nothing reaches the unit.", self.then(self.close_box, self.drop_wild_file), self.refused),
            ("menu", "Ok, then MENU: the system page; the unit shows its menu.",
             self.then(self.close_box, self.marked(self.click_main(*self.NAVIGATION["menu"]))),
             self.page_requested(2, 1)),
            ("home", "HOME: back to the chain; the unit shows its home page with the open module.",
             self.marked(self.click_main(*self.NAVIGATION["home"])), self.home_requested),
            ("close-question", "Closing the window asks \"App will exit\".", self.close_main, self.question_shown),
            ("close-no", "NO keeps the editor open and sends nothing.", self.answer(self.NO), self.nothing_sent),
            ("close-again", "Closing again asks again.", self.close_main, self.question_shown),
            ("close-yes", "YES ends the editor with 0.", self.answer(self.YES), self.editor_ended(0)),
        ]

    def unit(self):
        return vutrace.Unit(self.s.frames())

    # acts
    FIRST_KNOB = (468, 577)  # its centre

    def turn_first_knob(self):
        self.x.click(self.main, self.FIRST_KNOB[0] - 20, self.FIRST_KNOB[1])

    def type_name(self):
        self.s.set_mark()
        self.x.key(self.main, "ctrl+a")
        self.x.type(self.main, self.new_name)
        self.x.key(self.main, "Return")

    def drop_bad_file(self):
        with open(self.s.path("file", "00 broken.tn"), "w") as f:
            f.write('{"Fileinfo": {"device": "TIRSA"}}')
        self.x.click(self.main, *self.REFRESH)
        time.sleep(0.5)
        self.s.set_mark()
        self.x.drag(self.main, self.computer_row(0), self.device_row(4))

    def drop_wild_file(self):
        with open(self.s.path("file", self.exported_file[0]), encoding="utf-8") as f:
            document = json.load(f)
        document["Preset"]["Preset1_1"] = 65535  # DYNAMIC's first EXP 1 maximum
        with open(self.s.path("file", "00 wild.tn"), "w", encoding="utf-8") as f:
            json.dump(document, f, indent=4)
        self.x.click(self.main, *self.REFRESH)
        time.sleep(0.5)
        self.s.set_mark()
        # Below "00 broken.tn".
        self.x.drag(self.main, self.computer_row(1), self.device_row(4))

    # checks
    def switched(self, n):
        def check():
            wait_for("the unit on preset %d" % n, lambda: self.unit().current == n)
        return check

    def first_module_on(self):
        chain = self.unit().chain()
        self.module = chain[0] - 1
        self.page_requested(0, self.module + 1)()
        block = wait_for("the module's block at the unit",
                         lambda: host_commands(self.s.since_mark(), 0x90 + self.module))
        expect(block[-1][:2] == b"\0\1", "the module was stored with state %s" % block[-1][:2].hex())
        self.chain_before = chain
        self.block = block[-1]

    def knob_turned(self):
        n = vutrace.PARAMETERS[self.module]

        def values(block):
            return [block[4 + 2 * i] << 8 | block[5 + 2 * i] for i in range(n)]

        def changed():
            sent = host_commands(self.s.since_mark(), 0x90 + self.module)
            return sent and [i for i in range(n) if values(sent[-1])[i] != values(self.block)[i]]
        index = wait_for("the module's block with a changed value at the unit", changed)
        expect(len(index) == 1, "values %s changed, not one" % index)
        sent = host_commands(self.s.since_mark(), 0x90 + self.module)[-1]
        expect(sent[:4] == self.block[:4] and sent[4 + 2 * n:] == self.block[4 + 2 * n:],
               "the knob changed the module's state, type or EXP data too")

    def chain_moved(self):
        before = self.chain_before
        self.chain_after = before[1:3] + before[:1] + before[3:]
        wait_for("the chain %s at the unit" % self.chain_after, lambda: self.unit().chain() == self.chain_after)

    def saved_then_switched(self):
        self.switched(3)()
        unit = self.unit()
        expect(unit.stored[2][vutrace.CHAIN:vutrace.CHAIN + 11] == bytes(self.chain_after),
               "preset 2 was not stored with its new chain")
        expect(host_commands(self.s.since_mark(), 0xA8)[0][0] == 2, "the save did not name slot 2")

    def renamed(self):
        wait_for("preset 3 named %r at the unit" % self.new_name, lambda: self.unit().name(3) == self.new_name)

    def pasted(self):
        wait_for("the eight packets of preset 4",
                 lambda: len([p for p in host_commands(self.s.since_mark(), 0x83) if p[2] == 4]) >= 8, 15)
        unit = self.unit()
        expect(vutrace.preset_fields(unit.stored[4]) == vutrace.preset_fields(unit.stored[3]),
               "preset 4 is not preset 3")
        expect(unit.name(4) == self.new_name, "preset 4 is named %r" % unit.name(4))

    def cleared(self):
        wait_for("the eight packets of preset 4",
                 lambda: len([p for p in host_commands(self.s.since_mark(), 0x83) if p[2] == 4]) >= 8, 15)
        unit = self.unit()
        expect(unit.name(4) == "Empty", "preset 4 is named %r" % unit.name(4))
        expect(unit.stored[4][vutrace.CHAIN:vutrace.CHAIN + 11] == bytes(range(1, 12)), "preset 4's chain is not 1..11")

    def exported(self):
        self.switched(3)()
        self.exported_file = wait_for("the preset file", lambda: [f for f in os.listdir(self.s.path("file"))
                                                                  if f.endswith(".tn")])
        expect(self.exported_file == ["01D %s.tn" % self.new_name], "the folder holds %s" % self.exported_file)

    def imported(self):
        wait_for("the eight packets of preset 5",
                 lambda: len([p for p in host_commands(self.s.since_mark(), 0x83) if p[2] == 5]) >= 8, 15)
        unit = self.unit()
        expect(unit.name(5) == self.new_name, "preset 5 is named %r" % unit.name(5))
        expect(vutrace.preset_fields(unit.stored[5]) == vutrace.preset_fields(unit.stored[3]),
               "preset 5 is not the exported preset 3")

    def refused(self):
        self.box_of(self.pid, "the refusal", self.main)
        time.sleep(0.5)
        expect(not host_commands(self.s.since_mark(), 0x83), "the broken file reached the unit")

    def ctrl_shown(self):
        self.page_requested(7, 1)()
        self.ctrl = self.x.window("the CTRL dialog", 940, 262)
        time.sleep(0.5)
        home = [p for p in host_commands(self.s.since_mark(), 0x82) if p[0] == 0]
        expect(not home, "the unit's answer sent the window home: %d home page requests" % len(home))
        expect(any(w[0] == self.ctrl[0] for w in self.x.windows()), "the CTRL dialog closed")

    def change_group_a(self):
        self.group_a = 0 if self.unit().edit[vutrace.CTRL] == 2 else 2
        self.x.click(self.ctrl, *(self.CTRL_STOMP_A if self.group_a == 0 else self.CTRL_AMP_A))

    def group_a_changed(self):
        sent = wait_for("the CTRL data at the unit", lambda: host_commands(self.s.since_mark(), 0xA4))
        expect(sent[-1][4] == self.group_a, "group A was stored with status %d, not %d" % (sent[-1][4], self.group_a))

    def ctrl_closed(self):
        self.home_requested()
        wait_for("the CTRL dialog to close", lambda: all(w[0] != self.ctrl[0] for w in self.x.windows()))

    def exp_assigned(self):
        """Choosing the row sends its stored assignment, the switch then the other mark."""
        sent = wait_for("the EXP assignment at the unit",
                        lambda: len(host_commands(self.s.since_mark(), 0xA3)) >= 2 and host_commands(self.s.since_mark(), 0xA3))
        first, last = sent[0], sent[-1]
        expect(last[:3] == first[:3] and last[0] == 0, "the assignments went to %s, then %s" % (first[:3].hex(), last[:3].hex()))
        expect((last[7] << 8 | last[8]) == (0 if first[7] << 8 | first[8] else 1), "the switch did not turn the mark over")

    def home_requested(self):
        self.page_requested(0, self.module + 1)()


class MenuDay(Day):
    """The unit's own slots and settings: an IR imported into a user CAB type and deleted, a system
    setting, a backup, a refused backup file, the restore (which ends the editor)."""

    MENU = (44, 338)
    LEFT_OUT_THRU, BACKUP, RECALL = (486, 217), (1104, 381), (1104, 442)
    GX_SIZE = 2144632

    def steps(self):
        self.backup = os.path.join(self.s.out, "whole unit.gx")
        self.short = os.path.join(self.s.out, "cut short.gx")
        self.wav = os.path.join(self.s.out, "Warm Room.wav")
        write_wav(self.wav)
        return [
            ("start", "The editor, started through the updater, has read the whole unit.",
             self.start, self.startup_read_complete),
            ("cab", "CAB on the chain, then its last type, user IR slot 30: the page offers import "
             "and delete.", self.marked(self.open_last_cab_type), self.page_requested(0, 5)),
            ("ir-dialog", "Import asks for the IR file.", self.marked(self.click_main(*self.IMPORT)),
             self.dialog("Select IR File")),
            ("ir-import", "The user picks \"Warm Room.wav\": the unit acknowledges its six planes and its "
             "name in slot 30; \"IR import successful !\"", self.type_path(self.wav), self.ir_imported),
            ("ir-delete-question", "The result closes by itself; the type list reads \"61: Warm Room\". "
             "Delete asks \"Delete the IR: 61: Warm Room\".",
             self.then(self.boxes_gone, self.marked(self.click_main(*self.DELETE))), self.question_shown),
            ("ir-delete", "YES: the unit empties slot 30.", self.answer(self.YES), self.ir_deleted),
            ("menu", "MENU: the system settings as the unit holds them.",
             self.marked(self.click_main(*self.MENU)), self.menu_shown),
            ("setting", "LEFT OUT set to THRU: the unit stores its system settings with that one byte "
             "changed.", self.marked(self.click_main(*self.LEFT_OUT_THRU)), self.left_out_changed),
            ("backup-dialog", "BACKUP asks where to save the backup file.",
             self.marked(self.click_main(*self.BACKUP)), self.dialog("Save File")),
            ("backup", "The user names the file: the editor asks the unit for its 30 IR slots and its "
             "global data and writes the whole image: \"The backup was successful\".",
             self.type_path(self.backup), self.backed_up),
            ("recall-short", "RECALL with a \".gx\" cut short: \"Open error\"; nothing reaches the unit.",
             self.recall(self.short), self.refused),
            ("recall", "Ok, then RECALL with the backup: every preset, the global data and the IRs go "
             "back to the unit; \"The restore was successful and is about to restart.\"",
             self.recall(self.backup), self.restored),
            ("recall-end", "Then the editor ends by itself with 0.", self.nothing, self.editor_ended(0)),
        ]

    # On the module page: the import and delete buttons of a user type.
    IMPORT, DELETE = (630, 435), (688, 435)
    CAB = 4  # module number

    def open_last_cab_type(self):
        self.choose_type(self.CAB, "End")

    def unit(self):
        return vutrace.Unit(self.s.frames())

    def boxes_gone(self):
        wait_for("the message to close", lambda: all(w[1] != self.pid or w[0] == self.main[0]
                                                     for w in self.x.windows()))
        time.sleep(0.3)

    def ir_imported(self):
        def acknowledged():
            acks = [b[5:-2] for b in unit_frames(self.s.since_mark()) if b[4] == 0xE1]
            return len(acks) >= 7 and acks
        wait_for("the unit's seven acknowledgements", acknowledged, 40)
        packets = host_commands(self.s.since_mark(), 0xE1)
        expect([(p[0], p[1]) for p in packets] == [(29, k) for k in range(1, 8)],
               "the upload went as %s" % [(p[0], p[1]) for p in packets])
        expect(packets[-1][2:].rstrip(b"\0") == b"Warm Room", "the unit got the name %r" % packets[-1][2:])
        self.box_of(self.pid, "the result", self.main)

    def ir_deleted(self):
        sent = wait_for("the delete at the unit", lambda: host_commands(self.s.since_mark(), 0xE4), 15)
        expect(sent[-1][:1] == b"\x1d", "the unit emptied slot %d, not 29" % sent[-1][0])

    def menu_shown(self):
        self.page_requested(2, 1)()
        replies = [b[5:-2] for b in unit_frames(self.s.frames()) if b[4] == 0xA1]
        expect(replies, "the unit never reported its system settings")
        self.system = replies[-1]

    def left_out_changed(self):
        sent = wait_for("the system settings at the unit", lambda: host_commands(self.s.since_mark(), 0xA1))
        now = sent[-1]
        changed = [i for i in range(15) if now[i] != self.system[i]]
        expect(changed == [1], "the unit's system bytes %s changed, not byte 1 (LEFT OUT) alone" % changed)

    def dialog(self, title):
        def check():
            self.file_dialog = self.box_of(self.pid, "the file dialog", self.main)
            expect(self.file_dialog[2] == title, "the dialog is titled %r" % self.file_dialog[2])
            time.sleep(0.5)
        return check

    def type_path(self, path):
        def act():
            self.s.set_mark()
            self.x.type(self.file_dialog, path)
            self.x.key(self.file_dialog, "Return")
        return act

    def backed_up(self):
        self.result("the backup's result", "Save File", 60)
        frames = self.s.since_mark()
        asked = {tuple(p[:3]) for p in host_commands(frames, 0xAA)}
        expect({(2, slot, part) for slot in range(1, 31) for part in range(1, 8)} <= asked,
               "the editor did not ask the unit for every part of its 30 IR slots")
        expect({(5, 1, part) for part in range(8)} <= asked, "the editor did not ask for the global data")
        expect(os.path.getsize(self.backup) == self.GX_SIZE, "the backup file is not the whole image")
        with open(self.backup, "rb") as f, open(self.short, "wb") as g:
            g.write(f.read(2000000))
        time.sleep(0.3)

    def recall(self, path):
        """Ok on the last message, then RECALL and the file named in its dialog."""
        return self.then(self.close_box, self.marked(self.click_main(*self.RECALL)), self.dialog("Open File"),
                         self.type_path(path))

    def result(self, what, dialog, seconds=10):
        """The message that follows a file dialog (which may still be closing)."""
        return wait_for(what, lambda: next((w for w in self.x.windows() if w[1] == self.pid
                                            and w[0] != self.main[0] and w[2] != dialog), None), seconds)

    def refused(self):
        self.result("the refusal", "Open File")
        time.sleep(0.5)
        expect(not [b for _, d, _, b in self.s.since_mark() if d == "host>unit" and b[4] in (0x83, 0xAB, 0xE1)],
               "the refused file reached the unit")

    def restored(self):
        before = vutrace.Unit(self.s.frames()[:self.s.mark]).stored
        wait_for("the end of the restore at the unit", lambda: host_commands(self.s.since_mark(), 0xAC), 120)
        self.box_of(self.pid, "the restore's notice", self.main)
        frames = self.s.since_mark()
        uploaded = {(p[1] << 8 | p[2], p[3]) for p in host_commands(frames, 0x83)}
        expect(uploaded == {(n, k) for n in range(256) for k in range(8)}, "not every preset went back")
        expect(len(host_commands(frames, 0xAB)) == 8, "the global data did not go back whole")
        after = vutrace.Unit(self.s.frames()).stored
        differ = [n for n in range(256) if after[n] != before[n]]
        expect(not differ, "the restore changed presets %s" % differ[:10])


class LooksDay(Day):
    """How the window looks around its edges: the start-up read under its progress overlay, a name
    of 15 characters in the rename box, a drag refused on its own list, a question over the MENU
    page, a disabled list and a disabled EXP switch, the range box, a file dialog."""

    # The unit at the wire's pace, so the start-up read lasts as long as it does with the hardware.
    scenario = APP_UNIT + "paced = yes\n"
    NAVIGATION = EditorDay.NAVIGATION
    MIDI_OUT, RESET, BACKUP = (494, 346), (1159, 97), MenuDay.BACKUP
    EXP1_FX_LOOP = (240, 364)  # the FX LOOP row of EXP 1's module list
    LONG_NAME = "WOW MAMMOTH WAH"

    def steps(self):
        return [
            ("startup-overlay", "The start-up read at the wire's pace: the progress overlay covers the "
             "window and counts the packets read; a click on the chain meanwhile reaches nothing.",
             self.start, self.reading),
            ("startup-close", "Closing during the read asks \"App will exit\"; the overlay gives way to the "
             "question.", self.close_main, self.question_shown),
            ("startup-close-yes", "YES ends the editor with 0.", self.answer(self.YES), self.editor_ended(0)),
            ("start", "Another start, at full speed: the read is complete and the overlay gone; the name "
             "field is 56 px tall with the PRESET list right under it.", self.start_fast,
             self.startup_read_complete),
            ("rename-long", "Rename from the list's menu and a name of 15 characters: the box shows "
             "it whole.", self.then(self.menu_entry(self.device_row(1), self.RENAME), self.type_long_name),
             self.nothing),
            ("renamed-long", "Return: the unit stores preset 1 under it.",
             self.marked(lambda: self.x.key(self.main, "Return")), self.renamed_long),
            ("drop-refused", "01C dragged within the device list and let go on 01D: the list refuses "
             "the drop, nothing reaches the unit, and the highlight stays on the current preset.",
             self.marked(lambda: self.x.drag(self.main, self.device_row(2), self.device_row(3))),
             self.nothing_sent),
            ("menu-disabled", "MENU, then MIDI OUT: the OMNI MODE list is disabled and looks it.",
             self.then(self.click_main(*self.NAVIGATION["menu"]), self.marked(self.click_main(*self.MIDI_OUT))),
             self.midi_out),
            ("question", "RESET asks whether to reset the unit: the box's face is opaque over the page "
             "and its text within 520 x 242.", self.marked(self.click_main(*self.RESET)), self.question_shown),
            ("question-no", "NO: the unit gets its settings with the reset flag clear.",
             self.answer(self.NO), self.not_reset),
            ("file-dialog", "BACKUP asks where to save: the file dialog in the window's colours.",
             self.marked(self.click_main(*self.BACKUP)), self.dialog("Save File")),
            ("file-dialog-cancel", "Escape closes it and nothing is written.",
             lambda: self.x.key(self.file_dialog, "Escape"), self.nothing_sent),
            ("fx-serial", "HOME, FX LOOP on the chain and its first type, SERIAL: the unit stores it.",
             self.then(self.click_main(*self.NAVIGATION["home"]), self.marked(self.fx_serial)), self.fx_stored),
            ("exp-disabled", "EXP, then FX LOOP for EXP 1: with the SERIAL loop its MIX switch is disabled "
             "and looks it; the range box keeps its fields and unit labels clear of the panel's edge.",
             self.then(self.marked(self.click_main(*self.NAVIGATION["exp"])), self.click_main(*self.EXP1_FX_LOOP)),
             self.page_requested(6, 1)),
        ]

    def unit(self):
        return vutrace.Unit(self.s.frames())

    def reading(self):
        self.editor_started()
        time.sleep(1.5)
        self.s.set_mark()
        self.x.click(self.main, *self.chain_slot(0))
        time.sleep(1)
        sent = [b for _, d, s, b in self.s.since_mark() if d == "host>unit"]
        expect(not sent, "the click during the read sent %d frames" % len(sent))

    FX = 5  # module number

    def fx_serial(self):
        self.choose_type(self.FX, "Home")

    def fx_stored(self):
        wait_for("FX LOOP stored as SERIAL at the unit",
                 lambda: any(b[2:4] == b"\0\1" for b in host_commands(self.s.since_mark(), 0x90 + self.FX)))

    def start_fast(self):
        os.remove(self.s.trace)
        self.s.start_updater(SEEDED)

    def type_long_name(self):
        time.sleep(0.3)
        self.x.key(self.main, "ctrl+a")
        self.x.type(self.main, self.LONG_NAME)
        time.sleep(0.3)

    def renamed_long(self):
        wait_for("preset 1 named %r at the unit" % self.LONG_NAME, lambda: self.unit().name(1) == self.LONG_NAME, 20)

    def midi_out(self):
        sent = wait_for("the system settings at the unit", lambda: host_commands(self.s.since_mark(), 0xA1))
        expect(sent[-1][5] == 1, "the MIDI port was stored as %d, not 1 (OUT)" % sent[-1][5])

    def not_reset(self):
        sent = wait_for("the system settings at the unit", lambda: host_commands(self.s.since_mark(), 0xA1))
        expect(sent[-1][13] == 0, "the reset flag went as %d" % sent[-1][13])

    dialog = MenuDay.dialog


class UpdaterBase(Day):
    """What the updater's days share: its message box, its window and its buttons."""

    scenario = BOOT_UNIT
    BOX_OK = (226, 182)  # the updater's message box (452 x 220): its one button
    START, OPEN = (200, 160), (354, 160)  # in the updater's window (400 x 200)

    def prompt_shown(self):
        wait_for("the unit's answer in boot-loader mode",
                 lambda: [m for _, m in mode_replies(self.s.frames())] == ["B"])
        self.box = self.x.window("the updater's prompt", 452, 220)
        expect(self.box[1] == self.s.updater.pid, "the prompt is not the updater's")
        time.sleep(0.3)

    def dismiss(self):
        self.x.click(self.box, *self.BOX_OK)

    def window_shown(self):
        self.main = self.x.window("the updater's window", 400, 200)
        self.s.set_mark()
        time.sleep(0.3)

    def press(self, button):
        def act():
            self.s.set_mark()
            self.x.click(self.main, *button)
        return act

    def unit_untouched(self):
        time.sleep(0.5)
        sent = [b for _, d, _, b in self.s.since_mark() if d == "host>unit"]
        expect(not sent, "the updater wrote %d frames to the unit" % len(sent))

    # The program folder's settings file: "Config.ini" and "config.ini" are one file here, as on
    # the platform the programs come from, and the updater keeps "/Device/Path" in it.
    def settings(self):
        ini = configparser.ConfigParser(interpolation=None)
        ini.optionxform = str
        ini.read(self.s.path("Config.ini"))
        return ini

    def setting(self):
        return self.settings().get("Device", "Path", fallback="")

    def set_setting(self, value):
        ini = self.settings()
        ini["Device"]["Path"] = value
        with open(self.s.path("Config.ini"), "w") as f:
            ini.write(f, space_around_delimiters=False)

    # Choosing a container in the file dialog and writing it: what a good update puts on the wire.
    BLOCKS = 8

    def dialog_shown(self):
        self.dialog = self.box_of(self.s.updater.pid, "the file dialog", self.main)
        expect(self.dialog[2] == "打开文件", "the file dialog is titled %r" % self.dialog[2])
        time.sleep(0.5)

    def pick(self):
        self.x.type(self.dialog, self.vf)
        self.x.key(self.dialog, "Return")

    def picked(self):
        wait_for("the file dialog to close", lambda: all(w[0] != self.dialog[0] for w in self.x.windows()))
        wait_for("the chosen path in config.ini", lambda: self.setting() == self.vf)
        self.unit_untouched()

    def updated(self):
        wait_for("the reset at the unit", lambda: host_commands(self.s.since_mark(), 0xFF), 30)
        frames = self.s.since_mark()
        erase = host_commands(frames, 0x31)
        expect(erase == [struct.pack("<i", 0x08004000)], "the erase was %r" % erase)
        blocks = host_commands(frames, 0x21)
        expect([b[:2] for b in blocks] == [struct.pack(">H", 0x4000 + k) for k in range(self.BLOCKS)],
               "the blocks were numbered %s" % [b[:2].hex() for b in blocks])
        expect(b"".join(b[2:] for b in blocks) == self.data, "the blocks do not carry the file's data")
        expect(host_commands(frames, 0x0C) == [struct.pack("<I", 0x08004000)], "no jump to the start address")
        time.sleep(0.5)


class UpdaterDay(UpdaterBase):
    """The updater's day: the unit waits in its boot loader; the user picks the firmware file in the
    updater's file dialog, updates, and closes."""

    def steps(self):
        self.vf = os.path.join(self.s.out, "Zenvo Kap Pro V1.0.1.vf")
        self.data = firmware(self.vf, self.BLOCKS)
        return [
            ("start", "The user starts the updater; the unit answers in its boot loader; the updater "
             "warns before anything is written.", self.start, self.prompt_shown),
            ("window", "Ok: the updater's window, ready; no firmware in the program folder, so no path yet.",
             self.dismiss, self.window_ready),
            ("open-dialog", "The open button shows the file dialog \"打开文件\" on the program folder.",
             self.press(self.OPEN), self.dialog_shown),
            ("file-picked", "The user types the container's path and presses Return: the window shows it "
             "and the updater keeps it in \"config.ini\"; the unit is not touched.", self.pick, self.picked),
            ("update", "Start: erase, every block in order, the jump and the reset reach the unit; "
             "\"Update Succeed\".", self.press(self.START), self.updated),
            ("close", "Start, now the close button, ends the updater with 0.", self.press(self.START),
             self.updater_ended(0)),
        ]

    def window_ready(self):
        self.window_shown()
        expect(self.setting() == "", "config.ini already names a firmware file")
        self.unit_untouched()

class UpdaterFailures(UpdaterBase):
    """The updater's failures: firmware of another version on the unit, a bad ".vf", the unit pulled
    out during the update, a "/Device/Path" that names a FIFO and a second attempt with a good file."""

    # A unit that answers the updater's query in application mode, with another version.
    scenario = BOOT_UNIT.replace("role = boot", "role = app") + "version = B2.0.0\n"

    def steps(self):
        return [
            ("other-version", "The unit runs application firmware of another version: \"The device is "
             "disconnected.\" and the editor is not started.", self.start, self.refused),
            ("other-version-ok", "Ok ends the updater with -1.", self.dismiss, self.updater_ended(255)),
            ("bad-vf", "A \".vf\" that is no firmware container, named in \"config.ini\" as the last "
             "file used (the updater's own setting): the window shows its path.", self.start_bad, self.bad_ready),
            ("bad-vf-start", "Start: \"Open Firmware Fail\"; nothing is written to the unit.",
             self.press(self.START), self.unit_untouched),
            ("bad-vf-close", "Closing the window ends the updater.", self.close_updater, self.updater_ended(0)),
            ("unplugged", "The firmware in the program folder's \"Firmware\" folder is found by itself; "
             "the unit will be pulled out during the update.", self.start_unplugged, self.found_ready),
            ("unplugged-update", "Start: the unit is gone after block 3; \"Update Error [ 0 ]\", no reset.",
             self.press(self.START), self.update_broken),
            ("unplugged-close", "Closing the window ends the updater.", self.close_updater, self.updater_ended(0)),
            ("cut-short", "A container of two branches, which will be cut short after its first branch "
             "while the update runs.", self.start_cut_short, self.bad_ready),
            ("cut-short-update", "Start; the file loses its second branch during the update: branch 1 and its "
             "jump reach the unit, then \"Update failed, please try again.\", no reset.",
             self.press_and_cut, self.update_cut),
            ("cut-short-close", "The close button works: the updater ends with 0.", self.click_main(384, 12),
             self.updater_ended(0)),
            ("fifo", "\"config.ini\" names a FIFO as the last file used: the window shows its path.",
             self.start_fifo, self.bad_ready),
            ("fifo-start", "Start: \"Open Firmware Fail\" at once, nothing is written to the unit, and the "
             "window is ready for another attempt.", self.press(self.START), self.unit_untouched),
            ("retry-open", "The open button works again: the file dialog.", self.press(self.OPEN), self.dialog_shown),
            ("retry-picked", "The user picks a good container.", self.pick, self.picked),
            ("retry-update", "Start: erase, every block in order, the jump and the reset; \"Update Succeed\".",
             self.press(self.START), self.updated),
            ("retry-close", "Start, now the close button, ends the updater with 0.", self.press(self.START),
             self.updater_ended(0)),
        ]

    CUT_BLOCKS = 16

    def start_cut_short(self):
        self.cut = os.path.join(self.s.out, "Zenvo Kap Pro two branches.vf")
        firmware(self.cut, self.CUT_BLOCKS, second=4)
        self.set_setting(self.cut)
        os.remove(self.s.trace)
        # Each answer 50 ms late: the first branch takes most of a second, time to cut the file.
        self.s.start_updater(BOOT_UNIT + "reply_delay_ms = 50\n")

    def press_and_cut(self):
        self.press(self.START)()
        wait_for("block 0 at the unit", lambda: host_commands(self.s.since_mark(), 0x21), 10)
        os.truncate(self.cut, 640 + 512 * self.CUT_BLOCKS)

    def update_cut(self):
        wait_for("branch 1's jump at the unit", lambda: host_commands(self.s.since_mark(), 0x0C), 20)
        time.sleep(1)
        frames = self.s.since_mark()
        expect(len(host_commands(frames, 0x21)) == self.CUT_BLOCKS, "branch 1 did not reach the unit whole")
        expect(not host_commands(frames, 0x23), "blocks of the cut branch were sent")
        expect(not host_commands(frames, 0xFF), "the unit was reset")

    def start_fifo(self):
        fifo = os.path.join(self.s.out, "Zenvo Kap Pro pipe.vf")
        os.mkfifo(fifo)
        self.vf = os.path.join(self.s.out, "Zenvo Kap Pro V1.0.2.vf")
        self.data = firmware(self.vf, self.BLOCKS)
        self.set_setting(fifo)
        os.remove(self.s.trace)
        self.s.start_updater(BOOT_UNIT)

    def refused(self):
        wait_for("the unit's answer", lambda: mode_replies(self.s.frames()) == [("B2.0.0", "A")])
        self.box = self.x.window("the updater's error", 452, 220)
        expect(self.box[1] == self.s.updater.pid, "the error is not the updater's")
        expect(self.s.editor_pid() is None, "the editor was started")
        time.sleep(0.3)

    def start_bad(self):
        bad = os.path.join(self.s.program, "Firmware", "Zenvo Kap Pro broken.vf")
        firmware(bad, 2, magic=b"NOT_A_TAG")
        self.set_setting(bad)
        os.remove(self.s.trace)
        self.s.start_updater(BOOT_UNIT)

    def bad_ready(self):
        self.prompt_shown()
        self.dismiss()
        self.window_shown()

    def start_unplugged(self):
        self.found = self.s.path("Firmware", "Zenvo Kap Pro V1.0.1.vf")
        firmware(self.found, 8)
        self.set_setting("")
        os.remove(self.s.trace)
        self.s.start_updater(BOOT_UNIT + "disconnect_at_block = 3\n")

    def found_ready(self):
        self.bad_ready()
        expect(self.setting() == self.found, "the updater kept %r, not the firmware it found" % self.setting())

    def update_broken(self):
        wait_for("block 3 at the unit", lambda: len(host_commands(self.s.since_mark(), 0x21)) >= 4, 20)
        time.sleep(2)  # the block's reply time-out
        frames = self.s.since_mark()
        expect(len(host_commands(frames, 0x21)) == 4, "blocks were sent after the unit was gone")
        expect(not host_commands(frames, 0xFF), "the unit was reset")

    def close_updater(self):
        self.x.request_close(self.main)


class EditorFailures(Day):
    """The editor's failures: the unit pulled out during the start-up read, a silent unit, firmware
    of another version, the unit pulled out during a preset upload."""

    def steps(self):
        return [
            ("unplugged", "The unit is pulled out during the start-up read: \"The device is disconnected\" "
             "for a second.", self.start_unplugged, self.notice_shown),
            ("unplugged-end", "Then the editor ends by itself with 0.", self.nothing, self.editor_ended(0)),
            ("silent", "A unit that never answers: the editor asks for its data and waits.",
             self.start_silent, self.waits),
            ("silent-close", "Closing still asks \"App will exit\".", self.close_main, self.question_shown),
            ("silent-yes", "YES ends the editor with 0.", self.answer(self.YES), self.editor_ended(0)),
            ("other-version", "The editor's unit runs firmware B2.0.0: \"The software version does not "
             "match the firmware of your device.\"", self.start_other_version, self.mismatch_shown),
            ("other-version-ok", "Ok ends the editor with 0.", self.answer(self.OK), self.editor_ended(0)),
            ("upload-copy", "Another start; Copy 01C from the list's menu.", self.start_upload_copy,
             self.nothing),
            ("upload-unplugged", "Paste on 01D: the unit is pulled out at the upload's fourth packet; "
             "\"The device is disconnected\" for a second.",
             self.menu_entry(self.device_row(3), self.PASTE), self.upload_cut),
            ("upload-unplugged-end", "The notice is the one message shown: the upload's own result gives way "
             "to it, and the editor ends with 0.", self.dismiss_upload_failure, self.editor_ended(0)),
        ]

    def start_unplugged(self):
        self.s.start_updater(SEEDED + "disconnect_after = 700\n")

    def notice_shown(self):
        self.pid = wait_for("the editor", self.s.editor_pid, 30)
        wait_for("the notice", lambda: next((w for w in self.x.windows()
                                             if w[1] == self.pid and (w[5], w[6]) != (1280, 720)), None))
        frames = self.s.frames()
        stored, current, _ = vutrace.startup_state(frames)
        expect(not vutrace.complete(stored, current), "the start-up read completed")
        expect(host_commands(frames, 0xE0), "the editor never asked for the presets")

    def start_upload_copy(self):
        os.remove(self.s.trace)
        self.s.start_updater(SEEDED + "disconnect_at_upload = 3\n")
        self.startup_read_complete()
        self.menu_entry(self.device_row(2), self.COPY)()

    def upload_cut(self):
        wait_for("the notice", lambda: next((w for w in self.x.windows()
                                             if w[1] == self.pid and (w[5], w[6]) != (1280, 720)), None), 15)
        packets = [p for p in host_commands(self.s.since_mark(), 0x83)]
        expect([p[3] for p in packets] == [0, 1, 2, 3] and all(p[2] == 3 for p in packets),
               "the editor sent %s before the unit was gone" % [(p[2], p[3]) for p in packets])

    def dismiss_upload_failure(self):
        """Ok on whatever message waits (the self-closing notice has no button), until the editor
        has ended."""
        def ended():
            self.s.reap()
            if self.pid in self.s.statuses:
                return True
            for w in self.x.windows():
                if w[1] == self.pid and w[0] != self.main[0]:
                    self.press_box(w, self.OK)
            return False
        wait_for("the editor to end", ended, 15)

    def start_other_version(self):
        os.remove(self.s.trace)
        self.s.start_updater(SEEDED + "version = B2.0.0\n")

    def mismatch_shown(self):
        self.editor_started()
        wait_for("the unit's version report", lambda: mode_replies(self.s.frames()))
        expect(mode_replies(self.s.frames())[0][0] == "B2.0.0", "the unit reported another version")
        self.question_shown()

    def start_silent(self):
        os.remove(self.s.trace)
        self.s.start_updater(SEEDED + "no_reply = 1\n")

    def waits(self):
        self.editor_started()
        wait_for("the editor's start-up requests", lambda: host_commands(self.s.frames(), 0xE0))
        time.sleep(1)
        expect(not unit_frames(self.s.frames()), "the silent unit answered")
        problems = vutrace.problems(self.s.frames(), startup=False)
        expect(not problems, "; ".join(problems))


DAYS = {"editor": EditorDay, "menu": MenuDay, "updater": UpdaterDay, "editor-failures": EditorFailures,
        "updater-failures": UpdaterFailures, "looks": LooksDay}


def sanitizer_reports(log):
    """A sanitizer build's report in the programs' output fails the day, as it fails any test."""
    try:
        text = open(log, errors="replace").read()
    except OSError:
        return
    for mark in ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:"):
        if mark in text:
            raise StepFailed("the programs' output holds a sanitizer report (%s)" % mark)


def run_day(build, name):
    out = os.path.join(build, "e2e", name)
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(out)
    display = Display()
    session = None
    done = []
    failure = None
    try:
        session = Session(build, out, display)
        for number, (step, caption, act, check) in enumerate(DAYS[name](session).steps(), 1):
            began = time.monotonic()
            try:
                act()
                check()
            finally:
                shot = "%02d-%s.png" % (number, step)
                display.screenshot(os.path.join(out, shot))
                done.append({"step": step, "caption": caption, "shot": shot})
            print("ok   %s/%s (%.1f s)" % (name, step, time.monotonic() - began))
        sanitizer_reports(os.path.join(out, "programs.log"))
    except StepFailed as e:
        failure = "%s/%s: %s" % (name, done[-1]["step"] if done else "start", e)
        if done:
            done[-1]["failed"] = str(e)
        log = os.path.join(out, "programs.log")
        if os.path.exists(log):
            print("--- programs.log (last lines)")
            print("".join(open(log, errors="replace").readlines()[-20:]))
    finally:
        if session:
            session.stop_all()
        display.close()
        with open(os.path.join(out, "steps.json"), "w") as f:
            json.dump(done, f, indent=1)
        write_gallery(build)
    return failure


def write_gallery(build):
    """One page with every screenshot of every day that has run, in the order of DAYS."""
    root = os.path.join(build, "e2e")
    parts = ["<!doctype html><meta charset=utf-8><title>End to end</title>",
             "<style>body{background:#1e2124;color:#ddd;font:15px sans-serif;margin:24px}"
             "figure{display:inline-block;margin:0 16px 24px 0;vertical-align:top;max-width:700px}"
             "img{max-width:700px;border:1px solid #444}h2{color:#63E38C}.failed{color:#f66}</style>",
             "<h1>The product end to end</h1>"]
    for name in DAYS:
        try:
            with open(os.path.join(root, name, "steps.json")) as f:
                steps = json.load(f)
        except (OSError, ValueError):
            continue
        parts.append("<h2>%s</h2><p>%s</p>" % (html.escape(name), html.escape(" ".join((DAYS[name].__doc__ or "").split()))))
        for n in steps:
            failed = ("<br><span class=failed>FAILED: %s</span>" % html.escape(n["failed"])) if n.get("failed") else ""
            parts.append("<figure><a href='%s/%s'><img src='%s/%s' alt='%s'></a><figcaption><b>%s</b> %s%s</figcaption></figure>"
                         % (name, n["shot"], name, n["shot"], html.escape(n["step"]), html.escape(n["step"]),
                            html.escape(n["caption"]), failed))
    tmp = os.path.join(root, ".gallery.%d.html" % os.getpid())
    with open(tmp, "w") as f:
        f.write("\n".join(parts) + "\n")
    os.replace(tmp, os.path.join(root, "gallery.html"))


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    build = os.path.realpath(sys.argv[1])
    names = list(DAYS) if sys.argv[2:] == ["all"] else sys.argv[2:]
    unknown = [n for n in names if n not in DAYS]
    if unknown:
        sys.exit("unknown days: %s (known: %s)" % (", ".join(unknown), ", ".join(DAYS)))
    failures = [f for f in (run_day(build, n) for n in names) if f]
    for f in failures:
        print("FAIL: " + f)
    print("gallery: " + os.path.join(build, "e2e", "gallery.html"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
