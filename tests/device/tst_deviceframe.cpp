// The frame codec and the receive object's side of it: CRC, reassembly of frames from the
// unit's input reports, and the two start-up requests as they reach the unit.
#include <QSignalSpy>
#include <QtTest>

#include "deviceframe.h"
#include "mylibusb.h"
#include "usbreceivethread.h"
#include "virtualunit.h"

namespace {

// The frame takes AA 55, two length bytes with the low one first, the command, the payload and two
// CRC bytes. The length counts command plus payload, so a 3-byte payload gives length 4 and 10
// bytes in all.
QByteArray frame(uint8_t cmd, const QByteArray &payload) {
    const vu::Bytes f = vu::makeFrame(cmd, vu::Bytes(payload.begin(), payload.end()));
    return QByteArray(reinterpret_cast<const char *>(f.data()), int(f.size()));
}

QByteArray hex(const char *text) {
    return QByteArray::fromHex(text);
}

// CRC-16/GSM one bit at a time, as its definition reads.
uint16_t bitwiseCrc(const uint8_t *data, int size) {
    // The register starts at zero and is inverted at the end, so empty data yields 0xFFFF.
    uint16_t crc = 0;
    for (int i = 0; i < size; ++i) {
        // The byte enters at the top of the register because bits are taken highest first. With
        // crc 0 and byte 0x80 the register is 0x8000; the first step finds the top bit set, shifts
        // it out and leaves 0x1021.
        crc ^= uint16_t(data[i] << 8);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x8000) ? uint16_t((crc << 1) ^ 0x1021) : uint16_t(crc << 1);
    }
    return uint16_t(~crc);
}

} // namespace

using Frames = QList<QByteArray>;

class tst_DeviceFrame : public QObject {
    Q_OBJECT
private slots:
    // 0xCE3C is the standard check value of CRC-16/GSM for this text. It anchors the polynomial,
    // start value and inversion independently of the bitwise helper above.
    void crcCheckValue() {
        const QByteArray text("123456789");
        QCOMPARE(DeviceFrame::crc16(reinterpret_cast<const uint8_t *>(text.constData()), text.size()),
                 uint16_t(0xCE3C));
    }

    // The CRC takes eight bytes a step: every length and alignment must give the bitwise result.
    void crcMatchesBitwiseDefinition() {
        // The nine spare bytes leave room for sizes beyond MaxFrameSize even at the largest
        // offset: at offset 7 the loop still reaches MaxFrameSize + 2.
        QByteArray data(DeviceFrame::MaxFrameSize + 9, 0);
        // A fixed seed makes a failure repeatable. The unsigned product wraps modulo 2^32, and
        // bits 16 to 23 are taken because the low bits of such a generator repeat after short
        // periods.
        quint32 seed = 12345;
        for (char &c : data) {
            seed = seed * 1103515245u + 12345u;
            c = char(seed >> 16);
        }
        const auto *bytes = reinterpret_cast<const uint8_t *>(data.constData());
        // Eight start offsets cover the possible positions relative to an eight-byte step, and
        // size 0 covers the empty input.
        for (int offset = 0; offset < 8; ++offset)
            for (int size = 0; size + offset <= data.size(); ++size)
                QCOMPARE(DeviceFrame::crc16(bytes + offset, size), bitwiseCrc(bytes + offset, size));
    }

    void completeMatchesReference() {
        // complete() gets no size, so it has to find the end from the length field: 4 puts the CRC
        // in bytes 8 and 9. The rest of the 16-byte buffer is spare.
        uint8_t buf[16] = {0xAA, 0x55, 0x04, 0x00, 0x42, 0x01, 0x02, 0x03};
        DeviceFrame::complete(buf);
        const QByteArray expected = frame(0x42, hex("010203"));
        QCOMPARE(QByteArray(reinterpret_cast<char *>(buf), 10), expected);
    }

    // Each row: the data of consecutive input reports; the frames applied, in order.
    void extract_data() {
        QTest::addColumn<Frames>("reports");
        QTest::addColumn<Frames>("applied");
        QTest::addColumn<int>("left"); // bytes still waiting afterwards

        // Sizes on the wire are 7 more than the payload: a has 12 bytes, b 47, c 7 and big 522.
        const QByteArray a = frame(0x55, hex("0102030405"));
        const QByteArray b = frame(0x66, QByteArray(40, '\x11'));
        const QByteArray c = frame(0x77, QByteArray());
        const QByteArray big = frame(0xA5, QByteArray(515, '\x5A')); // a 512-byte packet with its numbers

        QTest::newRow("one frame") << Frames{a} << Frames{a} << 0;
        QTest::newRow("split over two reports") << Frames{a.left(6), a.mid(6)} << Frames{a} << 0;
        // The first report ends after AA 55 06, so the high length byte is not there yet and the
        // size must not be worked out from what follows in memory.
        QTest::newRow("split inside the length") << Frames{a.left(3), a.mid(3)} << Frames{a} << 0;
        QTest::newRow("end of one and start of the next")
            << Frames{a + b.left(10), b.mid(10)} << Frames{a, b} << 0;
        // A lone AA at the end may be the first half of a header. Discarding it along with the
        // zeros before it would lose the frame.
        QTest::newRow("AA ends a report, 55 starts the next")
            << Frames{QByteArray(3, '\0') + a.left(1), a.mid(1)} << Frames{a} << 0;
        QTest::newRow("three frames in one report") << Frames{a + b + c} << Frames{a, b, c} << 0;
        // Byte 6 is the second payload byte; 0x02 becomes 0x0A and the stored CRC no longer fits.
        // The length is intact, so this row tests the CRC check alone.
        QByteArray flipped = a;
        flipped[6] = char(flipped[6] ^ 0x08);
        QTest::newRow("flipped bit dropped, good frame behind applied")
            << Frames{flipped + b} << Frames{b} << 0;
        QTest::newRow("zero padding discarded")
            << Frames{a + QByteArray(63 - a.size(), '\0')} << Frames{a} << 0;
        QTest::newRow("bytes before the header") << Frames{hex("0102AA03") + a} << Frames{a} << 0;
        QTest::newRow("largest frame over nine reports") << [&] {
            Frames parts;
            // mid() shortens the last piece by itself: eight parts of 63 bytes make 504, and the
            // ninth carries the remaining 18.
            for (int i = 0; i < big.size(); i += 63)
                parts << big.mid(i, 63);
            return parts;
        }() << Frames{big} << 0;
        // AA 55 FF FF would wait for 65,541 bytes; as a false header it costs only itself.
        QTest::newRow("false header with a huge length skipped")
            << Frames{hex("AA55FFFF") + a} << Frames{a} << 0;
        // The length is written low byte first, as in a real frame, and is one more than the
        // largest accepted value. This pins the comparison at its edge, where the row before is
        // far beyond it.
        QTest::newRow("false header just above the bound")
            << Frames{hex("AA55") + QByteArray(1, char((DeviceFrame::MaxLength + 1) & 0xFF)) +
                      QByteArray(1, char((DeviceFrame::MaxLength + 1) >> 8)) + a}
            << Frames{a} << 0;
        // The 20 bytes of b must stay in the buffer, since the rest of the frame can only be
        // joined to them there.
        QTest::newRow("frame still arriving is kept") << Frames{a + b.left(20)} << Frames{a} << 20;
        // Length 0x10 claims 22 bytes, which enclose the whole of a and six zeros. When that CRC
        // fails, the search has to resume inside the claimed range; skipping all 22 bytes would
        // lose a.
        QTest::newRow("good frame inside a rejected one")
            << Frames{hex("AA551000") + a + QByteArray(20, '\0')} << Frames{a} << 0;
    }

    void extract() {
        QFETCH(Frames, reports);
        QFETCH(Frames, applied);
        QFETCH(int, left);
        // One buffer lives across the reports, as extract() takes used bytes off it and leaves an
        // unfinished frame for the next append. The callback copies its frame at once because the
        // pointer it gets is not kept valid by anything here.
        QByteArray buffer;
        Frames got;
        for (const QByteArray &r : reports) {
            buffer.append(r);
            DeviceFrame::extract(buffer, [&](const uint8_t *f) {
                got << QByteArray(reinterpret_cast<const char *>(f),
                                  DeviceFrame::length(f) + DeviceFrame::Overhead);
            });
        }
        QCOMPARE(got, applied);
        QCOMPARE(buffer.size(), left);
    }

    // Byte 0 of a HID report is no frame data; other kinds of link read nothing.
    void analysisDataByKind_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("count");
        QTest::newRow("HID kind 5") << int(DEVICE_TYPE_5) << 2;
        QTest::newRow("no unit") << int(DEVICE_TYPE_NONE) << 0;
        QTest::newRow("unknown kind") << 9 << 0;
    }

    void analysisDataByKind() {
        QFETCH(int, kind);
        QFETCH(int, count);
        MyLibusb link;
        // The link is not opened; setting the kind directly is enough to choose how AnalysisData
        // treats the report.
        link.deviceType = VorelDeviceType(kind);
        usbReceiveThread receiver(&link);
        QSignalSpy spy(&receiver, &usbReceiveThread::SendDataToUi);
        const QByteArray data = frame(0x55, hex("01")) + frame(0x66, hex("02"));
        QByteArray report(64, '\0');
        report[0] = char(0xAA); // byte 0 is skipped whatever it holds
        // The replaced range is as long as the new data, so the report stays at 64 bytes: byte 0,
        // 16 bytes of frames and 47 zeros.
        report.replace(1, data.size(), data);
        receiver.AnalysisData(reinterpret_cast<uint8_t *>(report.data()), 64);
        QCOMPARE(spy.count(), count);
        // The rows that expect no signal must not index into the empty spy.
        if (count) {
            QCOMPARE(spy.at(0).at(0).toInt(), 0x55);
            QCOMPARE(spy.at(1).at(0).toInt(), 0x66);
        }
        // A report of one byte carries nothing.
        receiver.AnalysisData(reinterpret_cast<uint8_t *>(report.data()), 1);
        QCOMPARE(spy.count(), count);
    }

    void startupRequestsOnTheWire() {
        vu::reset();
        auto unit = vu::attach(
            {MyLibusb::UnitVendorId, MyLibusb::EditorProductId, MyLibusb::EditorRelease, vu::Transport::Hid});
        MyLibusb link;
        QCOMPARE(link.Open(MyLibusb::UnitVendorId, MyLibusb::EditorProductId, MyLibusb::EditorRelease,
                           nullptr, false),
                 1);
        usbReceiveThread receiver(&link);
        receiver.RequestDeviceSystemData();
        receiver.RequestAllPresetData();
        const auto frames = unit->received();
        QCOMPARE(frames.size(), size_t(2));
        // The CRC covers length, command and payload and is sent high byte first. In the second
        // frame the bitwise loop over 01 00 E0 ends at 0xCA1E, inverted 0x35E1, hence 35 E1.
        QCOMPARE(frames[0].bytes, (vu::Bytes{0xAA, 0x55, 0x03, 0x00, 0x00, 0x00, 0x00, 0x11, 0x2D}));
        QCOMPARE(frames[1].bytes, (vu::Bytes{0xAA, 0x55, 0x01, 0x00, 0xE0, 0x35, 0xE1}));
        link.Close();
        vu::reset();
    }

    // A lost unit ends the read loop with one DeviceDisconnect(true) and no further read.
    void readErrorStopsTheLoop() {
        vu::reset();
        auto unit = vu::attach(
            {MyLibusb::UnitVendorId, MyLibusb::EditorProductId, MyLibusb::EditorRelease, vu::Transport::Hid});
        MyLibusb link;
        QCOMPARE(link.Open(MyLibusb::UnitVendorId, MyLibusb::EditorProductId, MyLibusb::EditorRelease,
                           nullptr, false),
                 1);
        usbReceiveThread receiver(&link);
        QSignalSpy lost(&receiver, &usbReceiveThread::DeviceDisconnect);
        QSignalSpy reports(&receiver, &usbReceiveThread::SendDataToUi);
        // The frame is queued before the fault is set, so the one read that succeeds has something
        // to deliver.
        unit->sendFrame(0x55, {0x01});
        vu::Faults f;
        f.readErrorAfter = 1;
        unit->setFaults(f);
        // The flag has to be raised before the call. ReadThread() then runs here in the test's own
        // thread, so the spies are complete when it returns.
        receiver.setRunFlag(true);
        receiver.ReadThread(); // returns once the read fails
        QCOMPARE(reports.count(), 1);
        QCOMPARE(lost.count(), 1);
        QCOMPARE(lost.at(0).at(0).toBool(), true);
        // The test never lowers the flag, so the loop itself must have done it.
        QVERIFY(!receiver.runFlag());
        vu::reset();
    }
};

// The test needs an application object but no GUI. The .moc include that follows is required
// because the Q_OBJECT class is declared in a .cpp.
QTEST_GUILESS_MAIN(tst_DeviceFrame)
#include "tst_deviceframe.moc"
