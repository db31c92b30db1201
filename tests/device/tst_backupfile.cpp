// Whole-unit backup and restore against a linked virtual unit: the requests and their answers, the restore
// stream, silent units, and a backup of one unit restored into another.

#include "irnrfixtures.h"
#include "linkedunit.h"

#include "backupfile.h"
#include "backupimage.h"
#include "cglobaldatafunpro.h"
#include "presetconversion.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>
#include <mutex>
#include <vector>

namespace {

using Fw = vu::AppFirmware;

// The restore's frames before its IR phase: every preset packet, then the global data parts.
constexpr int PresetFrames = BackupFile::PresetPackets;
constexpr int IrBase = BackupFile::RecallIrBase;
static_assert(PresetFrames == 256 * 8 && IrBase == PresetFrames + 8,
              "256 presets of 8 packets, 8 global parts");

// Pauses skipped and short time-outs: the pacing itself runs full length in tst_backuppacing.
const BackupFile::Pacing FastPacing{0.0, 400};

// The unit's IR slots 1, 5 and 30 (0-based 0, 4, 29) hold distinct planes; the last name fills its field.
const int FilledSlots[] = {1, 5, 30};
const char *const SlotNames[] = {"Room", "Hall five", "Spring plate 30"};

vu::Bytes slotPlanes(int slot) {
    vu::Bytes planes(Fw::IrPlaneCount * Fw::PacketSize);
    for (size_t i = 0; i < planes.size(); ++i)
        planes[i] = uint8_t(i * 31 + size_t(slot) * 17 + (i >> 9));
    return planes;
}

// 320 bytes that the editor keeps, the rest of the unit's global data zero.
vu::Bytes unitGlobalData() {
    vu::Bytes data(Fw::GlobalDataBytes, 0);
    for (int i = 0; i < 320; ++i)
        data[size_t(i)] = uint8_t(0xA0 ^ (i * 13));
    return data;
}

std::shared_ptr<Fw> seededUnit(std::shared_ptr<Fw> fw = std::make_shared<Fw>()) {
    fw->seedVaried(3);
    for (int s = 0; s < Fw::IrSlots; ++s)
        fw->setIrName(s, std::string()); // only filled slots carry a name
    for (int i = 0; i < 3; ++i)
        fw->setIrSlot(FilledSlots[i] - 1, slotPlanes(FilledSlots[i]), SlotNames[i]);
    fw->setGlobalData(unitGlobalData());
    return fw;
}

// Answers every backup request twice, as a unit that repeats itself would.
class RepeatingUnit : public Fw {
protected:
    bool handle(uint8_t cmd, const vu::Bytes &payload, Out &out) override {
        const size_t before = out.size();
        const bool known = Fw::handle(cmd, payload, out);
        if (cmd == 0xAA)
            for (size_t i = before, n = out.size(); i < n; ++i)
                out.push_back(out[i]);
        return known;
    }
};

// The window's backup (Export_backups): the global step starts from the IR step's progress 30, and the
// file is written when the global step reports 38.
struct BackupRun {
    bool irOk = false;
    bool globalOk = false;
    bool written = false;
    QVector<int> progress;
};

BackupRun runBackup(usbSendThread *sender, const QString &path) {
    BackupRun run;
    BackupFile ir(sender);
    ir.setPacing(FastPacing);
    QObject::connect(&ir, &BackupFile::backupProgress, [&](int value) {
        run.progress << value;
        if (value != 30)
            return;
        BackupFile global(sender);
        global.setPacing(FastPacing);
        QObject::connect(&global, &BackupFile::backupProgress, [&](int v) {
            run.progress << v;
            if (v >= 38)
                run.written = BackupImage::write(path);
        });
        run.globalOk = global.getGlobalData(30);
    });
    run.irOk = ir.exportIRData();
    return run;
}

QByteArray bytesOf(const void *p, int n) {
    return QByteArray(static_cast<const char *>(p), n);
}
QByteArray bytesOf(const vu::Bytes &b) {
    return QByteArray(reinterpret_cast<const char *>(b.data()), int(b.size()));
}

vu::Bytes payloadOf(std::initializer_list<uint8_t> head, const uchar *data = nullptr, int n = 0,
                    int zeros = 0) {
    vu::Bytes p(head);
    if (data)
        p.insert(p.end(), data, data + n);
    p.insert(p.end(), size_t(zeros), 0);
    return p;
}

// A restore in a worker thread, as the window runs it; the progress values in order.
struct RestoreRun {
    int result = 1;
    std::vector<int> progress;
    int maximum = 0;
    std::vector<int> failures; // recallFailed values, received queued on this thread as the window gets them
};

RestoreRun runRestore(usbSendThread *sender, const BackupFile::Pacing &pacing = FastPacing) {
    RestoreRun run;
    run.maximum = BackupFile::recallProgressMaximum();
    QThread worker;
    BackupFile recall(sender);
    recall.setPacing(pacing);
    recall.moveToThread(&worker);
    std::mutex mutex;
    QObject::connect(&recall, &BackupFile::recallProgress, [&](int v) {
        std::lock_guard<std::mutex> lock(mutex);
        run.progress.push_back(v);
    });
    QObject window;
    QObject::connect(&recall, &BackupFile::recallFailed, &window, [&](int v) { run.failures.push_back(v); });
    QObject::connect(&worker, &QThread::started, &recall, [&] {
        run.result = recall.StartRecall();
        worker.quit();
    });
    worker.start();
    worker.wait();
    QCoreApplication::sendPostedEvents(&window);
    return run;
}

// Fills the image as a loaded backup file would: patterned stored presets and global block, IR records.
void seedImage(int count, const QByteArray &slotBytes) {
    QMutexLocker lock(&g_globalDataLock);
    for (int n = 0; n < PresetCount; ++n)
        for (int b = 0; b < PresetDeviceSize; ++b)
            GlobalData.PresetDevice[n].Data[b] = uchar(n * 3 + b * 7 + (b >> 8));
    for (int i = 0; i < 320; ++i)
        GlobalData.GlobalBlock[i] = uchar(0x5A + i);
    GlobalData.IrBackupCount = uchar(count);
    std::memcpy(GlobalData.IrBackupSlot, slotBytes.constData(), 30);
    for (int r = 0; r < 30; ++r) {
        for (int b = 0; b < 3087; ++b)
            GlobalData.IrBackup[r][b] = uchar(r * 11 + b * 5 + (b >> 9));
        std::memset(GlobalData.IrBackupName[r], 0, 15);
        const QByteArray name = r == 2 ? QByteArray("Fifteen chars!!") : "IR " + QByteArray::number(r);
        std::memcpy(GlobalData.IrBackupName[r], name.constData(), size_t(name.size()));
    }
}

std::vector<uint8_t> commandsOf(const std::vector<vu::LoggedFrame> &frames) {
    std::vector<uint8_t> cmds;
    for (const auto &f : frames)
        cmds.push_back(f.command());
    return cmds;
}

QByteArray slotList(std::initializer_list<int> slotsInOrder) {
    QByteArray b(30, '\0');
    int r = 0;
    for (int s : slotsInOrder)
        b[r++] = char(s);
    return b;
}

} // namespace

class tst_BackupFile : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void initTestCase() {
        qRegisterMetaType<std::vector<int>>();
        QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.info=false"));
    }

    void backupGathersTheFilledSlots_data() {
        QTest::addColumn<bool>("repeating");
        QTest::newRow("each answer once") << false;
        QTest::newRow("each answer twice") << true;
    }
    void backupGathersTheFilledSlots() {
        QFETCH(bool, repeating);
        LinkedUnit u(seededUnit(repeating ? std::make_shared<RepeatingUnit>() : std::make_shared<Fw>()));
        QVERIFY(u.opened);
        const QString path = m_dir.filePath("gather.gx");

        const BackupRun run = runBackup(u.sender, path);

        QVERIFY(run.irOk);
        QVERIFY(run.globalOk);
        QVERIFY(run.written);
        QVector<int> expectedProgress;
        for (int v = 1; v <= 38; ++v)
            expectedProgress << v;
        QCOMPARE(run.progress, expectedProgress);

        // Exactly one record per filled slot, planes and names byte for byte, however often the unit answers.
        QCOMPARE(int(GlobalData.IrBackupCount), 3);
        for (int r = 0; r < 3; ++r) {
            QCOMPARE(int(GlobalData.IrBackupSlot[r]), FilledSlots[r]);
            QVERIFY(bytesOf(GlobalData.IrBackup[r], 3072) == bytesOf(slotPlanes(FilledSlots[r])));
            QByteArray name(SlotNames[r]);
            name.append(QByteArray(15 - name.size(), '\0'));
            QCOMPARE(bytesOf(GlobalData.IrBackupName[r], 15), name);
        }
        QCOMPARE(bytesOf(GlobalData.GlobalBlock, 320), bytesOf(unitGlobalData()).left(320));

        // The requests: type 2 with six payload bytes for every slot and part, then type 5 with three.
        std::vector<vu::Bytes> expected;
        for (int slot = 1; slot <= 30; ++slot)
            for (int part = 1; part <= 7; ++part)
                expected.push_back(vu::makeFrame(0xAA, {2, uint8_t(slot), uint8_t(part), 0, 0, 0}));
        for (int part = 0; part < 8; ++part)
            expected.push_back(vu::makeFrame(0xAA, {5, 1, uint8_t(part)}));
        std::vector<vu::Bytes> sent;
        for (const auto &f : u.receivedWith(0xAA))
            sent.push_back(f.bytes);
        QCOMPARE(sent.size(), expected.size());
        QVERIFY(sent == expected);

        QFile file(path);
        QCOMPARE(file.size(), BackupImage::FileSize);
    }

    void silentUnitFailsAndKeepsTheEarlierFile() {
        auto fw = seededUnit();
        LinkedUnit u(fw);
        const QString path = m_dir.filePath("earlier.gx");
        const QByteArray earlier("an earlier backup of the same name");
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(earlier);
        }
        // The unit falls silent in slot 6, after two records were gathered.
        vu::Faults silent;
        silent.noReplyAfter = 40;
        u.unit->setFaults(silent);

        QElapsedTimer timer;
        timer.start();
        const BackupRun failed = runBackup(u.sender, path);
        QVERIFY(!failed.irOk);
        QVERIFY(timer.elapsed() >= FastPacing.answerTimeoutMs);
        QVERIFY(!failed.written);
        QCOMPARE(failed.progress, (QVector<int>{1, 2, 3, 4, 5}));
        QCOMPARE(QFile(path).size(), qint64(earlier.size()));
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), earlier);
        }

        // A late answer to the request that timed out does not count for the next backup, which starts
        // from an empty record list.
        u.unit->setFaults(vu::Faults());
        const BackupRun again = runBackup(u.sender, path);
        QVERIFY(again.irOk && again.globalOk && again.written);
        QCOMPARE(int(GlobalData.IrBackupCount), 3);
        QCOMPARE(QFile(path).size(), BackupImage::FileSize);
    }

    void secondTransferIsRefusedWhileOneRuns() {
        LinkedUnit u(seededUnit());
        BackupFile first(u.sender);
        first.setPacing(FastPacing);
        bool checked = false;
        connect(&first, &BackupFile::backupProgress, this, [&](int slot) {
            if (slot != 1)
                return;
            BackupFile second(u.sender);
            second.setPacing(FastPacing);
            QVERIFY(!second.exportIRData());
            int recall = 0;
            QSignalSpy refused(&second, &BackupFile::recallFailed);
            QThread *other = QThread::create([&] { recall = second.StartRecall(); });
            other->start();
            other->wait();
            delete other;
            QCOMPARE(recall, -1);
            // Nothing was sent: the window still gets an ending.
            QCOMPARE(refused.count(), 1);
            QCOMPARE(refused.at(0).at(0).toInt(), 0);
            checked = true;
        });
        QVERIFY(first.exportIRData());
        QVERIFY(checked);
        QCOMPARE(int(GlobalData.IrBackupCount), 3);
    }

    void restoreSendsTheImage_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<QByteArray>("slotBytes");
        QTest::addColumn<QVector<int>>("records"); // the records sent, in order
        QTest::addColumn<QVector<int>>("wireSlots");

        QByteArray all(30, '\0');
        QVector<int> thirty, wire30;
        for (int r = 0; r < 30; ++r) {
            all[r] = char(r + 1);
            thirty << r;
            wire30 << r;
        }
        QTest::newRow("no IR records") << 0 << all << QVector<int>{} << QVector<int>{};
        QTest::newRow("slots 1, 12, 30")
            << 3 << slotList({1, 12, 30}) << QVector<int>{0, 1, 2} << QVector<int>{0, 11, 29};
        QTest::newRow("count 31") << 31 << all << thirty << wire30;
        QTest::newRow("count 255") << 255 << all << thirty << wire30;
        QTest::newRow("slots 0 and 31 skipped")
            << 4 << slotList({0, 5, 31, 30}) << QVector<int>{1, 3} << QVector<int>{4, 29};
    }
    void restoreSendsTheImage() {
        QFETCH(int, count);
        QFETCH(QByteArray, slotBytes);
        QFETCH(QVector<int>, records);
        QFETCH(QVector<int>, wireSlots);
        auto fw = std::make_shared<Fw>();
        LinkedUnit u(fw);
        seedImage(count, slotBytes);
        std::vector<vu::Bytes> raws(PresetCount, vu::Bytes(PresetRawImageSize));
        for (int n = 0; n < PresetCount; ++n)
            QVERIFY(PackPresetImage(n, raws[size_t(n)].data()));

        const RestoreRun run = runRestore(u.sender);
        QVERIFY(u.unit->waitReceived(size_t(IrBase + 7 * records.size() + 1), 5000));

        QCOMPARE(run.result, 0);
        const int last = IrBase + 1 + 7 * records.size();
        QCOMPARE(run.maximum, last);
        std::vector<int> expectedProgress;
        for (int v = 1; v <= IrBase + 7 * records.size(); ++v)
            expectedProgress.push_back(v);
        expectedProgress.push_back(last);
        QVERIFY(run.progress == expectedProgress);

        // The stream: presets, global data, IR records, the end command; nothing else.
        const auto frames = u.unit->received();
        std::vector<uint8_t> expectedCmds(PresetFrames, 0x83);
        expectedCmds.insert(expectedCmds.end(), 8, 0xAB);
        expectedCmds.insert(expectedCmds.end(), size_t(7 * records.size()), 0xE1);
        expectedCmds.push_back(0xAC);
        QVERIFY(commandsOf(frames) == expectedCmds);
        for (const auto &f : frames)
            QVERIFY(f.crcOk);

        for (int n = 0; n < PresetCount; ++n)
            for (int k = 0; k < 8; ++k) {
                const vu::LoggedFrame &f = frames[size_t(8 * n + k)];
                const vu::Bytes expected = payloadOf({1, uint8_t(n >> 8), uint8_t(n), uint8_t(k)},
                                                     raws[size_t(n)].data() + 512 * k, 512);
                if (f.payload() != expected)
                    QFAIL(qPrintable(QStringLiteral("preset %1 packet %2").arg(n).arg(k)));
            }
        for (int part = 0; part < 8; ++part) {
            const vu::Bytes expected = part == 0
                                           ? payloadOf({5, 1, 0}, GlobalData.GlobalBlock, 320, 512 - 320 + 3)
                                           : payloadOf({5, 1, uint8_t(part)}, nullptr, 0, 515);
            QVERIFY(frames[size_t(PresetFrames + part)].payload() == expected);
        }
        for (int i = 0; i < records.size(); ++i) {
            const int r = records[i];
            const uint8_t slot = uint8_t(wireSlots[i]);
            for (int k = 1; k <= 7; ++k) {
                const vu::LoggedFrame &f = frames[size_t(IrBase + 7 * i + k - 1)];
                const vu::Bytes expected =
                    k < 7 ? payloadOf({slot, uint8_t(k)}, GlobalData.IrBackup[r] + 512 * (k - 1), 512)
                          : payloadOf({slot, 7}, reinterpret_cast<const uchar *>(GlobalData.IrBackupName[r]),
                                      15);
                QVERIFY2(f.payload() == expected,
                         qPrintable(QStringLiteral("record %1 packet %2").arg(r).arg(k)));
            }
        }
        QVERIFY(frames.back().payload() == vu::Bytes{0});

        // What the unit now holds.
        for (int n = 0; n < PresetCount; ++n)
            QVERIFY(fw->presetImage(n) == raws[size_t(n)]);
        QCOMPARE(bytesOf(fw->globalData()).left(320), bytesOf(GlobalData.GlobalBlock, 320));
        for (int i = 0; i < records.size(); ++i) {
            const int r = records[i];
            QVERIFY(bytesOf(fw->irSlot(wireSlots[i]).planes) == bytesOf(GlobalData.IrBackup[r], 3072));
            QCOMPARE(QByteArray::fromStdString(fw->irName(wireSlots[i])),
                     QByteArray(GlobalData.IrBackupName[r], int(qstrnlen(GlobalData.IrBackupName[r], 15))));
        }
    }

    void silentUnitInTheIrPhaseStillEndsTheRestore_data() {
        QTest::addColumn<int>("silentFromIrPacket");
        QTest::addColumn<int>("leftoverAck"); // acknowledgement byte left by an earlier transfer
        QTest::newRow("from the second record's fourth packet") << 7 + 3 << 0;
        QTest::newRow("from the first packet, leftover 1") << 0 << 1;
    }
    void silentUnitInTheIrPhaseStillEndsTheRestore() {
        QFETCH(int, silentFromIrPacket);
        QFETCH(int, leftoverAck);
        LinkedUnit u;
        seedImage(3, slotList({1, 12, 30}));
        m_cGlobalDataFunPro.UploadAck.store(uchar(leftoverAck));
        vu::Faults silent;
        silent.noReplyAfter = IrBase + silentFromIrPacket;
        u.unit->setFaults(silent);

        const RestoreRun run = runRestore(u.sender);
        // Every packet up to the first unanswered one is sent, then the end command.
        const int irFrames = silentFromIrPacket + 1;
        QVERIFY(u.unit->waitReceived(size_t(IrBase + irFrames + 1), 5000));

        QCOMPARE(run.result, 0);
        QCOMPARE(run.maximum, 2078);
        QCOMPARE(run.progress.back(), 2078);
        QCOMPARE(run.progress[run.progress.size() - 2],
                 IrBase + silentFromIrPacket); // one per acknowledgement
        const auto cmds = commandsOf(u.unit->received());
        QCOMPARE(int(std::count(cmds.begin(), cmds.end(), uint8_t(0xE1))), irFrames);
        QCOMPARE(cmds.back(), uint8_t(0xAC));
    }

    // A write that fails while the link still reads (a timed-out transfer, no disconnect) ends the restore
    // there: no final value, and recallFailed with the last progress reached, so the window can close its
    // overlay. Up to the end command, every frame sent is one progress value.
    void restoreStopsWhenAWriteFails_data() {
        QTest::addColumn<int>("framesTaken"); // frames the unit takes before its writes fail
        QTest::addColumn<int>("reportsTaken");
        // Preset, global-data and IR plane frames travel as 9 reports each, an IR name packet as one.
        QTest::newRow("in the presets") << 100 << 100 * 9;
        QTest::newRow("in the global data") << PresetFrames + 3 << (PresetFrames + 3) * 9;
        QTest::newRow("in the IR records") << IrBase + 7 + 2 << IrBase * 9 + 55 + 2 * 9;
        QTest::newRow("at the end command") << IrBase + 21 << IrBase * 9 + 3 * 55;
    }
    void restoreStopsWhenAWriteFails() {
        QFETCH(int, framesTaken);
        QFETCH(int, reportsTaken);
        LinkedUnit u;
        seedImage(3, slotList({1, 12, 30}));
        u.unit->clearLog();
        QSignalSpy disconnected(u.receiver, &usbReceiveThread::DeviceDisconnect);
        vu::Faults broken;
        broken.writeErrorAfter = reportsTaken;
        u.unit->setFaults(broken);

        const RestoreRun run = runRestore(u.sender);
        u.unit->setFaults(vu::Faults());

        QCOMPARE(run.result, -1);
        QCOMPARE(int(u.unit->received().size()), framesTaken);
        QVERIFY(!run.progress.empty());
        QCOMPARE(run.progress.back(), framesTaken);
        QCOMPARE(run.failures, std::vector<int>{framesTaken});
        // The link still reads: no disconnect, and the unit still answers.
        QCOMPARE(disconnected.count(), 0);
        QVERIFY(u.receiver->runFlag());
        u.receiver->RequestDeviceSystemData();
        QVERIFY(u.unit->waitReceived(framesTaken + 1, 2000));
    }

    void irTransfersRefusedWhileRestoreRuns() {
        LinkedUnit u;
        seedImage(1, slotList({4}));
        // Unanswered from the restore's first IR packet on: the restore sits in its acknowledged wait.
        vu::Faults silent;
        silent.noReplyAfter = IrBase;
        u.unit->setFaults(silent);
        QThread worker;
        BackupFile recall(u.sender);
        recall.setPacing({0.0, 3000});
        recall.moveToThread(&worker);
        int result = 1;
        connect(&worker, &QThread::started, &recall, [&] {
            result = recall.StartRecall();
            worker.quit();
        });
        worker.start();
        QVERIFY(u.unit->waitReceived(IrBase + 1, 5000));
        const QString wav = m_dir.filePath("during.wav");
        QVERIFY(IrNrFixtures::writeFile(wav, IrNrFixtures::WavBuilder().with(16, {1, 2, 3}).build()));
        QStringList files{wav};

        // Sent now, they would answer each other's acknowledgements and mix two slots on the unit.
        const bool imported = u.sender->ImportIrOrAmpData(MODULE_CAB, 31, files);
        const bool deleted = u.sender->DeleteIrOrAmpData(MODULE_CAB, 31);
        QVERIFY(worker.wait(10000));
        QVERIFY(!imported);
        QVERIFY(!deleted);
        QCOMPARE(result, 0);
        QCOMPARE(int(u.receivedWith(0xE1).size()), 1);
        QCOMPARE(int(u.receivedWith(0xE4).size()), 0);

        // Free again once the restore has ended.
        u.unit->setFaults(vu::Faults());
        QVERIFY(u.sender->DeleteIrOrAmpData(MODULE_CAB, 31));
    }

    void backupThenRestoreRoundTrips() {
        const QString path = m_dir.filePath("roundtrip.gx");
        auto source = seededUnit();
        {
            LinkedUnit u(source);
            u.receiver->RequestAllPresetData();
            QVERIFY(LinkedUnit::waitFor([] {
                return std::all_of(std::begin(presetPackNum), std::end(presetPackNum),
                                   [](int c) { return c == 8; });
            }));
            const BackupRun run = runBackup(u.sender, path);
            QVERIFY(run.irOk && run.globalOk && run.written);
        }

        auto target = std::make_shared<Fw>();
        LinkedUnit u(target); // a fresh unit and a fresh image
        QVERIFY(BackupImage::read(path));
        const RestoreRun run = runRestore(u.sender);
        QCOMPARE(run.progress.back(), 2078);
        QVERIFY(u.unit->waitReceived(IrBase + 21 + 1, 5000));

        for (int n = 0; n < PresetCount; ++n)
            QVERIFY2(target->presetImage(n) == source->presetImage(n), qPrintable(QString::number(n)));
        for (int s = 0; s < 30; ++s) {
            QCOMPARE(target->irSlot(s).filled, source->irSlot(s).filled);
            QVERIFY(target->irSlot(s).planes == source->irSlot(s).planes);
            QCOMPARE(target->irName(s), source->irName(s));
        }
        QVERIFY(target->globalData() == source->globalData());
    }
};

QTEST_GUILESS_MAIN(tst_BackupFile)
#include "tst_backupfile.moc"
