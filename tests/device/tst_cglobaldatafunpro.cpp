/*
 * Tests the accessor object m_cGlobalDataFunPro, through which module data, settings, preset
 * numbers, names and display pages are read and written. Most cases call a setter, read the value
 * back through the getter, and compare the raw bytes of GlobalData with a snapshot to show that
 * nothing else moved. GlobalData, the command queue, the packet counts and the staging buffer are
 * process-wide, so init() resets them before each case and data row. The staging buffer is handed
 * out as a lock object, and whoever holds it keeps other threads out until it is released.
 */
#include "cglobaldatafunpro.h"
#include "devicestate.h"
#include "globaldata.h"
#include "presetpacknum.h"
#include "sqqueue.h"

#include <QtEndian>
#include <QtTest>

#include <atomic>
#include <cstring>
#include <thread>

namespace {

QByteArray bytesOf(const void *p, std::size_t n) {
    return QByteArray(static_cast<const char *>(p), int(n));
}
QByteArray editBuffer() {
    return bytesOf(&GlobalData.CurPreset, sizeof GlobalData.CurPreset);
}
QByteArray systemBlock() {
    return bytesOf(&GlobalData.SystemBlock, sizeof GlobalData.SystemBlock);
}
// The result is a view into the edit buffer, not a copy: writing through words() or Type() changes
// GlobalData.CurPreset.
ModuleBlock editBlock(int m) {
    return moduleBlock(GlobalData.CurPreset, m);
}
// Lets the tests pass numbers outside the modules 0 to 10, such as 11 and -1, to reach the range
// checks.
ModuleNumDef mod(int m) {
    return static_cast<ModuleNumDef>(m);
}

void drainQueue() {
    uchar c;
    while (Queue::DeQueue(&cmdQueue, &c)) {
    }
}

} // namespace

class tst_cGlobalDataFunPro : public QObject {
    Q_OBJECT

private slots:
    void init() { resetDeviceState(); }

    void dataBoundaries_data();
    void dataBoundaries();
    void moduleNumbers_data();
    void moduleNumbers();
    void moduleState_data();
    void moduleState();
    void moduleType();
    void typeRepair();
    void moduleSendBuffer_data();
    void moduleSendBuffer();
    void sendBufferStaysLocked();
    void systemSettings_data();
    void systemSettings();
    void expressionSettings();
    void presetNumber();
    void presetNames();
    void displayPage();
    void deviceStateReset();
};

void tst_cGlobalDataFunPro::dataBoundaries_data() {
    QTest::addColumn<int>("module");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("valid");

    // Data words of module m: 0 .. size / 2 - 3; types up to the module's type count.
    for (int m : {0, 3, 7, 10}) {
        const QByteArray name = QByteArray("module ") + QByteArray::number(m);
        // Half the byte size gives the words in the block. State and Type take two, and a
        // zero-based index takes off one more: 60 bytes are 30 words, so the last index is 27.
        const int last = ModuleBlockBytes[m] / 2 - 3;
        QTest::newRow(name + " index 0") << m << 1 << 0 << true;
        QTest::newRow(name + " last index") << m << 1 << last << true;
        QTest::newRow(name + " one past") << m << 1 << last + 1 << false;
        // Types are 1-based in SetData and GetData, so the count itself is still valid here,
        // unlike in SetModuleType.
        QTest::newRow(name + " last type") << m << ModuleTypeCount[m] << 0 << true;
        QTest::newRow(name + " type past the count") << m << ModuleTypeCount[m] + 1 << 0 << false;
    }
    QTest::newRow("module 11") << 11 << 1 << 0 << false;
    QTest::newRow("module -1") << -1 << 1 << 0 << false;
}

void tst_cGlobalDataFunPro::dataBoundaries() {
    QFETCH(int, module);
    QFETCH(int, type);
    QFETCH(int, index);
    QFETCH(bool, valid);

    const QByteArray before = editBuffer();
    QCOMPARE(m_cGlobalDataFunPro.SetData(mod(module), ushort(type), ushort(index), 0xBEEF), valid);
    // GetData returns an int wide enough to keep 0xBEEF positive, which leaves -1 free to mean an
    // invalid request.
    QCOMPARE(m_cGlobalDataFunPro.GetData(mod(module), ushort(type), uchar(index)), valid ? 0xBEEF : -1);
    if (!valid) {
        QCOMPARE(editBuffer(), before);
        return;
    }
    // Index i is the word right after State and Type; nothing else moved.
    QCOMPARE(editBlock(module).words()[2 + index], ushort(0xBEEF));
    QByteArray expected = before;
    // Skips the four bytes of State and Type, then two bytes per index. Index 3 of a block starts
    // at its byte 10. The word is stored with its low byte first.
    const int at = ModuleBlockOffset[module] + 4 + 2 * index;
    expected[at] = '\xEF';
    expected[at + 1] = '\xBE';
    QCOMPARE(editBuffer(), expected);
}

void tst_cGlobalDataFunPro::moduleNumbers_data() {
    QTest::addColumn<int>("cmd");
    QTest::addColumn<int>("module");
    QTest::addColumn<int>("size");

    QTest::newRow("0x90 DYNAMIC") << 0x90 << 0 << 60;
    QTest::newRow("0x92 DS") << 0x92 << 2 << 74;
    QTest::newRow("0x97 EQ") << 0x97 << 7 << 130;
    QTest::newRow("0x9A REVERB") << 0x9A << 10 << 60;
    // Commands 0x90 to 0x9A stand for modules 0 to 10. A neighbour on either side gives module -1,
    // whose size reads as 0xFFFF and whose address is null.
    QTest::newRow("0x9B") << 0x9B << -1 << 0xFFFF;
    QTest::newRow("0x8F") << 0x8F << -1 << 0xFFFF;
    QTest::newRow("0") << 0 << -1 << 0xFFFF;
}

void tst_cGlobalDataFunPro::moduleNumbers() {
    QFETCH(int, cmd);
    QFETCH(int, module);
    QFETCH(int, size);
    QCOMPARE(m_cGlobalDataFunPro.GetModuleNumWithCmd(ushort(cmd)), module);
    QCOMPARE(int(m_cGlobalDataFunPro.GetEffectModuleDataSize(mod(module))), size);
    QCOMPARE(m_cGlobalDataFunPro.GetCurPreModuleAddr(mod(module)) != nullptr, module >= 0);
}

void tst_cGlobalDataFunPro::moduleState_data() {
    QTest::addColumn<int>("module");
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("stored");

    // AMP keeps the value it is given, while DS turns a nonzero value into 1. An invalid module is
    // refused and its state reads as 0, so the return value of the setter is what tells it from a
    // module that is off.
    QTest::newRow("AMP keeps 2") << int(MODULE_AMP) << 2 << true << 2;
    QTest::newRow("AMP keeps 300") << int(MODULE_AMP) << 300 << true << 300;
    QTest::newRow("DS stores 1 for 2") << int(MODULE_DS) << 2 << true << 1;
    QTest::newRow("DS stores 0") << int(MODULE_DS) << 0 << true << 0;
    QTest::newRow("REVERB stores 1") << int(MODULE_REVERB) << 1 << true << 1;
    QTest::newRow("module 11") << 11 << 1 << false << 0;
    QTest::newRow("module -1") << -1 << 1 << false << 0;
}

void tst_cGlobalDataFunPro::moduleState() {
    QFETCH(int, module);
    QFETCH(int, value);
    QFETCH(bool, ok);
    QFETCH(int, stored);

    const QByteArray before = editBuffer();
    QCOMPARE(m_cGlobalDataFunPro.SetModuleState(mod(module), ushort(value)), ok);
    QCOMPARE(int(m_cGlobalDataFunPro.GetModuleState(mod(module))), stored);
    if (!ok)
        QCOMPARE(editBuffer(), before);
}

void tst_cGlobalDataFunPro::moduleType() {
    // 0-based in, 1-based stored; the type count itself is one past the end.
    QVERIFY(m_cGlobalDataFunPro.SetModuleType(MODULE_CAB, 60));
    QCOMPARE(editBlock(MODULE_CAB).Type(), ushort(61));
    QCOMPARE(m_cGlobalDataFunPro.GetModuleType(MODULE_CAB), 60);
    // Zero-based 60 is the last CAB type and is stored as 61. A refused number leaves that stored
    // type in place.
    QVERIFY(!m_cGlobalDataFunPro.SetModuleType(MODULE_CAB, 61));
    QCOMPARE(editBlock(MODULE_CAB).Type(), ushort(61));
    QVERIFY(!m_cGlobalDataFunPro.SetModuleType(mod(11), 0));
    QVERIFY(!m_cGlobalDataFunPro.SetModuleType(mod(-1), 0));

    QCOMPARE(m_cGlobalDataFunPro.GetModuleType(mod(11)), -1);
    QCOMPARE(m_cGlobalDataFunPro.GetModuleType(mod(-1)), -1);

    // A type the unit stored beyond the catalogue is refused rather than handed on as an index.
    editBlock(MODULE_FX).Type() = 3;
    QCOMPARE(m_cGlobalDataFunPro.GetModuleType(MODULE_FX), -1);
    editBlock(MODULE_FX).Type() = 0xFFFF;
    QCOMPARE(m_cGlobalDataFunPro.GetModuleType(MODULE_FX), -1);
    // Stored type 2 is the highest FX type accepted here and comes back as the zero-based 1.
    editBlock(MODULE_FX).Type() = 2;
    QCOMPARE(m_cGlobalDataFunPro.GetModuleType(MODULE_FX), 1);
}

// A stored type of 0 lies below the 1-based range. GetModuleType treats it as the first type
// without changing it, whereas GetCurPreModuleAddr writes 1 into the block. The read therefore has
// to come first, or it would see the repaired value.
void tst_cGlobalDataFunPro::typeRepair() {
    editBlock(MODULE_WAH).Type() = 0;
    QCOMPARE(m_cGlobalDataFunPro.GetModuleType(MODULE_WAH), 0);
    QCOMPARE(editBlock(MODULE_WAH).Type(), ushort(0)); // reading does not write

    ushort *block = m_cGlobalDataFunPro.GetCurPreModuleAddr(MODULE_WAH);
    QCOMPARE(block, editBlock(MODULE_WAH).words());
    QCOMPARE(editBlock(MODULE_WAH).Type(), ushort(1));
}

void tst_cGlobalDataFunPro::moduleSendBuffer_data() {
    QTest::addColumn<int>("module");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("written"); // words expected in the buffer

    QTest::newRow("DYNAMIC, whole block") << 0 << 30 << 30;
    QTest::newRow("EQ, whole block") << 7 << 65 << 65;
    QTest::newRow("EQ, two words") << 7 << 2 << 2;
    // The count is in words and is cut to the block, so 1000 becomes the 65 words of EQ.
    QTest::newRow("EQ, count past the block") << 7 << 1000 << 65;
    QTest::newRow("count 0") << 2 << 0 << 0;
    QTest::newRow("negative count") << 2 << -5 << 0;
}

void tst_cGlobalDataFunPro::moduleSendBuffer() {
    QFETCH(int, module);
    QFETCH(int, count);
    QFETCH(int, written);

    ModuleBlock block = editBlock(module);
    // Gives the two bytes of a word different values, 0x0100, 0x0201, 0x0302 and so on, so swapped
    // bytes or a shifted word would show.
    for (int k = 0; k < block.wordCount(); ++k)
        block.words()[k] = ushort(0x0100 * (k + 1) + k);
    // Set after the loop, because Type is word 1 and the loop has just filled it. The 0 asks for
    // the repair checked below.
    block.Type() = 0;
    {
        // The inner scope gives the buffer back before GetModuleSendAddr locks it again. The 0xEE
        // filler marks bytes that the call does not write.
        SendBufferLock staging = m_cGlobalDataFunPro.LockSendBuffer();
        std::memset(staging.data(), 0xEE, SendBufferLock::Size);
    }

    SendBufferLock staging = m_cGlobalDataFunPro.GetModuleSendAddr(mod(module), count);
    QVERIFY(staging);
    const uchar *buf = staging.data();
    QCOMPARE(block.Type(), ushort(1)); // the same repair as GetCurPreModuleAddr
    // The buffer holds the words high byte first, while the block keeps them in the machine's own
    // order.
    for (int k = 0; k < written; ++k)
        QCOMPARE(qFromBigEndian<quint16>(buf + 2 * k), block.words()[k]);
    // Bytes behind the copied words keep their filler, so with a count of 0 or less the whole
    // buffer is untouched.
    for (int i = 2 * written; i < SendBufferLock::Size; ++i)
        QCOMPARE(buf[i], uchar(0xEE));
}

void tst_cGlobalDataFunPro::sendBufferStaysLocked() {
    // An invalid module yields a lock object that tests false. It must not keep the buffer locked,
    // or the valid request further down could not get it.
    QVERIFY(!m_cGlobalDataFunPro.GetModuleSendAddr(mod(11), 10));
    QVERIFY(!m_cGlobalDataFunPro.GetModuleSendAddr(mod(-1), 10));

    // While the filled buffer is held, another thread cannot stage into it.
    std::atomic<bool> otherStaged{false};
    SendBufferLock staging = m_cGlobalDataFunPro.GetModuleSendAddr(MODULE_DS, 37);
    QVERIFY(staging);
    std::thread other([&otherStaged] {
        SendBufferLock mine = m_cGlobalDataFunPro.LockSendBuffer();
        mine.data()[0] = 0x42;
        otherStaged = true;
    });
    // Gives the other thread time to run into the lock. On a slow machine it may not have started
    // yet, and the check then still passes, so the delay cannot cause a false failure.
    QTest::qSleep(50);
    QVERIFY(!otherStaged);
    // After the reset the DS state is 0; a 0x42 here would mean that the other thread got in.
    QCOMPARE(staging.data()[0], uchar(0)); // DS State word, high byte
    // Assigning an empty lock releases the buffer. This has to happen before join(), since the
    // other thread cannot finish while it waits for the buffer.
    staging = SendBufferLock();
    other.join();
    QVERIFY(otherStaged);
}

void tst_cGlobalDataFunPro::systemSettings_data() {
    QTest::addColumn<int>("para");
    QTest::addColumn<int>("byteOffset"); // in SystemBlock; -1 when nothing is stored
    QTest::addColumn<bool>("word");

    QTest::newRow("input level") << 0 << 0 << false;
    QTest::newRow("reset") << 13 << 13 << false;
    QTest::newRow("14 has no storage") << 14 << -1 << false;
    // Setting 14 has no byte of its own, so setting 15 moves down to byte 14. From 16 on the
    // settings are words: 23 lies at 16 + 2 * 7 = 30.
    QTest::newRow("global EQ") << 15 << 14 << false;
    QTest::newRow("EQ low freq") << 16 << 16 << true;
    QTest::newRow("EQ high cut") << 23 << 30 << true;
    QTest::newRow("24") << 24 << -1 << true;
    QTest::newRow("-1") << -1 << -1 << false;
}

void tst_cGlobalDataFunPro::systemSettings() {
    QFETCH(int, para);
    QFETCH(int, byteOffset);
    QFETCH(bool, word);
    const SysParaEnum i = static_cast<SysParaEnum>(para);

    // Taken before the setters run. The stored value is patched in below, so the final comparison
    // also shows that the call of the wrong width changed nothing.
    QByteArray expected = systemBlock();
    if (word) {
        QVERIFY(m_cGlobalDataFunPro.SetSysModulePara(i, ushort(0x1234)));
        // A byte value for a word setting stores nothing.
        QVERIFY(m_cGlobalDataFunPro.SetSysModulePara(i, uchar(7)));
    } else {
        // The overload chosen by the argument type must match the width of the setting. A
        // mismatch, like a setting without storage, still returns true and stores nothing, so the
        // result does not prove that a value was kept.
        QVERIFY(m_cGlobalDataFunPro.SetSysModulePara(i, uchar(0x5A)));
        QVERIFY(m_cGlobalDataFunPro.SetSysModulePara(i, ushort(0x4321)));
    }
    if (byteOffset < 0) {
        QCOMPARE(m_cGlobalDataFunPro.GetSysModulePara(i), 0);
        QCOMPARE(systemBlock(), expected);
        return;
    }
    if (word) {
        expected[byteOffset] = '\x34';
        expected[byteOffset + 1] = '\x12';
    } else {
        expected[byteOffset] = '\x5A';
    }
    QCOMPARE(systemBlock(), expected);
    QCOMPARE(m_cGlobalDataFunPro.GetSysModulePara(i), word ? 0x1234 : 0x5A);
}

void tst_cGlobalDataFunPro::expressionSettings() {
    // The field is one byte wide, and 0x101 ends up in it as 1.
    QVERIFY(m_cGlobalDataFunPro.SetExpModulePara(EXP_PEDAL1_MODE, 0x101));
    QCOMPARE(GlobalData.CurPreset.Pedal1Mode, uchar(1));
    QVERIFY(m_cGlobalDataFunPro.SetExpModulePara(EXP_PEDAL2_CONNECTED, 1));
    // This flag lives in GlobalData itself, while the pedal mode above belongs to the current
    // preset.
    QCOMPARE(GlobalData.Pedal2Connected, uchar(1));
    QCOMPARE(m_cGlobalDataFunPro.GetExpModulePara(EXP_PEDAL1_MODE), uchar(1));
    QCOMPARE(m_cGlobalDataFunPro.GetExpModulePara(EXP_PEDAL2_CONNECTED), uchar(1));

    // An unknown parameter is accepted without effect and reads as 0. The snapshot covers the
    // whole image because these settings are spread over more than the edit buffer.
    const QByteArray before = bytesOf(&GlobalData, sizeof GlobalData);
    QVERIFY(m_cGlobalDataFunPro.SetExpModulePara(static_cast<ExpParaEnum>(0), 1));
    QVERIFY(bytesOf(&GlobalData, sizeof GlobalData) == before);
    QCOMPARE(m_cGlobalDataFunPro.GetExpModulePara(static_cast<ExpParaEnum>(0)), uchar(0));
}

void tst_cGlobalDataFunPro::presetNumber() {
    std::memcpy(GlobalData.Preset[255].Name, "Last", 5);
    GlobalData.Preset[255].Volume = 99;
    // Selecting a preset copies its stored data over the edit buffer and sets both number fields.
    // Number 256 is refused before any of the three changes.
    QVERIFY(m_cGlobalDataFunPro.SetCurrentPresetNum(255));
    QCOMPARE(editBuffer(), bytesOf(&GlobalData.Preset[255], sizeof(KRPresetAppDataDef2)));
    QCOMPARE(GlobalData.CurPresetNum, ushort(255));
    QCOMPARE(GlobalData.CurPresetNum2, ushort(255));
    QCOMPARE(m_cGlobalDataFunPro.GetCurrentPresetNum(), 255);

    const QByteArray before = editBuffer();
    QVERIFY(!m_cGlobalDataFunPro.SetCurrentPresetNum(256));
    QCOMPARE(editBuffer(), before);
    QCOMPARE(GlobalData.CurPresetNum, ushort(255));
    QCOMPARE(GlobalData.CurPresetNum2, ushort(255));

    GlobalData.CurPresetNum = 0x0105; // only the low byte is a preset number
    QCOMPARE(m_cGlobalDataFunPro.GetCurrentPresetNum(), 5);
}

void tst_cGlobalDataFunPro::presetNames() {
    std::memcpy(GlobalData.Preset[0].Name, "Clean", 6);
    std::memcpy(GlobalData.Preset[8].Name, "Empty", 6);
    std::memcpy(GlobalData.Preset[37].Name, "Crunch", 7);
    std::memcpy(GlobalData.Preset[255].Name, "0123456789ABCDEF", 16); // no terminator
    const QStringList labels = m_cGlobalDataFunPro.GetPresetName();
    QCOMPARE(labels.size(), 256);
    QCOMPARE(labels[0], QStringLiteral("01A Clean"));
    QCOMPARE(labels[1], QStringLiteral("01B "));
    QCOMPARE(labels[8], QStringLiteral("03A Empty"));
    // The bank is the number divided by 4, plus 1, and the remainder picks the letter A to D: 37 /
    // 4 is 9, giving bank 10, and remainder 1 gives B.
    QCOMPARE(labels[37], QStringLiteral("10B Crunch"));
    // The list label shows at most 15 characters of a name, while GetSpecifyPresetName returns the
    // full 16, even without a terminator.
    QCOMPARE(labels[255], QStringLiteral("64D 0123456789ABCDE"));

    QCOMPARE(m_cGlobalDataFunPro.GetSpecifyPresetName(255), QStringLiteral("0123456789ABCDEF"));
    QCOMPARE(m_cGlobalDataFunPro.GetSpecifyPresetName(37), QStringLiteral("Crunch"));
    QCOMPARE(m_cGlobalDataFunPro.GetSpecifyPresetName(256), QString());

    std::memcpy(GlobalData.IrNames[29], "My Cab", 7);
    std::memset(GlobalData.IrNames[0], 'x', 16);
    QCOMPARE(m_cGlobalDataFunPro.GetSpecifyIrTypeName(29), QStringLiteral("My Cab"));
    QCOMPARE(m_cGlobalDataFunPro.GetSpecifyIrTypeName(0), QString(16, QLatin1Char('x')));
    // IR names are numbered 0 to 29, so 30 is the first number without one and gives an empty
    // string.
    QCOMPARE(m_cGlobalDataFunPro.GetSpecifyIrTypeName(30), QString());
}

void tst_cGlobalDataFunPro::displayPage() {
    // The page reported by the unit and the page requested by the program are kept apart.
    // GetCurrentDisplayUI returns the reported one, while SetCurrentDisplayUI records a request
    // and queues 0x82.
    m_cGlobalDataFunPro.ReportedPage = UI_CTRL;
    m_cGlobalDataFunPro.ReportedSub = 1;
    int sub = -1;
    QCOMPARE(m_cGlobalDataFunPro.GetCurrentDisplayUI(sub), int(UI_CTRL));
    QCOMPARE(sub, 1);

    QVERIFY(m_cGlobalDataFunPro.SetCurrentDisplayUI(UI_HOME, 4));
    QCOMPARE(m_cGlobalDataFunPro.RequestedPage.load(), int(UI_HOME));
    QCOMPARE(m_cGlobalDataFunPro.RequestedSub.load(), 4);
    uchar code = 0;
    QVERIFY(Queue::DeQueue(&cmdQueue, &code));
    QCOMPARE(code, uchar(0x82));
    // The queue is empty again, so the request queued exactly one id. The loop below relies on
    // that too, as its 255 entries must all fit.
    QVERIFY(!Queue::GetHead(cmdQueue, &code));

    // A full queue drops the id but the request is still recorded.
    for (int i = 0; i < 255; ++i)
        QVERIFY(Queue::EnQueue(&cmdQueue, 0xA1));
    // Returns true although the id found no room, so success does not mean that the command was
    // queued.
    QVERIFY(m_cGlobalDataFunPro.SetCurrentDisplayUI(UI_EXP, 1));
    QCOMPARE(m_cGlobalDataFunPro.RequestedPage.load(), int(UI_EXP));
    drainQueue();
}

// Every member of the accessor object, the packet counts and the queue go back to a fresh process's state,
// so one test case's unit replies cannot leak into the next.
void tst_cGlobalDataFunPro::deviceStateReset() {
    // The fields set here get values that differ from their reset state, so one that the reset
    // forgets fails its check below.
    cGlobalDataFunPro &a = m_cGlobalDataFunPro;
    a.ReportedPage = UI_CTRL;
    a.ReportedSub = 3;
    QVERIFY(a.SetCurrentDisplayUI(UI_EXP, 2)); // also queues a code
    a.SaveLocation = 77;
    a.PendingSave = 5;
    a.UploadAck = 6;
    {
        // ExpRefresh and the preset number are changed under the global data lock. The block ends,
        // and the lock with it, before resetDeviceState runs.
        QMutexLocker lock(&g_globalDataLock);
        a.ExpRefresh[0] = 2;
        a.ExpRefresh[1] = 9;
        a.ExpRefresh[2] = 4;
        GlobalData.CurPresetNum = 12;
    }
    a.CurPresetPackets = 8;
    presetPackNum[200] = 5;
    // The temporary lock lasts until the end of this statement, so the buffer is free again when
    // it is reset and locked below.
    std::memset(a.LockSendBuffer().data(), 0xEE, SendBufferLock::Size);

    resetDeviceState();

    // Starting from -1 shows that the getter really writes the sub-page and does not just leave it
    // alone.
    int sub = -1;
    QCOMPARE(a.GetCurrentDisplayUI(sub), 0);
    QCOMPARE(sub, 0);
    QCOMPARE(a.GetRequestedDisplayUI(sub), 0);
    QCOMPARE(sub, 0);
    QCOMPARE(a.GetSaveLocation(), 0);
    QCOMPARE(a.PendingSave.load(), -1);
    QCOMPARE(int(a.UploadAck.load()), 0);
    // Not every member goes back to zero: the middle refresh entry returns to 1, and PendingSave
    // above to -1.
    QCOMPARE(QVector<int>(std::begin(a.ExpRefresh), std::end(a.ExpRefresh)), QVector<int>({0, 1, 0}));
    QCOMPARE(a.CurPresetPackets.load(), 0);
    QCOMPARE(presetPackNum[200].load(), 0);
    QCOMPARE(a.GetCurrentPresetNum(), 0);
    const SendBufferLock staged = a.LockSendBuffer();
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(staged.data()), SendBufferLock::Size),
             QByteArray(SendBufferLock::Size, '\0'));
    uchar code = 0;
    QVERIFY(!Queue::GetHead(cmdQueue, &code));
}

// Runs without an application object, so the cases here cannot rely on an event loop.
QTEST_APPLESS_MAIN(tst_cGlobalDataFunPro)
#include "tst_cglobaldatafunpro.moc"
