// The HID path of the link as the editor uses it: packing, faults, close, threads.
#include "linkfixture.h"

#include <QtTest>

#include <atomic>
#include <thread>

using namespace linktest;

class tst_HidLink : public QObject {
    Q_OBJECT

    std::shared_ptr<vu::Unit> unit;

    // The editor's own unit, opened by its fixed ids.
    bool openEditorUnit(MyLibusb &link) {
        unit = vu::attach(hidIdentity(MyLibusb::EditorProductId, MyLibusb::EditorRelease));
        return link.Open(MyLibusb::UnitVendorId, MyLibusb::EditorProductId, MyLibusb::EditorRelease, nullptr,
                         false) == 1;
    }

private slots:
    void init() {
        vu::reset();
        unit.reset();
    }

    void packing_data() {
        QTest::addColumn<int>("length");
        QTest::newRow("nothing") << 0;
        QTest::newRow("9 bytes") << 9;
        QTest::newRow("63 bytes") << 63;
        QTest::newRow("64 bytes") << 64;
        QTest::newRow("126 bytes") << 126;
        QTest::newRow("521 bytes") << 521;
    }
    void packing() {
        QFETCH(int, length);
        MyLibusb link;
        QVERIFY(openEditorUnit(link));
        const vu::Bytes msg = pattern(length);
        QVERIFY(link.HID_Write(msg.data(), length, 500));

        const std::vector<vu::Bytes> reports = unit->rawWrites();
        QCOMPARE(int(reports.size()), (length + 62) / 63);
        vu::Bytes joined;
        for (size_t r = 0; r < reports.size(); ++r) {
            const vu::Bytes &rep = reports[r];
            QCOMPARE(int(rep.size()), 64);
            const int count = std::min(63, length - int(r) * 63);
            QCOMPARE(int(rep[0]), count);
            joined.insert(joined.end(), rep.begin() + 1, rep.begin() + 1 + count);
            for (int i = 1 + count; i < 64; ++i)
                QCOMPARE(int(rep[size_t(i)]), 0);
        }
        QCOMPARE(joined, msg);
    }

    void writeFaultStopsTheRest_data() {
        QTest::addColumn<bool>("shortWrite");
        QTest::newRow("short write") << true;
        QTest::newRow("write error") << false;
    }
    void writeFaultStopsTheRest() {
        QFETCH(bool, shortWrite);
        MyLibusb link;
        QVERIFY(openEditorUnit(link));
        vu::Faults f;
        (shortWrite ? f.shortWriteAfter : f.writeErrorAfter) = 1;
        unit->setFaults(f);
        const vu::Bytes msg = pattern(4 * 63);
        QVERIFY(!link.HID_Write(msg.data(), int(msg.size()), 500));
        QCOMPARE(int(unit->rawWrites().size()), 2); // the first went, the second was refused, no third

        // A write error does not close the link.
        unit->setFaults({});
        QVERIFY(link.hidHandle);
        QVERIFY(link.HID_Write(msg.data(), 9, 500));
    }

    void readReturnsOneReport() {
        MyLibusb link;
        QVERIFY(openEditorUnit(link));
        uint8_t buf[64] = {};
        QCOMPARE(link.HID_Read(buf, 20), 0);
        unit->sendFrame(0x01, {1, 2, 3});
        QCOMPARE(link.HID_Read(buf, 500), 64);
        const vu::Bytes frame = vu::makeFrame(0x01, {1, 2, 3});
        QCOMPARE(int(buf[0]), int(frame.size()));
        QCOMPARE(vu::Bytes(buf + 1, buf + 1 + frame.size()), frame);
    }

    void readErrorClosesTheLink_data() {
        QTest::addColumn<bool>("unplug");
        QTest::newRow("read error") << false;
        QTest::newRow("unit unplugged") << true;
    }
    void readErrorClosesTheLink() {
        QFETCH(bool, unplug);
        MyLibusb link;
        QVERIFY(openEditorUnit(link));
        if (unplug) {
            vu::detach(unit);
        } else {
            vu::Faults f;
            f.readErrorAfter = 0;
            unit->setFaults(f);
        }
        uint8_t buf[64];
        QCOMPARE(link.HID_Read(buf, 100), -1);
        QVERIFY(!link.hidHandle);
        const vu::Bytes msg = pattern(9);
        QVERIFY(!link.HID_Write(msg.data(), 9, 500));
        QVERIFY(!link.AutoWrite(msg.data(), 9, 500));
        QCOMPARE(link.HID_Read(buf, 10), 0);
        link.Close(); // closing again does nothing
        QCOMPARE(vu::apiMisuse(), 0);
    }

    // The reader's close on a read error runs while another thread writes; the writer must
    // never reach a handle that is being or has been closed.
    void closeOnReadErrorWhileWriting() {
        for (int round = 0; round < 30; ++round) {
            vu::reset();
            MyLibusb link;
            QVERIFY(openEditorUnit(link));
            std::atomic<bool> started{false};
            std::thread writer([&] {
                const vu::Bytes msg = pattern(521);
                started = true;
                while (link.HID_Write(msg.data(), int(msg.size()), 500)) {
                }
            });
            while (!started)
                std::this_thread::yield();
            vu::Faults f;
            f.readErrorAfter = 0;
            unit->setFaults(f);
            uint8_t buf[64];
            QCOMPARE(link.HID_Read(buf, 100), -1);
            writer.join();
        }
        QCOMPARE(vu::apiMisuse(), 0);
    }

    void threadsNeverInterleave() {
        MyLibusb link;
        QVERIFY(openEditorUnit(link));
        constexpr int PerThread = 60;
        auto writeFrames = [&](uint8_t cmd) {
            // 521 bytes: length 515, a command and 514 payload bytes.
            const vu::Bytes frame = vu::makeFrame(cmd, vu::Bytes(514, cmd));
            QCOMPARE(int(frame.size()), 521);
            for (int i = 0; i < PerThread; ++i)
                link.HID_Write(frame.data(), int(frame.size()), 500);
        };
        std::thread a(writeFrames, uint8_t(0x21));
        std::thread b(writeFrames, uint8_t(0x42));
        a.join();
        b.join();
        const std::vector<vu::LoggedFrame> got = unit->received();
        QCOMPARE(int(got.size()), 2 * PerThread);
        for (const vu::LoggedFrame &f : got) {
            QVERIFY(f.crcOk);
            QCOMPARE(f.payload(), vu::Bytes(514, f.command()));
        }
    }

    void failedInitOpensNothing_data() {
        QTest::addColumn<bool>("hidFails");
        QTest::addColumn<bool>("usbFails");
        QTest::newRow("hid_init") << true << false;
        QTest::newRow("libusb_init") << false << true;
    }
    void failedInitOpensNothing() {
        QFETCH(bool, hidFails);
        QFETCH(bool, usbFails);
        vu::attach(hidIdentity(MyLibusb::EditorProductId, MyLibusb::EditorRelease));
        vu::setInitFails(hidFails, usbFails);
        {
            MyLibusb link;
            QCOMPARE(link.Open(MyLibusb::UnitVendorId, MyLibusb::EditorProductId, MyLibusb::EditorRelease,
                               nullptr, false),
                     0);
            QVERIFY(!link.hidHandle);
        }
        QCOMPARE(vu::apiMisuse(), 0);
    }

    void deviceAddressOfHidUnit() {
        MyLibusb link;
        QCOMPARE(int(link.GetDeviceAddress()), 255);
        QVERIFY(openEditorUnit(link));
        QCOMPARE(int(link.GetDeviceAddress()), 255);
    }
};

QTEST_GUILESS_MAIN(tst_HidLink)
#include "tst_hidlink.moc"
