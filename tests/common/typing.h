#pragma once
// Typing any text into a widget, one key event per character: QTest::keyClicks knows ASCII only.

#include <QtTest>

inline void typeText(QWidget *widget, const QString &text) {
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}
