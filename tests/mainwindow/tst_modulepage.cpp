// The module parameter page against the virtual unit: what a knob, a type choice, DELAY's tempo
// sync and the pages' changes put on the wire, and how the page shows what the image holds.
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <memory>
#include <vector>

#include "devicecmd.h"
#include "windowfixture.h"

namespace {

using Changes = QVector<QPair<int, int>>;

// Hold the image lock while using it.
ModuleBlock editBlock(int m) {
    return moduleBlock(GlobalData.CurPreset, m);
}

// The edit buffer as it is now, copied under the image lock.
KRPresetAppDataDef2 editBuffer() {
    QMutexLocker lock(&g_globalDataLock);
    return GlobalData.CurPreset;
}

int storedType(int m) {
    KRPresetAppDataDef2 rec = editBuffer();
    return moduleBlock(rec, m).Type();
}

int expMark(int m, ModuleBlock::ExpArray a, int g) {
    KRPresetAppDataDef2 rec = editBuffer();
    return moduleBlock(rec, m).Exp(a, g);
}

// Value word g of a module frame's payload (State, Type, then the values, big-endian).
int frameValue(const vu::Bytes &payload, int g) {
    return (payload[4 + 2 * g] << 8) | payload[5 + 2 * g];
}

} // namespace

class tst_ModulePage : public QObject {
    Q_OBJECT

    std::unique_ptr<WindowFixture> m_fx;

    MainWindow &window() const { return *m_fx->window; }
    MainWindowProbe probe() const { return m_fx->probe(); }

    // Commands the window wrote since the log was last cleared, in order.
    std::vector<uint8_t> commandsSent() const {
        std::vector<uint8_t> out;
        for (const auto &f : m_fx->unit->received())
            if (f.crcOk)
                out.push_back(f.command());
        return out;
    }

    void openModule(int m) {
        probe().modulePage()->moduleTypeNameListInit(m);
        QCOMPARE(probe().openModule(), m);
    }

    void setDelay(int type, std::initializer_list<ushort> values) {
        QMutexLocker lock(&g_globalDataLock);
        ModuleBlock b = editBlock(MODULE_DELAY);
        b.Type() = ushort(type + 1);
        for (int g = 0; g < b.paramCount(); ++g)
            b.Value(g) = 0;
        int g = 0;
        for (ushort v : values)
            b.Value(g++) = v;
    }

private slots:
    void init() {
        // No page echo: the unit's report of the home page would have the window open the selected
        // module's page again, rebuilding the controls a case holds.
        auto fw = std::make_shared<vu::AppFirmware>();
        fw->setPageEcho(false);
        m_fx = std::make_unique<WindowFixture>(fw);
        QVERIFY(m_fx->waitStartupRead());
        QTest::qWait(50); // the unit's last reports of the read
        m_fx->unit->clearLog();
        g_parameter_change = 0;
        Restore_Time_data = Restore_Time_data2 = 0;
    }
    void cleanup() { m_fx.reset(); }

    // One page request at once and one module frame when the burst ends, carrying the last value.
    void knobBurst() {
        openModule(MODULE_DS);
        CircleSliderWithSpinBox *knob = probe().paraControl(0);
        QVERIFY(knob);
        for (int v : {10, 20, 30})
            knob->setValue(v);
        QCOMPARE(m_cGlobalDataFunPro.GetData(MODULE_DS, 0, 0), 30);
        QCOMPARE(g_parameter_change.load(), 1);
        // No event has run since the moves: the module frame waits for the burst's timer.
        QVERIFY(probe().moduleSendPending());
        QVERIFY(m_fx->waitSent(CmdModuleData + MODULE_DS, 1));
        QTest::qWait(150);
        QCOMPARE(commandsSent(), (std::vector<uint8_t>{CmdDisplayPage, CmdModuleData + MODULE_DS}));
        QCOMPARE(m_fx->sent(CmdDisplayPage)[0], (vu::Bytes{UI_HOME, MODULE_DS + 1, 0}));
        QCOMPARE(frameValue(m_fx->sent(CmdModuleData + MODULE_DS)[0], 0), 30);
        QVERIFY(!probe().moduleSendPending());

        // A knob turned to the value the image already holds (a report stored it before the page
        // showed it) does nothing.
        m_fx->unit->clearLog();
        g_parameter_change = 0;
        m_cGlobalDataFunPro.SetData(MODULE_DS, 0, 0, 40);
        knob->setValue(40);
        QVERIFY(!probe().moduleSendPending());
        QCOMPARE(g_parameter_change.load(), 0);
        QTest::qWait(150);
        QCOMPARE(commandsSent(), std::vector<uint8_t>{});
    }

    // While the unit is asked for its EXP page, a knob edit is stored but sends nothing.
    void knobWhileExpPageRequested() {
        openModule(MODULE_REVERB);
        m_cGlobalDataFunPro.RequestedPage = UI_EXP;
        probe().paraControl(1)->setValue(77);
        QCOMPARE(m_cGlobalDataFunPro.GetData(MODULE_REVERB, 0, 1), 77);
        QCOMPARE(g_parameter_change.load(), 1);
        QVERIFY(!probe().moduleSendPending());
        QTest::qWait(250);
        QCOMPARE(commandsSent(), std::vector<uint8_t>{});
    }

    // A type choice loads its defaults and sends them at once, without a page request, and
    // leaves the change mark alone.
    void typeChoiceSendsDefaults() {
        setDelay(0, {700, 40, 0, 50, 0, 0});
        {
            QMutexLocker lock(&g_globalDataLock);
            editBlock(MODULE_DELAY).Exp(ModuleBlock::Exp1Max, 1) = 90;
            editBlock(MODULE_DELAY).Exp(ModuleBlock::Exp2Mark, 3) = 1;
        }
        openModule(MODULE_DELAY);
        QSignalSpy cleared(probe().modulePage(), &ModulePage::clearExpData);
        probe().typeList()->setCurrentIndex(1); // "02: TAPE ECHO"
        QCOMPARE(cleared.count(), 1);
        QCOMPARE(cleared[0][0].toInt(), int(MODULE_DELAY));
        QVERIFY(!probe().moduleSendPending());
        QVERIFY(m_fx->waitSent(CmdModuleData + MODULE_DELAY, 1));
        QTest::qWait(150);
        QCOMPARE(commandsSent(), std::vector<uint8_t>{CmdModuleData + MODULE_DELAY});
        const vu::Bytes frame = m_fx->sent(CmdModuleData + MODULE_DELAY)[0];
        QCOMPARE(frame[3], uint8_t(2)); // Type, low byte
        const int defaults[] = {480, 25, 0, 30, 0, 0};
        for (int g = 0; g < 6; ++g)
            QCOMPARE(frameValue(frame, g), defaults[g]);
        // The EXP page has emptied the module's pedal arrays before the frame was built.
        for (int w = 6; w < 6 * 7; ++w)
            QCOMPARE(frameValue(frame, w), 0);
        QCOMPARE(probe().paraRowCount(), 5);
        QCOMPARE(probe().paraControl(0)->value(), 480);
        QCOMPARE(g_parameter_change.load(), 0);
    }

    // A type the unit reports for the open module comes with its values: the page shows them as they
    // came, keeps the module's EXP data and sends nothing (it used to load the type's defaults and
    // clear the EXP data); the user's next change sends those values. A type the module does not
    // have shows its first type and changes nothing.
    void reportedType() {
        {
            QMutexLocker lock(&g_globalDataLock);
            editBlock(MODULE_WAH).Type() = 1;
        }
        openModule(MODULE_WAH);
        QSignalSpy cleared(probe().modulePage(), &ModulePage::clearExpData);
        const int reported[] = {10, 20, 30, 40};
        {
            QMutexLocker lock(&g_globalDataLock);
            ModuleBlock b = editBlock(MODULE_WAH); // as the unit's module report leaves it
            b.Type() = 3;
            for (int g = 0; g < 4; ++g)
                b.Value(g) = ushort(reported[g]);
            b.Exp(ModuleBlock::Exp1Mark, 1) = 1;
        }
        probe().modulePage()->setModuleTypeValue(MODULE_WAH, 2);
        QCOMPARE(probe().typeList()->currentIndex(), 2);
        QCOMPARE(cleared.count(), 0);
        QCOMPARE(expMark(MODULE_WAH, ModuleBlock::Exp1Mark, 1), 1);
        for (int g = 0; g < 4; ++g) {
            QCOMPARE(m_cGlobalDataFunPro.GetData(MODULE_WAH, 2, uchar(g)), reported[g]);
            QCOMPARE(probe().paraControl(g)->value(), reported[g]);
        }

        probe().modulePage()->setModuleTypeValue(MODULE_WAH, 40);
        QCOMPARE(probe().typeList()->currentIndex(), 0);
        QCOMPARE(cleared.count(), 0);
        QCOMPARE(storedType(MODULE_WAH), 3);
        QCOMPARE(m_cGlobalDataFunPro.GetData(MODULE_WAH, 0, 0), reported[0]);

        QTest::qWait(150);
        QCOMPARE(commandsSent(), std::vector<uint8_t>{});
        QCOMPARE(g_parameter_change.load(), 0);

        probe().modulePage()->setModuleTypeValue(MODULE_WAH, 2);
        probe().paraControl(0)->setValue(11);
        QVERIFY(m_fx->waitSent(CmdModuleData + MODULE_WAH, 1));
        const vu::Bytes frame = m_fx->sent(CmdModuleData + MODULE_WAH)[0];
        QCOMPARE(frameValue(frame, 0), 11);
        for (int g = 1; g < 4; ++g)
            QCOMPARE(frameValue(frame, g), reported[g]);
    }

    // Opening the DELAY page puts each synced time where its note length says, silently.
    void delayTimeOnOpen_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("syncRow");
        QTest::addColumn<int>("timeRow");
        QTest::addColumn<int>("sync");
        QTest::addColumn<int>("tapByte");
        QTest::addColumn<int>("presetTempo");
        QTest::addColumn<int>("globalTempo");
        QTest::addColumn<int>("time");
        QTest::addColumn<int>("remembered");
        QTest::newRow("1/8 at the preset's 120") << 0 << 2 << 0 << 4 << 0 << 120 << 0 << 230 << 480;
        QTest::newRow("1/8 at the global 100") << 0 << 2 << 0 << 4 << 1 << 0 << 100 << 280 << 580;
        QTest::newRow("1/4D at 40 is cut") << 0 << 2 << 0 << 3 << 0 << 40 << 0 << 1980 << 1480;
        QTest::newRow("ducked, 1/16 at 260") << 4 << 3 << 0 << 7 << 0 << 260 << 0 << 37 << 210;
        QTest::newRow("dual, TEMPO 2 drives TIME 2") << 8 << 4 << 1 << 2 << 0 << 120 << 0 << 313 << 480;
        // Every preset holds tempo 0 until the unit reports one, and a tap byte may be anything.
        QTest::newRow("tempo 0") << 0 << 2 << 0 << 1 << 0 << 0 << 0 << 0 << 0;
        QTest::newRow("tap byte 2") << 0 << 2 << 0 << 1 << 2 << 120 << 120 << 0 << 0;
    }
    void delayTimeOnOpen() {
        QFETCH(int, type);
        QFETCH(int, syncRow);
        QFETCH(int, timeRow);
        QFETCH(int, sync);
        QFETCH(int, tapByte);
        QFETCH(int, presetTempo);
        QFETCH(int, globalTempo);
        QFETCH(int, time);
        QFETCH(int, remembered);
        {
            QMutexLocker lock(&g_globalDataLock);
            GlobalData.SystemBlock.Para[SYS_TAP_TEMPO] = uchar(tapByte);
            GlobalData.CurPreset.Tempo = ushort(presetTempo);
            GlobalData.GlobalTempo = ushort(globalTempo);
            ModuleBlock b = editBlock(MODULE_DELAY);
            b.Type() = ushort(type + 1);
            for (int g = 0; g < b.paramCount(); ++g)
                b.Value(g) = 0;
            b.Value(0) = b.Value(1) = 700;
            b.Value(syncRow) = ushort(sync);
        }
        openModule(MODULE_DELAY);
        QCOMPARE(m_cGlobalDataFunPro.GetData(MODULE_DELAY, ushort(type), uchar(timeRow)), time);
        QCOMPARE(probe().paraControl(timeRow)->value(), time);
        QVERIFY(!probe().paraControl(timeRow)->isEnabled());
        QVERIFY(probe().paraControl(timeRow)->styleSheet().contains("color:#828282"));
        QCOMPARE(Restore_Time_data, remembered);
        QCOMPARE(Restore_Time_data2, remembered);
        QTest::qWait(150);
        QCOMPARE(commandsSent(), std::vector<uint8_t>{});
        QCOMPARE(g_parameter_change.load(), 0);
    }

    // DIGITAL DELAY: sync on computes the time and remembers the old one, sync off puts it back.
    void delaySyncOnAndOff() {
        {
            QMutexLocker lock(&g_globalDataLock);
            GlobalData.SystemBlock.Para[SYS_TAP_TEMPO] = 0;
            GlobalData.CurPreset.Tempo = 120;
        }
        setDelay(0, {700, 40, 0, 50});
        {
            QMutexLocker lock(&g_globalDataLock);
            editBlock(MODULE_DELAY).Exp(ModuleBlock::Exp1Mark, 0) = 1;
            editBlock(MODULE_DELAY).Exp(ModuleBlock::Exp2Mark, 0) = 1;
        }
        openModule(MODULE_DELAY);
        CircleSliderWithSpinBox *time = probe().paraControl(0);
        CircleSliderWithSpinBox *tempo = probe().paraControl(2);
        QVERIFY(time->isEnabled());

        tempo->setValue(1); // "1/4"
        QCOMPARE(Restore_Time_data, 700);
        QCOMPARE(time->value(), 480);
        QVERIFY(!time->isEnabled());
        QVERIFY(time->styleSheet().contains("paraSetting/background.png")); // marks cleared
        QCOMPARE(expMark(MODULE_DELAY, ModuleBlock::Exp1Mark, 0), 0);
        QCOMPARE(expMark(MODULE_DELAY, ModuleBlock::Exp2Mark, 0), 0);
        QVERIFY(m_fx->waitSent(CmdModuleData + MODULE_DELAY, 1));
        QCOMPARE(m_fx->sent(CmdDisplayPage), (std::vector<vu::Bytes>{{UI_HOME, MODULE_DELAY + 1, 0}}));
        const vu::Bytes on = m_fx->sent(CmdModuleData + MODULE_DELAY)[0];
        QCOMPARE(frameValue(on, 0), 480);
        QCOMPARE(frameValue(on, 2), 1);

        tempo->setValue(0); // "OFF"
        QCOMPARE(time->value(), 700);
        QVERIFY(time->isEnabled());
        QVERIFY(m_fx->waitSent(CmdModuleData + MODULE_DELAY, 2));
        QCOMPARE(m_fx->sent(CmdDisplayPage).size(), size_t(2));
        const vu::Bytes off = m_fx->sent(CmdModuleData + MODULE_DELAY)[1];
        QCOMPARE(frameValue(off, 0), 700);
        QCOMPARE(frameValue(off, 2), 0);
    }

    // Changes of the system page within 100 ms go as one settings frame; an output change that
    // leaves one output on the CAB and the other THRU rewrites the chain with CAB last first.
    void systemBurst_data() {
        QTest::addColumn<Changes>("changes");
        QTest::addColumn<int>("subPage");
        QTest::addColumn<QByteArray>("chain");
        QTest::newRow("MIDI channel, then omni")
            << Changes{{SYS_MIDI_CHANNEL, 5}, {SYS_OMNI, 1}} << 6 << QByteArray();
        QTest::newRow("LEFT OUT THRU with RIGHT OUT CAB")
            << Changes{{SYS_LEFT_OUT, 1}} << 2 << QByteArray::fromHex("01020304060708090a0b05");
        QTest::newRow("both outputs alike")
            << Changes{{SYS_LEFT_OUT, 1}, {SYS_RIGHT_OUT, 1}} << 2 << QByteArray();
        QTest::newRow("a global EQ word") << Changes{{SYS_EQ_HIGH_CUT, 300}} << 8 << QByteArray();
    }
    void systemBurst() {
        QFETCH(Changes, changes);
        QFETCH(int, subPage);
        QFETCH(QByteArray, chain);
        {
            QMutexLocker lock(&g_globalDataLock);
            for (int i = 0; i < 11; ++i)
                GlobalData.CurPreset.ChainOrder[i] = uchar(i + 1);
            GlobalData.SystemBlock.Para[SYS_LEFT_OUT] = 0;
            GlobalData.SystemBlock.Para[SYS_RIGHT_OUT] = 0;
        }
        for (const auto &c : changes)
            window().sysValueChanged(c.first, c.second);
        QCOMPARE(g_parameter_change.load(), 1);
        for (const auto &c : changes)
            QCOMPARE(m_cGlobalDataFunPro.GetSysModulePara(SysParaEnum(c.first)), c.second);
        QVERIFY(m_fx->waitSent(CmdSystemSettings, 1));
        QTest::qWait(150);

        std::vector<uint8_t> expected{CmdDisplayPage, CmdSystemSettings};
        if (!chain.isEmpty())
            expected.insert(expected.begin(), CmdChainOrder);
        QCOMPARE(commandsSent(), expected);
        QCOMPARE(m_fx->sent(CmdDisplayPage)[0], (vu::Bytes{UI_MENU, uint8_t(subPage), 0}));
        if (!chain.isEmpty()) {
            const vu::Bytes order = m_fx->sent(CmdChainOrder)[0];
            QCOMPARE(QByteArray(reinterpret_cast<const char *>(order.data()), 11), chain);
            QCOMPARE(QByteArray(reinterpret_cast<const char *>(editBuffer().ChainOrder), 11), chain);
        }
        const vu::Bytes settings = m_fx->sent(CmdSystemSettings)[0];
        for (const auto &c : changes)
            if (c.first < SYS_EQ_LOW_FREQ)
                QCOMPARE(int(settings[c.first]), c.second);
    }

    void systemValueUnchanged() {
        window().sysValueChanged(SYS_MIDI_CHANNEL, m_cGlobalDataFunPro.GetSysModulePara(SYS_MIDI_CHANNEL));
        QVERIFY(!probe().systemSendPending());
        QCOMPARE(g_parameter_change.load(), 0);
    }

    // A value stored beyond its range is shown clamped and corrected in the image, silently;
    // a stored type beyond the module's types shows its first type and stays as it was.
    void storedValuesOutsideTheirRange() {
        {
            QMutexLocker lock(&g_globalDataLock);
            editBlock(MODULE_REVERB).Type() = 1;
            editBlock(MODULE_REVERB).Value(1) = 150; // DECAY, 0..100
            editBlock(MODULE_WAH).Type() = 99;
        }
        openModule(MODULE_REVERB);
        QCOMPARE(probe().paraControl(1)->value(), 100);
        QCOMPARE(m_cGlobalDataFunPro.GetData(MODULE_REVERB, 0, 1), 100);

        openModule(MODULE_WAH);
        QCOMPARE(probe().typeList()->currentIndex(), 0);
        QCOMPARE(probe().typeList()->count(), ModuleTypeCount[MODULE_WAH]);
        QCOMPARE(storedType(MODULE_WAH), 99);
        QVERIFY(probe().paraRowCount() > 0);

        QTest::qWait(150);
        QCOMPARE(commandsSent(), std::vector<uint8_t>{});
        QCOMPARE(g_parameter_change.load(), 0);
    }

    // FX's MIX has no meaning in the serial loop; every other knob shows whether a pedal has it.
    void controlLooks_data() {
        QTest::addColumn<int>("module");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("marked");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("sheet");
        const QString grey = "QLineEdit#paraLineEdit{color:#828282;} QLabel#paraName{color:#828282;} ";
        const QString normal = "QLineEdit#paraLineEdit{color:#CACACA;} QLabel#paraName{color:#CACACA;} ";
        const QString marked =
            "CustomCircleSlider {qproperty-backgroundImage: url(://resource/img/exp/exp_range_btn_bg.png);}";
        const QString plain = "CustomCircleSlider {qproperty-backgroundImage: "
                              "url(:/resource/img/presetPara/paraSetting/background.png);}";
        QTest::newRow("FX SERIAL, MIX") << int(MODULE_FX) << 0 << 2 << true << false << grey + marked;
        QTest::newRow("FX PARALLEL, MIX") << int(MODULE_FX) << 1 << 2 << false << true << normal + plain;
        QTest::newRow("a marked knob") << int(MODULE_DS) << 0 << 1 << true << true << marked;
        QTest::newRow("an unmarked knob") << int(MODULE_DS) << 0 << 1 << false << true << plain;
    }
    void controlLooks() {
        QFETCH(int, module);
        QFETCH(int, type);
        QFETCH(int, row);
        QFETCH(bool, marked);
        QFETCH(bool, enabled);
        QFETCH(QString, sheet);
        {
            QMutexLocker lock(&g_globalDataLock);
            editBlock(module).Type() = ushort(type + 1);
            editBlock(module).Exp(ModuleBlock::Exp2Mark, row) = marked ? 1 : 0;
        }
        openModule(module);
        QCOMPARE(probe().paraControl(row)->styleSheet(), sheet);
        QCOMPARE(probe().paraControl(row)->isEnabled(), enabled);
    }

    // The page report that answers each step of a knob drag restyles only a control whose mark changed:
    // a new sheet re-polishes the control and all its children.
    void pageEchoRestylesOnlyChangedMarks() {
        openModule(MODULE_DS);
        const int rows = probe().paraRowCount();
        QVERIFY(rows >= 2);
        struct Restyles : QObject {
            int count = 0;
            bool eventFilter(QObject *, QEvent *e) override {
                if (e->type() == QEvent::StyleChange)
                    ++count;
                return false;
            }
        };
        std::vector<std::unique_ptr<Restyles>> restyles;
        for (int g = 0; g < rows; ++g) {
            restyles.push_back(std::make_unique<Restyles>());
            probe().paraControl(g)->installEventFilter(restyles.back().get());
        }
        const vu::Bytes homeWithDs{UI_HOME, MODULE_DS + 1};
        QVERIFY(m_fx->deliverFrame(CmdDisplayPage, homeWithDs));
        for (int g = 0; g < rows; ++g)
            QCOMPARE(restyles[size_t(g)]->count, 0);

        {
            QMutexLocker lock(&g_globalDataLock);
            editBlock(MODULE_DS).Exp(ModuleBlock::Exp1Mark, 1) = 1;
        }
        QVERIFY(m_fx->deliverFrame(CmdDisplayPage, homeWithDs));
        for (int g = 0; g < rows; ++g)
            QCOMPARE(restyles[size_t(g)]->count > 0, g == 1);
        QCOMPARE(commandsSent(), std::vector<uint8_t>{});
    }

    void expAssignmentWritten() {
        window().expValueChanged(1, 10, 0, 1980, 0, 1);
        QVERIFY(m_fx->waitSent(CmdExpAssign, 1));
        QCOMPARE(m_fx->sent(CmdExpAssign)[0],
                 (vu::Bytes{0x01, 0x0A, 0x00, 0x07, 0xBC, 0x00, 0x00, 0x00, 0x01}));
        QCOMPARE(g_parameter_change.load(), 1);
    }

    // A failed EXP write leaves the window as it is and is logged.
    void expAssignmentWriteFails() {
        vu::Faults f;
        f.writeErrorAfter = 0;
        m_fx->unit->setFaults(f);
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression("EXP assignment write failed"));
        window().expValueChanged(2, 3, 1, 100, 0, 1);
        m_fx->unit->setFaults(vu::Faults());
    }

    void ctrlChange() {
        {
            QMutexLocker lock(&g_globalDataLock);
            GlobalData.SystemBlock.Para[SYS_TAP_TEMPO] = 0; // the preset's tempo is the tap tempo
        }
        probe().naviButtons()[2]->setChecked(true);
        window().ctrltapValueChanged(1, 2, 4, 1, 133);
        const KRPresetAppDataDef2 rec = editBuffer();
        QCOMPARE(int(rec.Ctrl[1].Status), 2);
        QCOMPARE(int(rec.Ctrl[1].StompIndex), 4);
        QCOMPARE(int(rec.Ctrl[1].AmpCtrlIndex), 1);
        QCOMPARE(int(rec.Tempo), 133);
        QCOMPARE(g_parameter_change.load(), 1);
        QVERIFY(probe().naviButtons()[0]->isChecked());
        QVERIFY(!probe().naviButtons()[2]->isChecked());
        QVERIFY(m_fx->waitSent(CmdCtrlTap, 1));

        g_parameter_change = 0;
        window().ctrltapValueChanged(1, 2, 4, 1, 133);
        QTest::qWait(100);
        QCOMPARE(m_fx->sent(CmdCtrlTap).size(), size_t(1));
        QCOMPARE(g_parameter_change.load(), 0);
    }
};

QTEST_MAIN(tst_ModulePage)
#include "tst_modulepage.moc"
