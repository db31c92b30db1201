#pragma once

// Drives modal boxes from a test: a poll on the event loop finds the box once it is up.

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <functional>

// Runs action on the next modal box, once it is visible.
inline void whenShown(std::function<void(QWidget *)> action) {
    auto *poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, action]() {
        QWidget *box = QApplication::activeModalWidget();
        if (!box || !box->isVisible())
            return;
        poll->stop();
        poll->deleteLater();
        action(box);
    });
    poll->start(10);
}

// Clicks the box's button with this text (mnemonic ampersands ignored); fails the test without one.
inline void clickButton(QWidget *box, const QString &text) {
    for (QPushButton *b : box->findChildren<QPushButton *>()) {
        if (b->text().remove('&') == text) {
            b->click();
            return;
        }
    }
    QFAIL(qPrintable("no button " + text));
}
