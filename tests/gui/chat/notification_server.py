#!/usr/bin/python3
"""A desktop notification service for tests.

Usage: notification_server.py LOG -- COMMAND...

Serves org.freedesktop.Notifications on the session bus of
DBUS_SESSION_BUS_ADDRESS (a private bus, such as dbus-run-session's), writes
one line per notification to LOG (id, app name, summary, body and actions,
separated by tabs), runs COMMAND once the name is owned and exits with its
status. The test clicks a notification by calling
org.quenlo.TestNotifications.Click(id) on the same object; the click comes
with the activation token "quenlo-test-token-<id>". Stall(true) makes
the service take Notify calls without ever answering them (logged with the
id "-"; Waiting() counts them), as a hung service does; Stall(false) ends
that for calls to come.
"""
import os
import sys

from gi.repository import Gio, GLib

PATH = "/org/freedesktop/Notifications"
XML = """
<node>
  <interface name="org.freedesktop.Notifications">
    <method name="GetCapabilities"><arg direction="out" type="as"/></method>
    <method name="Notify">
      <arg direction="in" type="s"/><arg direction="in" type="u"/><arg direction="in" type="s"/>
      <arg direction="in" type="s"/><arg direction="in" type="s"/><arg direction="in" type="as"/>
      <arg direction="in" type="a{sv}"/><arg direction="in" type="i"/><arg direction="out" type="u"/>
    </method>
    <method name="CloseNotification"><arg direction="in" type="u"/></method>
    <method name="GetServerInformation">
      <arg direction="out" type="s"/><arg direction="out" type="s"/>
      <arg direction="out" type="s"/><arg direction="out" type="s"/>
    </method>
    <signal name="NotificationClosed"><arg type="u"/><arg type="u"/></signal>
    <signal name="ActionInvoked"><arg type="u"/><arg type="s"/></signal>
    <signal name="ActivationToken"><arg type="u"/><arg type="s"/></signal>
  </interface>
  <interface name="org.quenlo.TestNotifications">
    <method name="Click"><arg direction="in" type="u"/></method>
    <method name="Stall"><arg direction="in" type="b"/></method>
    <method name="Waiting"><arg direction="out" type="u"/></method>
  </interface>
</node>
"""


def flat(text):
    return text.replace("\t", " ").replace("\n", " ")


def main():
    if len(sys.argv) < 4 or sys.argv[2] != "--":
        sys.exit(__doc__)
    log_path, command = sys.argv[1], sys.argv[3:]
    log = open(log_path, "w", encoding="utf-8")
    loop = GLib.MainLoop()
    state = {"next": 1, "status": 1, "stall": False}
    unanswered = []
    node = Gio.DBusNodeInfo.new_for_xml(XML)

    def emit(conn, signal, args):
        conn.emit_signal(None, PATH, "org.freedesktop.Notifications", signal, args)

    def on_call(conn, sender, path, iface, method, params, invocation):
        if method == "GetCapabilities":
            invocation.return_value(GLib.Variant("(as)", (["actions", "body", "body-markup"],)))
        elif method == "GetServerInformation":
            invocation.return_value(GLib.Variant("(ssss)", ("test", "quenlo", "1", "1.2")))
        elif method == "Notify":
            app, replaces, _icon, summary, body, actions, _hints, _timeout = params.unpack()
            if state["stall"]:
                log.write(f"-\t{flat(app)}\t{flat(summary)}\t{flat(body)}\t{','.join(actions[0::2])}\n")
                log.flush()
                unanswered.append(invocation)
                return
            nid = replaces or state["next"]
            if not replaces:
                state["next"] += 1
            names = ",".join(actions[0::2])
            log.write(f"{nid}\t{flat(app)}\t{flat(summary)}\t{flat(body)}\t{names}\n")
            log.flush()
            invocation.return_value(GLib.Variant("(u)", (nid,)))
        elif method == "CloseNotification":
            (nid,) = params.unpack()
            emit(conn, "NotificationClosed", GLib.Variant("(uu)", (nid, 3)))
            invocation.return_value(None)
        elif method == "Stall":
            (state["stall"],) = params.unpack()
            invocation.return_value(None)
        elif method == "Waiting":
            invocation.return_value(GLib.Variant("(u)", (len(unanswered),)))
        elif method == "Click":
            (nid,) = params.unpack()
            # As GNOME and KDE do: the token for bringing a window to the
            # front comes just before the action.
            emit(conn, "ActivationToken", GLib.Variant("(us)", (nid, f"quenlo-test-token-{nid}")))
            emit(conn, "ActionInvoked", GLib.Variant("(us)", (nid, "default")))
            emit(conn, "NotificationClosed", GLib.Variant("(uu)", (nid, 2)))
            invocation.return_value(None)
        else:
            invocation.return_dbus_error("org.freedesktop.DBus.Error.UnknownMethod", method)

    def on_exit(_pid, status):
        state["status"] = os.waitstatus_to_exitcode(status)
        loop.quit()

    def on_name(conn, _name):
        pid, _, _, _ = GLib.spawn_async(command, flags=GLib.SpawnFlags.SEARCH_PATH | GLib.SpawnFlags.DO_NOT_REAP_CHILD,
                                        envp=[f"{k}={v}" for k, v in os.environ.items()] +
                                        [f"QUENLO_TEST_NOTIFY_LOG={log_path}"])
        GLib.child_watch_add(GLib.PRIORITY_DEFAULT, pid, on_exit)

    def on_lost(_conn, _name):
        print("notification_server: could not own org.freedesktop.Notifications", file=sys.stderr)
        loop.quit()

    conn = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    for iface in node.interfaces:
        conn.register_object(PATH, iface, on_call, None, None)
    Gio.bus_own_name_on_connection(conn, "org.freedesktop.Notifications", Gio.BusNameOwnerFlags.NONE, on_name, on_lost)
    loop.run()
    sys.exit(state["status"])


if __name__ == "__main__":
    main()
