// The start-up read end to end: the editor's receive worker and send side against a linked virtual unit
// with seeded content; afterwards the image must hold exactly what the unit holds.

#include "linkedunit.h"

#include "cglobaldatafunpro.h"
#include "presetconversion.h"

#include <QLoggingCategory>
#include <QtTest>

#include <cstring>

namespace {

using Fw = vu::AppFirmware;

// The length ends at the first NUL or at width, so a name that fills its field with no NUL after
// it is read as 16 bytes and not past them. "Lead" padded with NULs gives 4 bytes.
QByteArray fieldBytes(const char *field, int width) {
    return QByteArray(field, int(qstrnlen(field, width)));
}

// An empty name on the unit is expected as "Empty" in the raw entry and in the editor's record.
// The device record is held to the name as the unit has it, empty or not.
QByteArray expectedName(const std::string &unitName) {
    return unitName.empty() ? QByteArray("Empty") : QByteArray(unitName.data(), int(unitName.size()));
}

// Low byte first: the bytes 0x59 0x01 give 0x0159, which is 345.
ushort le16(const uchar *p) {
    return ushort(p[0] | (p[1] << 8));
}

// Compares one stored preset of the image with the unit's; returns the first difference or "".
QString comparePreset(int n, const Fw &fw) {
    // The unit's image is fetched and parsed before the lock is taken. From then on the lock is
    // held to the end, because raw, d and p all refer into the shared GlobalData.
    const vu::Bytes image = fw.presetImage(n);
    const Fw::Preset unit = Fw::parseImage(image);
    QMutexLocker lock(&g_globalDataLock);
    const PresetRawEntry &raw = GlobalData.PresetRaw[n];
    // The undecoded bytes are compared first: a difference here points to how the packets were put
    // together, one further down to the decoding.
    if (std::memcmp(raw.Image.Data, image.data(), image.size()) != 0)
        return QStringLiteral("raw image of %1").arg(n);
    if (fieldBytes(raw.Name, 16) != expectedName(unit.name))
        return QStringLiteral("raw name of %1").arg(n);

    // The unit's record: every interpreted field at its place, each carried byte as the raw byte.
    const uchar *d = GlobalData.PresetDevice[n].Data;
    namespace Dev = PresetConversion::Device;
    if (fieldBytes(reinterpret_cast<const char *>(d), 16) != QByteArray::fromStdString(unit.name))
        return QStringLiteral("device name of %1").arg(n);
    if (std::memcmp(d + Dev::ChainOrder, unit.chain.data(), 11) || d[Dev::Volume] != unit.volume ||
        le16(d + Dev::Tempo) != unit.tempo || d[Dev::Pedal1Mode] != unit.pedal1Mode)
        return QStringLiteral("device trailer of %1").arg(n);
    for (int m = 0; m < ModuleCount; ++m) {
        // Module m starts at base + stride * m in both records, but each layout has its own
        // constants, so dm and rm must not be indexed with each other's offsets.
        const uchar *dm = d + Dev::ModuleBase + Dev::ModuleStride * m;
        const uchar *rm = image.data() + Fw::Raw::ModuleBase + Fw::Raw::ModuleStride * m;
        // The carried bytes are held to the raw image, not to the parsed preset: bytes 0 to 3 keep
        // their place, and the 44 bytes from raw offset 9 land at offset 16, seven further on.
        if (dm[Dev::ModState] != unit.modules[m].state || dm[Dev::ModType] != unit.modules[m].type ||
            std::memcmp(dm, rm, 4) || std::memcmp(dm + 16, rm + 9, 44))
            return QStringLiteral("device module %1 of %2").arg(m).arg(n);
        // All 13 value words of a module are checked here. In the editor's record below, the
        // block's own paramCount() sets the bound.
        for (int i = 0; i < 13; ++i)
            if (le16(dm + Dev::ModValue + 2 * i) != unit.modules[m].value[i])
                return QStringLiteral("device value %1/%2 of %3").arg(m).arg(i).arg(n);
    }

    // The editor's record.
    const KRPresetAppDataDef2 &p = GlobalData.Preset[n];
    if (fieldBytes(p.Name, 16) != expectedName(unit.name))
        return QStringLiteral("name of %1").arg(n);
    if (std::memcmp(p.ChainOrder, unit.chain.data(), 11) ||
        std::memcmp(p.ChainSpare, unit.chainSpare.data(), 11) || p.Volume != unit.volume ||
        p.Tempo != unit.tempo || p.Pedal1Mode != unit.pedal1Mode || p.Spare843 != unit.spare843)
        return QStringLiteral("preset fields of %1").arg(n);
    for (int g = 0; g < 3; ++g)
        if (p.Ctrl[g].Status != unit.ctrl[g].status || p.Ctrl[g].StompIndex != unit.ctrl[g].stomp ||
            p.Ctrl[g].AmpCtrlIndex != unit.ctrl[g].amp)
            return QStringLiteral("ctrl %1 of %2").arg(g).arg(n);
    // p is const, while a ModuleBlock lets its fields be written through, so the blocks are taken
    // from a local copy.
    KRPresetAppDataDef2 copy = p;
    for (int m = 0; m < ModuleCount; ++m) {
        const ModuleBlock b = moduleBlock(copy, m);
        const Fw::Module &um = unit.modules[m];
        if (b.State() != um.state || b.Type() != um.type)
            return QStringLiteral("module %1 head of %2").arg(m).arg(n);
        for (int i = 0; i < b.paramCount(); ++i) {
            if (b.Value(i) != um.value[i])
                return QStringLiteral("module %1 value %2 of %3").arg(m).arg(i).arg(n);
            // The unit's exp[a] must follow the order of the ExpArray enum, since a is used as the
            // index on both sides.
            for (int a = 0; a < 6; ++a)
                if (b.Exp(ModuleBlock::ExpArray(a), i) != um.exp[a][i])
                    return QStringLiteral("module %1 exp %2/%3 of %4").arg(m).arg(a).arg(i).arg(n);
        }
    }
    return QString();
}

} // namespace

// Each test makes its own firmware and link, but GlobalData, presetPackNum and m_cGlobalDataFunPro
// are global and shared by all of them.
class tst_StartupExchange : public QObject {
    Q_OBJECT
private slots:
    // The rule names the info level alone, so warnings of that category still show.
    void initTestCase() { QLoggingCategory::setFilterRules(QStringLiteral("device.report.info=false")); }
    void readsSeededUnitExactly();
    void droppedPacketsShowAndReRequestCompletes();
    void wireFaults_data();
    void wireFaults();
    void disconnectEndsReading();
    void unitEvents_data();
    void unitEvents();
};

void tst_StartupExchange::readsSeededUnitExactly() {
    auto fw = std::make_shared<Fw>();
    fw->seedVaried(3);
    LinkedUnit lu(fw);
    QVERIFY(lu.opened);
    // Counted on this thread, as the window hears them (queued).
    QObject window;
    // The lambdas run on this thread while it processes events, so these plain locals need neither
    // a lock nor an atomic.
    QList<int> version;
    int reports = 0;
    QObject::connect(lu.receiver, &usbReceiveThread::sigRecvDevVersion, &window,
                     [&](int v) { version << v; });
    QObject::connect(lu.receiver, &usbReceiveThread::SendDataToUi, &window, [&](int) { ++reports; });

    // System data is asked for before the presets. The frame numbers used by wireFaults and
    // disconnectEndsReading count on this order.
    lu.receiver->RequestDeviceSystemData();
    lu.receiver->RequestAllPresetData();
    // The current preset's eight packets come after all the stored ones, so a full count here
    // marks the end of the whole read.
    QVERIFY(LinkedUnit::waitFor([] { return m_cGlobalDataFunPro.CurPresetPackets == 8; }, 30000));
    // A second wait is needed because the count can reach 8 before the queued signals have been
    // delivered here. The sum is 6 reports ahead of the presets, 256 presets of 8 packets, and 8
    // packets of the current preset: 2062.
    QVERIFY(LinkedUnit::waitFor([&] { return reports == 6 + 2048 + 8; }));

    QCOMPARE(version, QList<int>({0}));
    for (int n = 0; n < PresetCount; ++n) {
        QCOMPARE(presetPackNum[n].load(), 8);
        const QString diff = comparePreset(n, *fw);
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
    }

    // Taken after the loop, because comparePreset locks the same mutex itself.
    QMutexLocker lock(&g_globalDataLock);
    const Fw::System sys = fw->system();
    // The 15 bytes and the eight words are compared apart: the words as numbers, so their byte
    // order plays no part, and the Pad byte not at all.
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(GlobalData.SystemBlock.Para), 15),
             QByteArray(reinterpret_cast<const char *>(sys.bytes.data()), 15));
    for (int i = 0; i < 8; ++i)
        QCOMPARE(GlobalData.SystemBlock.EqPara[i], sys.words[i]);
    for (int s = 0; s < IrSlotCount; ++s)
        QCOMPARE(fieldBytes(GlobalData.IrNames[s], 16), QByteArray::fromStdString(fw->irName(s)));
    for (int s = 0; s < NrSlotCount; ++s)
        QCOMPARE(fieldBytes(GlobalData.NrNames[s], 16), QByteArray::fromStdString(fw->nrName(s)));
    QCOMPARE(int(GlobalData.Pedal2Connected), fw->pedalStatus().second);
    // The current preset: its raw image and the edit buffer decoded from it.
    const int cur = fw->currentPreset();
    // Both numbers must be set by the read: the select frame is built from CurPresetNum, the
    // upload from CurPresetNum2.
    QCOMPARE(int(GlobalData.CurPresetNum), cur);
    QCOMPARE(int(GlobalData.CurPresetNum2), cur);
    const vu::Bytes edit = fw->editImage();
    QVERIFY(std::memcmp(GlobalData.CurPresetRaw.Image.Data, edit.data(), edit.size()) == 0);
    // A comparison of the whole struct: right after start-up the edit buffer must not differ from
    // the stored preset in a single byte.
    QVERIFY(std::memcmp(&GlobalData.CurPreset, &GlobalData.Preset[cur], sizeof(KRPresetAppDataDef2)) == 0);
    QCOMPARE(m_cGlobalDataFunPro.ReportedPage.load(), fw->page().first);
    QCOMPARE(m_cGlobalDataFunPro.ReportedSub.load(), fw->page().second);
}

void tst_StartupExchange::droppedPacketsShowAndReRequestCompletes() {
    auto fw = std::make_shared<Fw>();
    fw->seedVaried(5);
    fw->dropPacket(3, 0);    // the name packet: the other seven still count
    fw->dropPacket(100, 7);  // the last packet: never decoded
    fw->dropPacket(255, -1); // every packet
    LinkedUnit lu(fw);
    QVERIFY(lu.opened);

    lu.receiver->RequestDeviceSystemData();
    lu.receiver->RequestAllPresetData();
    // The current preset is counted apart from the stored ones, so this wait ends although three
    // of them stay short.
    QVERIFY(LinkedUnit::waitFor([] { return m_cGlobalDataFunPro.CurPresetPackets == 8; }, 30000));

    QList<int> incomplete;
    for (int n = 0; n < PresetCount; ++n)
        if (presetPackNum[n] != 8)
            incomplete << n;
    QCOMPARE(incomplete, QList<int>({3, 100, 255}));
    // The count tells how many packets came, not which: a lost first packet and a lost last one
    // both leave 7.
    QCOMPARE(presetPackNum[3].load(), 7);
    QCOMPARE(presetPackNum[100].load(), 7);
    QCOMPARE(presetPackNum[255].load(), 0);

    // The window's re-request: one CmdPresetRequest per incomplete preset.
    for (int n : incomplete) {
        const uchar number = uchar(n);
        QVERIFY(lu.sender->SendDataToMcuUint8(CmdPresetRequest, &number, 1));
    }
    // The faults must strike just once, or the second read of these presets could not reach 8.
    QVERIFY(LinkedUnit::waitFor([&] {
        for (int n : incomplete)
            if (presetPackNum[n] != 8)
                return false;
        return true;
    }));
    // A full count does not prove the content, so the presets read again are compared with the
    // unit as well.
    for (int n : incomplete) {
        const QString diff = comparePreset(n, *fw);
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
    }
}

void tst_StartupExchange::wireFaults_data() {
    QTest::addColumn<int>("splitAt");
    QTest::addColumn<int>("corruptFrame"); // -1: none
    QTest::addColumn<QList<int>>("incomplete");
    QTest::newRow("split after the header byte") << 1 << -1 << QList<int>();
    QTest::newRow("split inside the length") << 3 << -1 << QList<int>();
    QTest::newRow("split at a report boundary") << 63 << -1 << QList<int>();
    // With 63 frame bytes to a report, byte 300 lies in the fifth one: 4 * 63 = 252, and 48 more.
    QTest::newRow("split deep in a packet") << 300 << -1 << QList<int>();
    // Frame 6 + 8 * 10 + 3 is packet 3 of preset 10: dropped by the parser, so preset 10 stays short.
    QTest::newRow("corrupt CRC") << -1 << 6 + 8 * 10 + 3 << QList<int>({10});
}

void tst_StartupExchange::wireFaults() {
    QFETCH(int, splitAt);
    QFETCH(int, corruptFrame);
    QFETCH(QList<int>, incomplete);
    auto fw = std::make_shared<Fw>();
    fw->seedVaried(9);
    // The corrupt CRC row passes -1 here, which stands for no split. The faults are set before the
    // requests, so they are in place for the first frame.
    fw->setSplitAt(splitAt);
    if (corruptFrame >= 0)
        fw->corruptFrame(corruptFrame);
    LinkedUnit lu(fw);
    lu.receiver->RequestDeviceSystemData();
    lu.receiver->RequestAllPresetData();
    QVERIFY(LinkedUnit::waitFor([] { return m_cGlobalDataFunPro.CurPresetPackets == 8; }, 30000));
    QList<int> shortPresets;
    // The else belongs to the inner if: a short preset is listed, and a complete one is compared
    // when its number divides by 16, which samples 16 of the 256.
    for (int n = 0; n < PresetCount; ++n)
        if (presetPackNum[n] != 8)
            shortPresets << n;
        else if (n % 16 == 0)
            QVERIFY2(comparePreset(n, *fw).isEmpty(), qPrintable(comparePreset(n, *fw)));
    QCOMPARE(shortPresets, incomplete);
}

void tst_StartupExchange::disconnectEndsReading() {
    auto fw = std::make_shared<Fw>();
    // The first 100 frames are the 6 ahead of the presets, presets 0 to 10 in full (88 frames) and
    // six packets of preset 11, so the link ends in the middle of a preset.
    fw->setDisconnectAfter(100);
    LinkedUnit lu(fw);
    QObject window;
    QList<bool> disconnects;
    QObject::connect(lu.receiver, &usbReceiveThread::DeviceDisconnect, &window,
                     [&](bool d) { disconnects << d; });
    lu.receiver->RequestDeviceSystemData();
    lu.receiver->RequestAllPresetData();
    QVERIFY(LinkedUnit::waitFor([&] { return !disconnects.isEmpty(); }));
    // Leaves time for a second signal to be queued, and the next line delivers it, so the
    // comparison below proves that the disconnect is told once.
    QThread::msleep(50);
    QCoreApplication::processEvents();
    QCOMPARE(disconnects, QList<bool>({true}));
    QVERIFY(!lu.receiver->runFlag());
    QCOMPARE(fw->framesSent(), 100);
    QVERIFY(m_cGlobalDataFunPro.CurPresetPackets != 8);
}

void tst_StartupExchange::unitEvents_data() {
    QTest::addColumn<int>("event");
    QTest::addColumn<int>("cmd");
    // A module's code is 0x90 plus its number, so 0x99 is the report for the MODULE_DELAY knob
    // turned in event 0.
    QTest::newRow("knob turned") << 0 << 0x99;
    QTest::newRow("preset switched") << 1 << int(CmdPresetSelect);
    QTest::newRow("page changed") << 2 << int(CmdDisplayPage);
    QTest::newRow("tap") << 3 << int(CmdCtrlTap);
    QTest::newRow("pedal plugged in") << 4 << int(CmdPedalStatus);
}

void tst_StartupExchange::unitEvents() {
    QFETCH(int, event);
    QFETCH(int, cmd);
    auto fw = std::make_shared<Fw>();
    fw->seedVaried(2);
    LinkedUnit lu(fw);
    QObject window;
    QList<int> reports;
    QObject::connect(lu.receiver, &usbReceiveThread::SendDataToUi, &window, [&](int c) { reports << c; });
    {
        // Marks the editor's copy of preset 42 for event 1. No start-up read runs in this test, so
        // the mark is not overwritten by the unit's seeded preset.
        QMutexLocker lock(&g_globalDataLock);
        GlobalData.Preset[42].Volume = 33;
    }
    switch (event) {
    case 0:
        fw->turnKnob(*lu.unit, MODULE_DELAY, 2, 345);
        break;
    case 1:
        fw->switchPreset(*lu.unit, 42);
        break;
    case 2:
        fw->changePage(*lu.unit, UI_MENU, 4);
        break;
    case 3:
        fw->tap(*lu.unit, 133);
        break;
    case 4:
        fw->plugPedal(*lu.unit, true);
        break;
    }
    QVERIFY(LinkedUnit::waitFor([&] { return !reports.isEmpty(); }));
    QCOMPARE(reports, QList<int>({cmd}));
    // Taken after the wait, so that the lock is free while the report is being applied.
    QMutexLocker lock(&g_globalDataLock);
    switch (event) {
    case 0: {
        const ModuleBlock delay = moduleBlock(GlobalData.CurPreset, MODULE_DELAY);
        const Fw::Preset edit = Fw::parseImage(fw->editImage());
        const Fw::Module &unit = edit.modules[MODULE_DELAY];
        // One knob was turned, yet type and value 0 must match the unit too: the report carries
        // the whole module, not just the changed value.
        QCOMPARE(int(delay.Value(2)), 345);
        QCOMPARE(int(delay.Type()), int(unit.type));
        QCOMPARE(int(delay.Value(0)), int(unit.value[0]));
        break;
    }
    case 1:
        QCOMPARE(int(GlobalData.CurPresetNum), 42);
        QCOMPARE(int(GlobalData.CurPreset.Volume), 33); // the editor's own copy of the preset
        break;
    case 2:
        QCOMPARE(m_cGlobalDataFunPro.ReportedPage.load(), int(UI_MENU));
        QCOMPARE(m_cGlobalDataFunPro.ReportedSub.load(), 4);
        break;
    case 3:
        QCOMPARE(int(GlobalData.CurPreset.Tempo), 133); // the image's tap setting is PRESET
        break;
    case 4:
        QCOMPARE(int(GlobalData.Pedal2Connected), 1);
        break;
    }
}

// Gives the tests a QCoreApplication without a GUI, which is enough for the queued signals they
// wait for.
QTEST_GUILESS_MAIN(tst_StartupExchange)
#include "tst_startupexchange.moc"
