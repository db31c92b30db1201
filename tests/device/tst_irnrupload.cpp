// The user IR and NR slot transfers against the virtual unit: frames as the unit receives them, what its
// slots hold afterwards, the acknowledged wait and its faults.

#include "irnrfixtures.h"
#include "linkedunit.h"

#include "backupfile.h"
#include "cglobaldatafunpro.h"
#include "cwavfile.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <cmath>
#include <memory>
#include <vector>

using namespace IrNrFixtures;

namespace {

QByteArray toQ(const vu::Bytes &b) {
    return QByteArray(reinterpret_cast<const char *>(b.data()), int(b.size()));
}

// The length is stored low byte first and counts the command byte and the payload, so a plane
// packet gives 1 + 2 + 512 = 515.
int lengthField(const vu::LoggedFrame &f) {
    return f.bytes[2] | (f.bytes[3] << 8);
}

// Plane p of 512 consecutive words starting at first: byte i is bits shift..shift + 7 of word first + i.
QByteArray plane(const std::vector<quint32> &words, int first, int shift) {
    QByteArray out(512, '\0');
    for (int i = 0; i < 512; ++i)
        out[i] = char((words[size_t(first + i)] >> shift) & 0xFF);
    return out;
}

// The six IR planes of 1,024 sample words, most significant byte first, as the unit should hold them.
QByteArray irPlanes(const std::vector<quint32> &words) {
    // Each half of 512 words gives its planes for shifts 16, 8 and 0 before the next half starts,
    // 6 * 512 = 3,072 bytes in total. Bits 24 to 31 are ignored, and so are words from 1,024 on,
    // so a longer vector may be passed.
    QByteArray out;
    for (int half = 0; half < 2; ++half)
        for (int shift : {16, 8, 0})
            out += plane(words, 512 * half, shift);
    return out;
}

QByteArray name(const char *text, int width) {
    QByteArray n(text);
    // Bytes gained by resize() are uninitialised, so the loop writes the zeros itself. A text
    // longer than width is cut to it, and the loop then does nothing.
    n.resize(width);
    for (int i = int(qstrlen(text)); i < width; ++i)
        n[i] = '\0';
    return n;
}

} // namespace

// The cases share one linked unit, so each depends on init() to undo the faults, time-out and
// acknowledgement byte of the case before. init() does not empty the slots, so a case can rely
// only on what it has written there itself.
class tst_IrNrUpload : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase() { m_lu.reset(); }
    void init();

    void irUploadSendsPlanesAndName();
    void slotTable_data();
    void slotTable();
    void wavShapesReachSlotBitExact_data();
    void wavShapesReachSlotBitExact();
    void nrUploads_data();
    void nrUploads();
    void badFilesRefusedUnsent_data();
    void badFilesRefusedUnsent();
    void emptyListSucceedsUnsent();
    void silenceFromPacket3FailsAfterTimeout();
    void acknowledgementFaults_data();
    void acknowledgementFaults();
    void secondTransferRefusedWhileOneRuns();
    void deleteIrSendsZerosEmptyAndClear();
    void deleteNrSendsZerosAndEmpty();
    void deleteReportsItsLastWrite();

private:
    // Returns an empty path when the file could not be written.
    QString file(const QByteArray &bytes, const QString &fileName) {
        const QString p = m_dir.filePath(fileName);
        return writeFile(p, bytes) ? p : QString();
    }

    QTemporaryDir m_dir;
    // One unit for all cases: opening and closing the link costs a read time-out each time.
    std::unique_ptr<LinkedUnit> m_lu;
};

void tst_IrNrUpload::initTestCase() {
    QVERIFY(m_dir.isValid());
    m_lu = std::make_unique<LinkedUnit>();
    QVERIFY(m_lu->opened);
}

void tst_IrNrUpload::init() {
    // Let answers still on their way from the previous case arrive before anything is cleared.
    QVERIFY(LinkedUnit::waitFor([this] { return m_lu->unit->pendingReports() == 0; }, 2000));
    // The unit having no report pending does not yet mean that the host has taken in the last one.
    // The pause gives it time; otherwise a late acknowledgement could overwrite the zero stored
    // below.
    QThread::msleep(20);
    m_lu->unit->setFaults(vu::Faults());
    m_lu->unit->clearLog();
    // -1 matches no packet number, which turns off this fault and the next.
    m_lu->firmware->setUploadSilentFrom(-1);
    m_lu->firmware->setUploadWrongAck(-1, 0);
    // acknowledgementFaults() shortens this wait to 300 ms, which would otherwise carry over to
    // later cases.
    m_lu->sender->setIrNrAckTimeout(usbSendThread::IrNrAckTimeoutMs);
    m_cGlobalDataFunPro.UploadAck.store(0);
}

void tst_IrNrUpload::irUploadSendsPlanesAndName() {
    LinkedUnit &lu = *m_lu;
    // Distinct bytes in every plane, and the word 0x123456 at position 7 of each half.
    std::vector<quint32> words(1024);
    WavBuilder wav;
    wav.bits = 24;
    for (int i = 0; i < 1024; ++i) {
        // The terms run into each other once one passes 255, which does not matter because the
        // stored word is itself the expected value. The mask keeps the 24 bits of a sample. For i
        // = 1 the word is 0x080F20.
        words[size_t(i)] =
            (quint32(i * 7 + 1) << 16 | quint32(i * 13 + 2) << 8 | quint32(i * 29 + 3)) & 0xFFFFFF;
        if (i % 512 == 7)
            words[size_t(i)] = 0x123456;
        wav.samples.append(words[size_t(i)]);
    }
    // The slot name ends at the first dot, so this file has to arrive as "Rock", not "Rock.room".
    QStringList files{file(wav.build(), "Rock.room.wav")};
    m_cGlobalDataFunPro.UploadAck.store(9);

    QVERIFY(lu.sender->ImportIrOrAmpData(MODULE_CAB, 31, files)); // CAB type 32: slot 0

    const auto frames = lu.unit->received();
    QCOMPARE(int(frames.size()), 7);
    const QByteArray planes = irPlanes(words);
    for (int k = 1; k <= 7; ++k) {
        const vu::LoggedFrame &f = frames[size_t(k - 1)];
        QVERIFY(f.crcOk);
        QCOMPARE(int(f.command()), int(CmdIrUpload));
        // 18 is made up of the command, the slot, the packet number and the 15 bytes of the name.
        QCOMPARE(lengthField(f), k < 7 ? 515 : 18);
        const QByteArray payload = toQ(f.payload());
        QCOMPARE(int(uchar(payload[0])), 0);
        QCOMPARE(int(uchar(payload[1])), k);
        QCOMPARE(payload.mid(2), k < 7 ? planes.mid(512 * (k - 1), 512) : name("Rock", 15));
    }
    // The word 0x123456 is spread over the first three frames, at byte 7 behind the two header
    // bytes. These literal values pin the plane order without irPlanes(), so a mistake shared by
    // the helper and the upload would show.
    QCOMPARE(int(uchar(toQ(frames[0].payload())[2 + 7])), 0x12);
    QCOMPARE(int(uchar(toQ(frames[1].payload())[2 + 7])), 0x34);
    QCOMPARE(int(uchar(toQ(frames[2].payload())[2 + 7])), 0x56);

    const auto slot = lu.firmware->irSlot(0);
    QVERIFY(slot.filled);
    QCOMPARE(toQ(slot.planes), planes);
    QCOMPARE(QString::fromStdString(lu.firmware->irName(0)), QStringLiteral("Rock"));
    // The import clears the byte after its last packet too, so neither the 9 stored above nor the
    // last packet number remains. A delete leaves its 7 there.
    QCOMPARE(int(m_cGlobalDataFunPro.UploadAck.load()), 0);
}

void tst_IrNrUpload::slotTable_data() {
    QTest::addColumn<int>("module");
    QTest::addColumn<int>("typeIndex");
    QTest::addColumn<int>("slot"); // -1: refused

    // CAB indexes 31 to 60 map to slots 0 to 29, and AMP indexes 55 to 64 to slots 0 to 9. The
    // rows take both ends of each range and the nearest index outside it.
    QTest::newRow("CAB 31") << int(MODULE_CAB) << 31 << 0;
    QTest::newRow("CAB 60") << int(MODULE_CAB) << 60 << 29;
    QTest::newRow("CAB 30") << int(MODULE_CAB) << 30 << -1;
    QTest::newRow("CAB 61") << int(MODULE_CAB) << 61 << -1;
    QTest::newRow("CAB 0") << int(MODULE_CAB) << 0 << -1;
    QTest::newRow("AMP 55") << int(MODULE_AMP) << 55 << 0;
    QTest::newRow("AMP 64") << int(MODULE_AMP) << 64 << 9;
    QTest::newRow("AMP 65, past the unit's NR slots") << int(MODULE_AMP) << 65 << -1;
    QTest::newRow("AMP 84") << int(MODULE_AMP) << 84 << -1;
    QTest::newRow("AMP 54") << int(MODULE_AMP) << 54 << -1;
    QTest::newRow("AMP with a CAB index") << int(MODULE_AMP) << 40 << -1;
    QTest::newRow("CAB with an AMP index") << int(MODULE_CAB) << 70 << -1;
    // Index 40 is in the CAB range, so this row is refused for its module alone, and so is the
    // next one with index 31.
    QTest::newRow("DRIVE") << 2 << 40 << -1;
    QTest::newRow("module 255") << 255 << 31 << -1;
}

void tst_IrNrUpload::slotTable() {
    QFETCH(int, module);
    QFETCH(int, typeIndex);
    QFETCH(int, slot);
    LinkedUnit &lu = *m_lu;
    const bool ir = module == MODULE_CAB;
    // The same contents are accepted in the rows that have a slot, so a refusal can only come from
    // the module or the index.
    const QByteArray content = ir ? WavBuilder().with(16, {1, 2, 3}).build() : ampFile({5, 6, 7});
    QStringList files{file(content, ir ? "a.wav" : "a.amp")};

    QCOMPARE(lu.sender->ImportIrOrAmpData(uchar(module), uchar(typeIndex), files), slot >= 0);
    QCOMPARE(lu.sender->DeleteIrOrAmpData(uchar(module), uchar(typeIndex)), slot >= 0);

    const auto frames = lu.unit->received();
    if (slot < 0) {
        QCOMPARE(int(frames.size()), 0);
        return;
    }
    // An IR import takes 7 frames, and its delete 7 more plus the slot clear. For NR it is 5
    // frames each way.
    QCOMPARE(int(frames.size()), ir ? 7 + 7 + 1 : 5 + 5);
    for (const auto &f : frames)
        QCOMPARE(int(f.payload().at(0)), slot);
}

void tst_IrNrUpload::wavShapesReachSlotBitExact_data() {
    QTest::addColumn<QByteArray>("wav");

    QVector<quint32> ramp; // 1,200 frames of changing values
    // 1,200 samples are more than the 1,024 words a slot takes, so the upload also has to stop at
    // the right place. The product wraps modulo 2^32, which varies the high bits as well as the
    // low ones.
    for (int i = 0; i < 1200; ++i)
        ramp.append(quint32(i * 0x9E3779B1u));
    auto mono = [&](quint16 bits, quint32 rate = 44100, quint16 tag = 1) {
        WavBuilder w;
        w.with(bits, ramp);
        w.rate = rate;
        w.formatTag = tag;
        return w;
    };
    QVector<quint32> floats;
    // Every third sample is scaled by 1.5 and passes 1.0 near the peaks of the sine: at i = 156 it
    // is about 1.5.
    for (int i = 0; i < 1200; ++i)
        floats.append(floatBits(float(std::sin(i * 0.01)) * (i % 3 == 0 ? 1.5f : 0.8f)));

    QTest::newRow("8-bit") << mono(8).build();
    QTest::newRow("16-bit") << mono(16).build();
    QTest::newRow("24-bit") << mono(24).build();
    QTest::newRow("32-bit integer") << mono(32).build();
    WavBuilder f = mono(32, 44100, 3);
    f.samples = floats;
    QTest::newRow("32-bit float, beyond full scale too") << f.build();
    QTest::newRow("48 kHz") << mono(24, 48000).build();
    QTest::newRow("88.2 kHz") << mono(16, 88200).build();
    QTest::newRow("96 kHz") << mono(24, 96000).build();
    WavBuilder stereo = mono(16);
    stereo.channels = 2;
    QTest::newRow("stereo") << stereo.build();
    WavBuilder ext = mono(32, 48000, 0xFFFE);
    ext.extensionSize = 22;
    QTest::newRow("extensible integer") << ext.build();
    // build() has already produced the bytes of the previous row, so changing ext here leaves that
    // row as it was.
    ext.subFormat = 3;
    ext.samples = floats;
    ext.listBeforeFmt = true;
    QTest::newRow("extensible float after a LIST chunk") << ext.build();
    WavBuilder late = mono(24);
    late.dataBeforeFmt = true;
    QTest::newRow("data before fmt") << late.build();
    // 0x8000 and 0x7FFF are the lowest and highest 16-bit samples. With only three samples, the
    // comparison also covers how the remaining 1,021 words are filled.
    QTest::newRow("short file") << WavBuilder().with(16, {0x8000, 0x7FFF, 1}).build();
}

void tst_IrNrUpload::wavShapesReachSlotBitExact() {
    QFETCH(QByteArray, wav);
    LinkedUnit &lu = *m_lu;
    const QString path = file(wav, "shape.wav");
    // The reader's own result (its conversions are tested with it); the upload must carry it unchanged.
    std::vector<quint32> words(2048, 0xDEADBEEF);
    CWavFile reader;
    QVERIFY(reader.OpenIRFile(QFile::encodeName(path)));
    QVERIFY(reader.GetIRData(words.data(), 4));
    QStringList files{path};

    // Index 43 is slot 12, away from the slot 0 that most other cases write to.
    QVERIFY(lu.sender->ImportIrOrAmpData(MODULE_CAB, 31 + 12, files));

    const auto slot = lu.firmware->irSlot(12);
    QVERIFY(slot.filled);
    QCOMPARE(toQ(slot.planes), irPlanes(words));
    QCOMPARE(QString::fromStdString(lu.firmware->irName(12)), QStringLiteral("shape"));
}

void tst_IrNrUpload::nrUploads_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<bool>("container");

    QVector<quint32> curve;
    // For i = 1 the word is 0x81020305. The four bytes grow at different rates, so planes sent in
    // the wrong order give different data.
    for (int i = 0; i < 512; ++i)
        curve.append(quint32(i) * 0x01020305u + 0x80000000u);
    QTest::newRow(".amp") << ampFile(curve) << "ABCDEFGHIJKLMNOPQRST.x.amp" << false;
    QByteArray data;
    // i * 31 alone repeats every 256 bytes and would make the 20 data packets identical. Adding i
    // / 512 sets them apart: packet 1 starts with 0, packet 2 with 1.
    for (int i = 0; i < 10240; ++i)
        data.append(char(i * 31 + i / 512));
    QTest::newRow("container") << sampleContainer(data, "meta", QByteArray("vorelda", 8))
                               << "ABCDEFGHIJKLMNOPQRST.x.bin" << true;
    // The 100 bytes past 10,240 must not be sent. The file name has no extension, so the container
    // has to be recognised without one.
    QTest::newRow("container longer than the buffer")
        << sampleContainer(data + QByteArray(100, '\x7F')) << "ABCDEFGHIJKLMNOPQRST" << true;
}

void tst_IrNrUpload::nrUploads() {
    QFETCH(QByteArray, content);
    QFETCH(QString, fileName);
    QFETCH(bool, container);
    LinkedUnit &lu = *m_lu;
    QStringList files{file(content, fileName)};

    QVERIFY(lu.sender->ImportIrOrAmpData(MODULE_AMP, 55 + 3, files));

    // The data the unit must hold: the curve's words most significant plane first, or the container's
    // data bytes in stored order.
    QByteArray expected;
    if (container) {
        // The offset of 8 skips the four letters found and the four bytes behind them. mid()
        // limits the result to 20 packets of 512 bytes, which drops the surplus of the longer
        // container.
        expected = content.mid(content.indexOf("data", 40) + 8, 10240);
    } else {
        // The file stores its words low byte first. Splitting 512 of them gives four planes, 2,048
        // bytes.
        std::vector<quint32> words(512);
        for (int i = 0; i < 512; ++i)
            words[size_t(i)] = qFromLittleEndian<quint32>(content.constData() + 4 * i);
        for (int shift : {24, 16, 8, 0})
            expected += plane(words, 0, shift);
    }
    // Either 20 data packets or 4 planes, plus one packet for the name.
    const int packets = container ? 21 : 5;
    const auto frames = lu.unit->received();
    QCOMPARE(int(frames.size()), packets);
    for (int k = 1; k <= packets; ++k) {
        const vu::LoggedFrame &f = frames[size_t(k - 1)];
        QCOMPARE(int(f.command()), int(CmdNrUpload));
        const QByteArray payload = toQ(f.payload());
        QCOMPARE(int(uchar(payload[0])), 3);
        QCOMPARE(int(uchar(payload[1])), k);
        // Container packets have a third header byte with the total number of packets, 21, which
        // moves the data from offset 2 to 3.
        const int at = container ? 3 : 2;
        if (container)
            QCOMPARE(int(uchar(payload[2])), 21);
        if (k < packets) {
            QCOMPARE(lengthField(f), 1 + at + 512);
            QCOMPARE(payload.mid(at), expected.mid(512 * (k - 1), 512));
        } else {
            // An NR name takes 16 bytes, one more than an IR name. The 20 letters of the file name
            // are cut to fill it, with no terminating zero.
            QCOMPARE(lengthField(f), 1 + at + 16);
            QCOMPARE(payload.mid(at), QByteArray("ABCDEFGHIJKLMNOP"));
        }
    }
    const auto slot = lu.firmware->nrSlot(3);
    QVERIFY(slot.filled);
    QCOMPARE(slot.container, container);
    // A curve covers only the first 2,048 bytes of the slot, so the comparison stops at what was
    // sent.
    QCOMPARE(toQ(slot.planes).left(expected.size()), expected);
    QCOMPARE(QString::fromStdString(slot.name), QStringLiteral("ABCDEFGHIJKLMNOP"));
}

void tst_IrNrUpload::badFilesRefusedUnsent_data() {
    QTest::addColumn<int>("module");
    QTest::addColumn<QByteArray>("content"); // a null array: no such file

    const QByteArray good = WavBuilder().with(16, {1, 2, 3}).build();
    // Starts from a file that is accepted as it stands, so a refusal comes from what the row
    // changes.
    auto wav = [](auto change) {
        WavBuilder w;
        w.with(16, {1, 2, 3});
        change(w);
        return w.build();
    };
    QTest::newRow("missing") << int(MODULE_CAB) << QByteArray();
    QTest::newRow("empty") << int(MODULE_CAB) << QByteArray("");
    QTest::newRow("31 bytes") << int(MODULE_CAB) << good.left(31);
    QTest::newRow("no WAVE") << int(MODULE_CAB) << wav([](WavBuilder &w) { w.waveTag = "WAVX"; });
    QTest::newRow("12 bits") << int(MODULE_CAB) << wav([](WavBuilder &w) { w.bits = 12; });
    QTest::newRow("22,050 Hz") << int(MODULE_CAB) << wav([](WavBuilder &w) { w.rate = 22050; });
    QTest::newRow("0 channels") << int(MODULE_CAB) << wav([](WavBuilder &w) { w.channels = 0; });
    QTest::newRow("3 channels") << int(MODULE_CAB) << wav([](WavBuilder &w) { w.channels = 3; });
    // Only the size is wrong here: the same format tag with an extension of 22 bytes is accepted
    // in wavShapesReachSlotBitExact().
    QTest::newRow("extension size 5") << int(MODULE_CAB) << wav([](WavBuilder &w) {
        w.with(32, {1, 2, 3});
        w.formatTag = 0xFFFE;
        w.extensionSize = 5;
    });
    QTest::newRow("container, length off by one")
        << int(MODULE_CAB) << sampleContainer(floatData({0.5f}), "meta", QByteArray("vorelkn", 8), 1);
    QTest::newRow("amp checksum off by one") << int(MODULE_AMP) << ampFile({1, 2, 3}, 1);
    QTest::newRow("amp trailer") << int(MODULE_AMP) << ampFile({1, 2, 3}, 0, "2.1");
    QTest::newRow("a WAV as NR") << int(MODULE_AMP) << good;
}

void tst_IrNrUpload::badFilesRefusedUnsent() {
    QFETCH(int, module);
    QFETCH(QByteArray, content);
    LinkedUnit &lu = *m_lu;
    // isNull() tells "no such file" from a file without any bytes, which does get written and has
    // to be refused too.
    QStringList files{content.isNull() ? m_dir.filePath("none.wav") : file(content, "bad.wav")};

    // 31 and 55 are the first valid indexes of their modules, which leaves the file as the only
    // reason to refuse.
    QVERIFY(!lu.sender->ImportIrOrAmpData(uchar(module), module == MODULE_CAB ? 31 : 55, files));
    QVERIFY(!lu.unit->waitReceived(1, 50));
}

void tst_IrNrUpload::emptyListSucceedsUnsent() {
    LinkedUnit &lu = *m_lu;
    QStringList none;
    // Even with nothing to send, the import clears the acknowledgement byte and reports success.
    m_cGlobalDataFunPro.UploadAck.store(4);
    QVERIFY(lu.sender->ImportIrOrAmpData(MODULE_CAB, 40, none));
    QCOMPARE(int(m_cGlobalDataFunPro.UploadAck.load()), 0);
    QVERIFY(!lu.unit->waitReceived(1, 50));
}

// Waits the real 5,000 ms.
void tst_IrNrUpload::silenceFromPacket3FailsAfterTimeout() {
    LinkedUnit &lu = *m_lu;
    lu.firmware->setUploadSilentFrom(3);
    const QString path = file(WavBuilder().with(16, {1, 2, 3}).build(), "a.wav");
    // The second entry shows that a failure ends the whole list: 3 frames in total mean that it
    // was not begun.
    QStringList files{path, path};

    QElapsedTimer timer;
    timer.start();
    QVERIFY(!lu.sender->ImportIrOrAmpData(MODULE_CAB, 31, files));
    QVERIFY(timer.elapsed() >= usbSendThread::IrNrAckTimeoutMs);

    // A fourth frame would mean that packet 3 was repeated or that packet 4 went out without an
    // acknowledgement.
    QVERIFY(!lu.unit->waitReceived(4, 100));
    const auto frames = lu.unit->received();
    QCOMPARE(int(frames.size()), 3);
    QCOMPARE(int(frames.back().payload().at(1)), 3);
    QCOMPARE(int(m_cGlobalDataFunPro.UploadAck.load()), 0); // cleared for packet 3, never acknowledged
}

void tst_IrNrUpload::acknowledgementFaults_data() {
    QTest::addColumn<int>("silentFrom");
    QTest::addColumn<int>("wrongAckPacket");
    QTest::addColumn<int>("replyDelayMs");
    QTest::addColumn<int>("leftoverAck");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("sent");

    // With the wait cut to 300 ms.
    QTest::newRow("wrong number for packet 2") << -1 << 2 << 0 << 0 << false << 2;
    // The wait ends after 300 ms, but the answer comes after 600, when the call has already
    // returned. init() holds the next row back until it has arrived.
    QTest::newRow("answer later than the wait") << -1 << -1 << 600 << 0 << false << 1;
    QTest::newRow("answer late but in time") << -1 << -1 << 40 << 0 << true << 7;
    // The stored 1 is the very number packet 1 waits for, and the unit stays silent. If the byte
    // were not cleared before sending, the old 1 would pass for an answer and packet 2 would
    // follow.
    QTest::newRow("number left from before") << 1 << -1 << 0 << 1 << false << 1;
}

void tst_IrNrUpload::acknowledgementFaults() {
    QFETCH(int, silentFrom);
    QFETCH(int, wrongAckPacket);
    QFETCH(int, replyDelayMs);
    QFETCH(int, leftoverAck);
    QFETCH(bool, ok);
    QFETCH(int, sent);
    LinkedUnit &lu = *m_lu;
    lu.sender->setIrNrAckTimeout(300);
    lu.firmware->setUploadSilentFrom(silentFrom);
    lu.firmware->setUploadWrongAck(wrongAckPacket, wrongAckPacket + 1);
    vu::Faults faults;
    faults.replyDelayMs = replyDelayMs;
    lu.unit->setFaults(faults);
    m_cGlobalDataFunPro.UploadAck.store(uchar(leftoverAck));
    QStringList files{file(WavBuilder().with(16, {1, 2, 3}).build(), "a.wav")};

    QCOMPARE(lu.sender->ImportIrOrAmpData(MODULE_CAB, 31, files), ok);
    // Asking for one frame more than expected gives a stray packet 100 ms to show up before the
    // exact count is taken.
    QVERIFY(!lu.unit->waitReceived(size_t(sent) + 1, 100));
    QCOMPARE(int(lu.unit->received().size()), sent);
}

void tst_IrNrUpload::secondTransferRefusedWhileOneRuns() {
    LinkedUnit &lu = *m_lu;
    vu::Faults faults;
    faults.replyDelayMs = 20; // so the first wait processes events
    lu.unit->setFaults(faults);
    QStringList files{file(WavBuilder().with(16, {1, 2, 3}).build(), "a.wav")};
    // Stays -1 if the timer does not fire during the transfer, so the later check for 0 also
    // proves that the attempts were made. An attempt that is accepted adds its own value: 1 for
    // the import, 2 for the delete, 4 for the restore.
    int inner = -1;
    // A zero timer fires when events are next processed. That happens inside the wait of the
    // import below, so these calls are nested in a running transfer.
    QTimer::singleShot(0, [&] {
        QStringList again = files;
        inner = lu.sender->ImportIrOrAmpData(MODULE_CAB, 32, again) ? 1 : 0;
        inner += lu.sender->DeleteIrOrAmpData(MODULE_CAB, 32) ? 2 : 0;
        // Nor may a restore start: its IR phase would wait on the same acknowledgement byte.
        BackupFile recall(lu.sender);
        recall.setPacing({0.0, 300});
        int recalled = 1;
        std::unique_ptr<QThread> worker(QThread::create([&] { recalled = recall.StartRecall(); }));
        worker->start();
        // The thread uses recall and recalled, which end with this function, so it has to finish
        // first.
        worker->wait();
        inner += recalled == 0 ? 4 : 0;
    });

    QVERIFY(lu.sender->ImportIrOrAmpData(MODULE_CAB, 31, files));
    QCOMPARE(inner, 0);
    // Index 32 would be slot 1, so 7 frames that all name slot 0 show that nothing was sent for
    // the nested calls.
    const auto frames = lu.unit->received();
    QCOMPARE(int(frames.size()), 7);
    for (const auto &f : frames)
        QCOMPARE(int(f.payload().at(0)), 0);
    // Free again once the transfer has ended.
    QVERIFY(lu.sender->DeleteIrOrAmpData(MODULE_CAB, 32));
}

void tst_IrNrUpload::deleteIrSendsZerosEmptyAndClear() {
    LinkedUnit &lu = *m_lu;
    // Index 36 is slot 5. It starts with non-zero data and another name, so the zeros and "Empty"
    // found later come from the delete.
    lu.firmware->setIrSlot(5, vu::Bytes(6 * 512, 0x5A), "Old");

    QVERIFY(lu.sender->DeleteIrOrAmpData(MODULE_CAB, 36));

    // The slot clear is not answered, so the delete can return before the unit has received the
    // eighth frame.
    QVERIFY(lu.unit->waitReceived(8, 1000));
    const auto frames = lu.unit->received();
    QCOMPARE(int(frames.size()), 8);
    for (int k = 1; k <= 7; ++k) {
        const vu::LoggedFrame &f = frames[size_t(k - 1)];
        QCOMPARE(int(f.command()), int(CmdIrUpload));
        QCOMPARE(lengthField(f), k < 7 ? 515 : 18);
        const QByteArray payload = toQ(f.payload());
        QCOMPARE(payload.left(2), QByteArray::fromHex("05") + char(k));
        QCOMPARE(payload.mid(2), k < 7 ? QByteArray(512, '\0') : name("Empty", 15));
    }
    QCOMPARE(int(frames[7].command()), int(CmdIrSlotClear));
    QCOMPARE(toQ(frames[7].payload()), QByteArray::fromHex("05"));
    QCOMPARE(int(m_cGlobalDataFunPro.UploadAck.load()), 7);

    // The slot stops counting as filled only once the clear has been carried out. Its zeroed
    // planes and the name "Empty" stay readable after that.
    QVERIFY(LinkedUnit::waitFor([&] { return !lu.firmware->irSlot(5).filled; }, 1000));
    QCOMPARE(toQ(lu.firmware->irSlot(5).planes), QByteArray(6 * 512, '\0'));
    QCOMPARE(QString::fromStdString(lu.firmware->irName(5)), QStringLiteral("Empty"));
}

void tst_IrNrUpload::deleteNrSendsZerosAndEmpty() {
    LinkedUnit &lu = *m_lu;
    // 0xFFFFFFFF puts a non-zero byte into each of the four planes, so the zeros of the delete
    // make a difference in every one.
    QStringList files{file(ampFile({0xFFFFFFFF, 7}), "Curve.amp")};
    QVERIFY(lu.sender->ImportIrOrAmpData(MODULE_AMP, 64, files));
    lu.unit->clearLog();

    QVERIFY(lu.sender->DeleteIrOrAmpData(MODULE_AMP, 64));

    // An NR delete ends with the name packet. A sixth frame would be a slot clear, which belongs
    // to IR slots only.
    QVERIFY(!lu.unit->waitReceived(6, 100));
    const auto frames = lu.unit->received();
    QCOMPARE(int(frames.size()), 5);
    for (int k = 1; k <= 5; ++k) {
        const vu::LoggedFrame &f = frames[size_t(k - 1)];
        QCOMPARE(int(f.command()), int(CmdNrUpload));
        QCOMPARE(lengthField(f), k < 5 ? 515 : 19);
        const QByteArray payload = toQ(f.payload());
        QCOMPARE(payload.left(2), QByteArray::fromHex("09") + char(k));
        QCOMPARE(payload.mid(2), k < 5 ? QByteArray(512, '\0') : name("EMPTY", 16));
    }
    const auto slot = lu.firmware->nrSlot(9);
    // The delete sends four planes, but the whole slot of 20 * 512 bytes has to read as zero.
    QCOMPARE(toQ(slot.planes), QByteArray(20 * 512, '\0'));
    QCOMPARE(QString::fromStdString(slot.name), QStringLiteral("EMPTY"));
}

void tst_IrNrUpload::deleteReportsItsLastWrite() {
    LinkedUnit &lu = *m_lu;
    // Count the writes of a whole delete, then fail only the last one: the slot clear, which is not answered.
    QVERIFY(lu.sender->DeleteIrOrAmpData(MODULE_CAB, 31));
    const int perDelete = int(lu.unit->rawWrites().size());
    vu::Faults faults;
    // The packets that wait for an acknowledgement still get through, so the false result can only
    // come from the write of the clear.
    faults.writeErrorAfter = perDelete - 1; // counted from here
    lu.unit->setFaults(faults);

    QVERIFY(!lu.sender->DeleteIrOrAmpData(MODULE_CAB, 31));
    // Both deletes sent their 7 packets, but only the clear of the first one reached the unit.
    QCOMPARE(int(lu.receivedWith(CmdIrUpload).size()), 2 * 7);
    QCOMPARE(int(lu.receivedWith(CmdIrSlotClear).size()), 1);
}

// The timer and the event processing during the waits need an application object, though no GUI.
QTEST_GUILESS_MAIN(tst_IrNrUpload)
#include "tst_irnrupload.moc"
