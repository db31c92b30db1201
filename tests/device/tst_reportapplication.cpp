// How the unit's reports land in the image: the gate after a refused version, the rules of single
// reports, and the reports that must be dropped (too short, or addressing beyond the image).

#include "linkedunit.h"

#include "backupfile.h"
#include "cglobaldatafunpro.h"
#include "config.h"
#include "devicecmd.h"
#include "devicestate.h"
#include "globaldata.h"
#include "mylibusb.h"
#include "presetpacknum.h"
#include "usbreceivethread.h"
#include "versionbuffers.h"
#include "versioncheck.h"
#include "virtualunit.h"

#include <QFile>
#include <QLoggingCategory>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <cstring>
#include <memory>

namespace {

// Returns a complete frame in the form DealData() reads. The QByteArray constructor copies the
// bytes, so the result outlives the local vector.
QByteArray frame(uchar cmd, const QByteArray &payload) {
    const vu::Bytes p(payload.begin(), payload.end());
    const vu::Bytes f = vu::makeFrame(cmd, p);
    return QByteArray(reinterpret_cast<const char *>(f.data()), int(f.size()));
}

// Takes ints so that values above 127 can be written in the braces without a narrowing error. Each
// value is cut to its low byte, which is why callers split larger numbers themselves.
QByteArray bytes(std::initializer_list<int> list) {
    QByteArray b;
    for (int v : list)
        b.append(char(v));
    return b;
}

// Lays out one preset packet: a 1, the preset number with its high byte first, the packet index k,
// then 512 data bytes, 516 in all. Preset 300 is sent as 1, 44, because 300 = 1 * 256 + 44.
// Neither n nor k is checked here, so rows can ask for numbers that do not exist.
QByteArray presetPacket(int n, int k, char fill = 0x11) {
    QByteArray p = bytes({1, n >> 8, n & 0xFF, k});
    p.append(QByteArray(512, fill));
    return p;
}

// Puts the version text at offset 39 of a zeroed 55-byte payload. Replacing as many bytes as the
// text holds keeps the size at 55, so up to 16 characters fit. With "V1.2.3" bytes 39 to 44 hold
// the text and the rest stay zero.
QByteArray versionPayload(const QByteArray &version) {
    QByteArray p(55, 0);
    p.replace(39, version.size(), version);
    return p;
}

// A snapshot for before-and-after comparisons. Comparing the whole serialised image also catches a
// write to a field the test would not think to look at.
QByteArray imageBytes() {
    return globalDataToBytes();
}

// A unit that answers every backup request with one fixed answer.
class FixedBackupAnswer : public vu::AppFirmware {
public:
    vu::Bytes answer;

protected:
    // Only the backup command is intercepted; the rest goes to the base firmware, so the link
    // still gets its normal replies. The request's payload is not looked at, so the test must put
    // the address bytes it wants into the answer.
    bool handle(uint8_t cmd, const vu::Bytes &payload, Out &out) override {
        if (cmd != CmdBackupData)
            return AppFirmware::handle(cmd, payload, out);
        out.emplace_back(cmd, answer);
        return true;
    }
};

} // namespace

class tst_ReportApplication : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void versionCompatibility_data();
    void versionCompatibility();
    void refusedVersionAppliesOnlyModuleReports();
    void presetSelectMovesCabLast_data();
    void presetSelectMovesCabLast();
    void firstCtrlPageBecomesHome();
    void pageReportIsReadWhole();
    void ctrlTapKeepsLastTempo_data();
    void ctrlTapKeepsLastTempo();
    void emptyNameBecomesEmpty();
    void droppedReports_data();
    void droppedReports();
    void backupAnswersBeyondTheImage_data();
    void backupAnswersBeyondTheImage();

private:
    // DealData() takes a writable pointer, so it works on a copy and the caller's frame stays as
    // built. No length is passed: what the receiver knows of the size has to come from the frame
    // itself. The call is direct, and the tests look at the results as soon as it returns.
    void deal(const QByteArray &f) {
        QByteArray copy = f;
        m_receiver->DealData(reinterpret_cast<uint8_t *>(copy.data()));
    }
    // Writes the settings file into the folder that init() gave to VersionCheck, so it must run
    // before the version report is dealt. The file is closed when the helper returns, and the text
    // is on disk by then. A failed open leaves only this helper, with the test already marked as
    // failed.
    void writeExpectedVersion(const QString &v) {
        QFile ini(m_dir->filePath("config.ini"));
        QVERIFY(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write("[Device]\nAppVersion=" + v.toUtf8() + "\n");
    }

    // Declared before the receiver, which is given its address: members are destroyed in reverse
    // order, so the link outlives the receiver.
    MyLibusb m_link;
    std::unique_ptr<usbReceiveThread> m_receiver;
    // Replaced in init(), so a config.ini written by one data row is gone before the next row
    // runs.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void tst_ReportApplication::initTestCase() {
    QLoggingCategory::setFilterRules(QStringLiteral("device.report.info=false"));
}

// Qt Test runs this before each test function and again for each data row. The reset state and the
// new receiver matter most after a refused version or a first page report, whose effects last
// beyond the single report.
void tst_ReportApplication::init() {
    resetDeviceState();
    m_dir.reset(new QTemporaryDir);
    VersionCheck::setSettingsFolder(m_dir->path());
    m_receiver.reset(new usbReceiveThread(&m_link));
}

// Drops the receiver while the link it points to still exists, and takes the temporary folder back
// out of the process-wide version settings.
void tst_ReportApplication::cleanup() {
    m_receiver.reset();
    VersionCheck::setSettingsFolder(QString());
}

// The line letter, the major and the minor number have to agree; what follows the minor number is
// ignored. So V1.2.3 goes with V1.2.9, while V1.3.0 does not go with V1.2.0.
void tst_ReportApplication::versionCompatibility_data() {
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("expected"); // empty: no settings file
    QTest::addColumn<bool>("accepted");
    QTest::newRow("equal") << "V1.2.3"
                           << "V1.2.3" << true;
    QTest::newRow("same major and minor") << "V1.2.3"
                                          << "V1.2.9" << true;
    QTest::newRow("other line") << "V1.2.3"
                                << "B1.2.3" << false;
    // V1.2.3 and V10.2.3 share their first two characters, so this row fails if the major number
    // is compared as a prefix instead of whole.
    QTest::newRow("other major") << "V1.2.3"
                                 << "V10.2.3" << false;
    QTest::newRow("other minor") << "V1.3.0"
                                 << "V1.2.0" << false;
    // The unit's text has no third number, yet B2.7 still matches B2.7.4 because both name line B,
    // major 2 and minor 7.
    QTest::newRow("one dot") << "B2.7"
                             << "B2.7.4" << true;
    QTest::newRow("no key: default B1.0.0") << "B1.0.5"
                                            << "" << true;
    QTest::newRow("no key, application line") << "V1.0.0"
                                              << "" << false;
    QTest::newRow("case counts") << "v1.2.3"
                                 << "V1.2.3" << false;
}

void tst_ReportApplication::versionCompatibility() {
    QFETCH(QString, unit);
    QFETCH(QString, expected);
    QFETCH(bool, accepted);
    if (!expected.isEmpty())
        writeExpectedVersion(expected);
    // The spy has to be in place before the report is dealt, since it records only signals sent
    // after its creation.
    QSignalSpy spy(m_receiver.get(), &usbReceiveThread::sigRecvDevVersion);
    deal(frame(CmdVersion, versionPayload(unit.toUtf8())));
    QCOMPARE(spy.count(), 1);
    // The signal carries 0 for an accepted version and 1 for a refused one.
    QCOMPARE(spy.first().first().toInt(), accepted ? 0 : 1);
    // Both texts are stored for refused versions too. The comparison with the plain unit text also
    // shows that the zero bytes after the version do not end up in App_buffer.
    QMutexLocker lock(&VersionBufferLock);
    QCOMPARE(App_buffer, unit);
    QCOMPARE(Software_buffer, expected.isEmpty() ? QString::fromLatin1(Config::DefaultAppVersion) : expected);
}

void tst_ReportApplication::refusedVersionAppliesOnlyModuleReports() {
    writeExpectedVersion("V2.0.0");
    QSignalSpy ui(m_receiver.get(), &usbReceiveThread::SendDataToUi);
    QSignalSpy version(m_receiver.get(), &usbReceiveThread::sigRecvDevVersion);
    deal(frame(CmdVersion, versionPayload("V1.0.0")));
    QCOMPARE(version.first().first().toInt(), 1);

    // DS block: State 1, Type 3, five values.
    deal(frame(0x92, bytes({0, 1, 0, 3, 0, 10, 0, 20, 0, 30, 0, 40, 1, 0})));
    // This valid order must be ignored after the refusal. If it were applied, ChainOrder[0] would
    // be 11 below instead of the 0 left by the reset.
    deal(frame(CmdChainOrder, bytes({11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1})));
    // A later version that would be accepted cannot reach the check any more.
    deal(frame(CmdVersion, versionPayload("V2.0.0")));

    QCOMPARE(ui.count(), 2); // the version report and the module report
    // Entry 0 belongs to the version report, which is announced although the version was refused,
    // so the module report is entry 1.
    QCOMPARE(ui.at(1).first().toInt(), 0x92);
    QCOMPARE(version.count(), 1);
    QMutexLocker lock(&g_globalDataLock);
    const ModuleBlock ds = moduleBlock(GlobalData.CurPreset, MODULE_DS);
    QCOMPARE(int(ds.Type()), 3);
    // Values are sent as two bytes, high byte first. The fifth pair is 1, 0, which gives 1 * 256 +
    // 0 = 256; read the other way round it would be 1.
    QCOMPARE(int(ds.Value(4)), 256);
    QCOMPARE(int(GlobalData.CurPreset.ChainOrder[0]), 0);
}

// The rule under test: when the left and right outputs differ and the chain holds exactly one 5,
// that 5 goes to the end and the entries after it close up. So 1, 2, 3, 4, 5, 6 to 11 becomes 1,
// 2, 3, 4, 6 to 11, 5. The position it starts from does not matter, nor does which output has the
// larger value.
void tst_ReportApplication::presetSelectMovesCabLast_data() {
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("right");
    QTest::addColumn<QByteArray>("chain");
    QTest::addColumn<QByteArray>("expected");
    const QByteArray plain = bytes({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
    QTest::newRow("outputs differ") << 0 << 1 << plain << bytes({1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 5});
    QTest::newRow("outputs equal") << 1 << 1 << plain << plain;
    QTest::newRow("cab already last")
        << 1 << 0 << bytes({5, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11}) << bytes({1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 5});
    // Here 5 appears twice and 4 is absent. Although the outputs differ, the chain must come
    // through unchanged.
    const QByteArray twoCabs = bytes({5, 1, 2, 3, 5, 6, 7, 8, 9, 10, 11});
    QTest::newRow("two cabs stay") << 0 << 1 << twoCabs << twoCabs;
}

void tst_ReportApplication::presetSelectMovesCabLast() {
    QFETCH(int, left);
    QFETCH(int, right);
    QFETCH(QByteArray, chain);
    QFETCH(QByteArray, expected);
    {
        // The inner scope gives up the image lock before deal(), whose handling writes the same
        // image. The stored preset must be filled first, because selecting copies its chain into
        // the current preset.
        QMutexLocker lock(&g_globalDataLock);
        GlobalData.SystemBlock.Para[SYS_LEFT_OUT] = uchar(left);
        GlobalData.SystemBlock.Para[SYS_RIGHT_OUT] = uchar(right);
        std::memcpy(GlobalData.Preset[5].ChainOrder, chain.constData(), 11);
    }
    deal(frame(CmdPresetSelect, bytes({5, 3})));
    QMutexLocker lock(&g_globalDataLock);
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(GlobalData.CurPreset.ChainOrder), 11), expected);
    // The rearranged order belongs to the current preset only. Preset 5 in the store keeps the
    // chain as it was set, so the move is worked out from the stored order again at a later
    // selection.
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(GlobalData.Preset[5].ChainOrder), 11), chain);
    QCOMPARE(int(GlobalData.CurPresetNum), 5);
    QCOMPARE(int(GlobalData.CurPresetNum2), 5);
    // The second payload byte is the selected module; the first one, 5, has to reach both preset
    // numbers above.
    QCOMPARE(int(GlobalData.CurModule), 3);
}

// The first report of UI_CTRL is stored as UI_HOME, keeps its sub-page and sends mac_update_ui.
// The same report a second time is stored as it came and sends nothing, so the substitution
// happens once per reset.
void tst_ReportApplication::firstCtrlPageBecomesHome() {
    QSignalSpy mac(m_receiver.get(), &usbReceiveThread::mac_update_ui);
    // A page request is left pending so that the report can be seen to clear it. The requested
    // sub-page is not cleared: it is still 4 afterwards.
    m_cGlobalDataFunPro.RequestedPage = UI_EXP;
    m_cGlobalDataFunPro.RequestedSub = 4;
    deal(frame(CmdDisplayPage, bytes({UI_CTRL, 1, 0})));
    QCOMPARE(m_cGlobalDataFunPro.ReportedPage.load(), int(UI_HOME));
    QCOMPARE(m_cGlobalDataFunPro.ReportedSub.load(), 1);
    QCOMPARE(m_cGlobalDataFunPro.RequestedPage.load(), 0);
    QCOMPARE(m_cGlobalDataFunPro.RequestedSub.load(), 4);
    QCOMPARE(mac.count(), 1);
    QCOMPARE(mac.first().first().toInt(), 1);

    deal(frame(CmdDisplayPage, bytes({UI_CTRL, 1, 0})));
    QCOMPARE(m_cGlobalDataFunPro.ReportedPage.load(), int(UI_CTRL));
    QCOMPARE(mac.count(), 1);
}

// A reader of the page under the image lock never sees the page of one report with the sub-page of another.
void tst_ReportApplication::pageReportIsReadWhole() {
    // Page and sub-page are equal within each frame, so a reader that sees 1 with 2, or 2 with 1,
    // has mixed two reports.
    const QByteArray one = frame(CmdDisplayPage, bytes({1, 1, 0}));
    const QByteArray two = frame(CmdDisplayPage, bytes({2, 2, 0}));
    // Stores a matching pair before the reader starts, so that the loop does not count whatever
    // the reset left there.
    deal(two);
    std::atomic<bool> done{false};
    std::unique_ptr<QThread> worker(QThread::create([&] {
        for (int i = 0; i < 200000; ++i)
            deal(i % 2 ? one : two);
        done = true;
    }));
    worker->start();
    // Mismatches are counted here and checked after the wait. A failing QCOMPARE inside the loop
    // would return at once, while the worker still uses the frames and the flag on this stack.
    int torn = 0;
    while (!done) {
        int sub = 0;
        const int page = m_cGlobalDataFunPro.GetCurrentDisplayUI(sub);
        torn += page != sub;
    }
    // The worker must have ended before its QThread object and the captured locals are destroyed.
    worker->wait();
    QCOMPARE(torn, 0);
}

void tst_ReportApplication::ctrlTapKeepsLastTempo_data() {
    QTest::addColumn<int>("tapGlobal");
    QTest::newRow("preset tempo") << 0;
    QTest::newRow("global tempo") << 1;
}

// The payload holds three groups of five bytes: Status, StompIndex, tempo high byte, tempo low
// byte, AmpCtrlIndex. The tempos are 100, 110 and 120, and there is one place to store them, so
// the third group's 120 remains. SYS_TAP_TEMPO selects that place: the global tempo at 1, the
// preset's tempo at 0.
void tst_ReportApplication::ctrlTapKeepsLastTempo() {
    QFETCH(int, tapGlobal);
    {
        QMutexLocker lock(&g_globalDataLock);
        GlobalData.SystemBlock.Para[SYS_TAP_TEMPO] = uchar(tapGlobal);
        // Both tempos start at 90, a value that none of the groups carries, so the one that must
        // stay untouched can be told from the one that was written.
        GlobalData.GlobalTempo = 90;
        GlobalData.CurPreset.Tempo = 90;
    }
    deal(frame(CmdCtrlTap, bytes({1, 3, 0, 100, 2, 0, 4, 0, 110, 1, 2, 5, 0, 120, 0})));
    QMutexLocker lock(&g_globalDataLock);
    const KRPresetAppDataDef2 &p = GlobalData.CurPreset;
    QCOMPARE(int(tapGlobal ? GlobalData.GlobalTempo : p.Tempo), 120);
    QCOMPARE(int(tapGlobal ? p.Tempo : GlobalData.GlobalTempo), 90);
    QCOMPARE(int(p.Ctrl[0].Status), 1);
    QCOMPARE(int(p.Ctrl[0].StompIndex), 3);
    QCOMPARE(int(p.Ctrl[0].AmpCtrlIndex), 2);
    QCOMPARE(int(p.Ctrl[2].Status), 2);
    QCOMPARE(int(p.Ctrl[2].StompIndex), 5);
    QCOMPARE(int(p.Ctrl[2].AmpCtrlIndex), 0);
}

// The name arrives as 16 zero bytes and must be replaced by "Empty" in both the raw and the
// converted copy of the preset. All eight packets, 0 to 7, are sent, and the packet count then
// stands at 8.
void tst_ReportApplication::emptyNameBecomesEmpty() {
    for (int k = 0; k < 8; ++k)
        deal(frame(CmdPresetListPackage, presetPacket(9, k, 0)));
    QCOMPARE(presetPackNum[9].load(), 8);
    QMutexLocker lock(&g_globalDataLock);
    // Compares all 16 bytes, so the 11 zeros after the five letters are checked as well as the
    // text.
    QCOMPARE(QByteArray(GlobalData.PresetRaw[9].Name, 16), QByteArray("Empty").leftJustified(16, '\0'));
    QCOMPARE(QByteArray(GlobalData.Preset[9].Name, 16), QByteArray("Empty").leftJustified(16, '\0'));
}

// Several rows sit right at a limit. CmdCtrlTap is sent with 14 bytes where 15 are accepted, and a
// stored packet is cut to 515 of its 516. The others are shorter still or have a sound length but
// a bad address.
void tst_ReportApplication::droppedReports_data() {
    QTest::addColumn<int>("cmd");
    QTest::addColumn<QByteArray>("payload");
    // Too short for what the command carries.
    QTest::newRow("version short") << int(CmdVersion) << QByteArray(45, 'V');
    QTest::newRow("page short") << int(CmdDisplayPage) << bytes({7});
    QTest::newRow("ir names short") << int(CmdIrNames) << QByteArray(449, 'a');
    QTest::newRow("nr names short") << int(CmdNrNames) << QByteArray(149, 'a');
    QTest::newRow("module short") << 0x97 << QByteArray(21, 1);
    QTest::newRow("chain short") << int(CmdChainOrder) << bytes({1, 2, 3});
    QTest::newRow("system short") << int(CmdSystemSettings) << QByteArray(30, 1);
    QTest::newRow("volume empty") << int(CmdPresetVolume) << QByteArray();
    QTest::newRow("exp short") << int(CmdExpAssign) << bytes({0, 1, 0, 0, 9});
    QTest::newRow("ctrl short") << int(CmdCtrlTap) << QByteArray(14, 1);
    QTest::newRow("stored packet short") << int(CmdPresetListPackage) << presetPacket(1, 0).left(515);
    QTest::newRow("current packet short") << int(CmdCurrentPresetPackage) << presetPacket(1, 0).left(100);
    QTest::newRow("select short") << int(CmdPresetSelect) << bytes({4});
    QTest::newRow("save short") << int(CmdPresetSave) << QByteArray(16, 'x');
    QTest::newRow("backup short") << int(CmdBackupData) << bytes({5, 1});
    QTest::newRow("backup data short") << int(CmdBackupData) << bytes({5, 1, 0}) + QByteArray(100, 1);
    QTest::newRow("pedal short") << int(CmdPedalStatus) << bytes({1});
    QTest::newRow("ack empty") << int(CmdIrUpload) << QByteArray();
    // Addressing beyond the image.
    QTest::newRow("preset 256") << int(CmdPresetListPackage) << presetPacket(256, 0);
    // Packets are numbered 0 to 7, so 8 is the first index past the end. The preset number is
    // valid here, which leaves the packet index as the only reason to drop the report.
    QTest::newRow("packet 8") << int(CmdPresetListPackage) << presetPacket(1, 8);
    QTest::newRow("re-request packet 9") << int(CmdPresetRequest) << presetPacket(1, 9);
    // The number is sent as 1, 44. Reading only the low byte would turn it into the existing
    // preset 44, just as 256 would become 0.
    QTest::newRow("current preset 300") << int(CmdCurrentPresetPackage) << presetPacket(300, 0);
    QTest::newRow("exp index at N") << int(CmdExpAssign) << bytes({0, 3, 5, 0, 9, 0, 1, 0, 1});
    QTest::newRow("backup part 8") << int(CmdBackupData) << bytes({5, 1, 8}) + QByteArray(512, 1);
    QTest::newRow("ir part without record") << int(CmdBackupData) << bytes({2, 4, 2}) + QByteArray(512, 1);
}

// A dropped report must leave no trace: no signal, no change in the image and no backup marked as
// received.
void tst_ReportApplication::droppedReports() {
    QFETCH(int, cmd);
    QFETCH(QByteArray, payload);
    QSignalSpy ui(m_receiver.get(), &usbReceiveThread::SendDataToUi);
    QSignalSpy version(m_receiver.get(), &usbReceiveThread::sigRecvDevVersion);
    const QByteArray before = imageBytes();
    // Some rows address preset 1, so its packet counter is watched too. A dropped packet that
    // still counted would make the preset look complete too early.
    const int packets = presetPackNum[1];
    deal(frame(uchar(cmd), payload));
    QCOMPARE(ui.count(), 0);
    QCOMPARE(version.count(), 0);
    QVERIFY(imageBytes() == before);
    QCOMPARE(presetPackNum[1].load(), packets);
    QCOMPARE(int(loadBackupReceived()), 0);
}

// Answers to the very request that waits, so only the range checks can keep them out of the image.
void tst_ReportApplication::backupAnswersBeyondTheImage_data() {
    QTest::addColumn<QByteArray>("request"); // type, index, part; the answer repeats it
    QTest::addColumn<int>("records");        // IR backup records open before
    QTest::addColumn<bool>("applied");
    QTest::newRow("first IR part opens a record") << bytes({2, 4, 1}) << 0 << true;
    QTest::newRow("IR part without a record") << bytes({2, 4, 2}) << 0 << false;
    QTest::newRow("31st IR record") << bytes({2, 4, 1}) << 30 << false;
    QTest::newRow("global part 7") << bytes({5, 1, 7}) << 0 << true;
    QTest::newRow("global part 8") << bytes({5, 1, 8}) << 0 << false;
}

void tst_ReportApplication::backupAnswersBeyondTheImage() {
    QFETCH(QByteArray, request);
    QFETCH(int, records);
    QFETCH(bool, applied);
    auto fw = std::make_shared<FixedBackupAnswer>();
    fw->answer.assign(request.begin(), request.end());
    // Only the added bytes get 0x3C; the first three keep the request's type, index and part.
    fw->answer.resize(3 + 512, 0x3C);
    LinkedUnit lu(fw);
    QVERIFY(lu.opened);
    {
        QMutexLocker lock(&g_globalDataLock);
        // Sets the record count directly, which is enough to stand for 30 open records without
        // transferring them.
        GlobalData.IrBackupCount = uchar(records);
        // The request is part of the image. Writing it before the snapshot keeps getBackupData()
        // itself from causing a difference, so in a refused row any difference comes from the
        // answer.
        std::memcpy(GlobalData.BackupRequest, request.constData(), 3); // as the request will leave it
    }
    const QByteArray before = imageBytes();

    BackupFile backup(lu.sender);
    backup.setPacing({0.0, 300});
    // The return value has to tell the two cases apart as well: it is true only when the answer
    // was applied.
    QCOMPARE(backup.getBackupData(request[0], request[1], request[2]), applied);
    QCOMPARE(int(loadBackupReceived()), applied ? 1 : 0);
    if (!applied) {
        QVERIFY(imageBytes() == before);
        return;
    }
    QMutexLocker lock(&g_globalDataLock);
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(GlobalData.BackupReply), 3), request);
    // Only type 2 opens a record. The new one is at the index that was the old count, 0 in the
    // applied row, and its slot is the request's second byte, 4.
    if (request.at(0) == 2) {
        QCOMPARE(int(GlobalData.IrBackupCount), records + 1);
        QCOMPARE(int(GlobalData.IrBackupSlot[records]), 4);
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(GlobalData.IrBackup[records]), 512),
                 QByteArray(512, 0x3C));
    }
}

// Runs with a QCoreApplication, so no display is needed. The moc include after it is required
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(tst_ReportApplication)
#include "tst_reportapplication.moc"
