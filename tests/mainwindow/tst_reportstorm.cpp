// The window listens to the unit and never talks back: long random runs of every kind of report,
// in range and beyond, at the unit's full speed, while the unit logs what the editor writes.
#include <QRandomGenerator>
#include <QtTest>

#include "reportstorm.h"
#include "windowfixture.h"

class tst_ReportStorm : public QObject {
    Q_OBJECT

private slots:
    void nothingTalksBack_data() {
        QTest::addColumn<quint32>("seed");
        for (quint32 seed : {1u, 2u, 3u, 4u, 5u, 6u})
            QTest::newRow(qPrintable(QString("seed %1").arg(seed))) << seed;
    }

    void nothingTalksBack() {
        QFETCH(quint32, seed);
        auto fw = std::make_shared<vu::AppFirmware>();
        fw->seedVaried(seed);
        WindowFixture fx(fw);
        QVERIFY(fx.waitStartupRead());
        QTest::qWait(50); // the last reports of the read
        ReportStorm storm(fx, true);
        QRandomGenerator random(seed);
        for (int run = 0; run < 4; ++run) {
            std::vector<uint8_t> bytes(2048);
            for (uint8_t &b : bytes)
                b = uint8_t(random.generate());
            const std::string wrote = storm.run(bytes.data(), bytes.size(), 150);
            if (!wrote.empty())
                QFAIL(qPrintable(QString::fromStdString("run " + std::to_string(run) + ": " + wrote +
                                                        "after the reports\n" + storm.lastReports())));
        }
    }
};

QTEST_MAIN(tst_ReportStorm)
#include "tst_reportstorm.moc"
