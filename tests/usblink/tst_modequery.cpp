// The mode and version query run by Open with the check flag (the updater's build).
#include "linkfixture.h"

#include <QtTest>

#include <chrono>
#include <cstring>

using namespace linktest;

namespace {

const char *const Expected = "Zenvo Kap Pro";
const std::string Name32 = "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345"; // fills the field, no terminator

vu::Identity identityOf(int kind) {
    switch (kind) {
    case 1:
        return hidIdentity(0x5750, 200);
    case 3:
        return hidIdentity(0x5750, 202);
    case 4:
        return hidIdentity(0x5703, 202);
    case 5:
        return hidIdentity(0x5703, 200);
    case 6:
        return bulkIdentity(0x5708, 512);
    case 7:
        return hidIdentity(0x1512, 200);
    default:
        return hidIdentity(0x1522, 200);
    }
}

} // namespace

class tst_ModeQuery : public QObject {
    Q_OBJECT

private slots:
    void init() { vu::reset(); }

    void judgement_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("name");  // the unit's model name
        QTest::addColumn<QString>("mode");  // the unit's mode
        QTest::addColumn<bool>("nullName"); // expected name null instead of "Zenvo Kap Pro"
        QTest::addColumn<int>("answer");
        QTest::newRow("5 app") << 5 << Expected << "A" << false << 2;
        QTest::newRow("5 boot") << 5 << Expected << "B" << false << 1;
        QTest::newRow("5 TIRSA app, other name expected") << 5 << "TIRSA"
                                                          << "A" << false << 2;
        QTest::newRow("5 TIRSA boot, null expected") << 5 << "TIRSA"
                                                     << "B" << true << 1;
        QTest::newRow("5 tirsa counts case") << 5 << "tirsa"
                                             << "A" << false << 0;
        QTest::newRow("5 other name") << 5 << "Other"
                                      << "A" << false << 0;
        QTest::newRow("5 lower-case b") << 5 << Expected << "b" << false << 0;
        QTest::newRow("5 two letters") << 5 << Expected << "AB" << false << 0;
        QTest::newRow("5 empty mode") << 5 << Expected << "" << false << 0;
        QTest::newRow("5 null expected name") << 5 << Expected << "A" << true << 0;
        QTest::newRow("4 boot") << 4 << Expected << "B" << false << 1;
        QTest::newRow("7 app") << 7 << Expected << "A" << false << 2;
        QTest::newRow("8 TIRSA") << 8 << "TIRSA"
                                 << "A" << false << 2;
        QTest::newRow("1 name, any mode") << 1 << Expected << "X" << false << 1;
        QTest::newRow("1 other name") << 1 << "TIRSA"
                                      << "B" << false << 0;
        QTest::newRow("1 null expected name") << 1 << Expected << "B" << true << 0;
        QTest::newRow("3 whatever it says") << 3 << "junk"
                                            << "" << false << 1;
        QTest::newRow("6 app") << 6 << Expected << "A" << false << 2;
        QTest::newRow("6 boot") << 6 << Expected << "B" << false << 1;
        QTest::newRow("6 no TIRSA rule") << 6 << "TIRSA"
                                         << "A" << false << 0;
        QTest::newRow("6 lower-case b") << 6 << Expected << "b" << false << 0;
        QTest::newRow("6 null expected name") << 6 << Expected << "A" << true << 0;
    }
    void judgement() {
        QFETCH(int, kind);
        QFETCH(QString, name);
        QFETCH(QString, mode);
        QFETCH(bool, nullName);
        QFETCH(int, answer);
        auto unit = vu::attach(identityOf(kind), modeRole(name.toStdString(), mode.toStdString(), "V2.3.4"));
        MyLibusb link;
        QCOMPARE(link.Open(0, 0, 0, nullName ? nullptr : Expected, true), answer);
        QCOMPARE(int(link.deviceType), kind);
        // Left open after an answer, closed after none.
        QCOMPARE(bool(link.hidHandle || link.usbHandle), answer != 0);
        if (kind != 3)
            QCOMPARE(QString::fromStdString(MyLibusb::fieldText(link.modelName, 32)), name);
        if (kind != 1 && kind != 3) {
            QCOMPARE(QString::fromStdString(MyLibusb::fieldText(link.version2, 7)), QString("V2.3.4"));
            QCOMPARE(QString::fromStdString(MyLibusb::fieldText(link.mode, 2)), mode);
        }
        QCOMPARE(vu::apiMisuse(), 0);
    }

    void requestOnTheWire_data() {
        QTest::addColumn<int>("kind");
        QTest::newRow("HID") << 5;
        QTest::newRow("bulk") << 6;
    }
    void requestOnTheWire() {
        QFETCH(int, kind);
        auto unit = vu::attach(identityOf(kind), modeRole(Expected, "B"));
        MyLibusb link;
        QCOMPARE(link.Open(0, 0, 0, Expected, true), 1);
        const std::vector<vu::Bytes> writes = unit->rawWrites();
        if (kind == 6) {
            vu::Bytes piece{0xAA, 0x55, 0x01, 0x00, 0x00, 0x00, 0x00, 0x55, 0xAE};
            piece.resize(512, 0);
            QCOMPARE(writes, std::vector<vu::Bytes>{piece});
            QVERIFY(unit->received().at(0).longLength);
        } else {
            vu::Bytes wake(64, 0);
            wake[0] = 8;
            vu::Bytes request{0x09, 0xAA, 0x55, 0x02, 0x00, 0x00, 0x00, 0x12, 0x97, 0x00};
            request.resize(64, 0);
            QCOMPARE(writes, (std::vector<vu::Bytes>{wake, request}));
        }
        const std::vector<vu::LoggedFrame> got = unit->received();
        QCOMPARE(int(got.size()), 1);
        QVERIFY(got[0].crcOk);
        QCOMPARE(int(got[0].command()), 0x00);
    }

    // Report byte 0, AA 55 at 1, length at 3, command 5, name 6, versions 38/45/52, mode 59;
    // bulk: AA 55 at 0, 32-bit length at 2, command 6, name 7, versions 39/46/53, mode 60.
    void replyLayout_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("nameAt");
        QTest::newRow("HID") << 5 << 6;
        QTest::newRow("bulk") << 6 << 7;
    }
    void replyLayout() {
        QFETCH(int, kind);
        QFETCH(int, nameAt);
        vu::Bytes reply(kind == 6 ? 512 : 64, 0);
        auto put = [&](int at, const char *s) { std::memcpy(reply.data() + at, s, std::strlen(s)); };
        put(nameAt, Expected);
        put(nameAt + 32, "V1.1.1");
        put(nameAt + 39, "V2.2.2");
        put(nameAt + 46, "V3.3.3");
        put(nameAt + 53, "A");
        vu::attach(identityOf(kind), std::make_shared<RawReply>(reply));
        MyLibusb link;
        QCOMPARE(link.Open(0, 0, 0, Expected, true), 2);
        QCOMPARE(MyLibusb::fieldText(link.version1, 7), std::string("V1.1.1"));
        QCOMPARE(MyLibusb::fieldText(link.version2, 7), std::string("V2.2.2"));
        QCOMPARE(MyLibusb::fieldText(link.version3, 7), std::string("V3.3.3"));
    }

    void fieldsWithinTheirWidths_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("answer");
        QTest::newRow("HID full-width name") << 5 << QString::fromStdString(Name32) << 2;
        QTest::newRow("HID longer expected name") << 5 << QString::fromStdString(Name32 + "6") << 0;
        QTest::newRow("kind 1 full-width name") << 1 << QString::fromStdString(Name32) << 1;
        QTest::newRow("bulk full-width name") << 6 << QString::fromStdString(Name32) << 2;
        QTest::newRow("bulk longer expected name") << 6 << QString::fromStdString(Name32 + "6") << 0;
    }
    void fieldsWithinTheirWidths() {
        QFETCH(int, kind);
        QFETCH(QString, expected);
        QFETCH(int, answer);
        auto fw = modeRole(Name32, "A", "V1.2.30"); // a 7-character version: no terminator
        vu::attach(identityOf(kind), fw);
        MyLibusb link;
        const QByteArray name = expected.toLatin1();
        QCOMPARE(link.Open(0, 0, 0, name.constData(), true), answer);
        if (kind != 1)
            QCOMPARE(MyLibusb::fieldText(link.version2, 7), std::string("V1.2.30"));
    }

    // A reply that does not reach the end of the fields it must carry is no answer.
    void shortReply_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("answer");
        QTest::newRow("HID without its mode") << 5 << 60 << 0;
        QTest::newRow("HID just whole") << 5 << 61 << 2;
        QTest::newRow("kind 1 name whole") << 1 << 38 << 1;
        QTest::newRow("kind 1 name cut") << 1 << 37 << 0;
        QTest::newRow("kind 3 one byte") << 3 << 1 << 1;
        QTest::newRow("bulk without its mode") << 6 << 61 << 0;
        QTest::newRow("bulk just whole") << 6 << 62 << 2;
    }
    void shortReply() {
        QFETCH(int, kind);
        QFETCH(int, length);
        QFETCH(int, answer);
        const int nameAt = kind == 6 ? 7 : 6;
        vu::Bytes reply(size_t(length), 0);
        vu::Bytes whole(512, 0);
        std::memcpy(whole.data() + nameAt, Expected, std::strlen(Expected));
        whole[size_t(nameAt + 53)] = 'A';
        std::copy(whole.begin(), whole.begin() + length, reply.begin());
        vu::attach(identityOf(kind), std::make_shared<RawReply>(reply));
        MyLibusb link;
        QCOMPARE(link.Open(0, 0, 0, Expected, true), answer);
    }

    // Five silent 100 ms reads give 0 for that unit; the walk then asks the next one.
    void silenceMovesTheWalkOn() {
        auto silent = vu::attach(identityOf(5), modeRole(Expected, "A"));
        vu::Faults f;
        f.noReply = true;
        silent->setFaults(f);
        // Another product: hidapi opens by ids, so the next unit must not share them.
        auto next = vu::attach(identityOf(7), modeRole(Expected, "B"));
        MyLibusb link;
        const auto start = std::chrono::steady_clock::now();
        QCOMPARE(link.Open(0, 0, 0, Expected, true), 1);
        const auto waited = std::chrono::steady_clock::now() - start;
        QVERIFY(waited >= std::chrono::milliseconds(450));
        QCOMPARE(int(link.deviceType), 7);
        QCOMPARE(int(silent->received().size()), 1);
        QCOMPARE(int(next->received().size()), 1);
    }

    void aReadErrorEndsTheWaitAtOnce() {
        auto unit = vu::attach(identityOf(6), modeRole(Expected, "A"));
        vu::Faults f;
        f.readErrorAfter = 0;
        unit->setFaults(f);
        MyLibusb link;
        QCOMPARE(link.Open(0, 0, 0, Expected, true), 0);
        QVERIFY(!link.usbHandle);
        QCOMPARE(vu::apiMisuse(), 0);
    }

    void busWithoutUnits() {
        vu::attach(hidIdentity(MyLibusb::EditorProductId, MyLibusb::EditorRelease),
                   modeRole(Expected, "A")); // the editor's ids: not in this table
        vu::attach(hidIdentity(0x9999, 1), modeRole(Expected, "A"));
        MyLibusb link;
        QCOMPARE(link.Open(0, 0, 0, Expected, true), 0);
        QVERIFY(!link.hidHandle && !link.usbHandle);
        QCOMPARE(int(link.GetDeviceAddress()), 255);
    }

    void bulkUnitAddress() {
        vu::Identity id = identityOf(6);
        id.address = 23;
        vu::attach(id, modeRole(Expected, "A"));
        MyLibusb link;
        QCOMPARE(link.Open(0, 0, 0, Expected, true), 2);
        QCOMPARE(int(link.GetDeviceAddress()), 23);
    }
};

QTEST_GUILESS_MAIN(tst_ModeQuery)
#include "tst_modequery.moc"
