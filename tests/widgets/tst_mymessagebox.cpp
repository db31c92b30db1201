// The message box: which buttons each set shows, the code each returns, and how a box ends
// without a click.
#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <functional>

#include "commonhelper.h"
#include "modalbox.h"
#include "mymessagebox.h"

namespace {

// Sorts by x so that an index means the position seen on screen, whatever the order of creation.
// The positions count only once the box is laid out, so it is called on a shown box.
QList<QPushButton *> buttonsOf(QWidget *box) {
    QList<QPushButton *> list = box->findChildren<QPushButton *>("messageBoxButton");
    std::sort(list.begin(), list.end(), [](QPushButton *a, QPushButton *b) { return a->x() < b->x(); });
    return list;
}

} // namespace

// Showing a box blocks until it ends, so each test that acts on an open box hands its action to
// whenShown before making the call.
class tst_MyMessageBox : public QObject {
    Q_OBJECT
private slots:
    // The click column is an index counted from the left, and result is the code the call must
    // return for it. The pair 0x14000 is 0x4000 | 0x10000, so index 0 must give 0x4000 and index 1
    // must give 0x10000.
    void buttons_data() {
        QTest::addColumn<int>("buttons");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<int>("click");
        QTest::addColumn<int>("result");
        QTest::newRow("Ok") << int(MyMessageBox::Ok) << QStringList{"Ok"} << 0 << 0x400;
        QTest::newRow("Yes") << int(MyMessageBox::Yes) << QStringList{"YES"} << 0 << 0x4000;
        QTest::newRow("No") << int(MyMessageBox::No) << QStringList{"NO"} << 0 << 0x10000;
        QTest::newRow("Yes and No, YES") << 0x14000 << QStringList{"YES", "NO"} << 0 << 0x4000;
        QTest::newRow("Yes and No, NO") << 0x14000 << QStringList{"YES", "NO"} << 1 << 0x10000;
        // A value that is none of the codes still gives the user a way out.
        QTest::newRow("unknown value") << 0x1234 << QStringList{"Ok"} << 0 << 0x400;
    }

    void buttons() {
        QFETCH(int, buttons);
        QFETCH(QStringList, texts);
        QFETCH(int, click);
        QFETCH(int, result);
        QStringList seen;
        bool titled = false;
        // The lambda may capture locals by reference because it runs inside the blocking call
        // below, while they are alive. What it saw is compared only after the call returns.
        whenShown([&](QWidget *box) {
            const QList<QPushButton *> list = buttonsOf(box);
            for (QPushButton *b : list)
                seen << b->text();
            titled = box->findChild<QWidget *>("messageBoxTitleLabel") &&
                     box->findChild<QWidget *>("messageBoxInfoLabel") &&
                     box->findChild<QWidget *>("messageBoxDialog");
            if (click < list.size())
                list.at(click)->click();
        });
        // The cast lets the table pass any number, including 0x1234, which is no enumerator.
        const int got =
            MyMessageBox::showMessageBox("Title", "Text", nullptr, MyMessageBox::StandardButton(buttons));
        QCOMPARE(seen, texts);
        QVERIFY(titled);
        QCOMPARE(got, result);
    }

    // Zero is none of the button codes in the table above, so a caller can tell a dismissed
    // question from an answered NO.
    void escapeReturnsZero() {
        whenShown([](QWidget *box) { QTest::keyClick(box, Qt::Key_Escape); });
        QCOMPARE(MyMessageBox::showMessageBox("PROMPT", "App will exit", nullptr, MyMessageBox::YesNo), 0);
    }

    // No action is registered, so the call can return only when the box ends itself. The lower
    // bound of 900 ms leaves room for a one-second timer that fires a little early, the upper one
    // for a slow machine.
    void buttonlessBoxClosesItself() {
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(MyMessageBox::showMessageBox("Error", "The device is disconnected", nullptr,
                                              MyMessageBox::NoButton),
                 0);
        const qint64 ms = clock.elapsed();
        QVERIFY2(ms >= 900 && ms < 3000, qPrintable(QString::number(ms)));
    }

    // Escape before the second is up: the box is gone, and its timer with it.
    void buttonlessBoxEscapedEarly() {
        whenShown([](QWidget *box) { QTest::keyClick(box, Qt::Key_Escape); });
        QCOMPARE(MyMessageBox::showMessageBox("Error", "Text", nullptr, MyMessageBox::NoButton), 0);
        // qWait keeps the event loop running, so a timer that outlived the box would fire during
        // this wait.
        QTest::qWait(1200); // the self-close time passes with no box left
        QVERIFY(!QApplication::activeModalWidget());
    }

    // Under its sheet a long text wraps inside the box's 520 x 242 instead of widening it.
    void longTextWrapsInsideTheBox_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("buttons");
        QTest::newRow("restore finished") << "The restore was successful and is about to restart." << 0;
        QTest::newRow("two lines") << "Do you really want to reset the database?\nDevice needs to be restare!"
                                   << int(MyMessageBox::YesNo);
        QTest::newRow("short") << "Open error" << int(MyMessageBox::Ok);
    }

    void longTextWrapsInsideTheBox() {
        QFETCH(QString, text);
        QFETCH(int, buttons);
        // The sheet is set for the whole application before the box is built, because the measured
        // size and wrapping depend on it. It is taken off again after the call so that later tests
        // run unstyled.
        CommonHelper::loadQss({":/qss/qss/mymessagebox.qss"});
        QWidget parent;
        QSize size;
        QRect label, frame;
        // Everything is measured while the box is open, since its widgets are not to be touched
        // once the call has returned. The label is mapped into the box's coordinates because its
        // own position is relative to its direct parent.
        whenShown([&](QWidget *box) {
            size = box->size();
            auto *info = box->findChild<QWidget *>("messageBoxInfoLabel");
            label = QRect(info->mapTo(box, QPoint(0, 0)), info->size());
            frame = box->findChild<QWidget *>("messageBoxDialog")->geometry();
            // Closing works for every row, with or without buttons, and does not wait for the
            // self-close.
            box->close();
        });
        MyMessageBox::showMessageBox("Prompt", text, &parent, MyMessageBox::StandardButton(buttons));
        qApp->setStyleSheet(QString());
        // A face filling the whole 520 x 242 would leave the label 474 x 196, starting at 23,23.
        QCOMPARE(size, QSize(520, 242));
        // Within the face, clear of its 23 px border.
        QVERIFY2(frame.adjusted(23, 23, -23, -23).contains(label), qPrintable(QString("label %1,%2 %3x%4")
                                                                                  .arg(label.x())
                                                                                  .arg(label.y())
                                                                                  .arg(label.width())
                                                                                  .arg(label.height())));
    }

    // No event loop runs between the return of the call and the check, so the box must already be
    // deleted by then. One that was merely hidden would still be found among the parent's
    // children.
    void boxIsDeletedAfterwards() {
        QWidget parent;
        whenShown([](QWidget *box) { buttonsOf(box).first()->click(); });
        MyMessageBox::showMessageBox("T", "t", &parent, MyMessageBox::Ok);
        QVERIFY(parent.findChildren<MyMessageBox *>().isEmpty());
    }
};

QTEST_MAIN(tst_MyMessageBox)
#include "tst_mymessagebox.moc"
