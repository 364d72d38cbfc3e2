#!/usr/bin/env python3
"""A TERM to the real sorvik-host process, as the system or a technician's
`kill` sends it, in each state an operator leaves the host in: the floor-map
module's on-line window recording a scan nobody saved, its question "The scan
is not saved. Discard it?" up, its save dialog open; the TOFD module's box
"Please switch the display to RF mode first!" up over the instrument's large
panel, and that panel alone (a HUP there). Each time the host must end by itself with
status 0, an unsaved scan on disk under the name the save dialog proposes
(the module's Reader takes the file), and no other file of the results
folder touched. Runs under desktop.sh (Xvfb and openbox); the windows are
driven by the keys an operator presses (xdotool).

  signal_test.py [BIN_DIR LIB_DIR]   (else $SORVIK_BUILD_BIN and $SORVIK_BUILD_LIB)
Exit 77 (skipped) where xdotool is missing.
"""
import hashlib
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

TOP = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))
RESULTS = os.path.join("drive_c", "Sorvik 2006 Results")


class Run:
    def __init__(self, bin_dir, lib_dir):
        self.bin, self.lib = bin_dir, lib_dir
        self.root = os.environ.get("SORVIK_ROOT") or tempfile.mkdtemp()
        self.env = dict(os.environ, SORVIK_ROOT=self.root, SORVIK_PORTS="sim", QT_QPA_PLATFORM="xcb")
        for step in (["sorvik-setup-root", TOP, self.lib], ["sorvik-regsvr", "--program-folder"]):
            subprocess.run([os.path.join(self.bin, step[0])] + step[1:], env=self.env, check=True,
                           stdout=subprocess.DEVNULL)
        self.failures = []

    def check(self, ok, what):
        print(("ok   " if ok else "FAIL ") + what, flush=True)
        if not ok:
            self.failures.append(what)
        return ok

    # ---- the screen, as xdotool sees it ----

    def windows(self):
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "."], env=self.env,
                               capture_output=True, text=True).stdout.split()
        named = []
        for w in found:
            name = subprocess.run(["xdotool", "getwindowname", w], env=self.env, capture_output=True,
                                  text=True).stdout.strip()
            named.append((w, name))
        return named

    def wait_window(self, pattern, timeout=15, count=1):
        deadline = time.time() + timeout
        while time.time() < deadline:
            hits = [w for w, name in self.windows() if re.search(pattern, name)]
            if len(hits) >= count:
                return hits[-1]
            time.sleep(0.1)
        active = subprocess.run(["xdotool", "getactivewindow", "getwindowname"], env=self.env, capture_output=True,
                                text=True).stdout.strip()
        raise AssertionError(f"no window {pattern!r} came; on the screen: {[n for _, n in self.windows()]}, "
                             f"the active one {active!r}")

    def key(self, *keys):
        for k in keys:
            subprocess.run(["xdotool", "key", k], env=self.env, check=True)
            time.sleep(0.15)

    def press(self, key, pattern):
        """A hot key, pressed again where a loaded machine lost it, until the window it opens comes."""
        for attempt in range(3):
            self.key(key)
            try:
                return self.wait_window(pattern, timeout=8 if attempt < 2 else 15)
            except AssertionError as e:
                lost = e
        raise lost

    # ---- the host ----

    def start(self, module):
        self.errors = tempfile.TemporaryFile(mode="w+")
        self.host = subprocess.Popen([os.path.join(self.bin, "sorvik-host"), "--start", module], env=self.env,
                                     stdout=subprocess.DEVNULL, stderr=self.errors)

    def term(self, sig=signal.SIGTERM):
        """The TERM (or another signal); the host's status and what it said on its error output."""
        self.host.send_signal(sig)
        try:
            status = self.host.wait(timeout=30)
        except subprocess.TimeoutExpired:
            self.host.kill()
            status = self.host.wait()
            self.check(False, "the host ends within 30 s of the TERM")
        self.errors.seek(0)
        return status, self.errors.read()

    # ---- the results folder ----

    def results(self):
        files = {}
        top = os.path.join(self.root, RESULTS)
        for folder, _, names in os.walk(top):
            for n in names:
                path = os.path.join(folder, n)
                with open(path, "rb") as f:
                    files[os.path.relpath(path, top)] = hashlib.sha256(f.read()).hexdigest()
        return files

    def reader_takes(self, module, relative):
        """Whether the module's Reader takes the file (LoadFromFile), in a script host of its own."""
        windows = "C:\\Sorvik 2006 Results\\" + relative.replace("/", "\\")
        with tempfile.NamedTemporaryFile("w", suffix=".js", delete=False) as script:
            script.write(f'var r = CreateObject("{module}.Reader");\n'
                         f'print(Number(r.LoadFromFile({windows!r})) !== 0 ? "taken" : "refused");\n')
        try:
            out = subprocess.run([os.path.join(self.bin, "sorvik-com-script"), script.name],
                                 env=dict(self.env, QT_QPA_PLATFORM="offscreen"), capture_output=True, text=True,
                                 timeout=60)
        finally:
            os.unlink(script.name)
        return "taken" in out.stdout


def walk_to_floor_map(run):
    """The floor-map module's wizard walked with F8 to its on-line window, and
    the probe moved over the floor with the probe window's arrows: a scan
    nobody saved."""
    run.start("Nerrin06")
    run.wait_window(r"Pulser/Receiver")
    for title in ("^Inspection Setup$", "^Probe Location Monitor$", "^Probe Sviweling Monitor$"):
        run.press("F8", title)
    run.press("F8", r"^A-Scan$")
    run.wait_window(r"^Nerrin$")
    probe = run.wait_window(r"^Probe position \(simulated\)$")
    # A click in its field gives the probe window's arrows to the probe: out
    # to X 100, L 20 (on the floor the strip takes), then along X.
    subprocess.run(["xdotool", "windowactivate", "--sync", probe, "mousemove", "--window", probe, "30", "30",
                    "click", "1"], env=run.env, capture_output=True)
    run.key(*(["shift+Right"] * 10 + ["shift+Up"] * 8 + ["shift+Right"] * 3))
    time.sleep(0.5)  # the map's next requests take the last places


def expect_saved_once(run, before, status, errors, what):
    after = run.results()
    added = sorted(set(after) - set(before))
    run.check(status == 0, f"{what}: the host ends with status 0 (got {status})")
    run.check(len(added) == 1 and added[0].startswith("Nerrin" + os.sep) and os.path.basename(added[0]).startswith("FM"),
              f"{what}: the scan is saved once, in the module's folder under the proposed name (added {added})")
    run.check(all(after.get(f) == h for f, h in before.items()), f"{what}: no other file of the results changed")
    if added:
        run.check(run.reader_takes("Nerrin06", added[0]), f"{what}: the module's Reader takes {added[0]}")
    if run.failures:
        print(errors, file=sys.stderr)


def main():
    if not shutil.which("xdotool"):
        print("signal_test: xdotool is not installed (tools/deps installs it); skipped", file=sys.stderr)
        return 77
    if len(sys.argv) == 3:
        bin_dir, lib_dir = sys.argv[1], sys.argv[2]
    else:
        bin_dir, lib_dir = os.environ["SORVIK_BUILD_BIN"], os.environ["SORVIK_BUILD_LIB"]
    run = Run(bin_dir, lib_dir)
    try:
        # Recording, nothing saved.
        walk_to_floor_map(run)
        before = run.results()
        status, errors = run.term()
        expect_saved_once(run, before, status, errors, "recording")

        # The question before the scan goes, up over the window (F4: Exit).
        walk_to_floor_map(run)
        run.press("F4", r"^Sorvik 2006$")
        before = run.results()
        status, errors = run.term()
        run.check("Discard it?\" answered No" in errors, "discard question: it is answered No")
        expect_saved_once(run, before, status, errors, "discard question")

        # The save dialog open (F12: Save).
        walk_to_floor_map(run)
        # Back on the map's window first, as the operator clicks it (the probe
        # window took the arrows), so that a loaded machine's late focus
        # change cannot swallow the key.
        online = run.wait_window(r"^Nerrin$")
        subprocess.run(["xdotool", "windowactivate", "--sync", online], env=run.env, capture_output=True)
        run.press("F12", r"Save/Open$")
        before = run.results()
        status, errors = run.term()
        expect_saved_once(run, before, status, errors, "save dialog")

        # A save that cannot be written (the module's results folder gone, a
        # file in its place): the host says so on its error output and ends
        # with a status of failure.
        walk_to_floor_map(run)
        folder = os.path.join(run.root, RESULTS, "Nerrin")
        shutil.rmtree(folder)
        with open(folder, "w") as f:
            f.write("a file where the folder was\n")
        before = run.results()
        status, errors = run.term()
        run.check(status is not None and status > 0, f"a failed save: the host ends with a status of failure (got {status})")
        run.check("not saved" in errors, "a failed save: the error output says the scan is not saved")
        run.check(run.results() == before, "a failed save: no file of the results changed")
        os.unlink(folder)
        os.mkdir(folder)

        # The TOFD module's box over the large panel: F8 on the panel asks for RF.
        run.start("Pesko06")
        run.wait_window(r"^Describe the Object")
        run.press("F8", r"^Inspection Data$")
        run.press("F8", r"Pulser/Receiver")
        before = run.results()
        run.press("F8", r"^Sorvik 2006$")
        status, errors = run.term()
        run.check(status == 0, f"a box up: the host ends with status 0 (got {status})")
        run.check("RF mode first!\" answered OK" in errors, "a box up: it takes its default answer")
        run.check(run.results() == before, "a box up: no file of the results changed")

        # The large panel alone, ended by a HUP (its terminal gone).
        run.start("Pesko06")
        run.wait_window(r"^Describe the Object")
        run.press("F8", r"^Inspection Data$")
        run.press("F8", r"Pulser/Receiver")
        status, errors = run.term(signal.SIGHUP)
        run.check(status == 0, f"the large panel: the host ends with status 0 (got {status})")
        run.check(run.results() == before, "the large panel: no file of the results changed")
    except AssertionError as e:
        run.check(False, str(e))
        if getattr(run, "errors", None):
            run.errors.seek(0)
            print("the host's error output:\n" + run.errors.read(), file=sys.stderr)
    finally:
        if getattr(run, "host", None) and run.host.poll() is None:
            run.host.kill()
            run.host.wait()
    return 1 if run.failures else 0


if __name__ == "__main__":
    sys.exit(main())
