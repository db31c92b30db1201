// The effect chain row against the virtual unit: what a click on a module button selects, switches
// and sends, a drag that reorders the chain with every step written to the unit, reports of the unit
// that arrive during a drag, and the chains the row refuses to show.
#include <QLayout>
#include <QtTest>

#include "custombutton.h"
#include "devicecmd.h"
#include "mouse.h"
#include "mylistwidget.h"
#include "windowfixture.h"

using Chain = QVector<int>;

namespace {

// Stored on the unit with module 10 twice and no REVERB: a chain the row refuses.
constexpr int BadChainPreset = 7;
const Chain BadChain{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 10};
// The current preset at start-up: not in module order, so a slot position taken from the wrong
// button shows.
const Chain StartChain{6, 2, 9, 4, 11, 1, 3, 8, 5, 10, 7};

Chain frameChain(const vu::Bytes &payload) {
    return Chain(payload.begin(), payload.begin() + 11);
}

} // namespace

class tst_ChainView : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<WindowFixture> m_fx;

    MainWindow *window() const { return m_fx->window.get(); }
    MainWindowProbe probe() const { return m_fx->probe(); }

    void reportChain(const Chain &chain) {
        vu::Bytes payload(chain.begin(), chain.end());
        payload.resize(22, 0);
        QVERIFY(m_fx->deliverFrame(CmdChainOrder, payload));
    }

    // The unit's chain as it holds it now.
    Chain unitChain() const {
        const auto chain = m_fx->firmware->parseImage(m_fx->firmware->editImage()).chain;
        return Chain(chain.begin(), chain.end());
    }

    // The top-left of each slot as the row's layout lays the slots out.
    QVector<QPoint> laidOutSlots() const {
        QVector<QPoint> slotTops;
        QLayout *layout = probe().chainRow()->layout();
        layout->activate();
        for (int k = 0; k < layout->count(); ++k)
            slotTops << layout->itemAt(k)->widget()->pos();
        return slotTops;
    }

    // Every button in the row, shown, in its slot and out of any drag.
    bool rowSettled(const QVector<QPoint> &slotTops) const {
        const QVector<CustomButton *> order = probe().chainOrder();
        for (int k = 0; k < order.size(); ++k) {
            CustomButton *b = order[k];
            if (b->parentWidget() != probe().chainRow() || !b->isVisible() || b->isDragging() ||
                b->pos() != slotTops[k])
                return false;
        }
        return true;
    }

    // The pointer as the window system delivers it: the button that took the press keeps the moves
    // only while it stays shown in the window.
    QPoint inWindow(QWidget *w, QPoint p) const { return w->mapTo(window(), p); }
    void pointerPress(QPoint at) { QTest::mousePress(window()->windowHandle(), Qt::LeftButton, {}, at); }
    void pointerMove(QPoint at) { QTest::mouseMove(window()->windowHandle(), at); }
    void pointerRelease(QPoint at) { QTest::mouseRelease(window()->windowHandle(), Qt::LeftButton, {}, at); }

    // Chain 1..11, module `selected` selected and open, the given states in image and buttons.
    void setUp(int selected, const QMap<int, int> &states) {
        reportChain({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
        for (int m = 0; m < 11; ++m)
            m_cGlobalDataFunPro.SetModuleState(static_cast<ModuleNumDef>(m), ushort(states.value(m, 0)));
        probe().updateChainStatus();
        setImageModule(selected);
        window()->refreshHomeValue();
        g_parameter_change = 0;
        QTest::qWait(30); // the queue drains what the set-up asked for
        m_fx->unit->clearLog();
    }

private slots:
    void initTestCase() {
        auto fw = std::make_shared<vu::AppFirmware>();
        fw->setPageEcho(false);
        vu::AppFirmware::Preset bad = fw->preset(BadChainPreset);
        std::copy(BadChain.begin(), BadChain.end(), bad.chain.begin());
        fw->setPreset(BadChainPreset, bad);
        vu::AppFirmware::Preset start = fw->preset(fw->currentPreset());
        std::copy(StartChain.begin(), StartChain.end(), start.chain.begin());
        fw->setPreset(fw->currentPreset(), start);
        m_fx = std::make_unique<WindowFixture>(fw);
        window()->show();
        QVERIFY(QTest::qWaitForWindowExposed(window()));
        QVERIFY(waitUntil([&] { return m_cGlobalDataFunPro.CurPresetPackets == 8; }, 30000));
        QTest::qWait(200); // the end of the read refreshes the window once more
    }

    void cleanupTestCase() { m_fx.reset(); }

    // Once the start-up read has laid the row out, a neighbour slides into the slot the dragged button
    // left, not to where some other button stood when a timer looked.
    void neighbourSlidesIntoTheFreedSlot() {
        const MainWindowProbe p = probe();
        QCOMPARE(p.chainBytes(), StartChain);
        const QVector<QPoint> slotTops = laidOutSlots();
        CustomButton *dragged = p.chainOrder()[0];
        CustomButton *neighbour = p.chainOrder()[1];
        m_fx->unit->clearLog();
        const QPoint press(30, 50);
        pressAt(dragged, press);
        for (int step = 0; step < 40 && p.chainOrder()[0] == dragged; ++step)
            dragTo(dragged, press + QPoint(20, 0));
        QTest::qWait(600); // the slide takes 500 ms
        QCOMPARE(neighbour->pos(), slotTops[0]);
        releaseAt(dragged, press);
        QVERIFY(waitUntil([&] { return rowSettled(slotTops); }, 2000));
        QCOMPARE(frameChain(m_fx->sent(CmdChainOrder).at(0)), (Chain{2, 6, 9, 4, 11, 1, 3, 8, 5, 10, 7}));
    }

    void click_data() {
        QTest::addColumn<int>("selected"); // before the click
        QTest::addColumn<int>("clicked");
        QTest::addColumn<int>("stateBefore");
        QTest::addColumn<int>("ampState");
        QTest::addColumn<bool>("onAfter");
        QTest::addColumn<bool>("moduleSent"); // CmdModuleData for the clicked module, with its state
        QTest::newRow("unselected and on: opened") << 0 << 2 << 1 << 0 << true << false;
        QTest::newRow("unselected and off: switched on") << 0 << 2 << 0 << 0 << true << true;
        QTest::newRow("CAB while AMP is 2: stays off") << 0 << 4 << 0 << 2 << false << true;
        QTest::newRow("CAB while AMP is 1: switched on") << 0 << 4 << 0 << 1 << true << true;
        QTest::newRow("selected and on: switched off") << 2 << 2 << 1 << 0 << false << true;
        QTest::newRow("selected and off: switched on") << 2 << 2 << 0 << 0 << true << true;
        QTest::newRow("selected AMP: switched on") << 3 << 3 << 0 << 0 << true << true;
    }

    void click() {
        QFETCH(int, selected);
        QFETCH(int, clicked);
        QFETCH(int, stateBefore);
        QFETCH(int, ampState);
        QFETCH(bool, onAfter);
        QFETCH(bool, moduleSent);
        QMap<int, int> states{{clicked, stateBefore}};
        if (clicked != MODULE_AMP)
            states[MODULE_AMP] = ampState;
        setUp(selected, states);
        const MainWindowProbe p = probe();

        QTest::mouseClick(p.chainButtons()[clicked], Qt::LeftButton);

        for (int m = 0; m < 11; ++m)
            QCOMPARE(p.chainButtons()[m]->getSelect(), m == clicked);
        QCOMPARE(p.openModule(), clicked);
        QCOMPARE(imageModule(), clicked);
        QCOMPARE(p.chainButtons()[clicked]->getSwitchStatus(), onAfter);
        QCOMPARE(m_cGlobalDataFunPro.GetModuleState(static_cast<ModuleNumDef>(clicked)) != 0, onAfter);
        QCOMPARE(g_parameter_change.load(), moduleSent ? 1 : 0);
        // The page request first, then the module's frame built from the image.
        const uint8_t moduleCmd = uint8_t(CmdModuleData + clicked);
        QVERIFY(m_fx->waitSent(CmdDisplayPage, 1));
        if (moduleSent)
            QVERIFY(m_fx->waitSent(moduleCmd, 1));
        QTest::qWait(50);
        QCOMPARE(m_fx->sent(CmdDisplayPage), (std::vector<vu::Bytes>{vu::Bytes{0, uint8_t(clicked + 1), 0}}));
        const auto frames = m_fx->sent(moduleCmd);
        QCOMPARE(frames.size(), size_t(moduleSent ? 1 : 0));
        if (moduleSent)
            QCOMPARE(frames[0][1], uint8_t(onAfter));
        QCOMPARE(m_fx->unit->received().size(), size_t(moduleSent ? 2 : 1));
    }

    // Slot 0 dragged to slot 3 in small steps: each neighbour moves one slot left as the button passes,
    // and each change reaches the unit at once. The drag selects the module and does not switch it.
    void dragFromSlot0ToSlot3_data() {
        QTest::addColumn<int>("selected");
        QTest::addColumn<int>("state"); // of module 0, the dragged one
        QTest::newRow("another module selected, dragged one off") << 5 << 0;
        QTest::newRow("dragged one selected and on") << 0 << 1;
    }

    void dragFromSlot0ToSlot3() {
        QFETCH(int, selected);
        QFETCH(int, state);
        setUp(selected, {{0, state}});
        const MainWindowProbe p = probe();
        QCOMPARE(p.chainBytes(), (Chain{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
        CustomButton *dragged = p.chainButtons()[0];
        const QPoint slot3 = p.chainButtons()[3]->pos();
        const QPoint press(30, 50);
        pressAt(dragged, press);
        // The button follows the pointer, so each step finds the pointer 20 pixels right of the press.
        while (dragged->x() < slot3.x())
            dragTo(dragged, press + QPoint(20, 0));
        releaseAt(dragged, press);

        QCOMPARE(p.chainBytes(), (Chain{2, 3, 4, 1, 5, 6, 7, 8, 9, 10, 11}));
        QCOMPARE(imageChain(), p.chainBytes());
        const auto sent = m_fx->sent(CmdChainOrder);
        QCOMPARE(sent.size(), size_t(3));
        QCOMPARE(frameChain(sent[0]), (Chain{2, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
        QCOMPARE(frameChain(sent[1]), (Chain{2, 3, 1, 4, 5, 6, 7, 8, 9, 10, 11}));
        QCOMPARE(frameChain(sent[2]), (Chain{2, 3, 4, 1, 5, 6, 7, 8, 9, 10, 11}));
        QVERIFY(dragged->getSelect());
        QCOMPARE(dragged->getSwitchStatus(), state != 0);
        QCOMPARE(int(m_cGlobalDataFunPro.GetModuleState(MODULE_DYNAMIC)), state);
        QVERIFY(!dragged->isDown());
        // The unit holds the order last sent; the row lays the dragged button into its new slot.
        QVERIFY(waitUntil([&] { return dragged->isVisible() && dragged->pos() == slot3; }, 2000));
        const auto unitChain = m_fx->firmware->parseImage(m_fx->firmware->editImage()).chain;
        QCOMPARE(Chain(unitChain.begin(), unitChain.end()), p.chainBytes());
    }

    // A report of the unit during a drag leaves the drag alone: it goes on sending its steps, and on
    // release the row shows what the unit holds, every button laid into its slot and ready for a
    // click.
    void reportDuringDrag_data() {
        QTest::addColumn<QString>("report");
        QTest::newRow("the unit echoes each chain frame") << "echo";
        QTest::newRow("the unit reports a chain") << "chain";
        QTest::newRow("a preset selected on the unit") << "preset";
    }

    void reportDuringDrag() {
        QFETCH(QString, report);
        setUp(5, {});
        const MainWindowProbe p = probe();
        const QVector<QPoint> slotTops = laidOutSlots();
        m_fx->firmware->setEcho(report == "echo");
        CustomButton *dragged = p.chainButtons()[0];
        const QPoint press = inWindow(dragged, QPoint(30, 50));
        QPoint pointer = press;
        pointerPress(pointer);
        const auto dragToSlot = [&](int slot) {
            for (int step = 0; step < 40 && p.chainOrder().indexOf(dragged) < slot; ++step) {
                pointer += QPoint(20, 0);
                pointerMove(pointer);
            }
        };
        dragToSlot(1);
        QVERIFY(m_fx->waitSent(CmdChainOrder, 1));
        if (report == "echo") {
            QVERIFY(waitUntil([&] { return imageChain() == unitChain(); }));
        } else if (report == "chain") {
            vu::Bytes payload{11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1};
            payload.resize(22, 0);
            QVERIFY(m_fx->deliverFrame(CmdChainOrder, payload));
        } else {
            QVERIFY(m_fx->deliver([&] { m_fx->firmware->switchPreset(*m_fx->unit, 12); }));
        }
        dragToSlot(3);
        pointerRelease(pointer);

        const auto sent = m_fx->sent(CmdChainOrder);
        QCOMPARE(sent.size(), size_t(3));
        QCOMPARE(frameChain(sent[2]), (Chain{2, 3, 4, 1, 5, 6, 7, 8, 9, 10, 11}));
        QVERIFY(waitUntil([&] { return rowSettled(slotTops) && p.chainBytes() == unitChain(); }, 2000));
        QCOMPARE(imageChain(), p.chainBytes());
        m_fx->firmware->setEcho(false);
        for (CustomButton *b : p.chainButtons()) {
            QTest::mouseClick(b, Qt::LeftButton);
            QVERIFY(b->getSelect());
        }
    }

    // The unit reloading the preset shown (re-selected on the unit) puts back what the user changed
    // in the row since it was stored.
    void shownPresetSelectedAgain_data() {
        QTest::addColumn<bool>("reorder");
        QTest::newRow("a module switched") << false;
        QTest::newRow("the chain reordered") << true;
    }

    void shownPresetSelectedAgain() {
        QFETCH(bool, reorder);
        const MainWindowProbe p = probe();
        const int n = m_fx->firmware->currentPreset();
        QCOMPARE(p.deviceList()->currentRow(), n);
        const vu::AppFirmware::Preset stored = m_fx->firmware->preset(n);
        const Chain storedChain(stored.chain.begin(), stored.chain.end());
        if (reorder) {
            CustomButton *dragged = p.chainOrder()[0];
            const QPoint press(30, 50);
            pressAt(dragged, press);
            for (int step = 0; step < 40 && p.chainOrder()[0] == dragged; ++step)
                dragTo(dragged, press + QPoint(20, 0));
            releaseAt(dragged, press);
            QVERIFY(p.chainBytes() != storedChain);
        } else {
            // Selected, then switched, until the button shows the other state than the stored one.
            const int m = p.chainBytes()[4] - 1;
            for (int i = 0; i < 2 && p.chainButtons()[m]->getSwitchStatus() == (stored.modules[m].state != 0);
                 ++i)
                QTest::mouseClick(p.chainButtons()[m], Qt::LeftButton);
            QVERIFY(p.chainButtons()[m]->getSwitchStatus() != (stored.modules[m].state != 0));
        }
        QTest::qWait(100); // the queue drains what the edit sent
        m_fx->unit->clearLog();

        QVERIFY(m_fx->deliver([&] { m_fx->firmware->switchPreset(*m_fx->unit, n); }));

        QCOMPARE(imageChain(), storedChain);
        QCOMPARE(p.chainBytes(), storedChain);
        for (int m = 0; m < 11; ++m) {
            QCOMPARE(int(m_cGlobalDataFunPro.GetModuleState(static_cast<ModuleNumDef>(m))),
                     int(stored.modules[m].state));
            QCOMPARE(p.chainButtons()[m]->getSwitchStatus(), stored.modules[m].state != 0);
        }
        QTest::qWait(100);
        QVERIFY(m_fx->unit->received().empty());
    }

    // A preset whose chain the row refused leaves the edit buffer with the chain the row shows, so an
    // output change then moves CAB to the end of that chain and sends it.
    void refusedChainThenOutputsDiffer() {
        const MainWindowProbe p = probe();
        setUp(0, {});
        QVERIFY(m_fx->deliver([&] { m_fx->firmware->switchPreset(*m_fx->unit, BadChainPreset); }));
        const Chain shown{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
        QCOMPARE(p.chainBytes(), shown);
        QCOMPARE(imageChain(), shown);
        m_fx->unit->clearLog();

        const int right = m_cGlobalDataFunPro.GetSysModulePara(SYS_RIGHT_OUT);
        window()->sysValueChanged(SYS_LEFT_OUT, right == 0 ? 1 : 0);
        QVERIFY(m_fx->waitSent(CmdChainOrder, 1));
        const Chain cabLast{1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 5};
        QCOMPARE(frameChain(m_fx->sent(CmdChainOrder).at(0)), cabLast);
        QCOMPARE(p.chainBytes(), cabLast);
        window()->sysValueChanged(SYS_LEFT_OUT, right);
        QTest::qWait(200);
    }

    // The row shows only eleven distinct modules; a zero byte stands for its own slot.
    void reportedChain_data() {
        QTest::addColumn<Chain>("reported");
        QTest::addColumn<Chain>("shown");
        const Chain before{3, 1, 2, 4, 5, 6, 7, 8, 9, 10, 11};
        QTest::newRow("a good chain")
            << Chain{11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1} << Chain{11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1};
        QTest::newRow("a zero byte") << Chain{3, 0, 1, 4, 5, 6, 7, 8, 9, 10, 11}
                                     << Chain{3, 2, 1, 4, 5, 6, 7, 8, 9, 10, 11};
        QTest::newRow("a 12") << Chain{3, 1, 2, 4, 12, 6, 7, 8, 9, 10, 11} << before;
        QTest::newRow("a duplicate") << Chain{3, 1, 2, 4, 5, 6, 7, 8, 9, 10, 3} << before;
        QTest::newRow("a zero repaired into a duplicate")
            << Chain{3, 0, 2, 4, 5, 6, 7, 8, 9, 10, 11} << before;
    }

    void reportedChain() {
        QFETCH(Chain, reported);
        QFETCH(Chain, shown);
        const MainWindowProbe p = probe();
        reportChain({3, 1, 2, 4, 5, 6, 7, 8, 9, 10, 11});
        m_fx->unit->clearLog();

        reportChain(reported);

        QCOMPARE(p.chainBytes(), shown);
        QCOMPARE(imageChain(), shown);
        QVERIFY(waitUntil([&] {
            QSet<QWidget *> laid;
            for (CustomButton *b : p.chainOrder())
                if (b->isVisible() && b->parentWidget() == p.chainRow())
                    laid << b;
            return laid.size() == 11;
        }));
        QTest::qWait(100);
        QVERIFY(m_fx->unit->received().empty());
    }
};

QTEST_MAIN(tst_ChainView)
#include "tst_chainview.moc"
