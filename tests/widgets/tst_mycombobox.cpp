// The drop-down list: where its popup opens and when the box stops being editable.
#include <QFrame>
#include <QtTest>

#include "cglobaldatafunpro.h"
#include "mycombobox.h"

class tst_MyComboBox : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { m_cGlobalDataFunPro.RequestedPage = 0; }

    void editable_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<bool>("editable");
        QTest::newRow("home page: no longer editable") << 0 << false;
        QTest::newRow("MENU page: stays editable") << 2 << true;
    }

    void editable() {
        QFETCH(int, page);
        QFETCH(bool, editable);
        m_cGlobalDataFunPro.RequestedPage = page;
        MyComboBox box;
        box.addItems({"01: GEMSTONE COMP", "02: CS COMP", "03: SLOW GEAR"});
        box.setEditable(true); // its creators may make it editable after construction
        box.show();
        box.showPopup();
        QCOMPARE(box.isEditable(), editable);
        box.hidePopup();
        m_cGlobalDataFunPro.RequestedPage = 2;
        box.showPopup(); // once off, it stays off
        QCOMPARE(box.isEditable(), editable);
        box.hidePopup();
    }

    void constructedOnHomePage() {
        m_cGlobalDataFunPro.RequestedPage = 0;
        MyComboBox box;
        QVERIFY(!box.isEditable());
    }

    // The list opens 7 pixels right of where a plain combo box puts it, overlapping the box by 5 pixels.
    void popupPosition() {
        QWidget window;
        window.setGeometry(100, 100, 400, 300);
        auto *plain = new QComboBox(&window);
        auto *box = new MyComboBox(&window);
        for (QComboBox *b : {plain, static_cast<QComboBox *>(box)}) {
            b->setGeometry(20, 40, 195, 36);
            b->addItems({"one", "two", "three"});
        }
        box->move(20, 40);
        plain->move(20, 40);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        plain->show();
        box->hide();
        plain->showPopup();
        const int plainX = plain->findChild<QFrame *>()->x();
        plain->hidePopup();
        plain->hide();

        box->show();
        box->showPopup();
        auto *frame = box->findChild<QFrame *>();
        QVERIFY(frame && frame->isVisible());
        QCOMPARE(frame->x(), plainX + 7);
        QCOMPARE(frame->y(), box->mapToGlobal(QPoint(0, 0)).y() + box->height() - 5);
        box->hidePopup();
    }
};

QTEST_MAIN(tst_MyComboBox)
#include "tst_mycombobox.moc"
