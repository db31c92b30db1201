// The shipped editor as a user meets it: started under the preloaded virtual unit on a private
// X server, with its own runtime folder so that it runs beside any other test.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "tst_editor/xdisplay.h"

namespace {

const QString EditorTitle = "Zenvo Kap Pro";
const QSize MessageBoxSize(520, 242);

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

    // An editor process on the private display with the given virtual unit scenario.
    std::unique_ptr<QProcess> startEditor(const QByteArray &scenario) {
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
        env.insert("LD_PRELOAD", buildPath("virtualunit/libvirtualunit-preload.so"));
        env.insert("VU_SCENARIO", path);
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

    void secondStartRaisesTheFirst() {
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
