"""What a screen reader meets, read over the accessibility bus (run by atspi_test.sh on a
session bus of its own): the program's windows (the main window, the About window, which is
the start-up window shown again, and Chord Cue) are frames named by their captions, the exit
question is an alert that reads its title and its text and is answered through its buttons,
and the status line is a status bar. (Chord Cue's chord and Tab order, the options toggled and
the events sent are checked through Qt's own interfaces in tests/ui/accessibility_test.cpp.)"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

LAUNCHER = "/usr/libexec/at-spi-bus-launcher"


def fail(message):
    print(message)
    sys.exit(1)


def wait_for(what, find, seconds=20):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        found = find()
        if found:
            return found
        time.sleep(0.1)
    fail("Not found over the accessibility bus within %d s: %s" % (seconds, what))


def start_bus(log):
    launcher = subprocess.Popen([LAUNCHER, "--launch-immediately"], stdout=log, stderr=log)

    def owned():
        # Asked without starting anything: the session bus would otherwise start a second
        # launcher of its own for the name.
        reply = subprocess.run(
            ["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
             "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner",
             "string:org.a11y.Bus"], capture_output=True, text=True)
        if reply.returncode == 0 and "boolean true" in reply.stdout:
            return True
        if launcher.poll() is not None:
            log.flush()
            with open(log.name) as said:
                fail("The AT-SPI bus launcher ended (status %s) before the bus answered; it said:\n%s"
                     % (launcher.returncode, said.read()))
        return False

    deadline = time.monotonic() + 10
    while not owned():
        if time.monotonic() > deadline:
            fail("The AT-SPI bus did not answer within 10 s (%s)" % LAUNCHER)
        time.sleep(0.1)
    reply = subprocess.run(
        ["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
         "org.a11y.Bus.GetAddress"], capture_output=True, text=True)
    if "unix:" not in reply.stdout:
        fail("The AT-SPI bus launcher gave no address for the bus: %s%s"
             % (reply.stdout, reply.stderr))
    return launcher


def children(acc):
    try:
        return [acc.getChildAtIndex(i) for i in range(acc.childCount)]
    except Exception:
        return []


def descendants(acc, depth=0):
    for child in children(acc):
        if child is None:
            continue
        yield child
        if depth < 12:
            yield from descendants(child, depth + 1)


def role(acc):
    return acc.getRoleName()


def first(acc, predicate):
    for d in descendants(acc):
        try:
            if predicate(d):
                return d
        except Exception:
            continue
    return None


def press(acc):
    action = acc.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    for wanted in ("press", "toggle", "click"):
        for i, name in enumerate(names):
            if name.lower() == wanted:
                action.doAction(i)
                return
    fail("%s %r offers no press action (%s)" % (role(acc), acc.name, ", ".join(names)))


def main():
    program = sys.argv[1]
    scratch = tempfile.mkdtemp(prefix="tempolan-atspi-")
    # A copy of the program in a folder of its own keeps its settings file there.
    shutil.copytree(os.path.dirname(os.path.abspath(program)), os.path.join(scratch, "bin"),
                    ignore=shutil.ignore_patterns("ui_*", "unit_*", "bench_*", "desktop_*",
                                                  "e2e_*", "fuzz_*", "*.ini"))
    launcher = app = None
    try:
        log = open(os.path.join(scratch, "bus.log"), "w")
        launcher = start_bus(log)
        import pyatspi

        env = dict(os.environ, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        app_log = open(os.path.join(scratch, "program.log"), "w")
        app = subprocess.Popen([os.path.join(scratch, "bin", os.path.basename(program))],
                               env=env, stdout=app_log, stderr=app_log)
        check(pyatspi, app)
    finally:
        # Ended with SIGTERM: the launcher then ends the accessibility bus it started, which a
        # SIGKILL would leave running.
        for process in (app, launcher):
            if process is not None and process.poll() is None:
                process.terminate()
                try:
                    process.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()
        shutil.rmtree(scratch, ignore_errors=True)
    print("Every check over the accessibility bus passed.")


def check(pyatspi, app):
    desktop = pyatspi.Registry.getDesktop(0)

    def ours():
        for a in children(desktop):
            try:
                if a is not None and a.get_process_id() == app.pid:
                    return a
            except Exception:
                continue
        return None

    program = wait_for("the program's application", ours)
    # The start-up window closes by itself after three seconds, which a slow bus may outlast:
    # the same window shown as the About window below stays until it is answered.
    main = wait_for("the main window, a frame named \"Tempolan Pro 6.0\"", lambda: first(
        program, lambda a: a.name == "Tempolan Pro 6.0" and role(a) == "frame"))

    status = first(main, lambda a: role(a) == "status bar")
    if status is None:
        fail("The main window holds no status bar")

    def entry(name):
        return wait_for("the menu entry " + name, lambda: first(
            main, lambda a: a.name == name and role(a) in ("menu item", "check menu item")))

    press(entry("About Tempolan Pro"))
    about = wait_for("the About window, a frame named \"Tempolan Pro\"", lambda: first(
        program, lambda a: a.name == "Tempolan Pro" and role(a) == "frame"))
    del about

    press(entry("Chord Cue"))
    cue = wait_for("Chord Cue, a frame named \"Tempolan Pro - ChordCue\"", lambda: first(
        program, lambda a: a.name == "Tempolan Pro - ChordCue" and role(a) == "frame"))
    del cue

    press(entry("Exit"))
    box = wait_for("the exit question, an alert named \"Tempolan Pro\"", lambda: first(
        program, lambda a: role(a) == "alert" and a.name == "Tempolan Pro"))
    text = "Have you finished using Tempolan Pro?"
    if first(box, lambda a: a.name == text) is None and box.description != text:
        fail("The exit question's text cannot be read from its alert")
    no = first(box, lambda a: role(a) == "push button" and a.name == "No")
    if no is None:
        fail("The exit question has no button named \"No\"")
    press(no)
    time.sleep(0.5)
    if app.poll() is not None:
        fail("The program ended after \"No\"")


if __name__ == "__main__":
    main()
