// A refresh is never an edit: what the unit reports changes only what the window shows, the unit
// hears nothing back, and what the user is doing goes on. Every report here comes through the
// linked unit, which logs what the editor writes.
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QThread>
#include <QWheelEvent>
#include <QtTest>

#include "devicecmd.h"
#include "mouse.h"
#include "windowfixture.h"

namespace {

void push16(vu::Bytes &b, int v) {
    b.push_back(uint8_t(v >> 8));
    b.push_back(uint8_t(v));
}

// A module report: state, type (1-based), then the values.
vu::Bytes modulePayload(int state, int type, std::initializer_list<int> values) {
    vu::Bytes p;
    push16(p, state);
    push16(p, type);
    for (int v : values)
        push16(p, v);
    return p;
}

// The system settings report as the image holds them, with one setting replaced.
vu::Bytes systemPayload(int index, int value) {
    vu::Bytes p;
    auto v = [&](int i) { return i == index ? value : m_cGlobalDataFunPro.GetSysModulePara(SysParaEnum(i)); };
    for (int i = 0; i <= SYS_RESERVED_14; ++i)
        p.push_back(uint8_t(v(i)));
    for (int i = SYS_EQ_LOW_FREQ; i <= SYS_EQ_HIGH_CUT; ++i)
        push16(p, v(i));
    p.push_back(0);
    return p;
}

ModuleBlock editBlock(int m) {
    return moduleBlock(GlobalData.CurPreset, m);
}

int expWord(int m, ModuleBlock::ExpArray a, int g) {
    QMutexLocker lock(&g_globalDataLock);
    return editBlock(m).Exp(a, g);
}

int valueWord(int m, int g) {
    QMutexLocker lock(&g_globalDataLock);
    return editBlock(m).Value(g);
}

// Value word g of a module frame's payload.
int frameValue(const vu::Bytes &payload, int g) {
    return (payload[4 + 2 * g] << 8) | payload[5 + 2 * g];
}

} // namespace

class tst_Refresh : public QObject {
    Q_OBJECT

    std::unique_ptr<WindowFixture> m_fx;

    MainWindow &window() const { return *m_fx->window; }
    MainWindowProbe probe() const { return m_fx->probe(); }

    void report(uint8_t cmd, const vu::Bytes &payload) { QVERIFY(m_fx->deliverFrame(cmd, payload)); }

    // Nothing reaches the unit for longer than a knob's burst.
    bool sentNothing() const {
        QTest::qWait(250);
        return m_fx->unit->received().empty();
    }

    void setModule(int m, int type, std::initializer_list<ushort> values) {
        QMutexLocker lock(&g_globalDataLock);
        ModuleBlock b = editBlock(m);
        b.Type() = ushort(type);
        int g = 0;
        for (ushort v : values)
            b.Value(g++) = v;
    }

    void openModule(int m) {
        probe().modulePage()->moduleTypeNameListInit(m);
        QCOMPARE(probe().openModule(), m);
    }

    // A DIGITAL DELAY at 120 BPM (the preset's tempo), TIME 700 (720 ms), TEMPO OFF.
    void digitalDelay() {
        {
            QMutexLocker lock(&g_globalDataLock);
            GlobalData.SystemBlock.Para[SYS_TAP_TEMPO] = 0;
            GlobalData.CurPreset.Tempo = 120;
        }
        setModule(MODULE_DELAY, 1, {700, 40, 0, 50, 0, 0});
        openModule(MODULE_DELAY);
    }

private slots:
    void init() {
        m_fx = std::make_unique<WindowFixture>();
        window().show();
        QVERIFY(QTest::qWaitForWindowExposed(&window()));
        QVERIFY(m_fx->waitStartupRead());
        QTest::qWait(100); // the unit's last reports of the read, the answer to the home request
        m_fx->unit->clearLog();
        g_parameter_change = 0;
        Restore_Time_data = Restore_Time_data2 = 0;
    }
    void cleanup() { m_fx.reset(); }

    // The unit turns tempo sync on: the page shows it, greys the time and remembers the shown one;
    // the time, its EXP mark and the change mark stay as the unit has them, and nothing goes back
    // (the editor used to answer with a page request and TIME 480).
    void delaySyncReported() {
        {
            QMutexLocker lock(&g_globalDataLock);
            editBlock(MODULE_DELAY).Exp(ModuleBlock::Exp1Mark, 0) = 1;
        }
        digitalDelay();
        report(CmdModuleData + MODULE_DELAY, modulePayload(1, 1, {700, 40, 1, 50, 0, 0}));
        QVERIFY(sentNothing());
        QCOMPARE(valueWord(MODULE_DELAY, 0), 700);
        QCOMPARE(valueWord(MODULE_DELAY, 2), 1);
        QCOMPARE(expWord(MODULE_DELAY, ModuleBlock::Exp1Mark, 0), 1);
        QCOMPARE(g_parameter_change.load(), 0);
        QCOMPARE(probe().paraControl(2)->value(), 1);
        QVERIFY(!probe().paraControl(0)->isEnabled());
        QCOMPARE(Restore_Time_data, 700);
    }

    // Type reports for the open module in quick succession are not the user's choice: nothing goes
    // back, and the page ends on the unit's last type with its values.
    void quickTypeReports() {
        setModule(MODULE_DS, 1, {10, 10, 10, 10, 10});
        openModule(MODULE_DS);
        QVERIFY(m_fx->deliver(
            [&] {
                for (int type : {4, 9, 13}) {
                    m_fx->unit->sendFrame(CmdModuleData + MODULE_DS,
                                          modulePayload(1, type, {type, 20, 30, 40, 50}));
                    QThread::msleep(4);
                }
            },
            3));
        QVERIFY(sentNothing());
        QCOMPARE(probe().typeList()->currentIndex(), 12);
        QCOMPARE(m_cGlobalDataFunPro.GetModuleType(MODULE_DS), 12);
        QCOMPARE(probe().paraControl(0)->value(), 13);
        QCOMPARE(valueWord(MODULE_DS, 0), 13);
        QCOMPARE(g_parameter_change.load(), 0);
    }

    // A type reported with its values shows those values and keeps the module's EXP data; the
    // user's next change sends them, not the type's defaults.
    void typeReportedWithValues() {
        setModule(MODULE_WAH, 1, {0, 0, 0, 0});
        {
            QMutexLocker lock(&g_globalDataLock);
            editBlock(MODULE_WAH).Exp(ModuleBlock::Exp1Mark, 1) = 1;
        }
        openModule(MODULE_WAH);
        const int reported[] = {10, 20, 30, 40};
        report(CmdModuleData + MODULE_WAH, modulePayload(1, 3, {10, 20, 30, 40}));
        QVERIFY(sentNothing());
        QCOMPARE(probe().typeList()->currentIndex(), 2);
        QCOMPARE(expWord(MODULE_WAH, ModuleBlock::Exp1Mark, 1), 1);
        for (int g = 0; g < 4; ++g) {
            QCOMPARE(probe().paraControl(g)->value(), reported[g]);
            QCOMPARE(valueWord(MODULE_WAH, g), reported[g]);
        }

        probe().paraControl(3)->setValue(41);
        QVERIFY(m_fx->waitSent(CmdModuleData + MODULE_WAH, 1));
        const vu::Bytes frame = m_fx->sent(CmdModuleData + MODULE_WAH)[0];
        for (int g = 0; g < 4; ++g)
            QCOMPARE(frameValue(frame, g), g == 3 ? 41 : reported[g]);
    }

    // Values beyond their range are shown at the range's end; nothing goes back and the preset is
    // not marked changed (the knob's clamped value used to be stored and sent).
    void moduleValueBeyondRange() {
        setModule(MODULE_REVERB, 1, {50, 50, 50, 50});
        openModule(MODULE_REVERB);
        report(CmdModuleData + MODULE_REVERB, modulePayload(1, 1, {50, 150, 50, 50})); // DECAY 0..100
        QVERIFY(sentNothing());
        QCOMPARE(probe().paraControl(1)->value(), 100);
        QCOMPARE(valueWord(MODULE_REVERB, 1), 150);
        QCOMPARE(g_parameter_change.load(), 0);
    }

    void systemValueBeyondRange() {
        probe().naviButtons()[3]->click();
        QVERIFY(probe().menu()->isVisible());
        QTest::qWait(100);
        m_fx->unit->clearLog();
        report(CmdSystemSettings, systemPayload(SYS_EQ_LOW_FREQ, 500)); // LOW FREQ 0..220
        QVERIFY(sentNothing());
        QCOMPARE(m_cGlobalDataFunPro.GetSysModulePara(SYS_EQ_LOW_FREQ), 500);
        QCOMPARE(probe().menu()->findChildren<QLineEdit *>("paraLineEdit").at(1)->text(), QString("300 Hz"));
        QCOMPARE(g_parameter_change.load(), 0);
        QVERIFY(!probe().systemSendPending());
    }

    // A CTRL tempo field the cursor is in sends only a user's edit when it loses focus, never the
    // number a report has made stale.
    void ctrlTempoFieldLeft_data() {
        QTest::addColumn<bool>("presetSelected"); // else the unit switches tap tempo to PRESET
        QTest::newRow("tap tempo GLOBAL to PRESET") << false;
        QTest::newRow("another preset selected") << true;
    }
    void ctrlTempoFieldLeft() {
        QFETCH(bool, presetSelected);
        const int other = (m_cGlobalDataFunPro.GetCurrentPresetNum() + 7) % 256;
        {
            QMutexLocker lock(&g_globalDataLock);
            // GLOBAL while the unit switches to PRESET; PRESET while it selects another preset.
            GlobalData.SystemBlock.Para[SYS_TAP_TEMPO] = presetSelected ? 0 : 1;
            GlobalData.GlobalTempo = 150;
            GlobalData.CurPreset.Tempo = 90;
            GlobalData.CurPreset.Ctrl[0] = {3, 0, 0}; // stomp DS, STOMP BOX
            GlobalData.Preset[other].Tempo = 130;
            GlobalData.Preset[other].Ctrl[0] = {5, 1, 2}; // CAB, R+S, AMP CTRL
        }
        probe().naviButtons()[1]->click();
        QVERIFY(probe().ctrlDlg()->isVisible());
        QLineEdit *field = probe().ctrlDlg()->findChildren<QLineEdit *>("bmpEdit").at(0);
        QCOMPARE(field->text(), QString(presetSelected ? "90" : "150"));
        QTest::qWait(100);
        m_fx->unit->clearLog();

        if (presetSelected)
            report(CmdPresetSelect, {uint8_t(other), MODULE_AMP});
        else
            report(CmdSystemSettings, systemPayload(SYS_TAP_TEMPO, 0));
        QFocusEvent left(QEvent::FocusOut, Qt::OtherFocusReason);
        QApplication::sendEvent(field, &left);

        QVERIFY(sentNothing());
        QCOMPARE(g_parameter_change.load(), 0);
        // The page shows what the image now holds.
        QCOMPARE(field->text(), QString(presetSelected ? "130" : "90"));
        QMutexLocker lock(&g_globalDataLock);
        QCOMPARE(GlobalData.CurPreset.Tempo, ushort(presetSelected ? 130 : 90));
        QCOMPARE(GlobalData.CurPreset.Ctrl[0].Status, uchar(presetSelected ? 2 : 0));
    }

    // Choosing a parameter whose stored range words lie beyond its range, after one whose dials
    // stood at the new top: the unit gets the words the fields show, once.
    void expRangeChosen() {
        {
            QMutexLocker lock(&g_globalDataLock);
            ModuleBlock ds = editBlock(MODULE_DS);
            ds.Exp(ModuleBlock::Exp1Max, 0) = 120;
            ds.Exp(ModuleBlock::Exp1Min, 0) = 110;
            ds.Exp(ModuleBlock::Exp1Max, 1) = 150;
            ds.Exp(ModuleBlock::Exp1Min, 1) = 120;
        }
        openModule(MODULE_DS);
        probe().naviButtons()[2]->click();
        QTest::qWait(100);
        m_fx->unit->clearLog();
        QWidget *exp1 = probe().exp()->findChildren<QWidget *>("wExp").at(0);
        auto *params = exp1->findChildren<QListWidget *>().last();
        params->setCurrentRow(1);
        QTest::qWait(100);
        const std::vector<vu::Bytes> sent = m_fx->sent(CmdExpAssign);
        QCOMPARE(sent.size(), size_t(1));
        QCOMPARE((sent[0][3] << 8) | sent[0][4], 100); // maximum
        QCOMPARE((sent[0][5] << 8) | sent[0][6], 100); // minimum
        for (QLineEdit *field : exp1->findChildren<QLineEdit *>("rangeEdit"))
            QCOMPARE(field->text(), QString("100"));
    }

    // The unit confirms the page a knob edit asked for: the page is not built again, so the knob
    // under the user's hand lives on and every step of the gesture is sent.
    void gestureOutlivesPageEcho_data() {
        QTest::addColumn<bool>("wheel"); // else a drag
        QTest::newRow("wheel steps") << true;
        QTest::newRow("drag") << false;
    }
    void gestureOutlivesPageEcho() {
        QFETCH(bool, wheel);
        digitalDelay();
        QPointer<CircleSliderWithSpinBox> control = probe().paraControl(1); // FEEDBACK
        QPointer<QAbstractSlider> knob = control->findChild<QAbstractSlider *>();
        const int start = control->value();
        const QPoint centre = knob->rect().center();
        const QPoint path[] = {{centre.x() - 20, centre.y()},
                               {centre.x() - 14, centre.y() - 14},
                               {centre.x(), centre.y() - 20},
                               {centre.x() + 14, centre.y() - 14},
                               {centre.x() + 20, centre.y()}};
        if (!wheel)
            pressAt(knob, path[0]);
        for (int step = 0; step < 5; ++step) {
            QVERIFY2(knob, "the knob was deleted during the gesture");
            if (wheel) {
                QWheelEvent up(QPointF(centre), QPointF(knob->mapToGlobal(centre)), QPoint(), QPoint(0, 120),
                               Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
                QApplication::sendEvent(knob, &up);
            } else {
                dragTo(knob, path[step]);
            }
            QTest::qWait(60); // the page request goes out and the unit's answer comes back
        }
        QVERIFY2(knob, "the knob was deleted during the gesture");
        if (!wheel)
            releaseAt(knob, path[4]);
        QCOMPARE(probe().paraControl(1), control.data());
        if (wheel)
            QCOMPARE(control->value(), start + 5);
        QVERIFY(waitUntil([&] { return !probe().moduleSendPending(); }, 1000));
        QVERIFY(m_fx->waitSent(CmdModuleData + MODULE_DELAY, 1));
        QTest::qWait(150);
        QCOMPARE(valueWord(MODULE_DELAY, 1), control->value());
        QCOMPARE(frameValue(m_fx->sent(CmdModuleData + MODULE_DELAY).back(), 1), control->value());
    }

    // TEMPO OFF, 1/4, OFF: the time comes back as it was (720 ms), although the unit confirmed
    // the page between the moves (which used to rebuild the page and forget it for 500 ms).
    void rememberedTimeOutlivesPageEcho() {
        digitalDelay();
        probe().paraControl(2)->setValue(1); // "1/4"
        QCOMPARE(probe().paraControl(0)->value(), 480);
        QVERIFY(m_fx->waitSent(CmdModuleData + MODULE_DELAY, 1));
        QTest::qWait(150);
        probe().paraControl(2)->setValue(0); // "OFF"
        QCOMPARE(probe().paraControl(0)->value(), 700);
        QVERIFY(m_fx->waitSent(CmdModuleData + MODULE_DELAY, 2));
        QCOMPARE(frameValue(m_fx->sent(CmdModuleData + MODULE_DELAY)[1], 0), 700);
    }

    // The first CTRL click of a run opens CTRL and keeps it open: the unit's answer to the
    // editor's own request is not the CTRL page the unit shows by itself at start.
    void firstCtrlClick() {
        probe().naviButtons()[1]->click();
        QVERIFY(m_fx->waitSent(CmdDisplayPage, 1));
        QTest::qWait(200);
        QCOMPARE(probe().shownPage(), 1);
        QCOMPARE(probe().checkedNaviButton(), 1);
        QCOMPARE(m_fx->sent(CmdDisplayPage), (std::vector<vu::Bytes>{{UI_CTRL, 1, 0}}));
    }
};

QTEST_MAIN(tst_Refresh)
#include "tst_refresh.moc"
