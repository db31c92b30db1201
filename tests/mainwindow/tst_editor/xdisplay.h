#pragma once

#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>
#include <memory>

// A private X server with a compositing manager for tests that show the editor's windows, and
// the few things a user does on it: find a window, press a key in it, ask it to close, take a
// screenshot.
class XDisplay {
public:
    XDisplay();
    ~XDisplay();
    XDisplay(const XDisplay &) = delete;
    XDisplay &operator=(const XDisplay &) = delete;

    bool isValid() const { return m_display != nullptr; }
    QString name() const { return m_name; } // ":N"

    struct Window {
        unsigned long id = 0;
        QString title;
        QRect geometry;
    };
    // Mapped top-level windows of every client.
    QList<Window> windows() const;
    // Waits for a mapped window matching the title (when given) or the size; id 0 on time-out.
    Window waitForWindow(const QString &title, const QSize &size, int timeoutMs) const;
    bool waitUntilGone(unsigned long id, int timeoutMs) const;

    void pressKey(unsigned long window, const char *keysym) const;
    void requestClose(unsigned long window) const; // WM_DELETE_WINDOW, as a window manager sends it
    bool screenshot(const QString &pngPath) const;
    // Real input, as a user gives it (xdotool's XTEST events, which Qt takes like a mouse's and a
    // keyboard's): a left click at a point of the screen, and typed text.
    bool click(const QPoint &screenPos) const;
    bool typeText(const QString &text) const;

private:
    bool xdotool(const QStringList &args) const;

    void *m_display = nullptr; // Display*
    QString m_name;
    std::unique_ptr<QProcess> m_server;
    std::unique_ptr<QProcess> m_compositor;
};
