// The window as a user sees it, on a private X server with a compositing manager: after the
// start-up read from a seeded virtual unit, and during the "Loading..." overlay. The pictures
// stay under the build folder's screenshots/.
#include <QDir>
#include <QtTest>

#include "loading.h"
#include "loadingwidget.h"
#include "tst_editor/xdisplay.h"
#include "windowfixture.h"

class tst_WindowShots : public QObject {
    Q_OBJECT
public:
    explicit tst_WindowShots(XDisplay *x) : m_x(x) {}

private:
    XDisplay *m_x;
    std::unique_ptr<WindowFixture> m_fx;

    QString shotPath(const QString &name) const {
        const QString dir = QDir(TEST_BUILD_DIR).filePath("screenshots");
        QDir().mkpath(dir);
        return QDir(dir).filePath(name + ".png");
    }

    static bool startupReadDone() {
        for (int n = 0; n < 256; ++n)
            if (presetPackNum[n] < 8)
                return false;
        return m_cGlobalDataFunPro.CurPresetPackets >= 8;
    }

private slots:
    void initTestCase() {
        if (!m_x->isValid())
            QSKIP("no X server (Xvfb) to show the window on");
        auto fw = std::make_shared<vu::AppFirmware>();
        fw->seedVaried(1);
        m_fx = std::make_unique<WindowFixture>(fw);
        m_fx->window->move(60, 90);
        m_fx->window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_fx->window.get()));
    }

    void cleanupTestCase() { m_fx.reset(); }

    void afterTheStartupRead() {
        QVERIFY(waitUntil(startupReadDone, 30000));
        QTest::qWait(300); // let the compositor draw the last frame
        QVERIFY(m_x->screenshot(shotPath("window-after-startup")));
    }

    void duringTheLoadingOverlay() {
        LoadingWidget *overlay = m_fx->probe().loadingWidget();
        overlay->setProgressValue(1024);
        overlay->show();
        QVERIFY(waitUntil([&] { return overlay->spinner()->step() >= 3; }, 5000));
        QCOMPARE(overlay->geometry(), QRect(0, 0, 1280, 720));
        QVERIFY(m_x->screenshot(shotPath("window-loading")));
        overlay->hide();
    }
};

// The X server comes first: the application needs its display at construction.
int main(int argc, char **argv) {
    XDisplay x;
    if (x.isValid()) {
        qputenv("DISPLAY", x.name().toLatin1());
        qputenv("QT_QPA_PLATFORM", "xcb");
    }
    QApplication app(argc, argv);
    tst_WindowShots test(&x);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_windowshots.moc"
