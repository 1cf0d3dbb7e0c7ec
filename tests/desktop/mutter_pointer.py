"""The pointer on mutter's screen, as a user moves it, through mutter's
RemoteDesktop interface (with a ScreenCast stream of the primary monitor,
which absolute positions are given on).

usage: mutter_pointer.py STEP...   (on mutter's D-Bus session, with PipeWire
and a session manager running on the same runtime folder), each step one of
  move:X,Y       the pointer to X,Y of the screen
  press, release the left button
  click          the left button pressed and released
  rightclick     the right button pressed and released
  wait:MS        a pause
"""
import sys
import time

import dbus
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

REMOTE = "org.gnome.Mutter.RemoteDesktop"
SCREENCAST = "org.gnome.Mutter.ScreenCast"
LEFT, RIGHT = 0x110, 0x111  # BTN_LEFT, BTN_RIGHT of linux/input-event-codes.h


def main(steps):
    DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    remote = dbus.Interface(bus.get_object(REMOTE, "/org/gnome/Mutter/RemoteDesktop"), REMOTE)
    session_path = remote.CreateSession()
    session = dbus.Interface(bus.get_object(REMOTE, session_path), REMOTE + ".Session")
    session_id = bus.get_object(REMOTE, session_path).Get(REMOTE + ".Session", "SessionId",
                                                          dbus_interface=dbus.PROPERTIES_IFACE)
    screencast = dbus.Interface(bus.get_object(SCREENCAST, "/org/gnome/Mutter/ScreenCast"), SCREENCAST)
    cast_path = screencast.CreateSession({"remote-desktop-session-id": session_id})
    cast = dbus.Interface(bus.get_object(SCREENCAST, cast_path), SCREENCAST + ".Session")
    stream = cast.RecordMonitor("", {})
    loop = GLib.MainLoop()
    bus.add_signal_receiver(lambda node: loop.quit(), "PipeWireStreamAdded", SCREENCAST + ".Stream", path=stream)
    session.Start()
    GLib.timeout_add_seconds(20, loop.quit)
    loop.run()

    def button(code, pressed):
        session.NotifyPointerButton(dbus.Int32(code), dbus.Boolean(pressed))
        time.sleep(0.05)

    try:
        for step in steps:
            name, _, value = step.partition(":")
            if name == "move":
                x, y = (float(v) for v in value.split(","))
                session.NotifyPointerMotionAbsolute(stream, dbus.Double(x), dbus.Double(y))
                time.sleep(0.1)
            elif name in ("press", "release"):
                button(LEFT, name == "press")
            elif name in ("click", "rightclick"):
                code = LEFT if name == "click" else RIGHT
                button(code, True)
                button(code, False)
            elif name == "wait":
                time.sleep(int(value) / 1000)
            else:
                raise SystemExit(f"unknown step {step}")
    finally:
        session.Stop()
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
