#!/usr/bin/env python3
"""The desktop tools/run serves where there is no display, seen as a VNC
viewer sees it: the host shell runs on it through tools/serve-desktop, and a
small RFB client of this test's own logs in with the password made for the
run, asks for pixel formats of its own (red in the low bits, as some viewers
ask, and a 16-bit one) and reads the host window's pixels back: they must be
the window's colour, not its red and blue swapped. A wrong password and a
login without one are refused, and so is a second viewer while one is
connected. The display takes only X clients with the run's cookie (a local
client without it, another user's among them, is refused; there is no X TCP
port), and a right click on the desktop, then Enter, starts nothing. A TERM
then ends the host its own way (exit 0) and takes the servers with it.

  vnc_test.py SERVE_DESKTOP SORVIK_HOST
Exit 77 (skipped) where Xvnc, vncpasswd, openbox or xdotool is missing.
"""
import os
import re
import shutil
import signal
import socket
import struct
import subprocess
import sys
import tempfile
import threading
import time

# ---- DES, as VNC authentication uses it -----------------------------------

_IP = [58, 50, 42, 34, 26, 18, 10, 2, 60, 52, 44, 36, 28, 20, 12, 4, 62, 54, 46, 38, 30, 22, 14, 6,
       64, 56, 48, 40, 32, 24, 16, 8, 57, 49, 41, 33, 25, 17, 9, 1, 59, 51, 43, 35, 27, 19, 11, 3,
       61, 53, 45, 37, 29, 21, 13, 5, 63, 55, 47, 39, 31, 23, 15, 7]
_FP = [_IP.index(i) + 1 for i in range(1, 65)]
_E = [32, 1, 2, 3, 4, 5, 4, 5, 6, 7, 8, 9, 8, 9, 10, 11, 12, 13, 12, 13, 14, 15, 16, 17,
      16, 17, 18, 19, 20, 21, 20, 21, 22, 23, 24, 25, 24, 25, 26, 27, 28, 29, 28, 29, 30, 31, 32, 1]
_P = [16, 7, 20, 21, 29, 12, 28, 17, 1, 15, 23, 26, 5, 18, 31, 10,
      2, 8, 24, 14, 32, 27, 3, 9, 19, 13, 30, 6, 22, 11, 4, 25]
_PC1 = [57, 49, 41, 33, 25, 17, 9, 1, 58, 50, 42, 34, 26, 18, 10, 2, 59, 51, 43, 35, 27, 19, 11, 3,
        60, 52, 44, 36, 63, 55, 47, 39, 31, 23, 15, 7, 62, 54, 46, 38, 30, 22, 14, 6,
        61, 53, 45, 37, 29, 21, 13, 5, 28, 20, 12, 4]
_PC2 = [14, 17, 11, 24, 1, 5, 3, 28, 15, 6, 21, 10, 23, 19, 12, 4, 26, 8, 16, 7, 27, 20, 13, 2,
        41, 52, 31, 37, 47, 55, 30, 40, 51, 45, 33, 48, 44, 49, 39, 56, 34, 53, 46, 42, 50, 36, 29, 32]
_SHIFTS = [1, 1, 2, 2, 2, 2, 2, 2, 1, 2, 2, 2, 2, 2, 2, 1]
_S = [
    [14, 4, 13, 1, 2, 15, 11, 8, 3, 10, 6, 12, 5, 9, 0, 7, 0, 15, 7, 4, 14, 2, 13, 1, 10, 6, 12, 11, 9, 5, 3, 8,
     4, 1, 14, 8, 13, 6, 2, 11, 15, 12, 9, 7, 3, 10, 5, 0, 15, 12, 8, 2, 4, 9, 1, 7, 5, 11, 3, 14, 10, 0, 6, 13],
    [15, 1, 8, 14, 6, 11, 3, 4, 9, 7, 2, 13, 12, 0, 5, 10, 3, 13, 4, 7, 15, 2, 8, 14, 12, 0, 1, 10, 6, 9, 11, 5,
     0, 14, 7, 11, 10, 4, 13, 1, 5, 8, 12, 6, 9, 3, 2, 15, 13, 8, 10, 1, 3, 15, 4, 2, 11, 6, 7, 12, 0, 5, 14, 9],
    [10, 0, 9, 14, 6, 3, 15, 5, 1, 13, 12, 7, 11, 4, 2, 8, 13, 7, 0, 9, 3, 4, 6, 10, 2, 8, 5, 14, 12, 11, 15, 1,
     13, 6, 4, 9, 8, 15, 3, 0, 11, 1, 2, 12, 5, 10, 14, 7, 1, 10, 13, 0, 6, 9, 8, 7, 4, 15, 14, 3, 11, 5, 2, 12],
    [7, 13, 14, 3, 0, 6, 9, 10, 1, 2, 8, 5, 11, 12, 4, 15, 13, 8, 11, 5, 6, 15, 0, 3, 4, 7, 2, 12, 1, 10, 14, 9,
     10, 6, 9, 0, 12, 11, 7, 13, 15, 1, 3, 14, 5, 2, 8, 4, 3, 15, 0, 6, 10, 1, 13, 8, 9, 4, 5, 11, 12, 7, 2, 14],
    [2, 12, 4, 1, 7, 10, 11, 6, 8, 5, 3, 15, 13, 0, 14, 9, 14, 11, 2, 12, 4, 7, 13, 1, 5, 0, 15, 10, 3, 9, 8, 6,
     4, 2, 1, 11, 10, 13, 7, 8, 15, 9, 12, 5, 6, 3, 0, 14, 11, 8, 12, 7, 1, 14, 2, 13, 6, 15, 0, 9, 10, 4, 5, 3],
    [12, 1, 10, 15, 9, 2, 6, 8, 0, 13, 3, 4, 14, 7, 5, 11, 10, 15, 4, 2, 7, 12, 9, 5, 6, 1, 13, 14, 0, 11, 3, 8,
     9, 14, 15, 5, 2, 8, 12, 3, 7, 0, 4, 10, 1, 13, 11, 6, 4, 3, 2, 12, 9, 5, 15, 10, 11, 14, 1, 7, 6, 0, 8, 13],
    [4, 11, 2, 14, 15, 0, 8, 13, 3, 12, 9, 7, 5, 10, 6, 1, 13, 0, 11, 7, 4, 9, 1, 10, 14, 3, 5, 12, 2, 15, 8, 6,
     1, 4, 11, 13, 12, 3, 7, 14, 10, 15, 6, 8, 0, 5, 9, 2, 6, 11, 13, 8, 1, 4, 10, 7, 9, 5, 0, 15, 14, 2, 3, 12],
    [13, 2, 8, 4, 6, 15, 11, 1, 10, 9, 3, 14, 5, 0, 12, 7, 1, 15, 13, 8, 10, 3, 7, 4, 12, 5, 6, 11, 0, 14, 9, 2,
     7, 11, 4, 1, 9, 12, 14, 2, 0, 6, 10, 13, 15, 3, 5, 8, 2, 1, 14, 7, 4, 10, 8, 13, 15, 12, 9, 0, 3, 5, 6, 11],
]


def _permute(value, table, width):
    out = 0
    for position in table:
        out = (out << 1) | ((value >> (width - position)) & 1)
    return out


def des(key, block, decrypt=False):
    """One 8-byte block through DES (FIPS 46) with an 8-byte key."""
    k = _permute(int.from_bytes(key, "big"), _PC1, 64)
    c, d = k >> 28, k & 0xFFFFFFF
    subkeys = []
    for shift in _SHIFTS:
        c = ((c << shift) | (c >> (28 - shift))) & 0xFFFFFFF
        d = ((d << shift) | (d >> (28 - shift))) & 0xFFFFFFF
        subkeys.append(_permute((c << 28) | d, _PC2, 56))
    if decrypt:
        subkeys.reverse()
    b = _permute(int.from_bytes(block, "big"), _IP, 64)
    left, right = b >> 32, b & 0xFFFFFFFF
    for subkey in subkeys:
        x = _permute(right, _E, 32) ^ subkey
        s = 0
        for i in range(8):
            six = (x >> (42 - 6 * i)) & 0x3F
            s = (s << 4) | _S[i][(((six & 0x20) >> 4) | (six & 1)) * 16 + ((six >> 1) & 0xF)]
        left, right = right, left ^ _permute(s, _P, 32)
    return _permute((right << 32) | left, _FP, 64).to_bytes(8, "big")


def _vnc_key(password):
    # VNC takes the key's bits of each byte in the other order.
    key = password.encode("latin-1")[:8].ljust(8, b"\0")
    return bytes(int(f"{b:08b}"[::-1], 2) for b in key)


def vnc_response(password, challenge):
    key = _vnc_key(password)
    return des(key, challenge[:8]) + des(key, challenge[8:16])


def read_password_file(path):
    """The password a VNC password file holds (DES with VNC's fixed key)."""
    fixed = bytes(int(f"{b:08b}"[::-1], 2) for b in bytes([23, 82, 107, 6, 35, 78, 88, 7]))
    with open(path, "rb") as f:
        return des(fixed, f.read(8), decrypt=True).rstrip(b"\0").decode("latin-1")


# ---- RFB client -------------------------------------------------------------

class Refused(Exception):
    pass


class Viewer:
    def __init__(self, port, password):
        self.sock = socket.create_connection(("127.0.0.1", port), timeout=10)
        version = self._read(12)
        if not version.startswith(b"RFB 003."):
            raise AssertionError(f"not an RFB server: {version!r}")
        self.sock.sendall(b"RFB 003.008\n")
        count = self._read(1)[0]
        if count == 0:
            raise Refused(self._read(struct.unpack(">I", self._read(4))[0]).decode())
        self.types = list(self._read(count))
        if password is None:
            if 1 not in self.types:
                raise Refused(f"no login without a password (offered {self.types})")
            self.sock.sendall(b"\x01")
        else:
            if 2 not in self.types:
                raise AssertionError(f"no VNC authentication offered: {self.types}")
            self.sock.sendall(b"\x02")
            self.sock.sendall(vnc_response(password, self._read(16)))
        if struct.unpack(">I", self._read(4))[0] != 0:
            raise Refused("wrong password")
        self.sock.sendall(b"\x01")  # shared
        self.width, self.height = struct.unpack(">HH", self._read(4))
        self.native = self._read(16)
        self._read(struct.unpack(">I", self._read(4))[0])

    def _read(self, n):
        data = b""
        while len(data) < n:
            part = self.sock.recv(n - len(data))
            if not part:
                raise ConnectionError("the server closed the connection")
            data += part
        return data

    def set_format(self, bpp, depth, big_endian, maxes, shifts):
        self.bpp, self.big_endian, self.maxes, self.shifts = bpp, big_endian, maxes, shifts
        fmt = struct.pack(">BBBBHHHBBB3x", bpp, depth, big_endian, 1, *maxes, *shifts)
        self.sock.sendall(b"\x00\0\0\0" + fmt)
        self.sock.sendall(struct.pack(">BxHi", 2, 1, 0))  # raw encoding only

    def grab(self, x, y, w, h):
        """The rectangle's pixels as {(x, y): (r, g, b)} in 0..max of each colour."""
        self.sock.sendall(struct.pack(">BBHHHH", 3, 0, x, y, w, h))
        size = self.bpp // 8
        order = ">" if self.big_endian else "<"
        code = {1: "B", 2: "H", 4: "I"}[size]
        pixels = {}
        while True:
            kind = self._read(1)[0]
            if kind == 0:
                rects = struct.unpack(">xH", self._read(3))[0]
                for _ in range(rects):
                    rx, ry, rw, rh, encoding = struct.unpack(">HHHHi", self._read(12))
                    if encoding != 0:
                        raise AssertionError(f"encoding {encoding} not asked for")
                    data = self._read(rw * rh * size)
                    values = struct.unpack(f"{order}{rw * rh}{code}", data)
                    for i, v in enumerate(values):
                        pixels[(rx + i % rw, ry + i // rw)] = tuple(
                            (v >> s) & m for s, m in zip(self.shifts, self.maxes))
                if all((px, py) in pixels for px in (x, x + w - 1) for py in (y, y + h - 1)):
                    return pixels
            elif kind == 1:
                self._read(3)
                self._read(6 * struct.unpack(">H", self._read(2))[0])
            elif kind == 2:
                pass
            elif kind == 3:
                self._read(3)
                self._read(struct.unpack(">I", self._read(4))[0])
            else:
                raise AssertionError(f"unknown server message {kind}")

    def close(self):
        self.sock.close()


# ---- the run ----------------------------------------------------------------

HOST_BACK = (228, 240, 255)  # the host list's background, RGB

# A viewer's own formats: (name, bits per pixel, depth, big endian, maxima, shifts of red, green, blue).
FORMATS = [
    ("32-bit, red in the low byte", 32, 24, 0, (255, 255, 255), (0, 8, 16)),
    ("32-bit, red in the high byte", 32, 24, 0, (255, 255, 255), (16, 8, 0)),
    ("32-bit big-endian, red low", 32, 24, 1, (255, 255, 255), (0, 8, 16)),
    ("16-bit 5-6-5, red high", 16, 16, 0, (31, 63, 31), (11, 5, 0)),
]


def scaled(rgb, maxes):
    return tuple((c * m + 127) // 255 for c, m in zip(rgb, maxes))


def main():
    serve, host = sys.argv[1], sys.argv[2]
    for tool in ("Xvnc", "vncpasswd", "openbox", "xdotool"):
        if not shutil.which(tool):
            print(f"vnc_test: {tool} is not installed (tools/deps installs it); skipped", file=sys.stderr)
            return 77
    failures = []

    def check(ok, what):
        print(("ok   " if ok else "FAIL ") + what)
        if not ok:
            failures.append(what)

    root = tempfile.mkdtemp()
    probe = socket.socket()
    probe.bind(("127.0.0.1", 0))
    port = probe.getsockname()[1]
    probe.close()
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
    env.update(SORVIK_ROOT=root, SORVIK_VNC_PORT=str(port), XDG_CONFIG_HOME=root, XDG_RUNTIME_DIR=root)
    server = subprocess.Popen([serve, "vnc_test", host], env=env, stderr=subprocess.PIPE, stdout=subprocess.DEVNULL,
                              text=True, start_new_session=True)
    said = []
    reader = threading.Thread(target=lambda: said.extend(server.stderr), daemon=True)
    reader.start()
    try:
        deadline = time.time() + 30
        display = password = None
        while time.time() < deadline and not (display and password) and server.poll() is None:
            text = "".join(said)
            m = re.search(r"on display (:\d+)", text)
            display = m and m.group(1)
            m = re.search(r"with the password (\S+)", text)
            password = m and m.group(1)
            time.sleep(0.1)
        if not (display and password):
            print("".join(said), file=sys.stderr)
            check(False, "the run says on which display and with which password")
            return 1
        check(f"127.0.0.1::{port}" in "".join(said), "the run says where to connect")
        passfile = os.path.join(root, "vncpasswd")
        check(os.stat(passfile).st_mode & 0o777 == 0o600, "the password file is the user's alone")
        check(read_password_file(passfile) == password, "the password file holds the printed password")

        authfile = os.path.join(root, "xauthority")
        check(os.stat(authfile).st_mode & 0o777 == 0o600, "the X authority file is the user's alone")
        xenv = dict(env, DISPLAY=display, XAUTHORITY=authfile)

        # The host's list, once it is on the screen.
        found = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "^Sorvik 2006$"],
                               env=xenv, capture_output=True, text=True, timeout=30)
        window = found.stdout.split()[0]
        geometry = subprocess.run(["xdotool", "getwindowgeometry", "--shell", window],
                                  env=xenv, capture_output=True, text=True).stdout
        g = dict(line.split("=", 1) for line in geometry.split())
        x, y, w, h = (int(g[k]) for k in ("X", "Y", "WIDTH", "HEIGHT"))
        check(w > 100 and h > 50 and y > 0, f"the host window stands at {x},{y} ({w}x{h}) below a title bar")

        for refused_password in ("wrong", None):
            try:
                Viewer(port, refused_password if refused_password is None else password[:-1] + "#").close()
                check(False, f"a login {'without a password' if refused_password is None else 'with a wrong one'} is refused")
            except Refused:
                check(True, f"a login {'without a password' if refused_password is None else 'with a wrong one'} is refused")

        # Only the cookie's holders reach the display: this user with it, not
        # without it, nor another local user; and no X port takes connections.
        def xdpyinfo(environment, user=None):
            command = ["xdpyinfo"] if user is None else [shutil.which("runuser"), "-u", user, "--", "env"] + [
                f"{k}={v}" for k, v in environment.items() if k in ("DISPLAY", "XAUTHORITY")] + [shutil.which("xdpyinfo")]
            return subprocess.run(command, env=environment, capture_output=True, timeout=20).returncode

        if shutil.which("xdpyinfo"):
            empty = os.path.join(root, "no-cookie")
            open(empty, "w").close()
            check(xdpyinfo(xenv) == 0, "a client with the run's cookie reaches the display")
            check(xdpyinfo(dict(xenv, XAUTHORITY=empty)) != 0, "a local client without the cookie is refused")
            if os.geteuid() == 0 and shutil.which("runuser"):
                check(xdpyinfo({"DISPLAY": display}, user="nobody") != 0, "another local user is refused")
        number = int(display.lstrip(":"))
        try:
            socket.create_connection(("127.0.0.1", 6000 + number), timeout=2).close()
            check(False, "the display listens on no TCP port")
        except OSError:
            check(True, "the display listens on no TCP port")

        # A right click on the desktop (a corner the host's list leaves free),
        # then Enter: no menu comes, nothing is started.
        def session():
            out = subprocess.run(["ps", "-o", "pid=", "-s", str(server.pid)], capture_output=True, text=True).stdout
            return set(out.split())

        def shown():
            return set(subprocess.run(["xdotool", "search", "--onlyvisible", "--maxdepth", "1", "--name", ""],
                                      env=xenv, capture_output=True, text=True).stdout.split())

        processes, windows = session(), shown()
        subprocess.run(["xdotool", "mousemove", "1270", "10", "click", "3"], env=xenv, check=True)
        time.sleep(0.5)
        check(shown() == windows, "a right click on the desktop shows no menu")
        subprocess.run(["xdotool", "key", "Return"], env=xenv, check=True)
        time.sleep(1)
        check(session() == processes, f"a right click and Enter start nothing ({sorted(session() - processes)})")

        viewer = Viewer(port, password)
        check((viewer.width, viewer.height) == (1280, 1024), "the desktop is 1280 x 1024")
        # One viewer at a time: a second one, with the password, is refused.
        try:
            Viewer(port, password).close()
            check(False, "a second viewer is refused while one is connected")
        except (Refused, ConnectionError, OSError):
            check(True, "a second viewer is refused while one is connected")
        # A corner of the window's own margin: the background the host paints.
        spot = (x + 6, y + 6)
        for name, bpp, depth, big_endian, maxes, shifts in FORMATS:
            viewer.set_format(bpp, depth, big_endian, maxes, shifts)
            want = scaled(HOST_BACK, maxes)
            swapped = scaled(HOST_BACK[::-1], maxes)
            got = None
            for _ in range(50):  # until the window has painted
                pixels = viewer.grab(x, y, w, h)
                got = pixels[spot]
                if got == want:
                    break
                time.sleep(0.1)
            share = sum(1 for p in pixels.values() if p == want) / len(pixels)
            check(got == want and share > 0.5,
                  f"{name}: the window's background reads {got} (want {want}, swapped would be {swapped}); "
                  f"{share:.0%} of the window")
        viewer.close()

        # A TERM to the run ends the host its own way, and the servers with it.
        server.send_signal(signal.SIGTERM)
        status = server.wait(timeout=30)
        check(status == 0, f"after a TERM the run ends with the host's exit status 0 (got {status})")
        try:
            socket.create_connection(("127.0.0.1", port), timeout=2).close()
            check(False, "the VNC server ends with the run")
        except OSError:
            check(True, "the VNC server ends with the run")
    finally:
        if server.poll() is None:
            os.killpg(server.pid, signal.SIGKILL)
            server.wait()
        shutil.rmtree(root, ignore_errors=True)
    if failures:
        print("".join(said), file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    if len(sys.argv) == 2 and sys.argv[1] == "--des-check":
        # FIPS 81 / the classic worked example.
        print(des(bytes.fromhex("133457799BBCDFF1"), bytes.fromhex("0123456789ABCDEF")).hex())
        sys.exit(0)
    sys.exit(main())
