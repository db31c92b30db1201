// Moving a frameless window by its title area through an outline, and the borders with
// resizing on and off.
#include <QApplication>
#include <QMouseEvent>
#include <QRubberBand>
#include <QtTest>
#include <memory>

#include "framelesshelper.h"

namespace {

void send(QWidget *w, QEvent::Type type, QPoint local, Qt::MouseButton button, Qt::MouseButtons buttons) {
    QMouseEvent e(type, local, w->mapToGlobal(local), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

void press(QWidget *w, QPoint local) {
    send(w, QEvent::MouseButtonPress, local, Qt::LeftButton, Qt::LeftButton);
}
void dragTo(QWidget *w, QPoint local) {
    send(w, QEvent::MouseMove, local, Qt::NoButton, Qt::LeftButton);
}
void release(QWidget *w, QPoint local) {
    send(w, QEvent::MouseButtonRelease, local, Qt::LeftButton, Qt::NoButton);
}

QRubberBand *visibleBand() {
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *band = qobject_cast<QRubberBand *>(w))
            if (band->isVisible())
                return band;
    return nullptr;
}

} // namespace

class tst_FramelessHelper : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<QWidget> m_window;
    FramelessHelper *m_helper = nullptr;

    // As the editor sets it up: title 56, outline on for move and resize, resizing as given.
    void makeWindow(bool resizable) {
        m_window = std::make_unique<QWidget>(nullptr, Qt::FramelessWindowHint);
        m_window->setMinimumSize(200, 150);
        m_window->setGeometry(100, 100, 400, 300);
        m_helper = new FramelessHelper(m_window.get());
        m_helper->activateOn(m_window.get());
        m_helper->setTitleHeight(56);
        m_helper->setRubberBandOnMove(true);
        m_helper->setRubberBandOnResize(true);
        m_helper->setWidgetResizable(resizable);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

private slots:
    void cleanup() { m_window.reset(); }

    void moveByTitle_data() {
        QTest::addColumn<int>("pressY");
        QTest::addColumn<bool>("moves");
        QTest::newRow("last title row") << 55 << true;
        QTest::newRow("first row below") << 56 << false;
    }

    // The outline follows the mouse; the window goes there only on release.
    void moveByTitle() {
        QFETCH(int, pressY);
        QFETCH(bool, moves);
        makeWindow(false);
        const QRect start = m_window->geometry();
        press(m_window.get(), {200, pressY});
        QRubberBand *band = visibleBand();
        QCOMPARE(band != nullptr, moves);
        dragTo(m_window.get(), {260, pressY + 40});
        QCOMPARE(m_window->geometry(), start);
        if (band)
            QCOMPARE(band->geometry(), start.translated(60, 40));
        release(m_window.get(), {260, pressY + 40});
        QVERIFY(!visibleBand());
        QCOMPARE(m_window->geometry(), moves ? start.translated(60, 40) : start);
    }

    // Resizing off: a border press shows the outline at the window's own frame and gives the
    // window that same geometry back; hovering the border changes no cursor.
    void bordersWithoutResizing() {
        makeWindow(false);
        const QRect start = m_window->geometry();
        QHoverEvent hover(QEvent::HoverMove, QPointF(2, 150), QPointF(300, 150));
        QApplication::sendEvent(m_window.get(), &hover);
        QCOMPARE(m_window->cursor().shape(), Qt::ArrowCursor);
        press(m_window.get(), {2, 150});
        QRubberBand *band = visibleBand();
        QVERIFY(band);
        QCOMPARE(band->geometry(), start);
        dragTo(m_window.get(), {-50, 150});
        release(m_window.get(), {-50, 150});
        QCOMPARE(m_window->geometry(), start);
    }

    void resizeBorders_data() {
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<QRect>("result"); // the mouse's global point becomes the moved side's last pixel
        QTest::addColumn<int>("cursor");
        QTest::newRow("right border")
            << QPoint(398, 150) << QPoint(448, 150) << QRect(100, 100, 449, 300) << int(Qt::SizeHorCursor);
        QTest::newRow("bottom-left corner")
            << QPoint(2, 298) << QPoint(-18, 318) << QRect(82, 100, 418, 319) << int(Qt::SizeBDiagCursor);
        // Below the minimum width the right side stays where it was.
        QTest::newRow("left past the minimum")
            << QPoint(2, 150) << QPoint(300, 150) << QRect(100, 100, 400, 300) << int(Qt::SizeHorCursor);
    }

    void resizeBorders() {
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        QFETCH(QRect, result);
        QFETCH(int, cursor);
        makeWindow(true);
        QHoverEvent hover(QEvent::HoverMove, from, from);
        QApplication::sendEvent(m_window.get(), &hover);
        QCOMPARE(int(m_window->cursor().shape()), cursor);
        press(m_window.get(), from);
        dragTo(m_window.get(), to);
        release(m_window.get(), to);
        QCOMPARE(m_window->geometry(), result);
    }

    void pressWhileMaximisedDoesNothing() {
        makeWindow(false);
        m_window->showMaximized();
        QVERIFY(QTest::qWaitFor([&] { return m_window->isMaximized(); }));
        press(m_window.get(), {200, 20});
        QVERIFY(!visibleBand());
    }

    // The helper outlives a widget it serves, and restores one that is still alive.
    void destructorTouchesOnlyLiveWidgets() {
        auto helper = std::make_unique<FramelessHelper>();
        auto *gone = new QWidget(nullptr, Qt::FramelessWindowHint);
        QWidget kept;
        helper->activateOn(gone);
        helper->activateOn(&kept);
        QVERIFY(kept.hasMouseTracking() && kept.testAttribute(Qt::WA_Hover));
        delete gone;
        helper.reset();
        QVERIFY(!kept.hasMouseTracking());
        QVERIFY(!kept.testAttribute(Qt::WA_Hover));
    }
};

QTEST_MAIN(tst_FramelessHelper)
#include "tst_framelesshelper.moc"
