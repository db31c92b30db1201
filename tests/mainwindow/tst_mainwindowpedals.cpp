// The EXP page and the CTRL dialog inside the window, against the virtual unit: what an edit
// puts on the wire, once, and what the window stores.
#include <QLineEdit>
#include <QListWidget>
#include <QMutexLocker>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include "cctrldlg.h"
#include "devicecmd.h"
#include "exp.h"
#include "windowfixture.h"

namespace {

QWidget *paneOf(Exp *page, int pane) {
    return page->findChildren<QWidget *>("wExp").at(pane);
}

} // namespace

class tst_MainWindowPedals : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<WindowFixture> m_fx;

private slots:
    void init() {
        auto fw = std::make_shared<vu::AppFirmware>();
        fw->setPageEcho(false);
        m_fx = std::make_unique<WindowFixture>(fw);
        m_fx->window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_fx->window.get()));
        QVERIFY(m_fx->waitStartupRead());
    }
    void cleanup() { m_fx.reset(); }

    // The EXP 2 range of the delay's TIME, then its switch: each change is one 0xA3 frame with the
    // pedal, the module + 1, the index and the three words big-endian.
    void expAssignment() {
        {
            QMutexLocker lock(&g_globalDataLock);
            const ModuleBlock delay = moduleBlock(GlobalData.CurPreset, MODULE_DELAY);
            delay.Type() = 1;
            delay.Value(2) = 0; // TEMPO OFF: the TIME switch is free
            for (int a = ModuleBlock::Exp2Max; a <= ModuleBlock::Exp2Mark; ++a)
                delay.Exp(ModuleBlock::ExpArray(a), 0) = 0;
        }
        m_fx->probe().openModule() = MODULE_DELAY;
        m_fx->probe().naviButtons()[2]->click();
        Exp *page = m_fx->probe().exp();
        QVERIFY(page->isVisible());

        QWidget *exp2 = paneOf(page, 1);
        QLineEdit *maxField = exp2->findChildren<QLineEdit *>("rangeEdit").at(1);
        maxField->selectAll();
        QTest::keyClicks(maxField, "2000");
        QTest::keyClick(maxField, Qt::Key_Return);
        auto *params = exp2->findChildren<QListWidget *>().last();
        params->itemWidget(params->item(0))->findChild<QPushButton *>("buttonEXP")->click();

        const std::vector<vu::Bytes> expected{{0x01, 0x0A, 0x00, 0x07, 0xBC, 0x00, 0x00, 0x00, 0x00},
                                              {0x01, 0x0A, 0x00, 0x07, 0xBC, 0x00, 0x00, 0x00, 0x01}};
        // Written at once by the GUI thread: the unit has them when the clicks return.
        QCOMPARE(m_fx->sent(CmdExpAssign), expected);
        QCOMPARE(m_fx->firmware->expAssignments().size(), size_t(2));
        QCOMPARE(m_fx->firmware->expAssignments().back().second, expected.back());
        QCOMPARE(g_parameter_change.load(), 1);
    }

    // A CTRL change is stored and queued as the whole CTRL block; a report of what the image
    // already holds is not sent again.
    void ctrlChange() {
        {
            QMutexLocker lock(&g_globalDataLock);
            GlobalData.SystemBlock.Para[SYS_TAP_TEMPO] = 0;
            GlobalData.CurPreset.Tempo = 120;
            GlobalData.CurPreset.Ctrl[0] = {1, 0, 0};
            GlobalData.CurPreset.Ctrl[1] = {2, 1, 0};
            GlobalData.CurPreset.Ctrl[2] = {3, 2, 1};
        }
        const MainWindowProbe probe = m_fx->probe();
        probe.naviButtons()[1]->click();
        CCtrlDlg *dlg = probe.ctrlDlg();
        QVERIFY(dlg->isVisible());
        QWidget *groupB = dlg->findChildren<QWidget *>("widgetABC").at(1);
        const auto radios = groupB->findChildren<QRadioButton *>("radioBtn");
        QLineEdit *bmpB = groupB->findChild<QLineEdit *>("bmpEdit");

        // The same group and tempo as stored: the window stops before it stores, marks or sends.
        g_parameter_change = 0;
        bmpB->selectAll();
        QTest::keyClicks(bmpB, "120");
        QTest::keyClick(bmpB, Qt::Key_Return);
        QVERIFY(probe.naviButtons()[1]->isChecked());
        QCOMPARE(g_parameter_change.load(), 0);

        radios.at(2)->click(); // AMP CTRL
        QVERIFY(m_fx->waitSent(CmdCtrlTap, 1));

        // Status, stomp index, tempo BE, amp index per group.
        const vu::Bytes expected{0, 1, 0, 120, 0, 2, 2, 0, 120, 1, 1, 3, 0, 120, 2};
        QCOMPARE(m_fx->sent(CmdCtrlTap), std::vector<vu::Bytes>{expected});
        QCOMPARE(GlobalData.CurPreset.Ctrl[1].Status, uchar(2));
        QVERIFY(probe.naviButtons()[0]->isChecked());
        QCOMPARE(g_parameter_change.load(), 1);
    }
};

QTEST_MAIN(tst_MainWindowPedals)
#include "tst_mainwindowpedals.moc"
