// The preload library in front of a program linked with the real hidapi and libusb.
#include <QtTest>

class tst_Preload : public QObject {
    Q_OBJECT

private slots:
    void answersTheModeQuery_data() {
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("output");
        QTest::newRow("HID") << "pid = 0x5703\nrelease = 200\ntransport = hid\n"
                             << "1|Zenvo Kap Pro|B1.2.3|B|255";
        QTest::newRow("bulk") << "pid = 0x5708\nrelease = 512\ntransport = bulk\naddress = 12\n"
                              << "1|Zenvo Kap Pro|B1.2.3|B|12";
    }
    void answersTheModeQuery() {
        QFETCH(QString, unit);
        QFETCH(QString, output);
        QTemporaryDir dir;
        const QString scenario = dir.filePath("unit.ini");
        const QString trace = dir.filePath("trace.txt");
        QFile f(scenario);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(("[unit]\nvid = 0x0483\n" + unit + "role = mode\nversion2 = B1.2.3\nmode = B\n").toUtf8());
        f.close();

        QProcess probe;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("LD_PRELOAD", PRELOAD_LIBRARY);
        env.insert("VU_SCENARIO", scenario);
        env.insert("VU_TRACE", trace);
        // A sanitizer build: the runtime comes in through the preloaded library.
        env.insert("ASAN_OPTIONS", "detect_leaks=0:verify_asan_link_order=0");
        probe.setProcessEnvironment(env);
        probe.start(PROBE_PROGRAM, {"Zenvo Kap Pro"});
        QVERIFY(probe.waitForFinished(20000));
        QCOMPARE(probe.exitCode(), 0);
        QCOMPARE(QString::fromUtf8(probe.readAllStandardOutput()).trimmed(), output);

        QFile t(trace);
        QVERIFY(t.open(QIODevice::ReadOnly));
        const QString lines = QString::fromUtf8(t.readAll());
        QVERIFY2(lines.contains("host>unit ok "), qPrintable(lines));
        QVERIFY2(lines.contains("unit>host "), qPrintable(lines));
    }
};

QTEST_GUILESS_MAIN(tst_Preload)
#include "tst_preload.moc"
