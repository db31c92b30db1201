// The window's body against the virtual unit: the widget tree as built, the navigation and the
// page requests it queues, the PEDAL 1 buttons, the CTRL dialog kept centred.
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSplitter>
#include <QtTest>

#include "cctrldlg.h"
#include "cglobaldatafunpro.h"
#include "devicecmd.h"
#include "exp.h"
#include "loadingwidget.h"
#include "menu.h"
#include "mylistwidget.h"
#include "typing.h"
#include "windowfixture.h"

namespace {

QWidget *nthNamed(QWidget *root, const QString &name, int n) {
    QList<QWidget *> found;
    if (root->objectName() == name)
        found.append(root);
    found.append(root->findChildren<QWidget *>(name));
    return n < found.size() ? found[n] : nullptr;
}

QString textOf(QWidget *w) {
    if (auto *l = qobject_cast<QLabel *>(w))
        return l->text();
    if (auto *b = qobject_cast<QPushButton *>(w))
        return b->text();
    if (auto *e = qobject_cast<QLineEdit *>(w))
        return e->text();
    return QString();
}

} // namespace

class tst_MainWindowLayout : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<WindowFixture> m_fx;

    MainWindow *window() const { return m_fx->window.get(); }
    MainWindowProbe probe() const { return m_fx->probe(); }

    int shownPage() const { return probe().shownPage(); }
    int checkedNaviButton() const { return probe().checkedNaviButton(); }

private slots:
    void initTestCase() {
        // A unit that takes the frames and answers none: the window stays as built, and no page
        // report of the unit moves it.
        vu::Faults silent;
        silent.noReply = true;
        m_fx = std::make_unique<WindowFixture>(std::make_shared<vu::AppFirmware>(), silent);
        window()->show();
        QVERIFY(QTest::qWaitForWindowExposed(window()));
    }

    void cleanupTestCase() { m_fx.reset(); }

    // The CTRL, EXP and MENU pages cost the start-up their widgets and polish: none is built
    // until it is first needed.
    void pagesBuiltOnFirstNeed() { QVERIFY(!probe().pagesBuilt()); }

    void widgetTree_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("nth");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QSize>("fixed"); // as the window fixes it; -1: not fixed (the sheets size the rest)
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("visible");
        const QSize free(-1, -1);
        auto row = [](const char *name, int nth, const char *kind, QSize fixed, const QString &text,
                      bool visible) {
            QTest::newRow(QString("%1#%2").arg(name).arg(nth).toLatin1())
                << QString(name) << nth << QString(kind) << fixed << text << visible;
        };
        row("centralWidget", 0, "QWidget", {1280, 720}, "", true);
        row("titleBar", 0, "QWidget", {-1, 56}, "", true);
        row("DeviceName", 0, "QLabel", free, "Zenvo Kap Pro", true);
        row("title_min", 0, "QPushButton", free, "", true);
        row("title_close", 0, "QPushButton", free, "", true);
        row("navigationBar", 0, "QWidget", {88, -1}, "", true);
        for (const char *b : {"buttonHome", "buttonCtrl", "buttonExp", "buttonMenu"})
            row(b, 0, "QPushButton", free, "", true);
        row("presetSplitter", 0, "QSplitter", free, "", true);
        row("presetnameqss", 0, "QLineEdit", free, "EMPTY", true);
        row("presetMainWidget", 0, "QWidget", free, "", true);
        row("presetTitle", 0, "QLabel", free, "PRESET", true);
        row("111", 0, "MyListWidget", free, "", true);
        row("computerPresetMainWidget", 0, "QWidget", free, "", true);
        row("computerTitle", 0, "QWidget", free, "", true);
        row("computerTitleName", 0, "QLabel", free, "COMPUTER", true);
        row("addFiles", 0, "QPushButton", free, "", true);
        row("refreshList", 0, "QPushButton", free, "", true);
        row("222", 0, "MyListWidget", free, "", true);
        row("paraTitle", 0, "QWidget", {-1, 64}, "", true);
        row("save", 0, "QPushButton", free, "", true);
        row("expVolWidget", 0, "QWidget", free, "", true);
        row("expVolWidget", 1, "QWidget", free, "", true);
        row("expSwitchWidget", 0, "QWidget", free, "", true);
        row("expSwitchWidget", 1, "QWidget", free, "", true);
        row("expButtonWidget", 0, "QWidget", free, "", true);
        row("exp1Label", 0, "QLabel", free, "PEDAL 1", true);
        row("expButton", 0, "QPushButton", free, "EXP", true);
        row("expButton", 1, "QPushButton", free, "VOL", true);
        row("exp2Label", 0, "QLabel", free, "PEDAL 2", true);
        row("exp2StatusLabel", 0, "QLabel", free, "EXP", true);
        row("Exp", 0, "Exp", free, "", false);
        row("Menu", 0, "Menu", free, "", false);
        // The silent unit never ends the start-up read, so its overlay stays over the window.
        row("loadingWidget", 0, "LoadingWidget", free, "", true);
    }

    void widgetTree() {
        QFETCH(QString, name);
        QFETCH(int, nth);
        QFETCH(QString, kind);
        QFETCH(QSize, fixed);
        QFETCH(QString, text);
        QFETCH(bool, visible);
        probe().buildPages();
        QWidget *w = nthNamed(window(), name, nth);
        QVERIFY2(w, qPrintable("missing " + name));
        QCOMPARE(QString(w->metaObject()->className()), kind);
        if (fixed.width() >= 0) {
            QCOMPARE(w->minimumWidth(), fixed.width());
            QCOMPARE(w->maximumWidth(), fixed.width());
        }
        if (fixed.height() >= 0) {
            QCOMPARE(w->minimumHeight(), fixed.height());
            QCOMPARE(w->maximumHeight(), fixed.height());
        }
        QCOMPARE(textOf(w), text);
        QCOMPARE(w->isVisible(), visible);
        QVERIFY(window()->isAncestorOf(w) || w == window());
    }

    // What no object name reaches: the start state of the buttons, the shade, the dialog, the lists.
    void startState() {
        const MainWindowProbe p = probe();
        QCOMPARE(checkedNaviButton(), 0);
        for (QPushButton *b : p.naviButtons())
            QVERIFY(b->isCheckable());
        QCOMPARE(p.ctrlShade()->geometry(), QRect(88, 52, 1181, 655));
        QVERIFY(p.ctrlShade()->isHidden());
        QCOMPARE(p.ctrlDlg()->parentWidget(), window());
        QVERIFY(p.ctrlDlg()->isWindow() && p.ctrlDlg()->isHidden());
        QCOMPARE(p.ctrlDlg()->size(), QSize(940, 262));
        QVERIFY(window()->windowFlags() & Qt::FramelessWindowHint);
        // PEDAL 1 from the fresh image (mode 0: VOL), PEDAL 2 not connected.
        QVERIFY(!p.pedalButtons()[0]->isChecked() && p.pedalButtons()[1]->isChecked());
        QVERIFY(p.exp2StatusLabel()->styleSheet().contains("#5B5B5B"));
        auto *device = window()->findChild<MyListWidget *>("111");
        auto *computer = window()->findChild<MyListWidget *>("222");
        QCOMPARE(device->selectionMode(), QAbstractItemView::ExtendedSelection);
        QCOMPARE(computer->selectionMode(), QAbstractItemView::SingleSelection);
        for (MyListWidget *list : {device, computer}) {
            QCOMPARE(list->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
            QCOMPARE(list->contextMenuPolicy(), Qt::CustomContextMenu);
            QCOMPARE(list->focusPolicy(), Qt::NoFocus);
        }
        QCOMPARE(window()->findChild<QWidget *>("presetnameqss")->parentWidget()->minimumWidth(), 272);
        // The read's overlay holds the keyboard; title_min has it once the overlay is gone.
        QCOMPARE(window()->focusWidget(), static_cast<QWidget *>(p.loadingWidget()));
        p.loadingWidget()->hide();
        QCOMPARE(window()->focusWidget(), window()->findChild<QWidget *>("title_min"));
    }

    // The name field takes letters, digits and spaces, at most 15 of them.
    void nameField_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("letters, digits, space") << "Clean 1"
                                                << "Clean 1";
        QTest::newRow("dash and others refused") << "a-b_c!d"
                                                 << "abcd";
        QTest::newRow("Latin-1 letters")
            << QString::fromUtf8("Café Crème") << QString::fromUtf8("Café Crème");
        QTest::newRow("beyond Latin-1 refused") << QString::fromUtf8("Ωmega €1") << "mega 1";
        QTest::newRow("sixteenth refused") << "ABCDEFGHIJKLMNOP"
                                           << "ABCDEFGHIJKLMNO";
    }

    void nameField() {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        auto *field = window()->findChild<QLineEdit *>("presetnameqss");
        field->clear();
        typeText(field, typed);
        QCOMPARE(field->text(), shown);
    }

    void navigation_data() {
        QTest::addColumn<int>("from");   // page shown before the click
        QTest::addColumn<int>("button"); // 0 home, 1 CTRL, 2 EXP, 3 MENU
        QTest::addColumn<int>("openModule");
        QTest::addColumn<vu::Bytes>("request"); // page, sub-page, 0
        QTest::newRow("home from MENU") << 3 << 0 << 4 << vu::Bytes{0, 5, 0};
        QTest::newRow("home again") << 0 << 0 << 0 << vu::Bytes{0, 1, 0};
        QTest::newRow("CTRL") << 0 << 1 << 0 << vu::Bytes{7, 1, 0};
        QTest::newRow("EXP") << 0 << 2 << 0 << vu::Bytes{6, 1, 0};
        QTest::newRow("MENU from EXP") << 2 << 3 << 0 << vu::Bytes{2, 1, 0};
    }

    void navigation() {
        QFETCH(int, from);
        QFETCH(int, button);
        QFETCH(int, openModule);
        QFETCH(vu::Bytes, request);
        window()->showPopup(from);
        window()->slotNaviBarButtonMap(from);
        probe().openModule() = openModule;
        QCOMPARE(shownPage(), from);
        m_fx->unit->clearLog();

        QSignalSpy flushes(window(), &MainWindow::flushExp);
        probe().naviButtons()[button]->click();

        QCOMPARE(shownPage(), button);
        QCOMPARE(checkedNaviButton(), button);
        QCOMPARE(flushes.size(), button == 2 ? 1 : 0);
        QVERIFY(m_fx->waitSent(CmdDisplayPage, 1));
        QTest::qWait(50); // no second request follows
        const auto sent = m_fx->sent(CmdDisplayPage);
        QCOMPARE(sent.size(), size_t(1));
        QCOMPARE(sent[0], request);
        probe().openModule() = 0;
    }

    // The CTRL dialog follows the window; its close returns to home and asks the unit for it.
    void ctrlDialog() {
        window()->showPopup(0);
        window()->slotNaviBarButtonMap(0);
        window()->move(40, 30);
        m_fx->unit->clearLog();
        probe().naviButtons()[1]->click();
        QVERIFY(m_fx->waitSent(CmdDisplayPage, 1)); // the CTRL request is out before the log is cleared again
        CCtrlDlg *dlg = probe().ctrlDlg();
        const auto centred = [&] {
            return dlg->pos() == QPoint(window()->x() + (1280 - 940) / 2, window()->y() + (720 - 262) / 2);
        };
        QVERIFY(dlg->isVisible());
        QVERIFY(centred());
        window()->move(101, 77);
        QVERIFY(waitUntil([&] { return window()->pos() == QPoint(101, 77); }, 2000));
        QVERIFY(centred());

        m_fx->unit->clearLog();
        // The home page shows the image's selected module again, and asks the unit for it.
        setImageModule(2);
        emit dlg->sig_ctrlDlgHide();
        dlg->hide();
        QCOMPARE(checkedNaviButton(), 0);
        QVERIFY(probe().ctrlShade()->isHidden());
        QVERIFY(m_fx->waitSent(CmdDisplayPage, 1));
        QCOMPARE(m_fx->sent(CmdDisplayPage)[0], (vu::Bytes{0, 3, 0}));
        QCOMPARE(probe().openModule(), 2);
        setImageModule(0);
        window()->refreshHomeValue();
    }

    void pedal1Buttons_data() {
        QTest::addColumn<int>("mode");    // the edit buffer's pedal-1 mode byte
        QTest::addColumn<int>("button");  // 0 EXP, 1 VOL
        QTest::addColumn<int>("written"); // the byte written with CmdPedal1Mode, -1 none
        QTest::addColumn<int>("modeAfter");
        QTest::newRow("VOL to EXP") << 0 << 0 << 1 << 1;
        QTest::newRow("EXP to VOL") << 1 << 1 << 0 << 0;
        QTest::newRow("EXP again") << 1 << 0 << -1 << 1;
        QTest::newRow("VOL again") << 0 << 1 << -1 << 0;
        QTest::newRow("odd mode, VOL") << 2 << 1 << -1 << 2;
    }

    void pedal1Buttons() {
        QFETCH(int, mode);
        QFETCH(int, button);
        QFETCH(int, written);
        QFETCH(int, modeAfter);
        m_cGlobalDataFunPro.SetExpModulePara(EXP_PEDAL1_MODE, ushort(mode));
        window()->refreshHomeValue();
        const auto buttons = probe().pedalButtons();
        QCOMPARE(buttons[1]->isChecked(), mode == 0);
        m_fx->unit->clearLog();

        buttons[button]->click();

        // Written at once by the GUI thread: the unit has it when the click returns.
        const auto sent = m_fx->sent(CmdPedal1Mode);
        if (written < 0)
            QCOMPARE(sent.size(), size_t(0));
        else
            QCOMPARE(sent, (std::vector<vu::Bytes>{vu::Bytes{uint8_t(written)}}));
        QCOMPARE(int(m_cGlobalDataFunPro.GetExpModulePara(EXP_PEDAL1_MODE)), modeAfter);
        QVERIFY(buttons[button]->isChecked());
        QVERIFY(!buttons[1 - button]->isChecked());
    }

    void pedal2Label() {
        m_cGlobalDataFunPro.SetExpModulePara(EXP_PEDAL2_CONNECTED, 1);
        window()->refreshHomeValue();
        QVERIFY(probe().exp2StatusLabel()->styleSheet().contains("pedal2_select_btn.png"));
        m_cGlobalDataFunPro.SetExpModulePara(EXP_PEDAL2_CONNECTED, 0);
        window()->refreshHomeValue();
        QVERIFY(probe().exp2StatusLabel()->styleSheet().contains("#5B5B5B"));
    }

    // The pages' lines are drawn by the window's filter, not by the pages.
    void pageLines_data() {
        QTest::addColumn<int>("page");
        QTest::newRow("EXP") << 2;
        QTest::newRow("MENU") << 3;
    }

    void pageLines() {
        QFETCH(int, page);
        window()->showPopup(page);
        QWidget *w =
            page == 2 ? static_cast<QWidget *>(probe().exp()) : static_cast<QWidget *>(probe().menu());
        QVERIFY(w->isVisible());
        // The body's layout gives the page the room the others left.
        QVERIFY(waitUntil([&] { return w->width() > 1000; }, 2000));
        const QImage image = w->grab().toImage();
        const int y = int(60 * image.devicePixelRatio());
        int touched = 0;
        for (int row = y - 1; row <= y; ++row)
            touched += qAlpha(image.pixel(image.width() / 2, row)) > 0 ? 1 : 0;
        QVERIFY(touched > 0);
        // The line starts at x 58 and ends 66 before the right edge.
        QCOMPARE(qAlpha(image.pixel(20, y)) + qAlpha(image.pixel(20, y - 1)), 0);
        QCOMPARE(qAlpha(image.pixel(image.width() - 30, y)) + qAlpha(image.pixel(image.width() - 30, y - 1)),
                 0);
        window()->showPopup(0);
    }

    // Moved by its top 56 pixels, applied on release; never resized at its borders.
    void framelessMove_data() {
        QTest::addColumn<QPoint>("pressAt");
        QTest::addColumn<QPoint>("moveBy");
        QTest::newRow("title area") << QPoint(600, 55) << QPoint(70, 40);
        QTest::newRow("below the title") << QPoint(600, 56) << QPoint(0, 0);
        QTest::newRow("right border") << QPoint(1278, 300) << QPoint(0, 0);
    }

    void framelessMove() {
        QFETCH(QPoint, pressAt);
        QFETCH(QPoint, moveBy);
        window()->move(20, 20);
        QVERIFY(waitUntil([&] { return window()->pos() == QPoint(20, 20); }, 2000));
        const QRect start = window()->geometry();
        const auto send = [&](QEvent::Type type, QPoint local, Qt::MouseButton button,
                              Qt::MouseButtons buttons) {
            QMouseEvent e(type, local, window()->mapToGlobal(local), button, buttons, Qt::NoModifier);
            QApplication::sendEvent(window(), &e);
        };
        send(QEvent::MouseButtonPress, pressAt, Qt::LeftButton, Qt::LeftButton);
        send(QEvent::MouseMove, pressAt + QPoint(70, 40), Qt::NoButton, Qt::LeftButton);
        QCOMPARE(window()->geometry(), start); // only the outline follows
        send(QEvent::MouseButtonRelease, pressAt + QPoint(70, 40), Qt::LeftButton, Qt::NoButton);
        QVERIFY(waitUntil([&] { return window()->geometry() == start.translated(moveBy); }, 2000));
    }

    void minimiseButton() {
        window()->findChild<QPushButton *>("title_min")->click();
        QVERIFY(waitUntil([&] { return window()->isMinimized(); }, 2000));
        window()->showNormal();
    }
};

QTEST_MAIN(tst_MainWindowLayout)
#include "tst_mainwindowlayout.moc"
