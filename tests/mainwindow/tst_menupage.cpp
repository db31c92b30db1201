// The MENU page in the window: each change reaches the unit in the system block, and the unit's
// system report reloads the page.
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "cglobaldatafunpro.h"
#include "circlesliderwithspinbox.h"
#include "devicecmd.h"
#include "menu.h"
#include "windowfixture.h"

namespace {

QPushButton *buttonIn(QWidget *page, const char *panel, const QString &text) {
    for (QPushButton *b : page->findChild<QWidget *>(panel)->findChildren<QPushButton *>())
        if (b->text() == text)
            return b;
    return nullptr;
}

} // namespace

class tst_MenuPage : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<WindowFixture> m_fx;

    // The unit's system block with LEFT OUT on THRU and LOW FREQ at step 100.
    static std::shared_ptr<vu::AppFirmware> unit() {
        auto fw = std::make_shared<vu::AppFirmware>();
        vu::AppFirmware::System sys;
        sys.bytes = {10, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 50, 50, 0, 0};
        sys.words = {100, 32, 440, 32, 3940, 32, 0, 0};
        fw->setSystem(sys);
        return fw;
    }

private slots:
    void init() {
        m_fx = std::make_unique<WindowFixture>(unit());
        QVERIFY(waitUntil([] { return m_cGlobalDataFunPro.GetSysModulePara(SYS_LEFT_OUT) == 1; }));
    }
    void cleanup() { m_fx.reset(); }

    // The report of the start-up reloads the page while it is hidden.
    void reloadedByTheSystemReport() {
        Menu *page = m_fx->probe().menu();
        QVERIFY(!page->isVisible());
        QTRY_VERIFY(buttonIn(page, "outputModeWidget", "THRU")->isChecked());
        auto *lowFreq =
            page->findChild<QWidget *>("globaleqWidget")->findChildren<CircleSliderWithSpinBox *>().at(0);
        QCOMPARE(lowFreq->findChild<QLineEdit *>("paraLineEdit")->text(), QString("180 Hz"));
    }

    void changeReachesTheUnit_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("at"); // payload byte that carries it
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("sub"); // the MENU sub-page asked for
        QTest::newRow("RIGHT OUT THRU") << "THRU" << 2 << 1 << 2;
        QTest::newRow("REC +") << "addButton" << 11 << 51 << 7;
        QTest::newRow("MID FREQ knob") << "knob" << 15 + 2 * 2 + 1 << 200 << 8; // low byte of word 18
    }

    void changeReachesTheUnit() {
        QFETCH(QString, control);
        QFETCH(int, at);
        QFETCH(int, value);
        QFETCH(int, sub);
        Menu *page = m_fx->probe().menu();
        m_fx->unit->clearLog();
        if (control == "THRU")
            page->findChild<QWidget *>("outputModeWidget")
                ->findChildren<QPushButton *>("thruButton")
                .at(1)
                ->click();
        else if (control == "addButton")
            page->findChildren<QWidget *>("valueWidget")
                .at(0)
                ->findChild<QPushButton *>("addButton")
                ->click();
        else
            page->findChild<QWidget *>("globaleqWidget")
                ->findChildren<CircleSliderWithSpinBox *>()
                .at(2)
                ->setValue(value);
        QVERIFY(m_fx->waitSent(CmdSystemSettings, 1));
        QCOMPARE(int(m_fx->sent(CmdSystemSettings).back()[size_t(at)]), value);
        QVERIFY(m_fx->waitSent(CmdDisplayPage, 1));
        QCOMPARE(m_fx->sent(CmdDisplayPage).back(), (vu::Bytes{2, uint8_t(sub), 0}));
    }
};

QTEST_MAIN(tst_MenuPage)
#include "tst_menupage.moc"
