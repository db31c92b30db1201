// The window's start-up against the virtual unit, in this process: the two requests and
// their order, the failure warning without a unit, the close question, the overlay.
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <functional>

#include "backupfile.h"
#include "mainwindow.h"
#include "mainwindowprobe.h"
#include "modalbox.h"
#include "mymessagebox.h"
#include "usbreceivethread.h"
#include "virtualunit.h"
#include "windowfixture.h"

// Records what reached the unit; on the first frame it notes whether the window already
// listens to the receive object.
class RecordingFirmware : public vu::Firmware {
public:
    std::function<void()> onFirst;
    void onFrame(vu::Unit &, const vu::Bytes &) override {
        if (onFirst) {
            onFirst();
            onFirst = nullptr;
        }
    }
};

class tst_MainWindow : public QObject {
    Q_OBJECT
private slots:
    void init() { vu::reset(); }
    void cleanup() {
        vu::reset();
        settleEventLoop();
    }

    void startupRequestsInOrder() {
        auto fw = std::make_shared<RecordingFirmware>();
        auto unit = vu::attach({0x0483, 0x5706, 200, vu::Transport::Hid}, fw);
        bool listening = false;
        // Runs inside the first write: is the report receiver connected already? The window is
        // still in its constructor; it is the only MainWindow alive.
        fw->onFirst = [&]() {
            MainWindow *mw = nullptr;
            for (QWidget *w : QApplication::allWidgets())
                if (auto *candidate = qobject_cast<MainWindow *>(w))
                    mw = candidate;
            if (mw && MainWindowProbe(mw).receive()) {
                usbReceiveThread *receive = MainWindowProbe(mw).receive();
                listening = QObject::disconnect(receive, &usbReceiveThread::reportsPending, mw,
                                                &MainWindow::applyReports);
                if (listening)
                    QObject::connect(receive, &usbReceiveThread::reportsPending, mw,
                                     &MainWindow::applyReports, Qt::QueuedConnection);
            }
        };
        auto *window = new MainWindow;
        QVERIFY(unit->waitReceived(2, 2000));
        const auto frames = unit->received();
        QVERIFY(frames.size() >= 2);
        QCOMPARE(frames[0].bytes, (vu::Bytes{0xAA, 0x55, 0x03, 0x00, 0x00, 0x00, 0x00, 0x11, 0x2D}));
        QCOMPARE(frames[1].bytes, (vu::Bytes{0xAA, 0x55, 0x01, 0x00, 0xE0, 0x35, 0xE1}));
        QVERIFY(listening);
        QCOMPARE(window->size(), QSize(1280, 720));
        QCOMPARE(window->minimumSize(), QSize(1280, 720));
        QCOMPARE(window->maximumSize(), QSize(1280, 720));
        QCOMPARE(window->windowTitle(), QString("Zenvo Kap Pro"));
        QVERIFY(MainWindowProbe(window).receiveWorker().isRunning());
        delete window; // stops the worker and closes the link
    }

    // The window goes while a restore runs in the backup worker: the restore keeps writing
    // through the receive object until it ends, so that object must outlive the worker.
    void closedDuringARestore() {
        auto unit =
            vu::attach({0x0483, 0x5706, 200, vu::Transport::Hid}, std::make_shared<RecordingFirmware>());
        auto *window = new MainWindow;
        BackupFile::Pacing pacing;
        pacing.pauseScale = 0.05; // the whole restore in about three seconds
        MainWindowProbe(window).backup()->setPacing(pacing);
        MainWindowProbe(window).backupWorker().start();
        QVERIFY(unit->waitReceived(2 + 80, 5000)); // well into the presets
        QVERIFY(MainWindowProbe(window).backupWorker().isRunning());
        delete window; // waits for the restore; its writes fail from the link's close on
        const size_t afterStop = unit->received().size();
        QTest::qWait(100);
        QCOMPARE(unit->received().size(), afterStop);
    }

    void noUnitShowsTheWarning() {
        QString title, text;
        whenShown([&](QWidget *w) {
            auto *box = qobject_cast<QMessageBox *>(w);
            QVERIFY(box);
            title = box->windowTitle();
            text = box->text();
            clickButton(box, "OK");
        });
        MainWindow window;
        QCOMPARE(title, QString("Error"));
        QCOMPARE(text, QString("The device is disconnected."));
        QVERIFY(!MainWindowProbe(&window).receiveWorker().isRunning());
    }

    void closeQuestion() {
        vu::attach({0x0483, 0x5706, 200, vu::Transport::Hid}, std::make_shared<RecordingFirmware>());
        MainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QString text;
        whenShown([&](QWidget *box) {
            text = box->findChild<QWidget *>("messageBoxInfoLabel")->property("text").toString();
            QVERIFY(MainWindowProbe(&window).shadow() && !MainWindowProbe(&window).shadow()->isHidden());
            clickButton(box, "NO");
        });
        QVERIFY(!window.close());
        QCOMPARE(text, QString("App will exit"));
        QVERIFY(window.isVisible());
        QVERIFY(MainWindowProbe(&window).shadow()->isHidden());

        whenShown([&](QWidget *box) { clickButton(box, "YES"); });
        QVERIFY(window.close());
        QVERIFY(!window.isVisible());
        // Once confirmed, a further close asks nothing.
        window.show();
        QVERIFY(window.close());
    }

    void applicationFontFromTheResources() {
        const QFont font = getDefultFont();
        QCOMPARE(font.family(), QString("Liberation Sans"));
        QCOMPARE(font.pointSize(), 10);
    }

    // The twelve sheets are joined at start; Ctrl+L applies them again.
    void sheetsAppliedAndReloaded() {
        qApp->setStyleSheet(QString());
        whenShown([](QWidget *box) { clickButton(box, "OK"); }); // no unit: dismiss the warning
        MainWindow window;
        const QString sheet = qApp->styleSheet();
        for (const char *selector : {"QWidget#centralWidget", "QWidget#titleBar", "QFrame#messageBoxDialog",
                                     "QPushButton#buttonHome", "QLineEdit#presetnameqss"})
            QVERIFY2(sheet.contains(selector), selector);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        qApp->setStyleSheet("QWidget{}");
        QTest::keyClick(&window, Qt::Key_L, Qt::ControlModifier);
        QCOMPARE(qApp->styleSheet(), sheet);
        qApp->setStyleSheet(QString());
    }

    void overlayCoversTheWindow() {
        MainWindow *window = nullptr;
        whenShown([](QWidget *box) { clickButton(box, "OK"); }); // no unit: dismiss the warning
        window = new MainWindow;
        window->shadow_use(1);
        QWidget *first = MainWindowProbe(window).shadow();
        QVERIFY(first && !first->isHidden());
        QCOMPARE(first->geometry(), QRect(QPoint(0, 0), window->size()));
        window->shadow_use(1); // a nested message gets a fresh overlay
        QVERIFY(MainWindowProbe(window).shadow() != first);
        window->shadow_use(0);
        QVERIFY(MainWindowProbe(window).shadow()->isHidden());
        window->shadow_use(7); // nothing
        delete window;
    }
};

QTEST_MAIN(tst_MainWindow)
#include "tst_mainwindow.moc"
