// The virtual unit itself, through the library functions it stands in for.
#include "modefirmware.h"
#include "pacedwire.h"
#include "virtualunit.h"

#include <QtTest>

#include <hidapi.h>
#include <libusb.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <fstream>
#include <thread>

using Clock = std::chrono::steady_clock;

namespace {

// Only the product id and release are set here; the rest keeps the defaults of vu::Identity. The
// HID tests open the unit under vendor 0x0483, so they lean on that default. The bulk tests start
// from this too and then override the transport.
vu::Identity hid(uint16_t pid) {
    vu::Identity id;
    id.productId = pid;
    id.release = 200;
    return id;
}

// Writes one frame's bytes as HID reports of the host's packing.
void writeHid(hid_device *dev, const vu::Bytes &bytes) {
    // A report carries 63 payload bytes behind one count byte, hence the step. A 120-byte stream
    // goes out as 63 + 57; the second report still has 64 bytes, with zeros after the counted
    // part.
    for (size_t at = 0; at < bytes.size(); at += 63) {
        uint8_t report[64] = {};
        const size_t n = std::min<size_t>(63, bytes.size() - at);
        report[0] = uint8_t(n);
        std::memcpy(report + 1, bytes.data() + at, n);
        // A failed QCOMPARE returns from this helper alone, so the calling test carries on after
        // it.
        QCOMPARE(hid_write(dev, report, 64), 64);
    }
}

// Firmware that never answers and keeps what it was handed, so a test can tell the frames that got
// through from those merely logged by the unit.
class Recorder : public vu::Firmware {
public:
    // The copy is the whole frame with its header and checksum, which is why it can be compared
    // directly with the output of makeFrame.
    void onFrame(vu::Unit &, const vu::Bytes &frame) override { frames.push_back(frame); }
    std::vector<vu::Bytes> frames;
};

} // namespace

// The tests share process-wide state: the attached units, the count of API misuse and the trace
// file name. They use absolute counts, so a test must not inherit anything from the one before it.
class tst_VirtualUnit : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls this before each test function and again before each data row.
    // closedHandlesAreCaught ends with two misuses counted, while tests after it expect zero, so
    // the reset is what keeps them independent.
    void init() { vu::reset(); }

    void crc() {
        const char *check = "123456789";
        // The nine digits are the customary check input for CRC catalogues, and 0xCE3C is the
        // check value of CRC-16/GSM.
        QCOMPARE(int(vu::crc16gsm(reinterpret_cast<const uint8_t *>(check), 9)), 0xCE3C);
        // The short form is AA 55, a two-byte length with the low byte first, the command, the
        // payload and the CRC with the high byte first. The length counts command and payload, so
        // an empty payload gives 1.
        QCOMPARE(vu::makeFrame(0xE0, {}), (vu::Bytes{0xAA, 0x55, 0x01, 0x00, 0xE0, 0x35, 0xE1}));
        // The long form differs in its length field, which takes four bytes: 01 00 00 00, followed
        // by command 00. The wider field is part of the checksum, so the CRC differs as well.
        QCOMPARE(vu::makeLongFrame(0x00, {}),
                 (vu::Bytes{0xAA, 0x55, 0x01, 0x00, 0x00, 0x00, 0x00, 0x55, 0xAE}));
    }

    // Frames come out of the stream whatever the report borders; bad ones are logged and
    // never reach the firmware.
    void reassembly() {
        auto rec = std::make_shared<Recorder>();
        auto unit = vu::attach(hid(0x5706), rec);
        hid_device *dev = hid_open(0x0483, 0x5706, nullptr);
        QVERIFY(dev);
        vu::Bytes bad = vu::makeFrame(0x10, {1, 2, 3});
        // Byte 6 is the second payload byte (two header bytes, two of length, one command, then 1,
        // 2, 3). Flipping it from 2 to 3 leaves the length valid and makes just the checksum fail.
        bad[6] ^= 1;
        const vu::Bytes good = vu::makeFrame(0x11, vu::Bytes(100, 7));
        // Noise ahead of the first frame. The last stray byte is 0xAA, so the real header follows
        // as AA AA 55 and the search for a header must not lose the second AA.
        vu::Bytes stream{0, 0, 0xAA};
        stream.reserve(stream.size() + bad.size() + good.size());
        stream.insert(stream.end(), bad.begin(), bad.end());
        stream.insert(stream.end(), good.begin(), good.end());
        writeHid(dev, stream);
        const std::vector<vu::LoggedFrame> log = unit->received();
        // The stream is 3 + 10 + 107 = 120 bytes, so the good frame runs over the border between
        // the two reports. Neither the noise nor the padding of the last report appears in the
        // log.
        QCOMPARE(int(log.size()), 2);
        QVERIFY(!log[0].crcOk);
        QVERIFY(log[1].crcOk);
        QCOMPARE(rec->frames, std::vector<vu::Bytes>{good});
        hid_close(dev);
    }

    void blockingReadWakesOnReply() {
        auto unit = vu::attach(hid(0x5706));
        hid_device *dev = hid_open(0x0483, 0x5706, nullptr);
        // The reply comes from a second thread about 30 ms later, so that the read below is
        // normally already waiting when it arrives.
        std::thread later([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            unit->sendFrame(0x01, {9});
        });
        uint8_t buf[64];
        const auto start = Clock::now();
        // The read yields a full 64-byte report although the frame itself has just 8 bytes.
        QCOMPARE(hid_read_timeout(dev, buf, 64, 10000), 64);
        later.join();
        QVERIFY(Clock::now() - start < std::chrono::seconds(5)); // woke, did not wait out the time-out
        // Byte 0 of a report is the count, 1 and 2 the header, 3 and 4 the length, so the command
        // sits at 5.
        QCOMPARE(int(buf[5]), 0x01);
        hid_close(dev);
    }

    void replyDelay() {
        auto unit = vu::attach(hid(0x5706));
        vu::Faults f;
        f.replyDelayMs = 150;
        unit->setFaults(f);
        hid_device *dev = hid_open(0x0483, 0x5706, nullptr);
        unit->sendFrame(0x01, {});
        uint8_t buf[64];
        // A read that times out returns 0, not an error, and must leave the delayed report in
        // place: the next read has to fetch it once the 150 ms are over.
        QCOMPARE(hid_read_timeout(dev, buf, 64, 20), 0);
        QCOMPARE(hid_read_timeout(dev, buf, 64, 2000), 64);
        hid_close(dev);
    }

    void splitReplies() {
        auto unit = vu::attach(hid(0x5706));
        vu::Faults f;
        f.splitReportsAt = 5;
        unit->setFaults(f);
        unit->sendFrame(0x01, vu::Bytes(10, 3)); // 16 bytes: 5 + 5 + 5 + 1
        // Pending replies are counted in reports, not frames. No host handle is open here, so they
        // simply wait in the unit.
        QCOMPARE(int(unit->pendingReports()), 4);
    }

    void pacedWrites() {
        auto unit = vu::attach(hid(0x5706));
        unit->setPaced(true);
        hid_device *dev = hid_open(0x0483, 0x5706, nullptr);
        const auto start = Clock::now();
        // Twenty full reports of zeros hold no frame header, so this measures the transport and
        // nothing else. The check is a lower bound because a loaded machine can only make the
        // writes take longer.
        writeHid(dev, vu::Bytes(20 * 63, 0));
        QVERIFY(Clock::now() - start >= std::chrono::milliseconds(20)); // one report per millisecond
        hid_close(dev);
    }

    // The paced timetable with made-up times (ms from t0): the program's own time counts, the stand-in's
    // late wake-ups do not, and a reply is readable only once its slot has passed.
    void pacedTimetable_data() {
        // In the first row the write at 0 ends at 1. The host gets control back at 1.4, which is
        // 0.4 late, so its next write at 1.4 counts as made at 1 and ends at 2. The 0.3 of the
        // second late return is taken off the same way, giving 3.
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QString>("results");
        // w<at>: write of one report at <at>, gives its end; b<due>:<now>: the host handed back late;
        // r<at>: a reply report queued at <at>, gives when it is readable; u<due>: the unit takes a write
        // that ended at <due>.
        QTest::newRow("back to back after an oversleep") << "w0 b1:1.4 w1.4 b2:2.3 w2.3"
                                                         << "1 2 3";
        // Of the 1.5 ms, 0.4 is late wake-up and 0.1 the host's own work. The write therefore
        // starts at 1.1 and ends at 2.1.
        QTest::newRow("the host's own time counts") << "w0 b1:1.4 w1.5"
                                                    << "1 2.1";
        // The wire has been free since 1, so the write starts when it is made, at 10, and no
        // credit is kept from the idle time.
        QTest::newRow("an idle host starts anew") << "w0 b1:1 w10"
                                                  << "1 11";
        // Lateness is taken off replies too: queued at 1.2 after a return 0.2 late, the reply
        // occupies the slot from 1 to 2.
        QTest::newRow("a reply is charged its slot") << "w0 b1:1.2 r1.2"
                                                     << "1 2";
        QTest::newRow("replies queue behind each other") << "r0 r0 r0"
                                                         << "1 2 3";
        // The reply is due at 1 but read at 1.6. The write made at 1.6 is counted from 1 and ends
        // at 2.
        QTest::newRow("a late read does not delay the next write") << "r0 b1:1.6 w1.6"
                                                                   << "1 2";
    }

    void pacedTimetable() {
        QFETCH(QString, steps);
        QFETCH(QString, results);
        using D = std::chrono::duration<double, std::milli>;
        // An hour past the clock's epoch keeps the made-up times well apart from a
        // default-constructed time point.
        const auto t0 = vu::PacedWire::Clock::time_point{} + std::chrono::hours(1);
        auto at = [&](const QString &ms) {
            // The cast is needed because a duration in fractional milliseconds does not convert
            // implicitly to the clock's integer ticks. It truncates, which the rounding further
            // down evens out.
            return t0 + std::chrono::duration_cast<vu::PacedWire::Clock::duration>(D(ms.toDouble()));
        };
        // One wire serves the whole row, since each step depends on the slots and the lateness
        // left by the steps before it.
        vu::PacedWire wire;
        QStringList got;
        for (const QString &step : steps.split(' ')) {
            const QString arg = step.mid(1);
            vu::PacedWire::Clock::time_point end;
            if (step.startsWith('w')) {
                end = wire.write(at(arg), 64);
            } else if (step.startsWith('r')) {
                end = wire.reply(at(arg), {}, 64);
            } else if (step.startsWith('u')) {
                wire.unitTakes(at(arg));
                continue;
            } else {
                // The argument is <due>:<now>. This step yields no time, so a row has fewer
                // results than steps.
                wire.handedBack(at(arg.section(':', 0, 0)), at(arg.section(':', 1, 1)));
                continue;
            }
            // Rounding to a microsecond hides truncated ticks, so that a time such as 2.099999 is
            // printed as 2.1 and matches the text in the row.
            got << QString::number(std::round(D(end - t0).count() * 1000) / 1000);
        }
        QCOMPARE(got.join(' '), results);
    }

    void closedHandlesAreCaught() {
        vu::attach(hid(0x5706));
        hid_device *dev = hid_open(0x0483, 0x5706, nullptr);
        hid_close(dev);
        uint8_t report[64] = {1};
        // The closed handle is used on purpose: the call must fail with -1 and be counted, not
        // crash the test.
        QCOMPARE(hid_write(dev, report, 64), -1);
        QCOMPARE(vu::apiMisuse(), 1);
        libusb_device **list = nullptr;
        QVERIFY(libusb_get_device_list(nullptr, &list) < 0); // no libusb_init
        // The count adds up over both libraries: one for the HID write, one for the libusb call.
        QCOMPARE(vu::apiMisuse(), 2);
    }

    // Kernel-driver calls answer as libusb on usbfs does: no driver on a missing interface,
    // a detach of a missing interface is a bad parameter, an unplugged unit is no device.
    void kernelDriverCalls_data() {
        QTest::addColumn<int>("interfaceNumber");
        QTest::addColumn<bool>("unplugged");
        QTest::addColumn<int>("active");
        QTest::addColumn<int>("detach");
        QTest::newRow("driver bound") << 0 << false << 1 << 0;
        // The error codes are cast to int because QtTest requires the streamed type to match the
        // column's type, and an enumerator has its own.
        QTest::newRow("missing interface") << 3 << false << 0 << int(LIBUSB_ERROR_INVALID_PARAM);
        QTest::newRow("unplugged") << 0 << true << int(LIBUSB_ERROR_NO_DEVICE) << int(LIBUSB_ERROR_NO_DEVICE);
    }
    void kernelDriverCalls() {
        QFETCH(int, interfaceNumber);
        QFETCH(bool, unplugged);
        QFETCH(int, active);
        QFETCH(int, detach);
        vu::Identity id = hid(0x1412);
        id.transport = vu::Transport::Bulk;
        auto unit = vu::attach(id);
        vu::Faults f;
        // The bound kernel driver is simulated through the fault settings; the first data row
        // depends on it.
        f.kernelDriverActive = true;
        unit->setFaults(f);
        QCOMPARE(libusb_init(nullptr), 0);
        libusb_device **list = nullptr;
        QCOMPARE(int(libusb_get_device_list(nullptr, &list)), 1);
        libusb_device_handle *h = nullptr;
        QCOMPARE(libusb_open(list[0], &h), 0);
        // The second argument drops the list's references to the devices. The open handle holds
        // one of its own, so it stays usable.
        libusb_free_device_list(list, 1);
        // Unplugging happens after the open, so the calls below meet a valid handle whose device
        // has gone. Closing that handle must not count as misuse either.
        if (unplugged)
            vu::detach(unit);
        QCOMPARE(libusb_kernel_driver_active(h, interfaceNumber), active);
        QCOMPARE(libusb_detach_kernel_driver(h, interfaceNumber), detach);
        libusb_close(h);
        libusb_exit(nullptr);
        QCOMPARE(vu::apiMisuse(), 0);
    }

    void bulkModeQueryLongForm() {
        vu::Identity id = hid(0x5708);
        id.release = 512;
        id.transport = vu::Transport::Bulk;
        auto fw = std::make_shared<vu::ModeFirmware>();
        fw->mode = "B";
        auto unit = vu::attach(id, fw);
        QCOMPARE(libusb_init(nullptr), 0);
        libusb_device **list = nullptr;
        QCOMPARE(int(libusb_get_device_list(nullptr, &list)), 1);
        libusb_device_handle *h = nullptr;
        QCOMPARE(libusb_open(list[0], &h), 0);
        libusb_free_device_list(list, 1);
        // libusb requires the interface to be claimed before any transfer on its endpoints.
        QCOMPARE(libusb_claim_interface(h, 0), 0);
        // The first nine bytes are the long frame with command 0 and no payload, as in crc(). The
        // rest of the 512-byte piece is zero padding.
        uint8_t piece[512] = {0xAA, 0x55, 0x01, 0x00, 0x00, 0x00, 0x00, 0x55, 0xAE};
        int moved = 0;
        QCOMPARE(libusb_bulk_transfer(h, 0x01, piece, 512, &moved, 100), 0);
        QCOMPARE(moved, 512);
        uint8_t in[512];
        QCOMPARE(libusb_bulk_transfer(h, 0x81, in, 512, &moved, 100), 0);
        QCOMPARE(moved, 512);
        // Length 56 is one command byte plus 55 payload bytes, so the frame takes 2 + 4 + 56 + 2 =
        // 64 bytes of the 512 received.
        QCOMPARE(vu::Bytes(in, in + 7), (vu::Bytes{0xAA, 0x55, 56, 0, 0, 0, 0x01}));
        // Building the QByteArray from a plain pointer stops at the first zero byte, so this also
        // checks that the name is terminated inside its field.
        QCOMPARE(QByteArray(reinterpret_cast<char *>(in + 7)), QByteArray("Zenvo Kap Pro"));
        QCOMPARE(int(in[60]), int('B'));
        // The checksum runs from the length field to the end of the payload: 4 + 56 = 60 bytes,
        // from index 2 to 61. The CRC follows at 62 and 63.
        const uint16_t crc = vu::crc16gsm(in + 2, 60);
        QCOMPARE(int(in[62]) << 8 | in[63], int(crc));
        // The short form on bulk is answered as a frame behind one leading byte.
        const vu::Bytes q = vu::makeFrame(0x00, {0});
        // The short frame has 8 bytes and the long one had 9; without clearing, the old last byte
        // would stay behind the new frame.
        std::fill(std::begin(piece), std::end(piece), 0);
        std::copy(q.begin(), q.end(), piece);
        QCOMPARE(libusb_bulk_transfer(h, 0x01, piece, 512, &moved, 100), 0);
        QCOMPARE(libusb_bulk_transfer(h, 0x81, in, 512, &moved, 100), 0);
        // The same 55 payload bytes need 62 bytes in the short form, as its length field is two
        // bytes narrower. No padding up to 512 is added this time.
        QCOMPARE(moved, 1 + 62);
        QCOMPARE(int(in[5]), 0x01);
        // A further read finds nothing, which shows that the two queries produced one answer each.
        QCOMPARE(libusb_bulk_transfer(h, 0x81, in, 512, &moved, 10), int(LIBUSB_ERROR_TIMEOUT));
        libusb_close(h);
        libusb_exit(nullptr);
        QCOMPARE(vu::apiMisuse(), 0);
    }

    void scenarioFile() {
        QTemporaryDir dir;
        const std::string path = dir.filePath("s.ini").toStdString();
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the scenario is loaded.
        std::ofstream(path) << "# two units\n"
                               "[unit]\nvid = 0x0483\npid = 0x5708\nrelease = 512\ntransport = bulk\n"
                               "bus = 2\naddress = 17\ninterfaces = 4\nendpoints = 0x82:2 0x02:2\n"
                               "role = mode\nname = TIRSA\nversion2 = V9.9.9\nmode = B\n"
                               "read_error_after = 3\nbulk_out_timeouts = 100 0\npaced = yes\n"
                               "[unit]\npid = 0x5706\nrelease = 200\nrole = no-such-role\n";
        QVERIFY(vu::loadScenario(path));
        const auto all = vu::units();
        // A [unit] heading starts a new unit, and units() keeps the order of the file.
        QCOMPARE(int(all.size()), 2);
        const vu::Identity a = all[0]->identity();
        QCOMPARE(int(a.productId), 0x5708);
        QCOMPARE(int(a.release), 512);
        QVERIFY(a.transport == vu::Transport::Bulk);
        QCOMPARE(int(a.bus), 2);
        QCOMPARE(int(a.address), 17);
        QCOMPARE(a.numInterfaces, 4);
        QCOMPARE(int(a.endpoints.size()), 2);
        QCOMPARE(int(a.endpoints[0].address), 0x82);
        QCOMPARE(all[0]->faults().readErrorAfter, 3);
        QCOMPARE(all[0]->faults().bulkOutTimeouts, (std::vector<int>{100, 0}));
        auto mode = std::dynamic_pointer_cast<vu::ModeFirmware>(all[0]->firmware());
        QVERIFY(mode);
        QCOMPARE(mode->modelName, std::string("TIRSA"));
        QCOMPARE(mode->version2, std::string("V9.9.9"));
        QCOMPARE(mode->mode, std::string("B"));
        // An unknown role falls back to the mode answer.
        QVERIFY(std::dynamic_pointer_cast<vu::ModeFirmware>(all[1]->firmware()));
        QCOMPARE(int(all[1]->identity().release), 200);
    }

    void defaultScenario() {
        // The path is joined by the compiler, so TEST_SOURCE_DIR has to be defined as a string
        // literal.
        QVERIFY(vu::loadScenario(TEST_SOURCE_DIR "/../../virtualunit/scenarios/default.ini"));
        const auto all = vu::units();
        QCOMPARE(int(all.size()), 1);
        const vu::Identity id = all[0]->identity();
        QCOMPARE(int(id.vendorId), 0x0483);
        QCOMPARE(int(id.productId), 0x5706);
        QCOMPARE(int(id.release), 200);
        QVERIFY(id.transport == vu::Transport::Hid);
        QVERIFY(all[0]->firmware());
    }

    void traceFile() {
        QTemporaryDir dir;
        const std::string path = dir.filePath("trace.txt").toStdString();
        // Set before the unit is attached, so that the whole exchange lands in the file.
        vu::setTraceFile(path);
        auto unit = vu::attach(hid(0x5706), std::make_shared<vu::ModeFirmware>());
        hid_device *dev = hid_open(0x0483, 0x5706, nullptr);
        // The host never reads the answer, yet the reply must be traced: it is logged when the
        // unit sends it.
        writeHid(dev, vu::makeFrame(0x00, {0}));
        hid_close(dev);
        // The file is the log: nothing is kept in memory besides it.
        QVERIFY(unit->log().empty());
        QVERIFY(unit->rawWrites().empty());
        vu::setTraceFile("");
        std::ifstream in(path);
        std::string host, reply;
        std::getline(in, host);
        std::getline(in, reply);
        // Length 2 covers command 00 and the payload byte 00; 12 97 is the checksum.
        QVERIFY2(host.find("host>unit ok  AA 55 02 00 00 00 12 97") != std::string::npos, host.c_str());
        // 38 is hexadecimal for 56, the same answer length as in the bulk test.
        QVERIFY2(reply.find("unit>host ok  AA 55 38 00 01") != std::string::npos, reply.c_str());
    }
};

// No GUI is needed, so this main creates a QCoreApplication. The moc include after it is required
// because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(tst_VirtualUnit)
#include "tst_virtualunit.moc"
