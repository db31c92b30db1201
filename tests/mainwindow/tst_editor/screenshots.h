#pragma once
// What the window tests that take screenshots share: where the pictures go, and a main that
// starts the private X server before the application, which needs its display at construction.

#include <QApplication>
#include <QDir>
#include <QtTest>

#include "xdisplay.h"

// screenshots/<name>.png under the build folder.
inline QString screenshotPath(const QString &name) {
    const QString dir = QDir(TEST_BUILD_DIR).filePath("screenshots");
    QDir().mkpath(dir);
    return QDir(dir).filePath(name + ".png");
}

// Runs the test object Test(XDisplay *) on the private display; without one its cases skip.
template <class Test> int execOnPrivateDisplay(int argc, char **argv) {
    XDisplay x;
    if (x.isValid()) {
        qputenv("DISPLAY", x.name().toLatin1());
        qputenv("QT_QPA_PLATFORM", "xcb");
    }
    QApplication app(argc, argv);
    Test test(&x);
    return QTest::qExec(&test, argc, argv);
}
