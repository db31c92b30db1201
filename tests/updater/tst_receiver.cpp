// The boot-loader link's read side: how reads become frames and handshake flags.

#include "deviceframe.h"
#include "usbreceivethread.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

using Bytes = QVector<uint8_t>;

// The length is sent low byte first and counts the command and payload; the CRC is sent high byte
// first and covers everything after AA 55. A one-byte payload gives the length bytes 02 00 and a
// frame of 8 bytes.
Bytes frame(uint8_t cmd, const Bytes &payload) {
    Bytes f{0xAA, 0x55, uint8_t(payload.size() + 1), uint8_t((payload.size() + 1) >> 8), cmd};
    f += payload;
    const uint16_t crc = DeviceFrame::crc16(f.data() + 2, f.size() - 2);
    f << uint8_t(crc >> 8) << uint8_t(crc);
    return f;
}

// One read as the link delivers it: a leading byte the scanner skips, then the bytes.
Bytes read(const Bytes &data, int padTo = 0) {
    // padTo includes this leading byte: a 10-byte frame read with padTo 64 gets 53 zeros after it.
    // With 0 nothing is added.
    Bytes r{0x3F};
    r += data;
    while (r.size() < padTo)
        r << 0;
    return r;
}

} // namespace

// The tests call AnalysisData() directly on a receiver built with a null argument and never start
// it as a thread, so signals and flags can be checked as soon as the call returns.
class tst_Receiver : public QObject {
    Q_OBJECT

private slots:
    // QSignalSpy copies signal arguments through Qt's metatype system, so the type has to be
    // registered before a spy records it.
    void initTestCase() { qRegisterMetaType<Bytes>("QVector<uint8_t>"); }

    void fixedFramesCarryTheirCrc() {
        // The enter, query and reset frames as the boot loader knows them.
        QCOMPARE(frame(0xAA, {0x00}), (Bytes{0xAA, 0x55, 0x02, 0x00, 0xAA, 0x00, 0xE0, 0x22}));
        QCOMPARE(frame(0x00, {0x00}), (Bytes{0xAA, 0x55, 0x02, 0x00, 0x00, 0x00, 0x12, 0x97}));
        QCOMPARE(frame(0xFF, {0x00}), (Bytes{0xAA, 0x55, 0x02, 0x00, 0xFF, 0x00, 0x11, 0x68}));
    }

    void readsBecomeFrames_data() {
        QTest::addColumn<QList<Bytes>>("reads");
        QTest::addColumn<QList<Bytes>>("frames"); // each emission starts with its frame
        const Bytes ack = frame(0x22, {0x01, 0x40, 0x00});
        const Bytes other = frame(0x24, {0x01, 0x00, 0x07});
        Bytes bad = ack;
        // Flipping every bit of the last byte guarantees a CRC that differs from the right one.
        bad.last() ^= 0xFF;
        QTest::newRow("frame and padding") << QList<Bytes>{read(ack, 64)} << QList<Bytes>{ack};
        QTest::newRow("two frames in one read")
            << QList<Bytes>{read(ack + other)} << QList<Bytes>{ack, other};
        // Both parts pass through read(), so the second also begins with 0x3F; the scanner has to
        // drop that byte before joining the parts, or it would land inside the frame.
        QTest::newRow("split after AA 55")
            << QList<Bytes>{read(ack.mid(0, 2)), read(ack.mid(2))} << QList<Bytes>{ack};
        QTest::newRow("split after AA")
            << QList<Bytes>{read(Bytes{0x13} + ack.mid(0, 1)), read(ack.mid(1))} << QList<Bytes>{ack};
        // Only AA 55 and one length byte: the scanner must wait, not read past the buffer.
        QTest::newRow("length bytes not there yet")
            << QList<Bytes>{read(ack.mid(0, 3)), read(ack.mid(3, 1)), read(ack.mid(4))} << QList<Bytes>{ack};
        // AA and 55 both occur in the junk but not next to each other, so they must not be taken
        // for a frame start.
        QTest::newRow("junk before the frame")
            << QList<Bytes>{read(Bytes{0x01, 0xAA, 0x02, 0x55} + ack)} << QList<Bytes>{ack};
        QTest::newRow("wrong CRC still emitted") << QList<Bytes>{read(bad)} << QList<Bytes>{bad};
        // A read of one byte brings no frame data, and the read after it must still be parsed
        // normally.
        QTest::newRow("only the leading byte") << QList<Bytes>{Bytes{0x00}, read(ack)} << QList<Bytes>{ack};
    }

    void readsBecomeFrames() {
        QFETCH(QList<Bytes>, reads);
        QFETCH(QList<Bytes>, frames);
        usbReceiveThread r(nullptr);
        QSignalSpy spy(&r, &usbReceiveThread::SendDataToUi);
        for (const Bytes &b : reads)
            r.AnalysisData(b.data(), b.size());
        QCOMPARE(spy.size(), frames.size());
        for (int i = 0; i < frames.size(); ++i) {
            const Bytes got = spy.at(i).at(0).value<Bytes>();
            // Only the front is compared, since an emission may hold more bytes than the frame
            // itself.
            QCOMPARE(got.mid(0, frames[i].size()), frames[i]);
        }
    }

    void framesCarryTheSerialOfTheirRead() {
        usbReceiveThread r(nullptr);
        QSignalSpy spy(&r, &usbReceiveThread::SendDataToUi);
        const Bytes ack = frame(0x22, {0x01, 0x40, 0x00});
        // The first read ends after the command byte, five bytes into a ten-byte frame, so nothing
        // can be emitted until the second. The serial noted between the two must be lower than the
        // emitted one, which ties the frame to the read that completed it.
        const Bytes first = read(ack.mid(0, 5)), second = read(ack.mid(5));
        r.AnalysisData(first.data(), first.size());
        const quint64 before = r.readSerial();
        r.AnalysisData(second.data(), second.size());
        QCOMPARE(spy.size(), 1);
        QVERIFY(spy.at(0).at(1).toULongLong() > before);
    }

    void handshakeFlags_data() {
        QTest::addColumn<Bytes>("reply");
        QTest::addColumn<bool>("query");
        QTest::addColumn<bool>("erase");
        // 55 payload bytes make a 62-byte frame, 63 with the leading byte, so it just fits one
        // 64-byte read.
        QTest::newRow("query answer") << frame(0x01, Bytes(55, 0x41)) << true << false;
        QTest::newRow("erase done") << frame(0x32, {0x01}) << false << true;
        // Same command as the row above; only the payload byte, 0 instead of 1, keeps the erase
        // flag down.
        QTest::newRow("erase failed") << frame(0x32, {0x00}) << false << false;
        QTest::newRow("other reply") << frame(0x22, {0x01}) << false << false;
    }

    void handshakeFlags() {
        QFETCH(Bytes, reply);
        QFETCH(bool, query);
        QFETCH(bool, erase);
        usbReceiveThread r(nullptr);
        // The flags and the reply code are globals that outlive the receiver, so a flag raised by
        // one row would otherwise still be set in the next. The code must be set before the
        // analysis, as it decides which command counts as the erase reply.
        ReceiveCmd = false;
        ReceiveCmd2 = false;
        EraseReplyCode = 0x32;
        const Bytes b = read(reply, 64);
        r.AnalysisData(b.data(), b.size());
        QCOMPARE(ReceiveCmd.load(), query);
        QCOMPARE(ReceiveCmd2.load(), erase);
    }
};

QTEST_GUILESS_MAIN(tst_Receiver)
#include "tst_receiver.moc"
