// One editor per user: the second start finds the first, its message raises the first window,
// and a lock left by a crashed editor does not block a new start.
#include <QLockFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>
#include <sys/wait.h>
#include <unistd.h>

#include "singleinstance.h"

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

    void secondStartRaisesTheFirst() {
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
};

QTEST_MAIN(tst_SingleInstance)
#include "tst_singleinstance.moc"
