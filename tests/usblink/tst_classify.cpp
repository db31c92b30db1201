// Device tables of both builds: the kind of (vendor, product, release), and Open by ids.
#include "linkfixture.h"

#include <QtTest>

#include <libusb.h>

using namespace linktest;

class tst_Classify : public QObject {
    Q_OBJECT

private slots:
    void init() { vu::reset(); }

    void table_data() {
        QTest::addColumn<int>("vid");
        QTest::addColumn<int>("pid");
        QTest::addColumn<int>("release");
        QTest::addColumn<int>("editorKind");
        QTest::addColumn<int>("updaterKind");
        QTest::newRow("5750/200") << 0x0483 << 0x5750 << 200 << 1 << 1;
        QTest::newRow("5750/202") << 0x0483 << 0x5750 << 202 << 3 << 3;
        QTest::newRow("5703/202") << 0x0483 << 0x5703 << 202 << 4 << 4;
        QTest::newRow("5703/200") << 0x0483 << 0x5703 << 200 << 0 << 5;
        QTest::newRow("5706/200 editor's unit") << 0x0483 << 0x5706 << 200 << 5 << 0;
        QTest::newRow("5708/512 bulk") << 0x0483 << 0x5708 << 512 << 0 << 6;
        QTest::newRow("1412/200 bulk") << 0x0483 << 0x1412 << 200 << 6 << 0;
        QTest::newRow("1512/200") << 0x0483 << 0x1512 << 200 << 7 << 7;
        QTest::newRow("1522/200") << 0x0483 << 0x1522 << 200 << 8 << 8;
        QTest::newRow("5750/0x0200 is not 200") << 0x0483 << 0x5750 << 0x0200 << 0 << 0;
        QTest::newRow("5750/0x0202 is not 202") << 0x0483 << 0x5750 << 0x0202 << 0 << 0;
        QTest::newRow("other vendor") << 0x0484 << 0x5750 << 200 << 0 << 0;
    }

    void table() {
        QFETCH(int, vid);
        QFETCH(int, pid);
        QFETCH(int, release);
        QFETCH(int, editorKind);
        QFETCH(int, updaterKind);
        const int kind = MYLIBUSB_UPDATER_BUILD ? updaterKind : editorKind;
        QCOMPARE(int(MyLibusb::classify(uint16_t(vid), uint16_t(pid), uint16_t(release))), kind);

        // Open by ids takes a unit with exactly these ids, as its kind says.
        vu::Identity id = kind == DEVICE_TYPE_6 ? bulkIdentity(uint16_t(pid), uint16_t(release))
                                                : hidIdentity(uint16_t(pid), uint16_t(release));
        id.vendorId = uint16_t(vid);
        vu::attach(id);
        MyLibusb link;
        QCOMPARE(link.Open(uint16_t(vid), uint16_t(pid), uint16_t(release), nullptr, false), kind ? 1 : 0);
        QCOMPARE(int(link.deviceType), kind);
        QCOMPARE(bool(link.hidHandle), kind != 0 && kind != DEVICE_TYPE_6);
        QCOMPARE(bool(link.usbHandle), kind == DEVICE_TYPE_6);
        if (kind) {
            QCOMPARE(int(link.vendorId), vid);
            QCOMPARE(int(link.productId), pid);
        }
    }

    void kindsAboveEightAreNoUnit() {
        MyLibusb link;
        link.deviceType = VorelDeviceType(9);
        const uint8_t b[1] = {0};
        uint8_t buf[64];
        QVERIFY(!link.AutoWrite(b, 1, 10));
        QCOMPARE(link.AutoRead(buf, 10), 0);
        QCOMPARE(link.RequestVersion_PC2MCU(9), 0);
        QCOMPARE(link.RequestVersion_MCU2PC(buf, 64, 9), 0);
    }

    void noMatchingDevice() {
        vu::attach(hidIdentity(0x1234, 200));
        MyLibusb link;
        QCOMPARE(link.Open(0x0483, 0x5750, 200, nullptr, false), 0);
        vu::setListFails(true);
        vu::attach(hidIdentity(0x5750, 200));
        QCOMPARE(link.Open(0x0483, 0x5750, 200, nullptr, false), 0);
    }

    // A device whose descriptor cannot be read is passed over; when it is the last one and
    // nothing was opened, the walk's result is the libusb error code.
    void unreadableDescriptor_data() {
        QTest::addColumn<bool>("lastFails");
        QTest::addColumn<int>("result");
        QTest::newRow("last device") << true << int(LIBUSB_ERROR_IO);
        QTest::newRow("first device") << false << 1;
    }
    void unreadableDescriptor() {
        QFETCH(bool, lastFails);
        QFETCH(int, result);
        vu::Faults broken;
        broken.descriptorFails = true;
        auto first = vu::attach(hidIdentity(lastFails ? 0x1111 : 0x5750, 200));
        auto last = vu::attach(hidIdentity(0x5750, 200));
        (lastFails ? last : first)->setFaults(broken);
        MyLibusb link;
        QCOMPARE(link.Open(0x0483, 0x5750, 200, nullptr, false), result);
    }
};

QTEST_GUILESS_MAIN(tst_Classify)
#include "tst_classify.moc"
