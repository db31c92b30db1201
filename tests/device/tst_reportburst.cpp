// The hand-off of applied reports to the window: a burst wakes its taker once and gives each command
// once, in the order of its latest report, with how many reports it held; and the per-packet info
// lines stay quiet unless the logging rules ask for them.
#include "devicecmd.h"
#include "devicestate.h"
#include "mylibusb.h"
#include "reportburst.h"
#include "usbreceivethread.h"
#include "virtualunit.h"

#include <QLoggingCategory>
#include <QSignalSpy>
#include <QtTest>

namespace {

QByteArray frame(uchar cmd, const QByteArray &payload) {
    const vu::Bytes p(payload.begin(), payload.end());
    const vu::Bytes f = vu::makeFrame(cmd, p);
    return QByteArray(reinterpret_cast<const char *>(f.data()), int(f.size()));
}

// Builds a packet of 516 bytes: a 1, the preset number with its high byte first, the packet index,
// then 512 filler bytes.
QByteArray storedPacket(int n, int k) {
    QByteArray p;
    p.append(char(1)).append(char(n >> 8)).append(char(n & 0xFF)).append(char(k));
    p.append(QByteArray(512, 0x22));
    return p;
}

// Global because a Qt message handler is a plain function and cannot carry a pointer to its own
// storage.
QStringList g_messages;

// Takes the place of the normal output while it is installed, so messages logged meanwhile are
// collected and not printed.
void keepMessage(QtMsgType, const QMessageLogContext &, const QString &text) {
    g_messages << text;
}

} // namespace

class tst_ReportBurst : public QObject {
    Q_OBJECT
private slots:
    void takesEachCommandOnce_data();
    void takesEachCommandOnce();
    void receiverWakesOncePerBurst();
    void packetLinesOnlyWhenAskedFor_data();
    void packetLinesOnlyWhenAskedFor();
};

// The counts go with the commands by position: counts[i] is the number of reports expected for
// commands[i].
void tst_ReportBurst::takesEachCommandOnce_data() {
    QTest::addColumn<QVector<int>>("added");
    QTest::addColumn<QVector<int>>("commands");
    QTest::addColumn<QVector<int>>("counts"); // of each taken command
    QTest::newRow("one") << QVector<int>{0xA5} << QVector<int>{0xA5} << QVector<int>{1};
    QTest::newRow("repeats folded") << QVector<int>{0xA5, 0xA5, 0xA5} << QVector<int>{0xA5}
                                    << QVector<int>{3};
    // 0x12 comes first and again last. Its second report moves it behind 0x40 and 0x03, and its
    // count becomes 2, so nothing is handed over earlier than its newest report.
    QTest::newRow("latest report orders")
        << QVector<int>{0x12, 0x40, 0x03, 0x12} << QVector<int>{0x40, 0x03, 0x12} << QVector<int>{1, 1, 2};
    // The two ends of the byte range, which the counts, indexed by command, must both have room
    // for.
    QTest::newRow("command 0 and 255")
        << QVector<int>{0xFF, 0x00} << QVector<int>{0xFF, 0x00} << QVector<int>{1, 1};
}

void tst_ReportBurst::takesEachCommandOnce() {
    QFETCH(QVector<int>, added);
    QFETCH(QVector<int>, commands);
    QFETCH(QVector<int>, counts);
    ReportBurst burst;
    for (int round = 0; round < 2; ++round) { // a take leaves the burst empty for the next one
        QVector<bool> woke;
        for (int c : added)
            woke << burst.add(c);
        // Only the first add() after a take may return true. For the four reports of the ordering
        // row that is true, false, false, false.
        QVector<bool> expectedWake(added.size(), false);
        expectedWake[0] = true;
        QCOMPARE(woke, expectedWake);
        const ReportBurst::Taken taken = burst.take();
        QCOMPARE(taken.commands, commands);
        // Taken::counts is indexed by the command itself, not by its position in the list.
        for (int i = 0; i < commands.size(); ++i)
            QCOMPARE(taken.counts[size_t(commands[i])], counts[i]);
        // Sums the counts of all commands, including those not listed. A count left over from the
        // first round, or booked to a wrong command, would make the sum differ from the number of
        // reports added.
        int total = 0;
        for (int n : taken.counts)
            total += n;
        QCOMPARE(total, added.size());
    }
    QVERIFY(burst.take().commands.isEmpty());
}

// Five frames are dealt before the first take: list packets 0, 1 and 2, a volume report, then list
// packet 3. That gives one wake-up and five SendDataToUi signals.
void tst_ReportBurst::receiverWakesOncePerBurst() {
    resetDeviceState();
    MyLibusb link;
    usbReceiveThread receiver(&link);
    QSignalSpy pending(&receiver, &usbReceiveThread::reportsPending);
    QSignalSpy applied(&receiver, &usbReceiveThread::SendDataToUi);
    auto deal = [&](uchar cmd, const QByteArray &payload) {
        QByteArray f = frame(cmd, payload);
        receiver.DealData(reinterpret_cast<uint8_t *>(f.data()));
    };
    for (int k = 0; k < 3; ++k)
        deal(CmdPresetListPackage, storedPacket(7, k));
    deal(CmdPresetVolume, QByteArray(1, char(40)));
    deal(CmdPresetListPackage, storedPacket(7, 3));
    QCOMPARE(pending.count(), 1);
    QCOMPARE(applied.count(), 5); // still one signal per frame
    ReportBurst::Taken taken = receiver.takeReports();
    // The volume comes first although list packets were dealt before it, because the latest list
    // packet arrived after it. The four list packets are folded into one entry.
    QCOMPARE(taken.commands, (QVector<int>{CmdPresetVolume, CmdPresetListPackage}));
    QCOMPARE(taken.counts[CmdPresetListPackage], 4);
    deal(CmdPresetVolume, QByteArray(1, char(41)));
    // The take emptied the burst, so the next report has to wake the taker again.
    QCOMPARE(pending.count(), 2);
    taken = receiver.takeReports();
    QCOMPARE(taken.commands, QVector<int>{CmdPresetVolume});
}

void tst_ReportBurst::packetLinesOnlyWhenAskedFor_data() {
    QTest::addColumn<QString>("rules");
    QTest::addColumn<int>("lines");
    QTest::newRow("as shipped") << QString() << 0;
    // The name line of packet 0 and the packet's own line.
    QTest::newRow("asked for") << QStringLiteral("device.report.info=true") << 2;
}

void tst_ReportBurst::packetLinesOnlyWhenAskedFor() {
    QFETCH(QString, rules);
    QFETCH(int, lines);
    resetDeviceState();
    QLoggingCategory::setFilterRules(rules);
    g_messages.clear();
    const QtMessageHandler before = qInstallMessageHandler(keepMessage);
    MyLibusb link;
    usbReceiveThread receiver(&link);
    QByteArray f = frame(CmdPresetListPackage, storedPacket(3, 0));
    receiver.DealData(reinterpret_cast<uint8_t *>(f.data()));
    // The handler and the rules are process-wide. They are put back before the comparison, because
    // a failing QCOMPARE returns from the function and would leave them in force for whatever runs
    // next.
    qInstallMessageHandler(before);
    QLoggingCategory::setFilterRules(QString());
    // Counts only lines with the packet marker, so an unrelated message does not upset the result.
    QCOMPARE(g_messages.filter(QStringLiteral("-->preset")).size(), lines);
}

QTEST_GUILESS_MAIN(tst_ReportBurst)
#include "tst_reportburst.moc"
