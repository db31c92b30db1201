// One editor per user: the second start finds the first, its message raises the first window,
// and a lock left by a crashed editor, or planted by someone else, does not block a new start.
#include <QCryptographicHash>
#include <QLockFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "singleinstance.h"

namespace {

// A session without a runtime folder: HOME and the shared temporary folder are the test's own.
struct NoRuntimeFolder {
    QTemporaryDir home, shared;
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    const QByteArray oldHome = qgetenv("HOME"), oldTmp = qgetenv("TMPDIR");
    NoRuntimeFolder() {
        qunsetenv("XDG_RUNTIME_DIR");
        qputenv("HOME", home.path().toUtf8());
        qputenv("TMPDIR", shared.path().toUtf8());
    }
    ~NoRuntimeFolder() {
        // A folder left read-only by a test would outlive it.
        QFile::setPermissions(shared.path(),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", runtime);
        qputenv("HOME", oldHome);
        qputenv("TMPDIR", oldTmp);
    }
    QString fallback() const { return home.path() + "/.cache/zenvo-kap-pro"; }
};

int modeOf(const QString &path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

} // namespace

class tst_SingleInstance : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_runtime;

private slots:
    void initTestCase() {
        // A runtime folder of this test's own, so it runs beside any other editor.
        QVERIFY(m_runtime.isValid());
        QFile::setPermissions(m_runtime.path(),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", m_runtime.path().toUtf8());
        QVERIFY(SingleInstance::basePath("x").startsWith(m_runtime.path()));
    }

    void secondStartRaisesTheFirst_data() {
        QTest::addColumn<bool>("runtimeFolder");
        QTest::newRow("the session's runtime folder") << true;
        QTest::newRow("no runtime folder: the home fallback") << false;
    }

    void secondStartRaisesTheFirst() {
        QFETCH(bool, runtimeFolder);
        std::unique_ptr<NoRuntimeFolder> session;
        if (!runtimeFolder) {
            session = std::make_unique<NoRuntimeFolder>();
            QVERIFY(SingleInstance::basePath("x").startsWith(session->fallback() + "/"));
        }
        SingleInstance first("Brisko SELKA Edit");
        QVERIFY(!first.isRunning());
        QWidget window;
        window.showMinimized();
        first.setActivationWindow(&window, true);
        QSignalSpy received(&first, &SingleInstance::messageReceived);

        SingleInstance second("Brisko SELKA Edit");
        QVERIFY(second.isRunning());
        QVERIFY(second.sendMessage("raise_window_noop", 4000));
        QVERIFY(received.wait(4000));
        QCOMPARE(received.at(0).at(0).toString(), QString("raise_window_noop"));
        QVERIFY(!(window.windowState() & Qt::WindowMinimized));
        QVERIFY(window.isVisible());
    }

    // Whatever a later start sends arrives as it was sent, and the sender hears that it went.
    void everyMessageArrives_data() {
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << QString();
        QTest::newRow("not ASCII") << QString::fromUtf8("Caf\xc3\xa9 \xe2\x98\xba");
        QTest::newRow("long") << QString(20000, QLatin1Char('x'));
    }

    void everyMessageArrives() {
        QFETCH(QString, message);
        SingleInstance first("Brisko SELKA Edit");
        QSignalSpy received(&first, &SingleInstance::messageReceived);
        SingleInstance second("Brisko SELKA Edit");
        QVERIFY(second.sendMessage(message, 4000));
        QVERIFY(received.wait(4000));
        QCOMPARE(received.at(0).at(0).toString(), message);
    }

    void otherIdsDoNotMeet() {
        SingleInstance a("Brisko SELKA Edit");
        SingleInstance b("Another Program");
        QVERIFY(!a.isRunning());
        QVERIFY(!b.isRunning());
    }

    void freedWhenTheFirstEnds() {
        { SingleInstance first("Brisko SELKA Edit"); }
        SingleInstance again("Brisko SELKA Edit");
        QVERIFY(!again.isRunning());
    }

    void staleLockOfCrashedEditor() {
        const QString lockPath = SingleInstance::basePath("Brisko SELKA Edit") + ".lock";
        const pid_t child = fork();
        if (child == 0) {
            QLockFile lock(lockPath);
            lock.tryLock(0);
            _exit(0); // crashes away without unlocking
        }
        int status = 0;
        waitpid(child, &status, 0);
        QVERIFY(QFile::exists(lockPath));
        SingleInstance next("Brisko SELKA Edit");
        QVERIFY(!next.isRunning());
    }

    void messageToNobodyTimesOut() {
        // A lock held by a live process that never listens: the send gives up in time.
        const QString lockPath = SingleInstance::basePath("Brisko SELKA Edit") + ".lock";
        QLockFile held(lockPath);
        held.setStaleLockTime(0);
        QVERIFY(held.tryLock(0));
        SingleInstance second("Brisko SELKA Edit");
        QVERIFY(second.isRunning());
        QElapsedTimer clock;
        clock.start();
        QVERIFY(!second.sendMessage("raise_window_noop", 300));
        QVERIFY(clock.elapsed() < 3000);
    }

    // Without a runtime folder Qt falls back to "runtime-<user>" in the shared temporary folder
    // and refuses it when someone else made it first; the lock then went to a fixed name in the
    // temporary folder itself, where the other user's lock file kept every start away. Another
    // owner is played without root: the runtime name is a dangling link (Qt refuses it as it
    // refuses a folder of another owner), the lock under the fixed name is held by a live
    // process, and the shared folder is made read-only, so that nothing in it can be taken over.
    void plantedInTheSharedFolderDoesNotStopIt() {
        NoRuntimeFolder session;
        const QString shared = session.shared.path();
        QVERIFY(QFile::link("/nonexistent/runtime",
                            shared + "/runtime-" + QString::fromLocal8Bit(getpwuid(getuid())->pw_name)));
        const QByteArray key = "Brisko SELKA Edit-" + QByteArray::number(qulonglong(getuid()));
        const QString fixed = shared + "/editor-instance-" +
                              QCryptographicHash::hash(key, QCryptographicHash::Sha1).toHex().left(16);
        QLockFile planted(fixed + ".lock");
        planted.setStaleLockTime(0);
        QVERIFY(planted.tryLock(0));
        QVERIFY(QFile::setPermissions(shared, QFileDevice::ReadOwner | QFileDevice::ExeOwner));

        SingleInstance editor("Brisko SELKA Edit");
        QVERIFY(!editor.isRunning());
        const QString base = SingleInstance::basePath("Brisko SELKA Edit");
        QVERIFY2(base.startsWith(session.fallback() + "/"), qPrintable(base));
        QCOMPARE(modeOf(session.fallback()), 0700);
        SingleInstance second("Brisko SELKA Edit");
        QVERIFY(second.isRunning()); // and one editor it stays
    }

    // The home fallback is used only as a folder of the user's own that no one else can enter.
    void homeFallbackChecks_data() {
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("used");
        QTest::newRow("missing: made 0700") << "missing" << true;
        QTest::newRow("ours, open to others: back to 0700") << "open" << true;
        QTest::newRow("a link to a folder") << "link" << false;
        QTest::newRow("a file") << "file" << false;
    }

    void homeFallbackChecks() {
        QFETCH(QString, state);
        QFETCH(bool, used);
        NoRuntimeFolder session;
        const QString folder = session.fallback();
        QTemporaryDir elsewhere;
        QVERIFY(QDir().mkpath(QFileInfo(folder).path()));
        if (state == "open") {
            QVERIFY(QDir().mkdir(folder));
            QVERIFY(QFile::setPermissions(folder, QFileDevice::Permissions(0x7755)));
        } else if (state == "link") {
            QVERIFY(QFile::link(elsewhere.path(), folder));
        } else if (state == "file") {
            QFile f(folder);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        const QString base = SingleInstance::basePath("Brisko SELKA Edit");
        QCOMPARE(base.startsWith(folder + "/"), used);
        if (used)
            QCOMPARE(modeOf(folder), 0700);
        // Refused or not, the editor starts, and nothing lands where the link points.
        SingleInstance editor("Brisko SELKA Edit");
        QVERIFY(!editor.isRunning());
        QVERIFY(QDir(elsewhere.path()).isEmpty());
    }
};

QTEST_MAIN(tst_SingleInstance)
#include "tst_singleinstance.moc"
