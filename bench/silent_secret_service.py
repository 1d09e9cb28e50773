#!/usr/bin/python3
# A secret service that never answers: on the session bus it is started on, it owns the names
# QtKeychain asks (the Secret Service and KWallet's) and drops every call made to it, so each
# request waits for its own time limit. Prints "ready" once it holds the names.
import sys

from gi.repository import Gio, GLib

NAMES = ["org.freedesktop.secrets", "org.kde.kwalletd5", "org.kde.kwalletd6", "org.kde.kwalletd"]


def drop_calls(connection, message, incoming, *args):
    if incoming and message.get_message_type() == Gio.DBusMessageType.METHOD_CALL:
        return None
    return message


def main():
    connection = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    connection.add_filter(drop_calls)
    for name in NAMES:
        reply = connection.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                     "RequestName", GLib.Variant("(su)", (name, 4)), GLib.VariantType("(u)"),
                                     Gio.DBusCallFlags.NONE, -1, None)
        if reply.unpack()[0] != 1:
            sys.exit("could not take the name " + name)
    print("ready", flush=True)
    GLib.MainLoop().run()


if __name__ == "__main__":
    main()
