// The bulk path of the link: pieces, the resend rule, the endpoint scan, the claimed
// interface, opening faults. Built in both variants.
#include "linkfixture.h"

#include <QtTest>

#include <libusb.h>

using namespace linktest;

// Test data columns travel in a QVariant, which needs these types declared as metatypes before
// addColumn() and QFETCH use them.
Q_DECLARE_METATYPE(std::vector<int>)
Q_DECLARE_METATYPE(std::vector<vu::Endpoint>)

class tst_BulkLink : public QObject {
    Q_OBJECT

    std::shared_ptr<vu::Unit> unit;

    // Attaches the unit and opens it by its own ids, returning Open()'s result. The unit stays in
    // the member so that a test can read its log or set faults. Faults that must strike during
    // opening need the unit attached by hand, as openFaults() does.
    int openBulk(MyLibusb &link, const vu::Identity &id) {
        unit = vu::attach(id);
        return link.Open(0x0483, id.productId, id.release, nullptr, false);
    }

private slots:
    // Runs before each data row too, so no unit or fault carries over. The second line drops the
    // pointer to the last unit; it is the shared_ptr's own reset.
    void init() {
        vu::reset();
        unit.reset();
    }

    void pieces_data() {
        QTest::addColumn<int>("length");
        // An empty message counts as written: the call returns true and no transfer goes out, as
        // (0 + 511) / 512 = 0.
        QTest::newRow("nothing") << 0;
        QTest::newRow("9 bytes") << 9;
        QTest::newRow("512 bytes") << 512;
        // One byte over a piece: (513 + 511) / 512 = 2, and the second piece carries 1 byte and
        // 511 zeros.
        QTest::newRow("513 bytes") << 513;
        QTest::newRow("1100 bytes") << 1100;
    }
    void pieces() {
        QFETCH(int, length);
        MyLibusb link;
        QCOMPARE(openBulk(link, ownBulkIdentity()), 1);
        const vu::Bytes msg = pattern(length);
        QVERIFY(link.BULK_Write(msg.data(), length, 100));
        const std::vector<vu::Bytes> pieces = unit->rawWrites();
        QCOMPARE(int(pieces.size()), (length + 511) / 512);
        for (size_t p = 0; p < pieces.size(); ++p) {
            QCOMPARE(int(pieces[p].size()), 512);
            // Message bytes in this piece; the rest must be zeros. For 1100 bytes the third piece
            // has 1100 - 1024 = 76 of them and 436 zeros.
            const int count = std::min(512, length - int(p) * 512);
            QCOMPARE(vu::Bytes(pieces[p].begin(), pieces[p].begin() + count),
                     vu::Bytes(msg.begin() + long(p) * 512, msg.begin() + long(p) * 512 + count));
            QCOMPARE(vu::Bytes(pieces[p].begin() + count, pieces[p].end()),
                     vu::Bytes(size_t(512 - count), 0));
        }
    }

    // Each entry: one OUT transfer that moves that many bytes and then times out.
    void resendRule_data() {
        QTest::addColumn<std::vector<int>>("timeouts");
        QTest::addColumn<bool>("result");
        QTest::addColumn<std::vector<int>>("transfers"); // bytes offered per transfer
        QTest::newRow("completes") << std::vector<int>{} << true << std::vector<int>{512};
        // 100 of 512 bytes move before the time-out, so the next transfer offers the remaining
        // 412.
        QTest::newRow("part, then the rest") << std::vector<int>{100} << true << std::vector<int>{512, 412};
        // A time-out that moved nothing ends the write as failed, with no second try; progress is
        // what earns a resend.
        QTest::newRow("nothing moved") << std::vector<int>{0} << false << std::vector<int>{512};
        QTest::newRow("part, then nothing")
            << std::vector<int>{100, 0} << false << std::vector<int>{512, 412};
        // The remainder shrinks with every part: 512 - 100 = 412, then 412 - 200 = 212.
        QTest::newRow("two parts, then the rest")
            << std::vector<int>{100, 200} << true << std::vector<int>{512, 412, 212};
    }
    void resendRule() {
        QFETCH(std::vector<int>, timeouts);
        QFETCH(bool, result);
        QFETCH(std::vector<int>, transfers);
        MyLibusb link;
        QCOMPARE(openBulk(link, ownBulkIdentity()), 1);
        vu::Faults f;
        f.bulkOutTimeouts = timeouts;
        unit->setFaults(f);
        const vu::Bytes msg = pattern(512);
        QCOMPARE(link.BULK_Write(msg.data(), 512, 1), result);
        // The log holds the bytes offered, not the bytes moved: a transfer cut off after 100 still
        // appears with its full 512.
        const std::vector<vu::Bytes> sent = unit->rawWrites();
        QCOMPARE(int(sent.size()), int(transfers.size()));
        for (size_t i = 0; i < sent.size(); ++i) {
            QCOMPARE(int(sent[i].size()), transfers[i]);
            // Each resend carries the rest of the piece from where the last one stopped.
            QCOMPARE(sent[i], vu::Bytes(msg.end() - transfers[i], msg.end()));
        }
    }

    void endpointScan_data() {
        QTest::addColumn<std::vector<vu::Endpoint>>("endpoints");
        QTest::addColumn<int>("in");
        QTest::addColumn<int>("out");
#if MYLIBUSB_UPDATER_BUILD
        const int presetIn = 0x04, presetOut = 0x03;
#else
        const int presetIn = 0, presetOut = 0;
#endif
        QTest::newRow("one pair") << std::vector<vu::Endpoint>{{0x81, 2}, {0x01, 2}} << 0x81 << 0x01;
        // The scan does not stop at the first match: for each direction the last bulk endpoint in
        // the list wins.
        QTest::newRow("later overwrites earlier")
            << std::vector<vu::Endpoint>{{0x01, 2}, {0x81, 2}, {0x02, 2}, {0x82, 2}} << 0x82 << 0x02;
        QTest::newRow("interrupt not recorded")
            << std::vector<vu::Endpoint>{{0x81, 2}, {0x02, 2}, {0x83, 3}, {0x03, 3}} << 0x81 << 0x02;
        // Opening still succeeds without any bulk endpoint, and the fields keep the values they
        // had before the scan, which differ between the two builds.
        QTest::newRow("no bulk endpoint keeps the presets")
            << std::vector<vu::Endpoint>{{0x83, 3}, {0x03, 3}} << presetIn << presetOut;
    }
    void endpointScan() {
        QFETCH(std::vector<vu::Endpoint>, endpoints);
        QFETCH(int, in);
        QFETCH(int, out);
        MyLibusb link;
        vu::Identity id = ownBulkIdentity();
        id.endpoints = endpoints;
        QCOMPARE(openBulk(link, id), 1);
        QCOMPARE(int(link.bulkInEp), in);
        QCOMPARE(int(link.bulkOutEp), out);
    }

    void closeReleasesTheClaimedInterface_data() {
        QTest::addColumn<int>("interfaces");
        QTest::addColumn<int>("claimed");
#if MYLIBUSB_UPDATER_BUILD
        // The updater build claims interface 0 however many there are. The other build takes
        // interface 3 when there are four, and 0 when there are three.
        QTest::newRow("four interfaces") << 4 << 0;
        QTest::newRow("one interface") << 1 << 0;
#else
        QTest::newRow("four interfaces") << 4 << 3;
        QTest::newRow("three interfaces") << 3 << 0;
#endif
    }
    void closeReleasesTheClaimedInterface() {
        QFETCH(int, interfaces);
        QFETCH(int, claimed);
        MyLibusb link;
        vu::Identity id = ownBulkIdentity();
        id.numInterfaces = interfaces;
        QCOMPARE(openBulk(link, id), 1);
        link.Close();
        const QString n = QString::number(claimed);
        const std::vector<std::string> ev = unit->usbEvents();
        QStringList events;
        for (const std::string &e : ev)
            events << QString::fromStdString(e);
        // Comparing the whole list fixes the order as well: the interface released is the one
        // claimed, once, and before the handle is closed.
        QCOMPARE(events, QStringList({"set_configuration 1", "claim " + n, "release " + n, "close"}));
        QVERIFY(!link.usbHandle);
        QVERIFY(!link.usbDevice);
        QCOMPARE(vu::apiMisuse(), 0);
    }

    void openFaults_data() {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<int>("result");
        QTest::newRow("kernel driver detached") << "driver" << 1;
        QTest::newRow("kernel driver stays") << "detach" << 0;
        QTest::newRow("claim fails") << "claim" << 0;
        QTest::newRow("open fails") << "open" << 0;
        QTest::newRow("configuration descriptor fails") << "config" << 0;
    }
    void openFaults() {
        QFETCH(QString, fault);
        QFETCH(int, result);
        unit = vu::attach(ownBulkIdentity());
        vu::Faults f;
        f.kernelDriverActive = fault == "driver";
        f.detachFails = fault == "detach";
        f.claimFails = fault == "claim";
        f.openFails = fault == "open";
        f.configFails = fault == "config";
        // Set before Open(), since these faults strike while the device is being opened.
        unit->setFaults(f);
        MyLibusb link;
        const vu::Identity id = unit->identity();
        QCOMPARE(link.Open(0x0483, id.productId, id.release, nullptr, false), result);
        QCOMPARE(bool(link.usbHandle), result == 1);
        QCOMPARE(vu::apiMisuse(), 0);
    }

    // Both units have the same ids and differ in address alone, so address 9 at the end shows that
    // the failed claim on the unit at 3 did not end the search.
    void failedOpenGoesOnWithTheNextDevice() {
        auto first = vu::attach(ownBulkIdentity(3));
        vu::Faults f;
        f.claimFails = true;
        first->setFaults(f);
        unit = vu::attach(ownBulkIdentity(9));
        MyLibusb link;
        const vu::Identity id = unit->identity();
        QCOMPARE(link.Open(0x0483, id.productId, id.release, nullptr, false), 1);
        QCOMPARE(int(link.GetDeviceAddress()), 9);
        QCOMPARE(int(link.deviceType), int(DEVICE_TYPE_6));
    }

    void readAndReadError() {
        MyLibusb link;
        QCOMPARE(openBulk(link, ownBulkIdentity()), 1);
        uint8_t buf[512];
        // Nothing queued within the wait is 0, not an error; -1 is kept for a failed read or a
        // closed link.
        QCOMPARE(link.BULK_Read(buf, 20), 0);
        unit->sendFrame(0x01, {5});
        const vu::Bytes frame = vu::makeFrame(0x01, {5});
        // The result is one more than the frame's length, because the frame starts at buf[1].
        QCOMPARE(link.AutoRead(buf, 200), int(frame.size()) + 1);
        QCOMPARE(vu::Bytes(buf + 1, buf + 1 + frame.size()), frame);

        vu::Faults f;
        f.readErrorAfter = 0;
        unit->setFaults(f);
        // A read error closes the link itself: the handle is gone and the address falls back to
        // 255. The later write and read must then fail without misusing the library.
        QCOMPARE(link.BULK_Read(buf, 100), -1);
        QVERIFY(!link.usbHandle);
        QCOMPARE(int(link.GetDeviceAddress()), 255);
        QVERIFY(!link.BULK_Write(frame.data(), int(frame.size()), 100));
        QCOMPARE(link.BULK_Read(buf, 10), -1);
        QCOMPARE(vu::apiMisuse(), 0);
    }

    // Unlike a read error, a failed write leaves the handle open: once the fault is lifted, the
    // same message goes out without another Open().
    void writeErrorKeepsTheLink() {
        MyLibusb link;
        QCOMPARE(openBulk(link, ownBulkIdentity()), 1);
        vu::Faults f;
        f.writeErrorAfter = 0;
        unit->setFaults(f);
        const vu::Bytes msg = pattern(9);
        QVERIFY(!link.AutoWrite(msg.data(), 9, 100));
        QVERIFY(link.usbHandle);
        unit->setFaults({});
        QVERIFY(link.AutoWrite(msg.data(), 9, 100));
    }
};

// No widgets are involved, so a core application is enough and the test runs without a display.
QTEST_GUILESS_MAIN(tst_BulkLink)
#include "tst_bulklink.moc"
