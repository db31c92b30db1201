// The updater's window and message box as a user meets them.

#include "core.h"
#include "mainwindow.h"
#include "modalbox.h"
#include "mymessagebox.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <functional>

namespace {
// Finds the label by object name and returns an empty string when it is missing, so a renamed
// label shows up as a failed text comparison in the caller rather than a crash.
QString infoText(QWidget *box) {
    auto *label = box->findChild<QLabel *>(QStringLiteral("messageBoxInfoLabel"));
    return label ? label->text() : QString();
}

// A file that cannot be opened gives an empty string. pathField() checks for that, since without
// the sheet it would measure an unstyled field.
QString resourceText(const QString &name) {
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Leftmost column with any ink, or -1.
int firstInkColumn(const QImage &image) {
    // Columns are the outer loop, so the first pixel found is the leftmost one whatever its row.
    // Ink means alpha above zero: an opaque background painted by the widget would count as well
    // and give column 0.
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (qAlpha(image.pixel(x, y)) > 0)
                return x;
    // A fully transparent image. pathField() asks for at least 25, so a field that draws no text
    // fails there too.
    return -1;
}
} // namespace

class tst_Window : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

    // The window is the first member, so it is built before the initializers below search it. The
    // pointers belong to the window and end with it. A name that no longer matches gives a null
    // pointer here.
    struct View {
        MainWindow w;
        QProgressBar *bar = w.findChild<QProgressBar *>("updateProgress");
        QLabel *num = w.findChild<QLabel *>("updateNum");
        QPushButton *start = w.findChild<QPushButton *>("startButton");
        QPushButton *close = w.findChild<QPushButton *>("closButton");
        QPushButton *open = w.findChild<QPushButton *>("openFileButton");
        QLineEdit *path = w.findChild<QLineEdit *>("renameLineEdit");
        // Calls the slot by its name. Window and test share a thread, so the call is direct and
        // its effects can be checked as soon as it returns.
        void refresh(int type, const QVariant &info) {
            QVERIFY(QMetaObject::invokeMethod(&w, "refreshNumber", Q_ARG(int, type), Q_ARG(QVariant, info)));
        }
    };

    // A started window: the file exists, no reader runs, so nothing reaches a unit.
    void start(View &v) {
        vf_path = dir.path() + "/fw.vf";
        QFile f(vf_path);
        // Opening for writing creates the file and leaves it empty; its existence is enough for
        // the window to accept the start.
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        v.w.repaint();
        v.start->click();
        // A check that fails in this helper returns from the helper alone: the test is marked as
        // failed, but its caller goes on with the next line.
        QVERIFY(!v.start->isEnabled() && !v.close->isEnabled() && !v.open->isEnabled());
        QVERIFY(v.start->styleSheet().contains("load.png"));
    }

private slots:
    void readyState() {
        vf_path = "/some/where/fw.vf";
        View v;
        v.w.repaint();
        v.w.show(); // the path is fitted to the field's width, known once it is laid out
        QCOMPARE(v.num->text(), QString("Ready To Update"));
        QCOMPARE(v.path->text(), vf_path);
        QVERIFY(v.path->isReadOnly());
        QCOMPARE(v.bar->size(), QSize(375, 22));
        QVERIFY(v.start->isEnabled() && v.close->isEnabled() && v.open->isEnabled());
        QCOMPARE(v.w.objectName(), QString("MainWindow"));
    }

    // With the program's sheets (padding, fixed width, 11 px): the path shows without scrolling,
    // inside the padding, with its start and the file name; the field keeps its size.
    void pathField_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("start"); // the shown text begins with this
        QTest::addColumn<QString>("end");   // and ends with this
        const QString name = "/Zenvo Kap Pro firmware V2.3.17 final.vf";
        QTest::newRow("short") << "/some/where/fw.vf"
                               << "/some/where/fw.vf"
                               << "/some/where/fw.vf";
        // The folders are shortened before the file name: the first folders and the whole name
        // stay, and what lies between them gives way.
        QTest::newRow("long folders")
            << "/home/user" + QString("/deep folder").repeated(12) + name << "/home/user/" << name;
        // Here the name alone is too wide, so the text opens with the ellipsis character and keeps
        // the tail, with the extension in view.
        QTest::newRow("long file name")
            << "/a/" + QString("x").repeated(150) + ".vf" << QString(QChar(0x2026)) << "xxx.vf";
        QTest::newRow("no folder") << QString("y").repeated(150) + ".vf" << QString(QChar(0x2026))
                                   << "yyy.vf";
    }

    void pathField() {
        QFETCH(QString, path);
        QFETCH(QString, start);
        QFETCH(QString, end);
        const QString sheet = resourceText(":/mainwindow.qss");
        QVERIFY(!sheet.isEmpty());
        qApp->setStyleSheet(sheet);
        vf_path = path;
        {
            // The inner block destroys the window before the program-wide sheet is taken off
            // below. The sheet goes on before the window is built, so its first layout already
            // uses it.
            View v;
            v.w.repaint();
            v.w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&v.w));
            // A style sheet's width leaves out the padding: 360 for the text and 25 of padding
            // make a widget 385 wide.
            QCOMPARE(v.path->size(), QSize(360 + 25, 15));
            const QString shown = v.path->text();
            QVERIFY2(shown.startsWith(start) && shown.endsWith(end), qPrintable(shown));
            // True on both sides or false on both: the short row expects its path untouched, and
            // the other rows must show something different from the full path.
            QCOMPARE(shown == path, start == path);
            // A text that fits draws the same wherever the cursor stands: nothing scrolls.
            v.path->setCursorPosition(shown.size());
            const QImage atEnd = v.path->grab().toImage();
            v.path->setCursorPosition(0);
            const QImage atStart = v.path->grab().toImage();
            QCOMPARE(atEnd, atStart);
            QVERIFY(firstInkColumn(atStart) >= 25);
        }
        qApp->setStyleSheet(QString());
    }

    // The rows are applied after a progress of 50, so a bar of 50 in a row means that the call
    // left the bar alone.
    void refreshNumber_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<QVariant>("info");
        QTest::addColumn<int>("bar");
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("finished");
        QTest::newRow("progress 0") << 1 << QVariant(0) << 0 << "0%" << false;
        QTest::newRow("progress 37") << 1 << QVariant(37) << 37 << "37%" << false;
        QTest::newRow("progress 100") << 1 << QVariant(100) << 100 << "100%" << true;
        // A message replaces the text and leaves the bar; the start button stays disabled until
        // the attempt's end is reported separately.
        QTest::newRow("message") << 0 << QVariant(QString("Update Error [ 1 ]")) << 50 << "Update Error [ 1 ]"
                                 << false;
        // A type other than 0 or 1 changes neither the bar nor the text, although its value, 80,
        // would be a valid progress.
        QTest::newRow("other type") << 2 << QVariant(80) << 50 << "50%" << false;
    }

    void refreshNumber() {
        QFETCH(int, type);
        QFETCH(QVariant, info);
        QFETCH(int, bar);
        QFETCH(QString, line);
        QFETCH(bool, finished);
        View v;
        start(v);
        v.refresh(1, 50);
        v.refresh(type, info);
        QCOMPARE(v.bar->value(), bar);
        QCOMPARE(v.num->text(), line);
        QCOMPARE(v.start->isEnabled(), finished);
        QCOMPARE(v.start->styleSheet().contains("ok.png"), finished);
    }

    // Whatever ended the attempt, its message stays and the user can leave or start again:
    // the window is frameless, so a disabled close button would leave no way out.
    void failureEndsTheAttempt_data() {
        QTest::addColumn<QString>("message");
        QTest::newRow("container unreadable during the update") << "Update failed, please try again.";
        QTest::newRow("refused container") << "Open Firmware Fail";
        QTest::newRow("write failed") << "Send Error [ 0 ]";
    }

    void failureEndsTheAttempt() {
        QFETCH(QString, message);
        View v;
        start(v);
        v.refresh(1, 40);
        v.refresh(0, message);
        // The message alone does not free the buttons. That takes the status call below, which
        // comes after the message and must leave its text standing.
        QVERIFY(!v.start->isEnabled() && !v.close->isEnabled());
        main_core.updateStatus(0); // the update thread's end of an attempt that failed
        QVERIFY(v.start->isEnabled() && v.close->isEnabled() && v.open->isEnabled());
        QVERIFY(!v.start->styleSheet().contains("load.png"));
        QCOMPARE(v.num->text(), message);
        QCOMPARE(v.bar->value(), 40);
        // Start again: a new attempt, not the close of a finished one.
        v.w.show();
        start(v);
        QVERIFY(v.w.isVisible());
        // Ends the second attempt as well: click() does nothing on a disabled button, so without
        // this the window would stay open.
        main_core.updateStatus(0);
        v.close->click();
        QVERIFY(!v.w.isVisible());
    }

    // Progress 100 turns the start button into a close button: the same click that began the
    // attempt now hides the window.
    void startAfterFinishCloses() {
        View v;
        start(v);
        v.w.show();
        v.refresh(1, 100);
        v.start->click();
        QVERIFY(!v.w.isVisible());
    }

    void startWithoutFile() {
        vf_path = dir.path() + "/missing.vf";
        View v;
        v.w.show();
        QString seen;
        // Set up before the click, because the box is answered while click() is still running; the
        // text is read right after it returns.
        whenShown([&](QWidget *box) {
            seen = infoText(box);
            clickButton(box, "Ok");
        });
        v.start->click();
        QCOMPARE(seen, QString("The update file does not exist."));
        QVERIFY(v.start->isEnabled() && v.close->isEnabled() && v.open->isEnabled());
        QCOMPARE(v.num->text(), QString("Ready To Update"));
    }

    void messageBoxCodes_data() {
        QTest::addColumn<int>("buttons");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QString>("press");
        QTest::addColumn<int>("code");
        QTest::newRow("Ok") << 0x400 << QStringList{"Ok"} << "Ok" << 0x400;
        QTest::newRow("YES") << 0x4000 << QStringList{"YES"} << "YES" << 0x4000;
        QTest::newRow("NO") << 0x10000 << QStringList{"NO"} << "NO" << 0x10000;
        // The button codes are bits that add up: 0x4000 + 0x10000 = 0x14000 shows both buttons,
        // while the result is the bit of the one pressed.
        QTest::newRow("YES+NO, yes") << 0x14000 << QStringList{"YES", "NO"} << "YES" << 0x4000;
        QTest::newRow("YES+NO, no") << 0x14000 << QStringList{"YES", "NO"} << "NO" << 0x10000;
    }

    void messageBoxCodes() {
        QFETCH(int, buttons);
        QFETCH(QStringList, shown);
        QFETCH(QString, press);
        QFETCH(int, code);
        QStringList texts;
        QString title;
        whenShown([&](QWidget *box) {
            // Children are found in the order they were added to the box, so this list also checks
            // that YES comes before NO.
            for (QPushButton *b : box->findChildren<QPushButton *>("messageBoxButton"))
                texts << b->text();
            // Title and texts are copied out before the press, which ends the box.
            title = box->findChild<QLabel *>("messageBoxTitleLabel")->text();
            clickButton(box, press);
        });
        QCOMPARE(MyMessageBox::showMessageBox("Prompt", "text", nullptr, buttons), code);
        QCOMPARE(texts, shown);
        QCOMPARE(title, QString("Prompt"));
    }

    // With no button to press, the box has to end by itself and return 0. The lower bound proves
    // that it stayed up for a while instead of returning at once.
    void boxWithoutButtonsClosesItself() {
        QElapsedTimer t;
        t.start();
        QCOMPARE(MyMessageBox::showMessageBox("Prompt", "wait", nullptr, 0), 0);
        QVERIFY(t.elapsed() >= 900);
        QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty() || !QApplication::activeModalWidget());
    }
};

QTEST_MAIN(tst_Window)
#include "tst_window.moc"
