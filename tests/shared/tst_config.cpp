// Settings: defaults, the colour rule, one file whatever the letter case of its name, one instance.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>
#include <atomic>
#include <vector>

#include "config.h"
#include "fulldisk.h"
#include "singleton.h"

namespace {

// Replaces earlier content, and the file is closed on return. A failed open marks the test as
// failed but returns only from this helper.
void writeFile(const QString &path, const QByteArray &content) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
}

} // namespace

// The file tests each work in a temporary folder of their own, which is deleted with its object,
// so they can run in any order.
class tst_Config : public QObject {
    Q_OBJECT
private slots:
    void defaultsWithoutFile() {
        QTemporaryDir dir;
        Config config(dir.path());
        QCOMPARE(config.getColor("paraColor", "#63E38C"), QString("#63E38C"));
        QCOMPARE(config.get("Device", "Name", "Zenvo Kap Pro").toString(), QString("Zenvo Kap Pro"));
        QCOMPARE(Config::readAppVersion(dir.path()), QString("B1.0.0"));
        // With no file present, the path still names the one to create, in this spelling.
        QCOMPARE(Config::settingsPath(dir.path()), dir.filePath("Config.ini"));
    }

    void colourRule_data() {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("expected");
        QTest::newRow("colour name") << QByteArray("paraColor=red") << "red";
        QTest::newRow("hex colour") << QByteArray("paraColor=#123456") << "#123456";
        QTest::newRow("no colour") << QByteArray("paraColor=notacolour") << "#63E38C";
        // A key that is present but empty counts as no colour and gets the default, like an absent
        // one.
        QTest::newRow("empty") << QByteArray("paraColor=") << "#63E38C";
        QTest::newRow("key absent") << QByteArray("other=1") << "#63E38C";
    }

    void colourRule() {
        QFETCH(QByteArray, line);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        writeFile(dir.filePath("Config.ini"), "[Color]\n" + line + "\n");
        Config config(dir.path());
        QCOMPARE(config.getColor("paraColor", "#63E38C"), expected);
    }

    // Either spelling of the file name is the one settings file of the folder.
    void oneFileWhateverTheCase_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("Config.ini") << "Config.ini";
        QTest::newRow("config.ini") << "config.ini";
        QTest::newRow("CONFIG.INI") << "CONFIG.INI";
    }

    void oneFileWhateverTheCase() {
        QFETCH(QString, name);
        QTemporaryDir dir;
        writeFile(dir.filePath(name), "[Device]\nName=Other Name\nAppVersion=V2.3.4\n");
        Config config(dir.path());
        QCOMPARE(config.get("Device", "Name", "Zenvo Kap Pro").toString(), QString("Other Name"));
        QCOMPARE(Config::readAppVersion(dir.path()), QString("V2.3.4"));
        // The path keeps the spelling found in the folder instead of the default one.
        QCOMPARE(Config::settingsPath(dir.path()), dir.filePath(name));
    }

    void appVersionIsReadAnew() {
        QTemporaryDir dir;
        writeFile(dir.filePath("config.ini"), "[Device]\nAppVersion=B1.2.0\n");
        QCOMPARE(Config::readAppVersion(dir.path()), QString("B1.2.0"));
        // Same path, new content: a version remembered from the first read would show up here.
        writeFile(dir.filePath("config.ini"), "[Device]\nAppVersion=B1.30.0\n");
        QCOMPARE(Config::readAppVersion(dir.path()), QString("B1.30.0"));
    }

    // A stored value joins the file under the spelling it has; the other keys stay.
    void storeValue() {
        QTemporaryDir dir;
        writeFile(dir.filePath("config.ini"), "[Device]\nAppVersion=V2.3.0\n[Color]\nparaColor=red\n");
        QVERIFY(Config::storeValue("/Device/Path", dir.filePath("Firmware/a b.vf"), dir.path()));
        // A second file under the default spelling would appear in this list.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"config.ini"});
        const Config config(dir.path());
        // The path contains a space and must come back unchanged.
        QCOMPARE(config.get("Device", "Path", "").toString(), dir.filePath("Firmware/a b.vf"));
        QCOMPARE(Config::readAppVersion(dir.path()), QString("V2.3.0"));
        QCOMPARE(config.getColor("paraColor", "#63E38C"), QString("red"));
    }

    // On a full disk the settings file keeps what it held, byte for byte.
    void storeValueOnFullDisk() {
        QTemporaryDir dir;
        const QByteArray earlier = "[Device]\nAppVersion=V2.3.0\nPath=/old.vf\n";
        writeFile(dir.filePath("Config.ini"), earlier);
        {
            // The limit holds for this block. Ten bytes cannot take the settings, whose earlier
            // content alone is 40 bytes, so storeValue has to report failure.
            const FullDisk disk(QDir(dir.path()).canonicalPath().toUtf8().constData(), 10);
            QVERIFY(!Config::storeValue("/Device/Path", "/new.vf", dir.path()));
        }
        QFile f(dir.filePath("Config.ini"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), earlier);
        // Hidden entries are listed too, so that a leftover temporary file would be noticed.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList{"Config.ini"});
    }

    void eightThreadsGetOneInstance() {
        std::atomic<int> ready{0};
        std::vector<Config *> seen(8, nullptr);
        std::vector<QThread *> threads;
        for (int i = 0; i < 8; ++i) {
            // i is captured by value because the loop goes on changing it; the rest is shared by
            // reference and outlives the threads.
            threads.push_back(QThread::create([&, i]() {
                ready.fetch_add(1);
                // Holds the threads until all eight are running, so that their first calls
                // overlap. Without it one thread could create the instance before the next had
                // started.
                while (ready.load() < 8) {
                }
                // Each thread writes only its own slot of a vector sized beforehand, so no lock is
                // needed.
                seen[i] = Singleton<Config>::getInstance();
            }));
        }
        for (QThread *t : threads)
            t->start();
        for (QThread *t : threads) {
            // A thread must have finished before it is deleted and before its slot is read.
            QVERIFY(t->wait(5000));
            delete t;
        }
        for (Config *c : seen)
            QCOMPARE(c, Singleton<Config>::getInstance());
        // Eight null pointers would also be equal to each other, so equality alone is not enough.
        QVERIFY(seen[0] != nullptr);
    }
};

// No widgets here, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(tst_Config)
#include "tst_config.moc"
