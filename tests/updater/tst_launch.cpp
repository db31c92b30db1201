// The launch decision. The shipped updater binary runs from a temporary program folder in
// front of the preloaded virtual unit, next to a stand-in editor that records how it was
// started; the decisions that end in a message box run in process, where a test can answer it.

#include "bootloader.h"
#include "core.h"
#include "entry.h"
#include "virtualunit.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <csignal>

namespace {

const QString Updater = QStringLiteral(TEST_BUILD_DIR "/bin/updater");
const QString Preload = QStringLiteral(TEST_BUILD_DIR "/virtualunit/libvirtualunit-preload.so");

// The updater's environment: the virtual unit in front of it. A sanitizer build's runtime
// then arrives through the preloaded library, which ASan must be told to accept.
QProcessEnvironment preloaded(const QString &scenario) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LD_PRELOAD", Preload);
    env.insert("VU_SCENARIO", scenario);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("ASAN_OPTIONS", env.value("ASAN_OPTIONS") + ":verify_asan_link_order=0:detect_leaks=0");
    return env;
}

// A program folder with a copy of the updater and a stand-in editor.
struct ProgramFolder {
    QTemporaryDir dir;
    QString path() const { return dir.path(); }
    QString record() const { return path() + "/editor-record.txt"; }

    ProgramFolder(const QString &editorName = "Zenvo Kap Pro") {
        QFile::copy(Updater, path() + "/updater");
        QFile editor(path() + "/" + editorName);
        editor.open(QIODevice::WriteOnly);
        // Working directory, argument count, then each argument on its own line.
        editor.write(
            QString("#!/bin/sh\nprintf '%s\\n' \"$PWD\" \"$#\" \"$@\" > '%1.tmp'\nmv '%1.tmp' '%1'\n")
                .arg(record())
                .toUtf8());
        editor.setPermissions(editor.permissions() | QFile::ExeOwner);
    }

    void write(const QString &name, const QByteArray &text) const {
        QFile f(path() + "/" + name);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(text);
    }

    // Runs the updater on this scenario and returns its exit status (-1 reads as 255); its
    // error output goes to errors when given, else to the test's.
    int run(const QByteArray &scenario, QByteArray *errors = nullptr) const {
        write("scenario.ini", scenario);
        QProcess p;
        p.setProcessEnvironment(preloaded(path() + "/scenario.ini"));
        p.setWorkingDirectory(QDir::rootPath()); // the updater must not rely on its start folder
        if (!errors)
            p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(path() + "/updater", QStringList());
        const bool finished = p.waitForFinished(15000);
        if (errors)
            *errors = p.readAllStandardError();
        if (!finished) {
            p.kill();
            p.waitForFinished();
            return -2;
        }
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -3;
    }

    // The stand-in's record: working directory, then the arguments; empty when it never ran.
    QStringList editorRun(int waitMs = 3000) const {
        QFile f(record());
        for (int waited = 0; !f.exists() && waited < waitMs; waited += 20)
            QTest::qWait(20);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QStringList lines = QString::fromUtf8(f.readAll()).split('\n');
        lines.removeLast();
        return lines;
    }
};

QByteArray unit(const QString &keys) {
    return ("[unit]\n" + QString(keys).replace("; ", "\n") + "\n").toUtf8();
}

const QString HidApp = "pid = 0x5703; release = 200; transport = hid; role = mode; mode = A";
const QString BulkApp = "pid = 0x5708; release = 512; transport = bulk; address = 9; role = mode; mode = A";

// Answers the next modal box with its first button and remembers its texts.
void answerNextBox(QStringList &seen) {
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, &seen] {
        QWidget *box = QApplication::activeModalWidget();
        if (!box)
            return;
        timer->stop();
        timer->deleteLater();
        seen << box->findChild<QLabel *>("messageBoxTitleLabel")->text()
             << box->findChild<QLabel *>("messageBoxInfoLabel")->text();
        box->findChild<QPushButton *>("messageBoxButton")->click();
    });
    timer->start();
}

} // namespace

class tst_Launch : public QObject {
    Q_OBJECT

private slots:
    void startsTheEditor_data() {
        QTest::addColumn<QByteArray>("scenario");
        QTest::addColumn<QString>("address");
        QTest::newRow("expected version, other letter case") << unit(HidApp + "; version2 = b1.0.0") << "255";
        QTest::newRow("empty bus") << QByteArray("[bus]\n") << "255";
        QTest::newRow("device list fails") << QByteArray("[bus]\nlist_fails = 1\n") << "255";
        QTest::newRow("only the editor's own id")
            << unit("pid = 0x5706; release = 200; role = mode; mode = A") << "255";
        QTest::newRow("bulk unit at address 9") << unit(BulkApp + "; version2 = B1.0.0") << "9";
        QTest::newRow("seven-letter version") << unit(HidApp + "; version2 = B1.0.10") << "255";
    }

    void startsTheEditor() {
        QFETCH(QByteArray, scenario);
        QFETCH(QString, address);
        ProgramFolder folder;
        if (QByteArray(QTest::currentDataTag()) == "seven-letter version")
            folder.write("Config.ini", "[Device]\nAppVersion=B1.0.10\n");
        QCOMPARE(folder.run(scenario), 0);
        QCOMPARE(folder.editorRun(), (QStringList{folder.path(), "1", address}));
    }

    void otherVersionStartsNothing() {
        ProgramFolder folder;
        // The error box waits for a click, so the process is still there and no editor ran.
        folder.write("scenario.ini", unit(HidApp + "; version2 = B1.0.1"));
        QProcess p;
        p.setProcessEnvironment(preloaded(folder.path() + "/scenario.ini"));
        p.start(folder.path() + "/updater", QStringList());
        QVERIFY(p.waitForStarted());
        QVERIFY(!p.waitForFinished(1500));
        p.kill();
        p.waitForFinished();
        QVERIFY(folder.editorRun(0).isEmpty());
    }

    // Nothing is started, and the updater still ends with 0 as after any start of the editor.
    void editorNotStarted_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("editor file missing") << "Zenvo Kap Pro 2";
        QTest::newRow("parent folder") << "..";
        QTest::newRow("path") << "sub/Zenvo Kap Pro";
        QTest::newRow("escape") << "../Zenvo Kap Pro";
        QTest::newRow("backslash") << "a\\\\b";
    }

    void editorNotStarted() {
        QFETCH(QString, name);
        ProgramFolder folder;
        QDir(folder.path()).mkdir("sub");
        QFile::copy(folder.path() + "/Zenvo Kap Pro", folder.path() + "/sub/Zenvo Kap Pro");
        folder.write("Config.ini", ("[Device]\nName=" + name + "\n").toUtf8());
        QCOMPARE(folder.run("[bus]\n"), 0);
        QVERIFY(folder.editorRun(300).isEmpty());
    }

    // Updaters running from this folder's copy, the test's own processes.
    static QList<qint64> updatersOf(const ProgramFolder &folder) {
        QList<qint64> pids;
        const QString updater = QFileInfo(folder.path() + "/updater").canonicalFilePath();
        for (const QString &pid : QDir("/proc").entryList(QDir::Dirs)) {
            bool number = false;
            const qint64 n = pid.toLongLong(&number);
            if (number && QFileInfo("/proc/" + pid + "/exe").symLinkTarget() == updater)
                pids << n;
        }
        return pids;
    }

    // A Device/Name that is the updater itself would start the next updater, and that one the
    // next: the name is refused, the reason logged, and the updater ends with 0 all the same.
    void neverStartsItself_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("link"); // made beside the updater, pointing at it
        QTest::addColumn<bool>("refused");
        QTest::newRow("its own name") << "updater" << QString() << true;
        QTest::newRow("a link to it") << "Zenvo Kap Pro Link"
                                      << "Zenvo Kap Pro Link" << true;
        QTest::newRow("a good name") << "Zenvo Kap Pro" << QString() << false;
    }

    void neverStartsItself() {
        QFETCH(QString, name);
        QFETCH(QString, link);
        QFETCH(bool, refused);
        ProgramFolder folder;
        if (!link.isEmpty())
            QVERIFY(QFile::link(folder.path() + "/updater", folder.path() + "/" + link));
        folder.write("Config.ini", ("[Device]\nName=" + name + "\n").toUtf8());
        QByteArray errors;
        QCOMPARE(folder.run("[bus]\n", &errors), 0);
        QCOMPARE(folder.editorRun(refused ? 300 : 3000).isEmpty(), refused);
        QTest::qWait(300); // an updater started detached would be running by now
        const QList<qint64> others = updatersOf(folder);
        for (qint64 pid : others)
            ::kill(pid_t(pid), SIGKILL);
        QVERIFY2(others.isEmpty(), "the updater started another updater");
        QCOMPARE(errors.contains("is this updater"), refused);
    }

    void firmwareChoice_data() {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QString>("expected"); // relative to the program folder, or absolute
        QTest::newRow("no Firmware folder") << QStringList() << QByteArray() << QString();
        QTest::newRow("first match in name order")
            << QStringList{"Zenvo Kap ProB.vf", "Zenvo Kap ProA.vf", "Zenvo Kap Pro.txt", "Other.vf"}
            << QByteArray() << "Firmware/Zenvo Kap ProA.vf";
        QTest::newRow("letter case of the name counts")
            << QStringList{"zenvo kap pro.vf"} << QByteArray() << QString();
        QTest::newRow("stored path is kept, even when gone")
            << QStringList{"Zenvo Kap ProA.vf"} << QByteArray("[Device]\nPath=/gone/old.vf\n")
            << "/gone/old.vf";
    }

    void firmwareChoice() {
        QFETCH(QStringList, files);
        QFETCH(QByteArray, stored);
        QFETCH(QString, expected);
        ProgramFolder folder;
        if (!files.isEmpty())
            QDir(folder.path()).mkdir("Firmware");
        for (const QString &f : files)
            folder.write("Firmware/" + f, "x");
        if (!stored.isEmpty())
            folder.write("config.ini", stored);
        QCOMPARE(folder.run("[bus]\n"), 0);
        QCOMPARE(folder.editorRun().value(2), QString("255"));
        QVERIFY(QFileInfo(folder.path() + "/Firmware").isDir());
        QStringList ini = QDir(folder.path()).entryList({"*.ini"}, QDir::Files);
        ini.removeAll("scenario.ini");
        if (expected.isEmpty()) {
            QVERIFY(ini.isEmpty());
            return;
        }
        QCOMPARE(ini.size(), 1);
        const QString path = QSettings(folder.path() + "/" + ini.first(), QSettings::IniFormat)
                                 .value("Device/Path")
                                 .toString();
        QCOMPARE(path, expected.startsWith('/') ? expected : folder.path() + "/" + expected);
    }

    // In process, with the linked virtual unit: the decisions that show a box.
    void errorBoxAndStatus_data() {
        QTest::addColumn<bool>("descriptorFails");
        QTest::newRow("other version") << false;
        QTest::newRow("USB error while examining") << true;
    }

    void errorBoxAndStatus() {
        QFETCH(bool, descriptorFails);
        vu::reset();
        auto fw = vu::makeRole("mode");
        QVERIFY(fw->configure("mode", "A") && fw->configure("version2", "B1.0.1"));
        auto u = vu::attach({0x0483, 0x5703, 200, vu::Transport::Hid, 1, 2}, fw);
        vu::Faults f;
        f.descriptorFails = descriptorFails;
        u->setFaults(f);
        QStringList seen;
        answerNextBox(seen);
        QCOMPARE(runUpdater(*qApp), -1);
        QCOMPARE(seen, (QStringList{"Error", "The device is disconnected."}));
    }

    void bootLoaderShowsPromptThenWindow() {
        vu::reset();
        vu::attach({0x0483, 0x5703, 200, vu::Transport::Hid, 1, 2}, std::make_shared<vu::BootLoader>());
        QStringList seen;
        answerNextBox(seen);
        bool shown = false;
        QString path;
        auto *poll = new QTimer(this);
        connect(poll, &QTimer::timeout, this, [&] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                if (w->objectName() == "MainWindow" && w->isVisible()) {
                    shown = true;
                    path = w->findChild<QLineEdit *>("renameLineEdit")->text();
                    w->close();
                }
            }
        });
        poll->start(20);
        QCOMPARE(runUpdater(*qApp), 0);
        delete poll;
        QCOMPARE(seen,
                 (QStringList{"Prompt",
                              "Update firmware might erase current settings.\nPlease backup before proceed "
                              "updating process."}));
        QVERIFY(shown);
        QCOMPARE(path, vf_path);
    }
};

QTEST_MAIN(tst_Launch)
#include "tst_launch.moc"
