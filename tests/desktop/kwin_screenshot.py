"""One picture of KWin's screen through its ScreenShot2 interface, as a PNG
file: the screen as the user sees it, with the title bars KWin draws.

usage: kwin_screenshot.py FILE WIDTH HEIGHT   (on KWin's D-Bus session; KWin
started with KWIN_SCREENSHOT_NO_PERMISSION_CHECKS=1)
"""
import os
import subprocess
import sys

import dbus

SERVICE = "org.kde.KWin"


def main(path, width, height):
    bus = dbus.SessionBus()
    screenshot = dbus.Interface(bus.get_object(SERVICE, "/org/kde/KWin/ScreenShot2"), SERVICE + ".ScreenShot2")
    readable, writable = os.pipe()
    result = screenshot.CaptureArea(0, 0, dbus.UInt32(width), dbus.UInt32(height),
                                    {"include-cursor": False, "native-resolution": True},
                                    dbus.types.UnixFd(writable))
    os.close(writable)
    data = bytearray()
    while chunk := os.read(readable, 1 << 20):
        data += chunk
    os.close(readable)
    # QImage's rows of 32-bit pixels, blue first in memory, each row `stride` long.
    width, height, stride = int(result["width"]), int(result["height"]), int(result["stride"])
    rows = b"".join(data[y * stride:y * stride + width * 4] for y in range(height))
    subprocess.run(["convert", "-size", f"{width}x{height}", "-depth", "8", "bgra:-", "-alpha", "off", path],
                   input=rows, check=True)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], int(sys.argv[2]), int(sys.argv[3])))
