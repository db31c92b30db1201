// The shipped editor as a user meets it: started under the preloaded virtual unit on a private
// X server, with its own runtime folder so that it runs beside any other test.
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <pwd.h>
#include <unistd.h>

#include "tst_editor/xdisplay.h"

namespace {

const QString EditorTitle = "Zenvo Kap Pro";
const QSize MessageBoxSize(520, 242);
// The MENU page's BACKUP and RECALL buttons, in window coordinates.
const QPoint BackupButton(1104, 381);
const QPoint RecallButton(1104, 442);

QString buildPath(const QString &rel) {
    return QDir(TEST_BUILD_DIR).filePath(rel);
}

} // namespace

class tst_Editor : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<XDisplay> m_x;
    QTemporaryDir m_runtime;
    QString m_shots;
    int m_started = 0;
    // Set: the editors start without a runtime folder, with this home and shared temporary folder.
    QString m_home, m_sharedTmp;

    // An editor process on the private display with the given virtual unit scenario.
    std::unique_ptr<QProcess> startEditor(const QByteArray &scenario, const QString &trace = QString()) {
        const QString path = m_runtime.filePath(QString("scenario-%1.ini").arg(++m_started));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(scenario);
        f.close();
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", m_x->name());
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.insert("XDG_RUNTIME_DIR", m_runtime.path());
        env.insert("TMPDIR", m_runtime.path());
        if (!m_home.isEmpty()) {
            env.remove("XDG_RUNTIME_DIR");
            env.insert("HOME", m_home);
            env.insert("TMPDIR", m_sharedTmp);
        }
        env.insert("LD_PRELOAD", buildPath("virtualunit/libvirtualunit-preload.so"));
        env.insert("VU_SCENARIO", path);
        if (!trace.isEmpty())
            env.insert("VU_TRACE", trace);
        // In a sanitizer build the preloaded unit stands before the sanitizer's runtime.
        const QString asan = env.value("ASAN_OPTIONS");
        env.insert("ASAN_OPTIONS", (asan.isEmpty() ? QString() : asan + ":") + "verify_asan_link_order=0");
        p->setProcessEnvironment(env);
        // The editor's log goes to a file: a pipe nobody drains would stall it once full.
        p->setStandardOutputFile(QProcess::nullDevice());
        p->setStandardErrorFile(logPath(m_started));
        p->start(buildPath("bin/Zenvo Kap Pro"), {"255"});
        p->waitForStarted(10000);
        return p;
    }

    QString logPath(int editor) const { return m_runtime.filePath(QString("editor-%1.log").arg(editor)); }

    static QByteArray unitScenario(const QByteArray &extra = QByteArray()) {
        return "[unit]\nvid = 0x0483\npid = 0x5706\nrelease = 200\ntransport = hid\nrole = app\n" + extra;
    }

    // The good frames of a virtual unit trace, in order.
    struct Frame {
        bool fromHost;
        int cmd;
        QByteArray payload;
    };
    static QList<Frame> traceFrames(const QString &path) {
        QList<Frame> out;
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return out;
        while (!f.atEnd()) {
            const QList<QByteArray> parts = f.readLine().simplified().split(' ');
            if (parts.size() < 4 || parts[2] != "ok" || parts[3] == "long")
                continue;
            QByteArray hex;
            for (int i = 3; i < parts.size(); ++i)
                hex += parts[i];
            const QByteArray frame = QByteArray::fromHex(hex);
            if (frame.size() < 7)
                continue;
            const int length = uchar(frame[2]) | uchar(frame[3]) << 8;
            out.append({parts[1] == "host>unit", uchar(frame[4]), frame.mid(5, length - 1)});
        }
        return out;
    }

    // Waits until the unit has sent the 2,048 packets of the start-up read.
    static bool startupReadDone(const QString &trace) {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 30000) {
            int packets = 0;
            for (const Frame &f : traceFrames(trace))
                packets += !f.fromHost && f.cmd == 0xA5;
            if (packets >= 2048)
                return true;
            QTest::qWait(250);
        }
        return false;
    }

    // The MENU page, then one of its buttons; positions in the window as the page lays them out.
    void clickOnMenuPage(const XDisplay::Window &window, const QPoint &button) {
        QVERIFY(m_x->click(window.geometry.topLeft() + QPoint(44, 338))); // MENU in the navigation bar
        QTest::qWait(700);
        QVERIFY(m_x->click(window.geometry.topLeft() + button));
    }

    // A message box over the window: any other window, whatever its size (it follows the text).
    XDisplay::Window waitForBox(const XDisplay::Window &main, int timeoutMs) const {
        QElapsedTimer clock;
        clock.start();
        do {
            for (const XDisplay::Window &w : m_x->windows())
                if (w.id != main.id && w.geometry.width() < main.geometry.width())
                    return w;
            QTest::qWait(50);
        } while (clock.elapsed() < timeoutMs);
        return {};
    }

    // Types a path into the file dialog with this title and accepts it.
    void chooseFile(const QString &title, const QString &path) {
        const auto dialog = m_x->waitForWindow(title, {}, 10000);
        QVERIFY2(dialog.id, qPrintable("no dialog " + title));
        QTest::qWait(500);
        QVERIFY(m_x->typeText(path));
        m_x->pressKey(dialog.id, "Return");
        QVERIFY(m_x->waitUntilGone(dialog.id, 5000));
    }

    void shoot(const QString &name) { m_x->screenshot(QDir(m_shots).filePath(name + ".png")); }

    static void finish(QProcess *p) {
        if (p->state() != QProcess::NotRunning) {
            p->kill();
            p->waitForFinished(5000);
        }
    }

private slots:
    void initTestCase() {
        if (!QFile::exists(buildPath("bin/Zenvo Kap Pro")) ||
            !QFile::exists(buildPath("virtualunit/libvirtualunit-preload.so")))
            QSKIP("the editor or the preload library is not built");
        m_x = std::make_unique<XDisplay>();
        if (!m_x->isValid())
            QSKIP("no X server (Xvfb) to run the editor on");
        QFile::setPermissions(m_runtime.path(),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        m_shots = buildPath("screenshots");
        QDir().mkpath(m_shots);
    }

    void cleanupTestCase() { m_x.reset(); }

    void noUnitWarnsAndEnds() {
        auto editor = startEditor("# no unit on the bus\n[bus]\nlist_fails = false\n");
        const auto box = m_x->waitForWindow("Error", {}, 15000);
        QVERIFY2(box.id, "the warning did not appear");
        shoot("editor-no-unit");
        QVERIFY(!editor->waitForFinished(300)); // waits for the user
        m_x->pressKey(box.id, "Return");
        QVERIFY(editor->waitForFinished(10000));
        QCOMPARE(editor->exitStatus(), QProcess::NormalExit);
        QCOMPARE(editor->exitCode(), 0);
    }

    void closeAsksFirst() {
        auto editor = startEditor(unitScenario());
        const auto window = m_x->waitForWindow(EditorTitle, {}, 15000);
        QVERIFY2(window.id, "the window did not appear");
        QCOMPARE(window.geometry.size(), QSize(1280, 720));
        shoot("editor-window");

        // NO keeps the editor running.
        m_x->requestClose(window.id);
        auto question = m_x->waitForWindow({}, MessageBoxSize, 10000);
        QVERIFY2(question.id, "the close question did not appear");
        QTest::qWait(300);
        shoot("editor-close-question");
        m_x->pressKey(question.id, "Tab"); // from YES to NO
        m_x->pressKey(question.id, "space");
        QVERIFY(m_x->waitUntilGone(question.id, 5000));
        QVERIFY(!editor->waitForFinished(1000));

        // YES ends it with 0.
        m_x->requestClose(window.id);
        question = m_x->waitForWindow({}, MessageBoxSize, 10000);
        QVERIFY2(question.id, "the close question did not come back");
        m_x->pressKey(question.id, "Return"); // YES has the focus
        QVERIFY(editor->waitForFinished(10000));
        QCOMPARE(editor->exitStatus(), QProcess::NormalExit);
        QCOMPARE(editor->exitCode(), 0);
        finish(editor.get());
    }

    void secondStartRaisesTheFirst_data() {
        QTest::addColumn<bool>("planted");
        QTest::newRow("the session's runtime folder") << false;
        // Another user took the shared temporary folder's names first (see tst_singleinstance for how
        // another owner is played): the editor still starts, and still only once.
        QTest::newRow("no runtime folder, the shared folder's names taken") << true;
    }

    void secondStartRaisesTheFirst() {
        QFETCH(bool, planted);
        QTemporaryDir home, shared;
        std::unique_ptr<QLockFile> held;
        if (planted) {
            m_home = home.path();
            m_sharedTmp = shared.path();
            QVERIFY(QFile::link(
                "/nonexistent/runtime",
                shared.filePath("runtime-" + QString::fromLocal8Bit(getpwuid(getuid())->pw_name))));
            const QByteArray key = "Brisko SELKA Edit-" + QByteArray::number(qulonglong(getuid()));
            held = std::make_unique<QLockFile>(shared.filePath(
                "editor-instance-" +
                QCryptographicHash::hash(key, QCryptographicHash::Sha1).toHex().left(16) + ".lock"));
            held->setStaleLockTime(0);
            QVERIFY(held->tryLock(0));
            QVERIFY(QFile::setPermissions(shared.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        }
        auto cleanup = qScopeGuard([&] {
            m_home.clear();
            m_sharedTmp.clear();
            QFile::setPermissions(shared.path(),
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        });
        auto first = startEditor(unitScenario());
        QVERIFY(m_x->waitForWindow(EditorTitle, {}, 15000).id);
        auto second = startEditor(unitScenario());
        QVERIFY(second->waitForFinished(10000));
        QCOMPARE(second->exitStatus(), QProcess::NormalExit);
        QCOMPARE(second->exitCode(), 0);
        const QString firstLog = logPath(m_started - 1);
        QElapsedTimer clock;
        clock.start();
        QByteArray log;
        while (!log.contains("raise_window_noop") && clock.elapsed() < 5000) {
            QTest::qWait(100);
            QFile f(firstLog);
            if (f.open(QIODevice::ReadOnly))
                log = f.readAll();
        }
        QVERIFY2(log.contains("raise_window_noop"), log.right(2000).constData());
        QCOMPARE(first->state(), QProcess::Running);
        finish(first.get());
    }

    // A backup of one unit, recalled into another: what the second unit receives is what the first
    // one holds (its 256 stored presets, the part of its global data a restore sends), and the
    // editor ends after the restore.
    void backupAndRecallRoundTrip() {
        const QString path = m_runtime.filePath("unit.gx");
        const QString traceA = m_runtime.filePath("trace-backup.txt");
        auto first = startEditor(unitScenario("seed = varied:1\n"), traceA);
        auto window = m_x->waitForWindow(EditorTitle, {}, 15000);
        QVERIFY2(window.id, "the window did not appear");
        QVERIFY(startupReadDone(traceA));
        clickOnMenuPage(window, BackupButton);
        QTest::qWait(500);
        shoot("editor-menu-page");
        chooseFile("Save File", path);
        auto box = waitForBox(window, 30000);
        QVERIFY2(box.id, "no message after the backup");
        QTest::qWait(300);
        shoot("editor-backup-successful");
        m_x->pressKey(box.id, "Return");
        QTRY_COMPARE_WITH_TIMEOUT(QFileInfo(path).size(), qint64(2144632), 5000);
        finish(first.get());

        const QString traceB = m_runtime.filePath("trace-recall.txt");
        auto second = startEditor(unitScenario(), traceB);
        window = m_x->waitForWindow(EditorTitle, {}, 15000);
        QVERIFY2(window.id, "the second window did not appear");
        QVERIFY(startupReadDone(traceB));
        clickOnMenuPage(window, RecallButton);
        chooseFile("Open File", path);
        QTest::qWait(3000);
        shoot("editor-recalling");
        box = waitForBox(window, 120000);
        QVERIFY2(box.id, "no message after the restore");
        shoot("editor-restore-successful");
        QVERIFY(second->waitForFinished(10000)); // the box closes itself, then the editor ends
        QCOMPARE(second->exitStatus(), QProcess::NormalExit);
        QCOMPARE(second->exitCode(), 0);

        QVector<QByteArray> held(256), received(256);
        QByteArray globalHeld, globalSent;
        for (const Frame &f : traceFrames(traceA)) {
            if (!f.fromHost && f.cmd == 0xA5 && f.payload.size() == 516)
                held[(uchar(f.payload[1]) << 8 | uchar(f.payload[2]))] += f.payload.mid(4);
            if (!f.fromHost && f.cmd == 0xAA && f.payload.size() >= 515 && f.payload[0] == 5)
                globalHeld += f.payload.mid(3, 512);
        }
        for (const Frame &f : traceFrames(traceB)) {
            if (f.fromHost && f.cmd == 0x83 && f.payload.size() == 516)
                received[(uchar(f.payload[1]) << 8 | uchar(f.payload[2]))] += f.payload.mid(4);
            if (f.fromHost && f.cmd == 0xAB && f.payload[2] == 0)
                globalSent = f.payload.mid(3, 320);
        }
        for (int n = 0; n < 256; ++n) {
            QCOMPARE(held[n].size(), 4096);
            QVERIFY2(received[n] == held[n], qPrintable(QString("preset %1 differs").arg(n)));
        }
        QCOMPARE(globalHeld.size(), 4096);
        QCOMPARE(globalSent, globalHeld.left(320));
    }

    // The unit stops taking writes during the restore: the failure message waits for the user, the
    // success message never shows, and the editor ends after it.
    void recallIntoUnitThatStopsTakingWrites() {
        const QString path = m_runtime.filePath("zeros.gx");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(2144632, '\0'));
        file.close();
        const QString trace = m_runtime.filePath("trace-failing.txt");
        auto editor = startEditor(unitScenario("write_error_after = 400\n"), trace);
        const auto window = m_x->waitForWindow(EditorTitle, {}, 15000);
        QVERIFY2(window.id, "the window did not appear");
        QVERIFY(startupReadDone(trace));
        clickOnMenuPage(window, RecallButton);
        chooseFile("Open File", path);
        const auto box = waitForBox(window, 60000);
        QVERIFY2(box.id, "no message after the failed restore");
        QTest::qWait(300);
        shoot("editor-restore-failed");
        QVERIFY(!editor->waitForFinished(2500)); // waits for Ok, unlike the success message
        m_x->pressKey(box.id, "Return");
        QVERIFY(editor->waitForFinished(10000));
        QCOMPARE(editor->exitCode(), 0);
        QFile log(logPath(m_started));
        QVERIFY(log.open(QIODevice::ReadOnly));
        QVERIFY(log.readAll().contains("the restore stops"));
    }

    // The unit answers nothing and its fourth read fails: the notice shows for a second, then the end.
    void unitLostEndsTheEditor() {
        auto editor = startEditor(unitScenario("no_reply = true\nread_error_after = 4\n"));
        QVERIFY(m_x->waitForWindow(EditorTitle, {}, 15000).id);
        const auto notice = m_x->waitForWindow({}, MessageBoxSize, 15000);
        QVERIFY2(notice.id, "the disconnect notice did not appear");
        QElapsedTimer clock;
        clock.start();
        shoot("editor-disconnected");
        QVERIFY(editor->waitForFinished(10000));
        QVERIFY(clock.elapsed() >= 700); // shown for about a second
        QCOMPARE(editor->exitStatus(), QProcess::NormalExit);
        QCOMPARE(editor->exitCode(), 0);
    }
};

QTEST_GUILESS_MAIN(tst_Editor)
#include "tst_editor.moc"
