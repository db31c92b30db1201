// The frame writer: the CRC behind the payload, the whole frame in one write, the result; and the send
// thread and the restore frames, which need nothing but a writer.
#include <QtTest>

#include <vector>

#include "deviceframe.h"
#include "framewriter.h"
#include "mylibusb.h"
#include "restoreframe.h"
#include "usbsendthread.h"
#include "virtualunit.h"

namespace {

vu::Bytes pattern(int size) {
    vu::Bytes bytes(size_t(size), 0);
    for (int i = 0; i < size; ++i)
        bytes[size_t(i)] = uint8_t(i * 7 + 3);
    return bytes;
}

// One editor unit on the bus and the link opened on it.
struct OpenedUnit {
    OpenedUnit() {
        vu::reset();
        unit = vu::attach(
            {MyLibusb::UnitVendorId, MyLibusb::EditorProductId, MyLibusb::EditorRelease, vu::Transport::Hid});
        opened = link.Open(MyLibusb::UnitVendorId, MyLibusb::EditorProductId, MyLibusb::EditorRelease,
                           nullptr, false) == 1;
    }
    ~OpenedUnit() {
        link.Close();
        vu::reset();
    }
    std::shared_ptr<vu::Unit> unit;
    MyLibusb link;
    bool opened = false;
};

} // namespace

class tst_FrameWriter : public QObject {
    Q_OBJECT
private slots:
    // Frames of one report, of a report boundary either side, and of a whole data block.
    void writesTheCompletedFrame_data() {
        QTest::addColumn<int>("payloadSize");
        QTest::newRow("no payload") << 0;
        QTest::newRow("fills one report") << 63 - DeviceFrame::Overhead - 1;
        QTest::newRow("one byte into the second report") << 63 - DeviceFrame::Overhead;
        QTest::newRow("a data block with its numbers") << 4 + 512;
    }

    void writesTheCompletedFrame() {
        QFETCH(int, payloadSize);
        OpenedUnit u;
        QVERIFY(u.opened);
        const vu::Bytes payload = pattern(payloadSize);
        std::vector<uint8_t> frame(size_t(DeviceFrame::frameSize(payloadSize)), 0);
        std::copy(payload.begin(), payload.end(), DeviceFrame::start(frame.data(), 0xA5, payloadSize));

        const FrameWriter writer(&u.link);
        QVERIFY(writer.write(frame.data()));

        const vu::Bytes expected = vu::makeFrame(0xA5, payload);
        QCOMPARE(vu::Bytes(frame.begin(), frame.end()), expected); // the CRC stored in the caller's buffer
        const auto received = u.unit->received();
        QCOMPARE(received.size(), size_t(1));
        QVERIFY(received[0].crcOk);
        QCOMPARE(received[0].bytes, expected);
    }

    // No link, or a link that is not open: false, and nothing reaches the unit.
    void reportsAFailedWrite() {
        OpenedUnit u;
        uint8_t frame[DeviceFrame::frameSize(1)] = {};
        DeviceFrame::start(frame, 0xA7, 1)[0] = 5;
        QVERIFY(!FrameWriter(nullptr).write(frame));
        MyLibusb closed;
        QVERIFY(!FrameWriter(&closed).write(frame));
        QVERIFY(u.unit->received().empty());
    }

    // The send thread's direct frames and a restore frame go out through the writer they are given.
    void sendersNeedOnlyAWriter() {
        OpenedUnit u;
        QVERIFY(u.opened);
        FrameWriter writer(&u.link);
        usbSendThread sender(&writer);
        QCOMPARE(sender.writer(), &writer);
        const uchar preset = 5;
        QVERIFY(sender.SendDataToMcuUint8(CmdPresetRequest, &preset, 1));
        RestoreFrame restore;
        const vu::Bytes plane = pattern(RestoreFrame::BlockSize);
        restore.setIrPlane(2, 1, plane.data());
        QVERIFY(restore.write(&writer));
        QVERIFY(!restore.write(nullptr));

        const auto received = u.unit->received();
        QCOMPARE(received.size(), size_t(2));
        QCOMPARE(received[0].bytes, vu::makeFrame(CmdPresetRequest, {preset}));
        vu::Bytes irPayload(2 + plane.size());
        irPayload[0] = 2; // slot
        irPayload[1] = 1; // packet
        std::copy(plane.begin(), plane.end(), irPayload.begin() + 2);
        QCOMPARE(received[1].bytes, vu::makeFrame(CmdIrUpload, irPayload));
    }
};

QTEST_GUILESS_MAIN(tst_FrameWriter)
#include "tst_framewriter.moc"
