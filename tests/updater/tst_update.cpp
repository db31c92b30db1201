// The update sequence end to end against the virtual boot loader, through the controller:
// what goes over the wire, what lands in flash, the progress and the messages.

#include "bootloader.h"
#include "containerbuilder.h"
#include "core.h"
#include "virtualunit.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const vu::Identity HidBoot{0x0483, 0x5703, 200, vu::Transport::Hid, 1, 3};
const vu::Identity BulkBoot{0x0483, 0x5708, 512, vu::Transport::Bulk, 1, 9};

vu::Bytes bytes(const QByteArray &b) {
    return vu::Bytes(b.begin(), b.end());
}

vu::Bytes frame(std::initializer_list<uint8_t> head, const vu::Bytes &rest = {}) {
    vu::Bytes f(head);
    f.insert(f.end(), rest.begin(), rest.end());
    const uint16_t crc = vu::crc16gsm(f.data() + 2, f.size() - 2);
    f.push_back(uint8_t(crc >> 8));
    f.push_back(uint8_t(crc));
    return f;
}

vu::Bytes le32(uint32_t v) {
    return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
}

} // namespace

class tst_Update : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    std::shared_ptr<vu::Unit> unit;
    std::shared_ptr<vu::BootLoader> loader;
    QList<int> progress;
    QStringList messages;
    int failures = 0; // attempts that ended without success

    void attach(const vu::Identity &id = HidBoot) {
        vu::reset();
        loader = std::make_shared<vu::BootLoader>();
        unit = vu::attach(id, loader);
        QCOMPARE(main_core.USBInit(), 1);
        unit->clearLog();
    }

    // Runs one update of these bytes and waits for its last message.
    void run(const QByteArray &container) {
        vf_path = writeFile(dir.path(), "fw.vf", container);
        runPath();
    }

    // Runs one update of the file at vf_path as it stands.
    void runPath() {
        startPath();
        QTRY_VERIFY_WITH_TIMEOUT(!messages.isEmpty(), 10000);
        QTest::qWait(50); // anything that would still follow the message
    }

    void startPath() {
        progress.clear();
        messages.clear();
        failures = 0;
        main_core.startUpdate();
    }

    QList<uint8_t> hostCommands() const {
        QList<uint8_t> out;
        for (const vu::LoggedFrame &f : unit->received())
            out << f.bytes[4];
        return out;
    }

    // After a failed attempt, a good file in the same session writes every block.
    void secondAttemptWritesEveryBlock() {
        QCOMPARE(failures, 1);
        unit->clearLog();
        vu::Faults none;
        unit->setFaults(none);
        const TestContainer good = twoBranches();
        run(good.build());
        QCOMPARE(messages, QStringList{"Update Succeed"});
        QCOMPARE(failures, 0);
        std::map<uint16_t, vu::Bytes> flash;
        for (const TestBranch &b : good.branches)
            for (int k = 0; k < b.data.size() / 512; ++k)
                flash[uint16_t(b.startAddress + k)] = bytes(b.data.mid(k * 512, 512));
        QVERIFY(loader->flash() == flash);
        QCOMPARE(loader->resets(), 1);
    }

    static TestContainer twoBranches() {
        TestContainer c;
        c.branches = {{TestContainer::pattern(2048, 11), 0x21, 0x22, 1000, 0x100},
                      {TestContainer::pattern(2048, 12), 0x23, 0x24, 1000, 0x200}};
        return c;
    }

    QList<vu::Bytes> hostFrames() const {
        QList<vu::Bytes> out;
        for (const vu::LoggedFrame &f : unit->received())
            out << f.bytes;
        return out;
    }

    int blocksReceived(uint8_t cmd = 0x21) const {
        int n = 0;
        for (const vu::LoggedFrame &f : unit->received())
            n += f.bytes.size() == 521 && f.bytes[4] == cmd;
        return n;
    }

    // Space-separated key=value: the loader's keys, and the unit's faults that the tests use.
    void configure(const QString &keys) {
        for (const QString &kv : keys.split(' ', Qt::SkipEmptyParts)) {
            const QStringList p = kv.split('=');
            vu::Faults f = unit->faults();
            if (p[0] == "write_error_after") {
                f.writeErrorAfter = p[1].toInt();
                unit->setFaults(f);
            } else if (p[0] == "reply_delay_ms") {
                f.replyDelayMs = p[1].toInt();
                unit->setFaults(f);
            } else {
                QVERIFY2(loader->configure(p[0].toStdString(), p[1].toStdString()), qPrintable(kv));
            }
        }
    }

    static TestContainer oneBranch(int size) {
        TestContainer c;
        c.branches = {{TestContainer::pattern(size, 7)}};
        return c;
    }

private slots:
    void initTestCase() {
        QVERIFY(dir.isValid());
        connect(&main_core, &Core::updateInfo, this, [this](int type, QVariant info) {
            if (type == 1)
                progress << info.toInt();
            else
                messages << info.toString();
        });
        connect(&main_core, &Core::updateFailed, this, [this] { ++failures; });
    }

    void cleanup() { main_core.shutdown(); }

    void happyPathWireAndFlash_data() {
        QTest::addColumn<bool>("bulk");
        QTest::newRow("hid") << false;
        QTest::newRow("bulk") << true;
    }

    void happyPathWireAndFlash() {
        QFETCH(bool, bulk);
        attach(bulk ? BulkBoot : HidBoot);
        TestContainer c;
        c.name = "zenvo KAP pro"; // letter case of the name does not matter
        c.eraseParam = 0x0800C000;
        c.branches = {{TestContainer::pattern(1024, 1), 0x21, 0x22, 300, 0x08004000},
                      {TestContainer::pattern(512, 2), 0x23, 0x24, 300, 0x0801FFFF}};
        run(c.build());
        QCOMPARE(messages, QStringList{"Update Succeed"});

        const vu::Bytes d1 = bytes(c.branches[0].data), d2 = bytes(c.branches[1].data);
        auto block = [](uint8_t cmd, uint16_t n, const vu::Bytes &d, int k) {
            vu::Bytes rest{uint8_t(n >> 8), uint8_t(n)};
            rest.insert(rest.end(), d.begin() + k * 512, d.begin() + k * 512 + 512);
            return frame({0xAA, 0x55, 0x03, 0x02, cmd}, rest);
        };
        const QList<vu::Bytes> expected{
            {0xAA, 0x55, 0x02, 0x00, 0xAA, 0x00, 0xE0, 0x22},
            {0xAA, 0x55, 0x02, 0x00, 0x00, 0x00, 0x12, 0x97},
            frame({0xAA, 0x55, 0x05, 0x00, 0x31}, le32(0x0800C000)),
            block(0x21, 0x4000, d1, 0),
            block(0x21, 0x4001, d1, 1),
            frame({0xAA, 0x55, 0x05, 0x00, 0x0C}, {0x00, 0x40, 0x00, 0x08}),
            block(0x23, 0xFFFF, d2, 0),
            frame({0xAA, 0x55, 0x05, 0x00, 0x0C}, {0xFF, 0xFF, 0x01, 0x08}),
            {0xAA, 0x55, 0x02, 0x00, 0xFF, 0x00, 0x11, 0x68},
        };
        QCOMPARE(hostFrames(), expected);

        const std::map<uint16_t, vu::Bytes> flash{{0x4000, vu::Bytes(d1.begin(), d1.begin() + 512)},
                                                  {0x4001, vu::Bytes(d1.begin() + 512, d1.end())},
                                                  {0xFFFF, d2}};
        QVERIFY(loader->flash() == flash);
        QCOMPARE(loader->resets(), 1);
        // After success the reader is stopped and the link closed: the unit hears nothing more.
        QVERIFY(!main_core.link().hidHandle && !main_core.link().usbHandle);
        // Reset, the unit runs its application firmware: the next start would launch the editor.
        QCOMPARE(main_core.USBInit(), 2);
        main_core.link().Close();
    }

    void progressSequence_data() {
        QTest::addColumn<QList<int>>("sizes");
        QTest::addColumn<QList<int>>("expected");
        QTest::newRow("one branch of 2048") << QList<int>{2048} << QList<int>{0, 25, 50, 75, 99, 100};
        QTest::newRow("branches of 1024 and 2048")
            << QList<int>{1024, 2048} << QList<int>{0, 16, 33, 50, 66, 83, 99, 100};
        // Three blocks a step: the window hears each step once, not once a block.
        QList<int> steps;
        for (int p = 0; p <= 100; ++p)
            steps << p;
        QTest::newRow("300 blocks") << QList<int>{300 * 512} << steps;
    }

    void progressSequence() {
        QFETCH(QList<int>, sizes);
        QFETCH(QList<int>, expected);
        attach();
        TestContainer c;
        for (int s : sizes)
            c.branches << TestBranch{TestContainer::pattern(s, s)};
        run(c.build());
        QCOMPARE(messages, QStringList{"Update Succeed"});
        QCOMPARE(progress, expected);
    }

    void refusedBeforeAnyFrame_data() {
        QTest::addColumn<QByteArray>("container");
        const QByteArray ok = oneBranch(1024).build();
        QByteArray magic = ok;
        magic[0] = 'v';
        QTest::newRow("bad magic") << magic;
        TestContainer other = oneBranch(1024);
        other.name = "Zenvo Kap";
        QTest::newRow("other name") << other.build();
        TestContainer longer = oneBranch(1024);
        longer.name = "Zenvo Kap Pro 2";
        QTest::newRow("name with more after it") << longer.build();
        TestContainer zero = oneBranch(1024);
        zero.branchCountOverride = 0;
        QTest::newRow("zero branches") << zero.build();
        QTest::newRow("truncated") << ok.left(ok.size() - 1);
        QByteArray past = ok;
        TestContainer::putLe32(past, 145, 1536);
        QTest::newRow("length past the end") << past;
        QTest::newRow("not whole blocks") << oneBranch(1000).build();
        TestContainer negative = oneBranch(1024);
        negative.branches[0].replyTimeoutMs = -1;
        QTest::newRow("negative time-out") << negative.build();
        QTest::newRow("empty file") << QByteArray();
    }

    void refusedBeforeAnyFrame() {
        QFETCH(QByteArray, container);
        attach();
        run(container);
        QCOMPARE(messages, QStringList{"Open Firmware Fail"});
        QVERIFY(progress.isEmpty());
        QVERIFY(unit->received().empty());
        QVERIFY(loader->eraseParams().empty());
    }

    // Quitting mid-update: the worker ends first, at once, and says nothing; the link is
    // closed only after that, and the unit hears nothing more.
    void shutdownStopsARunningUpdate_data() {
        QTest::addColumn<QString>("fault");
        QTest::newRow("waiting for a block") << "silent_from_block=1";
        QTest::newRow("waiting for the erase") << "erase_silent=1";
    }

    void shutdownStopsARunningUpdate() {
        QFETCH(QString, fault);
        attach();
        const QStringList kv = fault.split('=');
        QVERIFY(loader->configure(kv[0].toStdString(), kv[1].toStdString()));
        TestContainer c;
        c.eraseWaitMs = 60000;
        c.branches = {{TestContainer::pattern(2048, 3), 0x21, 0x22, 60000, 0}};
        vf_path = writeFile(dir.path(), "long.vf", c.build());
        progress.clear();
        messages.clear();
        main_core.startUpdate();
        QVERIFY(unit->waitReceived(fault.startsWith("erase") ? 3 : 5, 5000));
        QElapsedTimer t;
        t.start();
        main_core.shutdown();
        QVERIFY2(t.elapsed() < 3000, "the worker kept waiting for the unit");
        const size_t heard = unit->received().size();
        QTest::qWait(100);
        QCOMPARE(unit->received().size(), heard);
        QVERIFY(messages.isEmpty());
        QVERIFY(!main_core.link().hidHandle);
    }

    // The erase handshake goes on when the acknowledgement comes and when its wait runs out.
    // A wait of a minute shows that an acknowledgement ends it: run() gives up long before.
    void eraseStep_data() {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<int>("eraseReply");
        QTest::addColumn<uint>("eraseWaitMs");
        QTest::newRow("acknowledged at once") << "" << 0x32 << 60000u;
        QTest::newRow("acknowledged late, within the wait") << "reply_delay_ms=150" << 0x32 << 60000u;
        QTest::newRow("never acknowledged") << "erase_silent=1" << 0x32 << 300u;
        // The read side takes a reply with code 0x01 for the query's answer, never for the erase.
        QTest::newRow("acknowledged with code 0x01") << "erase=0x31:0x01" << 0x01 << 300u;
    }

    void eraseStep() {
        QFETCH(QString, keys);
        QFETCH(int, eraseReply);
        QFETCH(uint, eraseWaitMs);
        attach();
        configure(keys);
        TestContainer c;
        c.eraseReply = uint8_t(eraseReply);
        c.eraseWaitMs = eraseWaitMs;
        c.branches = {{TestContainer::pattern(1024, 5), 0x21, 0x22, 2000, 0x10}};
        run(c.build());
        QCOMPARE(messages, QStringList{"Update Succeed"});
        const vu::Bytes d = bytes(c.branches[0].data);
        const std::map<uint16_t, vu::Bytes> flash{{0x10, vu::Bytes(d.begin(), d.begin() + 512)},
                                                  {0x11, vu::Bytes(d.begin() + 512, d.end())}};
        QVERIFY(loader->flash() == flash);
        QCOMPARE(loader->eraseParams().size(), size_t(1));
        QCOMPARE(loader->jumps(), std::vector<uint32_t>{0x10});
        QCOMPARE(loader->resets(), 1);
        QCOMPARE(progress.last(), 100);
    }

    void failuresEndTheSequence_data() {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<int>("eraseReply");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("blocks"); // block frames the unit received in all
        QTest::newRow("nak") << "nak_block=1" << 0x32 << "Update Error [ 0 ]" << 2;
        QTest::newRow("silence") << "silent_from_block=1" << 0x32 << "Update Error [ 0 ]" << 2;
        QTest::newRow("nak in branch 2") << "nak_block=3" << 0x32 << "Update Error [ 1 ]" << 4;
        // The erase reply, still queued when block 0 goes out, carries the block's reply code:
        // it must not stand in for block 0's own acknowledgement.
        QTest::newRow("older reply queued")
            << "erase=0x31:0x22 silent_from_block=0" << 0x22 << "Update Error [ 0 ]" << 1;
        QTest::newRow("disconnect") << "disconnect_at_block=1" << 0x32 << "Update Error [ 0 ]" << 2;
        // enter, query and erase are one report each, a block nine: fail inside block 1.
        QTest::newRow("write failure") << "write_error_after=15" << 0x32 << "Send Error [ 0 ]" << 1;
    }

    void failuresEndTheSequence() {
        QFETCH(QString, fault);
        QFETCH(int, eraseReply);
        QFETCH(QString, message);
        QFETCH(int, blocks);
        attach();
        configure(fault);
        TestContainer c;
        c.eraseWaitMs = 200;
        c.eraseReply = uint8_t(eraseReply);
        c.branches = {{TestContainer::pattern(1024, 1), 0x21, 0x22, 200, 0},
                      {TestContainer::pattern(1536, 2), 0x21, 0x22, 200, 2}};
        run(c.build());
        QCOMPARE(messages, QStringList{message});
        QCOMPARE(blocksReceived(), blocks);
        QCOMPARE(loader->resets(), 0);
        QVERIFY(!progress.contains(100));
    }

    // The container is checked whole before the start; a file that changes under the update
    // (cut short after its first branch) ends it with a message instead of a silent stop
    // with the unit erased and a branch unwritten.
    void readFailsDuringTheUpdate_data() {
        QTest::addColumn<int>("cutAt"); // the file's new length, past branch 1's data
        const TestContainer c = twoBranches();
        QTest::newRow("cut after branch 1") << c.tagOffset(2);
        QTest::newRow("cut inside branch 2's data") << c.tagOffset(2) + 512 + 700;
    }

    void readFailsDuringTheUpdate() {
        QFETCH(int, cutAt);
        attach();
        configure("reply_delay_ms=40"); // the file is cut while branch 1 is still being written
        vf_path = writeFile(dir.path(), "fw.vf", twoBranches().build());
        startPath();
        QVERIFY(unit->waitReceived(4, 5000)); // enter, query, erase, block 0
        QVERIFY(QFile::resize(vf_path, cutAt));
        QTRY_VERIFY_WITH_TIMEOUT(!messages.isEmpty(), 10000);
        QTest::qWait(50);
        QCOMPARE(messages, QStringList{"Update failed, please try again."});
        // Branch 1 whole with its jump, then nothing: no block of branch 2, no reset.
        QCOMPARE(hostCommands(), (QList<uint8_t>{0xAA, 0x00, 0x31, 0x21, 0x21, 0x21, 0x21, 0x0C}));
        QCOMPARE(loader->resets(), 0);
        QVERIFY(!progress.contains(100));
        secondAttemptWritesEveryBlock();
    }

    // Opening a FIFO would wait for a writer for ever; a folder is no container either.
    void notARegularFileIsRefused_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("fifo") << "fifo";
        QTest::newRow("folder") << "folder";
    }

    void notARegularFileIsRefused() {
        QFETCH(QString, kind);
        attach();
        vf_path = dir.path() + "/odd-" + kind + ".vf";
        if (kind == "fifo")
            QCOMPARE(mkfifo(vf_path.toUtf8().constData(), 0600), 0);
        else
            QVERIFY(QDir().mkdir(vf_path));
        startPath();
        const bool ended = QTest::qWaitFor([this] { return !messages.isEmpty(); }, 5000);
        if (!ended && kind == "fifo") {
            // Let a reader stuck in the open go, so the failure is reported instead of a hang.
            const int fd = ::open(vf_path.toUtf8().constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0)
                ::close(fd);
        }
        QVERIFY(ended);
        QTest::qWait(50);
        QCOMPARE(messages, QStringList{"Open Firmware Fail"});
        QVERIFY(unit->received().empty());
        QVERIFY(progress.isEmpty());
        secondAttemptWritesEveryBlock();
    }
};

QTEST_MAIN(tst_Update)
#include "tst_update.moc"
