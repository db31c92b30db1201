// The send side: the queue drained by the send thread with frames built late from the image, and the
// direct frame builders, as the unit receives them.

#include "linkedunit.h"

#include "cglobaldatafunpro.h"
#include "presetconversion.h"

#include <QSignalSpy>
#include <QtTest>

#include <chrono>
#include <cstring>

namespace {

QByteArray toQ(const vu::Bytes &b) {
    return QByteArray(reinterpret_cast<const char *>(b.data()), int(b.size()));
}

// Takes ints, so that values above 127 such as 0xAA can be listed without a cast or a narrowing
// error.
QByteArray bytes(std::initializer_list<int> list) {
    QByteArray b;
    for (int v : list)
        b.append(char(v));
    return b;
}

} // namespace

// The tests drive the sender in two ways: started, it drains cmdQueue on its own thread; through
// sendQueued or a direct builder, the frame is written on the test's thread and the result can be
// checked at once. Only queuedUploadReportsFailure, which watches the receiver, leaves
// LinkedUnit's second argument at its default.
class tst_UsbSendThread : public QObject {
    Q_OBJECT
private slots:
    void fullQueueDropsAndSendsInOrder();
    void editAfterEnqueueTravelsInSameFrame();
    void dsModuleFrame();
    void shortQueuedFrames_data();
    void shortQueuedFrames();
    void systemSettingsLeaveOutPadding();
    void ctrlTapCarriesGlobalTempo();
    void presetUploadPacesEightPackets();
    void presetUploadStopsAtFailedWrite();
    void presetUploadRefusesBadSlot();
    void queuedUploadReportsFailure_data();
    void queuedUploadReportsFailure();
    void pageRequestTravelsAsItsPair();
    void idleThreadWakesForCodeAndStop();
    void chainFrameCarriesStates();
    void saveSendsNameAndStores_data();
    void saveSendsNameAndStores();
    void saveRefusesBadSlotAndReportsFailedWrite();
    void backupBlockSendsStagingAndZeros();
    void directFrameRefusesOversize();
    void stoppedThreadLeavesCodesUnsent();
};

void tst_UsbSendThread::fullQueueDropsAndSendsInOrder() {
    LinkedUnit lu(std::make_shared<vu::AppFirmware>(), false);
    QVERIFY(lu.opened);
    const uchar codes[] = {0x90,
                           0x91,
                           0x92,
                           0x93,
                           0x94,
                           0x95,
                           0x96,
                           0x97,
                           0x98,
                           0x99,
                           0x9A,
                           CmdDisplayPage,
                           CmdSystemSettings,
                           CmdCtrlTap,
                           CmdPresetSelect};
    QByteArray queued;
    // The sender is not running yet, so nothing is taken out while the queue fills. It holds 255
    // codes, which is 17 rounds of the 15 listed, and the next one is refused without pushing out
    // an older one.
    for (int i = 0; i < 255; ++i) {
        const uchar c = codes[i % sizeof codes];
        QVERIFY(Queue::EnQueue(&cmdQueue, c));
        queued.append(char(c));
    }
    QVERIFY(!Queue::EnQueue(&cmdQueue, 0x90));

    lu.sender->start();
    QVERIFY(lu.unit->waitReceived(255, 20000));
    // Emptiness is waited for, not checked once, since the unit may have the last frame before the
    // sender is done with the queue.
    QVERIFY(LinkedUnit::waitFor([] {
        uchar c;
        return !Queue::GetHead(cmdQueue, &c);
    }));
    QByteArray sent;
    for (const auto &f : lu.unit->received()) {
        QVERIFY(f.crcOk);
        sent.append(char(f.command()));
    }
    QCOMPARE(sent, queued);
}

void tst_UsbSendThread::editAfterEnqueueTravelsInSameFrame() {
    LinkedUnit lu(std::make_shared<vu::AppFirmware>(), false);
    // Only the code is queued; the values are read from the image when the frame is built. Both
    // edits below come later and must still travel, in one frame.
    QVERIFY(Queue::EnQueue(&cmdQueue, 0x90 + MODULE_DELAY));
    QVERIFY(m_cGlobalDataFunPro.SetData(MODULE_DELAY, 0, 0, 300));
    QVERIFY(m_cGlobalDataFunPro.SetData(MODULE_DELAY, 0, 1, 40));
    lu.sender->start();
    QVERIFY(lu.unit->waitReceived(1, 5000));
    // Time for an unwanted second frame to arrive before the frames are counted.
    QThread::msleep(30);
    const auto frames = lu.unit->received();
    QCOMPARE(int(frames.size()), 1);
    const vu::Bytes p = frames[0].payload();
    // 88 bytes are 44 words: state, type, then six parameters with a value and six exp words each,
    // 2 + 6 * 7.
    QCOMPARE(int(p.size()), 88);
    // Payload words go high byte first, and value i starts at byte 4 + 2 * i. 300 is 0x012C, so
    // p[4] is 0x01 and p[5] is 0x2C.
    QCOMPARE((p[4] << 8) | p[5], 300);
    QCOMPARE((p[6] << 8) | p[7], 40);
    // The unit took the values too.
    const vu::AppFirmware::Preset edit = vu::AppFirmware::parseImage(lu.firmware->editImage());
    QCOMPARE(int(edit.modules[MODULE_DELAY].value[0]), 300);
}

void tst_UsbSendThread::dsModuleFrame() {
    LinkedUnit lu(std::make_shared<vu::AppFirmware>(), false);
    {
        QMutexLocker lock(&g_globalDataLock);
        ModuleBlock ds = moduleBlock(GlobalData.CurPreset, MODULE_DS);
        ds.State() = 1;
        ds.Type() = 0; // travels as type 1
        ds.Value(0) = 0x1234;
        ds.Exp(ModuleBlock::Exp2Mark, 4) = 0xABCD;
    }
    QCOMPARE(lu.sender->sendQueued(0x92), usbSendThread::QueuedResult::Sent);
    QVERIFY(lu.unit->waitReceived(1, 2000));
    const QByteArray f = toQ(lu.unit->received()[0].bytes);
    // Five bytes of head, 74 of payload and two of CRC. The length field holds 0x4B = 75, the
    // command byte plus the payload, low byte first, unlike the words of the payload.
    QCOMPARE(f.size(), 5 + 74 + 2);
    QCOMPARE(f.left(5), bytes({0xAA, 0x55, 0x4B, 0x00, 0x92}));
    // State 1, then type 0 sent as 1, then value 0, each as one word.
    QCOMPARE(f.mid(5, 6), bytes({0, 1, 0, 1, 0x12, 0x34}));
    // The payload has 37 words: state, type and five parameters with seven words each. Index 4 of
    // Exp2Mark is therefore the last word, at byte 72, and a wrong parameter count or array order
    // would move it.
    QCOMPARE(f.mid(5 + 72, 2), bytes({0xAB, 0xCD})); // the last word of the block
    QVERIFY(lu.unit->received()[0].crcOk);
}

void tst_UsbSendThread::shortQueuedFrames_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("frameHead"); // AA 55, length, command, payload
    // The length 3 counts the command and two payload bytes: the preset 200 as 0xC8, and
    // CurModule. CurPresetNum has to fit in that one byte.
    QTest::newRow("preset select 200") << int(CmdPresetSelect) << bytes({0xAA, 0x55, 3, 0, 0xA6, 0xC8, 4});
    QTest::newRow("display page") << int(CmdDisplayPage) << bytes({0xAA, 0x55, 4, 0, 0x82, 2, 5, 0});
    // A command with nothing to tell still carries one zero byte, hence length 2.
    QTest::newRow("restore end") << int(CmdRestoreEnd) << bytes({0xAA, 0x55, 2, 0, 0xAC, 0});
}

void tst_UsbSendThread::shortQueuedFrames() {
    QFETCH(int, code);
    QFETCH(QByteArray, frameHead);
    LinkedUnit lu(std::make_shared<vu::AppFirmware>(), false);
    {
        QMutexLocker lock(&g_globalDataLock);
        GlobalData.CurPresetNum = 200;
        GlobalData.CurModule = 4;
    }
    // Page and sub-page are set directly here, without queueing a request, so the one frame comes
    // from the sendQueued call below.
    m_cGlobalDataFunPro.RequestedPage = UI_MENU;
    m_cGlobalDataFunPro.RequestedSub = 0x105; // only the low byte travels
    QCOMPARE(lu.sender->sendQueued(uchar(code)), usbSendThread::QueuedResult::Sent);
    QVERIFY(lu.unit->waitReceived(1, 2000));
    const QByteArray f = toQ(lu.unit->received()[0].bytes);
    // The two extra bytes are the CRC, which the rows leave out.
    QCOMPARE(f.size(), frameHead.size() + 2);
    QCOMPARE(f.left(frameHead.size()), frameHead);
    if (code == CmdPresetSelect)
        QCOMPARE(lu.firmware->currentPreset(), 200);
}

void tst_UsbSendThread::systemSettingsLeaveOutPadding() {
    LinkedUnit lu(std::make_shared<vu::AppFirmware>(), false);
    {
        QMutexLocker lock(&g_globalDataLock);
        for (int i = 0; i < 15; ++i)
            GlobalData.SystemBlock.Para[i] = uchar(i + 1);
        // A marker for the byte that must stay behind: the memory between the 15 bytes and the
        // words must not be copied along with them.
        GlobalData.SystemBlock.Pad = 0xEE;
        for (int i = 0; i < 8; ++i)
            GlobalData.SystemBlock.EqPara[i] = ushort(0x0100 * (i + 1) + 0x10);
    }
    QCOMPARE(lu.sender->sendQueued(CmdSystemSettings), usbSendThread::QueuedResult::Sent);
    QVERIFY(lu.unit->waitReceived(1, 2000));
    const QByteArray f = toQ(lu.unit->received()[0].bytes);
    // 33 is the command, 15 bytes, eight words and a closing zero: 1 + 15 + 16 + 1.
    QCOMPARE(f.left(5), bytes({0xAA, 0x55, 33, 0, 0xA1}));
    QCOMPARE(f.mid(5, 15), bytes({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}));
    // The words follow the 15 bytes directly, from offset 5 + 15 = 20. EqPara[0] is 0x0110 and
    // goes high byte first; EqPara[7], 0x0810, is at offset 20 + 14 = 34.
    QCOMPARE(f.mid(20, 4), bytes({0x01, 0x10, 0x02, 0x10}));
    QCOMPARE(f.mid(34, 2), bytes({0x08, 0x10}));
    QCOMPARE(f.at(36), char(0));
    QVERIFY(!f.contains(char(0xEE)));
    QCOMPARE(lu.firmware->system().words[7], ushort(0x0810));
}

void tst_UsbSendThread::ctrlTapCarriesGlobalTempo() {
    LinkedUnit lu(std::make_shared<vu::AppFirmware>(), false);
    {
        QMutexLocker lock(&g_globalDataLock);
        // With this setting at 1 the frame takes GlobalTempo. The preset's own tempo is set to
        // another value, 200, so that a mix-up would show as 0xC8.
        GlobalData.SystemBlock.Para[SYS_TAP_TEMPO] = 1;
        GlobalData.GlobalTempo = 120;
        GlobalData.CurPreset.Tempo = 200;
        GlobalData.CurPreset.Ctrl[1] = {4, 2, 1}; // stomp, amp, status
    }
    QCOMPARE(lu.sender->sendQueued(CmdCtrlTap), usbSendThread::QueuedResult::Sent);
    QVERIFY(lu.unit->waitReceived(1, 2000));
    const QByteArray p = toQ(lu.unit->received()[0].payload());
    QCOMPARE(p.size(), 15);
    // The payload is three groups of five bytes: status, stomp, tempo high, tempo low, amp. Group
    // 1 starts at byte 5, and 120 is 0x0078. The order on the wire is not that of the struct,
    // which starts with stomp and amp.
    QCOMPARE(p.mid(5, 5), bytes({1, 4, 0x00, 0x78, 2}));
    // The tempo is repeated in each group, at bytes 2, 7 and 12, so groups 0 and 2 are checked as
    // well.
    QCOMPARE(p.mid(2, 2), bytes({0x00, 0x78}));
    QCOMPARE(p.mid(12, 2), bytes({0x00, 0x78}));
}

void tst_UsbSendThread::presetUploadPacesEightPackets() {
    LinkedUnit lu(std::make_shared<vu::AppFirmware>(), false);
    {
        QMutexLocker lock(&g_globalDataLock);
        // The upload is built from the device record, not from the editor's Preset, and
        // CurPresetNum2 names the slot.
        std::memset(GlobalData.PresetDevice[7].Data, 0x5C, PresetDeviceSize);
        GlobalData.CurPresetNum2 = 7;
    }
    // Counted on this thread (queued, as the window receives it): the signal comes from the send thread.
    int progress = 0;
    QObject receiver;
    connect(lu.sender, &usbSendThread::sendImputPresetProgress, &receiver, [&] { ++progress; });
    QVERIFY(Queue::EnQueue(&cmdQueue, CmdPresetUpload));
    lu.sender->start();
    QVERIFY(lu.unit->waitReceived(8, 5000));
    QVERIFY(LinkedUnit::waitFor([&] { return progress == 8; }));

    const auto frames = lu.unit->received();
    QCOMPARE(int(frames.size()), 8);
    uchar packed[PresetRawImageSize];
    // Packs the same slot again to get the expected 4096 bytes. The record must not change between
    // the upload and this call.
    QVERIFY(PackPresetImage(7, packed));
    for (int k = 0; k < 8; ++k) {
        const QByteArray f = toQ(frames[size_t(k)].bytes);
        // The length is 0x0205 = 517: the command, four bytes ahead of the data, and 512 bytes of
        // data. With the four bytes before the command and the CRC, a frame has 523 bytes.
        QCOMPARE(f.left(5), bytes({0xAA, 0x55, 0x05, 0x02, 0x83}));
        // The slot is the third byte and the packet number the fourth. Packet k carries the image
        // from byte 512 * k on.
        QCOMPARE(f.mid(5, 4), bytes({1, 0, 7, k}));
        QCOMPARE(f.mid(9, 512), QByteArray(reinterpret_cast<const char *>(packed) + 512 * k, 512));
        // The packed image is zero from byte 2560 on, although the whole record was filled with
        // 0x5C. The zero packets are sent all the same, because the unit expects eight.
        if (k >= 5)
            QCOMPARE(f.mid(9, 512), QByteArray(512, 0));
        // Packets must reach the unit at least 15 ms apart. The first has none before it to
        // measure from.
        if (k > 0) {
            const auto gap = frames[size_t(k)].time - frames[size_t(k - 1)].time;
            QVERIFY(gap >= std::chrono::milliseconds(15));
        }
    }
    // The unit stored what arrived.
    QCOMPARE(toQ(lu.firmware->presetImage(7)), QByteArray(reinterpret_cast<const char *>(packed), 4096));
}

void tst_UsbSendThread::presetUploadStopsAtFailedWrite() {
    LinkedUnit lu(std::make_shared<vu::AppFirmware>(), false);
    {
        QMutexLocker lock(&g_globalDataLock);
        GlobalData.CurPresetNum2 = 2;
    }
    vu::Faults faults;
    // With 63 frame bytes to a report, eight reports carry 504 of the 523 bytes and a ninth the
    // other 19. 27 reports therefore pass, and the first report of packet 3 fails.
    faults.writeErrorAfter = 3 * 9; // a 523-byte frame goes out as nine reports: the fourth frame fails
    lu.unit->setFaults(faults);
    QSignalSpy progress(lu.sender, &usbSendThread::sendImputPresetProgress);
    // Called on this thread, so the signals reach the spy directly and can be counted as soon as
    // the call returns. Progress is told for packets that went out, which makes it 3 and not 4.
    QVERIFY(!lu.sender->SendPresetDataToMcu());
    QCOMPARE(progress.count(), 3);
    QCOMPARE(int(lu.unit->received().size()), 3);
}

void tst_UsbSendThread::presetUploadRefusesBadSlot() {
    LinkedUnit lu(std::make_shared<vu::AppFirmware>(), false);
    {
        QMutexLocker lock(&g_globalDataLock);
        // One past the last slot. It has to be refused before it is narrowed to the one slot byte
        // of the frame, where 256 would turn into 0 and overwrite the first preset.
        GlobalData.CurPresetNum2 = 256;
    }
    QSignalSpy progress(lu.sender, &usbSendThread::sendImputPresetProgress);
    QVERIFY(!lu.sender->SendPresetDataToMcu());
    QCOMPARE(progress.count(), 0);
    // Looks at single reports, so that even a part of a frame would be noticed.
    QVERIFY(lu.unit->rawWrites().empty());
}

// A queued upload that ends early (a write fails while the link still reads, or a preset number out of
// range) tells the window how many packets went out, so it stops waiting for eight progress signals; the
// thread goes on with the next code.
void tst_UsbSendThread::queuedUploadReportsFailure_data() {
    QTest::addColumn<int>("preset");
    QTest::addColumn<int>("writeErrorAfter"); // reports; a preset packet travels as nine
    QTest::addColumn<int>("packetsSent");
    // The limit of 0 lets no report through, so not even the first packet counts as sent. -1 in
    // the row below sets no limit.
    QTest::newRow("fourth packet fails") << 2 << 3 * 9 << 3;
    QTest::newRow("first packet fails") << 2 << 0 << 0;
    QTest::newRow("preset number out of range") << 256 << -1 << 0;
}

void tst_UsbSendThread::queuedUploadReportsFailure() {
    QFETCH(int, preset);
    QFETCH(int, writeErrorAfter);
    QFETCH(int, packetsSent);
    // The receiver is wanted here: its DeviceDisconnect signal and its run flag show whether the
    // failed write was taken for a lost link.
    LinkedUnit lu;
    {
        QMutexLocker lock(&g_globalDataLock);
        GlobalData.CurPresetNum2 = ushort(preset);
    }
    QSignalSpy disconnected(lu.receiver, &usbReceiveThread::DeviceDisconnect);
    // Received on this thread, queued, as the window receives them.
    QObject window;
    int progress = 0;
    QVector<int> failures;
    connect(lu.sender, &usbSendThread::sendImputPresetProgress, &window, [&] { ++progress; });
    connect(lu.sender, &usbSendThread::presetUploadFailed, &window, [&](int sent) { failures << sent; });
    vu::Faults faults;
    faults.writeErrorAfter = writeErrorAfter;
    lu.unit->setFaults(faults);

    QVERIFY(Queue::EnQueue(&cmdQueue, CmdPresetUpload));
    lu.sender->start();
    QVERIFY(LinkedUnit::waitFor([&] { return !failures.isEmpty(); }));
    QCOMPARE(failures, QVector<int>{packetsSent});
    // Needs no wait of its own: signals queued from one thread to one receiver arrive in order, so
    // the progress of the packets sent before the failure has been counted by now.
    QCOMPARE(progress, packetsSent);
    QCOMPARE(int(lu.receivedWith(CmdPresetUpload).size()), packetsSent);

    // No disconnect: with the fault gone the next queued code goes out and the link still reads.
    lu.unit->setFaults(vu::Faults());
    // Shows that the thread outlived the failure, and that the rest of the failed upload was given
    // up: the next thing it sends is this select.
    QVERIFY(Queue::EnQueue(&cmdQueue, CmdPresetSelect));
    QVERIFY(LinkedUnit::waitFor([&] { return lu.receivedWith(CmdPresetSelect).size() == 1; }));
    QCOMPARE(disconnected.count(), 0);
    QVERIFY(lu.receiver->runFlag());
}

// The send thread frames the page and sub-page of one request, never the page of one with the sub-page of
// the other, however fast the window alternates them.
void tst_UsbSendThread::pageRequestTravelsAsItsPair() {
    LinkedUnit lu(std::make_shared<vu::AppFirmware>(), false); // no page reports applied meanwhile
    lu.sender->start();
    const int frames = 300;
    int sent = 0;
    // Nothing is queued by hand: the SetCurrentDisplayUI calls bring about the frames. The loop
    // runs until enough have arrived, however many requests that takes.
    for (int i = 0; sent < frames; ++i) {
        if (i % 2)
            m_cGlobalDataFunPro.SetCurrentDisplayUI(UI_MENU, 5);
        else
            m_cGlobalDataFunPro.SetCurrentDisplayUI(UI_EXP, 1);
        // Looks at the received frames once in 256 turns, so that nearly all the time goes into
        // changing the request. The turn limit ends the test if frames stop coming.
        if (i % 256 == 0) {
            sent = int(lu.receivedWith(CmdDisplayPage).size());
            QVERIFY2(i < 50000000, "the send thread stopped sending page frames");
        }
    }
    // The thread is stopped and joined first, so that no frame is added while the list is checked.
    lu.sender->setThreadFlags(false);
    lu.sender->wait();
    for (const auto &f : lu.receivedWith(CmdDisplayPage)) {
        // A mixed pair would show as UI_MENU with 1 or UI_EXP with 5. The third byte is zero in
        // both valid payloads.
        const QByteArray p = toQ(f.payload());
        QVERIFY2(p == bytes({UI_MENU, 5, 0}) || p == bytes({UI_EXP, 1, 0}), p.toHex(' ').constData());
    }
}

// Idle, the thread waits on the queue; a queued code and the stop request both wake it.
void tst_UsbSendThread::idleThreadWakesForCodeAndStop() {
    LinkedUnit lu(std::make_shared<vu::AppFirmware>(), false);
    lu.sender->start();
    QVERIFY(Queue::EnQueue(&cmdQueue, CmdPresetSelect));
    QVERIFY(lu.unit->waitReceived(1, 5000));
    // Waits until the first code is gone from the queue. Otherwise the second could be picked up
    // in the same pass, and the wake-up would not be tested.
    QVERIFY(LinkedUnit::waitFor([] {
        uchar c;
        return !Queue::GetHead(cmdQueue, &c);
    }));
    // Idle now: a second code after the first was taken still goes out.
    QVERIFY(Queue::EnQueue(&cmdQueue, CmdSystemSettings));
    QVERIFY(lu.unit->waitReceived(2, 5000));
    QCOMPARE(int(lu.unit->received()[1].command()), int(CmdSystemSettings));
    QVERIFY(LinkedUnit::waitFor([] {
        uchar c;
        return !Queue::GetHead(cmdQueue, &c);
    }));
    lu.sender->setThreadFlags(false);
    // The wait has a limit, so that a thread which missed the stop request fails the test and does
    // not hang it.
    QVERIFY(lu.sender->wait(10000));
}

void tst_UsbSendThread::chainFrameCarriesStates() {
    LinkedUnit lu(std::make_shared<vu::AppFirmware>(), false);
    {
        QMutexLocker lock(&g_globalDataLock);
        for (int i = 0; i < 11; ++i)
            GlobalData.CurPreset.ChainOrder[i] = uchar(i + 1);
    }
    // Module numbers count from 0, chain bytes from 1: MODULE_DS is 2, so its chain byte is 3.
    QVERIFY(m_cGlobalDataFunPro.SetModuleState(MODULE_DS, 1));
    QVERIFY(lu.sender->SendChaniData());
    QVERIFY(lu.unit->waitReceived(1, 2000));
    const QByteArray f = toQ(lu.unit->received()[0].bytes);
    // Length 0x17 = 23: the command, 11 chain bytes and 11 states.
    QCOMPARE(f.left(5), bytes({0xAA, 0x55, 0x17, 0x00, 0xA0}));
    QCOMPARE(f.mid(5, 11), bytes({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    // States follow the chain, not the module numbers: place i holds the state of module
    // ChainOrder[i] - 1. With the chain in plain order, the one set state is at place 2.
    QCOMPARE(f.mid(16, 11), bytes({0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0}));
    // A chain byte outside 1..11 carries state 0.
    {
        QMutexLocker lock(&g_globalDataLock);
        GlobalData.CurPreset.ChainOrder[0] = 3;
        GlobalData.CurPreset.ChainOrder[1] = 0;
        GlobalData.CurPreset.ChainOrder[2] = 12;
    }
    QVERIFY(lu.sender->SendChaniData());
    QVERIFY(lu.unit->waitReceived(2, 2000));
    // Chain byte 3 now stands first and brings its state along to place 0. For 0 and 12 there is
    // no module to look up.
    QCOMPARE(toQ(lu.unit->received()[1].bytes).mid(16, 3), bytes({1, 0, 0}));
}

void tst_UsbSendThread::saveSendsNameAndStores_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("wire");
    QTest::newRow("short") << "Lead" << QByteArray("Lead").leftJustified(16, '\0');
    // The name on the wire may fill all 16 bytes: it is cut to 16, not to 15, and then has no
    // closing NUL.
    QTest::newRow("twenty characters") << "ABCDEFGHIJKLMNOPQRST" << QByteArray("ABCDEFGHIJKLMNOP");
    QTest::newRow("Latin-1") << QString::fromUtf8("Café Crème")
                             << QByteArray("Caf\xe9 Cr\xe8me").leftJustified(16, '\0');
    // As the record stores it: a character the unit cannot keep is '?', never a stray low byte.
    QTest::newRow("outside Latin-1") << QString::fromUtf8("A\xe2\x82\xac") // U+20AC
                                     << QByteArray("A?").leftJustified(16, '\0');
}

void tst_UsbSendThread::saveSendsNameAndStores() {
    QFETCH(QString, name);
    QFETCH(QByteArray, wire);
    LinkedUnit lu(std::make_shared<vu::AppFirmware>(), false);
    {
        QMutexLocker lock(&g_globalDataLock);
        // Seven bytes, the closing NUL included. This name differs from the one passed to
        // SaveCurrentData, to tell apart what goes on the wire and what goes into the record.
        std::memcpy(GlobalData.CurPreset.Name, "Stored", 7);
        GlobalData.CurPreset.Volume = 77;
    }
    QVERIFY(lu.sender->SaveCurrentData(200, name));
    QVERIFY(lu.unit->waitReceived(1, 2000));
    const QByteArray f = toQ(lu.unit->received()[0].bytes);
    // Length 0x12 = 18: the command, the slot byte and 16 bytes of name.
    QCOMPARE(f.left(6), bytes({0xAA, 0x55, 0x12, 0x00, 0xA8, 200}));
    QCOMPARE(f.mid(6, 16), wire);
    QMutexLocker lock(&g_globalDataLock);
    QCOMPARE(int(GlobalData.Preset[200].Volume), 77);
    // The edit buffer is stored as it is: the name argument is sent to the unit but not written
    // into the record.
    QCOMPARE(QByteArray(GlobalData.Preset[200].Name), QByteArray("Stored"));
    // The device record has to be renewed by a save too, since an upload is packed from it and
    // would otherwise send the old preset.
    QCOMPARE(int(GlobalData.PresetDevice[200].Data[PresetConversion::Device::Volume]), 77);
}

void tst_UsbSendThread::saveRefusesBadSlotAndReportsFailedWrite() {
    LinkedUnit lu(std::make_shared<vu::AppFirmware>(), false);
    QVERIFY(!lu.sender->SaveCurrentData(256, "Lead"));
    QVERIFY(lu.unit->rawWrites().empty());

    {
        QMutexLocker lock(&g_globalDataLock);
        GlobalData.CurPreset.Volume = 66;
    }
    vu::Faults faults;
    faults.writeErrorAfter = 0;
    lu.unit->setFaults(faults);
    QVERIFY(!lu.sender->SaveCurrentData(4, "Lead"));
    QMutexLocker lock(&g_globalDataLock);
    // The image is changed after a successful write only. When it fails, slot 4 keeps its old
    // content, in line with what the unit holds.
    QVERIFY(GlobalData.Preset[4].Volume != 66);
}

void tst_UsbSendThread::backupBlockSendsStagingAndZeros() {
    LinkedUnit lu(std::make_shared<vu::AppFirmware>(), false);
    {
        // The staging buffer can be reached while this lock object lives, and SendBackupData takes
        // it as an argument, so filling and sending happen under one lock. The inner block
        // releases it before the wait.
        SendBufferLock staged = m_cGlobalDataFunPro.LockSendBuffer();
        std::memset(staged.data(), 0x7E, SendBufferLock::Size);
        // 515 bytes are asked for, while the staging area supplies 512, so the last three must be
        // zeros and not whatever lies behind the buffer.
        QVERIFY(lu.sender->SendBackupData(staged, 5, 1, 3, 8, 515));
    }
    QVERIFY(lu.unit->waitReceived(1, 2000));
    const QByteArray f = toQ(lu.unit->received()[0].bytes);
    QCOMPARE(f.size(), 5 + 3 + 515 + 2);
    // 519 is the command, the three numbers 5, 1 and 3, and 515 bytes; low byte first, 0x0207
    // reads 07 02.
    QCOMPARE(f.left(8), bytes({0xAA, 0x55, 0x07, 0x02, 0xAB, 5, 1, 3})); // length 519
    QCOMPARE(f.mid(8, 512), QByteArray(512, 0x7E));
    QCOMPARE(f.mid(8 + 512, 3), QByteArray(3, 0));
    QVERIFY(lu.unit->received()[0].crcOk);
}

void tst_UsbSendThread::directFrameRefusesOversize() {
    LinkedUnit lu(std::make_shared<vu::AppFirmware>(), false);
    // One byte more than a frame can take. It must be refused as a whole, not cut to size.
    QByteArray data(usbSendThread::MaxDirectPayload + 1, 1);
    QVERIFY(!lu.sender->SendDataToMcuUint8(CmdBackupData, reinterpret_cast<const uchar *>(data.constData()),
                                           data.size()));
    QVERIFY(lu.unit->rawWrites().empty());
    QVERIFY(lu.sender->SendDataToMcuUint8(CmdBackupData, reinterpret_cast<const uchar *>(data.constData()),
                                          usbSendThread::MaxDirectPayload));
    QVERIFY(lu.unit->waitReceived(1, 2000));
    // The limit itself is allowed: with five bytes of head and two of CRC the largest payload
    // fills the frame buffer to its last byte.
    QCOMPARE(int(lu.unit->received()[0].bytes.size()), usbSendThread::FrameBufferSize);
}

void tst_UsbSendThread::stoppedThreadLeavesCodesUnsent() {
    LinkedUnit lu(std::make_shared<vu::AppFirmware>(), false);
    lu.sender->start();
    // The stop may come before the thread has begun its loop, and must hold even then. After
    // wait() has returned, nothing reads the queue any more.
    lu.sender->setThreadFlags(false);
    lu.sender->wait();
    QVERIFY(Queue::EnQueue(&cmdQueue, CmdDisplayPage));
    QThread::msleep(30);
    QVERIFY(lu.unit->rawWrites().empty());
    uchar head = 0;
    // GetHead looks at the code without removing it. It must still be there, neither sent nor
    // thrown away by the stopped thread.
    QVERIFY(Queue::GetHead(cmdQueue, &head));
    QCOMPARE(int(head), int(CmdDisplayPage));
}

QTEST_GUILESS_MAIN(tst_UsbSendThread)
#include "tst_usbsendthread.moc"
