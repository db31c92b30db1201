// The window as a user sees it, on a private X server with a compositing manager: after the
// start-up read from a seeded virtual unit (the home page with its varied chain), during the
// "Loading..." overlay, with the preset lists' menus, the rename box and the save question up, and
// after a drag along the chain made with the X server's own pointer. The pictures stay under the
// build folder's screenshots/.
#include <QDir>
#include <QMenu>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "custombutton.h"
#include "devicecmd.h"
#include "loading.h"
#include "loadingwidget.h"
#include "modalbox.h"
#include "mylistwidget.h"
#include "parawidgetbase.h"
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
        m_fx->probe().devicePresets()->presetNameListInit();
        device->setCurrentRow(m_cGlobalDataFunPro.GetCurrentPresetNum());
        device->setCurrentRow(5);
        m_fx->probe().devicePresets()->Copy_single();

        const QPoint atRow = rowCentre(device, 6);
        device->setCurrentRow(6);
        QCursor::setPos(device->viewport()->mapToGlobal(atRow));
        shootMenu(
            "device-list-menu",
            [&]() { m_fx->probe().devicePresets()->on_listWidget_customContextMenuRequested(atRow); },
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
        shootMenu("computer-list-menu", [&]() {
            m_fx->probe().computerPresets()->on_listWidget_customContextMenuRequested2(atFile);
        });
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
        m_fx->probe().devicePresets()->listwidget1_eclicked(p.deviceList()->currentItem());
        QVERIFY(shot);
    }

    void afterTheStartupRead() {
        QVERIFY(m_fx->waitStartupRead());
        QTest::qWait(300); // let the compositor draw the last frame
        QVERIFY(m_x->screenshot(screenshotPath("window-after-startup")));
    }

    // What is done on the unit shows at once: a preset chosen, a knob turned, a page opened.
    void changesMadeOnTheUnit() {
        const MainWindowProbe p = m_fx->probe();
        vu::AppFirmware &fw = *m_fx->firmware;
        vu::Unit &unit = *m_fx->unit;
        const int n = (fw.currentPreset() + 1) % 256;
        QVERIFY(m_fx->deliver([&] { fw.switchPreset(unit, n); }));
        QCOMPARE(p.deviceList()->currentRow(), n);
        QCOMPARE(p.chainBytes(), imageChain());
        const int open = p.openModule();
        ParaWidgetBase *knob = p.paraControl(0);
        QVERIFY(knob);
        const int v = knob->value() == knob->getMinValue() ? knob->getMaxValue() : knob->getMinValue();
        QVERIFY(m_fx->deliver([&] { fw.turnKnob(unit, open, 0, v); }));
        QCOMPARE(p.paraControl(0), knob);
        QCOMPARE(knob->value(), v);
        QTest::qWait(300);
        QVERIFY(m_x->screenshot(screenshotPath("window-unit-changes")));

        QVERIFY(m_fx->deliver([&] { fw.changePage(unit, 2, 1); }));
        QCOMPARE(p.shownPage(), 3);
        QCOMPARE(p.checkedNaviButton(), 3);
        QVERIFY(m_fx->deliver([&] { fw.changePage(unit, 0, open + 1); }));
        QCOMPARE(p.shownPage(), 0);
        QCOMPARE(p.openModule(), open);
    }

    // The pointer presses on the first slot's button and moves right in small steps to the fourth
    // slot: the unit receives the chain at each slot passed and holds the last one.
    void chainDraggedWithThePointer() {
        if (QStandardPaths::findExecutable("xdotool").isEmpty())
            QSKIP("xdotool is not installed");
        const MainWindowProbe p = m_fx->probe();
        {
            // Outputs alike, so CAB takes part in the reorder like every module.
            QMutexLocker lock(&g_globalDataLock);
            GlobalData.SystemBlock.Para[SYS_RIGHT_OUT] = GlobalData.SystemBlock.Para[SYS_LEFT_OUT];
        }
        QVector<CustomButton *> expected = p.chainOrder();
        expected.move(0, 3);
        const QPoint start = p.chainOrder()[0]->mapToGlobal(QPoint(30, 50));
        QStringList steps{"mousemove", QString::number(start.x()), QString::number(start.y()), "mousedown",
                          "1"};
        // 230 pixels: the button's centre ends over the fourth slot, 80 pixels a slot.
        for (int dx = 10; dx <= 230; dx += 10)
            steps << "mousemove" << QString::number(start.x() + dx) << QString::number(start.y()) << "sleep"
                  << "0.03";
        steps << "mouseup"
              << "1";
        m_fx->unit->clearLog();
        QProcess pointer;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", m_x->name());
        pointer.setProcessEnvironment(env);
        pointer.start("xdotool", steps);
        // The window handles the pointer's events while xdotool runs.
        QVERIFY(waitUntil([&] { return pointer.state() == QProcess::NotRunning; }, 20000));
        QCOMPARE(pointer.exitCode(), 0);
        QVERIFY(waitUntil([&] { return p.chainOrder() == expected; }, 3000));

        QVector<int> expectedBytes;
        for (CustomButton *b : expected)
            expectedBytes << p.chainButtons().indexOf(b) + 1;
        const auto sent = m_fx->sent(CmdChainOrder);
        QCOMPARE(sent.size(), size_t(3));
        QCOMPARE(QVector<int>(sent.back().begin(), sent.back().begin() + 11), expectedBytes);
        const auto unitChain = m_fx->firmware->parseImage(m_fx->firmware->editImage()).chain;
        QCOMPARE(QVector<int>(unitChain.begin(), unitChain.end()), expectedBytes);
        QVERIFY(!expected[3]->isDown());
        QTest::qWait(700); // the neighbours' slides and the re-layout end
        QVERIFY(m_x->screenshot(screenshotPath("window-chain-dragged")));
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
