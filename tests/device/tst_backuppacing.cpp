// The backup and restore at their real pauses and time-outs (slow: about a minute). The fast cases in
// tst_backupfile skip the pauses; here the unit's frame log shows that every pause is kept.

#include "linkedunit.h"

#include "backupfile.h"

#include <QtTest>

#include <chrono>
#include <cstring>

namespace {

long long msBetween(const vu::LoggedFrame &a, const vu::LoggedFrame &b) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(b.time - a.time).count();
}

} // namespace

class tst_BackupPacing : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.info=false")); }

    void restoreKeepsItsPauses() {
        LinkedUnit u;
        {
            QMutexLocker lock(&g_globalDataLock);
            GlobalData.IrBackupCount = 3;
            GlobalData.IrBackupSlot[0] = 1;
            GlobalData.IrBackupSlot[1] = 12;
            GlobalData.IrBackupSlot[2] = 30;
        }
        // Silent from the third record on: one full acknowledgement time-out.
        vu::Faults silent;
        silent.noReplyAfter = 2048 + 8 + 14;
        u.unit->setFaults(silent);

        QThread worker;
        BackupFile recall(u.sender);
        recall.moveToThread(&worker);
        int last = 0;
        QObject::connect(&recall, &BackupFile::recallProgress, [&](int v) { last = v; });
        QObject::connect(&worker, &QThread::started, &recall, [&] {
            recall.StartRecall();
            worker.quit();
        });
        worker.start();
        QVERIFY(worker.wait(180000));
        QCOMPARE(last, 2078);

        const auto frames = u.unit->received();
        QCOMPARE(frames.size(), size_t(2048 + 8 + 15 + 1));
        for (int p = 1; p < 2048; ++p) {
            const long long gap = msBetween(frames[size_t(p - 1)], frames[size_t(p)]);
            if (gap < (p % 8 == 0 ? 60 : 20))
                QFAIL(qPrintable(
                    QStringLiteral("preset packet %1 only %2 ms after the one before").arg(p).arg(gap)));
        }
        QVERIFY(msBetween(frames[2047], frames[2048]) >= 20 + 40 + 100);
        for (int part = 1; part < 8; ++part)
            QVERIFY(msBetween(frames[size_t(2047 + part)], frames[size_t(2048 + part)]) >= 10);
        QVERIFY(msBetween(frames[2055], frames[2056]) >= 10 + 40);
        QVERIFY(msBetween(frames[2062], frames[2063]) >= 40); // after the first record
        // The third record's first packet waited its 5,000 ms before the phase ended.
        QVERIFY(msBetween(frames[2070], frames.back()) >= 5000 + 40);
        QCOMPARE(frames.back().command(), uint8_t(0xAC));
    }

    void unansweredRequestFailsAfterFiveSeconds() {
        LinkedUnit u;
        vu::Faults silent;
        silent.noReply = true;
        u.unit->setFaults(silent);
        BackupFile backup(u.sender);
        QElapsedTimer timer;
        timer.start();
        QVERIFY(!backup.getBackupData(5, 1, 0));
        QVERIFY(timer.elapsed() >= 5000);
    }
};

QTEST_GUILESS_MAIN(tst_BackupPacing)
#include "tst_backuppacing.moc"
