// One message at a time over the window, the progress overlay over the start-up read, and the
// highlight a drag leaves in the device list.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "custombutton.h"
#include "devicecmd.h"
#include "loadingwidget.h"
#include "modalbox.h"
#include "mylistwidget.h"
#include "mymessagebox.h"
#include "windowfixture.h"

namespace {

// Records each message box of the window as it is shown: its text, how many of the window's boxes
// are up with it, and whether the progress overlay is; 100 ms later it presses its first button.
class BoxRecorder : public QObject {
public:
    struct Shown {
        QString text;
        int boxesUp;
        bool progressUp;
    };
    QList<Shown> shown;
    // Runs inside the first box's own loop, once it is up.
    std::function<void()> whileFirstIsUp;

    explicit BoxRecorder(MainWindow *window) : m_window(window) { qApp->installEventFilter(this); }
    ~BoxRecorder() override { qApp->removeEventFilter(this); }

    QStringList texts() const {
        QStringList out;
        for (const Shown &s : shown)
            out << s.text;
        return out;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        auto *box = qobject_cast<MyMessageBox *>(watched);
        if (!box || event->type() != QEvent::Show)
            return false;
        int up = 0;
        for (MyMessageBox *b : m_window->findChildren<MyMessageBox *>())
            up += b->isVisible() ? 1 : 0;
        shown.append({box->findChild<QLabel *>("messageBoxInfoLabel")->text(), up,
                      MainWindowProbe(m_window).loadingWidget()->isVisible()});
        QPointer<MyMessageBox> guard(box);
        QTimer::singleShot(100, this, [guard]() {
            if (!guard || !guard->isVisible())
                return;
            const auto buttons = guard->findChildren<QPushButton *>("messageBoxButton");
            if (!buttons.isEmpty())
                buttons.first()->click();
        });
        if (shown.size() == 1 && whileFirstIsUp)
            QTimer::singleShot(0, this, whileFirstIsUp);
        return false;
    }

private:
    MainWindow *m_window;
};

vu::Faults silentUnit() {
    vu::Faults f;
    f.noReply = true;
    return f;
}

} // namespace

class tst_WindowMessages : public QObject {
    Q_OBJECT
private slots:
    // A message raised while one is up waits for it; the progress overlay is down for both.
    void secondMessageWaitsForTheFirst() {
        WindowFixture fx;
        QVERIFY(fx.waitStartupRead());
        MainWindow *w = fx.window.get();
        fx.probe().loadingWidget()->show();
        BoxRecorder rec(w);
        int second = -1;
        rec.whileFirstIsUp = [&]() { second = w->showMessage("Prompt", "second", MyMessageBox::Ok); };
        const int first = w->showMessage("Prompt", "first", MyMessageBox::Ok);
        QVERIFY(waitUntil([&] { return second != -1; }));
        QCOMPARE(first, int(MyMessageBox::Ok));
        QCOMPARE(second, int(MyMessageBox::Ok));
        QCOMPARE(rec.texts(), (QStringList{"first", "second"}));
        for (const auto &s : rec.shown) {
            QCOMPARE(s.boxesUp, 1);
            QVERIFY(!s.progressUp);
        }
    }

    // Where the editor ends, the message that says why takes the place of the one that was up, and
    // nothing comes up after it.
    void endingMessageIsTheOneShown() {
        WindowFixture fx;
        QVERIFY(fx.waitStartupRead());
        MainWindow *w = fx.window.get();
        BoxRecorder rec(w);
        int later = -1;
        rec.whileFirstIsUp = [&]() {
            w->showEndingMessage("Error", "The device is disconnected", MyMessageBox::NoButton);
            later = w->showMessage("Prompt", "The preset import failed", MyMessageBox::Ok);
        };
        const int first = w->showMessage("Prompt", "The restore failed, please try again.", MyMessageBox::Ok);
        QCOMPARE(first, 0);
        QCOMPARE(later, 0);
        QCOMPARE(rec.texts(),
                 (QStringList{"The restore failed, please try again.", "The device is disconnected"}));
        QCOMPARE(rec.shown.last().boxesUp, 1);
    }

    // From the first request on the overlay covers the window and counts the read's packets; the
    // window under it takes no edits, and a question during the read leaves it in place.
    void overlayCoversTheStartupRead() {
        WindowFixture fx(std::make_shared<vu::AppFirmware>(), silentUnit());
        MainWindow *w = fx.window.get();
        const MainWindowProbe p = fx.probe();
        LoadingWidget *overlay = p.loadingWidget();
        w->show();
        QVERIFY(QTest::qWaitForWindowActive(w));
        QVERIFY(overlay->isVisible());
        QCOMPARE(overlay->geometry(), w->rect());
        QCOMPARE(overlay->text(), QString("Loading... 0% ..."));
        QVERIFY(fx.deliver(
            [&] {
                for (int n = 0; n < 1024; ++n) {
                    vu::Bytes payload{1, uint8_t(n / 8 >> 8), uint8_t(n / 8), uint8_t(n % 8)};
                    payload.resize(4 + 512, 0);
                    fx.unit->sendFrame(CmdPresetListPackage, payload);
                }
            },
            1024));
        QCOMPARE(overlay->text(), QString("Loading... 50% ..."));

        // The keyboard stays with the overlay: Tab leads nowhere, typing reaches no field.
        const size_t before = fx.unit->received().size();
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(overlay));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(overlay));
        QTest::keyClicks(QApplication::focusWidget(), "abc");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(p.presetName()->text(), QString("EMPTY"));
        // The mouse meets the overlay, not the chain under it.
        CustomButton *chain = p.chainOrder().first();
        const QPoint centre = chain->mapTo(w, chain->rect().center());
        QCOMPARE(w->childAt(centre), static_cast<QWidget *>(overlay));

        QTest::qWait(50);
        QCOMPARE(fx.unit->received().size(), before);

        bool overlayUnderQuestion = true;
        whenShown([&](QWidget *box) {
            overlayUnderQuestion = overlay->isVisible();
            clickButton(box, "NO");
        });
        QVERIFY(!w->close());
        QVERIFY(!overlayUnderQuestion);
        QVERIFY(overlay->isVisible());
    }

    // The overlay goes with the refresh that ends the read.
    void overlayGoesWithTheRead() {
        WindowFixture fx;
        const MainWindowProbe p = fx.probe();
        fx.window->show();
        QVERIFY(p.loadingWidget()->isVisible());
        QVERIFY(fx.waitStartupRead());
        QVERIFY(waitUntil([&] { return !p.loadingWidget()->isVisible(); }));
        QCOMPARE(p.deviceList()->count(), 256);
    }

    // A drag that ends without a click (refused on its own list) leaves the highlight where the
    // press put it; it goes back to the preset the window shows, and nothing is sent.
    void highlightBackAfterADrag() {
        WindowFixture fx;
        QVERIFY(fx.waitStartupRead());
        const MainWindowProbe p = fx.probe();
        QVERIFY(waitUntil([&] { return p.deviceList()->count() == 256; }));
        const int shown = m_cGlobalDataFunPro.GetCurrentPresetNum();
        const int pressed = (shown + 5) % 256;
        const size_t before = fx.unit->received().size();
        p.deviceList()->setCurrentRow(pressed);
        emit p.deviceList()->dragEnded();
        QCOMPARE(p.deviceList()->currentRow(), shown);
        QCOMPARE(p.deviceList()->selectedItems(), QList<QListWidgetItem *>{p.deviceList()->item(shown)});
        QTest::qWait(50);
        QCOMPARE(fx.unit->received().size(), before);
    }

    // The name field is 56 px tall, its underline included, as the window's sheets draw it.
    void nameFieldHeight() {
        WindowFixture fx;
        fx.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(fx.window.get()));
        QCOMPARE(fx.probe().presetName()->height(), 56);
    }
};

QTEST_MAIN(tst_WindowMessages)
#include "tst_windowmessages.moc"
