/*
 * Runs a private Xvfb server and lets a test find, photograph and operate the windows on it. The
 * constructor brings up the server, then the connection, then the compositor, and the destructor
 * ends them in reverse. Window lookups poll the list of viewable top-level windows, and the ids
 * they return go into the key and close calls. Those two speak Xlib over the shared connection,
 * while mouse, text and screenshots run external programs that reach the same server through
 * DISPLAY.
 */
#include "xdisplay.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStandardPaths>
#include <QThread>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

Display *dpy(void *p) {
    return static_cast<Display *>(p);
}

// Xlib's default handler ends the process on any error. A window can close between the moment the
// test finds it and the moment it acts on it (a box that closes itself, a progress overlay): that is
// no reason to end the test; the test's own checks tell whether the step did what it should.
int ignoreXError(Display *, XErrorEvent *) {
    return 0;
}

// A window without a UTF-8 _NET_WM_NAME gives an empty title. The length 1024 counts 32-bit units,
// so at most 4096 bytes are read.
QString titleOf(Display *d, ::Window w) {
    Atom netName = XInternAtom(d, "_NET_WM_NAME", False);
    Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char *data = nullptr;
    QString title;
    if (XGetWindowProperty(d, w, netName, 0, 1024, False, utf8, &type, &format, &count, &after, &data) ==
            Success &&
        data) {
        title = QString::fromUtf8(reinterpret_cast<char *>(data), int(count));
        XFree(data);
    }
    return title;
}

} // namespace

XDisplay::XDisplay() {
    if (QStandardPaths::findExecutable("Xvfb").isEmpty())
        return;
    m_server = std::make_unique<QProcess>();
    m_server->setProcessChannelMode(QProcess::SeparateChannels);
    // With -displayfd 1 the server picks a free display number itself and writes it to its
    // standard output, so parallel tests do not compete for one.
    m_server->start("Xvfb", {"-displayfd", "1", "-screen", "0", "1400x900x24", "-nolisten", "tcp"});
    if (!m_server->waitForStarted(5000))
        return;
    QElapsedTimer clock;
    clock.start();
    QByteArray out;
    // The newline marks the number as complete: "12\n" may arrive as "1" first, which would name
    // another display. The full text becomes ":12".
    while (!out.contains('\n') && clock.elapsed() < 10000) {
        m_server->waitForReadyRead(200);
        out += m_server->readAllStandardOutput();
    }
    if (!out.contains('\n'))
        return;
    m_name = ":" + QString::fromLatin1(out.trimmed());
    m_display = XOpenDisplay(m_name.toLatin1().constData());
    // The handler applies to the whole process, not just to this connection.
    XSetErrorHandler(ignoreXError);
    // A compositing manager, so translucent frameless windows show as on a desktop, not black.
    if (m_display && !QStandardPaths::findExecutable("xcompmgr").isEmpty()) {
        m_compositor = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", m_name);
        m_compositor->setProcessEnvironment(env);
        m_compositor->setStandardOutputFile(QProcess::nullDevice());
        m_compositor->setStandardErrorFile(QProcess::nullDevice());
        m_compositor->start("xcompmgr", {"-n"});
        m_compositor->waitForStarted(5000);
    }
}

// Clients go before the server: Xlib ends the process when it finds its connection broken, so the
// display is closed while Xvfb still runs.
XDisplay::~XDisplay() {
    if (m_compositor) {
        m_compositor->terminate();
        if (!m_compositor->waitForFinished(3000))
            m_compositor->kill();
        m_compositor->waitForFinished(3000);
    }
    if (m_display)
        XCloseDisplay(dpy(m_display));
    if (m_server) {
        m_server->terminate();
        if (!m_server->waitForFinished(3000))
            m_server->kill();
        m_server->waitForFinished(3000);
    }
}

// Lists the root's direct children in stacking order, lowest first, so a lookup with several
// matches returns the lowest one.
QList<XDisplay::Window> XDisplay::windows() const {
    QList<Window> list;
    Display *d = dpy(m_display);
    ::Window root = DefaultRootWindow(d), rootOut, parent, *children = nullptr;
    unsigned int n = 0;
    if (!XQueryTree(d, root, &rootOut, &parent, &children, &n))
        return list;
    for (unsigned int i = 0; i < n; ++i) {
        XWindowAttributes attr;
        // A window may have closed since the query, in which case reading its attributes fails and
        // it is skipped like an unmapped one.
        if (!XGetWindowAttributes(d, children[i], &attr) || attr.map_state != IsViewable)
            continue;
        list.append({children[i], titleOf(d, children[i]), QRect(attr.x, attr.y, attr.width, attr.height)});
    }
    if (children)
        XFree(children);
    return list;
}

// A non-empty title decides alone and the size is ignored; with an empty title the size must match
// exactly. The windows are checked at least once, even with a timeout of 0.
XDisplay::Window XDisplay::waitForWindow(const QString &title, const QSize &size, int timeoutMs) const {
    QElapsedTimer clock;
    clock.start();
    do {
        for (const Window &w : windows()) {
            if ((!title.isEmpty() && w.title == title) || (title.isEmpty() && w.geometry.size() == size))
                return w;
        }
        QThread::msleep(50);
    } while (clock.elapsed() < timeoutMs);
    return {};
}

// A window that is merely unmapped also counts as gone, since windows() lists viewable ones only.
bool XDisplay::waitUntilGone(unsigned long id, int timeoutMs) const {
    QElapsedTimer clock;
    clock.start();
    do {
        bool present = false;
        for (const Window &w : windows())
            present = present || w.id == id;
        if (!present)
            return true;
        QThread::msleep(50);
    } while (clock.elapsed() < timeoutMs);
    return false;
}

void XDisplay::pressKey(unsigned long window, const char *keysym) const {
    Display *d = dpy(m_display);
    // Focus is set explicitly so that the toolkit treats the window as active and passes the key
    // to its focused control.
    XSetInputFocus(d, window, RevertToParent, CurrentTime);
    XKeyEvent e{};
    e.display = d;
    e.window = window;
    e.root = DefaultRootWindow(d);
    e.subwindow = None;
    e.time = CurrentTime;
    e.same_screen = True;
    e.keycode = XKeysymToKeycode(d, XStringToKeysym(keysym));
    e.type = KeyPress;
    XSendEvent(d, window, True, KeyPressMask, reinterpret_cast<XEvent *>(&e));
    e.type = KeyRelease;
    XSendEvent(d, window, True, KeyReleaseMask, reinterpret_cast<XEvent *>(&e));
    // Without the flush the events could stay in Xlib's output buffer while the test already waits
    // for their effect.
    XFlush(d);
}

// Sends the message a window manager sends for its close button, so the program can still ask or
// refuse.
void XDisplay::requestClose(unsigned long window) const {
    Display *d = dpy(m_display);
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = window;
    e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = long(XInternAtom(d, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    // An empty event mask delivers the event to the client that created the window.
    XSendEvent(d, window, False, NoEventMask, &e);
    XFlush(d);
}

bool XDisplay::screenshot(const QString &pngPath) const {
    QProcess import;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", m_name);
    import.setProcessEnvironment(env);
    import.start("import", {"-window", "root", pngPath});
    // False also when the program cannot be started or takes over 20 seconds.
    return import.waitForFinished(20000) && import.exitCode() == 0;
}

bool XDisplay::xdotool(const QStringList &args) const {
    QProcess tool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", m_name);
    tool.setProcessEnvironment(env);
    tool.start("xdotool", args);
    return tool.waitForFinished(20000) && tool.exitCode() == 0;
}

bool XDisplay::click(const QPoint &screenPos) const {
    // --sync returns once the pointer has moved, so the separate click process acts at the new
    // position; if the move fails, no click is sent.
    return xdotool({"mousemove", "--sync", QString::number(screenPos.x()), QString::number(screenPos.y())}) &&
           xdotool({"click", "1"});
}

// The text goes to whatever has the focus, so the target must be focused beforehand.
bool XDisplay::typeText(const QString &text) const {
    return xdotool({"type", "--delay", "20", text});
}
