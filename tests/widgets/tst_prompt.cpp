// The rename box: what ends it, what it reports, and which characters it takes.
#include <QFontDatabase>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "prompt.h"
#include "typing.h"

// Each test builds its own Fixture, so no text, focus or visibility carries over from one test or
// data row to the next.
class tst_prompt : public QObject {
    Q_OBJECT

    // The box over a window that has one more control to take the focus.
    struct Fixture {
        // The window owns the other control and the box as its children, and they go with it when
        // the fixture ends. The pointers below only refer to them.
        QWidget window;
        QLineEdit *other;
        prompt *box;
        QLineEdit *field;

        Fixture() {
            window.resize(400, 200);
            other = new QLineEdit(&window);
            other->setGeometry(10, 100, 100, 24);
            box = new prompt(&window);
            box->move(10, 10);
            field = box->findChild<QLineEdit *>("lineEdit");
            window.show();
            window.activateWindow();
        }
        // Returns true only when the window is active and the field holds the focus. Key handling
        // and the close on lost focus both depend on that, so callers wrap it in QVERIFY and stop
        // if the platform grants no focus.
        bool open(const QString &text) {
            box->initdata(text);
            box->show();
            box->initdata(text);
            return QTest::qWaitForWindowActive(&window) && field->hasFocus();
        }
    };

private slots:
    void enterReportsTheName_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("text");
        QTest::newRow("Return") << int(Qt::Key_Return) << "Clean Tone";
        QTest::newRow("Enter") << int(Qt::Key_Enter) << "Lead 2";
        // An empty name is still reported, as an empty string, and not treated as a cancel.
        QTest::newRow("Enter on an empty field") << int(Qt::Key_Enter) << "";
    }

    void enterReportsTheName() {
        QFETCH(int, key);
        QFETCH(QString, text);
        Fixture f;
        QVERIFY(f.open(text));
        // The spy is created after the box is open, so it counts only what the key causes.
        QSignalSpy read(f.box, &prompt::read_data);
        QTest::keyClick(f.field, Qt::Key(key));
        QCOMPARE(read.count(), 1);
        QCOMPARE(read.first().first().toString(), text);
        QVERIFY(!f.box->isVisible());
    }

    void okButtonReportsTheName() {
        Fixture f;
        QVERIFY(f.open("Crunch"));
        QSignalSpy read(f.box, &prompt::read_data);
        // Through the window, as a real click arrives. The press must not take the focus from the field,
        // or the focus rule would close the box before the click completes.
        auto *ok = f.box->findChild<QPushButton *>("pushButton");
        // The point is in window coordinates because the press goes to the native window, and Qt
        // then looks up the widget under it.
        const QPoint at = ok->mapTo(&f.window, ok->rect().center());
        QTest::mousePress(f.window.windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
        // After the press alone the box must still be open with nothing reported; the name comes
        // with the release.
        QVERIFY(f.box->isVisible());
        QCOMPARE(read.count(), 0);
        QTest::mouseRelease(f.window.windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
        QCOMPARE(read.count(), 1);
        QCOMPARE(read.first().first().toString(), QString("Crunch"));
        QVERIFY(!f.box->isVisible());
    }

    void focusAwayClosesSilently() {
        Fixture f;
        QVERIFY(f.open("Crunch"));
        QSignalSpy read(f.box, &prompt::read_data);
        // In an active window the focus moves within this call, so the box can be checked on the
        // next line without waiting.
        f.other->setFocus();
        QVERIFY(!f.box->isVisible());
        QCOMPARE(read.count(), 0);
    }

    void typingRules_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("letters, digits, spaces") << "Lead 2 Solo"
                                                 << "Lead 2 Solo";
        QTest::newRow("dash refused") << "Hi-Gain"
                                      << "HiGain";
        // Only the refused signs drop out: "_", "." and "!" go, while the letters around them stay
        // in order.
        QTest::newRow("other signs refused") << "a_b.c!"
                                             << "abc";
        QTest::newRow("Latin-1 letters")
            << QString::fromUtf8("Café Crème") << QString::fromUtf8("Café Crème");
        // Omega (U+03A9) and the euro sign (U+20AC) lie above U+00FF, the end of Latin-1. The
        // accented letters of the row before, U+00E9 and U+00E8, lie below it.
        QTest::newRow("beyond Latin-1 refused") << QString::fromUtf8("Ωmega €1") << "mega 1";
        // Of the 20 letters from a to t, the field keeps those up to o, the 15th.
        QTest::newRow("15 characters at most") << "abcdefghijklmnopqrst"
                                               << "abcdefghijklmno";
    }

    // The field's font is the one the resources ship, and a name of 15 of its widest letter shows
    // whole: with the cursor after it nothing has scrolled out on the left.
    void longestNameShowsWhole() {
        Fixture f;
        // Loading the font yields an id, or -1 on failure. The family name is then read from the
        // font itself, so the comparison does not depend on a name spelled out here.
        const int id = QFontDatabase::addApplicationFont(":/Fonts/Fonts/SourceHanSansCN-Regular_0.otf");
        QVERIFY(id >= 0);
        QCOMPARE(f.field->font().family(), QFontDatabase::applicationFontFamilies(id).value(0));
        const QFontMetrics metrics(f.field->font());
        QChar widest = QLatin1Char('a');
        // The widest character is measured, not assumed, so the test still covers the worst case
        // if the font changes.
        for (QChar c : QString("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 "))
            if (metrics.horizontalAdvance(c) > metrics.horizontalAdvance(widest))
                widest = c;
        const QString name(15, widest);
        QVERIFY(f.open(name));
        QCOMPARE(f.field->text(), name);
        // Gives the cursor's left edge in the field's own coordinates, after any scrolling.
        auto cursorX = [&f]() { return f.field->inputMethodQuery(Qt::ImCursorRectangle).toRect().left(); };
        f.field->end(false);
        const int atEnd = cursorX();
        f.field->home(false);
        const int atStart = cursorX();
        // A line edit scrolls to keep its cursor visible, which would shorten this distance. With
        // a widest letter of 12 px, the two positions must lie 15 x 12 = 180 px apart.
        QCOMPARE(atEnd - atStart, metrics.horizontalAdvance(name));
        QVERIFY(atEnd < f.field->width());
    }

    void typingRules() {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        Fixture f;
        // Starting from an empty field, whatever it holds afterwards came through the typing
        // rules.
        QVERIFY(f.open(""));
        typeText(f.field, typed);
        QCOMPARE(f.field->text(), kept);
    }
};

QTEST_MAIN(tst_prompt)
#include "tst_prompt.moc"
