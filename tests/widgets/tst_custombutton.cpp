// The chain button: its four pictures, the selected property, and what a click and a drag report.
#include <QTemporaryDir>
#include <QtTest>

#include "custombutton.h"
#include "mouse.h"

class tst_CustomButton : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QStringList m_paths; // selected on, selected off, unselected on, unselected off
    const QList<QColor> m_colours{Qt::red, Qt::green, Qt::blue, Qt::yellow};

    CustomButton *makeButton(QWidget *parent = nullptr) {
        return new CustomButton(m_paths[0], m_paths[1], m_paths[2], m_paths[3], parent);
    }

    QColor shownColour(CustomButton &b) { return b.icon().pixmap(b.iconSize()).toImage().pixelColor(40, 50); }

    // Two buttons side by side in a shown row; b is the one pressed, the sibling lies over its right.
    struct Row {
        QWidget row;
        CustomButton *b;
        QSignalSpy clicked, drag, release;

        Row(CustomButton *button, CustomButton *sibling)
            : b(button), clicked(b, &QAbstractButton::clicked), drag(b, &CustomButton::drag_signal),
              release(b, &CustomButton::release_signal) {
            row.resize(400, 200);
            b->setParent(&row);
            sibling->setParent(&row);
            b->setGeometry(10, 10, 80, 100);
            sibling->setGeometry(100, 10, 80, 100);
            row.show();
        }
    };

private slots:
    void initTestCase() {
        for (int i = 0; i < 4; ++i) {
            QPixmap pix(80, 100);
            pix.fill(m_colours[i]);
            m_paths << m_dir.filePath(QString("p%1.png").arg(i));
            QVERIFY(pix.save(m_paths.last()));
        }
    }

    void picture_data() {
        QTest::addColumn<bool>("selected");
        QTest::addColumn<bool>("on");
        QTest::addColumn<int>("picture");
        QTest::newRow("selected, on") << true << true << 0;
        QTest::newRow("selected, off") << true << false << 1;
        QTest::newRow("not selected, on") << false << true << 2;
        QTest::newRow("not selected, off") << false << false << 3;
    }

    void picture() {
        QFETCH(bool, selected);
        QFETCH(bool, on);
        QFETCH(int, picture);
        std::unique_ptr<CustomButton> b(makeButton());
        b->setSwitchStatus(on);
        b->setSelect(selected);
        QCOMPARE(b->iconSize(), QSize(80, 100));
        QCOMPARE(shownColour(*b), m_colours[picture]);
        QCOMPARE(b->property("isSelected").toBool(), selected);
        // The other order of the two setters ends on the same picture.
        std::unique_ptr<CustomButton> c(makeButton());
        c->setSelect(selected);
        c->setSwitchStatus(on);
        QCOMPARE(shownColour(*c), m_colours[picture]);
    }

    void newButton() {
        std::unique_ptr<CustomButton> b(makeButton());
        QCOMPARE(shownColour(*b), m_colours[3]);
        QCOMPARE(b->property("isSelected"), QVariant(false));
        QVERIFY(!b->getSelect());
        QVERIFY(!b->getSwitchStatus());
    }

    void switchStatusEmitsOnChange() {
        std::unique_ptr<CustomButton> b(makeButton());
        QSignalSpy spy(b.get(), &CustomButton::switchStatusChanged);
        b->setSwitchStatus(false);
        QCOMPARE(spy.count(), 0);
        b->setSwitchStatus(true);
        b->setSwitchStatus(true);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.first().first().toBool(), true);
    }

    // setSelect runs in full even without a change: it puts the property back.
    void setSelectRefreshes() {
        std::unique_ptr<CustomButton> b(makeButton());
        b->setSelect(true);
        b->setProperty("isSelected", false);
        b->setSelect(true);
        QCOMPARE(b->property("isSelected"), QVariant(true));
    }

    void click() {
        Row r(makeButton(), makeButton());
        pressAt(r.b, {20, 20});
        dragTo(r.b, {22, 21}); // within the drag distance: swallowed
        releaseAt(r.b, {22, 21});
        QCOMPARE(r.clicked.count(), 1);
        QCOMPARE(r.drag.count(), 0);
        QCOMPARE(r.release.count(), 0);
        QCOMPARE(r.b->pos(), QPoint(10, 10));
    }

    void drag() {
        Row r(makeButton(), makeButton());
        const int far = QApplication::startDragDistance() + 10;

        pressAt(r.b, {20, 20});
        QVERIFY(r.b->isDown());
        dragTo(r.b, {20 + far, 20});
        QCOMPARE(r.clicked.count(), 1);
        QCOMPARE(r.clicked.first().first().toBool(), false);
        QCOMPARE(r.drag.count(), 1);
        // The pressed point stays under the pointer.
        QCOMPARE(r.b->pos(), QPoint(10 + far, 10));
        QCOMPARE(r.row.childAt(QPoint(105, 20)), r.b); // raised over its sibling

        dragTo(r.b, {30, 25});
        QCOMPARE(r.drag.count(), 2);
        QCOMPARE(r.b->pos(), QPoint(20 + far, 15));
        QCOMPARE(r.clicked.count(), 1);

        releaseAt(r.b, {30, 25});
        QCOMPARE(r.release.count(), 1);
        QCOMPARE(r.clicked.count(), 1); // no click at the end of a drag
        QVERIFY(!r.b->isDown());        // and the button does not stay pressed

        // The next press and release is an ordinary click again.
        pressAt(r.b, {20, 20});
        releaseAt(r.b, {20, 20});
        QCOMPARE(r.clicked.count(), 2);
        QCOMPARE(r.release.count(), 1);
    }

    // A drag whose release never reaches the button ends when the button is hidden or pressed
    // again, so the next press and release is a click.
    void dragWithoutRelease_data() {
        QTest::addColumn<bool>("hidden");
        QTest::newRow("the button hidden") << true;
        QTest::newRow("pressed again") << false;
    }

    void dragWithoutRelease() {
        QFETCH(bool, hidden);
        Row r(makeButton(), makeButton());
        pressAt(r.b, {20, 20});
        dragTo(r.b, {20 + QApplication::startDragDistance() + 10, 20});
        QVERIFY(r.b->isDragging());
        if (hidden) {
            r.row.hide();
            QVERIFY(!r.b->isDragging());
            QCOMPARE(r.release.count(), 1);
            r.row.show();
        }
        pressAt(r.b, {20, 20});
        QVERIFY(!r.b->isDragging());
        QCOMPARE(r.release.count(), 1);
        releaseAt(r.b, {20, 20});
        QCOMPARE(r.clicked.count(), 2); // the drag's start, then the click
        QCOMPARE(r.release.count(), 1);
    }

    void moveWithoutLeftButton() {
        Row r(makeButton(), makeButton());
        pressAt(r.b, {20, 20}, Qt::RightButton);
        dragTo(r.b, {60, 60}, Qt::RightButton);
        releaseAt(r.b, {60, 60}, Qt::RightButton);
        QCOMPARE(r.drag.count(), 0);
        QCOMPARE(r.b->pos(), QPoint(10, 10));
    }
};

QTEST_MAIN(tst_CustomButton)
#include "tst_custombutton.moc"
