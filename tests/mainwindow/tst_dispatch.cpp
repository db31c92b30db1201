// The window follows the unit: reports sent by the virtual unit, each handled by the window as the
// receive worker signals it. The unit starts with a varied content and one preset whose packets all
// went missing in the start-up read.
#include <QLabel>
#include <QLineEdit>
#include <QtTest>
#include <cstring>

#include "custombutton.h"
#include "devicecmd.h"
#include "exp.h"
#include "loadingwidget.h"
#include "modalbox.h"
#include "mycombobox.h"
#include "mylistwidget.h"
#include "parawidgetbase.h"
#include "singleton.h"
#include "sqqueue.h"
#include "windowfixture.h"
#include "xmlanalysis.h"

namespace {

constexpr int DroppedPreset = 5;

void push16(vu::Bytes &b, int v) {
    b.push_back(uint8_t(v >> 8));
    b.push_back(uint8_t(v));
}

// A module report as the image has module m now, with its state, type (0-based) and first value
// replaced where given (-1 keeps the image's).
vu::Bytes modulePayload(int m, int state, int type, int value0) {
    const auto module = static_cast<ModuleNumDef>(m);
    const int imageType = m_cGlobalDataFunPro.GetModuleType(module);
    vu::Bytes p;
    push16(p, state >= 0 ? state : m_cGlobalDataFunPro.GetModuleState(module));
    push16(p, (type >= 0 ? type : imageType) + 1);
    for (int i = 0; i < ModuleParamCount[m]; ++i)
        push16(p, i == 0 && value0 >= 0 ? value0
                                        : m_cGlobalDataFunPro.GetData(module, ushort(imageType), uchar(i)));
    return p;
}

} // namespace

class tst_Dispatch : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<WindowFixture> m_fx;
    QString m_droppedName;

    MainWindow *window() const { return m_fx->window.get(); }
    MainWindowProbe probe() const { return m_fx->probe(); }

    bool deliver(const std::function<void()> &send, int reports = 1) { return m_fx->deliver(send, reports); }

    void reportFrame(uint8_t cmd, const vu::Bytes &payload) { QVERIFY(m_fx->deliverFrame(cmd, payload)); }

    // Nothing reaches the unit for a while after the log was cleared.
    bool sentNothing() const {
        QTest::qWait(150);
        return m_fx->unit->received().empty();
    }

private slots:
    void initTestCase() {
        auto fw = std::make_shared<vu::AppFirmware>();
        fw->seedVaried(3);
        fw->setPageEcho(false);
        fw->dropPacket(DroppedPreset, -1);
        m_droppedName = QString::fromStdString(fw->preset(DroppedPreset).name).left(15);
        m_fx = std::make_unique<WindowFixture>(fw);
        window()->show();
        QVERIFY(QTest::qWaitForWindowExposed(window()));
        // The end of the read: the re-requested preset is in the list once the pause has passed.
        QVERIFY(waitUntil(
            [&] {
                MyListWidget *list = probe().deviceList();
                return list->count() == 256 && list->item(DroppedPreset)->text().endsWith(m_droppedName);
            },
            30000));
    }

    void cleanupTestCase() { m_fx.reset(); }

    // Every preset but the dropped one came whole: only that one is asked for again, once, and its row
    // carries its name after the pause.
    void droppedPresetRequestedOnce() {
        QTest::qWait(300);
        QCOMPARE(m_fx->sent(CmdPresetRequest), (std::vector<vu::Bytes>{vu::Bytes{DroppedPreset}}));
        QCOMPARE(presetPackNum[DroppedPreset].load(), 8);
        QCOMPARE(probe().deviceList()->item(DroppedPreset)->text(), QString("02B ") + m_droppedName);
        QVERIFY(probe().loadingWidget()->isHidden());
        // The list shows the unit's current preset, alone selected.
        const int current = m_fx->firmware->currentPreset();
        QCOMPARE(probe().deviceList()->currentRow(), current);
        QCOMPARE(probe().deviceList()->selectedItems().size(), 1);
    }

    // The eight packets of a current-preset download, handled by the window only after all of them
    // arrived, end the download once: one re-request of a preset still missing, one pause.
    void downloadEndsOnceInABurst() {
        presetPackNum[DroppedPreset] = 3;
        vu::Faults silent;
        silent.noReply = true; // the re-request stays unanswered
        m_fx->unit->setFaults(silent);
        m_fx->unit->clearLog();
        const vu::Bytes image = m_fx->firmware->editImage();
        const int n = m_fx->firmware->currentPreset();
        QVERIFY(deliver(
            [&] {
                for (int k = 0; k < 8; ++k) {
                    vu::Bytes p(4 + 512);
                    p[0] = 1;
                    p[1] = uint8_t(n >> 8);
                    p[2] = uint8_t(n);
                    p[3] = uint8_t(k);
                    std::copy(image.begin() + 512 * k, image.begin() + 512 * (k + 1), p.begin() + 4);
                    m_fx->unit->sendFrame(CmdCurrentPresetPackage, p);
                }
                // The window handles none of them before the receive worker applied all eight.
                while (m_fx->unit->pendingReports() > 0)
                    QThread::msleep(1);
                QThread::msleep(50);
            },
            8));
        QTest::qWait(200);
        m_fx->unit->setFaults(vu::Faults());
        QCOMPARE(m_fx->sent(CmdPresetRequest), (std::vector<vu::Bytes>{vu::Bytes{DroppedPreset}}));
        presetPackNum[DroppedPreset] = 8;
    }

    void pageReport_data() {
        QTest::addColumn<int>("fromPage");
        QTest::addColumn<int>("fromModule");
        QTest::addColumn<int>("page"); // as the unit reports it
        QTest::addColumn<int>("sub");
        QTest::addColumn<int>("shown");  // page of the window afterwards
        QTest::addColumn<int>("module"); // open module afterwards
        QTest::addColumn<int>("flushes");
        QTest::addColumn<bool>("homeRequested"); // the window asked the unit for its home page
        // Rows run in this order: the CTRL rows are the unit's first and second CTRL report.
        QTest::newRow("home with module 4") << 3 << 0 << 0 << 4 << 0 << 3 << 0 << false;
        QTest::newRow("home, sub-page 0") << 3 << 5 << 0 << 0 << 0 << 5 << 0 << false;
        QTest::newRow("MENU") << 0 << 2 << 2 << 1 << 3 << 2 << 0 << false;
        QTest::newRow("EXP") << 0 << 6 << 6 << 1 << 2 << 6 << 1 << false;
        QTest::newRow("first CTRL turns home") << 3 << 1 << 7 << 1 << 0 << 0 << 0 << true;
        QTest::newRow("second CTRL") << 0 << 1 << 7 << 1 << 1 << 1 << 0 << false;
        QTest::newRow("page 5") << 3 << 2 << 5 << 1 << 3 << 2 << 0 << false;
        QTest::newRow("home, sub-page 12") << 2 << 2 << 0 << 12 << 2 << 2 << 0 << false;
    }

    void pageReport() {
        QFETCH(int, fromPage);
        QFETCH(int, fromModule);
        QFETCH(int, page);
        QFETCH(int, sub);
        QFETCH(int, shown);
        QFETCH(int, module);
        QFETCH(int, flushes);
        QFETCH(bool, homeRequested);
        const MainWindowProbe p = probe();
        p.setCurrentModuleNo(fromModule);
        window()->showPopup(fromPage);
        window()->slotNaviBarButtonMap(fromPage);
        m_fx->unit->clearLog();
        QSignalSpy flushed(window(), &MainWindow::flushExp);

        QVERIFY(deliver([&] { m_fx->firmware->changePage(*m_fx->unit, page, sub); }));

        QCOMPARE(p.shownPage(), shown);
        QCOMPARE(p.checkedNaviButton(), shown);
        QCOMPARE(p.openModule(), module);
        QCOMPARE(p.chainButtons()[module]->getSelect(), true);
        QCOMPARE(flushed.size(), flushes);
        if (flushes)
            QCOMPARE(flushed[0][0].toInt(), module);
        if (homeRequested) {
            QVERIFY(m_fx->waitSent(CmdDisplayPage, 1));
            QCOMPARE(m_fx->sent(CmdDisplayPage),
                     (std::vector<vu::Bytes>{vu::Bytes{0, uint8_t(fromModule + 1), 0}}));
        } else {
            QVERIFY(sentNothing());
        }
        if (shown == 1) {
            const QPoint centre = window()->geometry().center();
            QCOMPARE(p.ctrlDlg()->geometry().center().x() / 2, centre.x() / 2);
            QCOMPARE(p.ctrlDlg()->geometry().center().y() / 2, centre.y() / 2);
        }
        window()->showPopup(0);
        window()->slotNaviBarButtonMap(0);
    }

    // A module report refreshes that module's button, and the page only when it is open; a new type
    // for the open module rebuilds its page. None sends anything back.
    void moduleReport_data() {
        QTest::addColumn<int>("module");
        QTest::addColumn<bool>("switchIt");
        QTest::addColumn<bool>("newType");
        QTest::addColumn<bool>("newValue");
        QTest::newRow("open module, a value") << 3 << false << false << true;
        QTest::newRow("open module, switched") << 3 << true << false << false;
        QTest::newRow("another module, switched, a value") << 5 << true << false << true;
        QTest::newRow("open module, a new type") << 3 << false << true << false;
    }

    void moduleReport() {
        QFETCH(int, module);
        QFETCH(bool, switchIt);
        QFETCH(bool, newType);
        QFETCH(bool, newValue);
        const MainWindowProbe p = probe();
        const int open = 3;
        p.setCurrentModuleNo(open);
        const auto m = static_cast<ModuleNumDef>(module);
        const int type = m_cGlobalDataFunPro.GetModuleType(m);
        ParaWidgetBase *row0 = p.paraControl(0);
        QVERIFY(row0);
        const int shown0 = row0->value();
        const int value0 = shown0 == row0->getMinValue() ? row0->getMaxValue() : row0->getMinValue();
        const int state = switchIt ? int(m_cGlobalDataFunPro.GetModuleState(m) == 0) : -1;
        const int reportedType = newType ? (type + 1) % ModuleTypeCount[module] : -1;
        m_fx->unit->clearLog();

        reportFrame(uint8_t(CmdModuleData + module),
                    modulePayload(module, state, reportedType, newValue ? value0 : -1));

        const bool on = m_cGlobalDataFunPro.GetModuleState(m) != 0;
        QCOMPARE(p.chainButtons()[module]->getSwitchStatus(), on);
        if (switchIt)
            QCOMPARE(int(on), state);
        QCOMPARE(p.openModule(), open);
        const int openType = m_cGlobalDataFunPro.GetModuleType(MODULE_AMP);
        QCOMPARE(p.typeList()->currentIndex(), openType);
        if (newType) {
            QCOMPARE(openType, reportedType);
            QVERIFY(p.paraControl(0) != row0);
            const int rows = Singleton<XmlAnalysis>::getInstance()->getModuleTypeParaNum(open, openType);
            QVERIFY(p.paraControl(rows - 1));
            QVERIFY(!p.paraControl(rows));
        } else {
            QCOMPARE(p.paraControl(0), row0);
            QCOMPARE(row0->value(), module == open && newValue ? value0 : shown0);
        }
        QVERIFY(sentNothing());
    }

    // The EXP page shows an assignment the unit reports, and its refresh sends nothing back.
    void expAssignment_data() {
        QTest::addColumn<bool>("pageShown");
        QTest::newRow("EXP page shown") << true;
        QTest::newRow("EXP page hidden") << false;
    }

    void expAssignment() {
        QFETCH(bool, pageShown);
        window()->showPopup(pageShown ? 2 : 0);
        m_fx->unit->clearLog();
        // Pedal 1, AMP (chain identifier 4), parameter 1: maximum 90, minimum 10, marked.
        reportFrame(CmdExpAssign, {0, 4, 1, 0, 90, 0, 10, 0, 1});
        {
            QMutexLocker lock(&g_globalDataLock);
            const ModuleBlock amp = moduleBlock(GlobalData.CurPreset, MODULE_AMP);
            QCOMPARE(int(amp.Exp(ModuleBlock::Exp1Max, 1)), 90);
            QCOMPARE(int(amp.Exp(ModuleBlock::Exp1Min, 1)), 10);
            QCOMPARE(int(amp.Exp(ModuleBlock::Exp1Mark, 1)), 1);
        }
        QVERIFY(sentNothing());
        window()->showPopup(0);
    }

    void irNames() {
        vu::Bytes names(30 * 15, 0);
        std::memcpy(names.data(), "ROOM", 4);
        std::memcpy(names.data() + 29 * 15, "BIG HALL", 8);
        reportFrame(CmdIrNames, names);
        XmlAnalysis *catalogue = Singleton<XmlAnalysis>::getInstance();
        QCOMPARE(catalogue->getModuleTypeName(MODULE_CAB, 31), QString("32: ROOM"));
        QCOMPARE(catalogue->getModuleTypeName(MODULE_CAB, 32), QString("33:"));
        QCOMPARE(catalogue->getModuleTypeName(MODULE_CAB, 60), QString("61: BIG HALL"));
        // The CAB page's list shows them when it is filled next.
        probe().setCurrentModuleNo(MODULE_CAB);
        QCOMPARE(probe().typeList()->itemText(31), QString("32: ROOM"));
    }

    // A queued preset upload (a Clear's, a Paste's) ends with its message over the hidden overlay once
    // the eighth packet is out, or at once when a write failed; the next upload counts afresh.
    void uploadResult_data() {
        QTest::addColumn<int>("copyCount");
        QTest::addColumn<int>("failingPacket"); // -1: none
        QTest::addColumn<QString>("text");
        QTest::newRow("clear") << -2 << -1 << "The Preset reset succeeded";
        QTest::newRow("paste") << -1 << -1 << "The preset import was successful";
        QTest::newRow("paste, fourth packet refused") << -1 << 3 << "The preset import failed";
        QTest::newRow("clear, first packet refused") << -2 << 0 << "The Preset reset failed";
    }

    void uploadResult() {
        QFETCH(int, copyCount);
        QFETCH(int, failingPacket);
        QFETCH(QString, text);
        const MainWindowProbe p = probe();
        struct Seen {
            QString title, text;
            size_t packets = 0;
            bool overlayHidden = false;
        };
        const auto upload = [&](int count, int failAt) {
            Seen seen;
            Copy_count = count;
            {
                QMutexLocker lock(&g_globalDataLock);
                GlobalData.CurPresetNum2 = 9;
            }
            LoadingWidget *overlay = p.loadingWidget();
            overlay->setTitle("Importing...");
            overlay->setProgressRange(0, 8);
            overlay->setProgressValue(0);
            overlay->show();
            m_fx->unit->clearLog();
            vu::Faults faults;
            faults.writeErrorAfter = failAt < 0 ? -1 : failAt * 9; // a packet travels as nine reports
            m_fx->unit->setFaults(faults);
            whenShown([&](QWidget *box) {
                seen.title = box->findChild<QLabel *>("messageBoxTitleLabel")->text();
                seen.text = box->findChild<QLabel *>("messageBoxInfoLabel")->text();
                seen.packets = m_fx->sent(CmdPresetUpload).size();
                seen.overlayHidden = overlay->isHidden();
                m_fx->unit->setFaults(vu::Faults());
                clickButton(box, "Ok");
            });
            Queue::EnQueue(&cmdQueue, CmdPresetUpload);
            waitUntil([&] { return !seen.text.isEmpty(); }, 10000);
            return seen;
        };

        const Seen first = upload(copyCount, failingPacket);
        QCOMPARE(first.title, QString("Prompt"));
        QCOMPARE(first.text, text);
        QCOMPARE(first.packets, size_t(failingPacket < 0 ? 8 : failingPacket));
        QVERIFY(first.overlayHidden);
        QCOMPARE(Copy_count, -1);
        if (failingPacket < 0)
            return;
        // The packets counted before the failure do not count towards the next upload.
        const Seen next = upload(-1, -1);
        QCOMPARE(next.text, QString("The preset import was successful"));
        QCOMPARE(next.packets, size_t(8));
    }

    // A preset chosen on the unit: its row alone selected, its name, its chain and states.
    void presetSwitchedOnTheUnit() {
        const MainWindowProbe p = probe();
        const int n = (m_fx->firmware->currentPreset() + 17) % 256;
        QVERIFY(deliver([&] { m_fx->firmware->switchPreset(*m_fx->unit, n); }));
        QCOMPARE(p.deviceList()->currentRow(), n);
        QCOMPARE(p.deviceList()->selectedItems().size(), 1);
        QCOMPARE(p.presetName()->text(), m_cGlobalDataFunPro.GetSpecifyPresetName(ushort(n)).trimmed());
        QCOMPARE(p.chainBytes(), imageChain());
        for (int m = 0; m < 11; ++m)
            QCOMPARE(p.chainButtons()[m]->getSwitchStatus(),
                     m_cGlobalDataFunPro.GetModuleState(static_cast<ModuleNumDef>(m)) != 0);
        QCOMPARE(p.chainButtons()[imageModule()]->getSelect(), true);
    }
};

QTEST_MAIN(tst_Dispatch)
#include "tst_dispatch.moc"
