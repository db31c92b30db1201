// The CTRL page: what each control of a footswitch group reports, the tempo rules (typed, tapped,
// stored), and a refresh from the image that changes the view and reports nothing.
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QtTest>

#include "cctrldlg.h"
#include "commonhelper.h"
#include "globaldata.h"
#include "mycombobox.h"

namespace {

struct GroupView {
    QRadioButton *stomp, *tap, *amp;
    MyComboBox *stompBox, *ampBox;
    QPushButton *tapButton;
    QLineEdit *bmp;
};

GroupView groupOf(CCtrlDlg &page, int g) {
    QWidget *w = page.findChildren<QWidget *>("widgetABC").at(g);
    const auto radios = w->findChildren<QRadioButton *>("radioBtn");
    const auto boxes = w->findChildren<MyComboBox *>("stompBox");
    return {radios.at(0),
            radios.at(1),
            radios.at(2),
            boxes.at(0),
            boxes.at(1),
            w->findChild<QPushButton *>("tapBtn"),
            w->findChild<QLineEdit *>("bmpEdit")};
}

QStringList tempoFields(CCtrlDlg &page) {
    QStringList texts;
    for (int g = 0; g < 3; ++g)
        texts << groupOf(page, g).bmp->text();
    return texts;
}

using Report = QList<int>; // group, status, stomp, amp, tempo

Report report(const QList<QVariant> &args) {
    Report r;
    for (const QVariant &a : args)
        r << a.toInt();
    return r;
}

void storeGroup(int g, uchar stomp, uchar amp, uchar status) {
    GlobalData.CurPreset.Ctrl[g] = {stomp, amp, status};
}

} // namespace

class tst_CCtrlDlg : public QObject {
    Q_OBJECT
private slots:
    void init() {
        resetGlobalData();
        GlobalData.CurPreset.Tempo = 90;
        GlobalData.GlobalTempo = 150;
        storeGroup(0, 3, 1, 0);
        storeGroup(1, 5, 0, 2);
        storeGroup(2, 11, 2, 0);
    }

    void tapTempo_data() {
        QTest::addColumn<qint64>("intervalMs");
        QTest::addColumn<int>("bpm");
        QTest::newRow("same millisecond") << qint64(0) << 260;
        QTest::newRow("200 ms") << qint64(200) << 260;
        QTest::newRow("230 ms") << qint64(230) << 260;
        QTest::newRow("231 ms") << qint64(231) << 259;
        QTest::newRow("500 ms") << qint64(500) << 120;
        QTest::newRow("1463 ms") << qint64(1463) << 41;
        QTest::newRow("1464 ms") << qint64(1464) << 40;
        QTest::newRow("2000 ms") << qint64(2000) << 40;
    }
    void tapTempo() {
        QFETCH(qint64, intervalMs);
        QFETCH(int, bpm);
        QCOMPARE(CCtrlDlg::tapTempo(intervalMs), bpm);
    }

    // The first tap only starts the clock; the second sets all three fields and reports the group
    // as it stands, whatever its mode.
    void taps() {
        CCtrlDlg page;
        page.refreshCtrltapValue();
        QSignalSpy spy(&page, &CCtrlDlg::valueChanged);
        const GroupView b = groupOf(page, 1);

        b.tapButton->click();
        QCOMPARE(spy.count(), 0);
        QCOMPARE(tempoFields(page), QStringList({"90", "90", "90"}));

        b.tapButton->click();
        QCOMPARE(spy.count(), 1);
        const Report r = report(spy.at(0));
        QCOMPARE(r.mid(0, 4), Report({1, 2, 5, 0}));
        QVERIFY(r[4] >= 40 && r[4] <= 260);
        const QString bpm = QString::number(r[4]);
        QCOMPARE(tempoFields(page), QStringList({bpm, bpm, bpm}));
    }

    void typedTempo_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("bpm");
        QTest::newRow("above the range") << "300" << 260;
        QTest::newRow("below the range") << "12" << 40;
        QTest::newRow("inside") << "133" << 133;
        QTest::newRow("beyond an int") << "99999999999999999999" << 260;
    }
    void typedTempo() {
        QFETCH(QString, typed);
        QFETCH(int, bpm);
        CCtrlDlg page;
        page.refreshCtrltapValue();
        QSignalSpy spy(&page, &CCtrlDlg::valueChanged);
        const GroupView b = groupOf(page, 1);
        b.bmp->selectAll();
        QTest::keyClicks(b.bmp, typed);
        QTest::keyClick(b.bmp, Qt::Key_Return);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(report(spy.at(0)), Report({1, 2, 5, 0, bpm}));
        const QString text = QString::number(bpm);
        QCOMPARE(tempoFields(page), QStringList({text, text, text}));
    }

    // An empty field finishes no edit, and a mode picked beside it reports the stored tempo, never 0.
    void emptyTempoField_data() {
        QTest::addColumn<uchar>("tapMode");
        QTest::addColumn<int>("bpm");
        QTest::newRow("preset tempo") << uchar(0) << 90;
        QTest::newRow("global tempo") << uchar(1) << 150;
    }
    void emptyTempoField() {
        QFETCH(uchar, tapMode);
        QFETCH(int, bpm);
        GlobalData.SystemBlock.Para[SYS_TAP_TEMPO] = tapMode;
        CCtrlDlg page;
        page.refreshCtrltapValue();
        QSignalSpy spy(&page, &CCtrlDlg::valueChanged);
        const GroupView a = groupOf(page, 0);
        a.bmp->clear();
        QTest::keyClick(a.bmp, Qt::Key_Return);
        QCOMPARE(spy.count(), 0);
        a.tap->click();
        QCOMPARE(spy.count(), 1);
        QCOMPARE(report(spy.at(0)), Report({0, 1, 3, 1, bpm}));
    }

    // A mode change reports once, with the new mode; the TAP button follows the TAP radio. Two
    // refreshes in a row must not leave the controls connected twice.
    void modeChanges() {
        CCtrlDlg page;
        page.refreshCtrltapValue();
        page.refreshCtrltapValue();
        QSignalSpy spy(&page, &CCtrlDlg::valueChanged);
        const GroupView c = groupOf(page, 2);

        c.tap->click();
        QCOMPARE(spy.count(), 1);
        QCOMPARE(report(spy.takeFirst()), Report({2, 1, 11, 2, 90}));
        QVERIFY(c.tapButton->isChecked());

        c.stomp->click();
        QCOMPARE(spy.count(), 1);
        QCOMPARE(report(spy.takeFirst()), Report({2, 0, 11, 2, 90}));
        QVERIFY(!c.tapButton->isChecked());

        c.stomp->click();
        QCOMPARE(spy.count(), 0);
    }

    // A chosen item reports its own index; the radios and lists report the typed tempo clamped.
    void listChoices() {
        CCtrlDlg page;
        page.refreshCtrltapValue();
        QSignalSpy spy(&page, &CCtrlDlg::valueChanged);
        const GroupView b = groupOf(page, 1);
        // Typed, not yet finished: the lists report it.
        b.bmp->selectAll();
        QTest::keyClicks(b.bmp, "300");

        QTest::keyClick(b.stompBox, Qt::Key_Down); // CAB to FX LOOP
        QCOMPARE(spy.count(), 1);
        QCOMPARE(report(spy.takeFirst()), Report({1, 2, 6, 0, 260}));

        b.ampBox->setCurrentIndex(1);
        QTest::keyClick(b.ampBox, Qt::Key_Down); // R+S to T+R+S
        QCOMPARE(spy.count(), 1);
        QCOMPARE(report(spy.takeFirst()), Report({1, 2, 6, 2, 260}));
    }

    // A stored index outside its list leaves the list without a current item; the group then
    // reports the stored index, not -1.
    void storedIndexOutsideList() {
        storeGroup(0, 20, 7, 0);
        CCtrlDlg page;
        page.refreshCtrltapValue();
        const GroupView a = groupOf(page, 0);
        QCOMPARE(a.stompBox->currentIndex(), -1);
        QCOMPARE(a.ampBox->currentIndex(), -1);
        QSignalSpy spy(&page, &CCtrlDlg::valueChanged);
        a.amp->click();
        QCOMPARE(spy.count(), 1);
        QCOMPARE(report(spy.at(0)), Report({0, 2, 20, 7, 90}));
    }

    void refresh_data() {
        QTest::addColumn<uchar>("status");
        QTest::addColumn<uchar>("tapMode");
        QTest::addColumn<ushort>("presetTempo");
        QTest::addColumn<int>("checkedRadio"); // 0 STOMP BOX, 1 TAP, 2 AMP CTRL
        QTest::addColumn<QString>("field");
        QTest::addColumn<ushort>("storedPresetTempo");
        QTest::newRow("TAP, preset tempo") << uchar(1) << uchar(0) << ushort(90) << 1 << "90" << ushort(90);
        QTest::newRow("TAP, global tempo") << uchar(1) << uchar(1) << ushort(90) << 1 << "150" << ushort(90);
        QTest::newRow("other tap mode keeps the field")
            << uchar(0) << uchar(2) << ushort(90) << 0 << "77" << ushort(90);
        QTest::newRow("status above 2") << uchar(9) << uchar(0) << ushort(90) << 2 << "90" << ushort(90);
        QTest::newRow("tempo 0 becomes 40") << uchar(0) << uchar(0) << ushort(0) << 0 << "40" << ushort(40);
        QTest::newRow("tempo 300 becomes 260")
            << uchar(2) << uchar(0) << ushort(300) << 2 << "260" << ushort(260);
    }
    void refresh() {
        QFETCH(uchar, status);
        QFETCH(uchar, tapMode);
        QFETCH(ushort, presetTempo);
        QFETCH(int, checkedRadio);
        QFETCH(QString, field);
        QFETCH(ushort, storedPresetTempo);
        CCtrlDlg page;
        page.refreshCtrltapValue();
        const GroupView a = groupOf(page, 0);
        a.tapButton->click(); // lit, and the first tap of the group
        a.bmp->setText("77");

        storeGroup(0, 4, 2, status);
        GlobalData.SystemBlock.Para[SYS_TAP_TEMPO] = tapMode;
        GlobalData.CurPreset.Tempo = presetTempo;
        QSignalSpy spy(&page, &CCtrlDlg::valueChanged);
        page.refreshCtrltapValue();

        QCOMPARE(spy.count(), 0);
        const QList<QRadioButton *> radios{a.stomp, a.tap, a.amp};
        for (int r = 0; r < 3; ++r)
            QCOMPARE(radios[r]->isChecked(), r == checkedRadio);
        QCOMPARE(a.stompBox->currentIndex(), 4);
        QCOMPARE(a.ampBox->currentIndex(), 2);
        QCOMPARE(a.bmp->text(), field);
        QVERIFY(a.tapButton->isChecked());
        QCOMPARE(GlobalData.CurPreset.Tempo, storedPresetTempo);
        QCOMPARE(page.getStompTapAmpStatusGroupA(), checkedRadio);
    }

    // The window centres the dialog by its size: under the shipped sheets its rows fit the
    // 940 x 262 it is given.
    void keepsItsSize() {
        CommonHelper::loadQss({":/qss/qss/ctrldlg.qss"});
        CCtrlDlg page;
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QCOMPARE(page.size(), QSize(940, 262));
        qApp->setStyleSheet(QString());
    }

    void keysAndClose() {
        CCtrlDlg page;
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QTest::keyClick(&page, Qt::Key_Escape);
        QVERIFY(page.isVisible());
        QTest::keyClick(&page, Qt::Key_Return);
        QVERIFY(page.isVisible());

        QSignalSpy hidden(&page, &CCtrlDlg::sig_ctrlDlgHide);
        page.findChild<QPushButton *>("popupClose")->click();
        QCOMPARE(hidden.count(), 1);
        QVERIFY(!page.isVisible());
    }
};

QTEST_MAIN(tst_CCtrlDlg)
#include "tst_cctrldlg.moc"
