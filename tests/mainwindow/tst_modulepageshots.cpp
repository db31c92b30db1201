// The module page as a user sees it, on a private X server with a compositing manager: a module
// of knobs only, one with a list parameter, and DELAY with its tempo sync on. The pictures stay
// under the build folder's screenshots/.
#include <QAbstractItemView>
#include <QtTest>

#include "tst_editor/screenshots.h"
#include "windowfixture.h"

class tst_ModulePageShots : public QObject {
    Q_OBJECT
public:
    explicit tst_ModulePageShots(XDisplay *x) : m_x(x) {}

private:
    XDisplay *m_x;
    std::unique_ptr<WindowFixture> m_fx;

    void shoot(const QString &name) {
        QTest::qWait(300); // let the compositor draw the last frame
        QVERIFY(m_x->screenshot(screenshotPath(name)));
    }

private slots:
    void initTestCase() {
        if (!m_x->isValid())
            QSKIP("no X server (Xvfb) to show the window on");
        auto fw = std::make_shared<vu::AppFirmware>();
        fw->seedVaried(1);
        m_fx = std::make_unique<WindowFixture>(fw);
        m_fx->window->move(60, 90);
        m_fx->window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_fx->window.get()));
        QVERIFY(m_fx->waitStartupRead());
    }

    void cleanupTestCase() { m_fx.reset(); }

    void distortion() {
        m_fx->probe().modulePage()->moduleTypeNameListInit(MODULE_DS);
        QCOMPARE(m_fx->probe().paraRowCount(), 5);
        shoot("modulepage-ds");
    }

    void modulationWithAList() {
        {
            QMutexLocker lock(&g_globalDataLock);
            ModuleBlock mod = moduleBlock(GlobalData.CurPreset, MODULE_MOD);
            mod.Type() = 7; // "07: TREMOLO", WAVEFORM is a list
            mod.Value(3) = 1;
        }
        m_fx->probe().modulePage()->moduleTypeNameListInit(MODULE_MOD);
        QCOMPARE(m_fx->probe().paraRowCount(), 4);
        shoot("modulepage-mod-list");
    }

    void typeListOpen() {
        MyComboBox *list = m_fx->probe().typeList();
        list->showPopup();
        QVERIFY(QTest::qWaitForWindowExposed(list->view()->window()));
        shoot("modulepage-type-list");
        list->hidePopup();
    }

    void delaySynced() {
        {
            QMutexLocker lock(&g_globalDataLock);
            GlobalData.SystemBlock.Para[SYS_TAP_TEMPO] = 0;
            GlobalData.CurPreset.Tempo = 120;
            ModuleBlock delay = moduleBlock(GlobalData.CurPreset, MODULE_DELAY);
            delay.Type() = 1;   // "01: DIGITAL DELAY"
            delay.Value(2) = 4; // "1/8"
        }
        m_fx->probe().modulePage()->moduleTypeNameListInit(MODULE_DELAY);
        QVERIFY(!m_fx->probe().paraControl(0)->isEnabled());
        shoot("modulepage-delay-sync");
    }
};

int main(int argc, char **argv) {
    return execOnPrivateDisplay<tst_ModulePageShots>(argc, argv);
}

#include "tst_modulepageshots.moc"
