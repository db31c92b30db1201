/*
 * Builds mouse events at widget coordinates and delivers them synchronously, so the handler has
 * run when a helper returns.
 */
#pragma once

// Mouse events with the buttons a real pointer holds: QTest's own move carries no buttons.

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

inline void sendMouse(QWidget *w, QEvent::Type type, QPoint pos, Qt::MouseButton button,
                      Qt::MouseButtons buttons) {
    QMouseEvent event(type, QPointF(pos), QPointF(w->mapToGlobal(pos)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

inline void pressAt(QWidget *w, QPoint pos, Qt::MouseButton button = Qt::LeftButton) {
    sendMouse(w, QEvent::MouseButtonPress, pos, button, button);
}

inline void dragTo(QWidget *w, QPoint pos, Qt::MouseButtons held = Qt::LeftButton) {
    // No button changes during a move; the held ones appear only in the button state.
    sendMouse(w, QEvent::MouseMove, pos, Qt::NoButton, held);
}

inline void releaseAt(QWidget *w, QPoint pos, Qt::MouseButton button = Qt::LeftButton) {
    // The state describes the moment after the event, so it no longer holds the released button.
    sendMouse(w, QEvent::MouseButtonRelease, pos, button, Qt::NoButton);
}
