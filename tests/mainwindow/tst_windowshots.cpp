// The window as a user sees it, on a private X server with a compositing manager: after the
// start-up read from a seeded virtual unit, during the "Loading..." overlay, and with the preset
// lists' menus, the rename box and the save question up. The pictures stay under the build
// folder's screenshots/.
#include <QDir>
#include <QMenu>
#include <QTemporaryDir>
#include <QtTest>

#include "loading.h"
#include "loadingwidget.h"
#include "modalbox.h"
#include "mylistwidget.h"
#include "presetfile.h"
#include "prompt.h"
#include "tst_editor/screenshots.h"
#include "windowfixture.h"

class tst_WindowShots : public QObject {
    Q_OBJECT
public:
    explicit tst_WindowShots(XDisplay *x) : m_x(x) {}

private:
    XDisplay *m_x;
    QTemporaryDir m_folder;
    std::unique_ptr<WindowFixture> m_fx;

private slots:
    void initTestCase() {
        if (!m_x->isValid())
            QSKIP("no X server (Xvfb) to show the window on");
        auto fw = std::make_shared<vu::AppFirmware>();
        fw->seedVaried(1);
        for (const char *name : {"01A Clean.tn", "03C Crunch Lead.tn", "Ambient Pad.tn"})
            QVERIFY(writePresetFile(m_folder.filePath(name), emptyPresetRecord()));
        MainWindowProbe::setLocalPresetFolder(m_folder.path());
        m_fx = std::make_unique<WindowFixture>(fw);
        m_fx->window->move(60, 90);
        m_fx->window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_fx->window.get()));
    }

    void cleanupTestCase() {
        m_fx.reset();
        MainWindowProbe::setLocalPresetFolder(QString());
        g_parameter_change = 0;
    }

    // Shoots the popup menu that trigger opens, then runs then on it (closing it when then does not).
    void shootMenu(const QString &name, const std::function<void()> &trigger,
                   const std::function<void(QMenu *)> &then = {}) {
        bool shot = false;
        QTimer poll;
        connect(&poll, &QTimer::timeout, this, [&]() {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!menu)
                return;
            poll.stop();
            QTimer::singleShot(300, this, [&, menu]() {
                shot = m_x->screenshot(screenshotPath(name));
                if (then)
                    then(menu);
                menu->close();
            });
        });
        poll.start(10);
        trigger();
        QVERIFY(waitUntil([&] { return shot; }, 5000));
    }

    QPoint rowCentre(MyListWidget *list, int row) const {
        list->scrollToItem(list->item(row));
        return list->visualItemRect(list->item(row)).center();
    }

    void presetListMenus() {
        MainWindowProbe p = m_fx->probe();
        MyListWidget *device = p.deviceList();
        QVERIFY(waitUntil(startupReadDone, 30000));
        m_fx->window->presetNameListInit();
        device->setCurrentRow(m_cGlobalDataFunPro.GetCurrentPresetNum());
        device->setCurrentRow(5);
        m_fx->window->Copy_single();

        const QPoint atRow = rowCentre(device, 6);
        device->setCurrentRow(6);
        QCursor::setPos(device->viewport()->mapToGlobal(atRow));
        shootMenu(
            "device-list-menu", [&]() { m_fx->window->on_listWidget_customContextMenuRequested(atRow); },
            [](QMenu *menu) {
                for (QAction *a : menu->actions())
                    if (a->text() == "Rename")
                        a->trigger();
            });
        QVERIFY(waitUntil([&] { return p.renameBox()->isVisible(); }, 5000));
        QTest::qWait(300);
        QVERIFY(m_x->screenshot(screenshotPath("rename-box")));
        p.renameBox()->close();

        MyListWidget *computer = p.computerList();
        QCOMPARE(computer->count(), 3);
        const QPoint atFile = rowCentre(computer, 1);
        computer->setCurrentRow(1);
        QCursor::setPos(computer->viewport()->mapToGlobal(atFile));
        shootMenu("computer-list-menu",
                  [&]() { m_fx->window->on_listWidget_customContextMenuRequested2(atFile); });
    }

    void saveQuestion() {
        MainWindowProbe p = m_fx->probe();
        g_parameter_change = 1;
        bool shot = false;
        whenShown([&](QWidget *box) {
            QTimer::singleShot(300, this, [&, box]() {
                shot = m_x->screenshot(screenshotPath("save-question"));
                clickButton(box, "NO");
            });
        });
        p.deviceList()->setCurrentRow(9);
        m_fx->window->listwidget1_eclicked(p.deviceList()->currentItem());
        QVERIFY(shot);
    }

    void afterTheStartupRead() {
        QVERIFY(m_fx->waitStartupRead());
        QTest::qWait(300); // let the compositor draw the last frame
        QVERIFY(m_x->screenshot(screenshotPath("window-after-startup")));
    }

    void duringTheLoadingOverlay() {
        LoadingWidget *overlay = m_fx->probe().loadingWidget();
        overlay->setProgressValue(1024);
        overlay->show();
        QVERIFY(waitUntil([&] { return overlay->spinner()->step() >= 3; }, 5000));
        QCOMPARE(overlay->geometry(), QRect(0, 0, 1280, 720));
        QVERIFY(m_x->screenshot(screenshotPath("window-loading")));
        overlay->hide();
    }
};

int main(int argc, char **argv) {
    return execOnPrivateDisplay<tst_WindowShots>(argc, argv);
}

#include "tst_windowshots.moc"
