#!/usr/bin/python3
"""Reads the running program's accessible tree over AT-SPI, as a screen reader does.

Run inside the walk that `tools/a11y_walk/bus.sh` started (its exports name the walk's folder
and buses), on the program `bus.sh run` started there: it is read by its process id, whatever
else is on the bus, and waited for while it starts (A11Y_WALK_WAIT seconds, default 60). Keys
go to that program's window through xdotool (scripts/deps.sh installs it).
  walk.py tree                 every shown node: role, name, states, place, and its
                               description, actions and text where it has them
  walk.py check                what a reader would trip on: unnamed or glyph-named controls,
                               unnamed images, silent texts, unclean names, shown nodes outside
                               the window, check boxes that are one choice of a row (radio
                               buttons to a reader), names that say the opposite of the
                               control's checked state, actions named by the program's ids,
                               controls of one kind in one container heard by one name,
                               focus events from a control without
                               the keyboard (listened for A11Y_WALK_LISTEN seconds, default 4),
                               focus events repeated from a control that did not change (one
                               heard once is listened to A11Y_WALK_REPEAT_LISTEN s more), the
                               focus lost
  walk.py focus                the focused control
  walk.py keys KEY...          presses the keys (xdotool key names) and prints what a reader
                               hears meanwhile: the focus moves first, then name changes (one
                               line per control, its last name) and state changes, and each
                               focus event naming a table cell that has not the keyboard
  walk.py tabs [N]             presses Tab N times (default 40) and lists where focus lands,
                               marking stops outside the window and unnamed ones
  walk.py to WORDS [N]         presses Tab (at most N times, default 80) until the focused
                               control's name starts with WORDS; prints what it passed
"""

import os
import re
import shutil
import subprocess
import sys
import time

# The walk's own accessibility bus, named outright: a reader otherwise takes the one a screen's
# root window names (a desktop's, when the walk shares its screen) before the session bus's.
if os.environ.get("A11Y_WALK_DIR"):
    try:
        with open(os.path.join(os.environ["A11Y_WALK_DIR"], "a11y_address")) as f:
            os.environ["AT_SPI_BUS_ADDRESS"] = f.read().strip()
    except OSError:
        sys.exit("\"%s\" is not the folder of a running walk" % os.environ["A11Y_WALK_DIR"])

import pyatspi  # noqa: E402 (reads the bus address when imported)
from gi.repository import GLib  # noqa: E402

CONTROLS = {
    pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_TOGGLE_BUTTON, pyatspi.ROLE_CHECK_BOX, pyatspi.ROLE_RADIO_BUTTON,
    pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY, pyatspi.ROLE_PASSWORD_TEXT, pyatspi.ROLE_COMBO_BOX,
    pyatspi.ROLE_SPIN_BUTTON, pyatspi.ROLE_SLIDER, pyatspi.ROLE_LINK, pyatspi.ROLE_MENU_ITEM,
    pyatspi.ROLE_PAGE_TAB, pyatspi.ROLE_LIST_ITEM, pyatspi.ROLE_TABLE_CELL,
}
TEXTS = {pyatspi.ROLE_LABEL, pyatspi.ROLE_HEADING, pyatspi.ROLE_STATIC}


def program_pid():
    """The process id of the program this walk started (bus.sh run)."""
    folder = os.environ.get("A11Y_WALK_DIR")
    if not folder:
        sys.exit("no walk in this shell: eval \"$(tools/a11y_walk/bus.sh start)\" first")
    try:
        with open(os.path.join(folder, "program.pid")) as f:
            return int(f.read().strip())
    except (OSError, ValueError):
        sys.exit("this walk started no program: tools/a11y_walk/bus.sh run PROGRAM")


def running(pid):
    try:
        os.kill(pid, 0)
        return True
    except ProcessLookupError:
        return False
    except PermissionError:
        return True


_app = None


def app():
    """The walked program on the bus, waited for while it starts (a first scripts/run builds
    first): A11Y_WALK_WAIT seconds at most, default 60."""
    global _app
    if _app is not None:
        return _app
    pid = program_pid()
    deadline = time.monotonic() + float(os.environ.get("A11Y_WALK_WAIT", "60"))
    while True:
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            try:
                a = desktop.getChildAtIndex(i)
                if a is not None and a.get_process_id() == pid and a.childCount > 0:
                    _app = a
                    return a
            except Exception:
                pass  # a program leaving the bus
        if not running(pid):
            sys.exit("the program (process %d) ended: see program.log in the walk's folder" % pid)
        if time.monotonic() > deadline:
            sys.exit("the program (process %d) showed no window on the accessibility bus in %s s (A11Y_WALK_WAIT; "
                     "a first scripts/run builds first: see program.log in the walk's folder)"
                     % (pid, os.environ.get("A11Y_WALK_WAIT", "60")))
        time.sleep(0.5)


def xdotool(*args):
    tool = shutil.which("xdotool")
    if tool is None:
        sys.exit("xdotool is missing: scripts/deps.sh installs it")
    return subprocess.run([tool, *args], check=False, timeout=20, capture_output=True, text=True)


_focused_window = False


def focus_window():
    """Gives the walked program's window the keyboard (another window on the same screen may
    hold it), once per run."""
    global _focused_window
    if _focused_window:
        return
    shown = xdotool("search", "--onlyvisible", "--pid", str(program_pid())).stdout.split()
    if not shown:
        sys.exit("the program (process %d) shows no window on %s" % (program_pid(), os.environ.get("DISPLAY")))
    if xdotool("getwindowfocus").stdout.strip() not in shown:
        xdotool("windowfocus", shown[0])
        time.sleep(0.3)
    _focused_window = True


def press_key(key):
    """Presses a key in the walked program's window; the error, or None."""
    focus_window()
    done = xdotool("key", key)
    return None if done.returncode == 0 else "xdotool could not press %s: %s" % (key, done.stderr.strip())


def states(node):
    s = node.getState()
    out = []
    for name, st in (("showing", pyatspi.STATE_SHOWING), ("focusable", pyatspi.STATE_FOCUSABLE),
                     ("focused", pyatspi.STATE_FOCUSED), ("checked", pyatspi.STATE_CHECKED),
                     ("disabled", None)):
        if st is None:
            if not s.contains(pyatspi.STATE_ENABLED):
                out.append(name)
        elif s.contains(st):
            out.append(name)
    return out


def extents(node):
    try:
        e = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        return (e.x, e.y, e.width, e.height)
    except Exception:
        return None


def glyphs(text):
    return any(0xE000 <= ord(c) <= 0xF8FF for c in text)


MARKS = {0x200E, 0x200F, 0x061C} | set(range(0x202A, 0x202F)) | set(range(0x2066, 0x206A))


def unclean(text):
    """A name a reader stumbles on: a break, a tab, a direction mark, a run of spaces, a space at
    an end, an icon's character beside words."""
    if any(c in "\n\r\t\u2028\u2029" or ord(c) in MARKS for c in text):
        return True
    if glyphs(text) and any(not c.isspace() and not 0xE000 <= ord(c) <= 0xF8FF for c in text):
        return True  # an icon's character beside words
    return "  " in text or text != text.strip()


def walk(node, depth=0, out=None):
    """The shown nodes, as a reader walks them (a node not showing is skipped with its children)."""
    if out is None:
        out = []
    if node is None or depth > 60:
        return out
    try:
        if depth > 0 and not node.getState().contains(pyatspi.STATE_SHOWING):
            return out
        out.append((depth, node))
        for i in range(node.childCount):
            walk(node.getChildAtIndex(i), depth + 1, out)
    except Exception:
        pass
    return out


def gone_safe(read, node):
    """What read(node) gives, or "gone while read" when the node left meanwhile."""
    try:
        return read(node)
    except Exception:
        return "gone while read"


def describe(node):
    return "%s \"%s\" %s %s" % (node.getRoleName(), node.name, ",".join(states(node)), extents(node) or "")


def window_rect(a):
    for i in range(a.childCount):
        w = a.getChildAtIndex(i)
        if w.getState().contains(pyatspi.STATE_ACTIVE) or i == a.childCount - 1:
            return extents(w)
    return None


def extras(node):
    """What a reader may hear of a node beyond its name: its description, its actions (as a
    reader names them) and its text where that is not its name."""
    out = []
    try:
        if node.description:
            out.append("description \"%s\"" % node.description)
    except Exception:
        pass
    try:
        act = node.queryAction()
        names = [heard_action(act, i) for i in range(act.nActions)]
        if names:
            out.append("actions [%s]" % ", ".join(names))
    except Exception:
        pass  # no actions
    try:
        t = node.queryText()
        text = t.getText(0, min(t.characterCount, 200))
        if text and text.strip() and text.strip() != (node.name or "").strip():
            out.append("text \"%s\"" % text.replace("\n", " "))
    except Exception:
        pass  # no text
    return out


def heard_action(act, i):
    """An action's name as a reader says it: its localized name, else (Qt gives none) its name."""
    try:
        local = act.getLocalizedName(i)
    except Exception:
        local = ""
    return local or act.getName(i)


def tree():
    a = app()
    print("process %d" % a.get_process_id())
    for depth, node in walk(a):
        try:
            more = extras(node)
            print("  " * depth + describe(node) + ("  | " + "; ".join(more) if more else ""))
        except Exception:
            pass  # gone while read: the page is still changing


def inside(box, win):
    if not box or not win:
        return True
    x, y, w, h = box
    return w <= 0 or h <= 0 or (x + w > win[0] and y + h > win[1] and x < win[0] + win[2] and y < win[1] + win[3])


def check():
    a = app()
    win = window_rect(a)
    problems = []
    nodes = walk(a)
    for _, node in nodes:
        try:
            problems.extend(node_problems(node, win))
        except Exception:
            pass  # gone while read: the page is still changing
    problems.extend(exclusive_check_boxes(nodes))
    problems.extend(actions_named_by_ids(nodes))
    problems.extend(controls_heard_alike(nodes, win))
    problems.extend(stray_focus(float(os.environ.get("A11Y_WALK_LISTEN", "4"))))
    problems.extend(repeated_focus(float(os.environ.get("A11Y_WALK_REPEAT_LISTEN", "4"))))
    print("\n".join(problems) if problems else "no findings")
    focus()


CHECKABLE = {pyatspi.ROLE_CHECK_BOX, pyatspi.ROLE_TOGGLE_BUTTON}


def exclusive_check_boxes(nodes):
    """Check boxes side by side on one line of which exactly one is checked: one choice among
    several, which a reader should hear as radio buttons (or page tabs), not as boxes each
    on or off."""
    problems = []
    by_parent = {}
    for _, node in nodes:
        try:
            if node.getRole() in CHECKABLE:
                by_parent.setdefault(hash(node.parent), (node.parent, []))[1].append(node)
        except Exception:
            pass
    for _, (parent, boxes) in by_parent.items():
        try:
            if len(boxes) < 2:
                continue
            places = [extents(b) for b in boxes]
            if any(p is None for p in places):
                continue
            # One line: every box's middle within the first one's height.
            top, height = places[0][1], places[0][3]
            if not all(top <= p[1] + p[3] / 2 <= top + height for p in places):
                continue
            checked = [b for b in boxes if b.getState().contains(pyatspi.STATE_CHECKED)]
            if len(checked) == 1:
                problems.append("check box in an exclusive group (%d on one line, one checked): %s"
                                % (len(boxes), describe(checked[0])))
        except Exception:
            pass
    return problems


# A program's id for an action ("reelCommentLike_c12", "chatDealsFilter_0", "openQuotes"): words
# joined by an underscore or run together with a capital inside, starting low. Qt's own action
# names ("Press", "SetFocus", "ShowMenu") start with a capital and stay allowed.
ID_LIKE = re.compile(r"^(?:[A-Za-z][A-Za-z0-9]*(?:_[A-Za-z0-9-]*)+|[a-z]+[A-Z][A-Za-z0-9]*)$")


def actions_named_by_ids(nodes):
    """Actions a reader hears by the program's id for them instead of their words."""
    problems = []
    for _, node in nodes:
        try:
            act = node.queryAction()
        except Exception:
            continue  # no actions
        try:
            for i in range(act.nActions):
                heard = heard_action(act, i)
                if heard and ID_LIKE.match(heard.strip()):
                    problems.append("action named by an id \"%s\": %s" % (heard, describe(node)))
        except Exception:
            pass  # gone while read
    return problems


def controls_heard_alike(nodes, win):
    """Controls of one kind side by side in one container (the rows of a list, the days of a
    calendar, the buttons of a row) heard by the same name: a reader walking them cannot tell
    them apart (two contacts of one name, a list of hearts all called "Like"). The same words
    in two places (a page's button and the window's bar) are two ways to one place."""
    by_name = {}
    for _, node in nodes:
        try:
            role = node.getRole()
            name = (node.name or "").strip()
            box = extents(node)
            if role in CONTROLS and name and box and box[2] > 0 and box[3] > 0 and inside(box, win):
                by_name.setdefault((hash(node.parent), role, name), []).append(node)
        except Exception:
            pass  # gone while read
    return ["%d controls heard alike: %s" % (len(alike), "; ".join(gone_safe(describe, n) for n in alike[:3]))
            for alike in by_name.values() if len(alike) > 1]


# A checkable control whose name asks for what its state already is: checked (on) yet
# "Show ..." or "Turn on ...", unchecked (off) yet "Hide ..." or "Turn off ...". A control
# named by what a press does is no check box; one named by its state names the "on" side.
TURNS_ON = ("show", "turn on", "enable", "إظهار", "أظهر", "تشغيل", "تفعيل", "فعّل")
TURNS_OFF = ("hide", "turn off", "disable", "إخفاء", "أخف", "إيقاف", "تعطيل", "أوقف")


def contradicts_state(name, checked):
    low = name.strip().lower()
    starts = lambda words: any(low == w or low.startswith(w + " ") for w in words)
    return starts(TURNS_ON) if checked else starts(TURNS_OFF)


def stray_focus(seconds):
    """Focus events heard for `seconds` from a control that does not have the keyboard (a list
    beside the page telling of its current row): a reader announces it and jumps there."""
    if seconds <= 0:
        return []
    pid = app().get_process_id()
    heard = []

    def listen(event):
        try:
            src = event.source
            if src.get_process_id() != pid or not event.detail1:
                return
            heard.append((src, "%s \"%s\"" % (src.getRoleName(), src.name)))
            _focus_heard.append((time.monotonic(), src))
        except Exception:
            pass

    kinds = ["object:state-changed:focused", "focus:"]
    del _focus_heard[:]
    pyatspi.Registry.registerEventListener(listen, *kinds)
    GLib.timeout_add(int(seconds * 1000), lambda: pyatspi.Registry.stop() and False)
    pyatspi.Registry.start()
    pyatspi.Registry.deregisterEventListener(listen, *kinds)
    now = focused()
    problems = []
    counts = {}
    for src, who in heard:
        try:
            mine = now is not None and (src == now or (src.parent == now and src.getRole() == pyatspi.ROLE_LIST_ITEM and
                                                        src.getState().contains(pyatspi.STATE_FOCUSED)))
            if not mine and now is not None and src.getRole() == pyatspi.ROLE_LIST_ITEM:
                # A list's row takes the keyboard as its list does.
                mine = src.parent is not None and src.parent.getState().contains(pyatspi.STATE_FOCUSED) and \
                    now == src.parent
        except Exception:
            mine = False
        if not mine:
            counts[who] = counts.get(who, 0) + 1
    for who, n in counts.items():
        problems.append("focus event from a control without the keyboard (%d in %g s): %s" % (n, seconds, who))
    return problems


_focus_heard = []  # (when, source) of each focus event stray_focus heard


def repeated_focus(seconds):
    """Focus events told again by one control that neither moved nor changed its name while no
    key was pressed (a list refilled on a timer telling of its current row each time): a reader
    says it again each time. A control heard once in stray_focus's listening is listened to for
    `seconds` more, so that a late first event is not taken for a repeat."""
    def same(src):
        return (src.getRoleName(), src.name, extents(src))

    counts = {}
    last = {}

    def count(when, src):
        try:
            key = same(src)
        except Exception:
            return
        # One move is told twice at once (a "focus:" and a state change): counted once.
        if when - last.get(key, -10.0) > 0.5:
            counts[key] = counts.get(key, 0) + 1
        last[key] = when

    for when, src in list(_focus_heard):
        count(when, src)
    if counts and seconds > 0 and all(n < 2 for n in counts.values()):
        pid = app().get_process_id()

        def listen(event):
            try:
                if event.source.get_process_id() == pid and event.detail1:
                    count(time.monotonic(), event.source)
            except Exception:
                pass

        kinds = ["object:state-changed:focused", "focus:"]
        pyatspi.Registry.registerEventListener(listen, *kinds)
        GLib.timeout_add(int(seconds * 1000), lambda: pyatspi.Registry.stop() and False)
        pyatspi.Registry.start()
        pyatspi.Registry.deregisterEventListener(listen, *kinds)
    return ["focus event repeated from a control that did not change (%d times): %s \"%s\"" % (n, role, name)
            for (role, name, _), n in counts.items() if n >= 2]


def node_problems(node, win):
    problems = []
    role = node.getRole()
    name = (node.name or "").strip()
    st = node.getState()
    if role in CONTROLS or st.contains(pyatspi.STATE_FOCUSABLE):
        # Qt calls a container focusable when a click may focus it (a page's scroll area): only
        # Tab shows whether it is a stop, so `tabs` tells of an unnamed one Tab lands on.
        if role in (pyatspi.ROLE_FILLER, pyatspi.ROLE_PANEL, pyatspi.ROLE_SCROLL_PANE) and not name:
            pass
        elif not name:
            problems.append("no name: " + describe(node))
        elif glyphs(name):
            problems.append("glyph name: " + describe(node))
    if role in TEXTS and not name:
        problems.append("silent text: " + describe(node))
    if role == pyatspi.ROLE_IMAGE and not name:
        problems.append("unnamed image: " + describe(node))
    if name and (role in CHECKABLE or st.contains(pyatspi.STATE_CHECKABLE)) and \
            contradicts_state(name, st.contains(pyatspi.STATE_CHECKED) or st.contains(pyatspi.STATE_PRESSED)):
        problems.append("name against its state (%s): %s" % (
            "checked" if st.contains(pyatspi.STATE_CHECKED) or st.contains(pyatspi.STATE_PRESSED) else "not checked",
            describe(node)))
    if node.name and unclean(node.name):
        problems.append("unclean name %r: %s" % (node.name, describe(node)))
    if not inside(extents(node), win) and st.contains(pyatspi.STATE_FOCUSABLE):
        problems.append("shown outside the window: " + describe(node))
    return problems


def focused():
    # A list keeps its current row "focused" after the keyboard leaves it: any other focused
    # node is the one that has the keyboard.
    found = []
    for _, node in walk(app()):
        try:
            if node.getState().contains(pyatspi.STATE_FOCUSED):
                found.append(node)
        except Exception:
            pass
    # A field's inner view reports the focus it passes on: only a focusable node counts.
    others = []
    for n in found:
        try:
            if n.getRole() != pyatspi.ROLE_LIST_ITEM and n.getState().contains(pyatspi.STATE_FOCUSABLE):
                others.append(n)
        except Exception:
            pass
    return others[-1] if others else (found[-1] if found else None)


def focus():
    node = focused()
    print("focus:", gone_safe(describe, node) if node else "none (lost to the window)")


def press(pressed):
    """Presses the keys; what a running reader is told meanwhile, and the last control focused."""
    heard = []
    last = [None]

    pid = app().get_process_id()

    def listen(event):
        src = event.source
        try:
            if src.get_process_id() != pid:
                return  # another program on the bus
            who = "%s \"%s\"" % (src.getRoleName(), src.name)
        except Exception:
            who = "?"
        if event.type.startswith("object:state-changed:focused"):
            if not event.detail1:
                return
            last[0] = src
            # A table tells of its current cell: the cell it names must be the one the keyboard
            # is on (a calendar named a day 11 or 12 later), as the cell itself says.
            try:
                if src.getRole() == pyatspi.ROLE_TABLE_CELL and not src.getState().contains(pyatspi.STATE_FOCUSED):
                    heard.append(("cell", src, "focus event names a cell without the keyboard: %s" % who))
            except Exception:
                pass
        heard.append((event.type, src, "%s: %s %s" % (event.type, who, event.any_data if "name" in event.type else "")))

    kinds = ["object:state-changed:focused", "object:property-change:accessible-name",
             "object:state-changed:checked", "object:state-changed:pressed", "object:text-changed:insert"]
    pyatspi.Registry.registerEventListener(listen, *kinds)

    failed = []

    def go():
        for k in pressed:
            error = press_key(k)
            if error:
                failed.append(error)
                pyatspi.Registry.stop()
                return False
            time.sleep(0.4)
        since = time.monotonic()

        def done():
            # A second after the keys; a loaded machine may tell later, so up to 5 s while
            # nothing was heard yet.
            if heard or time.monotonic() - since > 5:
                pyatspi.Registry.stop()
                return False
            return True

        GLib.timeout_add(1000, done)
        return False

    focus_window()
    GLib.timeout_add(200, go)
    pyatspi.Registry.start()
    pyatspi.Registry.deregisterEventListener(listen, *kinds)
    if failed:
        sys.exit(failed[0])
    return heard, last[0]


def keys(pressed):
    heard, last = press(pressed)
    moves = [line for kind, _, line in heard if kind.startswith("object:state-changed:focused")]
    names = {}
    for kind, src, line in heard:
        if kind.startswith("object:property-change:accessible-name"):
            key = hash(src)
            names.pop(key, None)
            names[key] = line  # the last name each control took, in the order they last changed
    rest = [line for kind, _, line in heard if not kind.startswith("object:state-changed:focused") and
            not kind.startswith("object:property-change:accessible-name")]
    lines = moves + list(names.values()) + rest
    print("\n".join(lines) if lines else "heard nothing")
    # Where the keyboard is now, not the last control that told of focus (a pane beside the page
    # may tell of its current row).
    now = focused()
    if now is not None:
        print("focus:", gone_safe(describe, now))
    else:
        print("focus:", gone_safe(describe, last) if last else "moved nowhere")


def tabs(n):
    """Tab n times and list where the keyboard lands each time."""
    win = window_rect(app())
    first = None
    for _ in range(n):
        error = press_key("Tab")
        if error:
            sys.exit(error)
        time.sleep(0.35)
        node = focused()
        if node is None:
            print("none (lost to the window)")
            continue
        try:
            key = (node.getRoleName(), node.name, extents(node))
            line = describe(node)
            role = node.getRole()
        except Exception:
            print("gone while read")
            continue
        if not inside(key[2], win):
            line += "  <- outside the window"
        if not key[1] and role in (pyatspi.ROLE_FILLER, pyatspi.ROLE_PANEL, pyatspi.ROLE_SCROLL_PANE):
            line += "  <- an unnamed stop: Tab lands on nothing a reader can name"
        print(line)
        if first is None:
            first = key
        elif key == first:
            break


def tab_to(words, n):
    """Tab until the keyboard is on a control whose name starts with `words`."""
    for _ in range(n):
        node = focused()
        try:
            if node is not None and (node.name or "").startswith(words):
                print("at:", describe(node))
                return
        except Exception:
            pass
        error = press_key("Tab")
        if error:
            sys.exit(error)
        time.sleep(0.35)
    sys.exit("Tab never reached \"%s\"" % words)


def main():
    cmd = sys.argv[1] if len(sys.argv) > 1 else "check"
    if cmd == "tree":
        tree()
    elif cmd == "check":
        check()
    elif cmd == "focus":
        focus()
    elif cmd == "keys":
        keys(sys.argv[2:])
    elif cmd == "to":
        tab_to(sys.argv[2], int(sys.argv[3]) if len(sys.argv) > 3 else 80)
    elif cmd == "tabs":
        tabs(int(sys.argv[2]) if len(sys.argv) > 2 else 40)
    else:
        print(__doc__)
        sys.exit(2)


if __name__ == "__main__":
    main()
